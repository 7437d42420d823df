#include "maintenance/modcompress.h"

#include "ado/archivos.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/redondeo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>

namespace qolta {

namespace {

constexpr std::int64_t kMaximoDeclarado = std::numeric_limits<std::int32_t>::max();
// Deflate never compresses better than 1032 to 1: a stated length beyond that
// cannot be the stream's, and is refused before anything is allocated for it.
constexpr std::int64_t kRazonMaximaZlib = 1032;
constexpr int kBytesMarca = 5;

const QString kFuenteComprimir = QStringLiteral("ZCompressByteArray >> ZLIB.Compress()");
const QString kFuenteDescomprimir = QStringLiteral("ZDecompressByteArray");
const QString kFuenteInflar = QStringLiteral("ZDecompressByteArray >> ZLIB.Uncompress()");
const QString kArchivoDanado = QStringLiteral("Compressed file appears to be invalid or corrupted");
const QString kLargoImposible = QStringLiteral("Compressed file states a size its data cannot have");
const QString kLargoDistinto = QStringLiteral("Compressed data does not inflate to the size the file states");

bool Fallo(ErrorCompresion& error, std::int32_t numero, const QString& fuente, const QString& descripcion) {
    error = {numero, fuente, descripcion};
    return false;
}

bool FalloDePlataforma(ErrorCompresion& error, std::int32_t numero, const QString& detalle = {}) {
    const QString texto = com::DefaultDescription(numero);
    return Fallo(error, numero, {}, texto.isEmpty() ? detalle : texto);
}

// A file operation's failure as the platform numbers it.
bool FalloDeArchivo(ErrorCompresion& error, const QFileDevice& archivo) {
    using namespace com::err;
    std::int32_t numero = PathFileAccessError;
    switch (archivo.error()) {
        case QFileDevice::ResourceError: numero = DiskFull; break;
        case QFileDevice::PermissionsError: numero = PermissionDenied; break;
        case QFileDevice::OpenError:
            if (!QFileInfo(archivo.fileName()).absoluteDir().exists()) numero = PathNotFound;
            break;
        case QFileDevice::NoError: numero = InputPastEnd; break;  // the file shrank while it was read
        default: break;
    }
    return FalloDePlataforma(error, numero, archivo.error() == QFileDevice::NoError ? QStringLiteral("Input past end of file")
                                                                                     : archivo.errorString());
}

// Resets the error output, runs the routine and turns what it might throw
// into its result: no routine of the module lets an error escape.
bool Resguardado(ErrorCompresion& error, const std::function<bool()>& rutina) {
    error = {};
    try {
        return rutina();
    } catch (const com::Error& e) {
        return Fallo(error, e.Number(), e.Source(), e.Description());
    } catch (const std::bad_alloc&) {
        return FalloDePlataforma(error, com::err::OutOfMemory);
    } catch (const std::length_error&) {
        return FalloDePlataforma(error, com::err::OutOfMemory);
    }
}

// Writes the bytes to a temporary file beside the destination, flushes it and
// only then renames it over the destination: a failure at any point leaves an
// existing file as it was and no partial file behind. Backups and restored
// databases alike hold the clients' data: the file is its owner's alone.
bool EscribirArchivo(const QString& ruta, const Bytes& datos, ErrorCompresion& error) {
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly)) return FalloDeArchivo(error, archivo);
    if (!archivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) return FalloDeArchivo(error, archivo);
    const auto largo = qint64(datos.size());
    // A full disk is named as such, whichever step of the write found it.
    auto falloDeEscritura = [&] {
        const int sistema = errno;
        if (archivo.error() == QFileDevice::ResourceError || ado::NoRoomFor(QFileInfo(ruta).absolutePath(), largo, sistema))
            return FalloDePlataforma(error, com::err::DiskFull);
        if (archivo.error() == QFileDevice::NoError) return FalloDePlataforma(error, com::err::PathFileAccessError);
        return FalloDeArchivo(error, archivo);
    };
    errno = 0;
    if (largo > 0 && archivo.write(reinterpret_cast<const char*>(datos.data()), largo) != largo) return falloDeEscritura();
    if (!archivo.commit()) return falloDeEscritura();
    return true;
}

// The length the trailer states; nothing when the trailer is malformed:
// no marker, no digits, a character other than a digit, or anything but
// 0x00 bytes after the digits.
std::optional<std::int64_t> LargoDelTrailer(const Bytes& entrada) {
    if (entrada.size() < std::size_t(kLargoTrailer)) return std::nullopt;
    const auto trailer = entrada.end() - kLargoTrailer;
    if (std::any_of(trailer, trailer + kBytesMarca, [](std::uint8_t b) { return b != 0; })) return std::nullopt;
    const auto campo = trailer + kBytesMarca;
    const auto finDigitos = std::find(campo, entrada.end(), std::uint8_t(0));
    if (finDigitos == campo || finDigitos == entrada.end()) return std::nullopt;
    if (std::any_of(finDigitos, entrada.end(), [](std::uint8_t b) { return b != 0; })) return std::nullopt;
    std::int64_t largo = 0;
    for (auto p = campo; p != finDigitos; ++p) {
        if (*p < '0' || *p > '9') return std::nullopt;
        largo = largo * 10 + (*p - '0');
    }
    return largo;
}

