// "Guardar" of the voucher modification window: the checks, then the header
// fields and the amount rows the user changed, and the new rows, in one
// transaction on the company connection, over nothing another desk changed
// since the load; the voucher loaded again and the VAT book refreshed. And
// the deletion of an amount row, written at once.
#include "vouchers/frmcomprobantes.h"

#include "ado/connection.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/redondeo.h"
#include "com/registry.h"
#include "grid/grilla.h"
#include "grid/valuelist.h"
#include "pelmora/actividadesabm.h"
#include "shell/avisos.h"
#include "shell/ayudantes.h"
#include "shell/cifras.h"
#include "shell/consultasql.h"
#include "shell/empresaactual.h"
#include "shell/empresadeventana.h"
#include "shell/llenarcombo.h"
#include "shell/mensajeerror.h"
#include "shell/numerocomprobante.h"
#include "shell/registroleido.h"
#include "shell/tablaslibro.h"
#include "shell/variables.h"
#include "ui/dtpicker.h"
#include "ui/mensajes.h"
#include "vouchers/ayudantescomprobantes.h"
#include "vouchers/comprobantes.h"
#include "vouchers/importesdelcomprobante.h"
#include "vouchers/panelivacompras_guardar.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

namespace qolta {

namespace {

const QString kProgIdABM = QStringLiteral("Pelmora.ActividadesABM");
const QString kFuenteDatos = QStringLiteral("frmComprobantes-DatosComprobanteCorrecto");

bool Vacia(const com::Variant& valor) {
    return valor.IsEmpty() || valor.IsNull() || (valor.IsText() && valor.TextValue().trimmed().isEmpty());
}

void Avisar(const QString& linea1, const QString& linea2, const QString& titulo) {
    ui::MsgBox(linea1 + ui::vbCrLf + linea2, ui::vbInformation, titulo);
}

// The book's tables and keys as the statements below join them.
struct Tablas {
    QString facturas, importes, idImporte, idFactura, idContraparte;
    explicit Tablas(const TablasDeLibro& l)
        : facturas(QLatin1String(l.facturas)),
          importes(QLatin1String(l.importes)),
          idImporte(QLatin1String(l.idImporte)),
          idFactura(QLatin1String(l.idFactura)),
          idContraparte(QLatin1String(l.idContraparte)) {}
};

// The cells of one grid row, by data column.
struct Fila {
    com::Variant id, monto, tipo, ivaInscripto, ivaNoInscripto, imputacion, actualizar;

