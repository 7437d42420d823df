// Backup files: their bytes, the round trip, and every damaged or refused case.
#include "maintenance/modcompress.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <zlib.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <random>
#include <sys/resource.h>

using qolta::Bytes;
using qolta::ErrorCompresion;

namespace {

// Expected description when a trailer is malformed: a nonzero mark byte, a non-digit in the size
// field, or bytes after the digits. The byte and file routines both report it under error number
// 99.
const QString kDanado = QStringLiteral("Compressed file appears to be invalid or corrupted");
// Expected description when the stated size is out of range. That covers 2000000000 for a
// 1000-byte input, 9999999999 (beyond 32 bits), and an explicit size of -2 passed by the caller.
const QString kImposible = QStringLiteral("Compressed file states a size its data cannot have");
// Expected description when the stream inflates cleanly but to fewer bytes than stated. A stream
// of 1000 bytes with a trailer saying 1001 gets this, whereas one saying 999 gets Z_BUF_ERROR
// instead.
const QString kDistinto = QStringLiteral("Compressed data does not inflate to the size the file states");

// Copies the characters without the terminating zero, so Texto("u") is one byte.
Bytes Texto(const char* s) { return Bytes(s, s + std::strlen(s)); }

// Random bytes with runs in them, as a database file has.
Bytes DatosDePrueba(std::size_t n, unsigned semilla) {
    // The fixed seed makes every run produce the same bytes, so a failure can be repeated.
    std::mt19937 gen(semilla);
    Bytes datos(n);
    // Alternates 4096-byte blocks: even blocks are random and odd blocks repeat i % 7. For
    // example, i = 5000 falls in block 1, so its byte is 5000 % 7 = 2. Sizes past 1 MiB therefore
    // span many blocks of both kinds.
    for (std::size_t i = 0; i < n; ++i) datos[i] = (i / 4096) % 2 ? std::uint8_t(i % 7) : std::uint8_t(gen());
    return datos;
}

// Reference stream made directly with zlib, used to check that a backup's body is exactly what
// compress2 gives at the expected level.
Bytes Zlib(const Bytes& datos, int nivel) {
    uLongf largo = compressBound(uLong(datos.size()));
    Bytes salida(largo);
    // EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_EQ(compress2(salida.data(), &largo, datos.data(), uLong(datos.size()), nivel), Z_OK);
    // compress2 sets largo to the bytes it actually wrote; the buffer was sized to compressBound,
    // so it is trimmed here.
    salida.resize(largo);
    return salida;
}

Bytes Leer(const QString& ruta) {
    QFile f(ruta);
    // A file that cannot be opened reads as empty bytes. A test expecting nonempty content will
    // therefore fail on a missing file rather than crash.
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = f.readAll();
    return Bytes(b.begin(), b.end());
}

void Escribir(const QString& ruta, const Bytes& datos) {
    QFile f(ruta);
    // ASSERT here only leaves this helper; the calling test keeps running and fails on its own
    // later checks.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(reinterpret_cast<const char*>(datos.data()), qint64(datos.size()));
}

// Builds the 16-byte trailer the tests expect: five zero bytes, then the size as ASCII decimal
// from offset 5, then zero padding. Trailer("1000") puts '1','0','0','0' at bytes 5 to 8. Eleven
// digits fill bytes 5 to 15 and leave no zero after them, and Trailer("") is sixteen zeros.
Bytes Trailer(const char* campo) {
    Bytes t(16, 0);
    std::copy(campo, campo + std::strlen(campo), t.begin() + 5);
    return t;
}

// a is taken by value so callers can pass temporaries and get a new vector without a copy of their
// own.
Bytes Concatenar(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class Respaldo : public ::testing::Test {
protected:
    // Every path lives in the fixture's temporary folder, so tests never touch each other's files.
    QString Ruta(const char* nombre) const { return carpeta.Ruta(QString::fromUtf8(nombre)); }
    prueba::Carpeta carpeta;
    // Starts nonzero and with text so that EsperarExito proves a successful call cleared all three
    // fields rather than leaving them untouched.
    ErrorCompresion error{1, QStringLiteral("vieja"), QStringLiteral("vieja")};  // every routine resets it
};

// Success means the call returned true and left number 0 and both strings empty.
void EsperarExito(bool resultado, const ErrorCompresion& error) {
    EXPECT_TRUE(resultado);
    EXPECT_EQ(error.Numero, 0);
    EXPECT_EQ(error.Fuente, QString());
    EXPECT_EQ(error.Descripcion, QString());
}

}  // namespace

// 19 is the length of the text, so the trailer spells "19" after its five zero bytes.
TEST_F(Respaldo, ArchivoEsElStreamDeZlibSeguidoDelTrailer) {
    const Bytes datos = Texto("IVA Compras 03-2016");
    Escribir(Ruta("chico.mdb"), datos);
    EsperarExito(qolta::ZCompressFile(Ruta("chico.mdb"), Ruta("chico.mdb.zip"), 9, true, error), error);

    const Bytes stream = Zlib(datos, 9);
    // Checks the reference really is level 9 before comparing, so the file comparison below is
    // against the right stream.
    ASSERT_EQ(stream[0], 0x78);
    ASSERT_EQ(stream[1], 0xDA);  // the level-9 header
    const Bytes esperado = Concatenar(stream, {0, 0, 0, 0, 0, '1', '9', 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Leer(Ruta("chico.mdb.zip")), esperado);
}

TEST_F(Respaldo, IdaYVueltaDeArchivosBinarios) {
    struct Caso {
        const char* nombre;
        Bytes datos;
        Bytes finEsperado;
    } casos[] = {
        {"bytes.mdb", [] { Bytes b(256); for (int i = 0; i < 256; ++i) b[i] = std::uint8_t(i); return b; }(),
         Trailer("256")},
        {"grande.mdb", DatosDePrueba(1234567, 7), {0, 0, 0, 0, 0, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0, 0, 0, 0}},
        {"varios-megas.mdb", DatosDePrueba(6 * 1024 * 1024 + 3, 13), Trailer("6291459")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString origen = Ruta(c.nombre), respaldo = origen + QStringLiteral(".zip"),
                      restaurado = origen + QStringLiteral(".restaurado");
        Escribir(origen, c.datos);
        // The destination already holds other content, so this checks that restoring with
        // overwrite set replaces it.
        Escribir(restaurado, Texto("la base que se reemplaza"));
        EsperarExito(qolta::ZCompressFile(origen, respaldo, 9, true, error), error);
        const Bytes archivo = Leer(respaldo);
        ASSERT_GE(archivo.size(), 16u);
        EXPECT_EQ(Bytes(archivo.end() - 16, archivo.end()), c.finEsperado);
        EsperarExito(qolta::ZDecompressFile(respaldo, restaurado, true, error), error);
        EXPECT_EQ(Leer(restaurado), c.datos);
    }
}

// The file routines stream the file in pieces; what they write and read is
// the format the whole-file routines write and read: a file routine's backup
// restores through the byte routines (a file of one piece is their backup
// byte for byte, a larger one is hardly larger), and a backup made whole in
// memory restores through the file routine. Sizes around the pieces' edges.
TEST_F(Respaldo, LosArchivosPorPartesSonLosDeLaMemoriaEnterosEnAmbosSentidos) {
    // Sizes sit on either side of 1 MiB, where the file routine goes from one piece to several.
    constexpr std::size_t kMiB = 1024 * 1024;
    for (const std::size_t n : {std::size_t(1), kMiB - 1, kMiB, kMiB + 1, 3 * kMiB + 17, 7 * kMiB}) {
        SCOPED_TRACE(n);
        const Bytes datos = DatosDePrueba(n, unsigned(n));
        const QString origen = Ruta("base.mdb"), porPartes = Ruta("partes.mdb.zip"), entero = Ruta("entero.mdb.zip");
        // SaveToBinaryFile refuses an existing file, so entero is removed each round before it is
        // written again below.
        QFile::remove(porPartes);
        QFile::remove(entero);
        Escribir(origen, datos);
        EsperarExito(qolta::ZCompressFile(origen, porPartes, 9, true, error), error);
        Bytes enMemoria;
        EsperarExito(qolta::ZCompressByteArray(datos, enMemoria, 9, true, error), error);
        // Up to one piece the file backup matches the in-memory one byte for byte. Past that it
        // may be at most 0.5% plus 64 bytes larger.
        if (n <= kMiB) EXPECT_EQ(Leer(porPartes), enMemoria);
        else EXPECT_LE(double(Leer(porPartes).size()), double(enMemoria.size()) * 1.005 + 64);

        Bytes leido = Leer(porPartes), vuelta;
        // -1 tells the routine to take the size from the trailer. leido is a separate, mutable
        // copy because the routine strips the trailer from its input.
        EsperarExito(qolta::ZDecompressByteArray(leido, vuelta, -1, error), error);
        EXPECT_EQ(vuelta, datos);

        EsperarExito(qolta::SaveToBinaryFile(entero, enMemoria, error), error);
        const QString restaurada = Ruta("restaurada.mdb");
        EsperarExito(qolta::ZDecompressFile(entero, restaurada, true, error), error);
        EXPECT_EQ(Leer(restaurada), datos);
    }
}

TEST_F(Respaldo, NivelesDeCompresion) {
    const Bytes datos = DatosDePrueba(20000, 3);
    struct Caso {
        int pedido, usado;
    } casos[] = {{9, 9}, {5, 9}, {42, 9}, {-2, 9}, {0, 0}, {1, 1}, {-1, Z_DEFAULT_COMPRESSION}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pedido);
        Bytes salida;
        // With the trailer flag off, the output is the bare zlib stream and can be compared to
        // compress2 directly.
        EsperarExito(qolta::ZCompressByteArray(datos, salida, c.pedido, false, error), error);
        EXPECT_EQ(salida, Zlib(datos, c.usado));
    }
}

// Empty input compresses and inflates to empty output even when a trailer is requested. The file
// routines, however, refuse an empty file and create no output file.
TEST_F(Respaldo, VaciosSeComprimenVaciosPeroNoSeRespaldan) {
    Bytes vacio, salida{1, 2, 3};
    EsperarExito(qolta::ZCompressByteArray(vacio, salida, 9, true, error), error);
    EXPECT_TRUE(salida.empty());
    salida = {1, 2, 3};
    // salida is refilled first so that the check shows it was emptied, not merely left empty.
    EsperarExito(qolta::ZDecompressByteArray(vacio, salida, -1, error), error);
    EXPECT_TRUE(salida.empty());

    Escribir(Ruta("vacio.mdb"), {});
    std::int64_t largo = -1;
    EsperarExito(qolta::LoadFromBinaryFile(Ruta("vacio.mdb"), salida, largo, error), error);
    EXPECT_EQ(largo, 0);
    EXPECT_TRUE(salida.empty());

    EXPECT_FALSE(qolta::ZCompressFile(Ruta("vacio.mdb"), Ruta("vacio.zip"), 9, true, error));
    EXPECT_EQ(error.Descripcion, QStringLiteral("El archivo a respaldar no tiene datos"));
    EXPECT_FALSE(qolta::ZDecompressFile(Ruta("vacio.mdb"), Ruta("vacio.out"), true, error));
    EXPECT_EQ(error.Descripcion, QStringLiteral("El archivo de respaldo no contiene datos"));
    EXPECT_FALSE(QFile::exists(Ruta("vacio.zip")));
    EXPECT_FALSE(QFile::exists(Ruta("vacio.out")));
}

// A damaged backup is refused and the database it would replace stays as it was.
TEST_F(Respaldo, RespaldosDanadosSeRechazanSinTocarElDestino) {
    const Bytes datos = DatosDePrueba(1000, 5);
    const Bytes stream = Zlib(datos, 9);
    const Bytes bueno = Concatenar(stream, Trailer("1000"));
    Bytes marcaRota = bueno;
    // Byte size - 16 is the first byte of the trailer, which must be zero.
    marcaRota[bueno.size() - 16] = 1;
    Bytes basura = bueno;
    // The byte before last lies in the zero padding after the digits "1000".
    basura[bueno.size() - 2] = 'x';

    struct Caso {
        const char* que;
        Bytes archivo;
        std::int32_t numero;
        QString descripcion;
    } casos[] = {
        {"stream truncado", Concatenar(Bytes(stream.begin(), stream.end() - 40), Trailer("1000")), Z_DATA_ERROR,
         QStringLiteral("Input data was corrupted")},
        {"el trailer declara de más", Concatenar(stream, Trailer("1001")), 99, kDistinto},
        {"el trailer declara de menos", Concatenar(stream, Trailer("999")), Z_BUF_ERROR,
         QStringLiteral("Not enough room in the output buffer")},
        {"el trailer declara cero y el stream tiene un byte", Concatenar(Zlib(Texto("u"), 9), Trailer("0")), Z_BUF_ERROR,
         QStringLiteral("Not enough room in the output buffer")},
        {"marca distinta de cero", marcaRota, 99, kDanado},
        {"letra entre los dígitos", Concatenar(stream, Trailer("10a0")), 99, kDanado},
        {"campo que empieza con cero binario", Concatenar(stream, Trailer("")), 99, kDanado},
        {"once dígitos sin cero binario", Concatenar(stream, Trailer("10000000000")), 5, QStringLiteral("Llamada a procedimiento o argumento no válido")},
        {"once caracteres con una letra", Concatenar(stream, Trailer("1000000000A")), 99, kDanado},
        {"algo detrás de los dígitos", basura, 99, kDanado},
        {"más corto que el trailer", Bytes(bueno.end() - 10, bueno.end()), 9, QStringLiteral("El subíndice está fuera del intervalo")},
        {"un byte", Bytes(1, 0), 9, QStringLiteral("El subíndice está fuera del intervalo")},
        {"tamaño absurdo para el stream", Concatenar(stream, Trailer("2000000000")), 99, kImposible},
        {"tamaño fuera del rango de 32 bits", Concatenar(stream, Trailer("9999999999")), 99, kImposible},
    };
    const Bytes base = Texto("la base buena");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        Escribir(Ruta("danado.zip"), c.archivo);
        Escribir(Ruta("destino.mdb"), base);
        EXPECT_FALSE(qolta::ZDecompressFile(Ruta("danado.zip"), Ruta("destino.mdb"), true, error));
        // The file routine reports the same number as the byte routine given the same bytes. Its
        // source starts with ZDecompressByteArray, since the file routine hands on that routine's
        // error.
        EXPECT_EQ(error.Numero, c.numero);
        // The byte routine, which holds the whole file, says the same.
        Bytes entrada = c.archivo, salida;
        ErrorCompresion enMemoria;
        EXPECT_FALSE(qolta::ZDecompressByteArray(entrada, salida, -1, enMemoria));
        EXPECT_EQ(enMemoria.Numero, c.numero);
        EXPECT_EQ(error.Descripcion, c.descripcion);
        EXPECT_TRUE(error.Fuente.startsWith(QStringLiteral("ZDecompressByteArray"))) << error.Fuente.toStdString();
        EXPECT_EQ(Leer(Ruta("destino.mdb")), base);
    }
    // The good backup restores over the same destination. This shows the refusals above came from
    // the damage, not from the destination.
    Escribir(Ruta("bueno.zip"), bueno);
    EsperarExito(qolta::ZDecompressFile(Ruta("bueno.zip"), Ruta("destino.mdb"), true, error), error);
    EXPECT_EQ(Leer(Ruta("destino.mdb")), datos);
}

TEST_F(Respaldo, TamanoDadoPorElLlamador) {
    const Bytes datos = DatosDePrueba(3000, 9);
    Bytes stream = Zlib(datos, 9), salida;
    // A caller-given size with a bare stream: no trailer is read, and the input stays whole.
    EsperarExito(qolta::ZDecompressByteArray(stream, salida, 3000, error), error);
    EXPECT_EQ(salida, datos);
    EXPECT_EQ(stream, Zlib(datos, 9));  // a stream without trailer is left whole

    // One byte more than the stream holds fails, and the output is emptied rather than left with
    // the partial data.
    EXPECT_FALSE(qolta::ZDecompressByteArray(stream, salida, 3001, error));
    EXPECT_EQ(error.Descripcion, kDistinto);
    EXPECT_TRUE(salida.empty());
    // Only -1 means read the trailer; -2 is treated as an impossible size.
    EXPECT_FALSE(qolta::ZDecompressByteArray(stream, salida, -2, error));
    EXPECT_EQ(error.Descripcion, kImposible);
}

TEST_F(Respaldo, ElTrailerSeQuitaDeLaEntrada) {
    const Bytes datos = Texto("comprobantes");
    Bytes entrada, salida;
    ASSERT_TRUE(qolta::ZCompressByteArray(datos, entrada, 9, true, error));
    EsperarExito(qolta::ZDecompressByteArray(entrada, salida, -1, error), error);
    EXPECT_EQ(salida, datos);
    // After decompressing, the input holds the bare stream: the trailer was removed from it in
    // place.
    EXPECT_EQ(entrada, Zlib(datos, 9));
}

TEST_F(Respaldo, ComprobacionesDeLosArchivos) {
    Escribir(Ruta("a.mdb"), Texto("base"));
    Escribir(Ruta("a.mdb.zip"), Texto("respaldo anterior"));
    const QString a = Ruta("a.mdb"), zip = Ruta("a.mdb.zip"), falta = Ruta("falta.mdb");
    // Padding and upper case still name a.mdb, so the routine compares paths trimmed and without
    // regard to case.
    const QString mismoA = QStringLiteral("  ") + a.toUpper() + QStringLiteral(" ");
    using Rutina = std::function<bool(const QString&, const QString&, bool)>;
    const Rutina respaldar = [&](const QString& o, const QString& d, bool s) { return qolta::ZCompressFile(o, d, 9, s, error); };
    const Rutina restaurar = [&](const QString& o, const QString& d, bool s) { return qolta::ZDecompressFile(o, d, s, error); };
    struct Caso {
        // Each case points at one of the two std::function objects above instead of copying it.
        const Rutina* rutina;
        QString origen, destino;
        bool sobrescribir;
        QString fuente, descripcion;
    } casos[] = {
        {&respaldar, {}, zip, true, "ZCompressFile", "No se ha seleccionado ningún archivo para respaldar"},
        {&respaldar, a, {}, true, "ZCompressFile", "No se ha especificado el archivo destino del respaldo"},
        {&respaldar, a, mismoA, true, "ZCompressFile", "El archivo origen y destino es el mismo"},
        {&respaldar, falta, zip, true, "ZCompressFile", "No se ha encontrado el archivo a respaldar"},
        {&respaldar, carpeta.Raiz(), zip, true, "ZCompressFile", "No se ha encontrado el archivo a respaldar"},
        {&respaldar, a, zip, false, "ZCompressFile", "El archivo ya existe"},
        {&restaurar, {}, a, true, "ZDecompressFile", "No se ha seleccionado ningún archivo para restaurar"},
        {&restaurar, zip, {}, true, "ZDecompressFile", "No se ha seleccionado el destino de la restauración"},
        {&restaurar, zip, QStringLiteral(" ") + zip.toLower(), true, "ZDecompressFile", "El archivo de respaldo y destino es el mismo"},
        {&restaurar, falta, a, true, "ZDecompressFile", "No se ha encontrado el archivo de respaldo"},
        {&restaurar, zip, a, false, "ZDecompressFile", "El archivo destino ya existe"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.descripcion.toStdString());
        EXPECT_FALSE((*c.rutina)(c.origen, c.destino, c.sobrescribir));
        // Every argument and path check here fails with number 99, and its source is the routine's
        // bare name.
        EXPECT_EQ(error.Numero, 99);
        EXPECT_EQ(error.Fuente, c.fuente);
        EXPECT_EQ(error.Descripcion, c.descripcion);
    }
    // No refused call changed either existing file.
    EXPECT_EQ(Leer(a), Texto("base"));
    EXPECT_EQ(Leer(zip), Texto("respaldo anterior"));
}

TEST_F(Respaldo, LecturaYEscrituraDeArchivos) {
    Bytes salida{9};
    std::int64_t largo = 5;
    // LoadFromBinaryFile leaves the source empty and uses its own English descriptions, unlike the
    // compress routines.
    EXPECT_FALSE(qolta::LoadFromBinaryFile(Ruta("falta.mdb"), salida, largo, error));
    EXPECT_EQ(error.Numero, 99);
    EXPECT_EQ(error.Fuente, QString());
    EXPECT_EQ(error.Descripcion, QStringLiteral("File Not Found"));

    const Bytes datos = DatosDePrueba(5000, 1);
    EsperarExito(qolta::SaveToBinaryFile(Ruta("nuevo.bin"), datos, error), error);
    EsperarExito(qolta::LoadFromBinaryFile(Ruta("nuevo.bin"), salida, largo, error), error);
    EXPECT_EQ(largo, 5000);
    EXPECT_EQ(salida, datos);

    // An existing file is refused, not overwritten, and keeps its content.
    EXPECT_FALSE(qolta::SaveToBinaryFile(Ruta("nuevo.bin"), Texto("otra cosa"), error));
    EXPECT_EQ(error.Numero, 99);
    EXPECT_EQ(error.Fuente, QString());
    EXPECT_EQ(error.Descripcion, QStringLiteral("File Already Exists"));
    EXPECT_EQ(Leer(Ruta("nuevo.bin")), datos);

    EXPECT_FALSE(qolta::SaveToBinaryFile(Ruta("no/existe/x.bin"), datos, error));
    // A destination in a folder that does not exist fails with 76, not 99.
    EXPECT_EQ(error.Numero, 76);
}

// A write that fails half-way (here at the process's file-size limit, which
// binds the superuser too) leaves the old file whole and no stray file behind.
TEST_F(Respaldo, UnaEscrituraFallidaDejaIntactoElArchivoAnterior) {
    const Bytes datos = DatosDePrueba(64 * 1024, 11);  // hardly compresses
    Escribir(Ruta("base.mdb"), datos);
    // The backup to restore is made before the limit is set, so only the two calls below run under
    // it.
    ASSERT_TRUE(qolta::ZCompressFile(Ruta("base.mdb"), Ruta("base.mdb.zip"), 9, true, error));
    const Bytes anterior = Texto("el archivo anterior, completo");
    Escribir(Ruta("respaldo.zip"), anterior);
    Escribir(Ruta("restaurada.mdb"), anterior);

    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the test
    // process. The old handler is saved to put back afterwards.
    const auto senal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = original;
    // 4096 bytes is below both the compressed 64 KiB and the data it restores to, so both writes
    // hit the limit.
    limite.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
    const bool respaldado = qolta::ZCompressFile(Ruta("base.mdb"), Ruta("respaldo.zip"), 9, true, error);
    // Copied because the restore call below reuses error.
    const ErrorCompresion errorRespaldo = error;
    const bool restaurado = qolta::ZDecompressFile(Ruta("base.mdb.zip"), Ruta("restaurada.mdb"), true, error);
    // The limit and handler are restored before any check, so the rest of the run writes normally.
    setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, senal);

