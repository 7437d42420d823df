#include "vouchers/frmcomprobantes.h"

namespace qolta {

frmComprobantes::frmComprobantes() : ui::Formulario(QStringLiteral("frmComprobantes")) {}

void frmComprobantes::COMPRAS(bool compras) { compras_ = compras; }

void frmComprobantes::CodigoComprobante(std::int32_t codigo) {
    if (codigo > 0) codigo_ = codigo;
}

}  // namespace qolta
