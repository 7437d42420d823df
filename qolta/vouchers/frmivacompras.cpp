#include "vouchers/frmivacompras.h"

#include "shell/ayudantes.h"
#include "shell/frmprincipal.h"
#include "ui/puntero.h"
#include "ui/ventana.h"

#include <QVBoxLayout>

namespace qolta {

frmIvaCompras::frmIvaCompras() : ui::Formulario(QStringLiteral("frmIvaCompras")), pnlIvaCompras_(new PanelIVACompras(this)) {
    pnlIvaCompras_->setObjectName(QStringLiteral("pnlIvaCompras"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlIvaCompras_);
    resize(900, 600);
}

void frmIvaCompras::Load() {
    auto& principal = ui::Ventana<frmPrincipal>::Instancia();
    setWindowTitle(QStringLiteral("IVA Compras - Empresa: ") + NombreAbreviado(principal.RazonSocialEmpresa(), 25) +
                   QStringLiteral("-Periodo: ") + principal.PeriodoEmpresa());
    CentrarFormulario(*this);
    ui::SetMousePointer(ui::vbDefault);
}

void frmIvaCompras::Paint() { ui::SetMousePointer(ui::vbDefault); }

}  // namespace qolta
