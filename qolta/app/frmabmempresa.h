#pragma once
// The company window "Empresas del estudio contable": keeps the client
// companies of the master database (table Empresas) one at a time. New
// companies get a database of their own, copied from the template; a
// deleted company loses its database file. It works on the master
// connection only, but closes the company connection before it deletes the
// current company's file. One instance, ui::Ventana<frmABMEmpresa>, shown
// modeless from the main window.
//
// States: browse (fields disabled, "Nuevo" enabled), new and modify (fields
// enabled, "Guardar" and "Cancelar" enabled; the code box only when new).
//
// Keys (seen before the focused field): Alt+N new, G save, M modify,
// E delete, C cancel, B search, I print, each while its button is enabled;
// Alt+V closes in every state. In the postal-code box F2 searches a town by
// name and F3 opens the postal-code window. Enter moves to the next field.
//
// Before anything goes into SQL or names a file the save checks it: the CUIT
// is digits (dashes allowed after the first; a wrong check digit is only
// warned of on leaving its box, once for each text typed), the code and the folios are whole numbers,
// the rates decimal numbers ("21,5" or "21.5"), the period a real "mm-aaaa".
// A stored file name that is not a plain name inside the company folder is
// never deleted.

#include "shell/ayudantes.h"
#include "ui/formulario.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class QToolBar;

namespace qolta {

class frmABMEmpresa : public ui::Formulario {
    Q_OBJECT
public:
    frmABMEmpresa();
    ~frmABMEmpresa() override;

    // Shows the company with that code; 0 the one with the lowest code. The
    // state and the toolbar stay as they are. Failures reach the caller.
    void SetIdEmpresaAMostrar(std::int32_t id);
    // The name of the company with that CUIT; "" when there is none.
    QString RazonSocialEmpresa(const QString& cuit);
    // Adds lngNro to the current company's last sales folio (blnVentas) or
    // last purchase folio. Failures reach the caller (no current company:
    // no current record).
    void ActualizarNroFolio(bool blnVentas, std::int32_t lngNro);

    // Toolbar states: browse, edit, and the unused all-but-search state.
    void HabilitarNuevo();
    void DeshabilitarNuevo();
    void DeshabilitarBtn();

    // A toolbar button by its index (2 "Nuevo" ... 10 "Salir"), as a click.
    void tlb_ButtonClick(int indice);
    QAction* Boton(int indice) const;

    // The fields, by field number (see the table of the company record).
    QLineEdit* txtEmpresa[14];
    QComboBox* cboEmpresa[1];
    QCheckBox* chkEmpresa;
    QWidget* fraEmpresa[4];  // 2, "Tasas", sits in 1
    // Element 4: the town of the postal code (blue, hidden until it has a text).
    QLabel* lblEmpresa[5];
    QToolBar* tlb;
    QStatusBar* staIVACompras;

protected:
    void Load() override;
    void Unload(bool& cancelar) override;
    bool KeyDown(QKeyEvent& evento) override;
    bool KeyUp(QKeyEvent& evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Browse, search, delete, print (frmabmempresa.cpp).
    void CargarIconos();
    void HabilitarCtles();
    void DeshabilitarCtles();
    void MostrarEmpresa(std::int32_t codigo);
    void PasoCodigoPostal();
    void MostrarLocalidad(std::int32_t cp);
    void AccionNuevo();
    void AccionModificar();
    void AccionCancelar();
    void AccionEliminar();
    // Deletes the company's database file `ruta` ("" for none), closing the
    // company connection first when it is the current company's.
    void EliminarBaseEmpresa(std::int32_t codigo, const QString& ruta);
    std::int32_t CodigoNuevaEmpresa();
    void BuscarPorDescripcion();
    void BuscarLocalidadPorNombre();
    void ImprimirListado();
    void SalirDeCuit();
    int IndiceDeCaja(const QObject* objeto) const;

    // The save (frmabmempresa_guardar.cpp).
    void AccionGuardar();
    bool ValidarInformacionEmpresa();
    void ActualizarInformacionEmpresa();
    void GuardarInformacionEmpresa();
    // The new company's database from the template, named together with the
    // row that `insertar` stores (CrearBaseConEmpresa); "" when the template
    // is missing.
    QString CrearBaseEmpresa(const QString& cuit, const std::function<void(const QString& nombreBD)>& insertar);
    // The checked values of the fields, as they go into SQL.
    struct Valores {
        QString codigo, tasaInscr, tasaNoInscr, tasaRetencion, folioVtas, folioCpas;
        std::int32_t posicion = 0;
    };
    Valores valores_;
    // The shown company as MostrarEmpresa read it. A save in Modify writes
    // only the fields the user changed from it: what changed elsewhere
    // meanwhile (folios a final book raised, a period typed in the main
    // window's list, another desk's save) stays as stored.
    struct Leido {
        QString cajas[14];
        QString posicion;
        bool ganancias = false;
        // Its code, and what tells it from another company given that code
        // after it was deleted (a new company takes the highest code plus
        // one): its CUIT and its database file as stored, nullopt for Null.
        std::int32_t codigo = 0;
        std::optional<QString> cuit, nombreBD;
    };
    Leido leido_;
    // The SQL condition that finds the shown company's row while it is still
    // the one read (shell/maestroempresas.h).
    QString CondicionEmpresaLeida() const;
    // A last folio the user typed (box `caja`) below the stored one: she is
    // asked whether to lower it. False when she answers no: the focus goes
    // to its box.
    bool FolioAceptado(int caja, bool ventas, std::int32_t tipeado, std::int32_t guardado);
    bool Rechazar(const QString& linea1, const QString& linea2, const QString& titulo, QWidget* foco);

    bool editando_ = false;   // the shown company is being modified
    bool guardado_ = false;   // the last save stored the record
    bool mostrando_ = false;  // fields being filled or disabled: no leave checks
    // The CUIT whose wrong check digit leaving its box last warned of, in this
    // entry or modification.
    QString cuitAvisado_;
    QAction* botones_[11] = {};
    TeclaAltAlSoltar teclaAlt_;
};

}  // namespace qolta
