#pragma once
// Parameters of a template query. The database layer offers no parameter
// binding, so a value is written into the Jet text as a literal that can
// only ever be that value: texts between quotes with every quote doubled,
// numbers with a decimal point (negative ones in parentheses, so that no
// "--" can form), dates as #yyyy/mm/dd#, Booleans as True/False, Null and
// Empty as NULL. Placeholders inside string literals, bracketed names and
// date literals are not placeholders: the query is tokenized first.

#include "com/variant.h"

#include <QString>
#include <functional>

namespace report {

// The Jet literal of a value. Error 13 for an array or a number that is not finite.
QString JetLiteral(const com::Variant& value);

// Replaces each :NAME of the query by what `replacement` gives for the name
// in upper case. Only the query's own text is scanned, so nothing that a
// replacement brings in is taken for a placeholder.
QString BindParameters(const QString& jetSql, const std::function<QString(const QString& name)>& replacement);

// Checks that an SQL fragment is one condition to append to a WHERE clause:
// it must read as Jet SQL, hold no ";" and keep its parentheses balanced.
// Error 5 otherwise.
void CheckConditionFragment(const QString& fragment);

}  // namespace report
