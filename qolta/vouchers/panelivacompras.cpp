#include "vouchers/panelivacompras.h"

#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/redondeo.h"
#include "grid/grilla.h"
#include "locale/separadores.h"
#include "masterdata/frmnuevocliente.h"
#include "masterdata/panelcliente.h"
#include "shell/consultasql.h"
#include "shell/empresadeventana.h"
#include "shell/llenarcombo.h"
#include "shell/mensajeerror.h"
#include "shell/variables.h"
#include "ui/dtpicker.h"
#include "ui/filtrotexto.h"
#include "ui/formulario.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"
#include "ui/ventana.h"
#include "vouchers/ayudantescomprobantes.h"
#include "vouchers/comprobantes.h"
#include "vouchers/importesdelcomprobante.h"
#include "vouchers/panelivacompras_guardar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <algorithm>
#include <cmath>
#include <utility>

namespace qolta {
namespace {


// Amount types: the codes of column 2.
using namespace tipoimporte;

using namespace tipocomprobante;

// The percentage "Cigarrillos" proposes.
constexpr double kPorcentajeCigarrillos = 27.36;

bool EsEnter(const QKeyEvent& evento) {
    return (evento.key() == Qt::Key_Return || evento.key() == Qt::Key_Enter) &&
           (evento.modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) == Qt::NoModifier;
}

bool EsDigito(int c) { return c >= '0' && c <= '9'; }

}  // namespace

// Sees the keys of the application before their controls do and hands those
// typed in the panel to it. A key goes first to the focused widget and then,
// while ignored, up through its parents; only that first receiver counts, so
// one key is seen once.
class PanelIVACompras::FiltroTeclas : public QObject {
public:
    explicit FiltroTeclas(PanelIVACompras* panel) : QObject(panel), panel_(panel) {}

    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress && evento->type() != QEvent::KeyRelease) return false;
        if (!objeto->isWidgetType()) return false;
        auto* receptor = static_cast<QWidget*>(objeto);
        if (!panel_->isAncestorOf(receptor) || receptor != receptor->window()->focusWidget()) return false;
        try {
            return panel_->PreverTecla(receptor, static_cast<QKeyEvent*>(evento));
        } catch (const com::Error& e) {
            MostrarMensajeError(e, QStringLiteral("PanelIVACompras_KeyDown"));
            return true;
        }
    }

private:
    PanelIVACompras* panel_;
};

// ---- creation and mode ------------------------------------------------------

PanelIVACompras::PanelIVACompras(QWidget* parent) : PanelHospedado(parent) {
    ConstruirControles();
    filtroTeclas_ = new FiltroTeclas(this);
    if (qApp) qApp->installEventFilter(filtroTeclas_);
    AplicarModo();
}

PanelIVACompras::~PanelIVACompras() {
    if (qApp) qApp->removeEventFilter(filtroTeclas_);
    // The controls outlive this part of the panel while the widget goes: a
    // cell being typed commits itself as the window hides, and its signal
    // must not reach a panel that is no longer one.
    for (QObject* hijo : findChildren<QObject*>()) QObject::disconnect(hijo, nullptr, this, nullptr);
}

void PanelIVACompras::SetCompra(bool compra) {
    if (compra == compra_) return;
    compra_ = compra;
    AplicarModo();
}

void PanelIVACompras::AplicarModo() {
    fraIVACompra[1]->setTitle(compra_ ? QStringLiteral("Proveedor") : QStringLiteral("Cliente"));
    // "Totales especiales" splits purchase totals only; sales compute nothing in it.
    opt[2]->setEnabled(compra_);
    opt[3]->setEnabled(true);
    if (!compra_) chkImportacion->setChecked(false);
    chkImportacion->setVisible(compra_);
    // A panel made while no company is open has no lists to load yet.
    if (adocntEmpresaActual().State() != ado::adStateOpen) return;
    LlenarCboTiposComp();
    LlenarComboBeeGrid();
}

