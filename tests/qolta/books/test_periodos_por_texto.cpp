// Reports select their months by the period text the vouchers store, so the
// period index serves them: the same vouchers as the month read out of every
// row's period, at a year's end, across years, for an empty month and a
// reversed range.
#include "ado/connection.h"
#include "ado/recordset.h"
#include "shell/esquema.h"
#include "shell/periodo.h"
#include "support/fixtures.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

QStringList Ids(ado::Connection& cn, const QString& condicion) {
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(QStringLiteral("SELECT IdFacturaCompra FROM FacturasCompras WHERE ") + condicion + QStringLiteral(" ORDER BY IdFacturaCompra"),
            cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    QStringList ids;
    for (; !rs.Eof(); rs.MoveNext()) ids << rs(0).Value().ToText();
    return ids;
}

TEST(PeriodosPorTexto, LosMismosComprobantesQueLaFechaDeCadaPeriodo) {
    prueba::Carpeta carpeta;
    qolta::esquema::CrearPlantilla(carpeta.Ruta(QStringLiteral("e.mdb")), QString());
    auto cn = prueba::AbrirBase(carpeta.Ruta(QStringLiteral("e.mdb")));
    const char* periodos[] = {"11-2023", "12-2023", "12-2023", "01-2024", "02-2024", "12-2024", "01-2025", "10-2024"};
    for (const char* p : periodos)
        cn->Execute(QStringLiteral("INSERT INTO FacturasCompras (IdComprobante, Fecha, NroComprobante, IdProveedor, Periodo) "
                                   "VALUES (1, #2024/01/01#, 'A1', 1, '%1')")
                        .arg(QLatin1String(p)));
    const struct {
        QDate desde, hasta;
        int cuantos;
    } rangos[] = {
        {QDate(2023, 12, 1), QDate(2024, 1, 1), 3},   // across a year's end
        {QDate(2024, 3, 1), QDate(2024, 3, 31), 0},   // a month without vouchers
        {QDate(2024, 1, 15), QDate(2024, 12, 20), 4}, // the days do not count
        {QDate(2023, 11, 1), QDate(2025, 1, 1), 8},
        {QDate(2024, 2, 1), QDate(2024, 1, 1), 0},    // reversed
    };
    for (const auto& r : rangos) {
        SCOPED_TRACE(r.desde.toString(Qt::ISODate).toStdString() + " " + r.hasta.toString(Qt::ISODate).toStdString());
        const QString antes = QStringLiteral("cdate(periodo) BETWEEN #%1# AND #%2#")
                                  .arg(r.desde.toString(QStringLiteral("MM-yyyy")), r.hasta.toString(QStringLiteral("MM-yyyy")));
        const QStringList esperados = Ids(*cn, antes);
        EXPECT_EQ(esperados.size(), r.cuantos);
        EXPECT_EQ(Ids(*cn, qolta::CondicionDePeriodos(QStringLiteral("periodo"), r.desde, r.hasta)), esperados);
    }
    for (int anio : {2022, 2023, 2024, 2025}) {
        SCOPED_TRACE(anio);
        EXPECT_EQ(Ids(*cn, qolta::CondicionDeAnio(QStringLiteral("periodo"), anio)),
                  Ids(*cn, QStringLiteral("year(periodo)='%1'").arg(anio)));
    }
}

}  // namespace