    EXPECT_FALSE(respaldado);
    EXPECT_NE(errorRespaldo.Numero, 0);
    EXPECT_EQ(errorRespaldo.Fuente, QStringLiteral("ZCompressFile >> SaveToBinaryFile  []"));
    EXPECT_FALSE(restaurado);
    EXPECT_NE(error.Numero, 0);
    EXPECT_EQ(error.Fuente, QStringLiteral("ZDecompressFile >> SaveToBinaryFile  []"));
    EXPECT_EQ(Leer(Ruta("respaldo.zip")), anterior);
    EXPECT_EQ(Leer(Ruta("restaurada.mdb")), anterior);
    // Hidden files are listed too, so any leftover temporary file from either failed write would
    // show up here.
    EXPECT_EQ(QDir(carpeta.Raiz()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"base.mdb", "base.mdb.zip", "respaldo.zip", "restaurada.mdb"}));
}

TEST(DescripcionErrorZlib, TextoDeCadaCodigo) {
    const std::pair<int, const char*> casos[] = {
        {Z_OK, ""},
        {Z_STREAM_END, "Data stream reached the end of the stream"},
        {Z_NEED_DICT, "A preset dictionary is needed"},
        {Z_ERRNO, "A file system error has occured"},
        {Z_STREAM_ERROR, "A function parameter is invalid *OR* The stream state was inconsistent"},
        {Z_DATA_ERROR, "Input data was corrupted"},
        {Z_MEM_ERROR, "Not enough memory"},
        {Z_BUF_ERROR, "Not enough room in the output buffer"},
        {Z_VERSION_ERROR, "The zlib library version is incompatible with the version assumed by the caller"},
        {99, "A processing error occured"},
        {3, "An unknown error occured"},
        {-7, "An unknown error occured"},
    };
    // Codes with no text of their own, such as 3 and -7, get the generic unknown-error text, while
    // 99 has its own.
    for (const auto& [codigo, texto] : casos) EXPECT_EQ(qolta::DescripcionErrorZlib(codigo), QString::fromUtf8(texto)) << codigo;
}
