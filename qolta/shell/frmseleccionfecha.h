#pragma once
// The shared period-range prompt: two month pickers, a first and a last
// period. Shown modal; its button (or Enter) hides it and the caller reads
// FechaInicial and FechaFinal. There is no cancel: the close box unloads it,
// and reading it afterwards finds fresh pickers at their starting date.
// One instance: ui::Ventana<frmSeleccionFecha>.

#include "ui/formulario.h"

#include <QString>

class QPushButton;

namespace ui {
class DTPicker;
}

namespace qolta {

class frmSeleccionFecha : public ui::Formulario {
    Q_OBJECT
public:
    frmSeleccionFecha();

    // The first and the last month chosen, "MM-yyyy" ("03-2010").
    QString FechaInicial() const;
    QString FechaFinal() const;

    ui::DTPicker* dteFecha[2];
    QPushButton* cmdBuscar;

protected:
    void Load() override;
};

}  // namespace qolta
