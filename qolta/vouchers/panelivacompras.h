#pragma once
// The voucher entry panel: one class serves both VAT books. In purchase mode
// (Compra true) the counterpart is the supplier, in sales mode the customer.
// The user types one voucher after the other: its header (type, letter, point
// of sale, number, date, dollar and import data), the counterpart's code and
// the amount rows of the grid; the panel computes VAT and totals, checks and
// stores the voucher and prepares the next one.
//
// States: closed (frames, buttons and check boxes disabled; after
// DeshabilitarCtles the grid too; the fields keep their contents), open with
// nothing pending (action 0, or a voucher just stored) and open with changes
// pending (the user changed the amount grid). Action 1 only closes an entry
// with nothing pending; with changes pending it checks and stores the voucher
// as "Siguiente comprobante" does. A stored or cancelled voucher, or an entry
// closed without storing, leaves nothing pending; a voucher without amounts
// whose header nobody typed since is nothing to store.
//
// Keys reach the panel before its controls, grid cell editors included:
// Alt+S ("Siguiente comprobante") and Alt+L ("Limpiar") act once, when the
// letter is let go, from any control; Enter in a box or in the voucher type
// combo moves to the next control; the type combo completes the typed text
// against its list; the code box takes digits only; the percentage box and
// the amount, rate and VAT cells take digits and the decimal comma ('.' gives
// ','), the cells also '-' in sales vouchers other than credit notes; F2, F3
// and F4 let go in the code box search by name, add a counterpart, search by
// CUIT. Leaving the point of sale and number boxes pads a number with zeros
// (four digits; eight, or six for Z closings), leaving the letter box
// upper-cases it, leaving the code box looks the counterpart up.
//
// Every failure of a handler goes to the error reporter with a tag naming the
// procedure; nothing escapes to the host window.

#include "com/variant.h"
#include "shell/ayudantes.h"
#include "shell/panelhospedado.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace grid {
class Grilla;
struct EditKeyPressArgs;
struct ValidateEditArgs;
}  // namespace grid

namespace ui {
class DTPicker;
}

namespace qolta {

struct ComprobanteAGuardar;
struct FilaDeImporte;
struct ImportesDelComprobante;

class PanelIVACompras : public PanelHospedado {
    Q_OBJECT
public:
    // Data columns of the amount grid.
    static constexpr int kImporte = 1;
    static constexpr int kTipoImporte = 2;
    static constexpr int kCuenta = 3;
    static constexpr int kTasa = 4;
    static constexpr int kIvaInscripto = 5;
    static constexpr int kIvaNoInscripto = 6;
    // The typed characters a totals box takes.
    static constexpr int kLargoTotal = 12;

    explicit PanelIVACompras(QWidget* parent = nullptr);
    ~PanelIVACompras() override;

    // True: purchase mode; false: sales (the mode a new panel has). Setting
    // another mode brings the panel into it: the counterpart frame's caption,
    // the import box (purchases only), "Totales especiales" (purchases only)
    // and the lists of that book.
    bool Compra() const { return compra_; }
    void SetCompra(bool compra);
    // VAT rate in percent for registered taxpayers of the current
    // counterpart: the supplier's in purchases, the company's in sales.
    double TasaIVAInscriptoProveedor() const { return tasaIVAInscriptoProveedor_; }

    // 0 opens an entry, 1 ends it (storing the voucher when the amounts were
    // changed), 5 looks up the period of a voucher number, 6 cancels the
    // entry; any other code is ignored. Every action but the cancel first
    // takes the cell being typed, as Enter takes it, and does nothing when
    // the cell refused it (DatosCorrectos false); the cancel drops it.
    void RealizarAccion(std::int32_t accion) override;
    // Prepares the next voucher: unless "Mantener importes" is ticked the
    // totals, the dispatch number and the amounts are cleared (one empty row
    // left); the header stays. The host calls it after a successful save.
    void LimpiarControles();
    // Disables the frames, buttons, check boxes and the grid (a cell edit in
    // progress is accepted first).
    void DeshabilitarCtles();
    // Reload the voucher type list, and the grid's amount type and account
    // lists of the book (the type and account panels call them after a write).
    void LlenarCboTiposComp();
    void LlenarComboBeeGrid();

