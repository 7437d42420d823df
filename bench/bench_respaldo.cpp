// Backing up and restoring 50 company databases of 5 MB each through the
// file routines (ZCompressFile at level 9, ZDecompressFile), against
// `gzip -9` and `gunzip` on the same files in the same run. The databases are
// SQLite files filled with voucher-like rows of mixed text and numbers, so
// that they compress as real ones do. Prints MB/s of source data for each and
// the ratios of their times, routine / tool.
//
// Then one company file of QOLTA_BENCH_COMPROBANTES purchase vouchers
// (100,000 unless set) backed up and restored as the maintenance runs do it
// (RespaldarBaseDeDatos: a consistent copy, checked whole while it is
// compressed; RestaurarBaseDeDatos: inflated, checked whole, put in place),
// and the file routines alone, against gzip -9 and gunzip; with the peak
// resident memory of each, measured in a process of its own.
#include "comparar.h"
#include "maintenance/modcompress.h"
#include "maintenance/respaldo.h"
#include "sembrado.h"
#include "shell/esquema.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>
#include <functional>
#include <random>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <utility>

// Declared for posix_spawn in Medir, so each child process gets this process's environment,
// including any QOLTA_BENCH_ variables.
extern char** environ;

namespace {

// QOLTA_BENCH_EMPRESAS databases (50 unless set).
const int kBases = bench::Cantidad("QOLTA_BENCH_EMPRESAS", 50);
// Each database grows until its file reaches at least this size. CrearBase checks the size only
// after each 500-row commit, so a file can end somewhat above 5 MiB.
constexpr qint64 kTamanoBase = 5 * 1024 * 1024;

// The folders of a run: the databases, our backups and restores, gzip's.
struct Carpetas {
    // The root is removed with its subfolders when the Carpetas is destroyed. The only instance is
    // the static in Datos, so that happens at program exit.
    QTemporaryDir raiz;
    QString bases, respaldos, restauradas, gz, gunz;
    QStringList nombres;
    // The sum of the database file sizes; CincuentaBases turns it into MB and divides it by each
    // median to get MB/s.
    qint64 bytes = 0;

    // Building a Carpetas creates the five subfolders and every database before any timed run.
    // CincuentaBases calls Datos() before Comparar, so the seeding is not measured.
    Carpetas() {
        const std::pair<QString*, const char*> carpetas[] = {
            {&bases, "bases"}, {&respaldos, "respaldos"}, {&restauradas, "restauradas"}, {&gz, "gz"}, {&gunz, "gunz"}};
        for (const auto& [carpeta, nombre] : carpetas) {
            *carpeta = raiz.filePath(QLatin1String(nombre));
            QDir().mkpath(*carpeta);
        }
        for (int i = 0; i < kBases; ++i) {
            // For i = 2 the number is 700000000 + 2474 = 700002474, giving "30700002474.mdb".
            // Every number already has nine digits, so the padding never adds zeros. The seed i +
            // 1 makes each database differ from the others yet repeat across runs.
            const QString nombre = QStringLiteral("30%1.mdb").arg(700000000 + i * 1237, 9, 10, QLatin1Char('0'));
            CrearBase(bases + QLatin1Char('/') + nombre, unsigned(i + 1));
            nombres << nombre;
            bytes += QFileInfo(bases + QLatin1Char('/') + nombre).size();
        }
    }

