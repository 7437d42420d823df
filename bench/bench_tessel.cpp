// Tessel: filling a grid with 50,000 rows x 8 columns through
// BeeGrid::LlenarGrilla against a raw sqlite3_step loop that reads the same
// rows and keeps the same values (numbers as numbers, texts as QString);
// filling it from the same rows as an array through
// BeeGrid::LlenarGrillaConMatriz against copying them into plain rows; and
// printing that grid to a PDF file through ImprimirBeegrid (pages per second),
// with the record-only destination beside it to tell layout from rendering.
#include "base_bench.h"
#include "comparar.h"
#include "ado/catalog.h"
#include "ado/connection.h"
#include "ado/recordset.h"
#include "grid/grilla.h"
#include "printer/printer.h"
#include "tessel/beegrid.h"
#include "tessel/imprimirbeegrid.h"

// Must come before sqlite3.h, whose declarations it switches on, as in the other benchmark files
// that include the header.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

// LaBase inserts exactly this many rows, and each fill and raw read aborts unless it ends up with
// exactly this many.
constexpr int kFilas = 50000;
// The same text feeds LlenarGrilla, the raw loop and GetRows, so every contender reads the same
// rows, ordered by Id, in the same order.
const char* const kConsulta = "SELECT Id, Fecha, Comprobante, Proveedor, Neto, IVA, Periodo, Pagado FROM Facturas ORDER BY Id";

// A function-local static: the first call builds the database and every later benchmark or
// comparison reuses that same object and file.
const bench::Base& LaBase() {
    static const bench::Base b(
        QStringLiteral("CREATE TABLE Facturas (Id COUNTER PRIMARY KEY, Fecha DATETIME, Comprobante TEXT(20), "
                       "Proveedor TEXT(50), Neto DOUBLE, IVA DOUBLE, Periodo TEXT(7), Pagado BIT)"),
        "INSERT INTO Facturas (Fecha,Comprobante,Proveedor,Neto,IVA,Periodo,Pagado) VALUES (?,?,?,?,?,?,?)", kFilas,
        [](sqlite3_stmt* st, int i) {
            // Month and day come from i: for i = 13, month 13 % 12 + 1 = 2 and day 13 % 28 + 1 =
            // 14, giving "2024-02-14"; days stop at 28 so every month is valid.
            bench::LigarTexto(st, 1, QStringLiteral("2024-%1-%2").arg(i % 12 + 1, 2, 10, QLatin1Char('0')).arg(i % 28 + 1, 2, 10, QLatin1Char('0')));
            bench::LigarTexto(st, 2, QStringLiteral("A0001-%1").arg(i, 8, 10, QLatin1Char('0')));
            // i % 500 gives at most 500 distinct suppliers, which bounds the groups
            // BM_LlenarGrillaAgrupada makes.
            bench::LigarTexto(st, 3, QStringLiteral("Proveedor número %1 S.R.L.").arg(i % 500));
            sqlite3_bind_double(st, 4, i * 10.25);
            sqlite3_bind_double(st, 5, i * 10.25 * 0.21);
            bench::LigarTexto(st, 6, QStringLiteral("%1-2024").arg(i % 12 + 1, 2, 10, QLatin1Char('0')));
            sqlite3_bind_int(st, 7, i % 2);
        });
    return b;
}

// Adds eight columns in the query's column order; the type codes and widths are passed to the grid
// as they stand.
void Columnas(grid::Grilla& g) {
    struct Def {
        const char* caption;
        int tipo;
        int ancho;
    } const defs[] = {{"Nº", 3, 600},        {"Fecha", 7, 1100},   {"Comprobante", 8, 1500}, {"Proveedor", 8, 3000},
                      {"Neto", 6, 1400},      {"IVA", 6, 1200},     {"Período", 8, 900},      {"Pagado", 11, 700}};
    for (const Def& d : defs) {
        grid::Column& c = g.Columns().Add(QString::fromUtf8(d.caption));
        c.SetCaption(QString::fromUtf8(d.caption));
        c.SetDataType(d.tipo);
        c.SetWidth(d.ancho);
    }
}

// One row as the grid would keep it: numbers as 64-bit integers or doubles, texts as QString, so
// the raw read pays for the same conversions.
struct FilaCruda {
    qint64 id;
    QString fecha, comprobante, proveedor;
    double neto, iva;
    QString periodo;
    qint64 pagado;
};

