/*
 * Checks Variant conversions to number, whole number, text and date under the process separators,
 * the date serial, a large VariantMatrix, two-decimal rounding and cents, Error numbers and
 * sources, and number and currency formatting. The ConSeparadoresArgentinos fixture sets "," as
 * decimal and "." as thousands before each test that uses it. The plain TEST cases run with
 * whatever separators the system gives.
 */
#include "com/error.h"
#include "com/errors.h"
#include "com/redondeo.h"
#include "com/variant.h"
#include "locale/separadores.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>
#include <optional>

using com::Variant;
namespace err = com::err;

namespace {

// Sets the separators before each test and puts back the system's after it, so a test that changes
// them again leaves no trace for the next one.
class ConSeparadoresArgentinos : public ::testing::Test {
protected:
    void SetUp() override {
        loc::SetDecimalSeparator(QStringLiteral(","));
        loc::SetThousandsSeparator(QStringLiteral("."));
    }
    void TearDown() override { loc::ResetFromSystem(); }
};

// Runs a conversion; the error number it raised, or nothing.
std::optional<int> ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const com::Error& e) {
        return e.Number();
    }
    return std::nullopt;
}

}  // namespace

TEST_F(ConSeparadoresArgentinos, ConversionesANumero) {
    struct Caso {
        Variant v;
        std::optional<double> cdbl;  // nothing: raises
        int error;
    };
    // Text goes through the process separators, so "1.234,5" reads the dot as grouping and the
    // comma as decimal, giving 1234.5. Surrounding spaces are ignored, while trailing letters or
    // an empty string raise TypeMismatch. Null raises InvalidUseOfNull, but Empty converts to 0
    // and true to -1.
    const Caso casos[] = {
        {Variant(QStringLiteral("1.234,5")), 1234.5, 0},
        {Variant(QStringLiteral(" 12 ")), 12, 0},
        {Variant(QStringLiteral("-0,5")), -0.5, 0},
        {Variant(QStringLiteral("12a")), std::nullopt, err::TypeMismatch},
        {Variant(QStringLiteral("")), std::nullopt, err::TypeMismatch},
        {Variant::Null(), std::nullopt, err::InvalidUseOfNull},
        {Variant(), 0, 0},
        {Variant(true), -1, 0},
        {Variant(7), 7, 0},
        {Variant(2.25), 2.25, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.v.ToText().toStdString());
        // A case with no expected value must raise. ErrorOf gives nullopt when nothing is thrown,
        // so a conversion that quietly succeeds fails the comparison with the expected number.
        if (c.cdbl) {
            EXPECT_DOUBLE_EQ(c.v.CDbl(), *c.cdbl);
        } else {
            EXPECT_EQ(ErrorOf([&] { c.v.CDbl(); }), c.error);
        }
    }
}

TEST_F(ConSeparadoresArgentinos, EnterosRedondeanAlPar) {
    struct Caso {
        Variant v;
        int esperado;
    };
    // Both CLng and CInt round a half to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5
    // gives -2, while 2.6 is not a half and gives 3. Text is parsed first, so "1,5" is 1.5 and
    // rounds to 2, and "1.000" is a thousand.
    const Caso casos[] = {
        {Variant(2.5), 2}, {Variant(3.5), 4}, {Variant(-2.5), -2}, {Variant(2.6), 3},
        {Variant(QStringLiteral("0,5")), 0}, {Variant(QStringLiteral("1,5")), 2}, {Variant(QStringLiteral("1.000")), 1000},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(c.v.CLng(), c.esperado) << c.v.ToText().toStdString();
        EXPECT_EQ(c.v.CInt(), c.esperado) << c.v.ToText().toStdString();
    }
    // 40000 is beyond CInt's range and 3e9 beyond CLng's, so each raises Overflow instead of
    // wrapping.
    EXPECT_EQ(ErrorOf([] { Variant(40000).CInt(); }), err::Overflow);
    EXPECT_EQ(ErrorOf([] { Variant(3e9).CLng(); }), err::Overflow);
    EXPECT_EQ(ErrorOf([] { Variant::Null().CLng(); }), err::InvalidUseOfNull);
}