QList<QAbstractButton*> PanelIVACompras::Opciones() const { return {opt[0], opt[1], opt[2], opt[3]}; }

int PanelIVACompras::IndiceDeCaja(const QObject* objeto) const {
    for (int i = 0; i < 15; ++i)
        if (txtIVA[i] == objeto) return i;
    return -1;
}

// ---- public operations ------------------------------------------------------

void PanelIVACompras::RealizarAccion(std::int32_t accion) {
    try {
        if (accion == kCancelar) {
            grdImporte->CancelEdit();
        } else if (!grdImporte->EndEdit()) {
            datosCorrectos_ = false;
            return;
        }
        switch (accion) {
            case kNuevo:
                HabilitarCtles();
                cboIvaCompras->setFocus();
                break;
            case kGuardar:
                if (!sinCambiosPendientes_ && HayComprobanteQueGuardar()) {
                    SiguienteComprobante();
                } else if (CerrarSinGuardar()) {
                    ComprobanteTerminado();
                    DeshabilitarCtles();
                }
                break;
            case kBuscar: BuscarPeriodoComprobante(); break;
            case kCancelar:
                CancelarComprobante();
                DeshabilitarCtles();
                break;
            default: break;
        }
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        MostrarMensajeError(e, QStringLiteral("RealizarAccion"));
    }
}

void PanelIVACompras::ComprobanteTerminado() {
    sinCambiosPendientes_ = true;
    cabeceraTecleada_ = false;
    conservarFilasAlElegirTipo_ = false;
}

void PanelIVACompras::LimpiarControles() {
    if (!chkIVA[0]->isChecked()) {
        for (int i = 3; i <= 10; ++i) txtIVA[i]->setText(QStringLiteral("0"));
        txtIVA[14]->clear();
        cuentaImpuestoInterno_.clear();
        grdImporte->SetDataRowCount(0);
        grdImporte->SetDataRowCount(1);
        IrAlPrimerImporte();
        filasDivididas_.clear();
        restoDeFila_.clear();
        filasIvaTecleado_.clear();
        celdasEnPesos_.clear();
        modoDeFila_.clear();
        totalCierreZ_.clear();
        conservarFilasAlElegirTipo_ = false;
        filasPrecargadas_.clear();
        totalDividido_.clear();
    }
    if (txtIVA[11]->isEnabled()) txtIVA[11]->setFocus();
    staIVACompras->clearMessage();
}

void PanelIVACompras::IrAlPrimerImporte() {
    grdImporte->SetRow(1);
    grdImporte->SetCol(kImporte);
}

void PanelIVACompras::HabilitarCtles() {
    for (QGroupBox* marco : fraIVACompra) marco->setEnabled(true);
    for (QPushButton* boton : btnIVACompras) boton->setEnabled(true);
    for (QCheckBox* casilla : chkIVA) casilla->setEnabled(true);
    grdImporte->EndEdit();
    grdImporte->setEnabled(true);
    grdImporte->setFocus();
}

void PanelIVACompras::DeshabilitarCtles() {
    cerrando_ = true;
    for (QGroupBox* marco : fraIVACompra) marco->setEnabled(false);
    for (QPushButton* boton : btnIVACompras) boton->setEnabled(false);
    for (QCheckBox* casilla : chkIVA) casilla->setEnabled(false);
    grdImporte->EndEdit();
    grdImporte->setEnabled(false);
    cerrando_ = false;
}

void PanelIVACompras::CancelarComprobante() {
    chkIVA[0]->setChecked(false);
    chkIVA[1]->setChecked(false);
    LimpiarControles();
    // A cancel ends the voucher: nothing of it is left for the next "Listo".
    ComprobanteTerminado();
    datosCorrectos_ = true;
    ui::SetMousePointer(ui::vbDefault);
}

