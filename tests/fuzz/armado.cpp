// Backup files built around the fuzzer's bytes: a payload (the input's own
// bytes, or a small sound database with some of its bytes changed) is
// compressed as a backup is, and then its trailer, its size, the end of its
// stream and single bytes of it are changed as the input says. The readers
// get files that are well formed up to the change, so that every branch
// behind the trailer is reached, which plain bytes almost never do: the
// stream's end, too much and too little data, a size that lies.
//
// The contracts: the file reader (in pieces) and the byte reader (whole in
// memory) give the same outcome, to the error's number, source and text,
// and the same bytes; a backup left as it was made gives its payload back;
// one whose trailer states another size is refused; a restore puts in place
// only a database that passes the whole check, and never touches the
// database there otherwise.
#include "entradas.h"

#include "ado/catalog.h"
#include "ado/connection.h"
#include "ado/copia.h"
#include "com/error.h"
#include "maintenance/modcompress.h"
#include "maintenance/respaldo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>

namespace fuzz {
namespace {

using qolta::Bytes;
using qolta::ErrorCompresion;

// Takes values from the front of the input; what is missing reads as 0.
class Lector {
public:
    Lector(const std::uint8_t* datos, std::size_t largo) : datos_(datos), largo_(largo) {}
    std::uint8_t Byte() {
        if (largo_ == 0) return 0;
        --largo_;
        return *datos_++;
    }
    std::uint32_t Numero(int bytes) {
        std::uint32_t n = 0;
        for (int i = 0; i < bytes; ++i) n = (n << 8) | Byte();
        return n;
    }
    // Up to `maximo` bytes of the input as they come.
    Bytes Trozo(std::size_t maximo) {
        const std::size_t n = std::min(maximo, largo_);
        Bytes b(datos_, datos_ + n);
        datos_ += n;
        largo_ -= n;
        return b;
    }

private:
    const std::uint8_t* datos_;
    std::size_t largo_;
};

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no se pudo leer>");
}

void Escribir(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    FUZZ_EXIGIR(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_EXIGIR(f.write(datos) == datos.size());
}

QByteArray Arreglo(const Bytes& b) { return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())); }

// A small sound database with a table, an index and rows, made once.
const QByteArray& BaseSana(const QTemporaryDir& carpeta) {
    static const QByteArray base = [&] {
        const QString ruta = carpeta.filePath(QStringLiteral("sana.mdb"));
        adox::Catalog().Create(ado::BuildConnectionString(QString(), ruta, QString()));
        {
            ado::Connection cn;
            cn.SetProvider(QLatin1String(ado::kJetProvider));
            cn.Open(ruta);
            cn.Execute(QStringLiteral("CREATE TABLE Importes (Id COUNTER PRIMARY KEY, Importe DOUBLE, Cuenta TEXT(12))"));
            cn.Execute(QStringLiteral("CREATE INDEX ImportesCuenta ON Importes (Cuenta)"));
            cn.BeginTrans();
            for (int i = 0; i < 40; ++i)
                cn.Execute(QStringLiteral("INSERT INTO Importes (Importe, Cuenta) VALUES (%1, 'Cuenta %2')").arg(i * 1.5).arg(i % 7));
            cn.CommitTrans();
            cn.Close();
        }
        return Leer(ruta);
    }();
    return base;
}

// How the backup is changed after it is made.
enum Cambio : std::uint8_t {
    kNinguno,
    kTamanoDistinto,   // the trailer states the size plus or minus a little
    kMarcaRota,        // one of the five marker bytes is not 0x00
    kLetraEnElTamano,  // a character other than a digit among the digits
    kOnceDigitos,      // the size field full of digits, with no 0x00
    kStreamCortado,    // the stream ends early, the trailer stays
    kBasuraAlFinal,    // bytes between the stream's end and the trailer
    kByteCambiado,     // one byte of the stream changed
    kCambios
};

}  // namespace

