/*
 * Turns system error codes (errno) into the program's error numbers and into Spanish messages that
 * name the path and the operation. The code is kept on the Error, so CondicionEn can later retell
 * the same condition of another path. CausaEnCarpeta probes a folder after a failure to find which
 * code a write there would meet. EsCondicionDelEquipo sorts error numbers into conditions of the
 * machine and faults of the program.
 */
#include "com/sistema.h"

#include "com/errors.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace com {

// Codes not listed, EBUSY and ETXTBSY among them, fall to the generic access error, although
// ErrorDeSistema gives those two a text of their own.
std::int32_t NumeroDeSistema(int codigo) {
    switch (codigo) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return err::DiskFull;
        case EACCES:
        case EPERM:
        case EROFS: return err::PermissionDenied;
        case ENOENT:
        case ENOTDIR: return err::PathNotFound;
        case EIO:
        case ENXIO:
        case ENODEV: return err::DeviceIOError;
        default: return err::PathFileAccessError;
    }
}

namespace {

QString Verbo(Operacion operacion) {
    switch (operacion) {
        case Operacion::Leer: return QStringLiteral("leer");
        case Operacion::Crear: return QStringLiteral("crear");
        case Operacion::Borrar: return QStringLiteral("borrar");
        case Operacion::EscribirEnCarpeta: return QStringLiteral("escribir en la carpeta");
        case Operacion::Compactar: return QStringLiteral("compactar");
        // Escribir leaves the switch so that every enumerator is covered there, and the function
        // still returns a verb for any other value.
        case Operacion::Escribir: break;
    }
    return QStringLiteral("escribir");
}

}  // namespace

Error ErrorDeSistema(int codigo, const QString& ruta, Operacion operacion, const QString& fuente) {
    // For example, Crear on /tmp/a.txt with ENOSPC gives "No se pudo crear '/tmp/a.txt': no queda
    // espacio en el disco."
    const QString que = QStringLiteral("No se pudo %1 '%2': ").arg(Verbo(operacion), ruta);
    QString porque;
    switch (codigo) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG: porque = QStringLiteral("no queda espacio en el disco."); break;
        case EROFS: porque = QStringLiteral("el disco o la carpeta es de sólo lectura."); break;
        case EACCES:
        case EPERM: porque = QStringLiteral("no tiene permiso sobre ese archivo o carpeta."); break;
        case ENOENT:
        case ENOTDIR: porque = QStringLiteral("la carpeta no existe o la unidad ya no está conectada."); break;
        case EIO:
        case ENXIO:
        case ENODEV: porque = QStringLiteral("el disco o la unidad no responde."); break;
        case EBUSY:
        case ETXTBSY: porque = QStringLiteral("el archivo está en uso por otro programa."); break;
        default: porque = QStringLiteral("el sistema no lo permitió (código %1).").arg(codigo); break;
    }
    // The number comes from NumeroDeSistema, so the message and the number agree for every listed
    // code, and the raw code stays available through SystemCode.
    return Error(NumeroDeSistema(codigo), que + porque, fuente).WithSystemCode(codigo);
}

void RaiseSistema(int codigo, const QString& ruta, Operacion operacion, const QString& fuente) {
    throw ErrorDeSistema(codigo, ruta, operacion, fuente);
}

int CausaEnCarpeta(const QString& carpeta) {
    const QByteArray ruta = QFile::encodeName(carpeta);
    struct stat st {};
    // stat's own errno is the cause: ENOENT for a missing part, ENOTDIR for a file in the middle
    // of the path, EACCES for a folder that cannot be searched.
    if (::stat(ruta.constData(), &st) != 0) return errno;
    // The path exists but names something that is not a folder.
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    // As the write would be checked: by the effective user and capabilities.
    if (::faccessat(AT_FDCWD, ruta.constData(), W_OK | X_OK, AT_EACCESS) != 0) return errno;
    // A user's write finds no room when no block is left for users.
    struct statvfs disco {};
    // f_bavail counts the blocks free to unprivileged users; a statvfs that fails is not taken as
    // a cause.
    if (::statvfs(ruta.constData(), &disco) == 0 && disco.f_bavail == 0) return ENOSPC;
    return 0;
}

Error CondicionEn(const Error& error, const QString& ruta, Operacion operacion) {
    // Only errors that carry an errno are retold; the number and text are rebuilt from that code,
    // and the source is kept.
    if (error.SystemCode() == 0) return error;
    return ErrorDeSistema(error.SystemCode(), ruta, operacion, error.Source());
}

// Covers every number NumeroDeSistema can give, plus device, disk-not-ready and printer numbers.
bool EsCondicionDelEquipo(std::int32_t numero) {
    switch (numero) {
        case err::DiskFull:
        case err::PermissionDenied:
        case err::PathNotFound:
        case err::PathFileAccessError:
        case err::DeviceIOError:
        case err::DeviceUnavailable:
        case err::DiskNotReady:
        case err::PrinterError:
        case err::ImpresoraQuitada: return true;
        default: return false;
    }
}

}  // namespace com