    Fila(grid::Grilla& g, int fila) {
        com::Variant* celdas[] = {&id, &monto, &tipo, &ivaInscripto, &ivaNoInscripto, &imputacion, &actualizar};
        for (int col = 1; col <= 7; ++col) *celdas[col - 1] = g.CellAt(fila, col).Value();
    }
    bool Guardada() const { return !Vacia(id); }
    // A line the user added and left without a value: nothing to store.
    bool EnBlanco() const {
        return !Guardada() && Vacia(monto) && Vacia(tipo) && Vacia(ivaInscripto) && Vacia(ivaNoInscripto) && Vacia(imputacion);
    }
    bool EsDeTipo(std::int32_t codigo) const { return !Vacia(tipo) && grid::SameStoredValue(tipo, com::Variant(codigo)); }
};

}  // namespace

void frmComprobantes::Guardar() {
    // The cell being typed belongs to the voucher; one it refused stops the save.
    if (!grdNG->EndEdit()) return;
    // A code typed and not yet looked up (the toolbar takes no focus, so the
    // box was not left) is looked up first, as leaving the box would: the
    // checks judge, and the save stores, the counterpart the box names.
    SalirDeCodigo();
    MostrarEstado(QStringLiteral("Validando los datos..."));
    // A refusal has said why; the status keeps its text.
    if (!FechaTecleadaCorrecta(*dteComprobante) || !DatosComprobanteCorrecto()) return;
    MostrarEstado(QStringLiteral("Actualizando los datos..."));
    // The grid as stored now: the new rows with their ids, so that a second
    // save updates them instead of inserting them again. A failed save has
    // been reported and rolled back; the edits stay for another try, and the
    // total is that of the rows as they stand, unless what it meant to
    // change is gone or was changed from another desk: the window then shows
    // what is stored now.
    const Guardado guardado = ActualizarComprobantes();
    if (guardado == Guardado::Fallido) {
        CalcularTotalComprobante();
    } else {
        BuscarDatosComprobante();
        if (!ComprobanteHallado()) {
            // The voucher itself is gone, or no longer readable: the user is
            // told, and a form of nothing, with the old total, is left to no
            // one; the book shows what is stored now.
            if (guardado == Guardado::OtroEscritorio) AvisarComprobanteInexistente();
            RefrescarLibro();
            Descargar();
            return;
        }
    }
    MostrarEstado(QStringLiteral("Listo"));
    RefrescarLibro();
    // Told over the window and the book as they are stored now.
    if (guardado == Guardado::OtroEscritorio) AvisarCambioDeOtroEscritorio();
}

void frmComprobantes::AvisarCambioDeOtroEscritorio() {
    ui::MsgBox(QStringLiteral("El comprobante fue modificado desde otra computadora mientras usted lo editaba.") + ui::vbCrLf +
                   QStringLiteral("No se guardó ningún cambio: ahora se muestra el comprobante tal como está guardado.") + ui::vbCrLf +
                   QStringLiteral("Si sus cambios siguen siendo necesarios, vuelva a ingresarlos y presione Guardar."),
               ui::vbInformation, QStringLiteral("Comprobante modificado"));
}

// The book may have been closed while this window stayed open: only an open
// one listens.
void frmComprobantes::RefrescarLibro() { emit AvisosDelPrograma().ComprobanteModificado(); }

bool frmComprobantes::DatosComprobanteCorrecto() {
    try {
        if (idHallado_ == 0) {
            AvisarComprobanteInexistente();
            return false;
        }
        Comprobantes reglas;
        reglas.SetCompra(compras_);
        // The voucher is no duplicate of itself.
        reglas.SetIdComprobante(idHallado_);
        // The type as stored while the box still shows it, as the save takes it.
        const std::int32_t tipo =
            cboComprobante->currentText() != mostrado_.tipo ? reglas.CodigoTipoComprobante(cboComprobante->currentText()) : tipoCargado_;
        const std::optional<QString> codigo = EnteroSQL(txtComprobante[0]->text());
        if (!codigo) com::Raise(com::err::TypeMismatch, kFuenteDatos);
        const QString numero = NumeroSinBlancos(txtComprobante[4]->text());
        // The entry's number rules: a voucher without a number would reach
        // the tax files as an invalid one.
        if (tipo != tipocomprobante::DespachoImportacion && numero.trimmed().isEmpty()) {
            AvisarNumeroEnBlanco();
            txtComprobante[4]->setFocus();
            return false;
        }
        const std::int32_t posicionEmpresa = EmpresaActual().posicionIVA;
        const QDate fecha = dteComprobante->Value().Date();
        try {
            // The number as it was stored, shared with another voucher, is
            // tolerated: only a number the user typed is looked up. The letter
            // and the date are checked either way.
            const bool correcto =
                numeroEditado_ ? reglas.DatosComprobanteCorrecto(numero, tipo, posicionEmpresa, posicionContraparte_, fecha, codigo->toInt())
                               : reglas.LetraYFechaCorrectas(numero, tipo, posicionEmpresa, posicionContraparte_, fecha);
            if (!correcto) return false;
        } catch (const com::Error& e) {
            if (!AvisarRechazoDeReglas(e)) throw;
            txtComprobante[4]->setFocus();
            return false;
        }

        if (lblComprobante[4]->text().isEmpty()) {
            AvisarContraparteInexistente(compras_);
            txtComprobante[0]->setFocus();
            return false;
        }
        if (fecha > QDate::currentDate()) {
            Avisar(QStringLiteral("La fecha del comprobante no puede ser mayor a la fecha actual."),
                   QStringLiteral("Por favor ingrese una fecha correcta."), QStringLiteral("Fecha incorrecta"));
            dteComprobante->setFocus();
            return false;
        }
        return FilasCorrectas();
    } catch (const com::Error& e) {
        MostrarMensajeError(e, kFuenteDatos);
        return false;
    }
}

bool frmComprobantes::FilasCorrectas() {
    // The entry's rule: a voucher it stored (a split's internal tax without
    // an account, say) is one this window accepts and can correct.
    const ImportesDelComprobante leido = LeerFilas();
    // Only net taxed rows carry VAT: one typed on another row would be
    // stored as 0 without a word, so the row is named instead.
    int conIva = 0;
    for (int i = 1; i <= grdNG->DataRowCount() && conIva == 0; ++i) {
        const Fila f(*grdNG, i);
        const auto centavos = [](const com::Variant& v) { return Vacia(v) ? 0 : com::Centavos(v.CDbl()); };
        if (!f.EnBlanco() && !Vacia(f.tipo) && !f.EsDeTipo(tipoimporte::NetoGravado) &&
            (centavos(f.ivaInscripto) != 0 || centavos(f.ivaNoInscripto) != 0))
            conIva = i;
    }
    if (leido.falta == FaltaDeFila::Ninguna && conIva == 0) return true;
    int fila = leido.filaConFalta;
    AvisoDeFila aviso;
    if (conIva != 0 && (fila == 0 || conIva < fila)) {
        fila = conIva;
        aviso = {QStringLiteral("La fila %1 es de tipo \"%2\" y tiene IVA: solo las filas de Neto Gravado llevan IVA.")
                         .arg(fila)
                         .arg(grdNG->CellAt(fila, kTipo).Text()) +
                     ui::vbCrLf + QStringLiteral("Borre el IVA de la fila o cambie su tipo y vuelva a guardar el comprobante."),
                 QStringLiteral("IVA incorrecto")};
    } else {
        aviso = AvisoDeFalta(leido.falta, fila);
    }
    ui::MsgBox(aviso.texto, ui::vbInformation, aviso.titulo);
    grdNG->SetRow(fila);
    grdNG->setFocus();
    return false;
}

ImportesDelComprobante frmComprobantes::LeerFilas() const {
    const auto numero = [](const com::Variant& v) { return Vacia(v) ? std::nullopt : std::optional(v.CDbl()); };
    std::vector<FilaDeImporte> filas;
    for (int i = 1; i <= grdNG->DataRowCount(); ++i) {
        const Fila f(*grdNG, i);
        FilaDeImporte fila;
        if (!f.EnBlanco()) {
            fila.importe = f.Guardada() ? std::optional(NumeroOCero(f.monto)) : numero(f.monto);
            if (!Vacia(f.tipo)) fila.tipo = f.tipo.CLng();
            fila.cuenta = Vacia(f.imputacion) ? QString() : f.imputacion.ToText();
            fila.ivaInscripto = numero(f.ivaInscripto);
            fila.ivaNoInscripto = numero(f.ivaNoInscripto);
            fila.guardada = f.Guardada();
        }
        filas.push_back(std::move(fila));
    }
    return LeerImportes(filas);
}

double frmComprobantes::ConSigno(double importe, std::int32_t tipoComprobante) const {
    // A credit note is stored negative, as the entry panel stores it. The
    // grid shows the amounts as stored and takes no sign, so a credit note's
    // retyped amount comes positive, and a voucher that becomes or stops
    // being a credit note turns the sign of all its amounts.
    if (tipoCargado_ != tipocomprobante::NotaDeCredito && tipoComprobante != tipocomprobante::NotaDeCredito)
        return com::Redondear(importe);
    return com::Redondear(SignoComprobante(tipoComprobante) * std::fabs(importe));
}

frmComprobantes::ImporteMostrado frmComprobantes::Mostrado(int fila) const {
    const Fila f(*grdNG, fila);
    return {com::Centavos(NumeroOCero(f.monto)), com::Centavos(NumeroOCero(f.ivaInscripto)),
            com::Centavos(NumeroOCero(f.ivaNoInscripto)), Vacia(f.imputacion) ? QString() : f.imputacion.ToText()};
}

std::optional<frmComprobantes::ImporteMostrado> frmComprobantes::ImpuestoInternoMostrado() const {
    const ImportesDelComprobante leido = LeerFilas();
    for (int i = 1; i <= grdNG->DataRowCount(); ++i) {
        const Fila fila(*grdNG, i);
        if (fila.EsDeTipo(tipoimporte::ImpuestoInterno) && com::Centavos(NumeroOCero(fila.monto)) != 0)
            return ImporteMostrado{leido.impuestoInterno, 0, 0, leido.cuentaImpuestoInterno};
    }
    return std::nullopt;
}

void frmComprobantes::RecordarLoMostrado(ComprobanteLeido leido) {
    leido_ = std::move(leido);
    mostrado_.tipo = cboComprobante->currentText();
    mostrado_.numero = txtComprobante[4]->text();
    mostrado_.contraparte = txtComprobante[0]->text();
    mostrado_.fecha = dteComprobante->Value().Date();
    mostrado_.filas.clear();
    mostrado_.impuestoInterno.reset();
    mostrado_.percepcionIVA = false;
    for (int i = 1; i <= grdNG->DataRowCount(); ++i) {
        const Fila fila(*grdNG, i);
        if (fila.Guardada())
            mostrado_.filas[fila.id.ToText()] = Mostrado(i);
        else if (fila.EsDeTipo(tipoimporte::PercepcionIVA))
            mostrado_.percepcionIVA = true;
    }
    mostrado_.impuestoInterno = ImpuestoInternoMostrado();
}

frmComprobantes::Guardado frmComprobantes::ActualizarComprobantes() {
    QString etiqueta = QStringLiteral("frmComprobantes_ActualizarComprobantes");
    try {
        // What the user changed since the load: only that is written.
        const bool tipoCambiado = cboComprobante->currentText() != mostrado_.tipo;
        const std::int32_t tipo = tipoCambiado ? Comprobantes().CodigoTipoComprobante(cboComprobante->currentText()) : tipoCargado_;
        const QString numero = NumeroSinBlancos(txtComprobante[4]->text());
        const bool numeroCambiado = numero != NumeroSinBlancos(mostrado_.numero);
        const bool contraparteCambiada = txtComprobante[0]->text() != mostrado_.contraparte;
        const QDate fecha = dteComprobante->Value().Date();
        const bool otroSigno = SignoComprobante(tipo) != SignoComprobante(tipoCargado_);

        // The internal tax goes to the header: the grid's one row of that type.
        const std::optional<ImporteMostrado> interno = ImpuestoInternoMostrado();
        const bool internoCambiado = interno != mostrado_.impuestoInterno || (interno && otroSigno);

        EscrituraDeComprobante escritura;
        escritura.identidad = tipoCambiado || numeroCambiado || contraparteCambiada;
        escritura.fecha = fecha != mostrado_.fecha;
        escritura.impuestoInterno = internoCambiado;
        // The header's IVA perception, shown as a row, goes in as an amount
        // row, and the header keeps none.
        escritura.percepcionIVA = mostrado_.percepcionIVA;
        escritura.todasLasFilas = otroSigno;
        for (int i = 1; i <= grdNG->DataRowCount(); ++i) {
            const Fila fila(*grdNG, i);
            if (fila.EnBlanco()) continue;
            if (!fila.Guardada()) {
                if (!fila.EsDeTipo(tipoimporte::ImpuestoInterno)) escritura.importes = true;
                continue;
            }
            const QString id = fila.id.ToText();
            const auto mostrada = mostrado_.filas.find(id);
            const bool marcada = !Vacia(fila.actualizar) && fila.actualizar.CBool();
            if (otroSigno || (marcada && (mostrada == mostrado_.filas.end() || !(mostrada->second == Mostrado(i)))))
                escritura.filas.push_back(id);
        }
        escritura.importes = escritura.importes || internoCambiado || escritura.percepcionIVA || !escritura.filas.empty();

        const std::optional<QString> contraparte = EnteroSQL(txtComprobante[0]->text());
        if (!contraparte) com::Raise(com::err::TypeMismatch, etiqueta);

        ado::Connection& cn = ConexionDeVentana(*this);
        ado::Transaccion transaccion(cn);
        const Tablas t(TablasDe(compras_));
        // No other desk writes from here to the commit: what is compared is
        // what the writes below replace.
        ReservarRegistro(t.facturas, t.idFactura, codigo_, cn);
        const std::optional<ComprobanteLeido> ahora = LeerComprobante(compras_, codigo_, cn);
        if (!ahora) com::Raise(pelmora::RegistroInexistente, etiqueta);
        switch (CompararConLoGuardado(compras_, leido_, *ahora, escritura)) {
            case LoLeido::Vigente: break;
            case LoLeido::Cambiado: return Guardado::OtroEscritorio;
            case LoLeido::FilaInexistente:
                // The save stores nothing rather than lose the figures typed
                // for it.
                com::Raise(pelmora::RegistroInexistente, QStringLiteral("frmComprobantes"),
                           QStringLiteral("El importe que se quiso modificar ya no existe."));
        }
        // What the writes below name must exist as they commit: a type, an
        // account or a counterpart that another desk renamed or deleted since
        // the lists were read refuses the save.
        ComprobarLoNombrado(LoNombradoAlGuardar(tipoCambiado ? std::optional(tipo) : std::nullopt,
                                                contraparteCambiada ? std::optional(contraparte->toInt()) : std::nullopt,
                                                internoCambiado && interno ? interno->cuenta : QString(), escritura.filas),
                            cn);

        QStringList asignaciones;
        if (tipoCambiado) asignaciones << QStringLiteral("idComprobante=") + QString::number(tipo);
        if (escritura.fecha) asignaciones << QStringLiteral("fecha=#") + fecha.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char('#');
        if (numeroCambiado)
            asignaciones << QStringLiteral("NroComprobante=") + TextoSQL(numero)
                         << QStringLiteral("NroComprobanteClave=") + TextoSQL(ClaveDelNumero(numero));
        if (contraparteCambiada) asignaciones << t.idContraparte + QLatin1Char('=') + *contraparte;
        if (internoCambiado) {
            // None left in the grid: 0 on account '0'.
            const double importe = interno ? com::DeCentavos(interno->monto) : 0.0;
            const QString cuenta = interno ? interno->cuenta : QStringLiteral("0");
            asignaciones << QStringLiteral("ImpuestoInterno=") + ImporteSQL(ConSigno(importe, tipo))
                         << QStringLiteral("IdImpInterno=") + TextoSQL(cuenta);
        }
        if (escritura.percepcionIVA) asignaciones << QStringLiteral("IVAPercepcion=0,IdImpIVAPercepcion=''");
        if (!asignaciones.isEmpty()) {
            auto abm = com::CreateObject<pelmora::ActividadesABM>(kProgIdABM);
            abm->ActualizarRegistro(QStringLiteral("UPDATE ") + t.facturas + QStringLiteral(" SET ") + asignaciones.join(QLatin1Char(',')) +
                                        QStringLiteral(" WHERE ") + t.idFactura + QLatin1Char('=') + QString::number(codigo_),
                                    cn);
        }

        etiqueta = QStringLiteral("frmComprobantes-ActualizarImportesComprobantes");
        ActualizarImportesComprobantes(tipo, escritura.filas);
        transaccion.Commit();
        return Guardado::Si;
    } catch (const com::Error& e) {
        // The transaction has been rolled back by now: nothing of the save stays.
        if (AvisarNombradoInexistente(e, compras_)) {
            ListasLeidasDeNuevo(e.Number());
            return Guardado::Fallido;
        }
        MostrarMensajeError(e, etiqueta);
        return e.Number() == pelmora::RegistroInexistente ? Guardado::Inexistente : Guardado::Fallido;
    }
}

NombradoPorComprobante frmComprobantes::LoNombradoAlGuardar(std::optional<std::int32_t> tipo, std::optional<std::int32_t> contraparte,
                                                             const QString& cuentaInterno, const std::vector<QString>& filas) const {
    NombradoPorComprobante n;
    n.compra = compras_;
    n.tipo = tipo;
    n.descripcionTipo = cboComprobante->currentText();
    n.contraparte = contraparte;
    if (contraparte) n.descripcionContraparte = contraparteReemplazada_.isEmpty() ? lblComprobante[4]->text() : contraparteReemplazada_;
    n.cuentas << cuentaInterno;
    // The rows the save writes: the new ones and those it updates, as
    // ActualizarImportesComprobantes picks them.
    for (int i = 1; i <= grdNG->DataRowCount(); ++i) {
        const Fila fila(*grdNG, i);
        if (fila.EnBlanco() || (!fila.Guardada() && com::Centavos(NumeroOCero(fila.monto)) == 0)) continue;
        if (fila.Guardada() ? std::find(filas.begin(), filas.end(), fila.id.ToText()) == filas.end()
                            : fila.EsDeTipo(tipoimporte::ImpuestoInterno))
            continue;
        const QString cuenta = fila.imputacion.ToText();
        n.cuentas << cuenta;
        if (fila.EsDeTipo(tipoimporte::NetoGravado)) n.cuentasGravadas << cuenta;
    }
    return n;
}

void frmComprobantes::ListasLeidasDeNuevo(std::int32_t error) {
    if (error == ErrTipoInexistente) {
        cboComprobante->clear();
        LlenarCombo().LlenarConTiposComprobantes(*cboComprobante);
        // The type stored shows again, under the name it has now.
        MostrarTipoDeCodigo(*cboComprobante, tipoCargado_, QString());
        cboComprobante->setFocus();
    } else if (error == ErrCuentaInexistente || error == ErrTasaInexistente) {
        LlenarComboBeeGrid();
        grdNG->setFocus();
    } else {
        // A code that now names another counterpart shows it; the user has
        // been told of the change.
        if (error == ErrContraparteCambiada) BuscarDatosProveedorCliente();
        contraparteReemplazada_.clear();
        txtComprobante[0]->setFocus();
    }
}

void frmComprobantes::ActualizarImportesComprobantes(std::int32_t tipoComprobante, const std::vector<QString>& filas) {
    const QString factura = QString::number(codigo_);
    const Tablas t(TablasDe(compras_));
    ado::Connection& cn = ConexionDeVentana(*this);
    Comprobantes reglas;
    reglas.SetCompra(compras_);
    for (int i = 1; i <= grdNG->DataRowCount(); ++i) {
        const Fila fila(*grdNG, i);
        // An added row left at 0 is nothing, as in the entry.
        if (fila.EnBlanco() || (!fila.Guardada() && com::Centavos(NumeroOCero(fila.monto)) == 0)) continue;
        const std::int32_t tipo = fila.tipo.CLng();
        const double monto = ConSigno(NumeroOCero(fila.monto), tipoComprobante);
        const QString cuenta = fila.imputacion.ToText();
        // Only net taxed rows carry VAT, as the rules class stores new rows.
        const bool neto = tipo == tipoimporte::NetoGravado;
        const double ivaInscripto = neto ? ConSigno(NumeroOCero(fila.ivaInscripto), tipoComprobante) : 0.0;
        const double ivaNoInscripto = neto ? ConSigno(NumeroOCero(fila.ivaNoInscripto), tipoComprobante) : 0.0;
        if (fila.Guardada()) {
            if (std::find(filas.begin(), filas.end(), fila.id.ToText()) == filas.end()) continue;
            cn.Execute(QStringLiteral("UPDATE ") + t.importes + QStringLiteral(" SET importe=") + ImporteSQL(monto) +
                       QStringLiteral(",IdImputacion=") + TextoSQL(cuenta) + QStringLiteral(",ValorIvaInscr=") +
                       ImporteSQL(ivaInscripto) + QStringLiteral(",ValorIvaNoInscr=") + ImporteSQL(ivaNoInscripto) +
                       QStringLiteral(" WHERE ") + t.idImporte + QLatin1Char('=') + QString::number(fila.id.CLng()) +
                       QStringLiteral(" AND ") + t.idFactura + QLatin1Char('=') + factura);
        } else if (tipo != tipoimporte::ImpuestoInterno) {
            // The internal tax went to the header.
            reglas.GuardarImporteComprobante(codigo_, monto, cuenta, tipo, ivaInscripto, ivaNoInscripto);
        }
    }
}

// The row is deleted from the database at once, outside any save and with no
// question; the grid lets it go whatever happens here. A row without id is
// the header's internal tax (set to 0 now), the header's IVA perception or
// an added row (nothing stored: the perception goes at the next save).
void frmComprobantes::grdNG_BeforeDelete(grid::BeforeDeleteArgs& args) {
    try {
        const Fila fila(*grdNG, args.row);
        const Tablas t(TablasDe(compras_));
        const QString factura = QString::number(codigo_);
        // What was read and shown follows the deletion: a save after it
        // does not write the row again, nor judge it changed.
        if (fila.Guardada()) {
            ConexionDeVentana(*this).Execute(QStringLiteral("DELETE FROM ") + t.importes + QStringLiteral(" WHERE ") + t.idImporte +
                                          QLatin1Char('=') + QString::number(fila.id.CLng()) + QStringLiteral(" AND ") + t.idFactura +
                                          QLatin1Char('=') + factura);
            leido_.importes.erase(fila.id.ToText());
            mostrado_.filas.erase(fila.id.ToText());
        } else if (fila.EsDeTipo(tipoimporte::ImpuestoInterno)) {
            ConexionDeVentana(*this).Execute(QStringLiteral("UPDATE ") + t.facturas +
                                          QStringLiteral(" SET ImpuestoInterno=0,IdImpInterno='' WHERE ") + t.idFactura +
                                          QLatin1Char('=') + factura);
            if (const std::optional<ComprobanteLeido> ahora = LeerComprobante(compras_, codigo_, ConexionDeVentana(*this)))
                TomarImpuestoInterno(leido_, *ahora);
            mostrado_.impuestoInterno.reset();
        }
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("grdNG_BeforeDelete"));
    }
    RefrescarLibro();
}

}  // namespace qolta
