#pragma once
// The AFIP voucher-type code of an internal voucher type and letter, as the
// CITI files write it. A fixed mapping; no table is read, but for the type's
// name in the notice of a letter the type has no code for.

#include <QString>
#include <cstdint>
#include <optional>

namespace ado {
class Connection;
}

namespace qolta {

class TiposDeComprobantesAFIP {
public:
    // The three-digit code ("001" for an invoice A), compared on the upper-
    // cased letter; "" when the letter does not fit types 1, 2, 3, 4 or 12.
    // Types 7 and 66 give a code for every letter, and any other type "099".
    QString TipoComprobanteAFIP(std::int16_t tipoComprobante, const QString& letra) const;

    // True when the text is one of the codes TipoComprobanteAFIP gives.
    static bool CodigoConocido(const QString& codigo);

    // For a type whose code is chosen by its letter (1, 2, 3, 4 and 12), the
    // letters it has a code for, in the order A, B, C, E, M ("ABCM" for a
    // receipt); nothing for a type that any letter gives a code (tickets,
    // import dispatches, every other type).
    static std::optional<QString> LetrasConCodigo(std::int32_t tipoComprobante);
    // Those letters as a sentence names them: "las letras A, B, C o M", "la
    // letra A".
    static QString LetrasEnTexto(const QString& letras);
    // The type's description in TiposDeComprobantes on the connection, for
    // telling the user about it; "" when no type has the id. Errors of the
    // query reach the caller.
    static QString NombreDelTipo(std::int32_t tipoComprobante, ado::Connection& cn);
};

}  // namespace qolta
