/*
 * Translates Jet SQL text into SQLite SQL, and builds text literals and LIKE conditions for
 * callers that assemble statements. Tokenize splits the text into tokens: blanks become one space,
 * quotes are removed from strings and names, and Jet dates are turned into ISO text. TranslateText
 * trims the statement and passes definitions to interno::TranslateDefinition. Other statements go
 * through RewriteExpressions, then RewriteLiteralLike, then RewriteScope or RewriteRange, and Emit
 * writes the tokens back as text. Translate keeps recent results in a hash shared by all threads
 * and guarded by a mutex. Every refusal is thrown as a com::Error with DB_E_ERRORSINCOMMAND.
 */
#include "ado/jetsql.h"

#include "ado/jetsql_interno.h"
#include "com/error.h"
#include "com/errors.h"

#include <QDate>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QTime>

namespace ado::jet {

// ---- shared with the table definitions (jetsql_interno.h) ----------------

namespace interno {
namespace {

// Passed as the last argument of each error thrown here, after the code and the message.
const QString kEngine = QStringLiteral("Motor de base de datos Microsoft JET");

}  // namespace

// Never returns, so a caller may write "if (bad) SyntaxError(...)" with no else and no return
// after it. The detail is placed after the fixed message.
[[noreturn]] void SyntaxError(const QString& what) {
    throw com::Error(com::err::DB_E_ERRORSINCOMMAND, QStringLiteral("Error de sintaxis en la instrucción SQL: %1").arg(what),
                     kEngine);
}

// Uses the same error code as SyntaxError. It is kept for Jet forms that have no rewrite here,
// such as TOP ... PERCENT or TOP in a union.
[[noreturn]] void Unsupported(const QString& what) {
    throw com::Error(com::err::DB_E_ERRORSINCOMMAND,
                     QStringLiteral("La instrucción SQL no se puede ejecutar en esta base de datos: %1").arg(what), kEngine);
}

// Returns the index of the first non-space token after i, or t.size() when there is none. Every
// caller must check the result against the size before indexing.
int NextSig(const std::vector<Token>& t, int i) {
    ++i;
    while (i < int(t.size()) && t[i].kind == Token::Space) ++i;
    return i;
}

// Each "(" gets the index of its ")" and each ")" gets the index of its "("; every other token
// gets -1. For "f((a))" the outer pair links indices 1 and 5 and the inner pair links 2 and 4. An
// unbalanced parenthesis in either direction throws.
std::vector<int> MatchParens(const std::vector<Token>& t) {
    std::vector<int> match(t.size(), -1);
    std::vector<int> stack;
    for (int i = 0; i < int(t.size()); ++i) {
        if (t[i].IsOp("(")) {
            stack.push_back(i);
        } else if (t[i].IsOp(")")) {
            if (stack.empty()) SyntaxError(QStringLiteral("paréntesis de cierre sin apertura"));
            match[i] = stack.back();
            match[stack.back()] = i;
            stack.pop_back();
        }
    }
    if (!stack.empty()) SyntaxError(QStringLiteral("falta un paréntesis de cierre"));
    return match;
}

// Doubles each embedded double quote, so a"b becomes "a""b".
QString Quote(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

}  // namespace interno

namespace {

using namespace interno;

// '@' may start a name and IsIdentPart accepts it too, so "@@identity" comes out as a single Ident
// token that RewriteExpressions can recognise. '$' is allowed only after the first character.
bool IsIdentStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('@');
}
bool IsIdentPart(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('$');
}

// Tokenize also refuses a digit right after ':', so ":1" is read as the ':' operator followed by a
// number.
bool IsParamNamePart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Gives at most 30 characters from pos, for error messages.
QString Excerpt(const QString& sql, int pos) { return sql.mid(pos, 30); }

// A Jet date literal's content as ISO text. Jet reads dd and mm in the US order
// (mm/dd/yyyy) unless that gives no date.
std::optional<QString> DateLiteralToIso(const QString& raw) {
    // Any text after the first blank is the time. "3/4/2024" gives 2024-03-04. "13/4/2024" has no
    // month 13, so the parts are swapped and it gives 2024-04-13. A two-digit year below 30 falls
    // in the 2000s, so "1/2/29" means 2029 and "1/2/30" means 1930.
    QString text = raw.trimmed();
    QString timeText;
    const int space = text.indexOf(QLatin1Char(' '));
    if (space > 0) {
        timeText = text.mid(space + 1).trimmed();
        text = text.left(space);
    }
    // The date parts may be separated by a slash, a dash or a point. Any other number of parts
    // than two or three leaves the date invalid.
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("[/\\-.]")));
    QDate date;
    auto allDigits = [](const QString& s) {
        if (s.isEmpty()) return false;
        for (QChar c : s)
            if (!c.isDigit()) return false;
        return true;
    };
    // Every part must be a non-empty run of digits, so "1//2024" and "1/feb/2024" are refused.
    for (const QString& p : parts)
        if (!allDigits(p)) return std::nullopt;
    if (parts.size() == 3) {
        // A four-digit first part means the year comes first: yyyy-mm-dd.
        if (parts[0].size() == 4) {
            date = QDate(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
        } else {
            int year = parts[2].toInt();
            if (parts[2].size() <= 2) year += year < 30 ? 2000 : 1900;
            const int a = parts[0].toInt(), b = parts[1].toInt();
            date = QDate(year, a, b);
            if (!date.isValid()) date = QDate(year, b, a);
        }
    } else if (parts.size() == 2 && parts[1].size() == 4) {
        date = QDate(parts[1].toInt(), parts[0].toInt(), 1);  // mm-yyyy: first of the month
    }
    if (!date.isValid()) return std::nullopt;
    QString iso = date.toString(QStringLiteral("yyyy-MM-dd"));
    if (!timeText.isEmpty()) {
        QTime t = QTime::fromString(timeText, QStringLiteral("H:mm:ss"));
        if (!t.isValid()) t = QTime::fromString(timeText, QStringLiteral("H:mm"));
        if (!t.isValid()) return std::nullopt;
        // Midnight is dropped, so "#1/2/2024 0:00#" gives the same text as "#1/2/2024#" and
        // compares equal with stored dates that have no time.
        if (t != QTime(0, 0)) iso += QLatin1Char(' ') + t.toString(QStringLiteral("HH:mm:ss"));
    }
    return iso;
}

bool SameWord(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// Functions whose Jet name SQLite reads as a keyword or knows otherwise.
const QHash<QString, QString>& RenamedFunctions() {
    // Consulted only for an unqualified identifier followed by "(", so a column named "left" keeps
    // its name.
    static const QHash<QString, QString> m = {
        {QStringLiteral("left"), QStringLiteral("jet_left")},
        {QStringLiteral("right"), QStringLiteral("jet_right")},
        {QStringLiteral("isnull"), QStringLiteral("jet_isnull")},
        {QStringLiteral("scope_identity"), QStringLiteral("last_insert_rowid")},
        {QStringLiteral("last_insert_id"), QStringLiteral("last_insert_rowid")},
    };
    return m;
}

// Functions that give a number: a quoted number compared with them compares
// as a number, as Jet converts it.
const QSet<QString>& NumericFunctions() {
    // Keys are lower case; callers look them up with the token text in lower case.
    static const QSet<QString> s = {
        QStringLiteral("year"), QStringLiteral("month"), QStringLiteral("day"), QStringLiteral("weekday"),
        QStringLiteral("clng"), QStringLiteral("cint"), QStringLiteral("csng"), QStringLiteral("cdbl"),
        QStringLiteral("val"), QStringLiteral("len"), QStringLiteral("instr"), QStringLiteral("count"),
        QStringLiteral("sum"), QStringLiteral("int"), QStringLiteral("fix"), QStringLiteral("abs"),
    };
    return s;
}

bool IsComparison(const Token& t) {
    return t.kind == Token::Op &&
           (t.text == QLatin1String("=") || t.text == QLatin1String("<>") || t.text == QLatin1String("<") ||
            t.text == QLatin1String(">") || t.text == QLatin1String("<=") || t.text == QLatin1String(">="));
}

// " 12 " counts as a number and "12a" does not.
bool IsNumberText(const QString& s) {
    bool ok = false;
    s.trimmed().toDouble(&ok);
    return ok && !s.trimmed().isEmpty();
}

// Index helper over a token vector with spaces.
int PrevSig(const std::vector<Token>& t, int i) {
    // Returns -1 when only spaces, or nothing, come before i.
    --i;
    while (i >= 0 && t[i].kind == Token::Space) --i;
    return i;
}

Token Sp() { return Token{Token::Space, QStringLiteral(" ")}; }
Token Word(const QString& w) { return Token{Token::Ident, w}; }

// Token-by-token rewrites that hold anywhere in a statement.
std::vector<Token> RewriteExpressions(std::vector<Token> t) {
    for (int i = 0; i < int(t.size()); ++i) {
        Token& tok = t[i];
        // Jet joins text with &, and SQLite does that with ||.
        if (tok.kind == Token::Op && tok.text == QLatin1String("&")) {
            tok.text = QStringLiteral("||");
        } else if (tok.kind == Token::Ident) {
            const int next = NextSig(t, i);
            const bool isCall = next < int(t.size()) && t[next].IsOp("(");
            const int prev = PrevSig(t, i);
            const bool qualified = prev >= 0 && t[prev].IsOp(".");
            const QString lower = tok.text.toLower();
            // A name after a dot, such as t.left or t.mod, is a column and is left as it is.
            if (qualified) continue;
            if (isCall) {
                const auto it = RenamedFunctions().find(lower);
                if (it != RenamedFunctions().end()) tok.text = it.value();
            } else if (lower == QLatin1String("true")) {
                // The new token keeps its position, which the error excerpts rely on.
                tok = Token{Token::Number, QStringLiteral("1"), tok.pos};
            } else if (lower == QLatin1String("false")) {
                tok = Token{Token::Number, QStringLiteral("0"), tok.pos};
            } else if (lower == QLatin1String("@@identity")) {
                // The call is written into the token text, which Emit copies unchanged.
                tok.text = QStringLiteral("last_insert_rowid()");
            } else if (lower == QLatin1String("mod")) {
                tok = Token{Token::Op, QStringLiteral("%"), tok.pos};
            } else if (lower.startsWith(QLatin1Char('@'))) {
                SyntaxError(QStringLiteral("'%1'").arg(tok.text));
            }
        }
    }
    // A quoted number compared with a numeric function compares as a number.
    const std::vector<int> match = MatchParens(t);
    // closeIdx is the token before the comparison. It must be a ")" whose "(" comes right after a
    // numeric function name, as in "year(d) = '2024'".
    auto callBefore = [&](int closeIdx) {
        if (closeIdx < 0 || !t[closeIdx].IsOp(")")) return false;
        const int fn = PrevSig(t, match[closeIdx]);
        return fn >= 0 && t[fn].kind == Token::Ident && NumericFunctions().contains(t[fn].text.toLower());
    };
    // fnIdx is the token after the comparison. It must be a numeric function name followed by "(",
    // as in "'2024' = year(d)".
    auto callAfter = [&](int fnIdx) {
        if (fnIdx >= int(t.size()) || t[fnIdx].kind != Token::Ident) return false;
        const int open = NextSig(t, fnIdx);
        return open < int(t.size()) && t[open].IsOp("(") && NumericFunctions().contains(t[fnIdx].text.toLower());
    };
    for (int i = 0; i < int(t.size()); ++i) {
        if (t[i].kind != Token::String || !IsNumberText(t[i].text)) continue;
        const int op1 = PrevSig(t, i);
        const int op2 = NextSig(t, i);
        const bool left = op1 >= 0 && IsComparison(t[op1]) && callBefore(PrevSig(t, op1));
        const bool right = op2 < int(t.size()) && IsComparison(t[op2]) && callAfter(NextSig(t, op2));
        // "year(fecha) = ' 2024 '" becomes "year(fecha) = 2024": the token is now a number and is
        // emitted trimmed and without quotes.
        if (left || right) t[i] = Token{Token::Number, t[i].text.trimmed(), t[i].pos};
    }
    return t;
}

// Whether SQLite may take a text for a number when it meets a numeric
// column: blanks around, a sign, digits with a point, an exponent; also a
// hexadecimal start and the infinities it writes for a real ("Inf"). Read
// generously: only a text that is surely no number gives false.
bool MayReadAsNumber(const QString& text) {
    // "12.5", ".5" and "1e" give true, while ".", "12a" and "03-2024" give false. In "03-2024",
    // the digits stop at '-' before the end of the text.
    const QString s = text.trimmed();
    const int n = int(s.size());
    int i = 0;
    if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-'))) ++i;
    const QString rest = s.mid(i);
    // Any text that begins with "inf" or "0x" after its sign gives true, "Information" included,
    // because the check leans toward true.
    if (rest.startsWith(QLatin1String("inf"), Qt::CaseInsensitive) || rest.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        return true;
    auto digits = [&] {
        int count = 0;
        for (; i < n && s.at(i).isDigit(); ++i) ++count;
        return count;
    };
    int mantissa = digits();
    if (i < n && s.at(i) == QLatin1Char('.')) {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < n && (s.at(i) == QLatin1Char('e') || s.at(i) == QLatin1Char('E'))) {
        ++i;
        if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-'))) ++i;
        // An exponent mark with no digits after it still gives true.
        if (digits() == 0) return true;
    }
    // Anything left over after the number means the text cannot be read as one.
    return i == n;
}

}  // namespace

// True only for a pattern with no % or _, no character outside ASCII, and no chance of being read
// as a number. "03-2024" passes; "12" and "año" do not.
bool PatternReadsAsItself(const QString& pattern) {
    if (MayReadAsNumber(pattern)) return false;
    for (const QChar c : pattern)
        if (c.unicode() >= 0x80 || c == QLatin1Char('%') || c == QLatin1Char('_')) return false;
    return true;
}

// Also refuses any ASCII letter. Such a pattern matches only itself character for character,
// because folding case changes nothing in it: "03-2024" passes and "ab" does not.
bool PatternIsExactText(const QString& pattern) {
    if (!PatternReadsAsItself(pattern)) return false;
    for (const QChar c : pattern)
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))) return false;
    return true;
}

