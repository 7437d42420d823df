// The period's points of sale read from a company file; apart from the rule
// itself, which needs no database.
#include "ado/lector.h"
#include "shell/consultasql.h"
#include "shell/numerodeltipo.h"
#include "shell/tablaslibro.h"

namespace qolta {

PuntosDeVentaDelMes PuntosDeVentaDelPeriodo(ado::Connection& cn, const TablasDeLibro& libro, const QString& periodo) {
    PuntosDeVentaDelMes puntos;
    // The period as the period's readers compare it.
    ado::Lector rs(cn, QStringLiteral("SELECT IdComprobante,NroComprobante%1 FROM %2 WHERE periodo like ")
                               .arg(libro.compra ? QStringLiteral(",") + QLatin1String(libro.idContraparte) : QString(),
                                    QLatin1String(libro.facturas)) +
                           TextoSQL(periodo) + QStringLiteral(" AND (IdComprobante=7 OR IdComprobante=8)"));
    for (; !rs.Eof(); rs.MoveNext())
        puntos.Agregar(rs.Value(0).CInt(), libro.compra ? rs.Text(2).toLongLong() : 0, rs.Text(1));
    return puntos;
}

}  // namespace qolta