TEST_F(ConSeparadoresArgentinos, TextoDeCadaTipo) {
    // Null and Empty both give an empty text through ToText, but CStr refuses Null.
    EXPECT_EQ(Variant::Null().ToText(), QString());
    EXPECT_EQ(Variant().ToText(), QString());
    EXPECT_EQ(ErrorOf([] { Variant::Null().CStr(); }), err::InvalidUseOfNull);
    // CStr writes the decimal comma without grouping and shows 0.1 + 0.2 as 0,3, not its binary
    // tail. Dates come out day/month/year, with the time only when there is one.
    EXPECT_EQ(Variant(1234.5).CStr(), QStringLiteral("1234,5"));
    EXPECT_EQ(Variant(0.1 + 0.2).CStr(), QStringLiteral("0,3"));
    EXPECT_EQ(Variant(42).CStr(), QStringLiteral("42"));
    EXPECT_EQ(Variant(com::DateTime(QDate(2024, 3, 5))).CStr(), QStringLiteral("05/03/2024"));
    EXPECT_EQ(Variant(com::DateTime(QDate(2024, 3, 5), QTime(14, 7, 9))).CStr(), QStringLiteral("05/03/2024 14:07:09"));
}

TEST_F(ConSeparadoresArgentinos, EsNumeroYEsFecha) {
    struct Caso {
        Variant v;
        bool numero;
        bool fecha;
    };
    // "31/02/2024" is no date because February has no 31st, while "03-2024" counts as a month-year
    // period. Empty counts as numeric, but the empty string does not.
    const Caso casos[] = {
        {Variant(QStringLiteral("1.234,5")), true, false},
        {Variant(QStringLiteral("12a")), false, false},
        {Variant(QStringLiteral("")), false, false},
        {Variant::Null(), false, false},
        {Variant(), true, false},
        {Variant(QStringLiteral("31/12/2024")), false, true},
        {Variant(QStringLiteral("31/02/2024")), false, false},
        {Variant(QStringLiteral("03-2024")), false, true},
        {Variant(QStringLiteral("2024-03-15")), false, true},
        {Variant(com::DateTime(QDate(2024, 1, 1))), false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.v.ToText().toStdString());
        EXPECT_EQ(com::IsNumeric(c.v), c.numero);
        EXPECT_EQ(com::IsDate(c.v), c.fecha);
    }
}

TEST_F(ConSeparadoresArgentinos, LosSeparadoresDelProcesoMandan) {
    // Separators changed inside the test take effect at once, both for parsing and for CStr.
    loc::SetDecimalSeparator(QStringLiteral("."));
    loc::SetThousandsSeparator(QStringLiteral(","));
    EXPECT_DOUBLE_EQ(Variant(QStringLiteral("1,234.5")).CDbl(), 1234.5);
    EXPECT_EQ(Variant(1234.5).CStr(), QStringLiteral("1234.5"));
}

TEST(Fechas, PeriodoEsElPrimeroDelMesYElSerialEsElDeLaPlataforma) {
    // A period text converts to the first day of its month. Serial counts days from 1899-12-30, so
    // 2000-01-01, 36526 days later, is 36526.
    EXPECT_EQ(Variant(QStringLiteral("03-2024")).CDate().Date(), QDate(2024, 3, 1));
    EXPECT_DOUBLE_EQ(com::DateTime(QDate(1899, 12, 30)).Serial(), 0.0);
    EXPECT_DOUBLE_EQ(com::DateTime(QDate(2000, 1, 1)).Serial(), 36526.0);
    EXPECT_EQ(com::DateTime(QDate(2024, 2, 29), QTime(6, 0)).Iso(), QStringLiteral("2024-02-29 06:00:00"));
    // Month 13 makes FromIso return no value instead of raising.
    EXPECT_FALSE(com::DateTime::FromIso(QStringLiteral("2024-13-01")).has_value());
}

TEST(Fechas, LaFormaGuardadaSeLeeIgualDeTextoQueDeBytes) {
    struct Caso {
        const char* texto;
        std::optional<com::DateTime> esperada;
    } const casos[] = {
        {"2024-02-29", com::DateTime(QDate(2024, 2, 29))},
        {"2024-02-29 06:30", com::DateTime(QDate(2024, 2, 29), QTime(6, 30))},
        {"2024-02-29T06:30:15", com::DateTime(QDate(2024, 2, 29), QTime(6, 30, 15))},
        {"2023-02-29", std::nullopt},
        {"2024-1-01", std::nullopt},
        {"2024-01-01 ", std::nullopt},
        {"2024-01-01 24:00", std::nullopt},
        {"2024-01-0\xC3\xA9", std::nullopt},
        {"2024\xC3\xA9" "01-01", std::nullopt},
        {"", std::nullopt},
    };
    // Each text is parsed once as a QString and once as raw bytes, and both must agree. Only
    // yyyy-MM-dd is accepted, optionally followed by a space or T and HH:mm or HH:mm:ss. A 29
    // February in a non-leap year, a one-digit month, a trailing space, hour 24, bytes that are
    // not digits and the empty text all give nothing.
    for (const Caso& c : casos) {
        const QByteArray bytes(c.texto);
        EXPECT_EQ(com::DateTime::FromIso(QString::fromUtf8(bytes)), c.esperada) << c.texto;
        EXPECT_EQ(com::DateTime::FromIso(QByteArrayView(bytes)), c.esperada) << c.texto;
    }
}

