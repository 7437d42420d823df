#pragma once
// The counterparts of the current company: its customers (table Clientes,
// the sales vouchers) or its suppliers (table Proveedores, the purchase
// vouchers), by the mode Cliente_Proveedor: 0 customers, 1 suppliers. A
// supplier also carries three VAT rates and a retention-agent number that
// the voucher entry panel uses when it computes a purchase.
//
// Hosted second in the list bar of the sales VAT window as "pnlCliente" and
// of the purchase window as "pnlProveedor", and by the quick-add window
// frmNuevoCliente; the host forwards its toolbar as actions. Works on the
// company connection only.
//
// The edit frames are enabled between new or modify and a stored save or
// cancel. Writes go through Pelmora's ActividadesABM; an insert lists its
// values in the table's column order, which the schema keeps fixed. After an
// update or a delete the last search of the shared search prompt runs again
// without the prompt. A counterpart that vouchers name is not deleted: that
// test and the delete run together after the question. A rate deleted in a
// rate panel leaves the supplier's rate lists at once; one another desk
// deleted is refused by the save, which checks where it writes that each
// rate it writes is still there. An update writes only what its user
// changed, and an update or a delete acts only on the counterpart as it was
// read.

#include "masterdata/escrituramaestra.h"
#include "shell/panelhospedado.h"

#include <QString>
#include <cstdint>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace ado {
class Recordset;
}

namespace grid {
class Grilla;
}

namespace qolta {

class PanelCliente : public PanelHospedado {
    Q_OBJECT
public:
    // The host's mode: 0 customers, 1 suppliers.
    explicit PanelCliente(std::int32_t clienteProveedor = 0, QWidget* parent = nullptr);

    std::int32_t Cliente_Proveedor() const { return clienteProveedor_; }
    // Enables the "Tasas" frame for suppliers (disables it for customers) and
    // proposes the mode's next free code; the rate lists and the VAT button
    // stay as they are.
    void SetCliente_Proveedor(std::int32_t modo);

    // 0 new, 1 save, 2 modify, 3 delete, 4 print, 5 search by name,
    // 6 cancel, 8 search by CUIT.
    void RealizarAccion(std::int32_t accion) override;

    // Shows the counterpart of the grid's current row (a double click).
    void grdCliente_DblClick();
    // 0 "Discriminar I&VA" (suppliers), 1 "Ver Com&probantes".
    void btnCliente_Click(int indice);

    // The counterpart's vouchers whose period lies between the two periods
    // ("MM-yyyy"), by date, each with its counterpart's name, CUIT and VAT
    // position; and their amounts summed per voucher and amount type (amount,
    // VAT, amount type, voucher id). A period that is no "MM-yyyy" fails
    // with 13, type mismatch.
    void AbrirComprobantesEnElPeriodo(const QString& desde, const QString& hasta, std::int32_t codigo,
                                      ado::Recordset& rsComprobantes, ado::Recordset& rsImportes) const;

    // Frames: 0 the first fields, 1 the second, 2 "Tasas" inside frame 1.
    QGroupBox* fraCliente[3] = {};
    // Boxes: 0 code, 1 name, 2 phone, 3 e-mail, 4 gross-income number,
    // 5 retention-agent number, 6 CUIT.
    QLineEdit* txtCliente[7] = {};
    // Combos: 0 province, 1 VAT position, 2 registered, 3 unregistered and
    // 4 perception VAT rate, 5 document type.
    QComboBox* cboCliente[6] = {};
    grid::Grilla* grdCliente;
    QPushButton* btnCliente[2] = {};
    QStatusBar* staClientes;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool Proveedores() const { return clienteProveedor_ != 0; }
    // Table, key and voucher table of the mode.
    QString Tabla() const;
    QString Clave() const;
    QString TablaFacturas() const;
    QString Contraparte() const;  // "cliente" or "proveedor", for the messages

    void PrepararModo();
    void LlenarTasas();
    // The rate lists filled again after a rate was deleted elsewhere.
    void ListarTasasDeNuevo();
    std::int32_t CodigoNuevoCliente();
    // False when no counterpart has the code (code 0: the lowest code).
    bool MostrarCliente(std::int32_t codigo);
    void TomarLoMostrado(const RegistroLeido& leido);

    void AccionNuevo();
    void AccionModificar();
    void AccionCancelar();
    void AccionGuardar();
    bool ValidarInformacionCliente();
    bool NombreDuplicado(const QString& codigo);
    // The values of the statements, as they go into SQL; 13 for a province
    // or VAT position that no row has.
    struct Valores;
    Valores ValoresDelFormulario();
    void GuardarInformacionCliente();
    // Inside the save's transaction: the first rate list whose rate (of those
    // written) is gone; -1 when every one is there.
    int TasaInexistente(const Valores& v, bool soloCambiadas);
    // A rate chosen in that list is gone: said, and the lists read again.
    void RechazarTasaInexistente(int combo);
    // The counterpart changed since it was read: said, and shown as it is now.
    void RechazarCambioAjeno(const QString& texto, std::int32_t codigo);
    void ActualizarInformacionCliente();
    void EliminarCliente();
    void SalirDeCuit();

    void BuscarClientesPorDescripcion(bool silenciosa);
    void BuscarClientesPorCUIT();
    void BuscarPor(const QString& columna, bool silenciosa, const QString& titulo, const QString& etiqueta);
    void ImprimirListado();
    void BuscarComprobantesEnElPeriodo();
    void DiscriminarIVA();

    std::int32_t clienteProveedor_ = 0;
    bool modificando_ = false;  // the save updates the counterpart shown, else inserts
    RegistroLeido leido_;       // the counterpart shown, as stored when it was read
    RegistroLeido mostrado_;    // the counterpart shown, as its fields gave it then
};

}  // namespace qolta
