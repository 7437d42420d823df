#include "books/frminformes.h"

#include "shell/ayudantes.h"
#include "shell/frmprincipal.h"
#include "ui/puntero.h"
#include "ui/ventana.h"

#include <QFormLayout>
#include <QLineEdit>

namespace qolta {

frmInformes::frmInformes() : ui::Formulario(QStringLiteral("frmInformes")), txtPeriodo_(new QLineEdit(this)) {
    txtPeriodo_->setObjectName(QStringLiteral("txtPeriodo"));
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Período:"), txtPeriodo_);
    resize(640, 420);
}

QString frmInformes::Periodo() const { return txtPeriodo_->text(); }

void frmInformes::Load() {
    auto& principal = ui::Ventana<frmPrincipal>::Instancia();
    setWindowTitle(QStringLiteral("Informes - Empresa: ") + NombreAbreviado(principal.RazonSocialEmpresa(), 30));
    txtPeriodo_->setText(principal.PeriodoEmpresa());
    CentrarFormulario(*this);
    ui::SetMousePointer(ui::vbDefault);
}

void frmInformes::Paint() { ui::SetMousePointer(ui::vbDefault); }

}  // namespace qolta