namespace {

// Words that end or join conditions and so never name a column.
bool IsKeyword(const Token& t) {
    static const char* const words[] = {"not",  "and",  "or",   "where", "on",  "having", "select", "when", "then",
                                        "else", "is",   "null", "between", "in", "case",  "end",    "by",   "distinct"};
    for (const char* w : words)
        if (t.IsWord(w)) return true;
    return false;
}

// Whether the AND at `at` is the one of a BETWEEN rather than a condition's.
bool InsideBetween(const std::vector<Token>& t, int at) {
    int depth = 0;
    for (int i = at - 1; i >= 0; --i) {
        if (t[i].IsOp(")")) ++depth;
        else if (t[i].IsOp("(")) {
            if (--depth < 0) return false;
        } else if (depth == 0) {
            if (t[i].IsWord("between")) return true;
            if (t[i].IsWord("and") || t[i].IsWord("or") || t[i].IsWord("where") || t[i].IsWord("on") ||
                t[i].IsWord("having"))
                return false;
        }
    }
    return false;
}

// The first token of a column reference ("periodo", "[periodo]",
// "FacturasCompras.periodo") that ends just before `end`, or -1.
int ColumnRefStart(const std::vector<Token>& t, int end) {
    // Only one level of qualifier is taken, and the dot must touch both names, with no blanks. A
    // keyword right before LIKE gives -1, so "col NOT LIKE 'x'" is not rewritten.
    auto name = [&](int i) { return i >= 0 && (t[i].kind == Token::Ident || t[i].kind == Token::QuotedIdent); };
    int i = PrevSig(t, end);
    if (!name(i) || (t[i].kind == Token::Ident && IsKeyword(t[i]))) return -1;
    if (i >= 2 && t[i - 1].IsOp(".") && name(i - 2)) i -= 2;
    return i;
}

// "column LIKE 'text'" with a pattern without % or _ finds the texts equal
// to it but for case. Written as "(column = 'text' COLLATE ESPANOL AND
// column LIKE 'text')" it gives the same rows, and the period's index can
// serve the equality: the equality holds whenever the LIKE does (both fold
// the case of every character the same way for an ASCII pattern), and the
// LIKE keeps the final say. Only where nothing binds tighter on either side
// and the pattern cannot be taken for a number by a numeric column. A
// ":NAME" placeholder named in `plainParameters` (to be bound to a text
// without letters, which the LIKE matches only character for character) is
// rewritten with a binary equality and stays a placeholder.
std::vector<Token> RewriteLiteralLike(const std::vector<Token>& t, const QStringList& plainParameters) {
    std::vector<Token> out;
    // The index of the first input token not yet copied to out.
    std::size_t copied = 0;
    for (int i = 0; i < int(t.size()); ++i) {
        if (!t[i].IsWord("like")) continue;
        const int lit = NextSig(t, i);
        if (lit >= int(t.size())) continue;
        // A placeholder is compared with BINARY: its text has no letters, so a byte comparison
        // agrees with the LIKE.
        const bool bound = t[lit].kind == Token::Param;
        if (t[lit].kind == Token::String) {
            if (!PatternReadsAsItself(t[lit].text)) continue;
        } else if (t[lit].kind == Token::Param) {
            // Only ":NAME" placeholders listed in plainParameters qualify; "?" is never rewritten.
            if (!t[lit].text.startsWith(QLatin1Char(':')) ||
                !plainParameters.contains(t[lit].text.mid(1), Qt::CaseInsensitive))
                continue;
        } else {
            continue;
        }
        // The pattern must end the condition. "LIKE 'x' ESCAPE '!'" or "LIKE 'a' || b" is left as
        // it is.
        const int after = NextSig(t, lit);
        if (after < int(t.size()) && !t[after].IsOp(")") && !t[after].IsOp(",") && !t[after].IsWord("and") &&
            !t[after].IsWord("or") && !t[after].IsWord("order") && !t[after].IsWord("group") &&
            !t[after].IsWord("having") && !t[after].IsWord("union"))
            continue;
        const int col = ColumnRefStart(t, i);
        if (col < 0) continue;
        const int before = PrevSig(t, col);
        // The column must start the condition. After the AND of a BETWEEN ("BETWEEN 1 AND col LIKE
        // 'x'") the column binds to the BETWEEN, so the LIKE is skipped. After NOT, the
        // parentheses keep NOT applied to the whole pair.
        if (before >= 0 && !t[before].IsOp("(") && !t[before].IsOp(",") && !t[before].IsWord("where") &&
            !t[before].IsWord("on") && !t[before].IsWord("having") && !t[before].IsWord("not") &&
            !((t[before].IsWord("and") || t[before].IsWord("or")) && !InsideBetween(t, before)))
            continue;
        out.insert(out.end(), t.begin() + std::ptrdiff_t(copied), t.begin() + col);
        // The column is every token from col up to the last non-space token before LIKE, so a
        // qualified name is copied whole.
        const std::vector<Token> column(t.begin() + col, t.begin() + PrevSig(t, i) + 1);
        out.push_back(Token{Token::Op, QStringLiteral("("), t[col].pos});
        out.insert(out.end(), column.begin(), column.end());
        // "WHERE periodo LIKE '03-2024'" becomes "WHERE (periodo = '03-2024' COLLATE kCollation
        // AND periodo LIKE '03-2024')", where kCollation stands for the collation's name.
        out.insert(out.end(), {Sp(), Token{Token::Op, QStringLiteral("=")}, Sp(), t[lit], Sp(), Word(QStringLiteral("COLLATE")),
                               Sp(), Word(bound ? QStringLiteral("BINARY") : QLatin1String(kCollation)), Sp(),
                               Word(QStringLiteral("AND")), Sp()});
        out.insert(out.end(), column.begin(), column.end());
        out.insert(out.end(), {Sp(), t[i], Sp(), t[lit], Token{Token::Op, QStringLiteral(")")}});
        copied = std::size_t(lit) + 1;
        // Scanning resumes after the pattern, so each LIKE is rewritten at most once.
        i = lit;
    }
    // With nothing rewritten, the input comes back unchanged.
    if (copied == 0) return t;
    out.insert(out.end(), t.begin() + std::ptrdiff_t(copied), t.end());
    return out;
}

// Any of these words ends the GROUP BY key list that RewriteScope copies.
bool IsClauseEnd(const Token& t) {
    return t.kind == Token::Ident &&
           (SameWord(t.text, "having") || SameWord(t.text, "order") || SameWord(t.text, "limit") ||
            SameWord(t.text, "union") || SameWord(t.text, "group"));
}

// One SELECT scope [b, e): the whole statement or a parenthesised subquery.
// Moves TOP n to a LIMIT and orders GROUP BY results by their keys.
std::vector<Token> RewriteScope(const std::vector<Token>& t, int b, int e, const std::vector<int>& match);

// Copies [b, e), going into each parenthesis. A parenthesis whose first significant token is
// SELECT is a subquery and goes to RewriteScope; any other is searched again, so nested subqueries
// are still found. match must come from this same t.
std::vector<Token> RewriteRange(const std::vector<Token>& t, int b, int e, const std::vector<int>& match) {
    std::vector<Token> out;
    for (int i = b; i < e; ++i) {
        if (t[i].IsOp("(")) {
            const int close = match[i];
            out.push_back(t[i]);
            const int first = NextSig(t, i);
            if (first < close && t[first].IsWord("select")) {
                auto inner = RewriteScope(t, i + 1, close, match);
                out.insert(out.end(), inner.begin(), inner.end());
            } else {
                auto inner = RewriteRange(t, i + 1, close, match);
                out.insert(out.end(), inner.begin(), inner.end());
            }
            out.push_back(t[close]);
            i = close;
        } else {
            out.push_back(t[i]);
        }
    }
    return out;
}

// The first pass looks only at this scope's top level, skipping the contents of parentheses, so a
// subquery's TOP or GROUP BY does not count here.
std::vector<Token> RewriteScope(const std::vector<Token>& t, int b, int e, const std::vector<int>& match) {
    // Top-level structure of this scope.
    int topAt = -1, topEnd = -1;
    QString topN;
    int groupAt = -1;
    bool hasOrder = false, compound = false;
    int depth0Select = 0;
    for (int i = b; i < e; ++i) {
        if (t[i].IsOp("(")) {
            i = match[i];
            continue;
        }
        if (t[i].kind != Token::Ident) continue;
        if (t[i].IsWord("select")) {
            ++depth0Select;
            int j = NextSig(t, i);
            // TOP may follow DISTINCT, ALL or DISTINCTROW.
            if (j < e && (t[j].IsWord("distinct") || t[j].IsWord("all") || t[j].IsWord("distinctrow"))) j = NextSig(t, j);
            if (j < e && t[j].IsWord("top")) {
                const int n = NextSig(t, j);
                // TOP must be followed by a literal number; a placeholder or an expression is
                // refused.
                if (n >= e || t[n].kind != Token::Number) SyntaxError(QStringLiteral("TOP sin cantidad"));
                const int after = NextSig(t, n);
                if (after < e && t[after].IsWord("percent")) Unsupported(QStringLiteral("TOP ... PERCENT"));
                if (depth0Select > 1) Unsupported(QStringLiteral("TOP en una consulta de unión"));
                topAt = j;
                topEnd = n;
                topN = t[n].text;
            }
        } else if (t[i].IsWord("union")) {
            compound = true;
        } else if (t[i].IsWord("group")) {
            const int by = NextSig(t, i);
            if (by < e && t[by].IsWord("by")) groupAt = i;
        } else if (t[i].IsWord("order")) {
            const int by = NextSig(t, i);
            if (by < e && t[by].IsWord("by")) hasOrder = true;
        }
    }
    // A LIMIT added at the end would cut the whole union, not the first SELECT, so TOP with UNION
    // is refused.
    if (compound && topAt >= 0) Unsupported(QStringLiteral("TOP en una consulta de unión"));

    std::vector<Token> out;
    for (int i = b; i < e; ++i) {
        // Drops "TOP", the number and the blanks after it. i becomes one less than the next
        // significant token, so "SELECT TOP 5 a FROM t" goes on at "a".
        if (i == topAt) {
            i = topEnd;  // TOP n goes; LIMIT n comes at the end
            const int n = NextSig(t, i);
            i = n - 1;
            continue;
        }
        if (t[i].IsOp("(")) {
            const int close = match[i];
            // The range covers both parentheses, and RewriteRange finds out whether it holds a
            // subquery.
            auto inner = RewriteRange(t, i, close + 1, match);
            out.insert(out.end(), inner.begin(), inner.end());
            i = close;
            continue;
        }
        out.push_back(t[i]);
    }
    // Trim trailing blanks before appending clauses.
    while (!out.empty() && out.back().kind == Token::Space) out.pop_back();

    // Added only when the scope has no ORDER BY and no UNION at its top level.
    if (groupAt >= 0 && !hasOrder && !compound) {
        // Jet returns groups in key order; SQLite promises nothing without ORDER BY.
        int k = NextSig(t, NextSig(t, groupAt));
        std::vector<Token> keys;
        // A parenthesised part is copied whole, so a clause word inside it does not end the keys.
        // "GROUP BY a, b HAVING count(*) > 1" adds " ORDER BY a, b".
        for (; k < e; ++k) {
            if (t[k].IsOp("(")) {
                for (int m = k; m <= match[k]; ++m) keys.push_back(t[m]);
                k = match[k];
                continue;
            }
            if (IsClauseEnd(t[k])) break;
            keys.push_back(t[k]);
        }
        while (!keys.empty() && keys.back().kind == Token::Space) keys.pop_back();
        if (!keys.empty()) {
            // The keys get their own MatchParens, because match holds indices into t, not into
            // keys.
            auto keysRewritten = RewriteRange(keys, 0, int(keys.size()), MatchParens(keys));
            out.push_back(Sp());
            out.push_back(Word(QStringLiteral("ORDER")));
            out.push_back(Sp());
            out.push_back(Word(QStringLiteral("BY")));
            out.push_back(Sp());
            out.insert(out.end(), keysRewritten.begin(), keysRewritten.end());
        }
    }
    // LIMIT goes after any ORDER BY, the order SQLite requires.
    if (topAt >= 0) {
        out.push_back(Sp());
        out.push_back(Word(QStringLiteral("LIMIT")));
        out.push_back(Sp());
        out.push_back(Token{Token::Number, topN});
    }
    return out;
}

}  // namespace

