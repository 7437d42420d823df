#pragma once
// The shared list of search results: the caller fills grdResultadoBusq (code
// in data column 1, description in data column 2) and shows the window, modal
// or modeless. A double click or Enter in the grid hides it with the current
// row as the chosen one; Esc and the close box unload it. One instance:
// ui::Ventana<frmResultadoBusqueda>.

#include "ui/formulario.h"

#include <QString>

namespace grid {
class Grilla;
}

namespace qolta {

class frmResultadoBusqueda : public ui::Formulario {
    Q_OBJECT
public:
    frmResultadoBusqueda();

    // Data column 1 of the grid's current row; "" when there is no current
    // data row (as in a window loaded afresh after Esc).
    QString CodigoSeleccionado() const;

    grid::Grilla* grdResultadoBusq;

protected:
    void Load() override;
    void Paint() override;
};

}  // namespace qolta
