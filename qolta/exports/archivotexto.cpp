#include "exports/archivotexto.h"

#include "com/error.h"
#include "com/errors.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <iconv.h>

namespace qolta {

std::optional<QByteArray> EnWindows1252(const QString& texto) {
    // Qt has no Windows-1252 encoder of its own; glibc's iconv has, and without
    // //TRANSLIT or //IGNORE it stops at a character the code page lacks.
    iconv_t cd = iconv_open("WINDOWS-1252", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) com::Raise(com::err::DllNotFound, QStringLiteral("iconv"));
    QByteArray entrada = texto.toUtf8();
    QByteArray salida(entrada.size(), '\0');  // never longer than the UTF-8 text
    char* in = entrada.data();
    char* out = salida.data();
    size_t quedanEntrada = size_t(entrada.size());
    size_t quedanSalida = size_t(salida.size());
    const size_t r = iconv(cd, &in, &quedanEntrada, &out, &quedanSalida);
    iconv_close(cd);
    if (r == size_t(-1)) return std::nullopt;
    salida.truncate(salida.size() - int(quedanSalida));
    return salida;
}

void GuardarArchivoTexto(const QString& ruta, const QStringList& lineas, const QString& origen) {
    QByteArray contenido;
    for (const QString& linea : lineas) {
        const auto bytes = EnWindows1252(linea);
        if (!bytes)
            com::Raise(com::err::InvalidProcedureCall, origen,
                       QStringLiteral("La línea \"%1\" tiene caracteres que el archivo no admite.").arg(linea));
        contenido += *bytes;
        contenido += "\r\n";
    }

    const QFileInfo info(ruta);
    if (ruta.isEmpty() || info.fileName().isEmpty() || info.isDir()) com::Raise(com::err::BadFileNameOrNumber, origen);
    if (!info.absoluteDir().exists()) com::Raise(com::err::PathNotFound, origen);
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly)) {
        const bool vedado = !QFileInfo(info.absolutePath()).isWritable() || (info.exists() && !info.isWritable());
        com::Raise(vedado ? com::err::PermissionDenied : com::err::PathFileAccessError, origen);
    }
    if (archivo.write(contenido) != contenido.size()) {
        const bool lleno = archivo.error() == QFileDevice::ResourceError;
        archivo.cancelWriting();
        com::Raise(lleno ? com::err::DiskFull : com::err::DeviceIOError, origen);
    }
    if (!archivo.commit())
        com::Raise(archivo.error() == QFileDevice::ResourceError ? com::err::DiskFull : com::err::DeviceIOError, origen);
}

}  // namespace qolta
