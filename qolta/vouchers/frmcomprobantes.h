#pragma once
// The modification window of one stored voucher: header, counterpart and
// amount rows, edited and saved in one transaction. The VAT book sets the
// book and the voucher, then shows it modeless.

#include "ui/formulario.h"

#include <cstdint>

namespace qolta {

class frmComprobantes : public ui::Formulario {
    Q_OBJECT
public:
    frmComprobantes();

    // True: purchase vouchers and suppliers; false: sales and customers.
    void COMPRAS(bool compras);
    bool COMPRAS() const { return compras_; }
    // A value above 0 is kept and that voucher is loaded at once.
    void CodigoComprobante(std::int32_t codigo);
    std::int32_t CodigoComprobante() const { return codigo_; }

private:
    bool compras_ = true;
    std::int32_t codigo_ = 0;
};

}  // namespace qolta
