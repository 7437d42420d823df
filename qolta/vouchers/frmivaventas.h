#pragma once
// The sales VAT window. It hosts the sales panels; here it shows its caption
// for the current company and period.

#include "ui/formulario.h"

namespace qolta {

class frmIVAVentas : public ui::Formulario {
    Q_OBJECT
public:
    frmIVAVentas();

protected:
    void Load() override;
    void Paint() override;
};

}  // namespace qolta
