// A period read as every book and export makes it, "periodo like 'mm-aaaa'",
// on a company of 24 periods (240,000 vouchers in all, or as many as
// QOLTA_BENCH_COMPROBANTES says), against the same rows read by an equality
// on the period, which the period's index serves. Both go through the
// layer's dialect and SQL functions and are read raw. Prints the medians and
// the ratio.
#include "ado/connection.h"
#include "ado/funciones.h"
#include "base_bench.h"
#include "comparar.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kPeriodos = 24;

QString Periodo(int p) { return QStringLiteral("%1-%2").arg(p % 12 + 1, 2, 10, QLatin1Char('0')).arg(2023 + p / 12); }

}  // namespace

int main() {
    const int comprobantes = bench::Cantidad("QOLTA_BENCH_COMPROBANTES", 240000);
    const bench::Base base(
        QStringLiteral("CREATE TABLE Facturas (Id COUNTER PRIMARY KEY, Fecha DATETIME, NroComprobante TEXT(18), "
                       "Periodo TEXT(7), Importe DOUBLE)"),
        "INSERT INTO Facturas (Fecha,NroComprobante,Periodo,Importe) VALUES (?,?,?,?)", comprobantes,
        [&](sqlite3_stmt* st, int i) {
            // The vouchers of a period come one after another, as they are typed.
            const int p = int(std::int64_t(i) * kPeriodos / comprobantes);
            bench::LigarTexto(st, 1, QStringLiteral("%1-%2").arg(2023 + p / 12).arg(p % 12 + 1, 2, 10, QLatin1Char('0')) +
                                         QStringLiteral("-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')));
            bench::LigarTexto(st, 2, QStringLiteral("A0001%1").arg(i, 8, 10, QLatin1Char('0')));
            bench::LigarTexto(st, 3, Periodo(p));
            sqlite3_bind_double(st, 4, i * 1.25);
        });
    {
        ado::Connection cn;
        cn.Open(base.Ruta());
        cn.Execute(QStringLiteral("CREATE INDEX FacturasPeriodo ON Facturas (Periodo)"));
    }
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(base.Ruta()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    ado::detail::RegisterJetFunctions(db);
    const QString periodo = Periodo(kPeriodos / 2);
    const std::int64_t esperadas = std::int64_t(comprobantes) / kPeriodos;
    auto leer = [&](const QString& condicion) {
        const std::int64_t filas =
            bench::LeerTodo(db, QStringLiteral("SELECT Id, Fecha, NroComprobante, Importe FROM Facturas WHERE ") + condicion);
        if (filas < esperadas - 1 || filas > esperadas + 1) {
            std::fprintf(stderr, "bench_like: %lld filas en lugar de %lld\n", static_cast<long long>(filas),
                         static_cast<long long>(esperadas));
            std::exit(1);
        }
    };
    const auto r = bench::Comparar(
        9, {{"periodo like", [&] { leer(QStringLiteral("periodo like '%1'").arg(periodo)); }},
            {"periodo =", [&] { leer(QStringLiteral("periodo = '%1'").arg(periodo)); }}});
    sqlite3_close(db);
    bench::Informar(qPrintable(QStringLiteral("un período de %1 comprobantes en %2 períodos").arg(esperadas).arg(kPeriodos)), r);
    return 0;
}
