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
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace ado {
class Connection;
}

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

// Raised when a voucher names a type, an imputation account, or an account
// whose VAT rate, that is not in the database (renamed or deleted by another
// desk or window after the list was read). The description is the message
// to show.
constexpr std::int32_t ErrTipoInexistente = com::err::vbObjectError + 1519;
constexpr std::int32_t ErrCuentaInexistente = com::err::vbObjectError + 1520;
constexpr std::int32_t ErrTasaInexistente = com::err::vbObjectError + 1521;
// Raised when the supplier (customer) of the code is no longer the one the
// window shows (another desk changed it, or deleted it and gave its code to
// another). The description is the message to show.
constexpr std::int32_t ErrContraparteCambiada = com::err::vbObjectError + 1522;

// What a voucher's save writes that names other records.
struct NombradoPorComprobante {
    bool compra = false;
    // The type, and its description as the window lists it; not looked up
    // when absent.
    std::optional<std::int32_t> tipo;
    QString descripcionTipo;
    // The supplier (customer); not looked up when absent. With its
    // description as the window shows it (BuscarDatosContraparte's), it must
    // still read so; not compared when empty.
    std::optional<std::int32_t> contraparte;
    QString descripcionContraparte;
    // Account codes; "" and "0" (no account) are not looked up.
    QStringList cuentas;
    // The accounts of net taxed rows, whose VAT comes from the account's
    // rate: a rate they name must exist.
    QStringList cuentasGravadas;
};

// Checks, on `cn` and inside the caller's transaction (after a write there,
// so no other desk can change them before the commit), that everything
// named exists as the window lists it (a type by its id and its
// description, a counterpart by its code and, when given, its description);
// raises the first missing one's error in field order: type, counterpart
// (ErrContraparteInexistente, or ErrContraparteCambiada when its code now
// names another), account, rate.
void ComprobarLoNombrado(const NombradoPorComprobante& nombrado, ado::Connection& cn);

// Stores the voucher with its amounts, the internal tax and the VAT values
// times the type's sign, each rounded to cents; answers the new header's id.
// With `comprobarNombrado`, the type, the supplier (customer), the accounts
// and their rates must exist when the voucher is stored (ComprobarLoNombrado,
// inside the transaction): one renamed or deleted since the lists were read
// raises its error and nothing is stored; `descripcionTipo` and
// `descripcionContraparte` are the type and the counterpart as the window
// shows them (each compared when not empty).
std::int32_t GuardarComprobanteEnBase(const ComprobanteAGuardar& comprobante, bool comprobarNombrado = false,
                                      const QString& descripcionTipo = QString(),
                                      const QString& descripcionContraparte = QString());

// The id of the newest header of the book (the one just inserted, when asked
// inside the storing transaction); 0 when the book has none.
std::int32_t UltimoIdComprobante(bool compra);

}  // namespace qolta