void PanelIVACompras::LlenarCboTiposComp() {
    try {
        // A list read again while a voucher is typed keeps the voucher: no
        // choice of the first type, which would empty the amount rows; it
        // keeps showing the type chosen, under the name it has now, and one
        // that is gone stays as it was shown, and the save refuses it.
        const bool releida = cboIvaCompras->count() > 0;
        const QString mostrado = cboIvaCompras->currentText();
        {
            const QSignalBlocker sinEleccion(releida ? cboIvaCompras : nullptr);
            // The first fill chooses the first type: the panel's choice, no
            // header typed by the user.
            const bool tecleada = cabeceraTecleada_;
            cboIvaCompras->clear();
            LlenarCombo(ConexionDeVentana(*this)).LlenarConTiposComprobantes(*cboIvaCompras);
            cabeceraTecleada_ = tecleada;
        }
        if (releida && idTipoComprobante_ != 0) MostrarTipoDeCodigo(*cboIvaCompras, idTipoComprobante_, mostrado);
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("LlenarCboTiposComp"));
    }
}

void PanelIVACompras::LlenarComboBeeGrid() {
    LlenarListasDeImportes(grdImporte->Columns().At(kTipoImporte), grdImporte->Columns().At(kCuenta), compra_, true);
}

// ---- keys ---------------------------------------------------------------------

bool PanelIVACompras::PreverTecla(QWidget* receptor, QKeyEvent* evento) {
    const bool pulsada = evento->type() == QEvent::KeyPress;
    // Alt+S and Alt+L: the press is kept from the control, the release acts.
    if (pulsada) {
        const QChar letra = ui::TeclaAlt(*evento);
        if (letra == QLatin1Char('S') || letra == QLatin1Char('L')) return teclaAlt_.Presion(*evento);
    } else {
        const QChar letra = teclaAlt_.Liberacion(*evento);
        if (letra == QLatin1Char('S') || letra == QLatin1Char('L')) {
            btnIVACompras[letra == QLatin1Char('S') ? 0 : 1]->click();
            return true;
        }
    }

    const int caja = IndiceDeCaja(receptor);
    if (!pulsada) {
        if (caja == 2 && !evento->isAutoRepeat()) TeclaSoltadaEnCodigo(evento->key());
        return false;
    }
    // Enter on a check box or an option button moves on as in a box: it
    // would otherwise do nothing and the next key typed would be lost there.
    if (EsEnter(*evento) && (receptor == chkDolar || receptor == chkImportacion ||
                             std::find(std::begin(opt), std::end(opt), receptor) != std::end(opt))) {
        focusNextPrevChild(true);
        return true;
    }
    if (caja < 0 && receptor != cboIvaCompras) return false;
    if (EsEnter(*evento)) {
        focusNextPrevChild(true);
        return true;
    }
    const int c = CaracterDe(*evento);
    if (c == 0) return false;
    if (receptor == cboIvaCompras) return AutoFind(*cboIvaCompras, c, false) == 0;
    if (caja == 2) return !(EsDigito(c) || c == 8);
    if (caja == 0) {
        const int tecla = TeclaDecimal(c, false);
        if (tecla == 0) return true;
        if (tecla == c) return false;
        txtIVA[0]->insert(QString(QChar(char16_t(tecla))));
        return true;
    }
    return false;
}

void PanelIVACompras::TeclaSoltadaEnCodigo(int tecla) {
    // While a search or the quick-add window works, leaving the box is no lookup.
    buscandoProveedor_ = true;
    switch (tecla) {
        case Qt::Key_F2: BuscarProveedorPorDescripcion(); break;
        case Qt::Key_F3: MostrarNuevoCliente(); break;
        case Qt::Key_F4: BuscarProveedorPorCUIT(); break;
        default: break;
    }
    buscandoProveedor_ = false;
}

void PanelIVACompras::TeclaEnCelda(grid::EditKeyPressArgs& args) {
    if (args.col != kImporte && args.col != kTasa && args.col != kIvaInscripto) return;
    // Purchases and credit notes are typed positive (a credit note is stored
    // negated); other sales vouchers may carry negative amounts.
    args.keyAscii = TeclaDecimal(args.keyAscii, !compra_ && idTipoComprobante_ != NotaDeCredito);
}

