#pragma once
// The imputation accounts of the current company (table cuentasimputacion of
// the company database): the accounts every amount row of a voucher is
// imputed to, each with the VAT rate the entry panel applies to its rows.
// One class serves both books: hosted fourth in the list bar of both VAT
// windows as "pnlImputacion", the purchase window's instance in mode 0
// ("Compra"), the sales window's in mode 1 ("Venta"); an instance sees and
// writes only the accounts of its own type. Codes are unique over both types
// and stored without blanks around them.
//
// The edit frame is enabled only between new or modify and a stored save or
// cancel. Writes go through Pelmora's ActividadesABM; after each write the
// entry panel of the same window lists the accounts again, so the change can
// be chosen at once. An account that stored vouchers name is not deleted:
// that test and the delete run together after the question. An update
// writes only what its user changed, and an update or a delete acts only on
// the account as it was read; a save checks, where it writes, that the
// chosen rate is still there.

#include "masterdata/escrituramaestra.h"
#include "shell/panelhospedado.h"

#include <QString>
#include <cstdint>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace grid {
class Grilla;
}

namespace qolta {

class PanelImputaciones : public PanelHospedado {
    Q_OBJECT
public:
    // Fills the rate list and shows the last account of the mode's type.
    explicit PanelImputaciones(std::int16_t compraVenta = 0, QWidget* parent = nullptr);

    // 0 purchases ("Compra"), any other value sales ("Venta"). Setting it
    // shows nothing new by itself.
    std::int16_t Compra_Venta() const { return compraVenta_; }
    void SetCompra_Venta(std::int16_t valor) { compraVenta_ = valor; }

    // 0 new, 1 save, 2 modify, 3 delete, 4 print, 5 search, 6 cancel.
    void RealizarAccion(std::int32_t accion) override;

    void HabilitarCtles();
    void DeshabilitarCtles();

    // Loads the account of the grid's current row into the fields.
    void grdImputacion_DblClick();
    // Opens the import of accounts of this type from another company.
    void cmdImputacion_Click();

    // 0 the edit frame, 1 the search results.
    QGroupBox* fraImputacion[2] = {};
    // 0 the code, 1 the name.
    QLineEdit* txtImputacion[2] = {};
    // 0 and 1 the boxes' captions, 2 the rate's.
    QLabel* lblImputacion[3] = {};
    // The rates: description shown, IdTasa as the item's data; typing
    // chooses by the beginning, within the list.
    QComboBox* cbo;
    grid::Grilla* grdImputacion;
    QPushButton* cmdImputacion;
    QStatusBar* stbarImputaciones;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // "Compra" or "Venta", as stored in Tipo.
    QString TipoCuenta() const;
    void AccionNuevo();
    void AccionModificar();
    void AccionCancelar();
    void AccionGuardar();
    // The highest code that reads as a whole number, plus one; "1" when there
    // is none, "0" when the query fails.
    QString CodigoNuevaImputacion();
    bool DatosImputacionesCorrectos();
    void AgregarRegistro();
    void ActualizarRegistro();
    // Name and rate id as they go into SQL.
    ValoresSQL ValoresCuenta();
    // Inside the save's transaction: whether the rate (0: none) is still there.
    bool TasaVigente(std::int32_t idTasa);
    // The chosen rate is gone: said, and the list read again.
    void RechazarTasaInexistente();
    // The account changed since it was read: said, and shown as it is now.
    void RechazarCambioAjeno(const QString& texto, const QString& codigo);
    // The code stored for a code typed or shown: the code itself when stored
    // so, else the one stored with other blanks around it; nothing when no
    // account has it. Errors reach the caller.
    std::optional<QString> CodigoGuardado(const QString& codigo);
    void RecargarCuentasDeEntrada();
    void AccionEliminar();
    // True when a stored voucher names the account, as an amount row's or as
    // the header's internal-tax or VAT-perception account.
    bool CuentaEnComprobantes(const QString& codigo);
    void AvisarCuentaEnUso();
    void AccionBuscar(bool silenciosa);
    void CargarCuenta(const RegistroLeido& cuenta);
    // The account of that stored code, read and shown; false when none has it.
    bool MostrarCuenta(const QString& codigo);
    void SeleccionarTasa(std::int32_t idTasa);
    void ListarTasas(std::int32_t idElegida);
    // The id of the rate chosen, 0 when none; a text left in the box that
    // names no rate first goes back to the chosen one.
    std::int32_t TasaElegida();
    bool FiltrarComboDeTasas(QEvent& evento);
    void MostrarUltimaImputacionCargada();
    void ImprimirListado();

    std::int16_t compraVenta_;
    bool modificando_ = false;  // the save updates the account shown, else inserts
    RegistroLeido leido_;       // the account shown, as stored when it was read
    RegistroLeido mostrado_;    // the account shown, as its fields gave it then
};

}  // namespace qolta
