#pragma once
// The sales and purchase records of one CITI period: reads the vouchers of
// the current company's period and fills the voucher and rate writers, then
// saves both files and records whether the period had any voucher.

#include "exports/citi.h"

#include <QString>

namespace qolta {

class TiposDeComprobantesAFIP;

// periodo is "mm-aaaa". Raises what the writers and the queries raise; the
// files are then left unsaved.
void ExportarVentas(const QString& periodo, TiposDeComprobantesAFIP& tipos, CITIVentas& ventas,
                    CITIAlicuotasVentas& alicuotas);
// prorratear is the window's "Prorratear crédito fiscal computable global".
void ExportarCompras(const QString& periodo, bool prorratear, TiposDeComprobantesAFIP& tipos, CITICompras& compras,
                     CITIAlicuotasCompras& alicuotas);

}  // namespace qolta
