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
#include <array>
#include <cerrno>
#include <deque>
#include <future>
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>
#include <system_error>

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
    } catch (const std::system_error&) {
        // No thread to deflate on: the system is out of resources.
        return FalloDePlataforma(error, com::err::OutOfMemory);
    }
}

// A destination written to a temporary file beside it, flushed and only
// then renamed over it: a failure at any point leaves an existing file as it
// was and no partial file behind. Backups and restored databases alike hold
// the clients' data: the file is its owner's alone.
class Escritor {
public:
    explicit Escritor(const QString& ruta) : archivo_(ruta), ruta_(ruta) {}

    bool Abrir(ErrorCompresion& error) {
        if (!archivo_.open(QIODevice::WriteOnly)) return FalloDeArchivo(error, archivo_);
        if (!archivo_.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) return FalloDeArchivo(error, archivo_);
        return true;
    }
    bool Escribir(const std::uint8_t* datos, qint64 largo, ErrorCompresion& error) {
        errno = 0;
        if (largo > 0 && archivo_.write(reinterpret_cast<const char*>(datos), largo) != largo) return FalloDeEscritura(largo, error);
        return true;
    }
    bool Confirmar(ErrorCompresion& error) {
        errno = 0;
        // What is still in the buffer is written here: a failure of that
        // write is not one the commit would report.
        if (!archivo_.flush() || !archivo_.commit()) return FalloDeEscritura(0, error);
        return true;
    }

private:
    // A full disk is named as such, whichever step of the write found it.
    bool FalloDeEscritura(qint64 largo, ErrorCompresion& error) {
        const int sistema = errno;
        if (archivo_.error() == QFileDevice::ResourceError || ado::NoRoomFor(QFileInfo(ruta_).absolutePath(), largo, sistema))
            return FalloDePlataforma(error, com::err::DiskFull);
        if (archivo_.error() == QFileDevice::NoError) return FalloDePlataforma(error, com::err::PathFileAccessError);
        return FalloDeArchivo(error, archivo_);
    }

    QSaveFile archivo_;
    QString ruta_;
};

bool EscribirArchivo(const QString& ruta, const Bytes& datos, ErrorCompresion& error) {
    Escritor archivo(ruta);
    return archivo.Abrir(error) && archivo.Escribir(datos.data(), qint64(datos.size()), error) && archivo.Confirmar(error);
}

// The length a trailer (its 16 bytes) states, or the failure of a malformed
// one: no marker, no digits, a character other than a digit, or anything but
// 0x00 bytes after the digits (99); a size field of eleven digits, with no
// 0x00 byte to end it, is a number no conversion takes (the platform's
// invalid-argument error, 5).
bool LargoDelTrailer(const std::uint8_t* trailer, std::int64_t& largo, ErrorCompresion& error) {
    auto danado = [&] { return Fallo(error, kErrorDeProceso, kFuenteDescomprimir, kArchivoDanado); };
    const std::uint8_t* fin = trailer + kLargoTrailer;
    if (std::any_of(trailer, trailer + kBytesMarca, [](std::uint8_t b) { return b != 0; })) return danado();
    const std::uint8_t* campo = trailer + kBytesMarca;
    const std::uint8_t* finDigitos = std::find(campo, fin, std::uint8_t(0));
    auto esDigito = [](std::uint8_t b) { return b >= '0' && b <= '9'; };
    if (finDigitos == fin && std::all_of(campo, fin, esDigito))
        return Fallo(error, com::err::InvalidProcedureCall, kFuenteDescomprimir, com::DefaultDescription(com::err::InvalidProcedureCall));
    if (finDigitos == campo || finDigitos == fin) return danado();
    if (std::any_of(finDigitos, fin, [](std::uint8_t b) { return b != 0; })) return danado();
    largo = 0;
    for (const std::uint8_t* p = campo; p != finDigitos; ++p) {
        if (!esDigito(*p)) return danado();
        largo = largo * 10 + (*p - '0');
    }
    return true;
}

