#pragma once
// The sales VAT window: the host of the sales book's panels, the voucher
// entry panel `pnlIvaVentas` among them. The keys that reach the window
// itself (not those typed in a panel) work its toolbar: F1 for help and
// Alt+letter for the buttons.

#include "shell/ayudantes.h"
#include "vouchers/panelivacompras.h"
#include "vouchers/ventanaiva.h"

namespace qolta {

class frmIVAVentas : public VentanaIVA {
    Q_OBJECT
public:
    frmIVAVentas();
    PanelIVACompras& pnlIvaVentas() { return PanelEntrada(); }

protected:
    bool KeyDown(QKeyEvent& evento) override;
    bool KeyUp(QKeyEvent& evento) override;

private:
    TeclaAltAlSoltar teclaAlt_;
};

}  // namespace qolta
