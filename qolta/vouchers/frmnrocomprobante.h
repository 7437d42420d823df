#pragma once
// The missing sales voucher numbers of the open period, listed and printed.
// Shown modally.

#include "ui/formulario.h"

namespace qolta {

class frmNroComprobante : public ui::Formulario {
    Q_OBJECT
public:
    frmNroComprobante();
};

}  // namespace qolta
