#pragma once
// The voucher entry panel; one class serves purchases and sales.

#include "vouchers/panelhospedado.h"

namespace qolta {

class PanelIVACompras : public PanelHospedado {
    Q_OBJECT
public:
    explicit PanelIVACompras(QWidget* parent = nullptr) : PanelHospedado(parent) {}
    // True: purchase mode; false: sales.
    bool Compra() const { return compra_; }
    void SetCompra(bool compra) { compra_ = compra; }

    void RealizarAccion(std::int32_t) override {}
    // Prepares the next voucher; the host calls it after a successful save.
    void LimpiarControles() {}
    // Disables the entry fields.
    void DeshabilitarCtles() {}
    // Reload the voucher type list and the amount grid's value lists.
    void LlenarCboTiposComp() {}
    void LlenarComboBeeGrid() {}

private:
    bool compra_ = false;
};

}  // namespace qolta
