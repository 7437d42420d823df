#pragma once
// The storing of one voucher of either VAT book, without the entry panel: the
// panel forms the values from its fields and calls this; tools that store
// vouchers in bulk call it the same way.
//
// Everything is written in one transaction on the company connection: the
// header row, then one amount row per row given (through
// Comprobantes::GuardarImporteComprobante, which writes nothing for the
// internal tax and voucher total types). Either all of it is stored or,
// after any failure, nothing: the transaction is rolled back and the error
// reaches the caller unchanged.

#include "com/errors.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

namespace qolta {

// One amount row, as typed (a credit note's amounts positive).
struct ImporteAGuardar {
    double importe = 0;
    QString idImputacion;
    std::int32_t tipoImporte = 0;
    double ivaInscripto = 0;
    double ivaNoInscripto = 0;
    bool operator==(const ImporteAGuardar&) const = default;
};

// One voucher, as typed.
struct ComprobanteAGuardar {
    bool compra = false;
    std::int32_t idTipoComprobante = 0;
    QDate fecha;
    // The voucher number text (PanelIVACompras::NumeroComprobante).
    QString nroComprobante;
    // The supplier (purchases) or the customer (sales).
    std::int32_t idContraparte = 0;
    double impuestoInterno = 0;
    // The internal tax's account; empty when there is none.
    QString idImpInterno;
    // The company's open period, "mm-aaaa".
    QString periodo;
    // Purchases only; empty when the voucher is not an import.
    QString nroDespachoImportacion;
    std::vector<ImporteAGuardar> importes;
    bool operator==(const ComprobanteAGuardar&) const = default;
};

// The sign a voucher type's amounts are stored with: -1 for a credit note
// (type 3), 1 for every other type.
double SignoComprobante(std::int32_t idTipoComprobante);

// Raised when the voucher's supplier (customer) is not in the database.
constexpr std::int32_t ErrContraparteInexistente = com::err::vbObjectError + 1518;

// Stores the voucher with its amounts, the internal tax and the VAT values
// times the type's sign, each rounded to cents; answers the new header's id.
// With `comprobarContraparte`, the supplier (customer) must exist when the
// voucher is stored: checked inside the transaction, so one deleted since it
// was looked up raises ErrContraparteInexistente and nothing is stored.
std::int32_t GuardarComprobanteEnBase(const ComprobanteAGuardar& comprobante, bool comprobarContraparte = false);

// The id of the newest header of the book (the one just inserted, when asked
// inside the storing transaction); 0 when the book has none.
std::int32_t UltimoIdComprobante(bool compra);

}  // namespace qolta
