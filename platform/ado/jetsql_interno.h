#pragma once
// What the statement translator (jetsql.cpp) and the table definitions
// (jetsql_tablas.cpp) share; not part of the layer's interface.

#include "ado/jetsql.h"

#include <optional>
#include <vector>

namespace ado::jet::interno {

// com::Error with the syntax-error number: the statement cannot be read, or
// it asks for what this database cannot do.
[[noreturn]] void SyntaxError(const QString& what);
[[noreturn]] void Unsupported(const QString& what);

// The next token after i that is not a blank (t.size() when none).
int NextSig(const std::vector<Token>& t, int i);
// For each parenthesis the index of its partner, -1 elsewhere.
std::vector<int> MatchParens(const std::vector<Token>& t);
// A name between double quotes, as SQLite reads it.
QString Quote(const QString& name);

// CREATE TABLE / INDEX, ALTER TABLE, DROP TABLE / INDEX as SQLite runs them;
// nothing for any other statement. The tokens come without leading or
// trailing blanks.
std::optional<Statement> TranslateDefinition(const std::vector<Token>& t);

}  // namespace ado::jet::interno
