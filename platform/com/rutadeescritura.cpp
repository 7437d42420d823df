/*
 * Finds where a write to a path lands by walking it as the system does. The folder part goes
 * through realpath and the last name is checked with lstat. When that name is a symbolic link, its
 * target becomes the new path and the walk starts again, at most kEnlacesMaximos + 1 times. Any
 * step that cannot resolve gives back the path as the caller named it.
 */
#include "com/rutadeescritura.h"

#include <QDir>
#include <QFile>

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace com {
namespace {

// The system's own limit of links followed in one path.
constexpr int kEnlacesMaximos = 40;

QByteArray Real(const QByteArray& ruta) {
    char real[PATH_MAX];
    return ::realpath(ruta.constData(), real) ? QByteArray(real) : QByteArray();
}

QByteArray DestinoDeEnlace(const QByteArray& enlace) {
    QByteArray destino(PATH_MAX, Qt::Uninitialized);
    const ssize_t n = ::readlink(enlace.constData(), destino.data(), std::size_t(destino.size()));
    // readlink does not add a terminator; a target that fills the whole buffer may have been cut,
    // so it is refused, as are an error and an empty target.
    if (n <= 0 || n >= destino.size()) return {};
    destino.truncate(n);
    return destino;
}

}  // namespace

QString RutaDeEscritura(const QString& ruta) {
    if (ruta.isEmpty()) return ruta;
    QByteArray actual = QFile::encodeName(ruta);
    if (!actual.startsWith('/')) actual = QFile::encodeName(QDir::currentPath()) + '/' + actual;
    for (int vuelta = 0; vuelta <= kEnlacesMaximos; ++vuelta) {
        const qsizetype corte = actual.lastIndexOf('/');
        const QByteArray nombre = actual.mid(corte + 1);
        // A name that is a folder's own ("x/", "x/.", "x/..") names the folder.
        if (nombre.isEmpty() || nombre == "." || nombre == "..") {
            const QByteArray real = Real(actual);
            return real.isEmpty() ? ruta : QFile::decodeName(real);
        }
        // corte is 0 for a name right under the root: "/x" has "/" as its folder.
        const QByteArray carpeta = Real(corte == 0 ? QByteArray("/") : actual.left(corte));
        if (carpeta.isEmpty()) return ruta;
        const QByteArray lugar = (carpeta == "/" ? QByteArray() : carpeta) + '/' + nombre;
        struct stat st;
        // A name that does not exist, or exists and is not a link, is where the write lands: the
        // resolved folder plus the name.
        if (::lstat(lugar.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return QFile::decodeName(lugar);
        const QByteArray destino = DestinoDeEnlace(lugar);
        if (destino.isEmpty()) return ruta;
        // A relative link is read from the folder that holds it.
        actual = destino.startsWith('/') ? destino : (carpeta == "/" ? QByteArray() : carpeta) + '/' + destino;
    }
    // More links than kEnlacesMaximos in a row are treated like a loop.
    return ruta;
}

}  // namespace com
