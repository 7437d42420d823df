#pragma once
// What every lookup and search of the program does with SQL text: quote a
// text value, and read the first field of the first row of a query.

#include "com/variant.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace ado {
class Connection;
}

namespace qolta {

// A text value as Jet SQL takes it: between apostrophes, every apostrophe
// inside it doubled ("D'Amico" gives 'D''Amico'); a NUL, which would cut the
// literal short, is left out.
QString TextoSQL(const QString& texto);

// Field 0 of the first row of the query on the connection; Null when the
// query gives no row. The rows are read client-side and the recordset is
// detached at once, so the connection may be closed right after. Errors of
// the query reach the caller as the database layer raises them.
com::Variant PrimerCampo(const QString& sql, ado::Connection& cn);

// A whole number typed in a box, as it goes into SQL: digits only (blanks
// around are dropped), within the range of a long integer; "0012" gives
// "12". Nothing for any other text (a sign, a decimal, a letter, "").
std::optional<QString> EnteroSQL(const QString& texto);
// A decimal number typed in a box (a rate), as it goes into SQL: digits with
// at most one decimal separator, "," or "."; blanks around are dropped.
// "21,5" and "21.5" give "21.5", ",5" gives "0.5", "21," gives "21".
// Nothing for any other text ("21,5, CUIT='1'", "1e3", "-3", "", ",").
std::optional<QString> DecimalSQL(const QString& texto);
// An amount as it goes into SQL: rounded to cents (com::Redondear), with a
// decimal point, every digit and no grouping; 1234567.891 gives "1234567.89",
// -100 gives "-100.00".
QString ImporteSQL(double importe);
// A stored amount or a sum read from a query, as whole cents; Null (a sum
// over no rows) or Empty is no amount.
std::int64_t EnCentavos(const com::Variant& valor);

// A description or a code as the duplicate tests compare it: the blanks
// around it dropped, in upper case ("  Fletes " and "FLETES" are one). The
// SQL form gives the same text over a column or a quoted text, so that rows
// compared in the program and rows compared in the database agree.
QString TextoComparable(const QString& texto);
QString TextoComparableSQL(const QString& expresion);

// True when a row of the table holds the description in that column as
// TextoComparable compares it ("factura" beside "Factura", " IVA 21% "
// beside "IVA 21%"): the lookups by description would then find one of two
// records. `propia` is the SQL condition of the row being renamed,
// left out of the test; "" when adding.
bool DescripcionOcupada(const QString& tabla, const QString& columna, const QString& descripcion, const QString& propia,
                        ado::Connection& cn);

}  // namespace qolta
