#include "maintenance/respaldo.h"

#include "ado/archivos.h"
#include "ado/connection.h"
#include "ado/copia.h"
#include "com/error.h"
#include "com/errors.h"
#include "maintenance/restosrestauracion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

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