    // The voucher number as it is stored and compared: the letter, the point
    // of sale in four digits and the number in eight (six for a Z closing),
    // without separators ("A000100000123"); a sales range "57/59" has its
    // first number padded so ("B000300000057/59"); a point of sale or number
    // that is not a number goes in as typed.
    QString NumeroComprobante() const;

    // The controls, grouped by field number as the system names them.
    // Boxes: 0 percentage, 1 exchange rate, 2 counterpart code, 3 to 10 the
    // totals (net taxed, exempt, internal tax, VAT registered, VAT
    // unregistered, retention, perception, voucher total), 11 letter, 12 point
    // of sale, 13 number, 14 customs dispatch number.
    QLineEdit* txtIVA[15] = {};
    // Labels that carry data: 5 the counterpart found, 12 the caption of the
    // dispatch number box (shown with it). The other elements stay empty.
    QLabel* lblIva[13] = {};
    // Frames: 0 "Comprobante", 1 the counterpart, 2 "Totales comprobante",
    // 3 "Tipo calculo".
    QGroupBox* fraIVACompra[4] = {};
    // Calculation modes: 0 "Netos", 1 "Totales comúnes", 2 "Totales
    // especiales", 3 "Cigarrillos".
    QRadioButton* opt[4] = {};
    // 0 "Siguiente comprobante", 1 "Limpiar".
    QPushButton* btnIVACompras[2] = {};
    // 0 "Mantener importes", 1 "Autonumerar".
    QCheckBox* chkIVA[2] = {};
    QComboBox* cboIvaCompras = nullptr;
    ui::DTPicker* dteIVACompras = nullptr;
    QCheckBox* chkDolar = nullptr;
    QCheckBox* chkImportacion = nullptr;
    grid::Grilla* grdImporte = nullptr;
    QStatusBar* staIVACompras = nullptr;

protected:
    // Focus arriving at and leaving the panel's boxes.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    friend class PruebaPanelIVACompras;
    // The amount computations' own steps, and the class their tests use to
    // set the counterpart and read its rates.
    friend class PruebaCalculosIVA;
    static double CalcularPorcentaje(double valor, double porcentaje);
    static double CalcularDiferencia(double total, double a, double b);
    // "Cigarrillos": a voucher total split by the percentage box into the
    // net, its VAT and an internal tax row appended with the rest.
    void DividirTotalCigarrillos(int fila);
    // A Z closing's total split with the VAT typed in its row, at that rate.
    void DividirCierreZ(int fila, double tasa);
    // The parts of a Z closing's total: the net of the VAT typed at the
    // rate, and the exempt rest; nothing when the total cannot hold them
    // (a part of the other sign). The rate is not 0.
    struct PartesZ {
        double neto = 0, iva = 0, resto = 0;
    };
    static std::optional<PartesZ> PartesCierreZ(double total, double iva, double tasa);
    static void AvisarIvaDeCierreZ();
    class FiltroTeclas;

    void ConstruirControles();
    void ConstruirGrilla();
    void AplicarModo();
    QList<QAbstractButton*> Opciones() const;
    int IndiceDeCaja(const QObject* objeto) const;

    // Keys, focus, buttons, combo, options and check boxes.
    bool PreverTecla(QWidget* receptor, QKeyEvent* evento);
    void TeclaSoltadaEnCodigo(int tecla);
    void EntrarEnControl(QWidget* control);
    void SalirDeCaja(int indice);
    void SiguienteComprobante();
    void Limpiar();
    void ElegirTipoComprobante();
    void ElegirModoCalculo(int indice);
    void TildarDolar(bool tildado);
    void TildarImportacion(bool tildado);

