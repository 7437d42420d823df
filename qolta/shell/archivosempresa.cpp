#include "shell/archivosempresa.h"

#include "ado/archivos.h"
#include "ado/bloqueos.h"
#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "com/errors.h"
#include "pelmora/actividadesabm.h"
#include "shell/consultasql.h"
#include "shell/mensajeerror.h"
#include "shell/puntosdecorte.h"
#include "ui/mensajes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

#include <algorithm>

namespace qolta {
namespace {

const QString kSufijoTemporal = QStringLiteral(".nueva");
// What follows a file's name, without ".mdb", once it is set aside.
const QString kApartado = QStringLiteral("-apartado-");

// What SQLite keeps beside a database under its name: a journal left there
// would be played into whatever file takes that name.
const QString kCompanerosDeBase[] = {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

bool ExisteConCompaneros(const QString& ruta) {
    if (QFileInfo::exists(ruta)) return true;
    for (const QString& sufijo : kCompanerosDeBase)
        if (QFileInfo::exists(ruta + sufijo)) return true;
    return false;
}

// The template copies of creations that did not end: ".<name>.<id>.nueva",
// of one name or, with an empty name, of every name. Only ever a copy of the
// template, never a company's data.
int EliminarTemporales(const QString& carpeta, const QString& nombre) {
    const QString patron = QLatin1Char('.') + (nombre.isEmpty() ? QString() : nombre + QLatin1Char('.')) + QLatin1Char('*') + kSufijoTemporal;
    int eliminados = 0;
    for (const QString& resto : QDir(carpeta).entryList({patron}, QDir::Files | QDir::Hidden))
        if (QFile::remove(QDir(carpeta).filePath(resto))) ++eliminados;
    return eliminados;
}

// Every company table: a file that lacks one (the master, another program's
// database) is no template, whatever it holds. The tables that the schema
// steps add may be missing; the steps complete a copy at its first opening.
const char* const kTablasDeEmpresa[] = {"FacturasCompras", "FacturasVentas", "ImportesCompras", "ImportesVentas",
                                        "Clientes",        "Proveedores",    "cuentasimputacion", "Tasas",
                                        "TiposDeComprobantes", "TiposDeIVA", "Provincias",      "MontosTotales"};

// The template opens under the password, reads whole and holds the company
// tables, as a company's database is checked before it is used.
void VerificarPlantilla(const QString& plantilla, const QString& clave) {
    ado::Connection cn;
    try {
        cn.Properties()(QLatin1String(ado::kPasswordProperty)).SetValue(clave);
        cn.Open(plantilla);
        ado::CheckIntegrity(cn);
    } catch (const com::Error& e) {
        if (e.Number() == com::err::DatabaseDamaged || e.Number() == com::err::DB_SEC_E_AUTH_FAILED) throw PlantillaDanada(e, plantilla);
        throw;
    }
    for (const char* tabla : kTablasDeEmpresa)
        if (!ado::DeclaredColumnType(cn, QLatin1String(tabla)))
            throw PlantillaDanada(com::Error(com::err::DatabaseDamaged,
                                             QStringLiteral("El archivo '%1' no es una base de datos de empresa: no tiene la tabla %2.")
                                                 .arg(plantilla, QLatin1String(tabla)),
                                             QStringLiteral("CrearBaseEmpresa")),
                                  plantilla);
    cn.Close();
}

bool MismoContenido(const QString& a, const QString& b) {
    QFile fa(a), fb(b);
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return false;
    while (!fa.atEnd()) {
        const QByteArray trozo = fa.read(1 << 16);
        if (trozo.isEmpty() || trozo != fb.read(trozo.size())) return false;
    }
    return fb.atEnd();
}

// The copy holds the original's first bytes and nothing else: a copy cut
// short, or a whole one. Nothing stands beside it: no program wrote into it.
bool CopiaCortadaDe(const QString& copia, const QString& original) {
    const QFileInfo info(copia);
    if (!info.isFile() || info.isSymLink() || info.size() > QFileInfo(original).size()) return false;
    for (const QString& sufijo : kCompanerosDeBase)
        if (QFileInfo::exists(copia + sufijo)) return false;
    QFile fc(copia), fo(original);
    if (!fc.open(QIODevice::ReadOnly) || !fo.open(QIODevice::ReadOnly)) return false;
    while (!fc.atEnd()) {
        const QByteArray trozo = fc.read(1 << 16);
        if (trozo.isEmpty() || trozo != fo.read(trozo.size())) return false;
    }
    return true;
}

bool TieneCompaneros(const QString& ruta) {
    for (const QString& sufijo : kCompanerosDeBase)
        if (QFileInfo::exists(ruta + sufijo) || QFileInfo(ruta + sufijo).isSymLink()) return true;
    return false;
}

// The engine plays back what a save cut short left beside the file (a
// journal, a write-ahead log) at the first read of the file, and removes it
// once the file is closed: the file then holds all it committed by itself.
void AsentarLoPendiente(const QString& ruta, const QString& clave) {
    ado::Connection cn;
    cn.Properties()(QLatin1String(ado::kPasswordProperty)).SetValue(clave);
    cn.Open(ruta);
    cn.Close();
}

// A name that ApartarArchivo gave.
bool NombreApartado(const QString& nombre) {
    static const QRegularExpression apartado(QStringLiteral("%1[0-9]{8}-[0-9]{6}(-[0-9]+)?\\.mdb$").arg(kApartado));
    return apartado.match(nombre).hasMatch();
}

// A database file's name without ".mdb": what its set-aside name begins with.
QString SinExtension(const QString& nombre) {
    return nombre.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive) ? nombre.left(nombre.size() - 4) : nombre;
}

// A file of that name was set aside before: "<name without .mdb>-apartado-
// <yyyymmdd-hhmmss>[-n].mdb", as ApartarArchivo names it, is in the folder.
bool ApartadoAntes(const QDir& dir, const QString& nombre) {
    static const QRegularExpression apartado(QStringLiteral("^%1[0-9]{8}-[0-9]{6}(-[0-9]+)?\\.mdb$").arg(kApartado));
    const QString base = SinExtension(nombre);
    const QStringList archivos = dir.entryList(QDir::Files);
    return std::any_of(archivos.begin(), archivos.end(), [&](const QString& archivo) {
        return archivo.startsWith(base) && apartado.match(QStringView(archivo).mid(base.size())).hasMatch();
    });
}

// The file holds the template byte for byte and nothing stands beside it: a
// copy that a creation cut short named, which nobody ever wrote into.
bool SoloLaPlantilla(const QString& ruta, const QString& plantilla) {
    const QFileInfo info(ruta);
    if (!info.isFile() || info.isSymLink()) return false;
    for (const QString& sufijo : kCompanerosDeBase)
        if (QFileInfo::exists(ruta + sufijo)) return false;
    return MismoContenido(ruta, plantilla);
}

// Frees a name that no company names. What is there is set aside, once per
// name: a bare copy of the template under a name set aside before goes
// instead, so that creations cut short again and again do not pile copies
// of the template up. True when the file was set aside.
bool LiberarNombre(const QString& carpeta, const QString& nombre, const QString& plantilla) {
    const QDir dir(carpeta);
    const QString ruta = dir.filePath(nombre);
    if (!ApartadoAntes(dir, nombre) || !SoloLaPlantilla(ruta, plantilla)) {
        ApartarArchivo(carpeta, nombre);
        return true;
    }
    if (!QFile::remove(ruta))
        com::Raise(com::err::PathFileAccessError, QString(), QStringLiteral("No se pudo eliminar el archivo '%1'.").arg(ruta));
    return false;
}

}  // namespace

// A statement that writes, even nothing, takes the lock.
void TomarEscrituraDeMaestra(ado::Connection& maestra) {
    maestra.Execute(QStringLiteral("UPDATE Empresas SET NombreBD = NombreBD WHERE 1 = 0"));
}

bool CuitDeArchivo(const QString& cuit) {
    if (cuit.isEmpty() || cuit.front() < QLatin1Char('0') || cuit.front() > QLatin1Char('9')) return false;
    for (const QChar c : cuit)
        if ((c < QLatin1Char('0') || c > QLatin1Char('9')) && c != QLatin1Char('-')) return false;
    return true;
}

bool NombreDeArchivoSeguro(const QString& nombre) {
    if (nombre.isEmpty() || nombre == QLatin1String(".") || nombre == QLatin1String("..")) return false;
    return !nombre.contains(QLatin1Char('/')) && !nombre.contains(QLatin1Char('\\')) && !nombre.contains(QChar(0)) &&
           !nombre.contains(QLatin1String(".."));
}

bool ArchivoDeUnaEmpresa(ado::Connection& maestra, const QString& nombre) {
    return PrimerCampo(QStringLiteral("SELECT count(*) FROM Empresas WHERE NombreBD = ") + TextoSQL(nombre), maestra).CLng() > 0;
}

bool ArchivoDeOtraEmpresa(ado::Connection& maestra, const QString& nombre, std::int32_t codigo) {
    return PrimerCampo(QStringLiteral("SELECT count(*) FROM Empresas WHERE NombreBD = ") + TextoSQL(nombre) +
                           QStringLiteral(" AND IdEmpresa <> ") + QString::number(codigo),
                       maestra)
               .CLng() > 0;
}

bool EliminarBaseDeEmpresa(const QString& ruta) {
    const QFileInfo info(ruta);
    if (info.exists() || info.isSymLink()) {
        if (!info.isSymLink()) QFile::setPermissions(ruta, QFile::permissions(ruta) | QFileDevice::WriteOwner);
        if (!QFile::remove(ruta)) return false;
    }
    PuntoDeCorte("archivo eliminado");
    for (const QString& sufijo : kCompanerosDeBase) QFile::remove(ruta + sufijo);
    return true;
}

std::optional<NoRenombrada> RenombrarBaseDeEmpresa(ado::Connection& maestra, const QString& carpeta, const QString& clave, std::int32_t codigo,
                                                   const QString& cuit, const QString& nombreBd) {
    using namespace com::err;
    if (!CuitDeArchivo(cuit)) return NoRenombrada{BadFileNameOrNumber, QStringLiteral("su CUIT '%1' no puede nombrar un archivo.").arg(cuit)};
    // An empty name has no file to move: only the record changes.
    if (!nombreBd.isEmpty() && !NombreDeArchivoSeguro(nombreBd))
        return NoRenombrada{BadFileNameOrNumber, QStringLiteral("su archivo '%1' no está en la carpeta de las bases.").arg(nombreBd)};
    const QDir dir(ado::LocalPath(carpeta));
    const QString nuevo = cuit + QStringLiteral(".mdb");
    const QString viejo = dir.filePath(nombreBd);
    const QString destino = dir.filePath(nuevo);
    const bool hayViejo = !nombreBd.isEmpty() && QFileInfo(viejo).isFile();

    // Another program working on the company goes on writing into the file
    // it opened, which the rename would take away: the file keeps its name
    // until no other program has it open.
    ado::DatabaseLock soloEste;
    if (hayViejo) {
        try {
            soloEste = ado::DatabaseLock::Exclusive(viejo);
        } catch (const com::Error& e) {
            if (e.Number() != ado::kFileInUse) throw;
            return NoRenombrada{e.Number(), QStringLiteral("otro programa está usando su archivo '%1'.").arg(viejo)};
        }
    }
    ado::Transaccion transaccion(maestra);
    TomarEscrituraDeMaestra(maestra);
    // A master of an older version may hold two companies with one CUIT: the
    // name is the other one's, and so is the file under it.
    if (ArchivoDeOtraEmpresa(maestra, nuevo, codigo))
        return NoRenombrada{FileAlreadyExists, QStringLiteral("otra empresa tiene el archivo '%1'.").arg(nuevo)};
    if (hayViejo && (QFileInfo::exists(destino) || QFileInfo(destino).isSymLink())) {
        // An older version copied the file and was cut short there, or
        // before it deleted the old one: that copy holds nothing the file
        // does not hold. Any other file keeps its name.
        if (!CopiaCortadaDe(destino, viejo))
            return NoRenombrada{FileAlreadyExists, QStringLiteral("ya existe el archivo '%1'.").arg(destino)};
        if (!QFile::remove(destino)) com::Raise(PathFileAccessError, QString(), QStringLiteral("No se pudo eliminar el archivo '%1'.").arg(destino));
    }
    // A journal under the new name with no file is no company's: played into
    // the file that takes the name, it would write another file's pages there.
    if (!QFileInfo::exists(destino) && TieneCompaneros(destino)) ApartarArchivo(dir.path(), nuevo);

    auto abm = com::CreateObject<pelmora::ActividadesABM>(QStringLiteral("Pelmora.ActividadesABM"));
    abm->ActualizarRegistro(QStringLiteral("UPDATE empresas SET NombreBd=") + TextoSQL(nuevo) + QStringLiteral(" WHERE idEmpresa=") +
                                QString::number(codigo),
                            maestra);
    if (hayViejo) {
        PuntoDeCorte("registro renombrado");
        // A save cut short left its journal beside the file: the engine plays
        // it into the file first, so that nothing under the old name is
        // needed any more. A file it cannot open keeps its journal and name.
        if (TieneCompaneros(viejo)) {
            try {
                AsentarLoPendiente(viejo, clave);
            } catch (const com::Error& e) {
                return NoRenombrada{e.Number(), QStringLiteral("no se pudo asentar lo que quedó a medio guardar en su archivo '%1'.").arg(viejo)};
            }
        }
        // One rename in the folder: the file is under one name or the other
        // whenever the program stops, never in two copies. Cut before the
        // record's change is committed, the next start finds the old name
        // free and the file under the new one, and only the record changes.
        if (!ado::RenameNoReplace(viejo, destino))
            com::Raise(PathFileAccessError, QString(), QStringLiteral("No se pudo renombrar '%1' como '%2'.").arg(viejo, destino));
        try {
            PuntoDeCorte("archivo renombrado");
            ado::MakePrivateFile(destino);
            // What the engine left beside the file after settling it holds
            // nothing to play back; it goes with the file all the same.
            for (const QString& sufijo : kCompanerosDeBase)
                if (QFileInfo::exists(viejo + sufijo)) ado::RenameNoReplace(viejo + sufijo, destino + sufijo);
            transaccion.Commit();
        } catch (...) {
            ado::RenameNoReplace(destino, viejo);
            throw;
        }
    } else {
        transaccion.Commit();
    }
    return std::nullopt;
}

QString ApartarArchivo(const QString& carpeta, const QString& nombre) {
    const QDir dir(carpeta);
    const QString base = SinExtension(nombre);
    const QString fecha = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString apartado;
    for (int n = 1;; ++n) {
        apartado = base + kApartado + fecha + (n > 1 ? QStringLiteral("-%1").arg(n) : QString()) + QStringLiteral(".mdb");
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

QString CrearBaseConEmpresa(ado::Connection& maestra, const QString& carpeta, const QString& plantilla, const QString& clave,
                            const QString& cuit, const std::function<void(const QString& nombreBD)>& insertar) {
    const QString base = cuit.trimmed();
    if (!CuitDeArchivo(base))
        com::Raise(com::err::BadFileNameOrNumber, QString(), QStringLiteral("El CUIT '%1' no puede nombrar una base de datos.").arg(base));
    if (!QFileInfo(plantilla).isFile()) return QString();
    VerificarPlantilla(plantilla, clave);
    if (!ado::MakePrivateFolder(carpeta))
        com::Raise(com::err::PathNotFound, QString(), QStringLiteral("No se pudo crear la carpeta '%1'.").arg(carpeta));

    const QDir dir(carpeta);
    QString destino, temporal;
    bool conNombre = false;
    try {
        ado::Transaccion transaccion(maestra);
        TomarEscrituraDeMaestra(maestra);
        // The first name that no company names; a file under it is no company's.
        QString nombre;
        for (const QString& candidato : {base + QStringLiteral(".mdb"), base + QStringLiteral("1.mdb")}) {
            if (!ArchivoDeUnaEmpresa(maestra, candidato)) {
                nombre = candidato;
                break;
            }
        }
        if (nombre.isEmpty())
            com::Raise(com::err::FileAlreadyExists, QString(), QStringLiteral("El archivo '%1' ya existe.").arg(dir.filePath(base + QStringLiteral("1.mdb"))));
        destino = dir.filePath(nombre);
        if (ExisteConCompaneros(destino)) LiberarNombre(carpeta, nombre, plantilla);
        EliminarTemporales(carpeta, nombre);

        insertar(nombre);
        temporal = dir.filePath(QLatin1Char('.') + nombre + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::WithoutBraces) + kSufijoTemporal);
        ado::CopyPrivateFile(plantilla, temporal);
        if (!ado::RenameNoReplace(temporal, destino))
            com::Raise(com::err::FileAlreadyExists, QString(), QStringLiteral("El archivo '%1' ya existe.").arg(destino));
        conNombre = true;
        transaccion.Commit();
        return nombre;
    } catch (...) {
        if (conNombre) QFile::remove(destino);
        else if (!temporal.isEmpty()) QFile::remove(temporal);
        throw;
    }
}

CarpetaOrdenada OrdenarCarpetaDeBases(ado::Connection& maestra, const QString& carpeta) {
    CarpetaOrdenada hecho;
    if (!QDir(carpeta).exists()) return hecho;
    ado::Transaccion transaccion(maestra);
    TomarEscrituraDeMaestra(maestra);
    hecho.temporalesEliminados = EliminarTemporales(carpeta, QString());
    // A journal whose file is gone (deleted or renamed without it by an
    // older version, or cut between the file and the journal) would be
    // played into whatever file takes its name: it is set aside.
    const QDir dir(carpeta);
    QSet<QString> apartados;
    for (const QString& nombre : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        for (const QString& sufijo : kCompanerosDeBase) {
            if (!nombre.endsWith(sufijo)) continue;
            const QString base = nombre.chopped(sufijo.size());
            // Only a company's name: the work files of other passes (a
            // compaction's copy, a creation's) are theirs to clear.
            const bool deEmpresa = base.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive) && !base.startsWith(QLatin1Char('.'));
            const QFileInfo archivo(dir.filePath(base));
            if (deEmpresa && !archivo.exists() && !archivo.isSymLink() && !NombreApartado(base) && !apartados.contains(base)) {
                ApartarArchivo(carpeta, base);
                apartados.insert(base);
            }
            break;
        }
    }
    hecho.diariosApartados = int(apartados.size());
    transaccion.Commit();
    return hecho;
}

void AvisarBaseDanada(const QString& ruta, const com::Error& e, const QString& queHacer, const QString& etiqueta) {
    const bool clave = e.Number() == com::err::DB_SEC_E_AUTH_FAILED;
    ui::MsgBox(QStringLiteral("No se puede abrir la base de datos") + ui::vbCrLf + ruta + ui::vbCrLf +
                   (clave ? QStringLiteral("porque el archivo está dañado o la clave de esta instalación no lo abre.")
                          : QStringLiteral("porque el archivo está dañado o no es una base de datos del sistema.")) +
                   ui::vbCrLf + queHacer,
               ui::vbInformation, QStringLiteral("Base de datos dañada"));
    AnotarEnRegistro(e.Number(), e.Description(), e.Source(), etiqueta);
}

}  // namespace qolta