// Every cell of a large array is a place of its own, across the chunks the
// cells are kept in.
TEST(Matriz, CadaCeldaEsSuyaEnUnaMatrizGrande) {
    const int filas = 50000;
    // The constructor takes columns first, here 2 by 50000. Storing r and -r and reading both back
    // catches any two cells that share storage across chunks.
    auto m = std::make_shared<com::VariantMatrix>(2, filas);
    for (int r = 0; r < filas; ++r) {
        m->Set(0, r, Variant(r));
        m->Set(1, r, Variant(-r));
    }
    int distintas = 0;
    for (int r = 0; r < filas; ++r)
        if ((*m)(0, r) != Variant(r) || (*m)(1, r) != Variant(-r)) ++distintas;
    EXPECT_EQ(distintas, 0);
    // A freshly made cell holds Empty.
    EXPECT_TRUE(com::VariantMatrix(1, 1)(0, 0).IsEmpty());
}

TEST(Redondeo, MitadLejosDeCeroSinRuidoBinario) {
    struct Caso {
        double valor;
        double esperado;
    };
    // Redondear with no places rounds to two decimals, halves away from zero. So 1.005 and 2.675,
    // stored just below their halves in binary, still go up to 1.01 and 2.68, and -0.004 becomes
    // 0.
    const Caso casos[] = {
        {1.005, 1.01}, {2.675, 2.68}, {-1.005, -1.01}, {0.125, 0.13}, {131072.005, 131072.01},
        {0.1 + 0.2, 0.3}, {1234567.895, 1234567.9}, {-0.004, 0.0},
    };
    for (const Caso& c : casos) EXPECT_DOUBLE_EQ(com::Redondear(c.valor), c.esperado) << c.valor;
}

// Amounts of three decimals (up to a thousand millions, where twelve
// significant digits still hold the thousandths) round as their thousandths
// do in whole numbers, also where the digits of the whole part change
// (beside every power of ten, where the noise is removed at another scale).
TEST(Redondeo, TresDecimalesComoEnterosJuntoACadaPotenciaDeDiez) {
    // Reference rounding done on integers, from thousandths to cents, half away from zero on the
    // magnitude. For example, 1005 gives (1005 + 5) / 10 = 101, and -1005 gives -101.
    const auto centavosExactos = [](std::int64_t milesimos) {
        const std::int64_t a = milesimos < 0 ? -milesimos : milesimos;
        const std::int64_t c = (a + 5) / 10;
        return milesimos < 0 ? -c : c;
    };
    int distintos = 0;
    // For each power of ten up to 1e11, it tries the thousandths within 30 of ten times that
    // power, with both signs. For potencia 100 that is 970 to 1030 thousandths, that is 0,970 to
    // 1,030, where the whole part gains a digit.
    for (std::int64_t potencia = 1; potencia <= 100000000000LL; potencia *= 10)
        for (std::int64_t d = -30; d <= 30; ++d)
            for (const std::int64_t signo : {1, -1}) {
                const std::int64_t milesimos = signo * (potencia * 10 + d);
                // Mismatches are counted rather than asserted one by one, so a fault gives a
                // single report instead of hundreds.
                if (com::Centavos(double(milesimos) / 1000.0) != centavosExactos(milesimos)) ++distintos;
            }
    EXPECT_EQ(distintos, 0);
    // 9.995 carries into a new whole digit and becomes 10. A two-decimal amount near ten thousand
    // millions is kept as it is.
    EXPECT_DOUBLE_EQ(com::Redondear(9.995), 10.0);
    EXPECT_DOUBLE_EQ(com::Redondear(9999999999.99), 9999999999.99);
    EXPECT_DOUBLE_EQ(com::Redondear(0.99), 0.99);
}

TEST(Redondeo, CentavosComoRedondearYDeVuelta) {
    const std::pair<double, std::int64_t> casos[] = {
        {1.005, 101}, {-1.005, -101}, {0.1 + 0.2, 30}, {1000000.31, 100000031}, {12345678901.23, 1234567890123}, {-0.004, 0},
    };
    // Centavos gives the rounded amount as whole cents, and DeCentavos turns those cents back into
    // the same double that Redondear gives.
    for (const auto& [valor, centavos] : casos) {
        EXPECT_EQ(com::Centavos(valor), centavos) << valor;
        EXPECT_EQ(com::DeCentavos(centavos), com::Redondear(valor)) << valor;
    }
}

