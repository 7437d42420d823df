#include "exports/archivotexto.h"

#include "ado/archivos.h"
#include "ado/connection.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/rutadeescritura.h"
#include "com/sistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>
#include <vector>

namespace qolta {

namespace {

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

bool Existe(const QString& ruta) {
    const QFileInfo info(ruta);
    return info.exists() || info.isSymLink();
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

// The temporary file of an ArchivoTexto and the first failure of a write
// into it: a later write may succeed where an earlier one lost bytes, so the
// file is bad from the first one on. A tax file holds the company's sales
// and purchases: the temporary file, which the rename puts in place, is its
// owner's alone from the start (mkostemp), and a file it replaces passes on
// no mode of its own.
struct ArchivoTexto::Temporal {
    // Makes the file beside `destino`; the system's error code, 0 when made.
    int Abrir(const QString& destino) {
        nombre = QFile::encodeName(destino) + ".XXXXXX";
        const int fd = ::mkostemp(nombre.data(), O_CLOEXEC);
        if (fd < 0) return errno;
        if (archivo.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) return 0;
        ::close(fd);
        Eliminar();
        return EIO;
    }
    QString Nombre() const { return QFile::decodeName(nombre); }
    void Eliminar() { ::unlink(nombre.constData()); }
    void Escribir(const char* datos, qint64 largo) {
        pedidos += largo;
        if (fallo) return;
        errno = 0;
        if (archivo.write(datos, largo) != largo) Fallo();
    }
    // Notes the failure of the last call on the file; errno first, before
    // anything else can change it.
    void Fallo() {
        const int numero = errno;
        if (fallo) return;
        fallo = true;
        sistema = numero;
        error = archivo.error();
    }

    QFile archivo;
    QByteArray nombre;
    qint64 pedidos = 0;  // bytes asked to be written
    bool fallo = false;
    int sistema = 0;
    QFileDevice::FileError error = QFileDevice::NoError;
};

ArchivoTexto::ArchivoTexto() = default;
ArchivoTexto::~ArchivoTexto() { Descartar(); }

void ArchivoTexto::Crear(const QString& ruta) {
    Descartar();
    ruta_ = ado::LocalPath(ruta);
    const QFileInfo info(ruta_);
    if (!info.absoluteDir().exists()) com::RaiseSistema(ENOENT, info.absolutePath(), com::Operacion::EscribirEnCarpeta);
    destino_ = com::RutaDeEscritura(ruta_);
    const QFileInfo destino(destino_);
    // What the file there allows is kept: a folder, or a file the user may
    // not write (or that lies on a read-only disk), is not replaced.
    if (destino.isDir())
        com::Raise(com::err::PermissionDenied, QString(), QStringLiteral("No se pudo crear el archivo '%1': es una carpeta.").arg(ruta_));
    if (destino.exists() && ::access(QFile::encodeName(destino_).constData(), W_OK) != 0) {
        const int error = errno;
        if (error == EACCES || error == EPERM || error == EROFS) com::RaiseSistema(error, ruta_);
    }
    // A read-only disk, a folder gone meanwhile, a disk without room: the
    // file the user asked for is named, not the temporary one.
    auto archivo = std::make_unique<Temporal>();
    if (const int error = archivo->Abrir(destino_)) com::RaiseSistema(error, ruta_, com::Operacion::Crear);
    archivo_ = std::move(archivo);
}

bool ArchivoTexto::Abierto() const { return archivo_ != nullptr; }

void ArchivoTexto::EscribirRenglon(const QByteArray& renglon) {
    if (!archivo_) com::Raise(com::err::ObjectVariableNotSet);
    // A failed write is remembered and reported by Confirmar.
    archivo_->Escribir(renglon.constData(), renglon.size());
    archivo_->Escribir("\r\n", 2);
}

QString ArchivoTexto::Terminar() {
    const std::unique_ptr<Temporal> t = std::move(archivo_);
    const QString nombre = t->Nombre();
    if (!t->fallo) {
        errno = 0;
        if (!t->archivo.flush()) t->Fallo();
    }
    // On the disk before it takes the name of a file it replaces.
    if (!t->fallo && ::fsync(t->archivo.handle()) != 0) t->Fallo();
    t->archivo.close();
    if (!t->fallo) return nombre;
    t->Eliminar();
    if (t->error == QFileDevice::ResourceError || ado::NoRoomFor(QFileInfo(destino_).absolutePath(), t->pedidos, t->sistema))
        com::RaiseSistema(ENOSPC, ruta_);
    // A write that failed without saying why: the device's.
    com::RaiseSistema(t->sistema != 0 ? t->sistema : EIO, ruta_);
}

void ArchivoTexto::Confirmar() {
    ArchivoTexto* const este[] = {this};
    ConfirmarJuntos(este);
}

void ArchivoTexto::ConfirmarJuntos(std::span<ArchivoTexto* const> archivos) {
    for (const ArchivoTexto* a : archivos)
        if (!a->archivo_) com::Raise(com::err::ObjectVariableNotSet);
    std::vector<QString> temporales;
    temporales.reserve(archivos.size());
    try {
        for (ArchivoTexto* a : archivos) temporales.push_back(a->Terminar());
    } catch (...) {
        for (const QString& t : temporales) QFile::remove(t);
        for (ArchivoTexto* a : archivos) a->Descartar();
        throw;
    }

    // Each takes its name in turn. The file it replaces is kept aside under
    // a name of its own until every one has taken its name, to be given back
    // if a later one fails; the last one replaces its file in one rename,
    // which either happens or leaves that file as it was.
    struct Reemplazo {
        QString destino;
        QString anterior;  // "" when there was none
    };
    std::vector<Reemplazo> hechos;
    const auto devolver = [&hechos] {
        for (auto h = hechos.rbegin(); h != hechos.rend(); ++h) {
            if (h->anterior.isEmpty()) QFile::remove(h->destino);
            else ::rename(QFile::encodeName(h->anterior).constData(), QFile::encodeName(h->destino).constData());
        }
    };
    for (std::size_t i = 0; i < archivos.size(); ++i) {
        const QString& destino = archivos[i]->destino_;
        Reemplazo hecho{destino, QString()};
        bool bien;
        int sistema = 0;
        if (i + 1 == archivos.size()) {
            bien = ::rename(QFile::encodeName(temporales[i]).constData(), QFile::encodeName(destino).constData()) == 0;
            sistema = errno;
        } else {
            bien = true;
            if (Existe(destino)) {
                hecho.anterior =
                    destino + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".anterior");
                bien = ado::RenameNoReplace(destino, hecho.anterior);
                sistema = errno;
                if (!bien) hecho.anterior.clear();
            }
            if (bien) {
                bien = ado::RenameNoReplace(temporales[i], destino);
                sistema = errno;
                if (!bien && !hecho.anterior.isEmpty()) ado::RenameNoReplace(hecho.anterior, destino);
            }
        }
        if (!bien) {
            devolver();
            for (std::size_t j = i; j < temporales.size(); ++j) QFile::remove(temporales[j]);
            com::RaiseSistema(sistema != 0 ? sistema : EIO, archivos[i]->ruta_);
        }
        hechos.push_back(std::move(hecho));
    }
    for (const Reemplazo& h : hechos)
        if (!h.anterior.isEmpty()) QFile::remove(h.anterior);
}

void ArchivoTexto::Descartar() {
    if (!archivo_) return;
    const std::unique_ptr<Temporal> t = std::move(archivo_);
    t->archivo.close();
    t->Eliminar();
}

std::optional<QByteArray> EnWindows1252(const QString& texto) { return AWindows1252(texto); }

bool AgregarEnWindows1252(QByteArray& linea, const QString& texto) {
    // ASCII is the same bytes in the code page, copied straight in.
    const qsizetype desde = linea.size();
    linea.resize(desde + texto.size());
    char* destino = linea.data() + desde;
    for (const QChar c : texto) {
        if (c.unicode() >= 0x80) {
            linea.resize(desde);
            const auto bytes = AWindows1252(texto);
            if (!bytes) return false;
            linea += *bytes;
            return true;
        }
        *destino++ = char(c.unicode());
    }
    return true;
}

void ArchivoDeRenglones::Crear(const QString& ruta) {
    const QFileInfo info(ruta);
    if (ruta.isEmpty() || info.fileName().isEmpty() || info.isDir()) com::Raise(com::err::BadFileNameOrNumber, origen_);
    try {
        archivo_.Crear(ruta);
    } catch (const com::Error& e) {
        throw e.WithSource(origen_);
    }
}

void ArchivoDeRenglones::Confirmar() {
    try {
        archivo_.Confirmar();
    } catch (const com::Error& e) {
        throw e.WithSource(origen_);
    }
}

void GuardarArchivoTexto(const QString& ruta, const QStringList& lineas, const QString& origen) {
    std::vector<QByteArray> bytes;
    bytes.reserve(std::size_t(lineas.size()));
    for (const QString& linea : lineas) {
        auto convertida = EnWindows1252(linea);
        if (!convertida)
            com::Raise(com::err::InvalidProcedureCall, origen,
                       QStringLiteral("La línea \"%1\" tiene caracteres que el archivo no admite.").arg(linea));
        bytes.push_back(std::move(*convertida));
    }
    ArchivoDeRenglones archivo(origen);
    archivo.Crear(ruta);
    for (const QByteArray& b : bytes) archivo.Escribir(b);
    archivo.Confirmar();
}

}  // namespace qolta
