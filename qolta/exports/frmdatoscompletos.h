#pragma once
// "Datos Incompletos": the customers or suppliers whose identity-document
// type or CUIT is missing, listed so that the user types the CUITs, picks one
// document type and applies both to the ticked rows of the company database.
// The CITI export shows it modally before it writes its files. One instance,
// reached through ui::Ventana<frmDatosCompletos>.

#include "ui/formulario.h"

#include <QHash>
#include <QString>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QToolBar;

namespace ado {
class Recordset;
}
namespace grid {
class Grilla;
struct BeforeEditArgs;
struct EditKeyPressArgs;
}  // namespace grid

namespace qolta {

class frmDatosCompletos : public ui::Formulario {
    Q_OBJECT
public:
    enum Columna { kId = 1, kDenominacion, kRespAfip, kCuit, kDocumento, kMarca };

    frmDatosCompletos();

    // True lists customers (table Clientes), false suppliers (Proveedores):
    // the columns and the grid's caption are defined again for that kind.
    void MostrarClientes(bool clientes);
    bool Clientes() const { return clientes_; }
    // One row per record, from the recordset's current one to its end: id,
    // name, VAT position, CUIT and the document-type text, in that order. The
    // recordset stays the caller's.
    void MostrarDatosImcompletos(ado::Recordset& rs);
    // The grid through Tessel's grid printer; a failure is reported (tag
    // "ImprimirGrilla") with the job discarded.
    void ImprimirGrilla();

    // Toolbar buttons: 2 "Imprimir", 3 "Salir".
    void tlb_ButtonClick(int indice);
    // "Seleccionar todos": ticks or unticks every row.
    void chk_Click();
    // The apply button: the CUIT of each ticked row and the chosen document
    // type go to its record; the row turns dark green and is unticked.
    void cmd_Click();

    QToolBar* tlb = nullptr;
    QLabel* lbl = nullptr;
    QComboBox* cbo = nullptr;
    QPushButton* cmd = nullptr;
    QCheckBox* chk = nullptr;
    grid::Grilla* grd = nullptr;
    QStatusBar* staProvImputacion = nullptr;

protected:
    void Load() override;

private:
    void DefinirColumnasGrilla();
    void LlenarGrilla(ado::Recordset& rs);
    void MarcarTodos(bool marcar);
    void ActualizarSeleccionados();
    // The UPDATE of one customer or supplier: the chosen type, and the CUIT
    // only when the user changed the row's cell, and then only over the CUIT
    // the window read. Errors are reported under the kind's tag and the apply
    // step goes on. False when nothing was stored.
    bool ActualizarDatos(int fila);
    // Another desk stored another CUIT for the row since it was read.
    void AvisarCuitDeOtroEscritorio(int fila, const QString& guardado);
    // The row's record was deleted (`ahora` empty) or its code now names
    // another record, of that name.
    void AvisarRegistroReemplazado(int fila, const std::optional<QString>& ahora);
    void grd_BeforeEdit(grid::BeforeEditArgs& args);
    void grd_EditKeyPress(grid::EditKeyPressArgs& args);
    void grd_CellChanged(int fila, int col);

    QAction* botones_[4] = {};
    bool clientes_ = true;
    // Each listed record's CUIT as the window read it (by id; "" for none):
    // what the user did not change is not written back over what another
    // desk may have stored since.
    QHash<QString, QString> cuitLeido_;
};

}  // namespace qolta
