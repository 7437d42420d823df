#pragma once
// The postal-code window "Ventana Localidad": keeps the postal codes of the
// master database ([codigos postales]: cp, ciudad, provincia) on the master
// connection. The company window shows it modal with F3 in its postal-code
// box and reads nothing back: a code added or changed here is what that
// window's next postal-code lookup finds.
//
// States: idle (edit frame disabled), adding ("Nuevo") and modifying
// ("Modificar" on the code shown; the code itself stays locked). "Guardar"
// inserts or updates after its checks; "Eliminar" deletes the code shown
// once the user confirms; "Buscar" lists codes by locality through the
// shared search prompt; a double click on a listed row shows it, except
// while modifying. No write refreshes the list: it keeps the last search.
//
// Keys (seen before the focused box): Alt+N, G, M, E, C, B, I while their
// button is enabled; Alt+V closes in every state, dropping an edit. Enter
// moves to the next box; the code box takes digits only.
//
// The code is turned into a number before it goes into SQL, and the texts
// are quoted, so any locality or province name is stored and found as typed.

#include "masterdata/escrituramaestra.h"
#include "shell/ayudantes.h"
#include "ui/formulario.h"

#include <QString>
#include <cstdint>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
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

    // Toolbar buttons in their order.
    enum Boton { kNuevo = 1, kGuardar, kModificar, kEliminar, kCancelar, kBuscar, kImprimir, kVolver };

    // Toolbar states: idle (new, modify, delete, search, print, back) and
    // edit (save, cancel).
    void HabilitarNuevo();
    void DeshabilitarNuevo();

    // A toolbar button by its index (kNuevo ... kVolver), as a click.
    void tlbLocalidad_ButtonClick(int indice);
    QAction* BotonDe(int indice) const;

    // The row of that code into the boxes; without a row they keep their
    // text. The edit mode and the frame stay as they are.
    void MostrarLocalidad(std::int32_t cp);
    // Shows the code of the grid's current row, unless modifying.
    void grdLocalidad_DblClick();

    QToolBar* tlbLocalidad;
    QGroupBox* fraLocalidad;
    // 0 the locality, 1 the postal code, 2 the province.
    QLineEdit* txtLocalidad[3];
    QLabel* lblLocalidad[3];
    grid::Grilla* grdLocalidad;
    QStatusBar* staLocalidad;

protected:
    void Load() override;
    void Paint() override;
    bool KeyDown(QKeyEvent& evento) override;
    bool KeyUp(QKeyEvent& evento) override;

private:
    void AccionNuevo();
    void AccionModificar();
    void AccionGuardar();
    void AccionCancelar();
    // The checked code as it goes into SQL; false when a check failed (its
    // message shown and the focus in its box).
    bool InformacionLocalidadValida(QString& cpSQL);
    void GuardarInformacionLocalidad(const QString& cpSQL);
    void ActualizarLocalidad(const QString& cpSQL);
    // Locality and province as they go into SQL.
    ValoresSQL ValoresLocalidad() const;
    void EliminarLocalidad();
    void BuscarPorLocalidad();
    // Back to idle after a stored write or a cancel.
    void TerminarEdicion();

    bool modificando_ = false;  // the save updates the code shown, else inserts
    RegistroLeido mostrado_;    // the code as shown when its modify began
    QAction* botones_[kVolver + 1] = {};
    TeclaAltAlSoltar teclaAlt_;
};

}  // namespace qolta
