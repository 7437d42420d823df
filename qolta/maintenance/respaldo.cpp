#include "maintenance/respaldo.h"

#include "ado/archivos.h"
#include "ado/connection.h"
#include "ado/copia.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/sistema.h"
#include "maintenance/restosrestauracion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qolta {
namespace {

const QString kSufijoEnCurso = QStringLiteral(".incompleto");
const QString kBaseDanada = QStringLiteral("Base de datos dañada");
// What SQLite keeps beside a database under its name.
const QString kCompanerosDeBase[] = {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

bool Existe(const QString& ruta) {
    const QFileInfo info(ruta);
    return info.exists() || info.isSymLink();
}

const QString kNadaReemplazado = QStringLiteral("No se ha reemplazado ninguna base de datos.");

// The file routines name the step that failed in the source they give.
bool FalloAlLeer(const ErrorCompresion& error) { return error.Fuente.contains(QLatin1String("LoadFromBinaryFile")); }
// Every failure of the reading of a backup's contents (its trailer, its
// stream, its length) comes from the byte-level reader.
bool ContenidoDanado(const ErrorCompresion& error) { return error.Fuente.startsWith(QLatin1String("ZDecompressByteArray")); }

// The system error behind a condition's number, where only the number is at
// hand and the folder shows nothing.
int CodigoDe(std::int32_t numero) {
    switch (numero) {
        case com::err::DiskFull: return ENOSPC;
        case com::err::PermissionDenied: return EACCES;
        case com::err::PathNotFound: return ENOENT;
        default: return EIO;
    }
}

// The condition of a folder that a write into it failed with.
int CausaDeEscritura(std::int32_t numero, const QString& carpeta) {
    // The failed write took its partial file away: the disk may show room again.
    if (numero == com::err::DiskFull) return ENOSPC;
    const int causa = com::CausaEnCarpeta(carpeta);
    return causa != 0 ? causa : CodigoDe(numero);
}

// A backup that is no longer where it was listed (its folder or drive gone),
// or that cannot be read.
com::Error RespaldoIlegible(std::int32_t numero, const QString& respaldo, const QString& luego, const QString& fuente) {
    // A read-only folder is no cause here: a backup is only read.
    const int causa = QFileInfo(respaldo).isFile() ? CodigoDe(numero) : ENOENT;
    const com::Error e = com::ErrorDeSistema(causa, respaldo, com::Operacion::Leer, fuente);
    return com::Error(e.Number(), luego.isEmpty() ? e.Description() : e.Description() + QLatin1Char(' ') + luego, fuente);
}

enum class Prueba { Valida, Invalida, SinLugar };

// The master's backup decompressed and opened in a new folder inside
// `carpeta`, which goes away with everything in it. SinLugar, with the
// system error in `causa`, when the folder could not take the file.
Prueba ProbarEn(const QString& carpeta, const QString& respaldo, const std::function<void(const QString& ruta)>& abrir, int& causa) {
    QTemporaryDir prueba(QDir(carpeta).filePath(QStringLiteral("temp-XXXXXX")));
    if (!prueba.isValid()) {
        causa = com::CausaEnCarpeta(carpeta);
        if (causa == 0) causa = EIO;
        return Prueba::SinLugar;
    }
    ErrorCompresion error;
    const QString restaurada = prueba.filePath(QStringLiteral("empresas.mdb"));
    if (!ZDecompressFile(respaldo, restaurada, true, error)) {
        if (!com::EsCondicionDelEquipo(error.Numero) || FalloAlLeer(error)) return Prueba::Invalida;
        causa = CausaDeEscritura(error.Numero, prueba.path());
        return Prueba::SinLugar;
    }
    try {
        abrir(restaurada);
        return Prueba::Valida;
    } catch (const com::Error& e) {
        // Opening writes beside the file (its lock): a folder that took the
        // file may still refuse that.
        if (com::EsCondicionDelEquipo(e.Number())) {
            causa = com::CausaEnCarpeta(prueba.path());
            if (causa != 0) return Prueba::SinLugar;
        }
        return Prueba::Invalida;
    }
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

namespace {

// The folders a backup run gives its name to, finished or not.
const QRegularExpression& NombreDeRespaldo() {
    static const QRegularExpression patron(QStringLiteral("^QOLTA-[0-9]{8}-[0-9]{4}(-[0-9]+)?(\\.incompleto)?$"));
    return patron;
}

// The folder's OS lock for this process, or -1 (errno set) when another
// process holds it or the folder does not open.
int TomarCarpeta(const QString& carpeta) {
    const int fd = ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int causa = errno;
        ::close(fd);
        errno = causa;
        return -1;
    }
    return fd;
}

// Removes the unfinished backup folders of `destino` that no run holds.
void EliminarRespaldosCortados(const QString& destino) {
    const QDir dir(destino);
    for (const QString& nombre : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!RespaldoSinTerminar(nombre) || !NombreDeRespaldo().match(nombre).hasMatch()) continue;
        const QString carpeta = dir.filePath(nombre);
        if (QFileInfo(carpeta).isSymLink()) continue;
        const int fd = TomarCarpeta(carpeta);
        if (fd < 0) continue;
        QDir(carpeta).removeRecursively();
        ::close(fd);
    }
}

}  // namespace

RespaldoEnCurso::~RespaldoEnCurso() { Soltar(); }

void RespaldoEnCurso::Soltar() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

int RespaldoEnCurso::Crear(const QString& destino, const QDateTime& momento) {
    EliminarRespaldosCortados(destino);
    const QString base = QStringLiteral("QOLTA-") + momento.toString(QStringLiteral("yyyyMMdd-HHmm"));
    for (int n = 1;; ++n) {
        final_ = QDir(destino).filePath(n == 1 ? base : base + QStringLiteral("-%1").arg(n));
        enCurso_ = CarpetaEnCurso(final_);
        if (Existe(final_) || Existe(enCurso_)) continue;
        if (::mkdir(QFile::encodeName(enCurso_).constData(), 0700) != 0) {
            // Another run took the name in between: the next one.
            if (errno == EEXIST) continue;
            const int causa = errno;
            enCurso_.clear();
            return causa;
        }
        fd_ = TomarCarpeta(enCurso_);
        // Another program's run removed it as cut short before it was held.
        if (fd_ < 0 || !QFileInfo(enCurso_).isDir()) {
            Soltar();
            continue;
        }
        return 0;
    }
}

bool RespaldoEnCurso::Terminar() {
    if (enCurso_.isEmpty()) return false;
    const bool hecho = ado::RenameNoReplace(enCurso_, final_);
    Soltar();
    return hecho;
}

void RespaldoEnCurso::Descartar() {
    if (enCurso_.isEmpty()) return;
    QDir(enCurso_).removeRecursively();
    Soltar();
}

bool SinPermisoDeLectura(const QString& ruta) {
    const int fd = ::open(QFile::encodeName(ado::LocalPath(ruta)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    return errno == EACCES || errno == EPERM;
}

QStringList RespaldosSinLectura(const QStringList& rutas) {
    QStringList ilegibles;
    for (const QString& ruta : rutas)
        if (SinPermisoDeLectura(ruta)) ilegibles << ruta;
    return ilegibles;
}

bool RespaldarBaseDeDatos(const QString& base, const QString& destino, const QString& clave, ErrorCompresion& error) {
    error = {};
    auto fallo = [&](const com::Error& e) {
        error = {e.Number(), QStringLiteral("RespaldarBaseDeDatos"),
                 e.Number() == com::err::DatabaseDamaged ? kBaseDanada : e.Description()};
        return false;
    };
    try {
        // The copy has no name: it goes with the run, however the run ends,
        // and never stays behind beside the backups as a database anyone
        // could open.
        const QString carpeta = QFileInfo(destino).absolutePath();
        const struct SinNombre {
            int fd;
            ~SinNombre() {
                if (fd >= 0) ::close(fd);
            }
        } copia{ado::OpenUnnamedFile(carpeta)};
        if (copia.fd < 0) {
            const int causa = errno;
            if (ado::NoRoomFor(carpeta, 0, causa))
                com::Raise(com::err::DiskFull, QString(), com::DefaultDescription(com::err::DiskFull));
            com::Raise(causa == ENOENT ? com::err::PathNotFound : com::err::PathFileAccessError, QString(),
                       QStringLiteral("No se pudo escribir en la carpeta '%1': %2").arg(carpeta, QString::fromLocal8Bit(std::strerror(causa))));
        }
        ado::CopyDatabaseFile(base, clave, copia.fd, carpeta, kEsperaDeRespaldo);
        // The check reads the copy on a thread of its own while this one
        // compresses it: the backup costs the longer of the two.
        const QString ruta = ado::DescriptorPath(copia.fd);
        ado::DatabaseCheck revision(ruta, clave);
        const bool comprimido = ZCompressFile(ruta, destino, 9, true, error);
        try {
            revision.Wait();
        } catch (const com::Error& e) {
            if (comprimido) QFile::remove(destino);
            return fallo(e);
        }
        return comprimido;
    } catch (const com::Error& e) {
        return fallo(e);
    } catch (const std::bad_alloc&) {
        error = {com::err::OutOfMemory, QStringLiteral("RespaldarBaseDeDatos"), com::DefaultDescription(com::err::OutOfMemory)};
        return false;
    }
}

bool RestaurarBaseDeDatos(const QString& respaldo, const QString& destino, const QString& clave, ErrorCompresion& error) {
    const QString temporal = NombreApartadoDeRestauracion(destino, QStringLiteral(".restaurando"));
    if (!ZDecompressFile(respaldo, temporal, false, error)) return false;
    auto fallo = [&](const QString& descripcion, std::int32_t numero = com::err::PathFileAccessError) {
        QFile::remove(temporal);
        error = {numero, QStringLiteral("RestaurarBaseDeDatos"), descripcion};
        return false;
    };
    // Nothing replaces a database before it is known whole.
    try {
        ado::CheckDatabaseFile(temporal, clave);
    } catch (const com::Error& e) {
        const QString nombre = QFileInfo(respaldo).fileName();
        if (e.Number() == com::err::DatabaseDamaged)
            return fallo(QStringLiteral("El respaldo '%1' no contiene una base de datos sana (%2); no se ha restaurado.").arg(nombre, kBaseDanada),
                         e.Number());
        if (e.Number() == com::err::DB_SEC_E_AUTH_FAILED)
            return fallo(QStringLiteral("El respaldo '%1' no se abre con la contraseña de esta instalación; no se ha restaurado.").arg(nombre),
                         e.Number());
        return fallo(e.Description(), e.Number());
    }

    // The journal of the replaced file goes first, so that the restored file
    // never stands beside it; it comes back if the replacement fails.
    std::vector<std::pair<QString, QString>> apartados;
    auto devolver = [&] {
        for (const auto& [companero, aparte] : apartados) ado::RenameNoReplace(aparte, companero);
    };
    for (const QString& sufijo : kCompanerosDeBase) {
        const QString companero = destino + sufijo;
        if (!Existe(companero)) continue;
        const QString aparte = NombreApartadoDeRestauracion(destino, sufijo + QStringLiteral(".anterior"));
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
    const QString fuente = QStringLiteral("MaestraRestaurable");
    // A backup gone with its folder or drive is no wrong backup.
    if (!QFileInfo(respaldo).isFile()) throw RespaldoIlegible(com::err::PathNotFound, respaldo, kNadaReemplazado, fuente);
    const QString bases = QDir::cleanPath(ado::LocalPath(carpetaBases));
    const bool habiaBases = QFileInfo(bases).isDir();
    const QString datos = QFileInfo(bases).absolutePath();
    if (!ado::MakePrivateFolder(datos)) throw CondicionEnCarpeta(errno, datos, kNadaReemplazado, fuente);
    if (!ado::MakePrivateFolder(bases)) throw CondicionEnCarpeta(errno, bases, kNadaReemplazado, fuente);
    int causa = 0;
    const Prueba prueba = ProbarEn(bases, respaldo, abrir, causa);
    // Only an empty folder goes: one the test made and a failure leaves unused.
    if (prueba != Prueba::Valida && !habiaBases) QDir().rmdir(bases);
    if (prueba != Prueba::SinLugar) return prueba == Prueba::Valida;

    // Whether the backup itself is good, the same test tells elsewhere.
    int otra = 0;
    const Prueba fuera = ProbarEn(QDir::tempPath(), respaldo, abrir, otra);
    if (fuera == Prueba::Invalida) return false;
    const QString nombre = QFileInfo(respaldo).fileName();
    throw CondicionEnCarpeta(causa, bases,
                             (fuera == Prueba::Valida
                                  ? QStringLiteral("El respaldo '%1' es correcto: se probó en otra carpeta.").arg(nombre)
                                  : QStringLiteral("No se pudo probar el respaldo '%1' en ninguna carpeta, lo que no indica que esté "
                                                   "dañado: consérvelo.")
                                        .arg(nombre)) +
                                 QLatin1Char(' ') + kNadaReemplazado,
                             fuente);
}

com::Error CondicionEnCarpeta(int causa, const QString& carpeta, const QString& luego, const QString& fuente) {
    const com::Error e = com::ErrorDeSistema(causa, carpeta, com::Operacion::EscribirEnCarpeta, fuente);
    return com::Error(e.Number(), luego.isEmpty() ? e.Description() : e.Description() + QLatin1Char(' ') + luego, fuente);
}

int CausaEnDestinoDeRespaldo(const ErrorCompresion& error, const QString& carpeta) {
    if (!com::EsCondicionDelEquipo(error.Numero)) return 0;
    if (error.Numero == com::err::DiskFull) return ENOSPC;
    return com::CausaEnCarpeta(carpeta);
}

com::Error FalloDeRestauracion(const ErrorCompresion& error, const QString& respaldo, const QString& destino) {
    const QString fuente = QStringLiteral("RestaurarBaseDeDatos");
    // A condition ends the run, whose message says what stands replaced.
    if (!QFileInfo(respaldo).isFile()) return RespaldoIlegible(com::err::PathNotFound, respaldo, {}, fuente);
    if (ContenidoDanado(error))
        return com::Error(error.Numero,
                          QStringLiteral("El archivo de respaldo '%1' está dañado o incompleto y no puede restaurarse. La base de datos "
                                         "'%2' no se ha modificado.")
                              .arg(respaldo, destino),
                          fuente);
    if (!com::EsCondicionDelEquipo(error.Numero)) return com::Error(error.Numero, error.Descripcion, fuente);
    if (FalloAlLeer(error)) return RespaldoIlegible(error.Numero, respaldo, {}, fuente);
    const QString carpeta = QFileInfo(destino).absolutePath();
    return CondicionEnCarpeta(CausaDeEscritura(error.Numero, carpeta), carpeta,
                              QStringLiteral("La falla es del disco, no del respaldo '%1': consérvelo.").arg(QFileInfo(respaldo).fileName()),
                              fuente);
}

}  // namespace qolta
