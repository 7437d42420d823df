// Parameters stay placeholders bound as values; only the filter is SQL.
#include "report/binding.h"
#include "report/template.h"

#include "com/error.h"
#include "com/errors.h"
#include "support/fixtures.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Every value asked for, in order; the value is the name in lower case, and
// the filter's is `filtro`.
struct Valores {
    QString filtro;
    // Text returned for the name FILTRO, which BindParameters pastes into the SQL rather than
    // binding.
    QStringList pedidos;
    // Records each requested name in pedidos; every name except an exact, case-sensitive FILTRO
    // yields its lower-case form, so PERIODO binds to periodo.
    com::Variant operator()(const QString& name) {
        pedidos << name;
        return name == QLatin1String("FILTRO") ? com::Variant(filtro) : com::Variant(name.toLower());
    }
};

// Renders each bound parameter as name=text, for example A=a, so both order and values can be
// compared as one list.
QStringList Nombres(const ado::Parameters& p) {
    QStringList n;
    for (int i = 0; i < p.Count(); ++i) n << p.Item(i).name + QLatin1Char('=') + p.Item(i).value.ToText();
    return n;
}

TEST(BindParameters, PlaceholdersStayAndTheirValuesGoAlongOncePerName) {
    Valores v;
    const report::BoundQuery q = report::BindParameters(
        QStringLiteral("SELECT ':PERIODO', [x:y], \"a :B\" FROM t WHERE a = :Periodo AND b=:IDEMPRESA AND c = :periodo "
                       "AND d > #2024/01/01#"),
        std::ref(v));
    // The SQL comes back unchanged: colons inside single quotes, brackets, double quotes and the
    // #...# date literal are not placeholders.
    EXPECT_EQ(q.sql, QStringLiteral("SELECT ':PERIODO', [x:y], \"a :B\" FROM t WHERE a = :Periodo AND b=:IDEMPRESA AND c = :periodo "
                                    "AND d > #2024/01/01#"));
    // :Periodo, :IDEMPRESA and :periodo give two parameters, because names repeated in any case
    // are bound once, in the order they first appear.
    EXPECT_EQ(Nombres(q.parameters), (QStringList{QStringLiteral("PERIODO=periodo"), QStringLiteral("IDEMPRESA=idempresa")}));
}

TEST(BindParameters, TheFilterIsPastedAsSqlAfterItsCheck) {
    struct Caso {
        const char* filtro;
        const char* sql;  // nullptr: refused with error 5
    } const casos[] = {
        {"AND CUIT LIKE '30%'", "SELECT * FROM t WHERE 1 = 1 AND CUIT LIKE '30%' AND a = :A ORDER BY b"},
        {"", "SELECT * FROM t WHERE 1 = 1  AND a = :A ORDER BY b"},
        {"AND a = 1; DELETE * FROM t", nullptr},
        {"AND a = :OTRO", nullptr},
    };
    for (const Caso& c : casos) {
        // A fresh Valores per case keeps the filter and the requested names from carrying over.
        Valores v;
        v.filtro = QString::fromUtf8(c.filtro);
        // Wrapped in a lambda so the same call can go to NumeroDeError for refused cases or run
        // directly for accepted ones.
        const auto bind = [&] {
            return report::BindParameters(QStringLiteral("SELECT * FROM t WHERE 1 = 1 :FILTRO AND a = :A ORDER BY b"), std::ref(v));
        };
        if (!c.sql) {
            EXPECT_EQ(prueba::NumeroDeError(bind), com::err::InvalidProcedureCall) << c.filtro;
            continue;
        }
        const report::BoundQuery q = bind();
        // An empty filter leaves nothing where :FILTRO stood, so the two spaces around it remain.
        EXPECT_EQ(q.sql, QString::fromUtf8(c.sql)) << c.filtro;
        // The filter is no value of the statement.
        EXPECT_EQ(Nombres(q.parameters), QStringList{QStringLiteral("A=a")}) << c.filtro;
    }
}

TEST(BindParameters, ATemplateQueryThatDoesNotReadOrHasAnUnnamedPlaceholderIsItsOwnFault) {
    for (const char* sql : {"SELECT * FROM t WHERE a = ?", "SELECT * FROM t WHERE a = 'sin cerrar"}) {
        Valores v;
        try {
            report::BindParameters(QString::fromUtf8(sql), std::ref(v));
            // Reached only when nothing was thrown.
            ADD_FAILURE() << sql;
        } catch (const com::Error& e) {
            EXPECT_EQ(e.Number(), com::err::DB_E_ERRORSINCOMMAND) << sql;
            // The error carries a source other than report::kSource.
            EXPECT_NE(e.Source(), report::kSource) << sql;
        }
    }
}

TEST(CheckConditionFragment, AcceptsConditionsAndRefusesWhatCouldEndOrHideTheQuery) {
    // Semicolons, dashes, doubled quotes and placeholders inside string literals are accepted.
    for (const char* ok : {"", "AND razonsocial LIKE '%O''BRIEN%'", "AND (a = 1 OR b = 'x;y')", "AND UPPER(nombre) = 'A--B'",
                           "AND nombre = ':OTRO?'"})
        EXPECT_NO_THROW(report::CheckConditionFragment(QString::fromUtf8(ok))) << ok;
    // Refused: a semicolon outside strings, unbalanced parentheses, comments, an unclosed quote
    // and any placeholder.
    for (const char* bad : {"AND a = 1; DELETE * FROM t", "AND a = 1) OR (1 = 1", "AND (a = 1", "AND a = 1 --", "AND a = 1 /* x */",
                            "AND a = 'sin cerrar", "AND a = :OTRO", "AND a = ?"}) {
        try {
            report::CheckConditionFragment(QString::fromUtf8(bad));
            ADD_FAILURE() << bad;
        } catch (const com::Error& e) {
            EXPECT_EQ(e.Number(), com::err::InvalidProcedureCall) << bad;
        }
    }
}

}  // namespace