// ---- focus --------------------------------------------------------------------

bool PanelIVACompras::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn && objeto->isWidgetType()) {
        EntrarEnControl(static_cast<QWidget*>(objeto));
    } else if (evento->type() == QEvent::FocusOut && !cerrando_) {
        // A leave is the focus going to another control, not the window
        // losing it to another window or a drop-down list.
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
        const int caja = IndiceDeCaja(objeto);
        if (caja >= 0 && razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason) SalirDeCaja(caja);
    }
    return PanelHospedado::eventFilter(objeto, evento);
}

void PanelIVACompras::EntrarEnControl(QWidget* control) {
    const int caja = IndiceDeCaja(control);
    if (caja >= 0 || control == cboIvaCompras) ui::Formulario::SeleccionarTexto(control);
    if (caja == 2)
        staIVACompras->showMessage(compra_ ? QStringLiteral("F2 Buscar proveedor por descripcion | F3 Agregar proveedor "
                                                            "|F4 Buscar proveedor por CUIT")
                                           : QStringLiteral("F2 Buscar cliente por descripcion | F3 Agregar cliente "
                                                            "|F4 Buscar cliente por CUIT"));
    else
        staIVACompras->clearMessage();
}

void PanelIVACompras::SalirDeCaja(int indice) {
    try {
        staIVACompras->clearMessage();
        QLineEdit* caja = txtIVA[indice];
        switch (indice) {
            case 2:
                if (!buscandoProveedor_) BuscarContraparteDelCodigo(true);
                break;
            case 12: caja->setText(ConCeros(caja->text(), 4)); break;
            case 13: caja->setText(NumeroConCeros(caja->text())); break;
            case 11:
                if (!caja->text().isEmpty()) caja->setText(caja->text().toUpper());
                break;
            default: break;
        }
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        MostrarMensajeError(e, QStringLiteral("txtIva_LostFocus(%1)").arg(indice));
    }
}

QString PanelIVACompras::NumeroComprobante() const {
    // Blanks around a piece are no part of the number.
    return txtIVA[11]->text().trimmed().toUpper() + ConCeros(txtIVA[12]->text().trimmed(), 4) +
           NumeroConCeros(txtIVA[13]->text().trimmed());
}

QString PanelIVACompras::NumeroConCeros(const QString& texto) const {
    const int cifras = idTipoComprobante_ == CierreZ ? 6 : 8;
    // A range is read by its structure, digits "/" digits: its first number
    // is the voucher's number and is written as a single one is. A padded
    // range the box cannot hold stays as typed rather than lose its end.
    const qsizetype barra = texto.indexOf(QLatin1Char('/'));
    if (barra < 0) return ConCeros(texto, cifras);
    const QString desde = texto.left(barra), hasta = texto.mid(barra + 1);
    const auto soloDigitos = [](const QString& t) {
        return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    };
    if (!soloDigitos(desde) || !soloDigitos(hasta)) return texto;
    const QString rango = desde.rightJustified(cifras, QLatin1Char('0')) + QLatin1Char('/') + hasta;
    return rango.size() <= txtIVA[13]->maxLength() ? rango : texto;
}

QString PanelIVACompras::ConCeros(const QString& texto, int cifras) {
    const com::Variant valor(texto);
    if (texto.trimmed().isEmpty() || !com::IsNumeric(valor)) return texto;
    const double numero = com::Redondear(valor.CDbl(), 0);
    const QString digitos = QString::number(std::fabs(numero), 'f', 0).rightJustified(cifras, QLatin1Char('0'));
    return numero < 0 ? QLatin1Char('-') + digitos : digitos;
}

// ---- buttons, combo, options, check boxes --------------------------------------

