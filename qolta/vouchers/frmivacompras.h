#pragma once
// The purchase VAT window. It hosts the purchase panels, the voucher entry
// panel `pnlIvaCompras` among them; here it shows its caption for the
// current company and period.

#include "ui/formulario.h"
#include "vouchers/panelivacompras.h"

namespace qolta {

class frmIvaCompras : public ui::Formulario {
    Q_OBJECT
public:
    frmIvaCompras();
    PanelIVACompras& pnlIvaCompras() { return *pnlIvaCompras_; }

protected:
    void Load() override;
    void Paint() override;

private:
    PanelIVACompras* pnlIvaCompras_;  // owned by the window
};

}  // namespace qolta