int ProbarArmado(const std::uint8_t* datos, std::size_t largo) {
    static QTemporaryDir carpeta;
    FUZZ_EXIGIR(carpeta.isValid());
    Lector lector(datos, largo);

    // The payload: the input's bytes, or the sound database with a few of
    // its bytes changed.
    const std::uint8_t forma = lector.Byte();
    const bool esBase = forma & 1;
    Bytes carga;
    if (esBase) {
        const QByteArray& base = BaseSana(carpeta);
        carga.assign(base.begin(), base.end());
        for (int n = (forma >> 1) & 3; n > 0; --n) {
            const std::uint32_t posicion = lector.Numero(3) % std::uint32_t(carga.size());
            carga[posicion] ^= lector.Byte() | 1;
        }
    } else {
        carga = lector.Trozo(std::size_t(lector.Numero(2)));
    }
    const int niveles[] = {9, 1, 0, -1, 5};
    const int nivel = niveles[(forma >> 3) % 5];
    const auto cambio = Cambio(lector.Byte() % kCambios);
    const std::uint32_t parametro = lector.Numero(2);

    ErrorCompresion error;
    Bytes respaldo;
    FUZZ_EXIGIR(qolta::ZCompressByteArray(carga, respaldo, nivel, true, error));
    if (carga.empty()) FUZZ_EXIGIR(respaldo.empty());
    if (respaldo.empty()) return 0;
    const std::size_t stream = respaldo.size() - qolta::kLargoTrailer;
    auto campo = [&](std::size_t i) -> std::uint8_t& { return respaldo[stream + 5 + i]; };
    const std::size_t digitos = QByteArray::number(qulonglong(carga.size())).size();
    bool tamanoDistinto = false;
    switch (cambio) {
        case kNinguno: break;
        case kTamanoDistinto: {
            const long delta = long(parametro % 7) - 3;
            const long tamano = std::max(0L, long(carga.size()) + (delta == 0 ? 1 : delta));
            tamanoDistinto = std::size_t(tamano) != carga.size();
            const QByteArray texto = QByteArray::number(qlonglong(tamano));
            for (std::size_t i = 0; i < 11; ++i) campo(i) = i < std::size_t(texto.size()) ? std::uint8_t(texto[qsizetype(i)]) : 0;
            break;
        }
        case kMarcaRota: respaldo[stream + parametro % 5] = std::uint8_t(1 + parametro % 255); break;
        case kLetraEnElTamano: campo(parametro % digitos) = std::uint8_t('A' + parametro % 26); break;
        case kOnceDigitos:
            for (std::size_t i = 0; i < 11; ++i) campo(i) = std::uint8_t('1' + (parametro + i) % 9);
            break;
        case kStreamCortado: {
            const std::size_t corte = parametro % stream;
            respaldo.erase(respaldo.begin() + std::ptrdiff_t(corte), respaldo.begin() + std::ptrdiff_t(stream));
            break;
        }
        case kBasuraAlFinal: {
            const Bytes basura = lector.Trozo(1 + parametro % 64);
            respaldo.insert(respaldo.begin() + std::ptrdiff_t(stream), basura.begin(), basura.end());
            break;
        }
        case kByteCambiado: respaldo[parametro % stream] ^= std::uint8_t(1 + (parametro >> 8) % 255); break;
        case kCambios: break;
    }

    // The byte reader and the file reader, on the same backup.
    Bytes entrada = respaldo, salida;
    const bool leido = qolta::ZDecompressByteArray(entrada, salida, -1, error);
    if (cambio == kNinguno || cambio == kBasuraAlFinal) FUZZ_EXIGIR(leido && salida == carga);
    if (tamanoDistinto || cambio == kMarcaRota || cambio == kLetraEnElTamano || cambio == kOnceDigitos) FUZZ_EXIGIR(!leido);
    if (!leido) FUZZ_EXIGIR(salida.empty() && !error.Descripcion.isEmpty());

    const QString archivo = carpeta.filePath(QStringLiteral("armado.mdb.zip"));
    Escribir(archivo, Arreglo(respaldo));
    const QString leida = carpeta.filePath(QStringLiteral("leida.mdb"));
    Escribir(leida, "anterior");
    ErrorCompresion errorArchivo;
    const bool leidoArchivo = qolta::ZDecompressFile(archivo, leida, true, errorArchivo);
    FUZZ_EXIGIR(leidoArchivo == leido);
    FUZZ_EXIGIR(errorArchivo.Numero == error.Numero && errorArchivo.Fuente == error.Fuente && errorArchivo.Descripcion == error.Descripcion);
    FUZZ_EXIGIR(Leer(leida) == (leido ? Arreglo(salida) : QByteArray("anterior")));

    // A restore over a database: only a whole one takes its place.
    if (!esBase) return 0;
    const QString destino = carpeta.filePath(QStringLiteral("destino"));
    QDir(destino).removeRecursively();
    FUZZ_EXIGIR(QDir().mkpath(destino));
    const QString base = destino + QStringLiteral("/empresa.mdb");
    Escribir(base, "base anterior");
    const bool restaurado = qolta::RestaurarBaseDeDatos(archivo, base, QString(), error);
    if (cambio == kNinguno && carga == Bytes(BaseSana(carpeta).begin(), BaseSana(carpeta).end())) FUZZ_EXIGIR(restaurado);
    if (restaurado) {
        FUZZ_EXIGIR(leido);
        FUZZ_EXIGIR(Leer(base) == Arreglo(salida));
        try {
            ado::CheckDatabaseFile(base, QString());
        } catch (const com::Error&) {
            FUZZ_EXIGIR(!"a restored database passes the whole check");
        }
    } else {
        FUZZ_EXIGIR(!error.Descripcion.isEmpty());
        FUZZ_EXIGIR(Leer(base) == QByteArray("base anterior"));
    }
    FUZZ_EXIGIR(QDir(destino).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) == QStringList{QStringLiteral("empresa.mdb")});
    return 0;
}

}  // namespace fuzz
