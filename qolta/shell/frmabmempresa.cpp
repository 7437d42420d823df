/*
 * Gives the company window its caption and starting size, and centres it with the default mouse
 * pointer on each load.
 */
#include "shell/frmabmempresa.h"

#include "shell/ayudantes.h"
#include "ui/puntero.h"

namespace qolta {

frmABMEmpresa::frmABMEmpresa() : ui::Formulario(QStringLiteral("frmABMEmpresa")) {
    setWindowTitle(QStringLiteral("Empresas del estudio contable"));
    resize(760, 520);
}

void frmABMEmpresa::Load() {
    CentrarFormulario(*this);
    ui::SetMousePointer(ui::vbDefault);
}

}  // namespace qolta
