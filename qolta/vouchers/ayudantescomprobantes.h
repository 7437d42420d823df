#pragma once
// What the voucher entry panel and the voucher modification window do alike:
// the amount-type and account lists of their amount grids, the reading of an
// amount cell, the notice of a second internal tax, the counterpart of a
// code and the search of a counterpart by name.

#include "com/variant.h"
#include "shell/variables.h"

#include <QString>
#include <cstdint>
#include <optional>

class QComboBox;

namespace com {
class Error;
}
namespace grid {
class Column;
}

namespace qolta {

// A cell or field as a number: Empty and Null are 0.
double NumeroOCero(const com::Variant& valor);

// Fills the amount-type column's list (1 "Exento", 3 "Impuesto Interno",
// 0 "Neto Gravado", 4 "Percepción IB", 6 "Percepción IVA", 2 "Retención" and,
// when asked, 5 "Total comprobante" last), the amount-type column widened to
// show each of them whole, and the account column's list (the imputation
// accounts of the book, by name), both drop-down lists limited to their
// entries. An entry a list refuses ends the fill, keeping the entries
// added before it; other errors go to the error reporter with the tag
// "LlenarComboBeeGrid".
void LlenarListasDeImportes(grid::Column& tipos, grid::Column& cuentas, bool compra, bool conTotalComprobante);

// "Por comprobante solo se puede cargar un monto de impuesto interno."
void AvisarImpuestoInternoRepetido();
// An amount cell's new value past what the tax files carry: the notice
// naming it, and false (the caller cancels the edit). True for any other.
bool ImporteDeCeldaAceptado(const com::Variant& nuevo);
// The refusal of a voucher whose supplier (customer) the code box does not
// name.
void AvisarContraparteInexistente(bool compra);
// A voucher type list, filled again, shows the type with that id under the
// name stored now; when no type has it, `siNoExiste` stands in the box
// ("" leaves nothing chosen). Errors reach the caller.
void MostrarTipoDeCodigo(QComboBox& combo, std::int32_t tipo, const QString& siNoExiste);
// The refusal of a save whose type, counterpart, account or account's rate
// is no longer in the database as listed (the errors of
// ComprobarLoNombrado), told
// with that field's title; false, with nothing shown, for any other error.
bool AvisarNombradoInexistente(const com::Error& e, bool compra);
// The refusal of a voucher without a number.
void AvisarNumeroEnBlanco();
// A voucher to modify that is no longer stored (deleted, perhaps from
// another desk, after it was listed).
void AvisarComprobanteInexistente();
// The refusals that the voucher rules raise, told with their description:
// "Comprobante Duplicado" (base + 1512), "Fecha fuera de período" (base +
// 1514). False, with nothing shown, for any other error.
bool AvisarRechazoDeReglas(const com::Error& e);

// The counterpart of a code box: "name - CUIT-province-VAT position" ("Sin
// CUIT" for an empty CUIT) and its VAT position. Nothing when the text is no
// whole number, or no supplier (customer) with a province and a VAT position
// has that code. Errors reach the caller.
struct DatosContraparte {
    QString descripcion;
    std::int32_t posicionIVA = 0;
};
// On the current company's connection unless another (a window's) is given.
std::optional<DatosContraparte> BuscarDatosContraparte(bool compra, const QString& codigo,
                                                       ado::Connection& cn = adocntEmpresaActual());

// The search prompt with that caption, then the suppliers (customers) whose
// column matches it in the result list; the code chosen, "" when the search
// was left or chose nothing. A search without rows is told to the user as
// "Proveedor (Cliente) no encontrado", or, with sinFilasAlInformador, goes
// to the error reporter like every other error, with the tag.
QString BuscarCodigoContraparte(bool compra, const QString& titulo, const QString& columna, const QString& etiqueta,
                                bool sinFilasAlInformador = false);

}  // namespace qolta
