// "Siguiente comprobante": the voucher shown in the entry panel stored in one
// transaction, then the panel made ready for the next voucher of the series.
#include "vouchers/panelivacompras_guardar.h"

#include "ado/command.h"
#include "ado/connection.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/redondeo.h"
#include "grid/grilla.h"
#include "locale/separadores.h"
#include "shell/cifras.h"
#include "shell/consultasql.h"
#include "shell/empresaactual.h"
#include "shell/imputaciones.h"
#include "shell/mensajeerror.h"
#include "shell/numerocomprobante.h"
#include "shell/variables.h"
#include "ui/dtpicker.h"
#include "ui/mensajes.h"
#include "vouchers/ayudantescomprobantes.h"
#include "vouchers/comprobantes.h"
#include "vouchers/importesdelcomprobante.h"
#include "vouchers/panelivacompras.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

namespace qolta {
namespace {

using namespace tipocomprobante;

// Source name passed to every com::Raise in this file, so each error raised here carries it.
const QString kFuenteGuardar = QStringLiteral("PanelIVACompras_GuardarComprobante");

// Builds the header's INSERT text for either book; the values are joined in the same order as the
// column list, so adding a column means adding its value at the same position. The date goes in as
// a #yyyy/MM/dd# literal, IvaPercepcion is always 0 with an empty account text, and
// NroComprobanteClave is derived from the number by ClaveDelNumero.
QString InsercionCabecera(const ComprobanteAGuardar& c) {
    // Only the internal tax is signed here: a credit note with impuestoInterno 12.5 writes
    // ImporteSQL(-12.5).
    const double signo = SignoComprobante(c.idTipoComprobante);
    QStringList valores{QString::number(c.idTipoComprobante),
                        QLatin1Char('#') + c.fecha.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char('#'),
                        TextoSQL(c.nroComprobante),
                        QString::number(c.idContraparte),
                        ImporteSQL(signo * c.impuestoInterno),
                        TextoSQL(c.idImpInterno),
                        QStringLiteral("0"),
                        TextoSQL(QString()),
                        TextoSQL(c.periodo),
                        TextoSQL(ClaveDelNumero(c.nroComprobante))};
    // The purchases column list has eleven columns and the sales one ten; the despatch number is
    // appended only for purchases so each list gets exactly as many values as it has columns.
    if (c.compra) valores << TextoSQL(c.nroDespachoImportacion);
    return (c.compra ? QStringLiteral("INSERT INTO FacturasCompras (Idcomprobante,Fecha,NroComprobante,"
                                      "IdProveedor,ImpuestoInterno,IdImpInterno,IvaPercepcion,IdImpIvaPercepcion,Periodo,"
                                      "NroComprobanteClave,NroDespachoImportacion) VALUES (")
                     : QStringLiteral("INSERT INTO FacturasVentas (Idcomprobante,Fecha,NroComprobante,"
                                      "IdCliente,ImpuestoInterno,IdImpInterno,IvaPercepcion,IdImpIvaPercepcion,Periodo,"
                                      "NroComprobanteClave) VALUES (")) +
           valores.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Answers whether the query's first field came back non-null; the callers select the key column of
// the row they look for.
bool Existe(const QString& sql, ado::Connection& cn) { return !PrimerCampo(sql, cn).IsNull(); }

// "", "  " and exactly "0" count as no account; the test compares the untrimmed text with "0".
bool CuentaSinCodigo(const QString& cuenta) { return cuenta.trimmed().isEmpty() || cuenta == QLatin1String("0"); }

// Appended to the messages of the type, changed-counterpart, account and rate errors, but not to
// the missing-counterpart one.
const QString kOtroPuesto = QStringLiteral("Se modificó o se eliminó desde otra computadora o desde otra ventana del programa.");

}  // namespace

// ---- the voucher in the database ------------------------------------------------------

double SignoComprobante(std::int32_t idTipoComprobante) { return idTipoComprobante == NotaDeCredito ? -1.0 : 1.0; }

// Each test raises at once, so the later ones run only when every earlier one passed. The type's
// description joins the WHERE only when non-empty, so an empty description checks the id alone.
void ComprobarLoNombrado(const NombradoPorComprobante& n, ado::Connection& cn) {
    // The type as listed: one another desk gave the id of a type it deleted
    // is not the type chosen.
    if (n.tipo && !Existe(QStringLiteral("SELECT idcomprobante FROM TiposDeComprobantes WHERE idcomprobante=") + QString::number(*n.tipo) +
                              (n.descripcionTipo.isEmpty() ? QString() : QStringLiteral(" AND descripcion=") + TextoSQL(n.descripcionTipo)),
                          cn))
        com::Raise(ErrTipoInexistente, kFuenteGuardar,
                   QStringLiteral("El tipo de comprobante \"%1\" ya no existe tal como se lista.").arg(n.descripcionTipo) + ui::vbCrLf +
                       kOtroPuesto + ui::vbCrLf +
                       QStringLiteral("El comprobante no se guardó. La lista de tipos se leyó nuevamente: elija el tipo otra vez."));
    // The table and key column follow the book: Proveedores for purchases, Clientes for sales.
    if (n.contraparte && !Existe((n.compra ? QStringLiteral("SELECT idproveedor FROM Proveedores WHERE idproveedor=")
                                           : QStringLiteral("SELECT idcliente FROM Clientes WHERE idcliente=")) +
                                     QString::number(*n.contraparte),
                                 cn))
        com::Raise(ErrContraparteInexistente, kFuenteGuardar,
                   n.compra ? QStringLiteral("El proveedor del comprobante no existe en la base de datos.")
                            : QStringLiteral("El cliente del comprobante no existe en la base de datos."));
    // Reached only when the code exists; if BuscarDatosContraparte finds nothing, or a description
    // different from the one shown, the error is ErrContraparteCambiada rather than the missing
    // one.
    if (n.contraparte && !n.descripcionContraparte.isEmpty()) {
        const std::optional<DatosContraparte> ahora = BuscarDatosContraparte(n.compra, QString::number(*n.contraparte));
        if (!ahora || ahora->descripcion != n.descripcionContraparte)
            com::Raise(ErrContraparteCambiada, kFuenteGuardar,
                       (n.compra ? QStringLiteral("El proveedor de código %1 ya no es el que se muestra: %2.")
                                 : QStringLiteral("El cliente de código %1 ya no es el que se muestra: %2."))
                               .arg(*n.contraparte)
                               .arg(n.descripcionContraparte) +
                           ui::vbCrLf + kOtroPuesto + ui::vbCrLf +
                           (n.compra ? QStringLiteral("El comprobante no se guardó. Ahora se muestra el proveedor de ese código: "
                                                      "revise el comprobante y vuelva a guardarlo.")
                                     : QStringLiteral("El comprobante no se guardó. Ahora se muestra el cliente de ese código: "
                                                      "revise el comprobante y vuelva a guardarlo.")));
    }
    // A code repeated in the list is looked up again each time it appears; the first missing code
    // in list order is the one reported.
    for (const QString& cuenta : n.cuentas) {
        if (CuentaSinCodigo(cuenta)) continue;
        if (!Existe(QStringLiteral("SELECT idcuenta FROM cuentasimputacion WHERE idcuenta=") + TextoSQL(cuenta), cn))
            com::Raise(ErrCuentaInexistente, kFuenteGuardar,
                       QStringLiteral("La cuenta de imputación de código %1 ya no existe.").arg(cuenta) + ui::vbCrLf + kOtroPuesto +
                           ui::vbCrLf +
                           QStringLiteral("El comprobante no se guardó. La lista de cuentas se leyó nuevamente: elija la cuenta otra vez."));
    }
    // The query finds a row only when the account names a rate (a null idtasa counts as 0 through
    // Nz) and the LEFT JOIN found no tasas row for it. Example: idtasa 7 with no tasas row 7
    // returns the account's NombreCuenta. An account that does not exist returns no row here,
    // which is why the account loop runs first.
    for (const QString& cuenta : n.cuentasGravadas) {
        if (CuentaSinCodigo(cuenta)) continue;
        // An account without a rate (empty or 0) computes no VAT: nothing
        // to look up.
        const com::Variant sinTasa = PrimerCampo(
            QStringLiteral("SELECT NombreCuenta FROM cuentasimputacion LEFT JOIN tasas ON cuentasimputacion.idtasa=tasas.IdTasa "
                           "WHERE idcuenta=") +
                TextoSQL(cuenta) + QStringLiteral(" AND Nz(cuentasimputacion.idtasa,0)<>0 AND tasas.IdTasa IS NULL"),
            cn);
        // A non-null value is the name of the account whose rate is missing, and it goes into the
        // message.
        if (!sinTasa.IsNull())
            com::Raise(ErrTasaInexistente, kFuenteGuardar,
                       QStringLiteral("La tasa de IVA de la cuenta de imputación \"%1\" ya no existe.").arg(sinTasa.ToText()) +
                           ui::vbCrLf + kOtroPuesto + ui::vbCrLf +
                           QStringLiteral("El comprobante no se guardó. Asigne a la cuenta una tasa existente y vuelva a guardarlo."));
    }
}

// Steps in order: header insert, optional check, read of the new id, amount rows, commit. Any
// raise leaves the local Transaccion without its Commit, so the commit is reached only when every
// step passed.
std::int32_t GuardarComprobanteEnBase(const ComprobanteAGuardar& comprobante, bool comprobarNombrado, const QString& descripcionTipo,
                                      const QString& descripcionContraparte) {
    const double signo = SignoComprobante(comprobante.idTipoComprobante);
    // The header text is built before the transaction opens, so a failure in formatting touches
    // nothing in the database.
    const QString cabecera = InsercionCabecera(comprobante);
    ado::Connection& cn = adocntEmpresaActual();
    ado::Transaccion transaccion(cn);
    ado::Command cmd;
    cmd.SetActiveConnection(cn);
    cmd.SetCommandText(cabecera);
    cmd.SetCommandType(ado::adCmdText);
    cmd.Execute();
    if (comprobarNombrado) {
        // After the header's write: from here to the commit no other desk
        // can delete or rename what is checked.
        NombradoPorComprobante nombrado;
        // Every field of the check list is filled from the voucher itself, so the type and
        // counterpart are always looked up; only the descriptions may be empty.
        nombrado.compra = comprobante.compra;
        nombrado.tipo = comprobante.idTipoComprobante;
        nombrado.descripcionTipo = descripcionTipo;
        nombrado.contraparte = comprobante.idContraparte;
        nombrado.descripcionContraparte = descripcionContraparte;
        // The internal tax account may be empty; CuentaSinCodigo then skips it.
        nombrado.cuentas << comprobante.idImpInterno;
        for (const ImporteAGuardar& fila : comprobante.importes) {
            nombrado.cuentas << fila.idImputacion;
            // Only net taxed rows take their VAT from the account's rate, so only their accounts
            // go to the rate test; they are also in cuentas, so a missing account is reported as
            // such before its rate.
            if (fila.tipoImporte == tipoimporte::NetoGravado) nombrado.cuentasGravadas << fila.idImputacion;
        }
        ComprobarLoNombrado(nombrado, cn);
    }
    // UltimoIdComprobante reads through adocntEmpresaActual, the same connection as cn, so inside
    // this transaction the MAX is the header just inserted.
    const std::int32_t id = UltimoIdComprobante(comprobante.compra);
    Comprobantes reglas;
    reglas.SetCompra(comprobante.compra);
    // Each amount and VAT value is multiplied by the sign and then rounded: a credit note row of
    // 100.004 is stored as Redondear(-100.004).
    for (const ImporteAGuardar& fila : comprobante.importes)
        reglas.GuardarImporteComprobante(id, com::Redondear(signo * fila.importe), fila.idImputacion, fila.tipoImporte,
                                         com::Redondear(signo * fila.ivaInscripto), com::Redondear(signo * fila.ivaNoInscripto));
    // The id is returned only after the commit; any earlier raise reaches the caller with no id.
    transaccion.Commit();
    return id;
}

// MAX over a book with no headers gives null, which answers 0.
std::int32_t UltimoIdComprobante(bool compra) {
    // The largest id is the newest header: the autonumber ids only grow.
    const com::Variant id = PrimerCampo(compra ? QStringLiteral("SELECT MAX(idFacturaCompra) FROM facturascompras")
                                               : QStringLiteral("SELECT MAX(idFacturaVenta) FROM facturasventas"),
                                        adocntEmpresaActual());
    return id.IsNull() || id.IsEmpty() ? 0 : id.CLng();
}

// ---- the panel's save ----------------------------------------------------------------

void PanelIVACompras::GuardarComprobante() {
    // Set true only at the end after a full save, so every early return and every caught error
    // leaves it false.
    datosCorrectos_ = false;
    try {
        // The duplicate test ran in the check just before, with nothing the
        // user answers in between: its one lookup serves this save.
        const std::optional<QString> codigo = EnteroSQL(txtIVA[2]->text());
        ComprobanteAGuardar comprobante;
        // ComprobanteDelPanel has already shown its message and placed the cursor; nothing was
        // written.
        if (!ComprobanteDelPanel(comprobante)) return;
        if (!codigo) com::Raise(com::err::TypeMismatch, kFuenteGuardar);
        // The type and the counterpart as the user was shown them: a type
        // gone from the list stays in the box as it was (no item chosen), and
        // must not pass as whatever type took its id since.
        const QString tipo =
            cboIvaCompras->currentIndex() >= 0 ? cboIvaCompras->itemText(cboIvaCompras->currentIndex()) : cboIvaCompras->currentText();
        // A replaced counterpart's description takes precedence over the label's text; the
        // returned id is not used here.
        GuardarComprobanteEnBase(comprobante, true, tipo, contraparteReemplazada_.isEmpty() ? lblIva[5]->text() : contraparteReemplazada_);
        // Kept for CerrarSinGuardar, which compares it with what the panel shows now.
        ultimoGuardado_ = std::make_unique<ComprobanteAGuardar>(std::move(comprobante));
    } catch (const com::Error& e) {
        // The handling below runs only when AvisarNombradoInexistente answers true for this error;
        // any other error goes to MostrarMensajeError.
        if (AvisarNombradoInexistente(e, compra_)) {
            // Nothing was stored; the lists are read as they are now and the
            // field that named what is gone waits for a new choice.
            switch (e.Number()) {
                case ErrContraparteInexistente:
                    // The counterpart no longer exists, so its shown description and any
                    // replacement are dropped, and the cursor goes back to the code box.
                    lblIva[5]->clear();
                    contraparteReemplazada_.clear();
                    txtIVA[2]->setFocus();
                    break;
                case ErrContraparteCambiada:
                    // The code's counterpart as it is now, the rows computed
                    // for it; the user has been told of the change.
                    BuscarContraparteDelCodigo(false);
                    contraparteReemplazada_.clear();
                    txtIVA[2]->setFocus();
                    break;
                case ErrTipoInexistente:
                    // The type is forgotten before the list is refilled, and no item is selected
                    // afterwards, so the box shows no type until the user picks one.
                    idTipoComprobante_ = 0;
                    conservarFilasAlElegirTipo_ = true;
                    LlenarCboTiposComp();
                    cboIvaCompras->setCurrentIndex(-1);
                    cboIvaCompras->setFocus();
                    break;
                // The account and rate errors land here: the grid's list is refilled, and the grid
                // takes the focus only when it is enabled.
                default:
                    LlenarComboBeeGrid();
                    if (grdImporte->isEnabled()) grdImporte->setFocus();
                    break;
            }
            return;
        }
        // Nothing was stored and the fields stay, so the user can correct and retry.
        MostrarMensajeError(e, QStringLiteral("GuardarComprobante"));
        return;
    }
    // Reached only after a successful save.
    ComprobanteTerminado();
    LimpiarControles();
    // The number advances only for sales, and only when that box is checked.
    if (!compra_ && chkIVA[1]->isChecked()) IncrementarNroComprobante();
    datosCorrectos_ = true;
}

// Answers true when every row can be stored; `comprobante` is filled either way.
bool PanelIVACompras::ComprobanteDelPanel(ComprobanteAGuardar& comprobante) {
    ImportesDelComprobante importes;
    comprobante = ComprobanteEnPantalla(importes);
    if (importes.falta == FaltaDeFila::Ninguna) return true;
    // A row that cannot be stored is named, never dropped: the user
    // completes or deletes it, and nothing is stored meanwhile.
    const AvisoDeFila aviso = AvisoDeFalta(importes.falta, importes.filaConFalta);
    ui::MsgBox(aviso.texto, ui::vbInformation, aviso.titulo);
    // The grid column shown defaults to the amount; a missing type or total points at the type
    // column, and a missing account or other internal tax points at the account column.
    int col = kImporte;
    switch (importes.falta) {
        case FaltaDeFila::Tipo:
        case FaltaDeFila::TotalComprobante: col = kTipoImporte; break;
        case FaltaDeFila::Cuenta:
        case FaltaDeFila::OtroImpuestoInterno: col = kCuenta; break;
        default: break;
    }
    // The row is selected only when the grid is enabled; the message has been shown in any case.
    if (grdImporte->isEnabled()) {
        grdImporte->SetRow(importes.filaConFalta);
        grdImporte->SetCol(col);
        grdImporte->setFocus();
    }
    return false;
}

// Reads every field the save needs without changing the panel; a code that is not an integer gives
// idContraparte 0.
ComprobanteAGuardar PanelIVACompras::ComprobanteEnPantalla(ImportesDelComprobante& importes) const {
    ComprobanteAGuardar comprobante;
    comprobante.compra = compra_;
    comprobante.idTipoComprobante = idTipoComprobante_;
    comprobante.fecha = dteIVACompras->Value().Date();
    comprobante.nroComprobante = NumeroComprobante();
    const std::optional<QString> codigo = EnteroSQL(txtIVA[2]->text());
    comprobante.idContraparte = codigo ? codigo->toInt() : 0;
    comprobante.periodo = EmpresaActual().periodo;
    comprobante.nroDespachoImportacion = compra_ ? txtIVA[14]->text() : QString();
    // The amounts as the totals boxes show them: both are this one reading.
    importes = ImportesDeLaGrilla();
    // The grid's internal tax is kept in cents and converted back here.
    comprobante.impuestoInterno = com::DeCentavos(importes.impuestoInterno);
    comprobante.idImpInterno = importes.cuentaImpuestoInterno;
    comprobante.importes = importes.importes;
    return comprobante;
}

namespace {

// An incomplete row counts as something to save, even when nothing else is present.
bool NadaQueGuardar(const ImportesDelComprobante& importes) {
    return importes.importes.empty() && importes.impuestoInterno == 0 && importes.falta == FaltaDeFila::Ninguna;
}

}  // namespace

bool PanelIVACompras::SinImportes() const { return NadaQueGuardar(ImportesDeLaGrilla()); }

// A typed header counts as a voucher even when the grid holds no amounts.
bool PanelIVACompras::HayComprobanteQueGuardar() const { return cabeceraTecleada_ || !SinImportes(); }

// Answers whether the panel may close. When the box is unchecked or nothing has been saved yet, it
// closes without asking, as it does when the screen is empty or equals the last voucher saved.
bool PanelIVACompras::CerrarSinGuardar() {
    if (!chkIVA[0]->isChecked() || !ultimoGuardado_) return true;
    ImportesDelComprobante importes;
    const ComprobanteAGuardar enPantalla = ComprobanteEnPantalla(importes);
    if (NadaQueGuardar(importes) || enPantalla == *ultimoGuardado_) return true;
    switch (ui::MsgBox(QStringLiteral("El comprobante que se muestra todavía no se ha guardado.") + ui::vbCrLf +
                           QStringLiteral("¿Desea guardarlo antes de cerrar la carga?"),
                       ui::vbYesNoCancel | ui::vbQuestion, QStringLiteral("Guardar comprobante"))) {
        // Yes saves through SiguienteComprobante and keeps the panel open; No closes; any other
        // answer (Cancel) keeps it open with datosCorrectos_ false.
        case ui::vbYes: SiguienteComprobante(); return false;
        case ui::vbNo: datosCorrectos_ = true; return true;
        default: datosCorrectos_ = false; return false;
    }
}

void PanelIVACompras::IncrementarNroComprobante() {
    try {
        // The leading digits: a sales range "1/50" goes on from 1.
        const QString texto = txtIVA[13]->text().trimmed();
        // Example: "1/50" has one leading digit, so 1 becomes "00000002", or "000002" for a Z
        // closing; text with no leading digit, or too many digits for a qlonglong, fails the parse
        // and raises TypeMismatch.
        qsizetype cifras = 0;
        while (cifras < texto.size() && texto.at(cifras).isDigit()) ++cifras;
        bool leido = false;
        const qlonglong numero = texto.left(cifras).toLongLong(&leido);
        if (!leido) com::Raise(com::err::TypeMismatch, kFuenteGuardar);
        // rightJustified only pads: a number longer than the width is kept whole.
        txtIVA[13]->setText(QString::number(numero + 1).rightJustified(idTipoComprobante_ == CierreZ ? 6 : 8, QLatin1Char('0')));
    } catch (const com::Error& e) {
        // A number box that holds no number is left as it is.
        if (e.Number() == com::err::TypeMismatch) return;
        MostrarMensajeError(e, QStringLiteral("IncrementarNroComprobante"));
    }
}

}  // namespace qolta
