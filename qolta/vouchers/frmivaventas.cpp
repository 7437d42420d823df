#include "vouchers/frmivaventas.h"

#include "shell/ayudantes.h"
#include "shell/frmprincipal.h"
#include "ui/puntero.h"
#include "ui/ventana.h"

namespace qolta {

frmIVAVentas::frmIVAVentas() : ui::Formulario(QStringLiteral("frmIVAVentas")) { resize(900, 600); }

void frmIVAVentas::Load() {
    auto& principal = ui::Ventana<frmPrincipal>::Instancia();
    setWindowTitle(QStringLiteral("IVA Ventas- Empresa: ") + NombreAbreviado(principal.RazonSocialEmpresa(), 25) +
                   QStringLiteral("-Periodo: ") + principal.PeriodoEmpresa());
    CentrarFormulario(*this);
    ui::SetMousePointer(ui::vbDefault);
}

void frmIVAVentas::Paint() { ui::SetMousePointer(ui::vbDefault); }

}  // namespace qolta
