#pragma once
// What every lookup and search of the program does with SQL text: quote a
// text value, and read the first field of the first row of a query.

#include "com/variant.h"

#include <QString>

namespace ado {
class Connection;
}

namespace qolta {

// A text value as Jet SQL takes it: between apostrophes, every apostrophe
// inside it doubled ("D'Amico" gives 'D''Amico').
QString TextoSQL(const QString& texto);

// Field 0 of the first row of the query on the connection; Null when the
// query gives no row. The rows are read client-side and the recordset is
// detached at once, so the connection may be closed right after. Errors of
// the query reach the caller as the database layer raises them.
com::Variant PrimerCampo(const QString& sql, ado::Connection& cn);

}  // namespace qolta
