#include "exports/archivotexto.h"

#include "ado/archivos.h"
#include "ado/connection.h"
#include "com/error.h"
#include "com/errors.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <sys/stat.h>

namespace qolta {

namespace {

// A tax file holds the company's sales and purchases: its owner's alone. The
// mode goes on the temporary file, which the rename puts in place; a file it
// replaces passes on no mode of its own.
bool SoloDelDueno(QSaveFile& archivo) { return ::fchmod(archivo.handle(), S_IRUSR | S_IWUSR) == 0; }

// One conversion descriptor per thread, kept for the life of the thread: a
// file converts every field of every line. No "//TRANSLIT": transliteration
// turns an unknown character into "?" or into several characters, and either
// would silently spoil a fixed-width field.
class Conversor {
public:
    Conversor() : cd_(iconv_open("WINDOWS-1252", "UTF-8")) {}
    ~Conversor() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    std::optional<QByteArray> Convertir(const QByteArray& utf8) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            com::Raise(com::err::DllNotFound, QString(), QStringLiteral("La conversión a Windows-1252 no está disponible."));
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        QByteArray salida(utf8.size(), Qt::Uninitialized);  // never more bytes than UTF-8 had
        char* entrada = const_cast<char*>(utf8.constData());
        size_t quedan = size_t(utf8.size());
        char* destino = salida.data();
        size_t libres = size_t(salida.size());
        if (iconv(cd_, &entrada, &quedan, &destino, &libres) == size_t(-1)) return std::nullopt;
        salida.truncate(salida.size() - int(libres));
        return salida;
    }

private:
    iconv_t cd_;
};

Conversor& ConversorDelHilo() {
    thread_local Conversor conversor;
    return conversor;
}

// A failed write of that many bytes that the disk had no room for; errno
// is read first, before anything else can change it.
bool SinEspacio(const QFileDevice& archivo, const QString& ruta, qint64 largo) {
    const int sistema = errno;
    return archivo.error() == QFileDevice::ResourceError || ado::NoRoomFor(QFileInfo(ruta).absolutePath(), largo, sistema);
}

}  // namespace

std::optional<QByteArray> AWindows1252(const QString& texto, QString* noRepresentable) {
    // ASCII is the same byte in the code page: most fields of a tax file are
    // digits, and the converter costs more than the rest of their line.
    if (std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.unicode() < 0x80; })) return texto.toLatin1();
    Conversor& conversor = ConversorDelHilo();
    if (auto bytes = conversor.Convertir(texto.toUtf8())) return bytes;
    if (noRepresentable) {
        // Again character by character, only to name the culprit.
        for (int i = 0; i < texto.size(); ++i) {
            const int largo = (texto.at(i).isHighSurrogate() && i + 1 < texto.size()) ? 2 : 1;
            const QString caracter = texto.mid(i, largo);
            if (!conversor.Convertir(caracter.toUtf8())) {
                *noRepresentable = caracter;
                break;
            }
            i += largo - 1;
        }
    }
    return std::nullopt;
}

ArchivoTexto::ArchivoTexto() = default;
ArchivoTexto::~ArchivoTexto() = default;

void ArchivoTexto::Crear(const QString& ruta) {
    Descartar();
    ruta_ = ado::LocalPath(ruta);
    const QFileInfo info(ruta_);
    if (!info.absoluteDir().exists())
        com::Raise(com::err::PathNotFound, QString(), QStringLiteral("No se encontró la carpeta '%1'.").arg(info.absolutePath()));
    auto archivo = std::make_unique<QSaveFile>(ruta_);
    if (!archivo->open(QIODevice::WriteOnly) || !SoloDelDueno(*archivo))
        com::Raise(com::err::PermissionDenied, QString(),
                   QStringLiteral("No se pudo crear el archivo '%1': %2").arg(ruta_, archivo->errorString()));
    archivo_ = std::move(archivo);
}

bool ArchivoTexto::Abierto() const { return archivo_ != nullptr; }

void ArchivoTexto::EscribirRenglon(const QByteArray& renglon) {
    if (!archivo_) com::Raise(com::err::ObjectVariableNotSet);
    // A failed write is remembered by the file and reported by Confirmar.
    archivo_->write(renglon);
    archivo_->write("\r\n", 2);
}

void ArchivoTexto::Confirmar() {
    if (!archivo_) com::Raise(com::err::ObjectVariableNotSet);
    const std::unique_ptr<QSaveFile> archivo = std::move(archivo_);
    const qint64 largo = archivo->pos();
    errno = 0;
    if (!archivo->commit()) {
        if (SinEspacio(*archivo, ruta_, largo)) com::Raise(com::err::DiskFull);
        com::Raise(com::err::DeviceIOError, QString(),
                   QStringLiteral("No se pudo escribir el archivo '%1': %2").arg(ruta_, archivo->errorString()));
    }
}

void ArchivoTexto::Descartar() {
    if (archivo_) archivo_->cancelWriting();
    archivo_.reset();
}

std::optional<QByteArray> EnWindows1252(const QString& texto) { return AWindows1252(texto); }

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
    if (!archivo.open(QIODevice::WriteOnly) || !SoloDelDueno(archivo)) {
        const bool vedado = !QFileInfo(info.absolutePath()).isWritable() || (info.exists() && !info.isWritable());
        com::Raise(vedado ? com::err::PermissionDenied : com::err::PathFileAccessError, origen);
    }
    errno = 0;
    if (archivo.write(contenido) != contenido.size()) {
        const bool lleno = SinEspacio(archivo, ruta, contenido.size());
        archivo.cancelWriting();
        com::Raise(lleno ? com::err::DiskFull : com::err::DeviceIOError, origen);
    }
    if (!archivo.commit()) com::Raise(SinEspacio(archivo, ruta, contenido.size()) ? com::err::DiskFull : com::err::DeviceIOError, origen);
}

}  // namespace qolta