// The checks of a stated length that come before anything is inflated.
bool LargoPosible(std::int64_t esperado, std::int64_t largoStream, ErrorCompresion& error) {
    if (esperado < 0 || esperado > kMaximoDeclarado || esperado > largoStream * kRazonMaximaZlib)
        return Fallo(error, kErrorDeProceso, kFuenteDescomprimir, kLargoImposible);
    return true;
}

// The capacity rule of the compressed output, which bounds the source to
// what the size field's signed 32-bit range allows.
double Capacidad(std::int64_t n) { return com::RedondearBanquero(double(n) + 0.001 * double(n) + 15.0); }

bool TamanoComprimible(std::int64_t n, ErrorCompresion& error) {
    if (Capacidad(n) > double(kMaximoDeclarado)) return FalloDePlataforma(error, com::err::Overflow);
    return true;
}

int NivelDeZlib(int nivel) { return nivel == Z_DEFAULT_COMPRESSION || nivel == 0 || nivel == 1 || nivel == 9 ? nivel : 9; }

// The trailer behind the stream of n source bytes.
std::array<std::uint8_t, kLargoTrailer> Trailer(std::int64_t n) {
    std::array<std::uint8_t, kLargoTrailer> trailer{};
    const QByteArray digitos = QByteArray::number(qlonglong(n));
    std::copy(digitos.begin(), digitos.end(), trailer.begin() + kBytesMarca);
    return trailer;
}

// Files are streamed in pieces of this size: a backup or a restore costs the
// same memory whatever the size of the database.
constexpr qint64 kTrozo = 1 << 20;

struct Inflador {
    z_stream z{};
    bool iniciado = false;
    ~Inflador() {
        if (iniciado) inflateEnd(&z);
    }
};

// Reads exactly largo bytes: a file that is shorter than it was a moment
// ago fails as the platform's read past the end.
bool LeerTrozo(QFile& archivo, std::uint8_t* destino, qint64 largo, ErrorCompresion& error) {
    for (qint64 hecho = 0; hecho < largo;) {
        const qint64 n = archivo.read(reinterpret_cast<char*>(destino + hecho), largo - hecho);
        if (n <= 0) return FalloDeArchivo(error, archivo);
        hecho += n;
    }
    return true;
}

// The source of a failure of one of the two file steps, as the file
// routines report it: "<routine> >> <step>  [<inner source>]".
struct Pasos {
    const QString& fuente;
    bool Lectura(ErrorCompresion& error) const { return Compuesta(error, QStringLiteral("LoadFromBinaryFile")); }
    bool Escritura(ErrorCompresion& error) const { return Compuesta(error, QStringLiteral("SaveToBinaryFile")); }
    bool Compuesta(ErrorCompresion& error, const QString& rutina) const {
        error.Fuente = fuente + QStringLiteral(" >> ") + rutina + QStringLiteral("  [") + error.Fuente + QStringLiteral("]");
        return false;
    }
};

// The zlib stream of a file is deflated in pieces on two threads, as pigz
// does: each piece on its own, primed with the last 32 KiB of the piece before
// it, ended on a byte boundary (a sync flush) but the last, which ends the
// stream. The pieces joined, between zlib's header and the Adler-32 check of
// the whole file, are one zlib stream, which any reader inflates as it
// inflates compress2's; a file of one piece gives compress2's very bytes.
// Backups are level 9, the slowest there is: two threads halve the wait.
constexpr std::size_t kDiccionario = 32 * 1024;
constexpr std::size_t kPiezasEnCurso = 3;

struct Pieza {
    int codigo = Z_OK;
    std::vector<std::uint8_t> datos;
};

