#pragma once
// The sales and purchase records of one CITI period: reads the vouchers of
// the current company's period, fills the voucher and rate writers and
// records whether the period had any voucher. The caller saves the files
// (RegistroCITI::GuardarArchivos) once every book of the filing is filled, so
// that a refused line anywhere leaves every file of the filing unwritten.

#include "exports/citi.h"

#include <QString>

namespace qolta {

class TiposDeComprobantesAFIP;

// periodo is "mm-aaaa". Raises what the queries raise.
void ExportarVentas(const QString& periodo, TiposDeComprobantesAFIP& tipos, CITIVentas& ventas,
                    CITIAlicuotasVentas& alicuotas);
// prorratear is the window's "Prorratear crédito fiscal computable global".
void ExportarCompras(const QString& periodo, bool prorratear, TiposDeComprobantesAFIP& tipos, CITICompras& compras,
                     CITIAlicuotasCompras& alicuotas);

}  // namespace qolta