TEST(Errores, FuenteReemplazadaOAgregada) {
    // vbObjectError + 1512 must equal 0x800405E8, so the base is 0x80040000 and 1512 is 0x5E8.
    // Read as a signed 32-bit number, the result is negative.
    const com::Error e(err::vbObjectError + 1512, QStringLiteral("Sin registros"), QStringLiteral("Grilla"));
    EXPECT_EQ(e.Number(), static_cast<std::int32_t>(0x800405E8u));
    // WithSourceSuffix appends to the existing source, while WithSource replaces it; both leave e
    // itself unchanged for the next line.
    EXPECT_EQ(e.WithSourceSuffix(QStringLiteral("-LlenarGrilla")).Source(), QStringLiteral("Grilla-LlenarGrilla"));
    EXPECT_EQ(e.WithSource(QStringLiteral("LlenarGrilla")).Source(), QStringLiteral("LlenarGrilla"));
    try {
        // Raise with only a number and a source fills the description with the standard text for
        // that number.
        com::Raise(err::TypeMismatch, QStringLiteral("Prueba"));
        FAIL();
    } catch (const com::Error& x) {
        EXPECT_EQ(x.Description(), QStringLiteral("No coinciden los tipos"));
        EXPECT_EQ(x.Source(), QStringLiteral("Prueba"));
    }
}

TEST_F(ConSeparadoresArgentinos, FormatoDeMoneda) {
    // Currency puts "$ " before the grouped amount with two decimals and the minus before the
    // symbol. It rounds 1234567.005 half away from zero to ,01.
    EXPECT_EQ(loc::FormatCurrency(1234.56), QStringLiteral("$ 1.234,56"));
    EXPECT_EQ(loc::FormatCurrency(-1234.5), QStringLiteral("-$ 1.234,50"));
    EXPECT_EQ(loc::FormatCurrency(1234567.005), QStringLiteral("$ 1.234.567,01"));
    EXPECT_EQ(loc::FormatNumber(0.004, 2, true), QStringLiteral("0,00"));
}

// The figures of a book are written the way the number's own text gives
// them, grouped: every size, sign, count of decimals and rounding edge.
TEST_F(ConSeparadoresArgentinos, FormatoDeNumeroComoElTextoDelNumero) {
    // Reference built from Qt's fixed notation of the rounded magnitude: a dot every three digits
    // from the right of the whole part, then a comma before the decimals. The minus appears only
    // when the rounded value is at least half a unit of the last place below zero, so -0.004 at
    // two decimals prints 0,00 and -0.0 prints 0.
    const auto referencia = [](double value, int decimals, bool grouping) {
        const double r = com::Redondear(value, decimals);
        QString digits = QString::number(std::fabs(r), 'f', decimals);
        QString intPart = digits, frac;
        const int dot = int(digits.indexOf(QLatin1Char('.')));
        if (dot >= 0) {
            intPart = digits.left(dot);
            frac = digits.mid(dot + 1);
        }
        if (grouping)
            for (int i = int(intPart.size()) - 3; i > 0; i -= 3) intPart.insert(i, QLatin1Char('.'));
        QString out = intPart;
        if (!frac.isEmpty()) out += QLatin1Char(',') + frac;
        const bool negative = r < 0 && (r * std::pow(10.0, decimals)) <= -0.5;
        return negative ? QLatin1Char('-') + out : out;
    };
    std::vector<double> values = {0, -0.0, 0.004, -0.004, 0.005, -0.005, 0.125, 2.5, -2.5, 999.995, 1000, -1000, 123456789.125,
                                  99999999999999.99, 1e15, -1e15, 1e20, 1e-9, 1.005, 0.1 + 0.2};
    // A xorshift generator with a fixed seed makes the same 20000 values on each run. The scale
    // spans 1e-3 to 1e12 and the numerator about ±1003, so magnitudes run from small fractions to
    // about 1e15.
    std::uint64_t x = 88172645463325252ull;
    for (int i = 0; i < 20000; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        const double scale = std::pow(10.0, double(x % 16)) / 1000.0;
        values.push_back((double(x % 2000003) - 1000000.0) / 997.0 * scale);
    }
    // ASSERT_EQ stops at the first mismatch, which keeps a fault among the two hundred thousand
    // comparisons to one message.
    for (const double v : values)
        for (const int decimals : {0, 1, 2, 3, 6})
            for (const bool grouping : {true, false})
                ASSERT_EQ(loc::FormatNumber(v, decimals, grouping), referencia(v, decimals, grouping)) << v << " " << decimals;
}
