#pragma once
// Parameters of a template query. Every :NAME stays a placeholder that the
// database layer binds as a value (ado/parameters.h), so no value can ever
// be read as SQL. The one exception is :FILTRO, the SQL condition that the
// program builds itself with its values escaped: it goes into the text, once
// CheckConditionFragment has found it to be one condition.

#include "ado/parameters.h"
#include "com/variant.h"

#include <QString>
#include <functional>

namespace report {

// The parameter that is pasted into the query as SQL.
inline const QString kFilterParameter = QStringLiteral("FILTRO");

struct BoundQuery {
    QString sql;                // Jet text: the filter in place, the other placeholders as written
    ado::Parameters parameters; // one value per name the query uses, by upper-case name
};

// Makes a template query ready to run. `value` gives the value of a parameter
// by its upper-case name (and raises for one that has none). Placeholders
// inside string literals, bracketed names and date literals are not
// placeholders: the query is tokenized first. A text that does not read as
// Jet SQL, or that holds a "?" (template parameters have names), raises the
// syntax-error number with no source: a fault of the template itself.
BoundQuery BindParameters(const QString& jetSql, const std::function<com::Variant(const QString& name)>& value);

// Checks that an SQL fragment is one condition to append to a WHERE clause:
// it must read as Jet SQL, hold no ";", no comment, no placeholder, and keep
// its parentheses balanced. Error 5 otherwise.
void CheckConditionFragment(const QString& fragment);

}  // namespace report
