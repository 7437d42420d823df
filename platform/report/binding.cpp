/*
 * Turns a Jet SQL template into runnable text plus a list of named values. Each named placeholder
 * other than the filter stays in the text and gets one entry in the parameter list, fetched once
 * through the caller's callback. The filter's value is checked by CheckConditionFragment and then
 * pasted in place of its token. Text outside the filter tokens is copied verbatim, using the token
 * positions.
 */
#include "report/binding.h"

#include "ado/jetsql.h"
#include "com/error.h"
#include "com/errors.h"
#include "report/template.h"

namespace report {

BoundQuery BindParameters(const QString& jetSql, const std::function<com::Variant(const QString& name)>& value) {
    using ado::jet::Token;
    BoundQuery out;
    // How much of jetSql is already in out.sql. For example, ":FILTRO" at position 20 copies
    // characters 0 to 19, then the fragment, and leaves `copied` at 27.
    int copied = 0;
    for (const Token& t : ado::jet::Tokenize(jetSql)) {
        if (t.kind != Token::Param) continue;
        if (t.text == QLatin1String("?"))
            throw com::Error(com::err::DB_E_ERRORSINCOMMAND, QStringLiteral("un parámetro sin nombre ('?')"));
        // Drops the placeholder's leading character and upper-cases the rest, so ":filtro" and
        // ":FILTRO" are the same name.
        const QString name = t.text.mid(1).toUpper();
        if (name != kFilterParameter) {
            // A name used twice asks `value` once and is listed once.
            if (!out.parameters.Find(name)) out.parameters.Append(name, value(name));
            continue;
        }
        const QString fragment = value(name).ToText();
        CheckConditionFragment(fragment);
        out.sql += jetSql.mid(copied, t.pos - copied) + fragment;
        copied = t.pos + int(t.text.size());
    }
    // The tail after the last filter token; with no filter, this is the whole text.
    out.sql += jetSql.mid(copied);
    return out;
}

void CheckConditionFragment(const QString& fragment) {
    using ado::jet::Token;
    auto refuse = [] {
        com::Raise(com::err::InvalidProcedureCall, kSource, QStringLiteral("El filtro del informe no es una condición válida"));
    };
    std::vector<Token> tokens;
    try {
        tokens = ado::jet::Tokenize(fragment);
    } catch (const com::Error&) {
        // A fragment the tokenizer rejects gets the same error 5 as every other refusal.
        refuse();
    }
    int depth = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        // Two adjacent operators that would open an SQL comment.
        if (i + 1 < tokens.size() && tokens[i + 1].pos == t.pos + 1 &&
            ((t.IsOp("-") && tokens[i + 1].IsOp("-")) || (t.IsOp("/") && tokens[i + 1].IsOp("*"))))
            refuse();
        // A placeholder would take another parameter's value.
        if (t.IsOp(";") || t.kind == Token::Param) refuse();
        if (t.IsOp("(")) ++depth;
        // A ")" before its "(" (as in ") OR (") takes depth below zero at once.
        if (t.IsOp(")") && --depth < 0) refuse();
    }
    if (depth != 0) refuse();
}

}  // namespace report