void PanelIVACompras::SiguienteComprobante() {
    try {
        // The save's routines write through the company connection: a panel
        // left on a company no longer current stores nothing in another's.
        ComprobarEmpresaDeVentana(*this);
        // The amount still being typed belongs to the voucher: it is accepted
        // before the rows are computed for the counterpart and converted, and
        // one the cell refused stops the save.
        if (!grdImporte->EndEdit()) {
            datosCorrectos_ = false;
            return;
        }
        // A click again on a voucher nobody touched (the number the
        // auto-number advanced to, no amounts) stores nothing.
        if (!HayComprobanteQueGuardar()) {
            sinCambiosPendientes_ = true;
            return;
        }
        ui::RelojArena reloj;
        // The amounts typed stay the voucher's: no pre-fill from a supplier
        // looked up here; their VAT is computed for it before the checks.
        if ((txtIVA[2]->text() != codigoBuscado_ && !BuscarContraparteDelCodigo(false)) || !DatosComprobanteCorrecto()) {
            datosCorrectos_ = false;
            return;
        }
        if (chkDolar->isChecked() && !ConvertirImportesDolar()) {
            datosCorrectos_ = false;
            return;
        }
        GuardarComprobante();
    } catch (const com::Error& e) {
        datosCorrectos_ = false;
        MostrarMensajeError(e, QStringLiteral("btnIVACompras_Click(0)"));
    }
}

void PanelIVACompras::Limpiar() {
    if (!grdImporte->EndEdit()) return;
    LimpiarControles();
}

void PanelIVACompras::ElegirTipoComprobante() {
    try {
        idTipoComprobante_ = Comprobantes().CodigoTipoComprobante(cboIvaCompras->currentText());
        // A type chosen again after a save refused its type keeps the rows
        // typed for the voucher, as a type renamed meanwhile does.
        if (!conservarFilasAlElegirTipo_) {
            grdImporte->SetDataRowCount(0);
            IrAlPrimerImporte();
        }
        // The rows went: the totals boxes must not keep showing them.
        CalcularMontoTotal();
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("cboIvaCompras_Click"));
    }
}

void PanelIVACompras::ElegirModoCalculo(int indice) {
    // Only the split modes read the percentage; the box keeps its text.
    txtIVA[0]->setEnabled(indice == 2 || indice == 3);
    if (indice == 3) txtIVA[0]->setText(loc::NumberToText(kPorcentajeCigarrillos));
}

void PanelIVACompras::TildarDolar(bool tildado) {
    txtIVA[1]->setEnabled(tildado);
    if (tildado) txtIVA[1]->setFocus();
}

void PanelIVACompras::TildarImportacion(bool tildado) {
    txtIVA[14]->setVisible(tildado);
    lblIva[12]->setVisible(tildado);
    txtIVA[14]->setEnabled(tildado);
    if (tildado)
        txtIVA[14]->setFocus();
    else
        txtIVA[14]->clear();
}

// ---- the grid's events ----------------------------------------------------------

