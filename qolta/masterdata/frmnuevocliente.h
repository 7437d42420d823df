#pragma once
// "Agregar nuevo Cliente-Proveedor": stores a new customer or supplier while
// a voucher is being entered, without leaving the entry panel. It holds one
// counterpart panel, pnlCliente, opened on a new record; all checks and
// messages are the panel's. The opener sets the panel's mode (1 suppliers,
// 0 customers) after the window loads and shows it modally; nothing is
// handed back. Each opening starts afresh: "Guardar" closes the window once
// the panel has stored the record, "Salir" and the close box store nothing.

#include "ui/formulario.h"

class QAction;
class QToolBar;

namespace qolta {

class PanelCliente;

class frmNuevoCliente : public ui::Formulario {
    Q_OBJECT
public:
    frmNuevoCliente();

    // Toolbar button by index: 2 "Guardar", 3 "Salir".
    void tlb_ButtonClick(int indice);

    QToolBar* tlb;
    // 1 is an empty spacer.
    QAction* botones[4] = {};
    PanelCliente* pnlCliente;

protected:
    void Load() override;
};

}  // namespace qolta
