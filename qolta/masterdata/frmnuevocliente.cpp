#include "masterdata/frmnuevocliente.h"

#include "grid/grilla.h"
#include "masterdata/panelcliente.h"
#include "shell/ayudantes.h"
#include "shell/empresadeventana.h"
#include "shell/iconos.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace qolta {

frmNuevoCliente::frmNuevoCliente()
    : ui::Formulario(QStringLiteral("frmNuevoCliente")), tlb(new QToolBar(this)), pnlCliente(new PanelCliente(1, this)) {
    VentanaDeBordeFijo(*this, QStringLiteral("Agregar nuevo Cliente-Proveedor"));

    tlb->setObjectName(QStringLiteral("tlb"));
    tlb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tlb->setIconSize(QSize(24, 24));
    botones[1] = tlb->addSeparator();
    const char* titulos[] = {"Guardar", "Salir"};
    for (int indice = 2; indice <= 3; ++indice) {
        botones[indice] = tlb->addAction(QString::fromUtf8(titulos[indice - 2]));
        botones[indice]->setObjectName(QStringLiteral("tlb%1").arg(indice));
        connect(botones[indice], &QAction::triggered, this, [this, indice] { tlb_ButtonClick(indice); });
    }

    // Only the panel's two field frames belong to a quick addition: its
    // result list and buttons lie outside the window.
    pnlCliente->grdCliente->hide();
    for (QPushButton* boton : pnlCliente->btnCliente) boton->hide();
    pnlCliente->staClientes->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tlb);
    layout->addWidget(pnlCliente, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
}

void frmNuevoCliente::Load() {
    // Shown modal, it still belongs to the company it opened for.
    VincularAEmpresa(*this);
    CentrarFormulario(*this);
    pnlCliente->RealizarAccion(PanelCliente::kNuevo);
    botones[2]->setIcon(Icono(QStringLiteral("guardar")));
    botones[3]->setIcon(Icono(QStringLiteral("salir")));
    ui::SetMousePointer(ui::vbDefault);
}

void frmNuevoCliente::tlb_ButtonClick(int indice) {
    if (indice == 2) {
        const QString mostrado = pnlCliente->txtCliente[0]->text().trimmed();
        pnlCliente->RealizarAccion(PanelCliente::kGuardar);
        if (!pnlCliente->DatosCorrectos()) return;
        // The code shown was taken meanwhile (another desk): the record went
        // in under the next one, which the user must know to type it in the
        // voucher, since the window closes now.
        const QString guardado = pnlCliente->txtCliente[0]->text().trimmed();
        if (guardado != mostrado) {
            const bool proveedor = pnlCliente->Cliente_Proveedor() != 0;
            ui::MsgBox((proveedor ? QStringLiteral("El proveedor se guardó con el código %1, no con el %2 que se mostraba:")
                                  : QStringLiteral("El cliente se guardó con el código %1, no con el %2 que se mostraba:"))
                               .arg(guardado, mostrado) +
                           ui::vbCrLf +
                           QStringLiteral("el código %1 se asignó desde otra computadora mientras usted cargaba los datos.").arg(mostrado),
                       ui::vbInformation, QStringLiteral("Código asignado"));
        }
        Descargar();
    } else if (indice == 3) {
        Descargar();
    }
}

}  // namespace qolta
