#pragma once
// The modification window of one stored voucher: header, counterpart and
// amount rows, edited and saved in one transaction. The VAT book sets the
// book and the voucher, then shows it modeless.
//
// The grid shows the voucher's amount rows (net taxed, exempt, retentions,
// perceptions) and, after them, the internal tax and the IVA perception that
// the header holds, as rows of their own ("Impuesto Interno", "Percepción
// IVA"). Nothing is computed but the total. A row deleted in the grid is
// deleted from the database at once, without a question (the header's
// internal tax is set to 0), and the VAT book, when open, shows its list
// again. Every other edit reaches the database with "Guardar": the header
// fields and the rows the user changed, and the new rows, go in one
// transaction, then the voucher is loaded again and the book refreshed. A
// credit note's amounts are stored negative, whatever was typed.
//
// Another desk may change the voucher while it is shown here. The save
// writes nothing over what it changed: when what the save would write (a
// header field, a row, or the type whose sign the amounts carry) is no
// longer stored as the window read it, nothing is stored, the user is told,
// and the window shows the voucher as it is stored now.

#include "ui/formulario.h"

#include "com/variant.h"
#include "vouchers/comprobanteleido.h"
#include "vouchers/importesdelcomprobante.h"
#include "vouchers/panelivacompras_guardar.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class QToolBar;

namespace ado {
class Recordset;
}
namespace grid {
class Grilla;
struct BeforeDeleteArgs;
struct BeforeEditArgs;
struct ValidateEditArgs;
struct EditKeyPressArgs;
}  // namespace grid
namespace ui {
class DTPicker;
}

namespace qolta {

class EmpresaDeVentana;

class frmComprobantes : public ui::Formulario {
    Q_OBJECT
public:
    // Data columns of grdNG.
    static constexpr int kId = 1;
    static constexpr int kMonto = 2;
    static constexpr int kTipo = 3;
    static constexpr int kIvaInscripto = 4;
    static constexpr int kIvaNoInscripto = 5;
    static constexpr int kImputacion = 6;
    static constexpr int kActualizar = 7;

    frmComprobantes();

    // True: purchase vouchers and suppliers; false: sales and customers.
    void COMPRAS(bool compras);
    bool COMPRAS() const { return compras_; }
    // A value above 0 is kept and that voucher is loaded at once.
    void CodigoComprobante(std::int32_t codigo);
    std::int32_t CodigoComprobante() const { return codigo_; }
    // Whether the last load found the voucher (it may have been deleted,
    // from another desk, after the book listed it).
    bool ComprobanteHallado() const { return idHallado_ != 0; }

    // The grid's amount-type and account lists (the accounts of the book).
    void LlenarComboBeeGrid();
    // Appends the stored amount rows of the voucher to the grid.
    void BuscarImportesComprobante();

    // The text of status panel 1 (hints and the progress of a save).
    QString TextoDeEstado() const;

