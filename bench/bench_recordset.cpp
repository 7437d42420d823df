// Reading 100,000 voucher-like rows: through Recordset + GetRows against a raw
// sqlite3_step loop over the same rows that keeps the same values (numbers
// as numbers, texts as QString); and a LIKE search with many % over them.
#include "base_bench.h"
#include "comparar.h"
#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/memoria.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kFilas = 100000;

const bench::Base& LaBase() {
    static const bench::Base b(
        QStringLiteral("CREATE TABLE FacturasCompras (IdFacturaCompra COUNTER PRIMARY KEY, IdComprobante INTEGER, "
                       "Fecha DATETIME, NroComprobante TEXT(20), IdProveedor INTEGER, ImpuestoInterno DOUBLE, "
                       "IdImpInterno TEXT(12), Periodo TEXT(7))"),
        "INSERT INTO FacturasCompras (IdComprobante,Fecha,NroComprobante,IdProveedor,ImpuestoInterno,IdImpInterno,Periodo) "
        "VALUES (1,?,?,?,?,'41',?)",
        kFilas, [](sqlite3_stmt* st, int i) {
            bench::LigarTexto(st, 1, QStringLiteral("2024-%1-%2").arg(i % 12 + 1, 2, 10, QLatin1Char('0')).arg(i % 28 + 1, 2, 10, QLatin1Char('0')));
            bench::LigarTexto(st, 2, QStringLiteral("A0001%1").arg(i, 8, 10, QLatin1Char('0')));
            sqlite3_bind_int(st, 3, i % 500);
            sqlite3_bind_double(st, 4, i * 0.25);
            bench::LigarTexto(st, 5, QStringLiteral("%1-2024").arg(i % 12 + 1, 2, 10, QLatin1Char('0')));
        });
    return b;
}

struct FilaCruda {
    qint64 id, comprobante, proveedor;
    QString fecha, numero, cuenta, periodo;
    double interno;
};

// Every row through the layer: a client cursor, disconnected, then GetRows.
void LeerConRecordset(ado::Connection& cn) {
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(QStringLiteral("SELECT * FROM FacturasCompras"), cn, ado::adOpenStatic, ado::adLockReadOnly);
    rs.SetActiveConnection(nullptr);
    com::Variant filas = rs.GetRows();
    benchmark::DoNotOptimize(filas);
}

void LeerCrudo(sqlite3* db) {
    auto texto = [](sqlite3_stmt* st, int i) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
    };
    std::vector<FilaCruda> filas;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM FacturasCompras", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        filas.push_back(FilaCruda{sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1), sqlite3_column_int64(st, 4),
                                  texto(st, 2), texto(st, 3), texto(st, 6), texto(st, 7), sqlite3_column_double(st, 5)});
    }
    sqlite3_finalize(st);
    if (filas.size() != std::size_t(kFilas)) std::abort();
    benchmark::DoNotOptimize(filas);
}

// A "contains" search with many % over every voucher number: the LIKE
// pattern is read once for the statement and each row is matched without
// trying every split of the text.
void BM_LikeConMuchosComodines(benchmark::State& state) {
    ado::Connection cn;
    cn.Open(LaBase().Ruta());
    for (auto _ : state) {
        ado::Recordset rs;
        rs.SetCursorLocation(ado::adUseClient);
        rs.Open(QStringLiteral("SELECT count(*) FROM FacturasCompras WHERE NroComprobante LIKE '%0%0%0%0%0%0%0%0%9%'"), cn,
                ado::adOpenStatic, ado::adLockReadOnly);
        benchmark::DoNotOptimize(rs(0).Value());
    }
    state.SetItemsProcessed(state.iterations() * kFilas);
}

}  // namespace

BENCHMARK(BM_LikeConMuchosComodines)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    com::ConservarMemoriaLiberada();  // as the program does at its start
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    ado::Connection cn;
    cn.Open(LaBase().Ruta());
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(LaBase().Ruta()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const auto r = bench::Comparar(7, {{"Recordset + GetRows", [&] { LeerConRecordset(cn); }},
                                       {"sqlite3 crudo", [&] { LeerCrudo(db); }}});
    sqlite3_close(db);
    bench::Informar(qPrintable(QStringLiteral("lectura de %1 filas").arg(kFilas)), r);
    bench::InformarMemoria();
    return 0;
}