void PanelIVACompras::ValidarEdicion(grid::ValidateEditArgs& args) {
    try {
        if ((args.col == kImporte || args.col == kIvaInscripto || args.col == kIvaNoInscripto) &&
            !ImporteDeCeldaAceptado(args.newValue)) {
            args.cancel = true;
            ultimaEdicion_ = {};
            return;
        }
        const std::uint64_t id = IdDeFila(args.row);
        ultimaEdicion_ = {id, args.col, !(args.oldValue == args.newValue), false};
        switch (args.col) {
            case kTipoImporte:
                if (grid::SameStoredValue(grdImporte->CellAt(args.row, kTipoImporte).Value(), com::Variant(ImpuestoInterno)) &&
                    ImpuestoInternoCargado(args.row)) {
                    AvisarImpuestoInternoRepetido();
                    args.cancel = true;
                    ultimaEdicion_ = {};
                    return;
                }
                filasPrecargadas_.remove(id);
                break;
            case kCuenta:
                grdImporte->CellAt(args.row, kTasa)
                    .SetValue(TasaRelacionadaImputacion(grdImporte->CellAt(args.row, kCuenta).Value().ToText()));
                break;
            case kIvaInscripto:
                // A Z closing's VAT typed anew splits its total again: a VAT
                // the total cannot hold is refused, the cell keeps its value.
                if (ultimaEdicion_.cambio && totalCierreZ_.contains(id) && !compra_ && idTipoComprobante_ == CierreZ &&
                    TasaDeVentas(args.row) != 0 &&
                    !PartesCierreZ(totalCierreZ_.value(id), NumeroOCero(args.newValue), TasaDeVentas(args.row))) {
                    AvisarIvaDeCierreZ();
                    args.cancel = true;
                    ultimaEdicion_ = {};
                    return;
                }
                // A VAT typed by hand stays, but tickets and Z closings compute it again.
                ultimaEdicion_.omitirCalculoFila = idTipoComprobante_ != Tique && idTipoComprobante_ != CierreZ;
                break;
            default: break;
        }
        if (ultimaEdicion_.cambio) {
            // An amount or VAT typed anew is in the currency of the voucher.
            celdasEnPesos_.remove({id, args.col});
            if (args.col == kIvaInscripto) filasIvaTecleado_.insert(id);
        }
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("grdImporte_ValidateEdit"));
    }
}

bool PanelIVACompras::ImpuestoInternoCargado(int fila) const {
    for (int otra = 1; otra <= grdImporte->DataRowCount(); ++otra) {
        if (otra == fila) continue;
        if (grid::SameStoredValue(grdImporte->CellAt(otra, kTipoImporte).Value(), com::Variant(ImpuestoInterno)) &&
            NumeroOCero(grdImporte->CellAt(otra, kImporte).Value()) != 0)
            return true;
    }
    return false;
}

void PanelIVACompras::TerminarEdicion() {
    try {
        const Edicion edicion = std::exchange(ultimaEdicion_, Edicion{});
        int fila = edicion.fila != 0 ? FilaDeId(edicion.fila) : 0;
        if (fila == 0) fila = grdImporte->Row();
        // Whatever the edit left, complete row or not, the boxes show what a
        // save of the rows stores.
        if (fila < 1 || fila > grdImporte->DataRowCount()) {
            CalcularMontoTotal();
            return;
        }
        const std::uint64_t id = IdDeFila(fila);
        const bool enEstaFila = edicion.fila == id;
        // An amount or amount type typed anew is read in the mode chosen now,
        // as a row to split again even after a split, and with no VAT but
        // what its computation gives (a VAT the user typed stays).
        // The same value typed again is typed too: it is read in the mode in
        // force. Only the net a split left keeps its reading when its cell is
        // left unchanged: its figure is the split's, not one the user typed.
        const bool leidaDeNuevo = enEstaFila && (edicion.col == kImporte || edicion.col == kTipoImporte) &&
                                  (edicion.cambio || (!filasDivididas_.contains(id) && !totalCierreZ_.contains(id)));
        std::optional<IvaDeFila> ivaAnterior;
        if (leidaDeNuevo) {
            if (edicion.col == kTipoImporte) VolverAlTotal(fila);
            filasDivididas_.remove(id);
            totalDividido_.remove(id);
            totalCierreZ_.remove(id);
            const int modo = OpcionSeleccionada(Opciones());
            modoDeFila_.insert(id, modo);
            TotalEnFilaPrecargada(fila, modo);
            if (!filasIvaTecleado_.contains(id)) ivaAnterior = VaciarIva(fila);
        }
        QuitarIvaSinImporte(fila);
        bool completa = true;
        for (int col : {kImporte, kTipoImporte, kCuenta})
            if (grdImporte->CellAt(fila, col).Text().isEmpty()) completa = false;
        if (completa) {
            const std::int32_t tipo = grdImporte->CellAt(fila, kTipoImporte).Value().CLng();
            if (edicion.cambio && enEstaFila && edicion.col == kIvaInscripto && totalCierreZ_.contains(id))
                DividirDeNuevoCierreZ(fila);
            // An edit of the row that changed nothing (F2 and Enter, the same
            // account chosen again) leaves a VAT typed by hand as typed.
            else if ((tipo == NetoGravado || tipo == TotalComprobante) && !(enEstaFila && edicion.omitirCalculoFila) &&
                     !(enEstaFila && !edicion.cambio && tipo == NetoGravado && filasIvaTecleado_.contains(id)))
                CalcularFila(fila, ModoDeFila(fila));
        }
        if (ivaAnterior) DevolverIvaSinCalcular(fila, *ivaAnterior);
        CalcularMontoTotal();
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("grdImporte_AfterEdit"));
    }
}

