#include "shell/archivosempresa.h"

#include "ado/archivos.h"
#include "ado/connection.h"
#include "com/error.h"
#include "com/errors.h"
#include "shell/consultasql.h"
#include "shell/verificadorcuit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace qolta {
namespace {

const QString kSufijoTemporal = QStringLiteral(".nueva");

// What SQLite keeps beside a database under its name: a journal left there
// would be played into whatever file takes that name.
const QString kCompanerosDeBase[] = {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

bool ExisteConCompaneros(const QString& ruta) {
    if (QFileInfo::exists(ruta)) return true;
    for (const QString& sufijo : kCompanerosDeBase)
        if (QFileInfo::exists(ruta + sufijo)) return true;
    return false;
}

// The template copies of creations that did not end: ".<name>.<id>.nueva".
// Only ever a copy of the template, never a company's data.
void EliminarTemporales(const QString& carpeta, const QString& nombre) {
    const QString prefijo = QLatin1Char('.') + nombre + QLatin1Char('.');
    const QStringList restos = QDir(carpeta).entryList({prefijo + QStringLiteral("*") + kSufijoTemporal}, QDir::Files | QDir::Hidden);
    for (const QString& resto : restos) QFile::remove(QDir(carpeta).filePath(resto));
}

}  // namespace

bool CuitDeArchivo(const QString& cuit) {
    if (cuit.size() != 11) return false;
    for (const QChar c : cuit)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return VerificarCUIT(cuit);
}

bool NombreDeArchivoSeguro(const QString& nombre) {
    if (nombre.isEmpty() || nombre == QLatin1String(".") || nombre == QLatin1String("..")) return false;
    return !nombre.contains(QLatin1Char('/')) && !nombre.contains(QLatin1Char('\\')) && !nombre.contains(QChar(0)) &&
           !nombre.contains(QLatin1String(".."));
}

bool ArchivoDeUnaEmpresa(ado::Connection& maestra, const QString& nombre) {
    return PrimerCampo(QStringLiteral("SELECT count(*) FROM Empresas WHERE NombreBD = ") + TextoSQL(nombre), maestra).CLng() > 0;
}

QString ApartarArchivo(const QString& carpeta, const QString& nombre) {
    const QDir dir(carpeta);
    const QString base = nombre.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive) ? nombre.left(nombre.size() - 4) : nombre;
    const QString fecha = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString apartado;
    for (int n = 1;; ++n) {
        apartado = base + QStringLiteral("-apartado-") + fecha + (n > 1 ? QStringLiteral("-%1").arg(n) : QString()) + QStringLiteral(".mdb");
        if (!ExisteConCompaneros(dir.filePath(apartado))) break;
    }
    // The journal goes first: a database never stands beside a journal that is not its own.
    for (const QString& sufijo : kCompanerosDeBase) {
        const QString companero = dir.filePath(nombre + sufijo);
        if (QFileInfo::exists(companero) && !ado::RenameNoReplace(companero, dir.filePath(apartado + sufijo)))
            com::Raise(com::err::PathFileAccessError, QString(), QStringLiteral("No se pudo apartar el archivo '%1'.").arg(companero));
    }
    if (QFileInfo::exists(dir.filePath(nombre)) && !ado::RenameNoReplace(dir.filePath(nombre), dir.filePath(apartado)))
        com::Raise(com::err::PathFileAccessError, QString(), QStringLiteral("No se pudo apartar el archivo '%1'.").arg(dir.filePath(nombre)));
    return apartado;
}

QString CrearBaseConEmpresa(ado::Connection& maestra, const QString& carpeta, const QString& plantilla, const QString& cuit,
                            const std::function<void(const QString& nombreBD)>& insertar) {
    if (!ado::MakePrivateFolder(carpeta))
        com::Raise(com::err::PathNotFound, QString(), QStringLiteral("No se pudo crear la carpeta '%1'.").arg(carpeta));
    const QString base = cuit.trimmed();
    if (!CuitDeArchivo(base))
        com::Raise(com::err::BadFileNameOrNumber, QString(), QStringLiteral("El CUIT '%1' no puede nombrar una base de datos.").arg(base));
    if (!QFileInfo(plantilla).isFile()) return QString();

    // The first name that no company names; a file under it is no company's.
    QString nombre;
    for (const QString& candidato : {base + QStringLiteral(".mdb"), base + QStringLiteral("1.mdb")}) {
        if (!ArchivoDeUnaEmpresa(maestra, candidato)) {
            nombre = candidato;
            break;
        }
    }
    const QDir dir(carpeta);
    if (nombre.isEmpty())
        com::Raise(com::err::FileAlreadyExists, QString(), QStringLiteral("El archivo '%1' ya existe.").arg(dir.filePath(base + QStringLiteral("1.mdb"))));
    if (ExisteConCompaneros(dir.filePath(nombre))) ApartarArchivo(carpeta, nombre);
    EliminarTemporales(carpeta, nombre);

    const QString temporal =
        dir.filePath(QLatin1Char('.') + nombre + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::WithoutBraces) + kSufijoTemporal);
    const QString destino = dir.filePath(nombre);
    ado::CopyPrivateFile(plantilla, temporal);
    bool conNombre = false;
    try {
        ado::Transaccion transaccion(maestra);
        insertar(nombre);
        if (!ado::RenameNoReplace(temporal, destino))
            com::Raise(com::err::FileAlreadyExists, QString(), QStringLiteral("El archivo '%1' ya existe.").arg(destino));
        conNombre = true;
        transaccion.Commit();
    } catch (...) {
        QFile::remove(conNombre ? destino : temporal);
        throw;
    }
    return nombre;
}

}  // namespace qolta
