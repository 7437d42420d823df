// Parameters go into template queries as values, never as SQL.
#include "report/binding.h"

#include "com/error.h"
#include "com/errors.h"
#include "locale/separadores.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

struct LiteralCase {
    com::Variant value;
    const char* literal;
};

class JetLiteralTest : public ::testing::TestWithParam<LiteralCase> {
protected:
    // A comma decimal separator, as while the program runs.
    void SetUp() override { loc::SetDecimalSeparator(QStringLiteral(",")); }
    void TearDown() override { loc::ResetFromSystem(); }
};

TEST_P(JetLiteralTest, AValueBecomesTheJetLiteralOfThatValue) {
    EXPECT_EQ(report::JetLiteral(GetParam().value), QString::fromUtf8(GetParam().literal));
}

INSTANTIATE_TEST_SUITE_P(
    Values, JetLiteralTest,
    ::testing::Values(LiteralCase{com::Variant("Acme SA"), "'Acme SA'"},
                      LiteralCase{com::Variant("O'Brien' OR '1'='1"), "'O''Brien'' OR ''1''=''1'"},
                      LiteralCase{com::Variant(""), "''"},
                      LiteralCase{com::Variant(42), "42"},
                      LiteralCase{com::Variant(-5), "(-5)"},
                      LiteralCase{com::Variant(1234.5), "1234.5"},
                      LiteralCase{com::Variant(-0.25), "(-0.25)"},
                      LiteralCase{com::Variant(true), "True"},
                      LiteralCase{com::Variant(false), "False"},
                      LiteralCase{com::Variant(com::DateTime(QDate(2024, 3, 1))), "#2024/03/01#"},
                      LiteralCase{com::Variant::Null(), "NULL"},
                      LiteralCase{com::Variant(), "NULL"}));

QString Bind(const QString& sql) {
    return report::BindParameters(sql, [](const QString& name) { return QStringLiteral("<%1>").arg(name); });
}

TEST(BindParameters, ReplacesPlaceholdersOnlyOutsideLiteralsAndNames) {
    EXPECT_EQ(Bind(QStringLiteral("SELECT * FROM t WHERE a = :Periodo AND b=:IDEMPRESA")),
              QStringLiteral("SELECT * FROM t WHERE a = <PERIODO> AND b=<IDEMPRESA>"));
    EXPECT_EQ(Bind(QStringLiteral("SELECT ':PERIODO', [x:y], \"a :B\" FROM t WHERE d > #2024/01/01# :FILTRO")),
              QStringLiteral("SELECT ':PERIODO', [x:y], \"a :B\" FROM t WHERE d > #2024/01/01# <FILTRO>"));
    EXPECT_EQ(Bind(QStringLiteral("SELECT a : b FROM t")), QStringLiteral("SELECT a : b FROM t"));
}

TEST(BindParameters, WhatAReplacementBringsInIsNotScannedAgain) {
    const QString sql = report::BindParameters(QStringLiteral("SELECT * FROM t WHERE a = :A AND b = :B"), [](const QString& name) {
        return name == QLatin1String("A") ? report::JetLiteral(QStringLiteral(":B")) : QStringLiteral("2");
    });
    EXPECT_EQ(sql, QStringLiteral("SELECT * FROM t WHERE a = ':B' AND b = 2"));
}

TEST(CheckConditionFragment, AcceptsConditionsAndRefusesWhatCouldEndOrHideTheQuery) {
    for (const char* ok : {"", "AND razonsocial LIKE '%O''BRIEN%'", "AND (a = 1 OR b = 'x;y')", "AND UPPER(nombre) = 'A--B'"})
        EXPECT_NO_THROW(report::CheckConditionFragment(QString::fromUtf8(ok))) << ok;
    for (const char* bad : {"AND a = 1; DELETE * FROM t", "AND a = 1) OR (1 = 1", "AND (a = 1", "AND a = 1 --", "AND a = 1 /* x */",
                            "AND a = 'sin cerrar"}) {
        try {
            report::CheckConditionFragment(QString::fromUtf8(bad));
            ADD_FAILURE() << bad;
        } catch (const com::Error& e) {
            EXPECT_EQ(e.Number(), com::err::InvalidProcedureCall) << bad;
        }
    }
}

}  // namespace