struct TextosDeArchivo {
    QString fuente;
    QString sinOrigen;
    QString sinDestino;
    QString mismoArchivo;
    QString origenNoEncontrado;
    QString destinoExistente;
    QString origenVacio;
};

bool ConFuenteCompuesta(ErrorCompresion& error, const QString& fuente, const QString& rutina) {
    error.Fuente = fuente + QStringLiteral(" >> ") + rutina + QStringLiteral("  [") + error.Fuente + QStringLiteral("]");
    return false;
}

// The one road of both file routines: checks, read the whole source,
// transform it, write the destination in one step.
bool ProcesarArchivo(const QString& origen, const QString& destino, bool sobrescribir, const TextosDeArchivo& textos,
                     const std::function<bool(Bytes&, Bytes&, ErrorCompresion&)>& transformar, ErrorCompresion& error) {
    return Resguardado(error, [&] {
        auto rechazo = [&](const QString& descripcion) { return Fallo(error, kErrorDeProceso, textos.fuente, descripcion); };
        if (origen.isEmpty()) return rechazo(textos.sinOrigen);
        if (destino.isEmpty()) return rechazo(textos.sinDestino);
        if (origen.trimmed().compare(destino.trimmed(), Qt::CaseInsensitive) == 0) return rechazo(textos.mismoArchivo);
        const QFileInfo infoOrigen(origen);
        if (!infoOrigen.isFile()) return rechazo(textos.origenNoEncontrado);
        if (!sobrescribir && QFileInfo::exists(destino)) return rechazo(textos.destinoExistente);
        if (infoOrigen.size() < 1) return rechazo(textos.origenVacio);

        Bytes datos;
        std::int64_t largo = 0;
        if (!LoadFromBinaryFile(origen, datos, largo, error))
            return ConFuenteCompuesta(error, textos.fuente, QStringLiteral("LoadFromBinaryFile"));
        Bytes resultado;
        if (!transformar(datos, resultado, error)) return false;
        datos = Bytes();
        if (!EscribirArchivo(destino, resultado, error))
            return ConFuenteCompuesta(error, textos.fuente, QStringLiteral("SaveToBinaryFile"));
        return true;
    });
}

}  // namespace

bool ZCompressFile(const QString& origen, const QString& destino, int nivel, bool sobrescribir, ErrorCompresion& error) {
    static const TextosDeArchivo textos{
        QStringLiteral("ZCompressFile"),
        QStringLiteral("No se ha seleccionado ningún archivo para respaldar"),
        QStringLiteral("No se ha especificado el archivo destino del respaldo"),
        QStringLiteral("El archivo origen y destino es el mismo"),
        QStringLiteral("No se ha encontrado el archivo a respaldar"),
        QStringLiteral("El archivo ya existe"),
        QStringLiteral("El archivo a respaldar no tiene datos"),
    };
    return ProcesarArchivo(
        origen, destino, sobrescribir, textos,
        [nivel](Bytes& datos, Bytes& resultado, ErrorCompresion& e) { return ZCompressByteArray(datos, resultado, nivel, true, e); },
        error);
}

bool ZDecompressFile(const QString& origen, const QString& destino, bool sobrescribir, ErrorCompresion& error) {
    static const TextosDeArchivo textos{
        QStringLiteral("ZDecompressFile"),
        QStringLiteral("No se ha seleccionado ningún archivo para restaurar"),
        QStringLiteral("No se ha seleccionado el destino de la restauración"),
        QStringLiteral("El archivo de respaldo y destino es el mismo"),
        QStringLiteral("No se ha encontrado el archivo de respaldo"),
        QStringLiteral("El archivo destino ya existe"),
        QStringLiteral("El archivo de respaldo no contiene datos"),
    };
    return ProcesarArchivo(
        origen, destino, sobrescribir, textos,
        [](Bytes& datos, Bytes& resultado, ErrorCompresion& e) { return ZDecompressByteArray(datos, resultado, -1, e); },
        error);
}