    // Vouchers with dates, numbers, CUITs, names from a small vocabulary and
    // amounts, until the file reaches the size.
    static void CrearBase(const QString& ruta, unsigned semilla) {
        static const char* const palabras[] = {"Distribuidora", "Comercial", "Servicios", "Agropecuaria", "del", "Sur",
                                               "Norte", "Rosario", "Córdoba", "Mendoza", "SA", "SRL", "Hnos", "Transporte",
                                               "Ferretería", "Insumos", "Construcciones", "La", "Industrial", "Cooperativa"};
        // Seeded per database, so every run writes the same rows for the same name.
        std::mt19937 motor(semilla);
        auto gen = [&motor] { return unsigned(motor()); };
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_exec(db,
                     "CREATE TABLE Comprobantes (Id INTEGER PRIMARY KEY, Fecha TEXT, Numero TEXT, Cuit TEXT, RazonSocial TEXT,"
                     " Periodo TEXT, Neto REAL, Iva REAL, Percepcion REAL, Total REAL, Tipo INTEGER, Observaciones TEXT);"
                     "CREATE INDEX ComprobantesCuit ON Comprobantes (Cuit);",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Comprobantes VALUES (NULL,?,?,?,?,?,?,?,?,?,?,?)", -1, &st, nullptr);
        auto texto = [&](int indice, const std::string& s) { sqlite3_bind_text(st, indice, s.c_str(), int(s.size()), SQLITE_TRANSIENT); };
        qint64 tamano = 0;
        // Rows go in 500 per transaction, and the file size is read after each commit.
        while (tamano < kTamanoBase) {
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            for (int i = 0; i < 500; ++i) {
                char buf[64];
                // Years 2016 to 2024, months 1 to 12, days 1 to 28.
                std::snprintf(buf, sizeof buf, "20%02u-%02u-%02u", 16 + gen() % 9, 1 + gen() % 12, 1 + gen() % 28);
                texto(1, buf);
                std::snprintf(buf, sizeof buf, "A%04u%08u", gen() % 20, gen() % 100000);
                texto(2, buf);
                // Eleven characters: "30", eight digits from 50000000 to 50000399, and one final
                // digit from 0 to 9.
                std::snprintf(buf, sizeof buf, "30%08u%u", 50000000 + gen() % 400, gen() % 10);
                texto(3, buf);
                std::string razon;
                // Two to four words from the vocabulary, separated by single spaces.
                for (int p = 0, n = 2 + int(gen() % 3); p < n; ++p) razon += std::string(p ? " " : "") + palabras[gen() % 20];
                texto(4, razon);
                std::snprintf(buf, sizeof buf, "%02u-20%02u", 1 + gen() % 12, 16 + gen() % 9);
                texto(5, buf);
                const double neto = double(gen() % 10000000) / 100.0;
                sqlite3_bind_double(st, 6, neto);
                sqlite3_bind_double(st, 7, neto * 0.21);
                // The value is 3% of the net only when gen() % 4 is zero, so about one row in four
                // carries it and the rest store 0.0.
                sqlite3_bind_double(st, 8, gen() % 4 ? 0.0 : neto * 0.03);
                sqlite3_bind_double(st, 9, neto * 1.21);
                sqlite3_bind_int(st, 10, int(gen() % 12));
                // About one row in three gets a note. The others bind an empty string, not NULL.
                texto(11, gen() % 3 ? std::string() : razon + " - pago a 30 días");
                sqlite3_step(st);
                sqlite3_reset(st);
            }
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            tamano = QFileInfo(ruta).size();
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
};

// A function-local static: the databases are built on the first call, and later calls return the
// same folders.
Carpetas& Datos() {
    static Carpetas carpetas;
    return carpetas;
}

// A tool spawned once per file, as the routines run once per file.
void Herramienta(const char* orden, const QString& entrada, const QString& salida) {
    // Runs through the shell so that stdin and stdout are redirected to the files, with the paths
    // in single quotes. Any nonzero status aborts the run, so a failed tool is never timed as a
    // success.
    const QString linea = QStringLiteral("%1 < '%2' > '%3'").arg(QLatin1String(orden), entrada, salida);
    if (std::system(linea.toLocal8Bit().constData()) != 0) std::abort();
}

// Aborting here keeps a failed routine from being reported with a time as if it had worked.
void Exito(bool resultado) {
    if (!resultado) std::abort();
}

// One pass over every database, `porArchivo` run for each name.
std::function<void()> Pasada(std::function<void(const Carpetas&, const QString&)> porArchivo) {
    // Datos() is looked up on every call of the closure, so each timed run walks every name in
    // order.
    return [porArchivo = std::move(porArchivo)] {
        const Carpetas& d = Datos();
        for (const QString& nombre : d.nombres) porArchivo(d, nombre);
    };
}

void Respaldo(const Carpetas& d, const QString& n) {
    qolta::ErrorCompresion error;
    // Writes n + ".zip" into respaldos. Restauracion reads these files, so backup passes must run
    // before restore passes.
    Exito(qolta::ZCompressFile(d.bases + QLatin1Char('/') + n, d.respaldos + QLatin1Char('/') + n + QStringLiteral(".zip"), 9, true, error));
}

void Gzip(const Carpetas& d, const QString& n) {
    Herramienta("gzip -9 -c", d.bases + QLatin1Char('/') + n, d.gz + QLatin1Char('/') + n + QStringLiteral(".gz"));
}

// Inflates the .zip left by Respaldo into restauradas. CincuentaBases later compares the result
// byte for byte with the source.
void Restauracion(const Carpetas& d, const QString& n) {
    qolta::ErrorCompresion error;
    Exito(qolta::ZDecompressFile(d.respaldos + QLatin1Char('/') + n + QStringLiteral(".zip"), d.restauradas + QLatin1Char('/') + n, true, error));
}

void Gunzip(const Carpetas& d, const QString& n) {
    Herramienta("gunzip -c", d.gz + QLatin1Char('/') + n + QStringLiteral(".gz"), d.gunz + QLatin1Char('/') + n);
}

// Sums only the files directly in the folder; subfolders are not counted.
qint64 TamanoDe(const QString& carpeta) {
    qint64 total = 0;
    for (const QFileInfo& i : QDir(carpeta).entryInfoList(QDir::Files)) total += i.size();
    return total;
}


// One operation in a process of its own, for its peak memory: the program
// itself run with "--una <operación> <origen> <destino>", which writes the
// peak of its own memory (VmHWM, counted from its start, unlike a waited
// child's maximum, which starts from the spawner's) to standard output.
struct Pico {
    // Wall time from spawn to exit, so it includes the child's own start-up.
    double segundos = 0;
    double mib = 0;
};

// argumentos[0] is used as the executable's path, since posix_spawn does not search PATH. The
// child's stdout is sent to salida, truncated each time. A failed spawn, an abnormal end or a
// nonzero exit aborts. The KiB the child prints become MiB, for example "204800" gives 200.0.
Pico Medir(const std::vector<std::string>& argumentos, const QString& salida) {
    std::vector<char*> argv;
    for (const std::string& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, 1, QFile::encodeName(salida).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const auto inicio = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &acciones, nullptr, argv.data(), environ) != 0) std::abort();
    posix_spawn_file_actions_destroy(&acciones);
    int estado = 0;
    if (waitpid(pid, &estado, 0) != pid || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0) std::abort();
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    QFile f(salida);
    if (!f.open(QIODevice::ReadOnly)) std::abort();
    return {segundos, f.readAll().trimmed().toDouble() / 1024.0};
}

// The peak resident memory of this process so far, in KiB.
long PicoPropioKiB() {
    // Linux only. Returns -1 if the file cannot be read or has no VmHWM line. A line "VmHWM:
    // 123456 kB" yields 123456.
    QFile estado(QStringLiteral("/proc/self/status"));
    if (!estado.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& linea : estado.readAll().split('\n'))
        if (linea.startsWith("VmHWM:")) return linea.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The child side of Medir. It removes destino first so the operation writes a new file. An unknown
// operation leaves hecho false, so the child exits with 1 and Medir aborts. The peak is printed
// even when the operation fails.
int Una(const QString& operacion, const QString& origen, const QString& destino) {
    qolta::ErrorCompresion error;
    QFile::remove(destino);
    bool hecho = false;
    if (operacion == QLatin1String("respaldo")) hecho = qolta::RespaldarBaseDeDatos(origen, destino, QString(), error);
    else if (operacion == QLatin1String("restauracion")) hecho = qolta::RestaurarBaseDeDatos(origen, destino, QString(), error);
    else if (operacion == QLatin1String("comprimir")) hecho = qolta::ZCompressFile(origen, destino, 9, true, error);
    else if (operacion == QLatin1String("descomprimir")) hecho = qolta::ZDecompressFile(origen, destino, true, error);
    if (!hecho) std::fprintf(stderr, "%s: %s\n", qPrintable(operacion), qPrintable(error.Descripcion));
    std::printf("%ld\n", PicoPropioKiB());
    return hecho ? 0 : 1;
}

// The company file of the second part, its backups and gzip's.
void UnaEmpresaGrande(const char* programa) {
    const int comprobantes = bench::Cantidad("QOLTA_BENCH_COMPROBANTES", 100000);
    QTemporaryDir raiz;
    const QString base = raiz.filePath(QStringLiteral("30700000001.mdb"));
    // The template comes first, then the vouchers. A nonempty result from the seeding is its error
    // message.
    qolta::esquema::CrearPlantilla(base, QString());
    const QString fallo = bench::SembrarComprasDeMarzo(base, comprobantes);
    if (!fallo.isEmpty()) {
        std::printf("no se pudo sembrar: %s\n", qPrintable(fallo));
        std::abort();
    }
    // File sizes are in decimal MB (1e6), while the memory peaks are in MiB.
    const double mb = double(QFileInfo(base).size()) / 1e6;
    const QString zip = raiz.filePath(QStringLiteral("30700000001.mdb.zip"));
    const QString soloZip = raiz.filePath(QStringLiteral("solo.mdb.zip"));
    const QString restaurada = raiz.filePath(QStringLiteral("restaurada.mdb"));
    const QString soloRestaurada = raiz.filePath(QStringLiteral("solo.mdb"));
    const QString gz = raiz.filePath(QStringLiteral("base.gz"));
    const QString gunz = raiz.filePath(QStringLiteral("gunz.mdb"));
    // Each closure removes its destination before every run, so each timed run writes a new file.
    // Any op other than the first three decompresses.
    auto operacion = [](const QString& op, const QString& o, const QString& d) {
        return [=] {
            qolta::ErrorCompresion error;
            QFile::remove(d);
            if (op == QLatin1String("respaldo")) Exito(qolta::RespaldarBaseDeDatos(o, d, QString(), error));
            else if (op == QLatin1String("restauracion")) Exito(qolta::RestaurarBaseDeDatos(o, d, QString(), error));
            else if (op == QLatin1String("comprimir")) Exito(qolta::ZCompressFile(o, d, 9, true, error));
            else Exito(qolta::ZDecompressFile(o, d, true, error));
        };
    };
    auto herramienta = [](const char* orden, const QString& o, const QString& d) { return [=] { Herramienta(orden, o, d); }; };
    const int kVeces = bench::Cantidad("QOLTA_BENCH_VECES", 3);
    // This comparison must come before the restore one: it writes zip and gz, which the restore
    // runs read. ZDecompressFile is fed zip, the full backup's output, not soloZip.
    const auto respaldo = bench::Comparar(kVeces, {{"respaldo de la empresa", operacion(QStringLiteral("respaldo"), base, zip)},
                                                   {"gzip -9", herramienta("gzip -9 -c", base, gz)},
                                                   {"ZCompressFile", operacion(QStringLiteral("comprimir"), base, soloZip)}});
    const auto restauracion = bench::Comparar(kVeces, {{"restauración de la empresa", operacion(QStringLiteral("restauracion"), zip, restaurada)},
                                                       {"gunzip", herramienta("gunzip -c", gz, gunz)},
                                                       {"ZDecompressFile", operacion(QStringLiteral("descomprimir"), zip, soloRestaurada)}});
    std::printf("\nuna empresa de %d comprobantes: %.1f MB; respaldo %.1f MB, gzip %.1f MB\n", comprobantes, mb,
                double(QFileInfo(zip).size()) / 1e6, double(QFileInfo(gz).size()) / 1e6);
    bench::Informar("respaldo", respaldo);
    // Indices follow the order of the lists above. A result above 1 means the routine is slower
    // than the tool, for example 3.0 s / 1.5 s gives 2.00.
    std::printf("  ZCompressFile / gzip -9: %.2f\n", respaldo[2].mediana / respaldo[1].mediana);
    bench::Informar("restauración", restauracion);
    std::printf("  ZDecompressFile / gunzip: %.2f\n", restauracion[2].mediana / restauracion[1].mediana);

    // Peak memory, each in a process of its own.
    const std::string yo = programa;
    // Each child reruns this executable with --una on the files left by the timed runs above, so
    // zip already exists when restore and decompress run.
    const std::pair<const char*, std::vector<std::string>> picos[] = {
        {"respaldo de la empresa", {yo, "--una", "respaldo", base.toStdString(), zip.toStdString()}},
        {"restauración de la empresa", {yo, "--una", "restauracion", zip.toStdString(), restaurada.toStdString()}},
        {"ZCompressFile", {yo, "--una", "comprimir", base.toStdString(), soloZip.toStdString()}},
        {"ZDecompressFile", {yo, "--una", "descomprimir", zip.toStdString(), soloRestaurada.toStdString()}},
    };
    std::printf("memoria residente máxima, cada una en un proceso propio:\n");
    for (const auto& [nombre, argumentos] : picos) {
        // The same pico.txt serves every child and is truncated at each open.
        const Pico p = Medir(argumentos, raiz.filePath(QStringLiteral("pico.txt")));
        std::printf("  %-28s %8.1f MiB  (%.2f s)\n", nombre, p.mib, p.segundos);
    }
}


void CincuentaBases() {
    const Carpetas& d = Datos();
    const double mb = double(d.bytes) / 1e6;
    const int kVeces = bench::Cantidad("QOLTA_BENCH_VECES", 3);
    // Backup and gzip run before restore and gunzip because the latter read their outputs.
    const auto respaldo = bench::Comparar(kVeces, {{"rutina", Pasada(Respaldo)}, {"gzip -9", Pasada(Gzip)}});
    const auto restauracion = bench::Comparar(kVeces, {{"rutina", Pasada(Restauracion)}, {"gunzip", Pasada(Gunzip)}});
    // The restores must give the databases back exactly.
    for (const QString& nombre : d.nombres) {
        auto leer = [](const QString& ruta) {
            QFile f(ruta);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray original = leer(d.bases + QLatin1Char('/') + nombre);
        if (leer(d.restauradas + QLatin1Char('/') + nombre) != original || leer(d.gunz + QLatin1Char('/') + nombre) != original) {
            std::printf("la restauración de %s no coincide\n", qPrintable(nombre));
            std::exit(1);
        }
    }
    std::printf("%d bases, %.1f MB; respaldos %.1f MB, gzip %.1f MB\n", kBases, mb, double(TamanoDe(d.respaldos)) / 1e6,
                double(TamanoDe(d.gz)) / 1e6);
    bench::Informar("respaldo", respaldo);
    bench::Informar("restauración", restauracion);
    // The source size divided by the median time. For at least 50 × 5,242,880 bytes, about 262.1
    // MB, a 2.0 s median gives about 131.1 MB/s.
    std::printf("respaldo: rutina %.1f MB/s, gzip -9 %.1f MB/s\n", mb / respaldo[0].mediana, mb / respaldo[1].mediana);
    std::printf("restauración: rutina %.1f MB/s, gunzip %.1f MB/s\n", mb / restauracion[0].mediana, mb / restauracion[1].mediana);
}

}  // namespace

int main(int argc, char** argv) {
    // Child mode for Medir: exactly four arguments after the program, starting with "--una". It
    // runs one operation and no benchmarks.
    if (argc == 5 && std::string(argv[1]) == "--una")
        return Una(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    // Any value in QOLTA_BENCH_SOLO_EMPRESA skips the fifty databases; the large company part
    // always runs.
    if (!qEnvironmentVariableIsSet("QOLTA_BENCH_SOLO_EMPRESA")) CincuentaBases();
    // argv[0] becomes the path the children are spawned from, so it has to name the executable as
    // a path rather than a bare name found on PATH.
    UnaEmpresaGrande(argv[0]);
    return 0;
}