bool Token::Is(Kind k, const char* t) const {
    return kind == k && text.compare(QLatin1String(t), Qt::CaseInsensitive) == 0;
}

// In SQLite mode, double quotes quote names and '#' is not a date. In Jet mode, double quotes
// delimit strings. Each token keeps the offset where it starts, and those offsets feed the error
// excerpts.
std::vector<Token> Tokenize(const QString& sql, bool sqliteMode) {
    // SQLite reads a statement only up to a NUL: what follows would be lost
    // or read as a broken literal.
    if (sql.contains(QChar(u'\0'))) SyntaxError(QStringLiteral("la instrucción contiene un carácter nulo (código 0)"));
    std::vector<Token> out;
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        const int start = i;
        if (c.isSpace()) {
            while (i < n && sql.at(i).isSpace()) ++i;
            // Any run of blanks, newlines included, becomes one Space token holding " ".
            out.push_back({Token::Space, QStringLiteral(" "), start});
        } else if (IsIdentStart(c)) {
            while (i < n && IsIdentPart(sql.at(i))) ++i;
            out.push_back({Token::Ident, sql.mid(start, i - start), start});
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql.at(i + 1).isDigit())) {
            while (i < n && sql.at(i).isDigit()) ++i;
            if (i < n && sql.at(i) == QLatin1Char('.')) {
                ++i;
                while (i < n && sql.at(i).isDigit()) ++i;
            }
            if (i < n && (sql.at(i) == QLatin1Char('e') || sql.at(i) == QLatin1Char('E'))) {
                int j = i + 1;
                if (j < n && (sql.at(j) == QLatin1Char('+') || sql.at(j) == QLatin1Char('-'))) ++j;
                if (j < n && sql.at(j).isDigit()) {
                    i = j;
                    while (i < n && sql.at(i).isDigit()) ++i;
                }
            }
            // A number followed directly by a letter is refused: "12abc", or "1e" with no exponent
            // digits.
            if (i < n && IsIdentStart(sql.at(i))) SyntaxError(QStringLiteral("número mal escrito '%1'").arg(Excerpt(sql, start)));
            out.push_back({Token::Number, sql.mid(start, i - start), start});
        } else if (c == QLatin1Char('\'') || (c == QLatin1Char('"') && !sqliteMode)) {
            QString value;
            ++i;
            bool closed = false;
            while (i < n) {
                if (sql.at(i) == c) {
                    // A doubled quote stands for one quote; the token holds the text without its
                    // delimiters.
                    if (i + 1 < n && sql.at(i + 1) == c) {
                        value += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += sql.at(i++);
            }
            if (!closed) SyntaxError(QStringLiteral("falta el cierre de la cadena %1").arg(Excerpt(sql, start)));
            out.push_back({Token::String, value, start});
        } else if (c == QLatin1Char('[') || c == QLatin1Char('`') || (c == QLatin1Char('"') && sqliteMode)) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            QString name;
            ++i;
            bool closed = false;
            while (i < n) {
                if (sql.at(i) == close) {
                    // Inside [ ] there is no way to write "]"; backtick and double quote are
                    // escaped by doubling.
                    if (close != QLatin1Char(']') && i + 1 < n && sql.at(i + 1) == close) {
                        name += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                name += sql.at(i++);
            }
            if (!closed) SyntaxError(QStringLiteral("falta el cierre del nombre %1").arg(Excerpt(sql, start)));
            out.push_back({Token::QuotedIdent, name, start});
        } else if (c == QLatin1Char('#') && !sqliteMode) {
            // Dates do not nest: the next '#' closes the literal.
            const int close = sql.indexOf(QLatin1Char('#'), i + 1);
            if (close < 0) SyntaxError(QStringLiteral("falta el cierre de la fecha %1").arg(Excerpt(sql, start)));
            const QString raw = sql.mid(i + 1, close - i - 1);
            const auto iso = DateLiteralToIso(raw);
            if (!iso) SyntaxError(QStringLiteral("fecha no válida #%1#").arg(raw));
            out.push_back({Token::Date, *iso, start});
            i = close + 1;
        } else if (c == QLatin1Char('?')) {
            out.push_back({Token::Param, QStringLiteral("?"), start});
            ++i;
        } else if (c == QLatin1Char(':') && i + 1 < n && IsParamNamePart(sql.at(i + 1)) && !sql.at(i + 1).isDigit()) {
            // A named placeholder; its name as SQLite reads one.
            ++i;
            while (i < n && IsParamNamePart(sql.at(i))) ++i;
            out.push_back({Token::Param, sql.mid(start, i - start), start});
        } else {
            static const char* twoChar[] = {"<>", "<=", ">=", "!=", "||", "=="};
            QString op;
            for (const char* t : twoChar)
                if (sql.mid(i, 2) == QLatin1String(t)) op = QLatin1String(t);
            if (op.isEmpty()) {
                static const QString single = QStringLiteral("(),;.*+-/=<>&\\^%:");
                if (!single.contains(c)) SyntaxError(QStringLiteral("carácter no reconocido '%1'").arg(c));
                op = c;
            }
            i += op.size();
            out.push_back({Token::Op, op, start});
        }
    }
    return out;
}

// Reverses the quoting. Strings go back in single quotes with inner quotes doubled; dates become
// quoted ISO text; quoted names go through Quote; every other token is copied as it is.
QString Emit(const std::vector<Token>& tokens) {
    QString out;
    for (const Token& t : tokens) {
        switch (t.kind) {
            case Token::Space: out += QLatin1Char(' '); break;
            case Token::QuotedIdent: out += Quote(t.text); break;
            case Token::String:
                out += QLatin1Char('\'') + QString(t.text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
                break;
            case Token::Date: out += QLatin1Char('\'') + t.text + QLatin1Char('\''); break;
            default: out += t.text; break;
        }
    }
    return out;
}

namespace {

Statement TranslateText(const QString& jetSql, const QStringList& plainParameters);

}  // namespace

// The same as calling Translate with no plain parameters.
Statement Translate(const QString& jetSql) { return Translate(jetSql, QStringList()); }

// The same texts come again and again (a company's record at each selection,
// the lists the windows fill): the latest translations are kept, each under
// its text and the placeholders it was given as plain patterns. A text that
// is refused is not kept, so it is refused again.
Statement Translate(const QString& jetSql, const QStringList& plainParameters) {
    // Longer texts, and texts with a NUL, are translated each time and never kept.
    constexpr qsizetype kLargoMaximo = 4096;
    constexpr qsizetype kTraducciones = 256;
    // A text with a NUL is refused (Tokenize), so a NUL parts a kept text
    // from its names.
    if (jetSql.size() > kLargoMaximo || jetSql.contains(QChar(u'\0'))) return TranslateText(jetSql, plainParameters);
    QString clave = jetSql;
    if (!plainParameters.isEmpty()) {
        QStringList nombres;
        // Names are lowered, sorted and deduplicated, so {"B","a"} and {"a","A","b"} both give the
        // key suffix "a b".
        for (const QString& n : plainParameters) nombres << n.toLower();
        nombres.sort();
        nombres.removeDuplicates();
        // Kept texts never hold a NUL, so the NUL marks exactly where the text ends and the names
        // begin.
        clave += QChar(u'\0') + nombres.join(QLatin1Char(' '));
    }
    struct Traducidas {
        QMutex mutex;
        QHash<QString, Statement> porTexto;
    };
    // Never destroyed: a statement may still be run while the program's
    // static objects go away.
    static Traducidas* const traducidas = new Traducidas;
    {
        const QMutexLocker bloqueo(&traducidas->mutex);
        // The lookup holds the lock only briefly and returns a copy.
        if (const auto hecha = traducidas->porTexto.constFind(clave); hecha != traducidas->porTexto.cend()) return *hecha;
    }
    // Translated outside the lock. Two threads may translate the same text at once, and the second
    // insert replaces an equal value. A throw leaves the hash unchanged.
    Statement s = TranslateText(jetSql, plainParameters);
    const QMutexLocker bloqueo(&traducidas->mutex);
    // When 256 entries are kept, the whole hash is emptied, not only one entry.
    if (traducidas->porTexto.size() >= kTraducciones) traducidas->porTexto.clear();
    traducidas->porTexto.insert(clave, s);
    return s;
}

namespace {

Statement TranslateText(const QString& jetSql, const QStringList& plainParameters) {
    std::vector<Token> t = Tokenize(jetSql);
    // Trailing blanks and semicolons end the statement; anything after a
    // semicolon is a second statement, which Jet refuses.
    while (!t.empty() && (t.back().kind == Token::Space || t.back().IsOp(";"))) t.pop_back();
    for (const Token& tok : t)
        if (tok.IsOp(";")) SyntaxError(QStringLiteral("se encontraron caracteres después del final de la instrucción SQL"));
    while (!t.empty() && t.front().kind == Token::Space) t.erase(t.begin());
    if (t.empty()) SyntaxError(QStringLiteral("instrucción vacía"));

    // A definition returns here and skips the rewrites below.
    if (auto definicion = interno::TranslateDefinition(t)) return *definicion;
    Statement s;

    const Token& first = t.front();
    const bool isSelect = first.IsWord("select");
    // A statement that begins with "(" is a query, but it goes through RewriteRange. Its top level
    // gets no TOP or GROUP BY rewrite, though the SELECTs inside it do.
    const bool isQuery = isSelect || first.IsOp("(");
    if (!isQuery && !first.IsWord("insert") && !first.IsWord("update") && !first.IsWord("delete"))
        SyntaxError(QStringLiteral("se esperaba 'DELETE', 'INSERT', 'SELECT' o 'UPDATE'"));

    if (first.IsWord("delete")) {
        // DELETE * FROM t  and  DELETE t.* FROM t
        int j = NextSig(t, 0);
        // "DELETE * FROM t" loses its star. "DELETE t.* FROM t" loses "t.*", which must be written
        // without blanks.
        if (j < int(t.size()) && t[j].IsOp("*")) {
            t.erase(t.begin() + j);
        } else if (j + 2 < int(t.size()) && (t[j].kind == Token::Ident || t[j].kind == Token::QuotedIdent) &&
                   t[j + 1].IsOp(".") && t[j + 2].IsOp("*") && !t[j].IsWord("from")) {
            t.erase(t.begin() + j, t.begin() + j + 3);
        }
    }

    t = RewriteExpressions(std::move(t));
    t = RewriteLiteralLike(t, plainParameters);
    // Recomputed here because RewriteLiteralLike adds tokens, which moves every index after a
    // rewrite.
    const std::vector<int> match = MatchParens(t);
    const std::vector<Token> out = isSelect ? RewriteScope(t, 0, int(t.size()), match) : RewriteRange(t, 0, int(t.size()), match);
    s.kind = isQuery ? Statement::Kind::Query : Statement::Kind::Command;
    s.sql = Emit(out);
    return s;
}

}  // namespace

// NULs are removed, since Tokenize refuses them, and quotes are doubled: O'Brien becomes
// 'O''Brien'.
QString TextLiteral(const QString& text) {
    QString body = text;
    body.remove(QChar(u'\0'));
    body.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + body + QLatin1Char('\'');
}

// The result begins with a blank, so it can follow a column name. The escape is used only when the
// text holds % or _, and then the escape character itself is escaped too. For "50%" with anyAfter,
// the pattern is "50", the escape, "%" and "%", followed by an ESCAPE clause.
QString LikeCondition(const QString& text, bool anyBefore, bool anyAfter) {
    const bool escape = text.contains(QLatin1Char('%')) || text.contains(QLatin1Char('_'));
    QString pattern = text;
    if (escape) {
        pattern.clear();
        for (const QChar c : text) {
            if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QChar(kLikeEscape)) pattern += QChar(kLikeEscape);
            pattern += c;
        }
    }
    if (anyBefore) pattern.prepend(QLatin1Char('%'));
    if (anyAfter) pattern.append(QLatin1Char('%'));
    QString condition = QStringLiteral(" LIKE ") + TextLiteral(pattern);
    if (escape) condition += QStringLiteral(" ESCAPE ") + TextLiteral(QString(QChar(kLikeEscape)));
    return condition;
}

}  // namespace ado::jet
