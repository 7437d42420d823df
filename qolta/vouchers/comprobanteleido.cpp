/*
 * Reads a voucher's header and amount rows from the purchase or sales tables that TablasDe picks,
 * and compares two such readings, leido and ahora. A save uses the comparison to learn whether
 * what it is about to write still matches what is stored. TomarImpuestoInterno copies the
 * internal-tax columns from the current reading into the earlier one. CompararConLoGuardado checks
 * only the header columns and amount rows that the EscrituraDeComprobante marks as written.
 */
#include "vouchers/comprobanteleido.h"

#include "ado/connection.h"
#include "shell/tablaslibro.h"
#include "vouchers/panelivacompras_guardar.h"

#include <algorithm>

namespace qolta {

namespace {

// The read and the comparison share these names, so each column compared is one that
// LeerComprobante selected.
const QString kTipo = QStringLiteral("IdComprobante");
const QString kFecha = QStringLiteral("Fecha");
const QString kNumero = QStringLiteral("NroComprobante");
const QString kImpuestoInterno = QStringLiteral("ImpuestoInterno");
const QString kCuentaImpuestoInterno = QStringLiteral("IdImpInterno");
const QString kPercepcionIVA = QStringLiteral("IvaPercepcion");
const QString kCuentaPercepcionIVA = QStringLiteral("IdImpIvaPercepcion");

double Signo(const RegistroLeido& cabecera) {
    const com::Variant tipo = cabecera.Valor(kTipo);
    // A missing type goes to SignoComprobante as 0.
    return SignoComprobante(tipo.IsNull() || tipo.IsEmpty() ? 0 : tipo.CLng());
}

}  // namespace

std::optional<ComprobanteLeido> LeerComprobante(bool compra, std::int32_t id, ado::Connection& cn) {
    const TablasDeLibro& t = TablasDe(compra);
    const QString factura = QString::number(id);
    std::optional<RegistroLeido> cabecera =
        LeerRegistro(QStringLiteral("SELECT ") + QLatin1String(t.idFactura) + QLatin1Char(',') +
                         QStringList{kTipo, kFecha, kNumero, QLatin1String(t.idContraparte), kImpuestoInterno, kCuentaImpuestoInterno,
                                     kPercepcionIVA, kCuentaPercepcionIVA}
                             .join(QLatin1Char(',')) +
                         QStringLiteral(" FROM ") + QLatin1String(t.facturas) + QStringLiteral(" WHERE ") + QLatin1String(t.idFactura) +
                         QLatin1Char('=') + factura,
                     cn);
    // Without a header row the amount rows are not read at all.
    if (!cabecera) return std::nullopt;
    // Both queries filter on the same numeric id, so the header and its amounts describe the same
    // voucher.
    return ComprobanteLeido{std::move(*cabecera),
                            LeerRegistros(QStringLiteral("SELECT ") + QLatin1String(t.idImporte) +
                                              QStringLiteral(",Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte FROM ") +
                                              QLatin1String(t.importes) + QStringLiteral(" WHERE ") + QLatin1String(t.idFactura) +
                                              QLatin1Char('=') + factura,
                                          cn)};
}

void TomarImpuestoInterno(ComprobanteLeido& leido, const ComprobanteLeido& ahora) {
    for (const QString& columna : {kImpuestoInterno, kCuentaImpuestoInterno})
        leido.cabecera.PonerValor(columna, ahora.cabecera.Valor(columna));
}

LoLeido CompararConLoGuardado(bool compra, const ComprobanteLeido& leido, const ComprobanteLeido& ahora,
                              const EscrituraDeComprobante& escritura) {
    // A row the save means to write that is gone is told as such, whatever
    // else changed.
    for (const QString& id : escritura.filas)
        if (!ahora.importes.contains(id)) return LoLeido::FilaInexistente;

    QStringList columnas;
    // The counterpart's column name comes from the book's tables, because purchases and sales
    // store it under different names.
    if (escritura.identidad) columnas << kTipo << kNumero << QLatin1String(TablasDe(compra).idContraparte);
    if (escritura.fecha) columnas << kFecha;
    if (escritura.impuestoInterno) columnas << kImpuestoInterno << kCuentaImpuestoInterno;
    if (escritura.percepcionIVA) columnas << kPercepcionIVA << kCuentaPercepcionIVA;
    if (!ahora.cabecera.MismosValores(leido.cabecera, columnas)) return LoLeido::Cambiado;
    // The amounts shown, and those typed, carry the sign of the type read.
    if (escritura.importes && Signo(ahora.cabecera) != Signo(leido.cabecera)) return LoLeido::Cambiado;

    // A row named by the save must be in the first reading and compare equal now. A row named but
    // absent from the first reading counts as changed.
    for (const QString& id : escritura.filas) {
        const auto antes = leido.importes.find(id);
        if (antes == leido.importes.end() || !(antes->second == ahora.importes.at(id))) return LoLeido::Cambiado;
    }
    // When the save rewrites every row, any row stored now that the save does not name makes the
    // voucher changed.
    if (escritura.todasLasFilas)
        for (const auto& [id, fila] : ahora.importes)
            if (std::find(escritura.filas.begin(), escritura.filas.end(), id) == escritura.filas.end()) return LoLeido::Cambiado;
    // Vigente is returned only after every check the save's flags ask for has passed. A missing
    // row is reported before any change.
    return LoLeido::Vigente;
}

}  // namespace qolta
