#pragma once
// What every connection registers on SQLite so that Jet text keeps its meaning:
// the Spanish collation of text columns, a Unicode LIKE, UPPER/LOWER and the
// Jet functions the program's statements use.

#include <QString>

struct sqlite3;

namespace ado::detail {

void RegisterJetFunctions(sqlite3* db);

// The collation's order: <0, 0, >0. Case never counts; accents count only
// between texts that are otherwise equal ("Alvarez" < "Álvarez" < "Alvarfz");
// "ñ" sorts after "n".
int CompareSpanish(const QString& a, const QString& b);

// Jet's LIKE: % any run, _ one character, case ignored (accents count); the
// escape character, when given, makes the character after it a literal.
// Takes at most text length times pattern length steps, whatever the pattern.
bool LikeMatch(const QString& pattern, const QString& text, QChar escape = QChar());

// Prefix of the message a Jet function sets when its argument does not convert.
inline constexpr const char* kMismatchMessage = "jet:mismatch:";

}  // namespace ado::detail
