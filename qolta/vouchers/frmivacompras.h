#pragma once
// The purchase VAT window: the host of the purchase book's panels, the
// voucher entry panel `pnlIvaCompras` among them. It takes its controls' keys
// first but acts on none of them (its help comes from its toolbar).

#include "vouchers/panelivacompras.h"
#include "vouchers/ventanaiva.h"

namespace qolta {

class frmIvaCompras : public VentanaIVA {
    Q_OBJECT
public:
    frmIvaCompras();
    PanelIVACompras& pnlIvaCompras() { return PanelEntrada(); }
};

}  // namespace qolta
