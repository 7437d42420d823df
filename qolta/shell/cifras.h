#pragma once
// A voucher's figures in whole cents, computed in one place for every use:
// the entry panel, the modification window, the VAT book, the tax files, the
// sworn statement and the reports. Where one use defines a figure its own
// way, that is a named option here, not a second computation.

#include <QStringView>
#include <cstdint>

namespace qolta::cifras {

// The kinds of stored amount row.
enum class Tipo : std::uint8_t { NetoGravado, Exento, Retencion, PercepcionIB, PercepcionIVA, Otro };

// The stored `TipoImporte` text, compared exactly: "NG", "EX", "RET", "PER",
// "PIV"; any other text is Otro, which no figure counts.
Tipo TipoGuardado(QStringView texto);

// One stored amount row, in cents.
struct Fila {
    std::int64_t importe = 0;         // Importe
    std::int64_t ivaInscripto = 0;    // ValorIvaInscr
    std::int64_t ivaNoInscripto = 0;  // ValorIvaNoInscr: the surcharge
    Tipo tipo = Tipo::Otro;
};

}  // namespace qolta::cifras