    // The grid's events.
    void ValidarEdicion(grid::ValidateEditArgs& args);
    void TerminarEdicion();
    // Whether a row other than `fila` holds an internal tax (an amount of
    // that type): one per voucher, on the row that holds it.
    bool ImpuestoInternoCargado(int fila) const;
    // The VAT and surcharge cells of a row emptied where the row can carry
    // none: a type other than net taxed, or a VAT the panel computed from an
    // amount that is gone. A VAT the user typed beside no amount stays, for
    // the save to name.
    void QuitarIvaSinImporte(int fila);
    void TeclaEnCelda(grid::EditKeyPressArgs& args);

    void HabilitarCtles();
    void CancelarComprobante();
    // The grid's current cell made row 1's amount, where a voucher's first
    // key typed into the grid belongs (the grid keeps the cell of its last
    // edit otherwise, and a figure would land in the rate or VAT of row 1).
    void IrAlPrimerImporte();
    // Turns the grid's amounts, VAT and surcharges typed in dollars into
    // pesos at the rate of the exchange rate box, and the totals with them;
    // an empty box converts nothing. A cell converted once stays in pesos
    // (a save refused after the conversion and tried again, or amounts kept
    // for the next voucher) until the user types it again: a VAT typed again
    // is converted alone, and what a computation writes is in the currency
    // of the amount it comes from.
    // False, with a message and nothing converted, when the rate is not a
    // number above 0.
    bool ConvertirImportesDolar();
    // The supplier's newest purchase voucher as the rows of the grid: its
    // accounts and amount types with zero amounts.
    void BuscarUltComprobanteCargado(std::int32_t codigoProveedor);
    // The id of a voucher type from its description; 0 when none has it.
    // The rate of an imputation account (Empty for no account, 0 when it has
    // none); the id goes into SQL as the text it is.
    com::Variant TasaRelacionadaImputacion(const QString& idCuenta);
    // A text that reads as a number, zero-padded to that many digits (never
    // cut); any other text as it is.
    static QString ConCeros(const QString& texto, int cifras);
    // The number box's text as it is stored: a number padded as ConCeros
    // does, eight digits or six for a Z closing; a range of sales numbers
    // "from/to" with its first number so padded, when that fits the box.
    QString NumeroConCeros(const QString& texto) const;

    // The save ("Siguiente comprobante"). GuardarComprobante stores the
    // voucher shown in one transaction and prepares the next one, leaving
    // its outcome in DatosCorrectos; nothing is stored and the fields stay
    // after a duplicate number, a refusal or a failure (the user is told).
    // ComprobanteDelPanel gives the values to store as the grid and the
    // boxes hold them (in pesos: a dollar voucher is converted in the grid
    // first); false, with a message, when a voucher-total row is still in
    // the grid. IncrementarNroComprobante advances the number box by one (its
    // leading digits).
    void GuardarComprobante();
    bool ComprobanteDelPanel(ComprobanteAGuardar& comprobante);
    // The header and amounts on screen as a save would store them, without
    // a word; the amount rows' reading is left in `importes`.
    ComprobanteAGuardar ComprobanteEnPantalla(ImportesDelComprobante& importes) const;
    // The amount rows as their cells hold them, and read as stored.
    std::vector<FilaDeImporte> FilasDeLaGrilla() const;
    ImportesDelComprobante ImportesDeLaGrilla() const;
    // Action 1 with nothing typed since the last save: with the amounts
    // kept, a voucher on screen that is not the one stored (its number
    // advanced or changed) is stored or left only as the user says. False
    // when the user chose to go on typing.
    bool CerrarSinGuardar();
    // No amount row and no internal tax in the grid, and no row left
    // incomplete: a voucher with nothing to store but its header.
    bool SinImportes() const;
    // Whether "Siguiente comprobante" has a voucher to store: one with
    // amounts, or one whose header the user typed or changed since the last
    // save or cancel (a cancelled invoice is a voucher too). An untouched
    // voucher without amounts (the number the auto-number advanced to) is
    // none.
    bool HayComprobanteQueGuardar() const;
    // The voucher on screen is done with (stored, cancelled, or the entry
    // closed without storing): nothing of it is pending for the next action.
    void ComprobanteTerminado();
    void IncrementarNroComprobante();