    QToolBar* tlb;
    QAction* btnGuardar;  // toolbar button 2
    QAction* btnSalir;    // toolbar button 3
    // 0 "Comprobante", 1 the counterpart, 2 "Importes comprobante".
    QGroupBox* fraComprobante[3] = {};
    QComboBox* cboComprobante;
    // 0 counterpart code, 3 voucher total (display only), 4 voucher number;
    // 1 and 2 stay null.
    QLineEdit* txtComprobante[5] = {};
    ui::DTPicker* dteComprobante;
    // 3 the code's caption, 4 the counterpart found; the others stay null.
    QLabel* lblComprobante[5] = {};
    grid::Grilla* grdNG;
    QStatusBar* staComprobantes;

protected:
    void Load() override;
    bool KeyDown(QKeyEvent& evento) override;
    bool KeyUp(QKeyEvent& evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The tests fill the grid from a query of their own.
    friend class PruebaFrmComprobantes;
    void CargarImagenesBarra();
    void AnchoParaLaGrilla();
    void BuscarDatosComprobante();
    void MostrarDatosComprobante(ado::Recordset& rs);
    // Appends a row per record of the query: id, amount, type, VAT (net
    // taxed rows only, 0 for the others) and account. A column the query
    // lacks leaves its cell and the fill goes on; a closed connection ends
    // the fill quietly; any other error is raised again from "LlenarGrilla".
    void LlenarGrilla(const QString& sql);
    // A row appended at the end with those cells.
    int AgregarFila(const std::vector<com::Variant>& celdas);
    void CalcularTotalComprobante();
    // The grid's current cell made row 1's amount.
    void IrAlPrimerImporte();
    void BuscarDatosProveedorCliente();
    void BuscarClientesPorDescripcion();
    void SalirDeCodigo();
    void MostrarEstado(const QString& texto);

    // The grid's editing rules.
    void grdNG_BeforeEdit(grid::BeforeEditArgs& args);
    void grdNG_ValidateEdit(grid::ValidateEditArgs& args);
    void grdNG_AfterColUpdate(int fila, int col);
    void grdNG_EditKeyPress(grid::EditKeyPressArgs& args);
    void grdNG_BeforeDelete(grid::BeforeDeleteArgs& args);

    // "Guardar": checks, the one transaction, the voucher loaded again.
    void Guardar();
    bool DatosComprobanteCorrecto();
    // Every row to store has an amount, a type and an account; one internal
    // tax at most. The first fault is told and answers false.
    bool FilasCorrectas();
    enum class Guardado {
        Si,
        Fallido,         // told and rolled back; the edits stay
        Inexistente,     // what it meant to change is gone (told)
        OtroEscritorio,  // changed by another desk since it was read (not told yet)
    };
    Guardado ActualizarComprobantes();
    // Writes the rows the save writes; `filas` are the ids of the stored ones.
    void ActualizarImportesComprobantes(std::int32_t tipoComprobante, const std::vector<QString>& filas);
    // What the save writes that names other records: the type and the
    // counterpart when given (changed), the internal tax's account, and the
    // accounts of the new rows and of the stored rows in `filas`.
    NombradoPorComprobante LoNombradoAlGuardar(std::optional<std::int32_t> tipo, std::optional<std::int32_t> contraparte,
                                               const QString& cuentaInterno, const std::vector<QString>& filas) const;
    // After a save refused for what another desk renamed or deleted: the
    // list of the field named by the error read again, and the focus there.
    void ListasLeidasDeNuevo(std::int32_t error);
    // "Comprobante modificado": another desk changed it, nothing was stored.
    void AvisarCambioDeOtroEscritorio();
    // An amount, VAT or internal tax as the voucher type stores it.
    double ConSigno(double importe, std::int32_t tipoComprobante) const;
    void RefrescarLibro();

    // One amount row as the grid shows it, in cents.
    struct ImporteMostrado {
        std::int64_t monto = 0, ivaInscripto = 0, ivaNoInscripto = 0;
        QString cuenta;
        bool operator==(const ImporteMostrado&) const = default;
    };
    ImporteMostrado Mostrado(int fila) const;
    // The grid's rows read by the entry's own rule (importesdelcomprobante.h).
    ImportesDelComprobante LeerFilas() const;
    // The header's internal tax as the rows give it (their sum, on their
    // account); none when no row of that type has an amount.
    std::optional<ImporteMostrado> ImpuestoInternoMostrado() const;
    // What the load has just shown, for the save to tell the user's changes.
    void RecordarLoMostrado(ComprobanteLeido leido);

    bool compras_ = true;
    std::int32_t codigo_ = 0;
    // The header the load found; 0 when none.
    std::int32_t idHallado_ = 0;
    // The voucher type as loaded: its sign is the one the grid shows.
    std::int32_t tipoCargado_ = 0;
    std::int32_t posicionContraparte_ = 0;
    bool numeroEditado_ = false;
    bool contraparteEditada_ = false;
    // The code whose counterpart the label shows, and the counterpart the
    // label showed before a lookup of that same code found another one (its
    // code given to a new record from another desk, say): the next save that
    // names it is refused naming the former. "" when nothing changed.
    QString codigoMostrado_;
    QString contraparteReemplazada_;
    // The voucher as the last load read it from the database, and what the
    // load showed of it: the save writes what differs from what was shown,
    // and only while the database still holds what was read.
    ComprobanteLeido leido_;
    struct {
        QString tipo, numero, contraparte;
        QDate fecha;
        std::optional<ImporteMostrado> impuestoInterno;
        std::map<QString, ImporteMostrado> filas;  // the stored rows, by id
        bool percepcionIVA = false;                // the header's, shown as a row
    } mostrado_;
    QLabel* staPanel1_;
    EmpresaDeVentana* empresa_ = nullptr;  // a child of the window
};

}  // namespace qolta