// Prepares the statement on every call, so preparing is timed here just as it is inside
// LlenarGrilla.
void LeerCrudo(sqlite3* db) {
    auto texto = [](sqlite3_stmt* st, int i) {
        // sqlite3_column_text is called before sqlite3_column_bytes so that the byte count matches
        // the UTF-8 text just produced.
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
    };
    std::vector<FilaCruda> filas;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kConsulta, -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        filas.push_back(FilaCruda{sqlite3_column_int64(st, 0), texto(st, 1), texto(st, 2), texto(st, 3),
                                  sqlite3_column_double(st, 4), sqlite3_column_double(st, 5), texto(st, 6),
                                  sqlite3_column_int64(st, 7)});
    }
    sqlite3_finalize(st);
    // Aborts rather than reporting, so a short read can never pass for a fast one.
    if (filas.size() != std::size_t(kFilas)) std::abort();
    benchmark::DoNotOptimize(filas);
}

// The grid filled from empty each time, as a new list is, against the raw read.
void CompararLlenado() {
    ado::Connection cn;
    cn.Open(LaBase().Ruta());
    grid::Grilla g;
    Columnas(g);
    sqlite3* db = nullptr;
    // A second handle of its own on the same file for the raw loop, beside the ado connection the
    // grid uses.
    sqlite3_open_v2(QFile::encodeName(LaBase().Ruta()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const auto r = bench::Comparar(
        7, {{"BeeGrid::LlenarGrilla",
             [&] {
                 // A new BeeGrid each run; only the grid g, with its columns, lives across runs.
                 tessel::BeeGrid bee;
                 bee.SetGrillaDestino(&g);
                 bee.LlenarGrilla(QString::fromUtf8(kConsulta), cn);
                 if (g.DataRowCount() != kFilas) std::abort();
             },
             [&] { g.SetDataRowCount(0); }},
            {"sqlite3 crudo", [&] { LeerCrudo(db); }}});
    sqlite3_close(db);
    bench::Informar(qPrintable(QStringLiteral("grilla de %1 filas x 8 columnas").arg(kFilas)), r);
}

// The grid filled from empty with an array of the rows, against the least
// that keeping them takes (each row's values copied into a vector of its
// own) and against the grid's own bulk row setting with the same values.
void CompararLlenadoConMatriz() {
    ado::Connection cn;
    cn.Open(LaBase().Ruta());
    ado::Recordset rs;
    rs.Open(QString::fromUtf8(kConsulta), cn);
    // Read once, untimed; the array is indexed m(column, row), with Size(1) the 8 columns and
    // Size(2) the rows.
    const com::Variant matriz = rs.GetRows();
    rs.Close();
    const com::VariantMatrix& m = *matriz.Array();
    grid::Grilla g;
    Columnas(g);
    std::vector<std::vector<com::Variant>> filas;
    const auto r = bench::Comparar(
        7, {{"BeeGrid::LlenarGrillaConMatriz",
             [&] {
                 tessel::BeeGrid bee;
                 bee.SetGrillaDestino(&g);
                 bee.LlenarGrillaConMatriz(matriz);
                 if (g.DataRowCount() != kFilas) std::abort();
             },
             [&] { g.SetDataRowCount(0); }},
            {"copia cruda",
             [&] {
                 // Outer and inner vectors are reserved, so the timing holds the Variant copies
                 // and not reallocation.
                 filas.reserve(std::size_t(m.Size(2)));
                 for (int f = 0; f < m.Size(2); ++f) {
                     std::vector<com::Variant> fila;
                     fila.reserve(std::size_t(m.Size(1)));
                     for (int c = 0; c < m.Size(1); ++c) fila.push_back(m(c, f));
                     filas.push_back(std::move(fila));
                 }
                 benchmark::DoNotOptimize(filas.data());
             },
             [&] { std::vector<std::vector<com::Variant>>().swap(filas); }},
            {"Grilla::SetRows",
             [&] {
                 // The grid's bulk setter fed straight from the array, without BeeGrid in between.
                 g.SetRows(m.Size(2), [&](int f, grid::Grilla::RowValues& valores) {
                     for (int c = 0; c < m.Size(1); ++c) valores.Set(c, m(c, f));
                 });
             },
             [&] { g.SetDataRowCount(0); }}});
    bench::Informar(qPrintable(QStringLiteral("grilla de %1 filas x 8 columnas desde una matriz").arg(kFilas)), r);
}

// A grid grouped on the supplier, filled again (a list refreshed in place).
void BM_LlenarGrillaAgrupada(benchmark::State& state) {
    ado::Connection cn;
    cn.Open(LaBase().Ruta());
    grid::Grilla g;
    Columnas(g);
    const QString consulta = QStringLiteral("SELECT TOP %1 Id, Fecha, Comprobante, Proveedor, Neto, IVA, Periodo, Pagado "
                                            "FROM Facturas ORDER BY Id").arg(state.range(0));
    g.SetDataRowCount(1);
    // Grouping and its sum are set once, before the loop, so every timed fill refills a grid that
    // is already grouped.
    g.GroupBy(QStringLiteral("Proveedor")).AddCalc(grid::CalcKind::Sum, QStringLiteral("Neto"));
    for (auto _ : state) {
        tessel::BeeGrid bee;
        bee.SetGrillaDestino(&g);
        bee.LlenarGrilla(consulta, cn);
    }
    // Checked after the loop: the last fill must have kept every requested row and the grouping.
    if (g.DataRowCount() != state.range(0) || !g.CurrentGroup()) state.SkipWithError("the grid lost rows or its grouping");
    // Rows per iteration times iterations, so the report gives rows per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Imprimir(benchmark::State& state, bool pdf) {
    ado::Connection cn;
    cn.Open(LaBase().Ruta());
    grid::Grilla g;
    Columnas(g);
    tessel::BeeGrid bee;
    bee.SetGrillaDestino(&g);
    // Filled once, untimed; only the printing below is measured.
    bee.LlenarGrilla(QString::fromUtf8(kConsulta), cn);

    // Lives until the function returns, so the PDF path stays valid for every iteration.
    QTemporaryDir dir;
    // One shared printer, so each call sets its own destination before printing.
    printer::Printer& pr = printer::Printer::Instance();
    if (pdf)
        pr.SetDestinationPdf(dir.filePath(QStringLiteral("listado.pdf")));
    else
        pr.SetDestinationRecordOnly();
    long paginas = 0;
    for (auto _ : state) {
        tessel::ImprimirBeegrid imp;
        imp.SetTituloInforme(QStringLiteral("Facturas de compra"));
        imp.SetSubTituloInforme(QStringLiteral("Año 2024"));
        imp.SetTamañoFuenteTitulo(14);
        imp.SetTamañoFuenteSubTitulo(10);
        imp.SetTamañoFuenteEncabezado(9);
        imp.SetOrientacionHoja(printer::vbPRORPortrait);
        imp.SetPosicionTitulo(5);
        imp.SetImprimirLineaVertical(true);
        imp.ImprimirEncabezado(g);
        imp.ImprimirCuerpo(g, 8, QStringLiteral("Fin del listado"));
        imp.ImprimirPiePagina();
        pr.EndDoc();
        // Pages are read from the document EndDoc just closed and summed over iterations.
        paginas += pr.LastDocument().PageCount();
    }
    state.counters["paginas"] = benchmark::Counter(double(paginas) / double(state.iterations()));
    // kIsRate divides by elapsed time: 80 pages in 4 s reports 20 pages per second.
    state.counters["paginas/s"] = benchmark::Counter(double(paginas), benchmark::Counter::kIsRate);
}

void BM_ImprimirPdf(benchmark::State& state) { Imprimir(state, true); }
void BM_ImprimirSoloRegistro(benchmark::State& state) { Imprimir(state, false); }

}  // namespace

BENCHMARK(BM_LlenarGrillaAgrupada)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(4000);
// Iterations(2) fixes two runs rather than letting the library choose how many.
BENCHMARK(BM_ImprimirSoloRegistro)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ImprimirPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) {
    // The grid is a widget: an application object, without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QT_QPA_PLATFORM is set above this line because the application reads it while it is built.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize removes its own flags; anything left over is reported and the program exits with
    // 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The two comparisons run after the registered benchmarks and time themselves through
    // bench::Comparar, outside the library.
    CompararLlenado();
    CompararLlenadoConMatriz();
    return 0;
}
