// Reading 100,000 voucher-like rows: through Recordset + GetRows against a raw
// sqlite3_step loop over the same rows that keeps the same values (numbers
// as numbers, texts as QString).
#include "ado/catalog.h"
#include "ado/connection.h"
#include "ado/recordset.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kFilas = 100000;

struct Base {
    QTemporaryDir dir;
    QString ruta;
    Base() {
        ruta = dir.filePath(QStringLiteral("bench.mdb"));
        adox::Catalog cat;
        cat.Create(ado::BuildConnectionString(QString(), ruta, QString()));
        ado::Connection& cn = cat.ActiveConnection();
        cn.Execute(QStringLiteral("CREATE TABLE FacturasCompras (IdFacturaCompra COUNTER PRIMARY KEY, IdComprobante INTEGER, "
                                  "Fecha DATETIME, NroComprobante TEXT(20), IdProveedor INTEGER, ImpuestoInterno DOUBLE, "
                                  "IdImpInterno TEXT(12), Periodo TEXT(7))"));
        cn.Close();
        // The rows go in through SQLite directly: the layer's own statement
        // path is not what is measured here.
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO FacturasCompras (IdComprobante,Fecha,NroComprobante,IdProveedor,ImpuestoInterno,"
                               "IdImpInterno,Periodo) VALUES (1,?,?,?,?,'41',?)", -1, &st, nullptr);
        for (int i = 0; i < kFilas; ++i) {
            const QByteArray fecha = QStringLiteral("2024-%1-%2").arg(i % 12 + 1, 2, 10, QLatin1Char('0')).arg(i % 28 + 1, 2, 10, QLatin1Char('0')).toUtf8();
            const QByteArray numero = QStringLiteral("A0001%1").arg(i, 8, 10, QLatin1Char('0')).toUtf8();
            const QByteArray periodo = QStringLiteral("%1-2024").arg(i % 12 + 1, 2, 10, QLatin1Char('0')).toUtf8();
            sqlite3_bind_text(st, 1, fecha.constData(), fecha.size(), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, numero.constData(), numero.size(), SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 3, i % 500);
            sqlite3_bind_double(st, 4, i * 0.25);
            sqlite3_bind_text(st, 5, periodo.constData(), periodo.size(), SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

Base& LaBase() {
    static Base b;
    return b;
}

void BM_RecordsetGetRows(benchmark::State& state) {
    ado::Connection cn;
    cn.Open(LaBase().ruta);
    for (auto _ : state) {
        ado::Recordset rs;
        rs.SetCursorLocation(ado::adUseClient);
        rs.Open(QStringLiteral("SELECT * FROM FacturasCompras"), cn, ado::adOpenStatic, ado::adLockReadOnly);
        rs.SetActiveConnection(nullptr);
        com::Variant filas = rs.GetRows();
        benchmark::DoNotOptimize(filas);
    }
    state.SetItemsProcessed(state.iterations() * kFilas);
}

struct FilaCruda {
    qint64 id, comprobante, proveedor;
    QString fecha, numero, cuenta, periodo;
    double interno;
};

void BM_SqliteCrudo(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(LaBase().ruta).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    auto texto = [](sqlite3_stmt* st, int i) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
    };
    for (auto _ : state) {
        std::vector<FilaCruda> filas;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM FacturasCompras", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            filas.push_back(FilaCruda{sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1), sqlite3_column_int64(st, 4),
                                      texto(st, 2), texto(st, 3), texto(st, 6), texto(st, 7), sqlite3_column_double(st, 5)});
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(filas);
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kFilas);
}

}  // namespace

BENCHMARK(BM_SqliteCrudo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordsetGetRows)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
