#include "report/binding.h"

#include "ado/jetsql.h"
#include "com/error.h"
#include "com/errors.h"
#include "report/template.h"

#include <QLocale>
#include <cmath>

namespace report {

QString JetLiteral(const com::Variant& value) {
    using com::VarType;
    switch (value.Type()) {
        case VarType::Empty:
        case VarType::Null: return QStringLiteral("NULL");
        case VarType::Boolean: return value.BoolValue() ? QStringLiteral("True") : QStringLiteral("False");
        case VarType::String: return QLatin1Char('\'') + QString(value.TextValue()).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
        case VarType::Date: {
            const com::DateTime d = value.DateValue();
            QString s = d.Date().toString(QStringLiteral("yyyy/MM/dd"));
            if (d.HasTime()) s += QLatin1Char(' ') + d.Time().toString(QStringLiteral("HH:mm:ss"));
            return QLatin1Char('#') + s + QLatin1Char('#');
        }
        default: break;
    }
    if (value.IsInteger()) {
        const qint64 n = value.IntegerValue();
        return n < 0 ? QStringLiteral("(%1)").arg(n) : QString::number(n);
    }
    if (value.IsDouble()) {
        const double d = value.DoubleValue();
        if (!std::isfinite(d)) com::Raise(com::err::TypeMismatch, kSource);
        const QString text = QString::number(d, 'g', QLocale::FloatingPointShortest);
        return d < 0 ? QStringLiteral("(%1)").arg(text) : text;
    }
    com::Raise(com::err::TypeMismatch, kSource, QStringLiteral("Un parámetro del informe no puede ser una matriz"));
}

QString BindParameters(const QString& jetSql, const std::function<QString(const QString& name)>& replacement) {
    using ado::jet::Token;
    const std::vector<Token> tokens = ado::jet::Tokenize(jetSql);
    QString out;
    int copied = 0;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        const Token& colon = tokens[i];
        const Token& name = tokens[i + 1];
        if (!colon.IsOp(":") || name.kind != Token::Ident || name.pos != colon.pos + 1) continue;
        out += jetSql.mid(copied, colon.pos - copied);
        out += replacement(name.text.toUpper());
        copied = name.pos + int(name.text.size());
        ++i;
    }
    out += jetSql.mid(copied);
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
        refuse();
    }
    int depth = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        // Two adjacent operators that would open an SQL comment.
        if (i + 1 < tokens.size() && tokens[i + 1].pos == t.pos + 1 &&
            ((t.IsOp("-") && tokens[i + 1].IsOp("-")) || (t.IsOp("/") && tokens[i + 1].IsOp("*"))))
            refuse();
        if (t.IsOp(";")) refuse();
        if (t.IsOp("(")) ++depth;
        if (t.IsOp(")") && --depth < 0) refuse();
    }
    if (depth != 0) refuse();
}

}  // namespace report
