#pragma once
// What the windows besides the company window read or change of the
// companies' rows in the master database; the company window answers for
// them with the same routines.

#include <QString>
#include <cstdint>

namespace qolta {

// The name of the company with that CUIT; "" when there is none. Errors go
// to the error reporter and give "".
QString RazonSocialEmpresaDeCUIT(const QString& cuit);
// Adds lngNro to the current company's last sales folio (blnVentas) or last
// purchase folio. Failures reach the caller (no current company: no current
// record).
void ActualizarNroFolio(bool blnVentas, std::int32_t lngNro);

}  // namespace qolta
