#pragma once
// The postal-code window "Ventana Localidad": the postal codes of the master
// database ([codigos postales]: CP, Ciudad, Provincia) on the master
// connection. The company window shows it modal with F3 in its postal-code
// box and reads nothing back. For now it lists the codes by town in its
// browse state; "Volver" (Alt+V) closes it.

#include "shell/ayudantes.h"
#include "ui/formulario.h"

class QAction;
class QStatusBar;
class QToolBar;

namespace grid {
class Grilla;
}

namespace qolta {

class frmLocalidad : public ui::Formulario {
    Q_OBJECT
public:
    frmLocalidad();

    QToolBar* tlbLocalidad;
    QAction* btnVolver;
    grid::Grilla* grdLocalidad;
    QStatusBar* staLocalidad;

protected:
    void Load() override;
    bool KeyDown(QKeyEvent& evento) override;
    bool KeyUp(QKeyEvent& evento) override;

private:
    TeclaAltAlSoltar teclaAlt_;
};

}  // namespace qolta