Pieza DeflatarPieza(int nivel, std::vector<std::uint8_t> entrada, std::vector<std::uint8_t> diccionario, bool ultima) {
    Pieza pieza;
    z_stream z{};
    pieza.codigo = deflateInit2(&z, nivel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    if (pieza.codigo != Z_OK) return pieza;
    struct Fin {
        z_stream& z;
        ~Fin() { deflateEnd(&z); }
    } fin{z};
    if (!diccionario.empty()) {
        pieza.codigo = deflateSetDictionary(&z, diccionario.data(), uInt(diccionario.size()));
        if (pieza.codigo != Z_OK) return pieza;
    }
    pieza.datos.resize(deflateBound(&z, uLong(entrada.size())) + 16);
    z.next_in = entrada.data();
    z.avail_in = uInt(entrada.size());
    const int descarga = ultima ? Z_FINISH : Z_SYNC_FLUSH;
    for (;;) {
        z.next_out = pieza.datos.data() + z.total_out;
        z.avail_out = uInt(pieza.datos.size() - z.total_out);
        pieza.codigo = deflate(&z, descarga);
        if (pieza.codigo == Z_STREAM_ERROR) return pieza;
        if (z.avail_out != 0) break;
        pieza.datos.resize(pieza.datos.size() * 2);
    }
    pieza.codigo = ultima && pieza.codigo != Z_STREAM_END ? Z_BUF_ERROR : Z_OK;
    pieza.datos.resize(z.total_out);
    return pieza;
}

// zlib's two header bytes for the level, as deflate writes them.
std::array<std::uint8_t, 2> CabeceraZlib(int nivel) {
    const int efectivo = nivel == Z_DEFAULT_COMPRESSION ? 6 : nivel;
    const unsigned banderas = efectivo < 2 ? 0 : efectivo < 6 ? 1 : efectivo == 6 ? 2 : 3;
    unsigned cabecera = (0x78u << 8) | (banderas << 6);
    cabecera += 31 - cabecera % 31;
    return {std::uint8_t(cabecera >> 8), std::uint8_t(cabecera & 0xFF)};
}

// Deflates n bytes of the source into the destination, then the trailer.
bool ComprimirArchivo(QFile& origen, std::int64_t n, Escritor& destino, int nivel, const Pasos& pasos, ErrorCompresion& error) {
    if (!TamanoComprimible(n, error)) return false;
    nivel = NivelDeZlib(nivel);
    const auto cabecera = CabeceraZlib(nivel);
    if (!destino.Escribir(cabecera.data(), qint64(cabecera.size()), error)) return pasos.Escritura(error);
    uLong adler = adler32(0, nullptr, 0);
    std::deque<std::future<Pieza>> enCurso;
    // The pieces go out in their order, each as soon as it is ready.
    auto escribirPrimera = [&] {
        Pieza pieza = enCurso.front().get();
        enCurso.pop_front();
        if (pieza.codigo != Z_OK) return Fallo(error, pieza.codigo, kFuenteComprimir, DescripcionErrorZlib(pieza.codigo));
        if (!destino.Escribir(pieza.datos.data(), qint64(pieza.datos.size()), error)) return pasos.Escritura(error);
        return true;
    };
    std::vector<std::uint8_t> diccionario;
    for (std::int64_t leidos = 0; leidos < n;) {
        const qint64 pedir = std::min<std::int64_t>(kTrozo, n - leidos);
        std::vector<std::uint8_t> entrada(static_cast<std::size_t>(pedir));
        if (!LeerTrozo(origen, entrada.data(), pedir, error)) return pasos.Lectura(error);
        leidos += pedir;
        adler = adler32(adler, entrada.data(), uInt(pedir));
        std::vector<std::uint8_t> siguiente(entrada.end() - std::ptrdiff_t(std::min(kDiccionario, entrada.size())), entrada.end());
        enCurso.push_back(std::async(std::launch::async, DeflatarPieza, nivel, std::move(entrada), std::move(diccionario), leidos == n));
        diccionario = std::move(siguiente);
        if (enCurso.size() >= kPiezasEnCurso && !escribirPrimera()) return false;
    }
    while (!enCurso.empty())
        if (!escribirPrimera()) return false;
    const std::array<std::uint8_t, 4> control = {std::uint8_t(adler >> 24), std::uint8_t(adler >> 16), std::uint8_t(adler >> 8),
                                                 std::uint8_t(adler)};
    if (!destino.Escribir(control.data(), qint64(control.size()), error)) return pasos.Escritura(error);
    const auto trailer = Trailer(n);
    if (!destino.Escribir(trailer.data(), kLargoTrailer, error)) return pasos.Escritura(error);
    return true;
}

// Inflates a backup file of n bytes into the destination. The outcome is the
// one uncompress gives for the whole file read into memory: the stream must
// inflate to exactly the length the trailer states, and what the stream is
// short of or has too much of fails with zlib's number for it.
bool DescomprimirArchivo(QFile& origen, std::int64_t n, Escritor& destino, const Pasos& pasos, ErrorCompresion& error) {
    // No room for a trailer at all: the platform's out-of-range error.
    if (n < kLargoTrailer)
        return Fallo(error, com::err::SubscriptOutOfRange, kFuenteDescomprimir, com::DefaultDescription(com::err::SubscriptOutOfRange));
    std::array<std::uint8_t, kLargoTrailer> trailer{};
    if (!origen.seek(n - kLargoTrailer) || !LeerTrozo(origen, trailer.data(), kLargoTrailer, error) || !origen.seek(0))
        return pasos.Lectura(error);
    std::int64_t esperado = 0;
    if (!LargoDelTrailer(trailer.data(), esperado, error)) return false;
    const std::int64_t largoStream = n - kLargoTrailer;
    if (!LargoPosible(esperado, largoStream, error)) return false;

    Inflador zs;
    int codigo = inflateInit(&zs.z);
    if (codigo != Z_OK) return Fallo(error, codigo, kFuenteInflar, DescripcionErrorZlib(codigo));
    zs.iniciado = true;
    std::vector<std::uint8_t> entrada(std::size_t(std::min<std::int64_t>(kTrozo, std::max<std::int64_t>(largoStream, 1))));
    std::vector<std::uint8_t> salida(std::size_t(std::min<std::int64_t>(kTrozo, std::max<std::int64_t>(esperado, 1))));
    std::int64_t leidos = 0, escritos = 0;
    // Room for the output: the stated length, never more, so that a stream
    // that needs more stops with no room left. A stated length of 0 gets one
    // byte of room, which is never written: a stream that fills it has more
    // than the file states.
    const std::int64_t lugar = std::max<std::int64_t>(esperado, 1);
    auto darLugar = [&] {
        zs.z.next_out = salida.data();
        zs.z.avail_out = uInt(std::min<std::int64_t>(std::int64_t(salida.size()), lugar - escritos));
    };
    auto volcar = [&] {
        const qint64 hechos = qint64(zs.z.next_out - salida.data());
        escritos += hechos;
        return destino.Escribir(salida.data(), std::min<std::int64_t>(hechos, esperado - (escritos - hechos)), error);
    };
    darLugar();
    do {
        if (zs.z.avail_in == 0 && leidos < largoStream) {
            const qint64 pedir = std::min<std::int64_t>(std::int64_t(entrada.size()), largoStream - leidos);
            if (!LeerTrozo(origen, entrada.data(), pedir, error)) return pasos.Lectura(error);
            leidos += pedir;
            zs.z.next_in = entrada.data();
            zs.z.avail_in = uInt(pedir);
        }
        codigo = inflate(&zs.z, Z_NO_FLUSH);
        if (zs.z.avail_out == 0 || codigo != Z_OK) {
            if (!volcar()) return pasos.Escritura(error);
            darLugar();
        }
    } while (codigo == Z_OK);
    if (codigo == Z_STREAM_END) {
        if (escritos > esperado) codigo = Z_BUF_ERROR;
        // A short stream is refused, never padded: the padded file would
        // replace a good database with a damaged one.
        else if (escritos != esperado) return Fallo(error, kErrorDeProceso, kFuenteDescomprimir, kLargoDistinto);
        else return true;
    }
    // Out of input with room left, or a dictionary asked for: damaged data.
    else if (codigo == Z_NEED_DICT || (codigo == Z_BUF_ERROR && escritos < lugar)) codigo = Z_DATA_ERROR;
    return Fallo(error, codigo, kFuenteInflar, DescripcionErrorZlib(codigo));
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

// The one road of both file routines: checks, then the source streamed
// through the transformation into the destination, which is replaced in
// one step once it is complete.
bool ProcesarArchivo(const QString& origen, const QString& destino, bool sobrescribir, const TextosDeArchivo& textos,
                     const std::function<bool(QFile&, std::int64_t, Escritor&, const Pasos&, ErrorCompresion&)>& transformar,
                     ErrorCompresion& error) {
    return Resguardado(error, [&] {
        auto rechazo = [&](const QString& descripcion) { return Fallo(error, kErrorDeProceso, textos.fuente, descripcion); };
        if (origen.isEmpty()) return rechazo(textos.sinOrigen);
        if (destino.isEmpty()) return rechazo(textos.sinDestino);
        if (origen.trimmed().compare(destino.trimmed(), Qt::CaseInsensitive) == 0) return rechazo(textos.mismoArchivo);
        const QFileInfo infoOrigen(origen);
        if (!infoOrigen.isFile()) return rechazo(textos.origenNoEncontrado);
        if (!sobrescribir && QFileInfo::exists(destino)) return rechazo(textos.destinoExistente);
        if (infoOrigen.size() < 1) return rechazo(textos.origenVacio);

        const Pasos pasos{textos.fuente};
        QFile entrada(origen);
        if (!entrada.open(QIODevice::ReadOnly)) {
            FalloDeArchivo(error, entrada);
            return pasos.Lectura(error);
        }
        Escritor salida(destino);
        if (!salida.Abrir(error)) return pasos.Escritura(error);
        if (!transformar(entrada, entrada.size(), salida, pasos, error)) return false;
        if (!salida.Confirmar(error)) return pasos.Escritura(error);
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
        [nivel](QFile& o, std::int64_t n, Escritor& d, const Pasos& p, ErrorCompresion& e) { return ComprimirArchivo(o, n, d, nivel, p, e); },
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
        [](QFile& o, std::int64_t n, Escritor& d, const Pasos& p, ErrorCompresion& e) { return DescomprimirArchivo(o, n, d, p, e); },
        error);
}

bool ZCompressByteArray(const Bytes& entrada, Bytes& salida, int nivel, bool conTrailer, ErrorCompresion& error) {
    return Resguardado(error, [&] {
        salida.clear();
        nivel = NivelDeZlib(nivel);
        const std::size_t n = entrada.size();
        if (n == 0) return true;
        if (!TamanoComprimible(std::int64_t(n), error)) return false;
        uLongf largo = std::max<uLong>(uLong(Capacidad(std::int64_t(n))), compressBound(uLong(n)));
        salida.resize(largo);
        const int codigo = compress2(salida.data(), &largo, entrada.data(), uLong(n), nivel);
        if (codigo != Z_OK) {
            salida.clear();
            return Fallo(error, codigo, kFuenteComprimir, DescripcionErrorZlib(codigo));
        }
        salida.resize(largo);
        if (conTrailer) {
            const auto trailer = Trailer(std::int64_t(n));
            salida.insert(salida.end(), trailer.begin(), trailer.end());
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
            if (!LargoDelTrailer(entrada.data() + entrada.size() - kLargoTrailer, esperado, error)) return false;
            largoStream -= kLargoTrailer;
        }
        if (!LargoPosible(esperado, std::int64_t(largoStream), error)) return false;
        entrada.resize(largoStream);

        // A stated length of 0 gets one byte of room: a stream that fills it
        // inflates to more than the file states, which uncompress would not
        // tell when it is given no room at all.
        salida.resize(std::size_t(std::max<std::int64_t>(esperado, 1)));
        uLongf largo = uLongf(salida.size());
        int codigo = uncompress(salida.data(), &largo, entrada.data(), uLong(largoStream));
        if (codigo == Z_OK && std::int64_t(largo) > esperado) codigo = Z_BUF_ERROR;
        salida.resize(std::size_t(esperado));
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