void PanelIVACompras::QuitarIvaSinImporte(int fila) {
    grid::Grilla& g = *grdImporte;
    const com::Variant tipo = g.CellAt(fila, kTipoImporte).Value();
    const bool neta = tipo.IsEmpty() || tipo.IsNull() || tipo.CLng() == NetoGravado || tipo.CLng() == TotalComprobante;
    const std::uint64_t id = IdDeFila(fila);
    const bool sinImporte = NumeroOCero(g.CellAt(fila, kImporte).Value()) == 0 && !filasIvaTecleado_.contains(id);
    if (neta && !sinImporte) return;
    for (int col : {kIvaInscripto, kIvaNoInscripto})
        if (!g.CellAt(fila, col).Value().IsEmpty()) g.CellAt(fila, col).SetValue(com::Variant());
    if (!neta) filasIvaTecleado_.remove(id);
}

com::Variant PanelIVACompras::TasaRelacionadaImputacion(const QString& idCuenta) {
    try {
        if (idCuenta.trimmed().isEmpty() || idCuenta == QLatin1String("0")) return {};
        const com::Variant alicuota =
            PrimerCampo(QStringLiteral("SELECT alicuota FROM tasas,cuentasimputacion WHERE tasas.idtasa=cuentasimputacion.idtasa "
                                       "AND idcuenta=") +
                            TextoSQL(idCuenta),
                        ConexionDeVentana(*this));
        return com::Variant(NumeroOCero(alicuota));
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("TasaRelacionadaImputacion"));
        return {};
    }
}

// ---- dollars and the pre-fill ---------------------------------------------------

std::uint64_t PanelIVACompras::IdDeFila(int fila) const { return grdImporte->Rows().At(fila).Id(); }

bool PanelIVACompras::ConvertirImportesDolar() {
    const QString texto = txtIVA[1]->text();
    if (texto.trimmed().isEmpty()) return true;
    const std::optional<double> cotizacion = LeerDecimalEscrito(texto);
    if (!cotizacion || !(*cotizacion > 0)) {
        ui::MsgBox(QStringLiteral("La cotización del dólar ingresada no es válida.") + ui::vbCrLf +
                       QStringLiteral("Por favor ingrese un número mayor a cero, por ejemplo 1.250,50."),
                   ui::vbInformation, QStringLiteral("Cotización del dólar"));
        if (txtIVA[1]->isEnabled()) txtIVA[1]->setFocus();
        return false;
    }
    grid::Grilla& g = *grdImporte;
    for (int fila = 1; fila <= g.DataRowCount(); ++fila) {
        for (int col : {kImporte, kIvaInscripto, kIvaNoInscripto}) {
            const std::pair<std::uint64_t, int> celda{IdDeFila(fila), col};
            if (celdasEnPesos_.contains(celda)) continue;
            celdasEnPesos_.insert(celda);
            const com::Variant valor = g.CellAt(fila, col).Value();
            // A cell left empty stays empty: an amount not typed is no amount.
            if (valor.IsEmpty() || valor.IsNull()) continue;
            g.CellAt(fila, col).SetValue(com::Variant(com::Redondear(valor.CDbl() * *cotizacion)));
        }
    }
    CalcularMontoTotal();
    return true;
}

