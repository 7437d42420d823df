/*
 * Gathers the helpers that the voucher entry and modification windows share: grid list filling,
 * amount cell vetting, fixed notices, mapping a save's com::Error to its notice, and finding a
 * supplier or customer. The error-mapping helpers return whether they recognised the error, so the
 * caller reports any other error itself. Where a helper opens a recordset, it uses a client
 * cursor, forward-only and read-only, and detaches it from the connection before reading rows.
 */
#include "vouchers/ayudantescomprobantes.h"

#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/registry.h"
#include "grid/column.h"
#include "grid/valuelist.h"
#include "shell/consultasql.h"
#include "shell/frmbuscardesc.h"
#include "shell/frmresultadobusqueda.h"
#include "shell/mensajeerror.h"
#include "shell/variables.h"
#include "tessel/beegrid.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"
#include "ui/ventana.h"
#include "vouchers/comprobantes.h"
#include "vouchers/importesdelcomprobante.h"
#include "vouchers/panelivacompras_guardar.h"

#include <QComboBox>

namespace qolta {

// Empty and Null are caught before CDbl, so a blank cell never reaches the conversion.
double NumeroOCero(const com::Variant& valor) { return valor.IsEmpty() || valor.IsNull() ? 0.0 : valor.CDbl(); }

bool ImporteDeCeldaAceptado(const com::Variant& nuevo) {
    // A value that is no number is the grid's own refusal.
    if (nuevo.IsEmpty() || nuevo.IsNull() || !com::IsNumeric(nuevo)) return true;
    const double importe = nuevo.CDbl();
    // cifras::ImporteCabe sets the limit. Only a numeric value beyond it is refused, with the
    // title and text that AvisoImporteExcesivo builds for that amount.
    if (cifras::ImporteCabe(importe)) return true;
    const AvisoDeFila aviso = AvisoImporteExcesivo(importe);
    ui::MsgBox(aviso.texto, ui::vbInformation, aviso.titulo);
    return false;
}

void LlenarListasDeImportes(grid::Column& tipos, grid::Column& cuentas, bool compra, bool conTotalComprobante) {
    try {
        using namespace tipoimporte;
        // Both lists are cleared before any entry is added, so filling again never duplicates
        // entries.
        tipos.ValueItems().Clear();
        tipos.SetDropDownList(6);
        tipos.ValueItems().SetTranslate(true);
        tipos.ValueItems().SetLimitToList(true);
        // The entries go in this fixed order, not in code order; the total's entry is appended
        // after them only when asked.
        for (const Codigo codigo : {Exento, ImpuestoInterno, NetoGravado, PercepcionIB, PercepcionIVA, Retencion})
            tipos.ValueItems().Add(com::Variant(std::int32_t(codigo)), Texto(codigo));
        if (conTotalComprobante) tipos.ValueItems().Add(com::Variant(std::int32_t(TotalComprobante)), Texto(TotalComprobante));
        // "Percepción IB" and "Percepción IVA" must not both read "Percepción I...".
        tipos.WidenToValueList();

        cuentas.ValueItems().Clear();
        cuentas.SetDropDownList(9);
        cuentas.ValueItems().SetTranslate(true);
        cuentas.ValueItems().SetLimitToList(true);
        ado::Recordset rs;
        rs.SetCursorLocation(ado::adUseClient);
        // The flag chooses between two fixed queries, so nothing from the caller enters this SQL.
        rs.Open(compra ? QStringLiteral("SELECT idcuenta,nombrecuenta FROM cuentasimputacion WHERE tipo LIKE 'Compra' "
                                        "ORDER BY nombrecuenta")
                       : QStringLiteral("SELECT idcuenta,nombrecuenta FROM cuentasimputacion WHERE tipo LIKE 'Venta' "
                                        "ORDER BY nombrecuenta"),
                adocntEmpresaActual(), ado::adOpenForwardOnly, ado::adLockReadOnly);
        // The client cursor keeps the rows after the connection is detached, so the loop below
        // reads them without the connection.
        rs.SetActiveConnection(nullptr);
        // With no accounts the list stays empty and the close action below is not set.
        if (rs.Eof()) return;
        for (; !rs.Eof(); rs.MoveNext()) cuentas.ValueItems().Add(rs(0).Value(), rs(1).Value().ToText());
        cuentas.ValueItems().SetCloseAction(1);
    } catch (const com::Error& e) {
        // An entry a list refuses ends the fill; what was added stays.
        if (e.Number() == com::err::GridListFillStop) return;
        // Any other error is shown under this fixed tag and not rethrown, so the caller continues
        // with whatever entries were added.
        MostrarMensajeError(e, QStringLiteral("LlenarComboBeeGrid"));
    }
}

void AvisarImpuestoInternoRepetido() {
    ui::MsgBox(QStringLiteral("Por comprobante solo se puede cargar un monto de impuesto interno."), ui::vbInformation,
               QStringLiteral("Impuesto interno"));
}

void AvisarNumeroEnBlanco() {
    ui::MsgBox(QStringLiteral("El número del comprobante ingresado no puede estar en blanco.") + ui::vbCrLf +
                   QStringLiteral("Por favor ingrese un valor mayor a 0 para el mismo."),
               ui::vbInformation, QStringLiteral("Número incorrecto"));
}

void AvisarComprobanteInexistente() {
    ui::MsgBox(QStringLiteral("El comprobante ya no existe: fue eliminado, quizás desde otra computadora.") + ui::vbCrLf +
                   QStringLiteral("No se guardó ningún cambio."),
               ui::vbInformation, QStringLiteral("Comprobante inexistente"));
}

void AvisarContraparteInexistente(bool compra) {
    if (compra)
        ui::MsgBox(QStringLiteral("El proveedor ingresado no existe en la base de datos.") + ui::vbCrLf +
                       QStringLiteral("Por favor ingrese un proveedor existente para la empresa."),
                   ui::vbInformation, QStringLiteral("Proveedor inexistente"));
    else
        ui::MsgBox(QStringLiteral("El cliente ingresado no existe en la base de datos.") + ui::vbCrLf +
                       QStringLiteral("Por favor ingrese un cliente existente para la empresa."),
                   ui::vbInformation, QStringLiteral("Cliente inexistente"));
}

void MostrarTipoDeCodigo(QComboBox& combo, std::int32_t tipo, const QString& siNoExiste) {
    const QString nombre =
        PrimerCampo(QStringLiteral("SELECT descripcion FROM TiposDeComprobantes WHERE idcomprobante=") + QString::number(tipo),
                    adocntEmpresaActual())
            .ToText();
    // MatchFixedString compares the whole name without regard to case. An empty name skips the
    // search and gives -1, which clears the selection.
    const int indice = nombre.isEmpty() ? -1 : combo.findText(nombre, Qt::MatchFixedString);
    combo.setCurrentIndex(indice);
    // Only an editable box can show text that is not one of its entries.
    if (indice < 0 && combo.isEditable()) combo.setEditText(siNoExiste);
}

// A missing counterpart gets its own fixed notice. Every other recognised number shows the error's
// own description under a title chosen here. The "changed" title depends on whether it is a
// purchase.
bool AvisarNombradoInexistente(const com::Error& e, bool compra) {
    QString titulo;
    switch (e.Number()) {
        case ErrContraparteInexistente: AvisarContraparteInexistente(compra); return true;
        case ErrContraparteCambiada:
            titulo = compra ? QStringLiteral("Proveedor modificado") : QStringLiteral("Cliente modificado");
            break;
        case ErrTipoInexistente: titulo = QStringLiteral("Tipo de comprobante inexistente"); break;
        case ErrCuentaInexistente: titulo = QStringLiteral("Cuenta de imputación inexistente"); break;
        case ErrTasaInexistente: titulo = QStringLiteral("Tasa de IVA inexistente"); break;
        // Unrecognised errors show nothing, so the caller can report them in its own way.
        default: return false;
    }
    ui::MsgBox(e.Description(), ui::vbInformation, titulo);
    return true;
}

bool AvisarRechazoDeReglas(const com::Error& e) {
    // The error's description is the message; only the title differs between the two recognised
    // numbers.
    if (e.Number() == com::err::SinRegistros)
        ui::MsgBox(e.Description(), ui::vbInformation, QStringLiteral("Comprobante Duplicado"));
    else if (e.Number() == com::err::FechaFueraDePeriodo)
        ui::MsgBox(e.Description(), ui::vbInformation, QStringLiteral("Fecha fuera de período"));
    else
        return false;
    return true;
}

std::optional<DatosContraparte> BuscarDatosContraparte(bool compra, const QString& codigo, ado::Connection& cn) {
    // The code goes into SQL only as a number.
    const std::optional<QString> numero = EnteroSQL(codigo);
    if (!numero) return std::nullopt;
    // The inner joins return a row only when the counterpart's province and VAT position both
    // exist in their tables.
    const QString sql =
        compra ? QStringLiteral("SELECT razonsocial,cuit,Provincias.nombre,TiposDeIva.descripcion,tiposdeIva.idIVA FROM TiposDeIVA"
                                " INNER JOIN (Provincias INNER JOIN Proveedores ON Provincias.idprovincia=Proveedores.idprovincia)"
                                " ON TiposDeIva.IdIva=Proveedores.PosicionIVA WHERE idproveedor=")
               : QStringLiteral("SELECT razonsocial,cuit,Provincias.nombre,TiposDeIva.descripcion,tiposdeIva.idIVA FROM TiposDeIVA"
                                " INNER JOIN (Provincias INNER JOIN Clientes ON Provincias.idprovincia=Clientes.idprovincia)"
                                " ON TiposDeIva.IdIva=Clientes.PosicionIVA WHERE idcliente=");
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(sql + *numero, cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    rs.SetActiveConnection(nullptr);
    // A Null business name is treated like no row at all.
    if (rs.Eof() || rs(0).Value().IsNull()) return std::nullopt;
    const QString cuit = rs(1).Value().IsNull() ? QString() : rs(1).Value().ToText();
    // Example: name "Foo", an empty CUIT, province "X" and position "Y" give "Foo - Sin CUIT-X-Y".
    // Only the first separator has blanks around it.
    return DatosContraparte{rs(0).Value().ToText() + QStringLiteral(" - ") + (cuit.isEmpty() ? QStringLiteral("Sin CUIT") : cuit) +
                                QLatin1Char('-') + rs(2).Value().ToText() + QLatin1Char('-') + rs(3).Value().ToText(),
                            rs(4).Value().CLng()};
}

QString BuscarCodigoContraparte(bool compra, const QString& titulo, const QString& columna, const QString& etiqueta,
                                bool sinFilasAlInformador) {
    try {
        // The hourglass shows while the prompt opens. A prompt that is left restores the default
        // pointer and returns "".
        ui::SetMousePointer(ui::vbHourglass);
        const std::optional<Busqueda> busqueda = PedirBusqueda(titulo);
        if (!busqueda) {
            ui::SetMousePointer(ui::vbDefault);
            return {};
        }
        ui::SetMousePointer(ui::vbArrowHourglass);
        // An exact search compares with "=", which the company database's
        // text columns take without regard to case; a CUIT, by its digits.
        const bool porCuit = columna.compare(QLatin1String("CUIT"), Qt::CaseInsensitive) == 0;
        const QString sql = (compra ? QStringLiteral("SELECT IdProveedor,razonsocial FROM proveedores WHERE ")
                                    : QStringLiteral("SELECT IdCliente,razonsocial FROM clientes WHERE ")) +
                            (porCuit ? busqueda->CondicionCUIT(columna) : busqueda->Condicion(columna)) +
                            QStringLiteral(" ORDER BY razonsocial");
        auto bee = com::CreateObject<tessel::BeeGrid>(tessel::BeeGrid::kClassId);
        // The results fill the grid of the single result window, which ElegirResultado then offers
        // to the user.
        bee->SetGrillaDestino(ui::Ventana<frmResultadoBusqueda>::Instancia().grdResultadoBusq);
        bee->LlenarGrilla(sql, adocntEmpresaActual(), 0);
        // The list left with Esc chooses nothing.
        const QString codigo = ElegirResultado();
        ui::SetMousePointer(ui::vbDefault);
        return codigo;
    } catch (const com::Error& e) {
        // The pointer is restored before any message, so every path out of the method ends with
        // the default pointer.
        ui::SetMousePointer(ui::vbDefault);
        // "No rows" becomes a user notice only when the flag is off. With the flag on, and for
        // every other error, the tag goes to the error reporter. The result is always "".
        if (e.Number() == tessel::SinRegistros && !sinFilasAlInformador) {
            if (compra)
                ui::MsgBox(QStringLiteral("No se ha encontrado el proveedor buscado"), ui::vbInformation,
                           QStringLiteral("Proveedor no encontrado"));
            else
                ui::MsgBox(QStringLiteral("No se ha encontrado el cliente buscado"), ui::vbInformation,
                           QStringLiteral("Cliente no encontrado"));
        } else {
            MostrarMensajeError(e, etiqueta);
        }
        return {};
    }
}

}  // namespace qolta
