#include "vouchers/frmnrocomprobante.h"

namespace qolta {

frmNroComprobante::frmNroComprobante() : ui::Formulario(QStringLiteral("frmNroComprobante")) {}

}  // namespace qolta