bool ZCompressByteArray(const Bytes& entrada, Bytes& salida, int nivel, bool conTrailer, ErrorCompresion& error) {
    return Resguardado(error, [&] {
        salida.clear();
        if (nivel != Z_DEFAULT_COMPRESSION && nivel != 0 && nivel != 1 && nivel != 9) nivel = 9;
        const std::size_t n = entrada.size();
        if (n == 0) return true;
        // The capacity, and with it the largest source, that the size field's
        // signed 32-bit range allows.
        const double capacidad = com::RedondearBanquero(double(n) + 0.001 * double(n) + 15.0);
        if (capacidad > double(kMaximoDeclarado)) return FalloDePlataforma(error, com::err::Overflow);
        uLongf largo = std::max<uLong>(uLong(capacidad), compressBound(uLong(n)));
        salida.resize(largo);
        const int codigo = compress2(salida.data(), &largo, entrada.data(), uLong(n), nivel);
        if (codigo != Z_OK) {
            salida.clear();
            return Fallo(error, codigo, kFuenteComprimir, DescripcionErrorZlib(codigo));
        }
        salida.resize(largo);
        if (conTrailer) {
            const QByteArray digitos = QByteArray::number(qulonglong(n));
            salida.resize(largo + kBytesMarca, 0);
            salida.insert(salida.end(), digitos.begin(), digitos.end());
            salida.resize(largo + kLargoTrailer, 0);
        }
        return true;
    });
}

bool ZDecompressByteArray(Bytes& entrada, Bytes& salida, std::int32_t tamano, ErrorCompresion& error) {
    return Resguardado(error, [&] {
        salida.clear();
        if (entrada.empty()) return true;
        std::int64_t esperado = tamano;
        std::size_t largoStream = entrada.size();
        if (tamano == -1) {
            // No room for a trailer at all: the platform's out-of-range error.
            if (entrada.size() < std::size_t(kLargoTrailer))
                return Fallo(error, com::err::SubscriptOutOfRange, kFuenteDescomprimir, com::DefaultDescription(com::err::SubscriptOutOfRange));
            const auto declarado = LargoDelTrailer(entrada);
            if (!declarado) return Fallo(error, kErrorDeProceso, kFuenteDescomprimir, kArchivoDanado);
            esperado = *declarado;
            largoStream -= kLargoTrailer;
        }
        if (esperado < 0 || esperado > kMaximoDeclarado || esperado > std::int64_t(largoStream) * kRazonMaximaZlib)
            return Fallo(error, kErrorDeProceso, kFuenteDescomprimir, kLargoImposible);
        entrada.resize(largoStream);

        salida.resize(std::size_t(esperado));
        uLongf largo = uLongf(esperado);
        const int codigo = uncompress(salida.data(), &largo, entrada.data(), uLong(largoStream));
        if (codigo != Z_OK) {
            salida.clear();
            return Fallo(error, codigo, kFuenteInflar, DescripcionErrorZlib(codigo));
        }
        // A short stream is refused, never padded: the padded file would
        // replace a good database with a damaged one.
        if (std::int64_t(largo) != esperado) {
            salida.clear();
            return Fallo(error, kErrorDeProceso, kFuenteDescomprimir, kLargoDistinto);
        }
        return true;
    });
}

bool LoadFromBinaryFile(const QString& ruta, Bytes& salida, std::int64_t& longitud, ErrorCompresion& error) {
    return Resguardado(error, [&] {
        salida.clear();
        longitud = 0;
        if (!QFileInfo(ruta).isFile()) return Fallo(error, kErrorDeProceso, {}, QStringLiteral("File Not Found"));
        QFile archivo(ruta);
        if (!archivo.open(QIODevice::ReadOnly)) return FalloDeArchivo(error, archivo);
        const qint64 largo = archivo.size();
        salida.resize(std::size_t(largo));
        if (largo > 0 && archivo.read(reinterpret_cast<char*>(salida.data()), largo) != largo) {
            salida.clear();
            return FalloDeArchivo(error, archivo);
        }
        longitud = largo;
        return true;
    });
}

bool SaveToBinaryFile(const QString& ruta, const Bytes& entrada, ErrorCompresion& error) {
    return Resguardado(error, [&] {
        if (QFileInfo::exists(ruta)) return Fallo(error, kErrorDeProceso, {}, QStringLiteral("File Already Exists"));
        return EscribirArchivo(ruta, entrada, error);
    });
}

QString DescripcionErrorZlib(int codigo) {
    switch (codigo) {
        case Z_OK: return QString();
        case Z_STREAM_END: return QStringLiteral("Data stream reached the end of the stream");
        case Z_NEED_DICT: return QStringLiteral("A preset dictionary is needed");
        case Z_ERRNO: return QStringLiteral("A file system error has occured");
        case Z_STREAM_ERROR: return QStringLiteral("A function parameter is invalid *OR* The stream state was inconsistent");
        case Z_DATA_ERROR: return QStringLiteral("Input data was corrupted");
        case Z_MEM_ERROR: return QStringLiteral("Not enough memory");
        case Z_BUF_ERROR: return QStringLiteral("Not enough room in the output buffer");
        case Z_VERSION_ERROR: return QStringLiteral("The zlib library version is incompatible with the version assumed by the caller");
        case kErrorDeProceso: return QStringLiteral("A processing error occured");
        default: return QStringLiteral("An unknown error occured");
    }
}

}  // namespace qolta