void PanelIVACompras::BuscarUltComprobanteCargado(std::int32_t codigoProveedor) {
    try {
        if (codigoProveedor <= 0) {
            ui::SetMousePointer(ui::vbDefault);
            return;
        }
        // The amount rows of the newest voucher in the order they were
        // stored; rows whose account no longer exists drop out of the join.
        ado::Recordset rs;
        rs.SetCursorLocation(ado::adUseClient);
        rs.Open(QStringLiteral("SELECT importescompras.TipoImporte,importescompras.IdImputacion,tasas.Alicuota,"
                               "facturascompras.ImpuestoInterno,facturascompras.IdImpInterno,facturascompras.IvaPercepcion,"
                               "facturascompras.IdImpIvaPercepcion "
                               "FROM ((importescompras INNER JOIN cuentasimputacion "
                               "ON importescompras.IdImputacion=cuentasimputacion.IdCuenta) "
                               "LEFT JOIN tasas ON cuentasimputacion.idtasa=tasas.IdTasa) "
                               "INNER JOIN facturascompras ON importescompras.IdFacturaCompra=facturascompras.IdFacturaCompra "
                               "WHERE facturascompras.IdFacturaCompra=(SELECT MAX(idfacturacompra) FROM facturascompras "
                               "WHERE idproveedor=") +
                    QString::number(codigoProveedor) + QStringLiteral(") ORDER BY importescompras.IdImporteCompra"),
                ConexionDeVentana(*this), ado::adOpenForwardOnly, ado::adLockReadOnly);
        rs.SetActiveConnection(nullptr);

        grdImporte->SetDataRowCount(0);
        const auto agregarFila = [this](const com::Variant& cuenta, double tasa, std::optional<int> tipo) {
            const int fila = grdImporte->DataRowCount() + 1;
            grdImporte->SetDataRowCount(fila);
            grdImporte->CellAt(fila, kImporte).SetValue(com::Variant(0.0));
            grdImporte->CellAt(fila, kCuenta).SetValue(cuenta);
            grdImporte->CellAt(fila, kTasa).SetValue(com::Variant(tasa));
            if (tipo) grdImporte->CellAt(fila, kTipoImporte).SetValue(com::Variant(*tipo));
            filasPrecargadas_.insert(IdDeFila(fila));
        };
        bool conImpuestoInterno = false, conPercepcionIVA = false;
        for (; !rs.Eof(); rs.MoveNext()) {
            agregarFila(rs(1).Value(), NumeroOCero(rs(2).Value()), DeGuardado(rs(0).Value().ToText()));
            if (!conImpuestoInterno && NumeroOCero(rs(3).Value()) > 0) {
                conImpuestoInterno = true;
                agregarFila(rs(4).Value(), 0, ImpuestoInterno);
            }
            if (!conPercepcionIVA && NumeroOCero(rs(5).Value()) > 0) {
                conPercepcionIVA = true;
                // The header's perception is a VAT one: typed as such, never as a
                // gross-income perception.
                agregarFila(rs(6).Value(), 0, PercepcionIVA);
            }
        }
        IrAlPrimerImporte();
        // The rows are replaced: the boxes follow, as after a user's edit.
        CalcularMontoTotal();
        ui::SetMousePointer(ui::vbDefault);
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        CalcularMontoTotal();
        MostrarMensajeError(e, QStringLiteral("BuscarUltComprobanteCargado"));
    }
}

// F3: the quick addition of a customer or supplier of this panel's book. The
// window reports its own failures; nothing is read back from it.
void PanelIVACompras::MostrarNuevoCliente() {
    try {
        frmNuevoCliente& ventana = ui::Ventana<frmNuevoCliente>::Instancia();
        ventana.pnlCliente->SetCliente_Proveedor(compra_ ? 1 : 0);
        ui::MostrarModal(ventana);
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("MostrarNuevoCliente"));
    }
}

}  // namespace qolta
