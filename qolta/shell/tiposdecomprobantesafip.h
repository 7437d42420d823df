#pragma once
// The AFIP voucher-type code of an internal voucher type and letter, as the
// CITI files write it. A fixed mapping; no table is read.

#include <QString>
#include <cstdint>

namespace qolta {

class TiposDeComprobantesAFIP {
public:
    // The three-digit code ("001" for an invoice A), compared on the upper-
    // cased letter; "" when the letter does not fit types 1, 2, 3, 4 or 12.
    // Types 7 and 66 give a code for every letter, and any other type "099".
    QString TipoComprobanteAFIP(std::int16_t tipoComprobante, const QString& letra) const;

    // True when the text is one of the codes TipoComprobanteAFIP gives.
    static bool CodigoConocido(const QString& codigo);
};

}  // namespace qolta
