#pragma once
// The Jet SQL dialect on SQLite. The program writes its statements as Jet text;
// Translate() turns one statement into what SQLite runs, by a tokenizer and a
// few structural rewrites (never a regular expression over the whole text):
//   #yyyy/mm/dd#, #mm/dd/yyyy#, #mm-yyyy#  -> 'yyyy-mm-dd' (dates are ISO text)
//   [name] -> "name";  "text" -> 'text';  &  -> ||;  True/False -> 1/0
//   DELETE * FROM  -> DELETE FROM;  SELECT TOP n ... -> ... LIMIT n
//   GROUP BY without ORDER BY -> ordered by the grouping keys
//   year(x)='2024' -> the quoted number compares as a number
//   left(, right(, isnull(, Scope_Identity(), LAST_INSERT_ID(), @@IDENTITY
//   x LIKE 'p' ESCAPE 'c' stays as written (the layer's LIKE takes the escape)
//   column LIKE 'text' without % or _ (ASCII, no number) -> (column = 'text'
//     COLLATE ESPANOL AND column LIKE 'text'): the same rows, and an index on
//     the column serves them; column LIKE :NAME the same way when the value
//     the placeholder will take is such a text (Translate with its name)
//   :NAME and ? outside literals and names stay placeholders (parameters.h)
//   DDL with Jet types: text widths kept as CHECK constraints, the Spanish
//   collation on text columns, COUNTER as the autonumber key.
// Failures are com::Error with the syntax-error number and what could not be read.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace ado::jet {

struct Token {
    enum Kind { Space, Ident, QuotedIdent, String, Number, Date, Op, Param };
    Kind kind;
    QString text;  // Ident/QuotedIdent: the name; String: the value; Date: the ISO value;
                   // Param: "?" or ":NAME" as written
    int pos = 0;   // offset in the source text

    bool Is(Kind k, const char* t) const;
    bool IsWord(const char* w) const { return Is(Ident, w); }
    bool IsOp(const char* o) const { return Is(Op, o); }
};

// In SQLite mode, "..." is a quoted name and # is not a date delimiter.
std::vector<Token> Tokenize(const QString& sql, bool sqliteMode = false);
// Writes tokens back as SQLite text.
QString Emit(const std::vector<Token>& tokens);

// What a column holds, as the database layer reads it back.
enum class ColumnKind { Integer, Double, Date, Boolean, Text, Blob, Unknown };

struct ColumnType {
    QString declared;  // the SQLite declared type ("INTEGER", "TEXT(50)", "DOUBLE", ...)
    ColumnKind kind = ColumnKind::Unknown;
    int width = 0;     // text width; 0 when none
    bool counter = false;
};

// A Jet type name with its size ("TEXT", 50) as SQLite declares it.
// Nothing for a name Jet does not know.
std::optional<ColumnType> MapJetType(const QString& name, int size = 0);
// Reads a declared type back (the layer's own declarations and plain SQLite ones).
ColumnType ClassifyDeclared(const QString& declared);

// The SQLite definition of one column: name, type, collation, width check,
// nullability, default, and any trailing constraint text.
QString ColumnDefinition(const QString& table, const QString& column, const ColumnType& type,
                         const QString& constraints = {});

struct Statement {
    enum class Kind { Query, Command, AlterColumn };
    Kind kind = Kind::Command;
    QString sql;  // SQLite text (Query, Command)
    // AlterColumn: the table, the column and its new definition.
    QString table;
    QString column;
    ColumnType newType;
    QString columnConstraints;
};

Statement Translate(const QString& jetSql);
// The same, where the ":NAME" placeholders named in plainParameters (case
// ignored) will be bound to texts for which PatternIsExactText holds: a
// "column LIKE :NAME" among them is written "(column = :NAME COLLATE BINARY
// AND column LIKE :NAME)", the placeholder kept, so that an index on the
// column in binary order (the books' ordered period index) serves it; the
// indexes in the column's own order stay for the literal patterns. "?"
// placeholders are never rewritten.
Statement Translate(const QString& jetSql, const QStringList& plainParameters);
// Whether a LIKE pattern matches only the texts equal to it but for case and
// cannot be taken for a number: no % or _, every character ASCII, not
// number-like.
bool PatternReadsAsItself(const QString& pattern);
// Whether a LIKE pattern matches only the text equal to it character for
// character: one that reads as itself and holds no letter, whose case the
// LIKE would fold (a period "03-2024").
bool PatternIsExactText(const QString& pattern);

// A text value as a Jet SQL literal: between apostrophes, every apostrophe
// inside doubled ("D'Amico" gives 'D''Amico'). A NUL, which would end the
// statement in the middle of the literal and which no text field keeps, is
// left out.
QString TextLiteral(const QString& text);

// " LIKE '...'" for a typed text that is to be found as it stands: its own %
// and _ match only themselves, and % goes before it (anyBefore) and after it
// (anyAfter) as asked. When the text holds a % or an _, each of them and
// each backslash of the text get kLikeEscape in front, and " ESCAPE '\'"
// follows; otherwise the pattern is the text alone. Quoted as TextLiteral
// quotes.
QString LikeCondition(const QString& text, bool anyBefore, bool anyAfter);
inline constexpr char16_t kLikeEscape = u'\\';

// Name of the collation declared on text columns.
inline constexpr const char* kCollation = "ESPANOL";

}  // namespace ado::jet
