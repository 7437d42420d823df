#include "vouchers/frmeliminarcomprobantes.h"

namespace qolta {

frmEliminarComprobantes::frmEliminarComprobantes() : ui::Formulario(QStringLiteral("frmEliminarComprobantes")) {}

}  // namespace qolta
