#include "ado/archivos.h"

#include "com/error.h"
#include "com/errors.h"
#include "com/sistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ado {
namespace {

// Closes a descriptor on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

int OpenUnnamedFile(const QString& folder) {
    const QByteArray carpeta = QFile::encodeName(folder);
    const int fd = ::open(carpeta.constData(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
    // FAT drives and some network shares: a name that lives a moment.
    QByteArray nombre = carpeta + "/.qolta-XXXXXX";
    const int conNombre = ::mkostemp(nombre.data(), O_CLOEXEC);
    if (conNombre < 0 || ::unlink(nombre.constData()) == 0) return conNombre;
    const int error = errno;
    ::close(conNombre);
    ::unlink(nombre.constData());
    errno = error;
    return -1;
}

QString DescriptorPath(int fd) { return QStringLiteral("/proc/self/fd/%1").arg(fd); }

bool MakePrivateFolder(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    if (::mkdir(p.constData(), 0700) == 0) return true;
    return errno == EEXIST && QFileInfo(path).isDir();
}

bool MakePrivateFile(const QString& path) { return ::chmod(QFile::encodeName(path).constData(), 0600) == 0; }

void CopyPrivateFile(const QString& source, const QString& target) {
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    Descriptor in, out;
    // The copy may bear a name of the caller's own (a copy made to be
    // renamed): failures on its side name the folder it goes into.
    const QString folder = QFileInfo(target).absolutePath();
    in.fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            com::Raise(com::err::PathFileAccessError, QString(), QStringLiteral("No se pudo leer '%1': el archivo no existe.").arg(source));
        com::RaiseSistema(error, source, com::Operacion::Leer);
    }
    out.fd = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out.fd < 0) {
        const int error = errno;
        if (error == EEXIST)
            com::Raise(com::err::FileAlreadyExists, QString(), QStringLiteral("El archivo '%1' ya existe.").arg(target));
        com::RaiseSistema(error, folder, com::Operacion::EscribirEnCarpeta);
    }
    // From here on the target is this copy's own: a failure takes it away.
    char buffer[1 << 16];
    int error = 0;
    bool reading = false;  // the failure was the source's
    while (error == 0) {
        const ssize_t n = ::read(in.fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno != EINTR) {
                error = errno;
                reading = true;
            }
            continue;
        }
        for (ssize_t done = 0; done < n && error == 0;) {
            const ssize_t w = ::write(out.fd, buffer + done, size_t(n - done));
            if (w >= 0) done += w;
            else if (errno != EINTR) error = errno;
        }
    }
    if (error == 0 && ::fsync(out.fd) != 0) error = errno;
    const int fd = out.fd;
    out.fd = -1;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0) return;
    ::unlink(to.constData());
    if (reading) com::RaiseSistema(error, source, com::Operacion::Leer);
    com::RaiseSistema(error, folder, com::Operacion::EscribirEnCarpeta);
}

bool RenameNoReplace(const QString& from, const QString& to) {
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: a hard link fails when the name is taken.
    if (::link(a.constData(), b.constData()) == 0) {
        ::unlink(a.constData());
        return true;
    }
    if (errno == EEXIST) return false;
    // Nor hard links: the test and the rename are two steps there.
    if (QFileInfo::exists(to)) return false;
    return ::rename(a.constData(), b.constData()) == 0;
}

bool NoRoomFor(const QString& folder, long long bytes, int systemError) {
    if (systemError == ENOSPC || systemError == EDQUOT) return true;
    const QStorageInfo disk(folder);
    return disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < bytes;
}

}  // namespace ado
