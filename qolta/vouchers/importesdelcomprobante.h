#pragma once
// The amount rows of a voucher read once, by the one rule of both windows
// that store them (the entry panel and the modification window): the totals
// boxes show exactly what a save of the same rows stores, because both come
// from this one reading, and a voucher the entry stored is one the
// modification window accepts.
//
// A row with an amount is stored when it is complete: a type that has an
// amount row and an account, or the internal tax, which goes into the
// header with its account (one per voucher). A row that cannot be stored is counted nowhere, and the save
// refuses the voucher naming it, so no amount is ever shown in a total and
// then dropped. Rows without an amount (the supplier's usual accounts that
// the pre-fill offers, an empty line) are nothing and are skipped.
//
// Only net-taxed rows carry VAT and surcharge: an exempt amount, a
// retention, a perception or an internal tax has none, whatever its cells
// still hold.

#include "shell/cifras.h"
#include "vouchers/panelivacompras_guardar.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qolta {

// One row of the amount grid as its cells hold it; an empty cell is nothing.
struct FilaDeImporte {
    std::optional<double> importe;
    std::optional<std::int32_t> tipo;
    // The account id; empty when the row has none.
    QString cuenta;
    std::optional<double> ivaInscripto;
    std::optional<double> ivaNoInscripto;
    // A row already stored (the modification window's): left at 0 it would
    // be kept as stored or lost, so it is refused instead of skipped.
    bool guardada = false;
};

// Why a row cannot be stored.
enum class FaltaDeFila {
    Ninguna,
    Tipo,                   // an amount without an amount type
    TotalComprobante,       // a voucher total that no split turned into amounts
    Cuenta,                 // an amount without an account
    Importe,                // a VAT or surcharge without the amount it is the VAT of
    OtroImpuestoInterno,    // a second internal tax on another account
    ImporteCero,            // a stored row whose amount was set to 0
    ImporteExcesivo,        // an amount or VAT past what the tax files carry
};

struct ImportesDelComprobante {
    // The amount rows to store, each amount rounded to cents.
    std::vector<ImporteAGuardar> importes;
    // The header's internal tax, in cents, and its account.
    std::int64_t impuestoInterno = 0;
    QString cuentaImpuestoInterno;
    // The first row (from 1) that cannot be stored, and why; 0 when all can.
    int filaConFalta = 0;
    FaltaDeFila falta = FaltaDeFila::Ninguna;

    // The voucher's figures as they would be stored: what the totals boxes show.
    cifras::Cifras Cifras() const;
};

ImportesDelComprobante LeerImportes(std::span<const FilaDeImporte> filas);

// The notice of a row that cannot be stored, naming the row and what to do.
struct AvisoDeFila {
    QString texto;
    QString titulo;
};
AvisoDeFila AvisoDeFalta(FaltaDeFila falta, int fila);
// The notice of an amount cell that refuses the amount typed, naming it: one
// past what the tax files carry (cifras::ImporteCabe).
AvisoDeFila AvisoImporteExcesivo(double importe);

}  // namespace qolta
