/*
 * Reads the amount grid's rows, in order, into the amounts to store and the header's internal tax,
 * and keeps the first row that cannot be stored and why. Cifras rebuilds the totals from that same
 * result. The notice functions turn a fault or an oversized amount into a text and a title for the
 * user.
 */
#include "vouchers/importesdelcomprobante.h"

#include "com/redondeo.h"
#include "locale/separadores.h"
#include "ui/mensajes.h"

namespace qolta {

using namespace tipoimporte;

namespace {

// An empty cell counts as 0 cents.
std::int64_t CentavosDe(const std::optional<double>& valor) { return valor ? com::Centavos(*valor) : 0; }

// The types a row may be stored as: those with an amount row, and the
// internal tax of the header.
bool TipoGuardable(std::int32_t tipo) {
    // TotalComprobante is not among these types; LeerImportes refuses it on its own.
    return tipo == ImpuestoInterno || cifras::TipoDeCodigo(tipo) != cifras::Tipo::Otro;
}

}  // namespace

ImportesDelComprobante LeerImportes(std::span<const FilaDeImporte> filas) {
    ImportesDelComprobante leido;
    // Only the first fault is kept: with faults in rows 2 and 5, filaConFalta is 2 and the reason
    // is row 2's. Later rows are still read.
    const auto faltar = [&leido](int fila, FaltaDeFila falta) {
        if (leido.filaConFalta == 0) {
            leido.filaConFalta = fila;
            leido.falta = falta;
        }
    };
    int numero = 0;
    for (const FilaDeImporte& f : filas) {
        // The count comes before any skip, so numero is the row's position in the grid from 1,
        // empty rows included.
        ++numero;
        // Checked before any is turned into cents, which it may not fit.
        const auto cabe = [](const std::optional<double>& v) { return !v || cifras::ImporteCabe(*v); };
        if (!cabe(f.importe) || !cabe(f.ivaInscripto) || !cabe(f.ivaNoInscripto)) {
            faltar(numero, FaltaDeFila::ImporteExcesivo);
            continue;
        }
        const std::int64_t importe = CentavosDe(f.importe);
        // A row without a type, or of type TotalComprobante, keeps its VAT here, so a VAT with no
        // amount is still caught below. For example, a row with no type, amount 0 and VAT 21 gives
        // Importe.
        const bool neta = !f.tipo || *f.tipo == NetoGravado || *f.tipo == TotalComprobante;
        const std::int64_t iva = neta ? CentavosDe(f.ivaInscripto) : 0;
        const std::int64_t recargo = neta ? CentavosDe(f.ivaNoInscripto) : 0;
        if (importe == 0) {
            // A VAT left where no amount is would be dropped without a word.
            if (f.guardada) faltar(numero, FaltaDeFila::ImporteCero);
            else if (iva != 0 || recargo != 0) faltar(numero, FaltaDeFila::Importe);
            continue;
        }
        // The checks run in this order: type, then TotalComprobante, then account. A row missing
        // both its type and its account is reported for its type.
        if (!f.tipo || (*f.tipo != TotalComprobante && !TipoGuardable(*f.tipo))) {
            faltar(numero, FaltaDeFila::Tipo);
            continue;
        }
        if (*f.tipo == TotalComprobante) {
            faltar(numero, FaltaDeFila::TotalComprobante);
            continue;
        }
        if (*f.tipo == ImpuestoInterno) {
            // The header keeps the internal tax with one account, which a
            // split's internal-tax row may still lack.
            if (!f.cuenta.isEmpty()) {
                // A second internal tax on another account is refused; one on the same account, or
                // with no account, is added in.
                if (!leido.cuentaImpuestoInterno.isEmpty() && leido.cuentaImpuestoInterno != f.cuenta) {
                    faltar(numero, FaltaDeFila::OtroImpuestoInterno);
                    continue;
                }
                leido.cuentaImpuestoInterno = f.cuenta;
            }
            // The internal tax stays in cents, summed over its rows; the other amounts go back to
            // money values below.
            leido.impuestoInterno = cifras::Sumar(leido.impuestoInterno, importe, "el impuesto interno");
            continue;
        }
        if (f.cuenta.isEmpty()) {
            faltar(numero, FaltaDeFila::Cuenta);
            continue;
        }
        // Each value is converted back from cents, so each stored amount, VAT and surcharge is
        // rounded to cents just as the totals count it.
        leido.importes.push_back(
            {com::DeCentavos(importe), f.cuenta, *f.tipo, com::DeCentavos(iva), com::DeCentavos(recargo)});
    }
    return leido;
}

cifras::Cifras ImportesDelComprobante::Cifras() const {
    std::vector<cifras::Fila> filas;
    filas.reserve(importes.size());
    // The values are converted to cents again for the figures, and the header's internal tax is
    // passed apart from the rows.
    for (const ImporteAGuardar& i : importes)
        filas.push_back({com::Centavos(i.importe), com::Centavos(i.ivaInscripto), com::Centavos(i.ivaNoInscripto),
                         cifras::TipoDeCodigo(i.tipoImporte)});
    cifras::Cabecera cabecera;
    cabecera.impuestoInterno = impuestoInterno;
    return cifras::Calcular(filas, cabecera);
}

AvisoDeFila AvisoDeFalta(FaltaDeFila falta, int fila) {
    const QString n = QString::number(fila);
    // This is the shared ending of the notices whose row the user can fix or delete.
    const QString corregir = QStringLiteral(" o bórrela (tecla Supr) y vuelva a guardar el comprobante.");
    switch (falta) {
        case FaltaDeFila::Tipo:
            return {QStringLiteral("La fila %1 tiene un importe sin tipo de importe.").arg(n) + ui::vbCrLf +
                        QStringLiteral("Elija el tipo de importe de la fila") + corregir,
                    QStringLiteral("Fila incompleta")};
        case FaltaDeFila::TotalComprobante:
            return {QStringLiteral("La fila %1 es de tipo \"Total comprobante\", que no se guarda.").arg(n) + ui::vbCrLf +
                        QStringLiteral("Cambie el tipo de esa fila por el del importe que corresponda y vuelva a guardar el "
                                       "comprobante."),
                    QStringLiteral("Total comprobante")};
        case FaltaDeFila::Cuenta:
            return {QStringLiteral("La fila %1 tiene un importe sin imputación.").arg(n) + ui::vbCrLf +
                        QStringLiteral("Elija la imputación de la fila") + corregir,
                    QStringLiteral("Fila incompleta")};
        case FaltaDeFila::Importe:
            return {QStringLiteral("La fila %1 tiene IVA pero no tiene importe.").arg(n) + ui::vbCrLf +
                        QStringLiteral("Ingrese el importe de la fila") + corregir,
                    QStringLiteral("Fila incompleta")};
        case FaltaDeFila::OtroImpuestoInterno:
            return {QStringLiteral("Por comprobante solo se puede cargar un monto de impuesto interno.") + ui::vbCrLf +
                        QStringLiteral("La fila %1 tiene otro impuesto interno, con otra imputación.").arg(n),
                    QStringLiteral("Impuesto interno")};
        case FaltaDeFila::ImporteCero:
            return {QStringLiteral("El importe de la fila %1 es 0.").arg(n) + ui::vbCrLf +
                        QStringLiteral("Ingrese el importe o elimine la fila (tecla Supr)."),
                    QStringLiteral("Importe incorrecto")};
        case FaltaDeFila::ImporteExcesivo:
            return {QStringLiteral("La fila %1 tiene un importe mayor que el que admiten los archivos de impuestos.").arg(n) +
                        ui::vbCrLf + QStringLiteral("Corrija el importe de la fila") + corregir,
                    QStringLiteral("Importe incorrecto")};
        // Ninguna gives an empty text and title.
        case FaltaDeFila::Ninguna: break;
    }
    return {};
}

AvisoDeFila AvisoImporteExcesivo(double importe) {
    // Both the typed amount and the largest allowed one, kCentavosMaximos turned back into money,
    // are formatted as currency.
    return {QStringLiteral("El importe %1 es mayor que el que admiten los archivos de impuestos.")
                    .arg(loc::FormatCurrency(importe)) +
                ui::vbCrLf +
                QStringLiteral("Ingrese un importe de hasta 13 cifras enteras y 2 decimales (como máximo %1).")
                    .arg(loc::FormatCurrency(com::DeCentavos(cifras::kCentavosMaximos))),
            QStringLiteral("Importe incorrecto")};
}

}  // namespace qolta