    // The amount computations: a row's VAT and surcharge, the splits of the
    // calculation modes, the eight totals boxes, and the rates they use.
    void CalcularMontoTotal();
    // A row's computation as an edit end of the row runs it (its VAT, or the
    // split of the calculation mode `modo`), keeping track of what it wrote:
    // the cells it wrote are in the currency of the row's amount, and a VAT
    // it wrote is no longer one the user typed.
    void CalcularFila(int fila, int modo);
    // The calculation mode a row's amount was read in: the mode chosen when
    // its amount or type was last typed. A mode chosen later is for the
    // amounts typed after it; the rows already typed keep their reading.
    int ModoDeFila(int fila);
    // The rows computed again for the counterpart found by the last lookup,
    // when it is not the one they were computed for: every net row's VAT
    // and surcharge are what typing the row now, in the mode it was read
    // in, would give; a VAT the user typed and the rows a split made (whose
    // VAT comes from the total) stay.
    void RecalcularParaContraparte();
    void CalcularMontoIVA(int fila);
    void CalcularMontoIVAVentas(int fila, int modo);
    // The rate a sales row's VAT is worked out at: its own, else the company's.
    double TasaDeVentas(int fila) const;
    // A Z closing split again from the total it was split from, with the VAT
    // typed anew into its net row.
    void DividirDeNuevoCierreZ(int fila);
    void RealizarCalculosEspecialesIVA(int fila, int modo);
    // A row read anew has no VAT or surcharge but what its computation
    // gives: VaciarIva empties both cells and gives what they held, and
    // DevolverIvaSinCalcular puts that back where the computation wrote
    // neither (the row's mode, the VAT positions or the voucher type compute
    // no VAT for it), so reading a net again never empties its VAT.
    struct IvaDeFila {
        com::Variant inscripto, noInscripto;
    };
    IvaDeFila VaciarIva(int fila);
    void DevolverIvaSinCalcular(int fila, const IvaDeFila& antes);
    // A net a split left, chosen as a voucher total again before its amount
    // was typed anew, is the total it was split from again: the split is
    // made again from that total, never from its net.
    void VolverAlTotal(int fila);
    // An amount typed into a pre-filled net row in a total mode of the
    // purchase book is the voucher's total, as that mode reads amounts: the
    // row becomes a voucher total, which the mode splits. The pre-fill chose
    // that type, not the user.
    void TotalEnFilaPrecargada(int fila, int modo);
    void BuscarTasasProveedor();
    void BuscarTasasEmpresa();
    // The counterpart lookup, the searches and the check before a save.
    // Shows the counterpart of the code typed in the label and keeps its VAT
    // position; a code that matches none, or is no number, empties the label.
    // In purchases a supplier found may pre-fill the grid, when `precargar`.
    // False when the lookup failed (the error reporter has told).
    bool BuscarDatosProveedor(bool precargar);
    // What leaving the code box does: the lookup, then the rates of the
    // counterpart found. False when either failed (the error reporter has
    // told); the code is then taken as not yet looked up.
    bool BuscarContraparteDelCodigo(bool precargar);
    // F2 and F4: the shared search prompt and result list; the code chosen
    // goes into the code box.
    void BuscarProveedorPorDescripcion();
    void BuscarProveedorPorCUIT();
    void BuscarContraparte(const QString& titulo, const QString& columna, const QString& etiqueta);
    // Action 5: the periods of the vouchers whose number contains a text,
    // in the result list left open beside the panel.
    void BuscarPeriodoComprobante();
    // In order: the number, the rules of Comprobantes (whose duplicate test
    // finds the number in any form, as the modification window stores it
    // too), and last a code that names no counterpart; the first that fails
    // tells the user, takes the focus to its field and answers false.
    bool DatosComprobanteCorrecto();
    // Whether the pre-fill may replace the grid: for another supplier, or
    // while no amount has been typed. Leaving the code box again (after a
    // refused save, say) must not wipe the amounts typed for this supplier.
    bool PuedePrecargar(std::int32_t codigoProveedor) const;
    std::int32_t proveedorPrecargado_ = 0;
    // The code box's text at its last lookup: a save looks up a code typed
    // since (Alt+S from the box, a code a search put there), so the checks
    // and the stored voucher name the counterpart the box shows.
    QString codigoBuscado_;
    // The counterpart the label showed before a lookup of the same code found
    // another one there (another desk deleted it and gave its code to a new
    // one, or changed it): the label now shows the new one, and the next save
    // is refused naming the former, so that a voucher typed for one is never
    // stored for the other unseen (the lookup may run as the save's click
    // takes the focus from the box). "" when nothing changed under the label.
    QString contraparteReemplazada_;
    // F3: the quick-add window, on a supplier in purchases and a customer in
    // sales.
    void MostrarNuevoCliente();

