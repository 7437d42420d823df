#include "maintenance/respaldo.h"

#include "ado/archivos.h"
#include "ado/connection.h"
#include "com/error.h"
#include "com/errors.h"
#include "maintenance/restosrestauracion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <utility>
#include <vector>

namespace qolta {
namespace {

const QString kSufijoEnCurso = QStringLiteral(".incompleto");
// What SQLite keeps beside a database under its name.
const QString kCompanerosDeBase[] = {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

// A hidden name in the same folder that nothing else uses; the start-up
// pass knows it (restosrestauracion.h).
QString NombreAparte(const QString& ruta, const QString& sufijo) { return NombreApartadoDeRestauracion(ruta, sufijo); }

bool Existe(const QString& ruta) {
    const QFileInfo info(ruta);
    return info.exists() || info.isSymLink();
}

}  // namespace

QString CarpetaEnCurso(const QString& carpetaFinal) {
    QString carpeta = carpetaFinal;
    while (carpeta.size() > 1 && (carpeta.endsWith(QLatin1Char('/')) || carpeta.endsWith(QLatin1Char('\\')))) carpeta.chop(1);
    return carpeta + kSufijoEnCurso;
}

bool RespaldoSinTerminar(const QString& carpeta) {
    QString nombre = carpeta;
    while (nombre.endsWith(QLatin1Char('/')) || nombre.endsWith(QLatin1Char('\\'))) nombre.chop(1);
    return nombre.endsWith(kSufijoEnCurso, Qt::CaseInsensitive);
}

bool RestaurarBaseDeDatos(const QString& respaldo, const QString& destino, ErrorCompresion& error) {
    const QString temporal = NombreAparte(destino, QStringLiteral(".restaurando"));
    if (!ZDecompressFile(respaldo, temporal, false, error)) return false;
    auto fallo = [&](const QString& descripcion) {
        QFile::remove(temporal);
        error = {com::err::PathFileAccessError, QStringLiteral("RestaurarBaseDeDatos"), descripcion};
        return false;
    };

    // The journal of the replaced file goes first, so that the restored file
    // never stands beside it; it comes back if the replacement fails.
    std::vector<std::pair<QString, QString>> apartados;
    auto devolver = [&] {
        for (const auto& [companero, aparte] : apartados) ado::RenameNoReplace(aparte, companero);
    };
    for (const QString& sufijo : kCompanerosDeBase) {
        const QString companero = destino + sufijo;
        if (!Existe(companero)) continue;
        const QString aparte = NombreAparte(destino, sufijo + QStringLiteral(".anterior"));
        if (!ado::RenameNoReplace(companero, aparte)) {
            devolver();
            return fallo(QStringLiteral("No se pudo apartar el archivo '%1'.").arg(companero));
        }
        apartados.emplace_back(companero, aparte);
    }
    if (std::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(destino).constData()) != 0) {
        devolver();
        return fallo(QStringLiteral("No se pudo reemplazar el archivo '%1'.").arg(destino));
    }
    for (const auto& aparte : apartados) QFile::remove(aparte.second);
    return true;
}

bool MaestraRestaurable(const QString& respaldo, const QString& carpetaBases, const std::function<void(const QString& ruta)>& abrir) {
    const QString bases = QDir::cleanPath(ado::LocalPath(carpetaBases));
    const bool habiaBases = QFileInfo(bases).isDir();
    if (!ado::MakePrivateFolder(QFileInfo(bases).absolutePath()) || !ado::MakePrivateFolder(bases)) return false;
    bool valido = false;
    {
        QTemporaryDir prueba(QDir(bases).filePath(QStringLiteral("temp-XXXXXX")));
        ErrorCompresion error;
        const QString restaurada = prueba.filePath(QStringLiteral("empresas.mdb"));
        if (prueba.isValid() && ZDecompressFile(respaldo, restaurada, true, error)) {
            try {
                abrir(restaurada);
                valido = true;
            } catch (const com::Error&) {
            }
        }
    }
    // Only an empty folder goes: one the test made and a failure leaves unused.
    if (!valido && !habiaBases) QDir().rmdir(bases);
    return valido;
}

}  // namespace qolta