    bool compra_ = false;
    double tasaIVAInscriptoProveedor_ = 0;
    double tasaIVANoInscriptoProveedor_ = 0;
    double tasaRetencionProveedor_ = 0;
    std::int32_t posicionIVAProveedor_ = 0;
    std::int32_t idTipoComprobante_ = 0;
    bool buscandoProveedor_ = false;
    bool sinCambiosPendientes_ = true;
    // The user typed or changed the header (a box, the type, the date, the
    // dollar or import box) since the last save or cancel.
    bool cabeceraTecleada_ = false;
    // A save was refused for a type gone: until the voucher is done, the
    // type chosen again leaves the amount rows as they are.
    bool conservarFilasAlElegirTipo_ = false;
    // The account of the internal tax row (the tag of the internal tax box),
    // as the totals last read it from the rows.
    QString cuentaImpuestoInterno_;
    // The last voucher stored from this panel, as stored.
    std::unique_ptr<ComprobanteAGuardar> ultimoGuardado_;
    // Amount rows by their grid identity: those a split of the calculation
    // modes left (not split again unless their amount or type is typed
    // again), with the row each split appended for its rest (used again by
    // the next split of the row); those whose VAT the user typed; and the
    // amount, VAT and surcharge cells already in pesos (not converted again).
    std::uint64_t IdDeFila(int fila) const;
    // The row that holds a split's rest: the one appended by the row's last
    // split while it is still in the grid, else one appended now.
    int FilaDelResto(int fila);
    // The row of that identity; 0 when it is no longer in the grid.
    int FilaDeId(std::uint64_t id) const;
    QSet<std::uint64_t> filasDivididas_;
    QHash<std::uint64_t, std::uint64_t> restoDeFila_;
    QSet<std::uint64_t> filasIvaTecleado_;
    QSet<std::pair<std::uint64_t, int>> celdasEnPesos_;
    // The mode each row's amount was read in (ModoDeFila), and the total a
    // Z closing's net row was split from.
    QHash<std::uint64_t, int> modoDeFila_;
    QHash<std::uint64_t, double> totalCierreZ_;
    // The total each split row was split from.
    QHash<std::uint64_t, double> totalDividido_;
    // The rows of the supplier's pre-fill whose amount type nobody chose since.
    QSet<std::uint64_t> filasPrecargadas_;
    // The cell the grid's last accepted edit changed (the edit end reads it).
    // OmitirCalculoFila belongs to that one edit: a VAT typed by hand in a
    // row is kept by the edit end of that cell, and after it only by edits
    // of the row that change nothing.
    struct Edicion {
        std::uint64_t fila = 0;
        int col = 0;
        bool cambio = false;
        bool omitirCalculoFila = false;
    };
    Edicion ultimaEdicion_;
    // The counterpart the amount rows were computed for: its VAT position
    // and the rates loaded with it (all a row's computation reads of it).
    struct Contraparte {
        std::int32_t posicion = 0;
        double tasas[3] = {};
        bool operator==(const Contraparte&) const = default;
    };
    Contraparte ContraparteActual() const;
    Contraparte contraparteDeLasFilas_;
    // Controls being disabled: the focus leaving a box is no user's leave.
    bool cerrando_ = false;
    TeclaAltAlSoltar teclaAlt_;
    FiltroTeclas* filtroTeclas_ = nullptr;  // owned by the panel
};

}  // namespace qolta
