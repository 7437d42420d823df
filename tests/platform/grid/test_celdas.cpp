// The packed cells of a grid's rows: every kind of value reads back as it was
// put in (type, the bits of a double or a date, a null text apart from an
// empty one, the very array), wherever it stands in its row, after rows
// around it were rewritten, cleared and packed again, and through the
// grid's own ways in and out; empty cells cost no bytes.
#include "com/redondeo.h"
#include "com/variant.h"
#include "grid/celdasempaquetadas.h"
#include "grid/grilla.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

using com::Variant;

namespace {

std::uint64_t Bits(double d) { return std::bit_cast<std::uint64_t>(d); }

::testing::AssertionResult Identicos(const Variant& esperado, const Variant& leido) {
    if (esperado.Type() != leido.Type())
        return ::testing::AssertionFailure() << "type " << int(esperado.Type()) << " read as " << int(leido.Type());
    switch (esperado.Type()) {
        case com::VarType::Double:
            if (Bits(esperado.DoubleValue()) != Bits(leido.DoubleValue()))
                return ::testing::AssertionFailure() << "double bits " << std::hex << Bits(esperado.DoubleValue()) << " read as "
                                                     << Bits(leido.DoubleValue());
            break;
        case com::VarType::Date:
            if (Bits(esperado.DateValue().Serial()) != Bits(leido.DateValue().Serial()))
                return ::testing::AssertionFailure() << "date serial " << esperado.DateValue().Serial() << " read as "
                                                     << leido.DateValue().Serial();
            break;
        case com::VarType::String:
            if (esperado.TextValue().isNull() != leido.TextValue().isNull())
                return ::testing::AssertionFailure() << "null text and empty text mixed up";
            if (esperado.TextValue() != leido.TextValue())
                return ::testing::AssertionFailure() << "text of " << esperado.TextValue().size() << " characters read as one of "
                                                     << leido.TextValue().size();
            break;
        case com::VarType::Array:
            if (esperado.Array() != leido.Array()) return ::testing::AssertionFailure() << "another array";
            break;
        default:
            if (!(esperado == leido)) return ::testing::AssertionFailure() << "value changed";
    }
    return ::testing::AssertionSuccess();
}

struct Caso {
    const char* nombre;
    Variant valor;
};

QString Repetido(QChar c, int veces) { return QString(veces, c); }

std::vector<Caso> Casos() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double nanConCarga = std::bit_cast<double>(std::uint64_t(0x7FF8'0000'0000'1234));
    auto matriz = std::make_shared<com::VariantMatrix>(2, 2);
    matriz->Set(1, 1, Variant(QStringLiteral("dentro")));
    return {
        {"vacío", Variant()},
        {"nulo", Variant::Null()},
        {"cero", Variant(0)},
        {"entero 127", Variant(127)},
        {"entero -128", Variant(-128)},
        {"entero 128", Variant(128)},
        {"entero -129", Variant(-129)},
        {"máximo de 32 bits", Variant(std::numeric_limits<std::int32_t>::max())},
        {"mínimo de 32 bits", Variant(std::numeric_limits<std::int32_t>::min())},
        {"pasado de 32 bits", Variant(static_cast<long long>(std::numeric_limits<std::int32_t>::max()) + 1)},
        {"máximo de 64 bits", Variant(std::numeric_limits<long long>::max())},
        {"mínimo de 64 bits", Variant(std::numeric_limits<long long>::min())},
        {"doble cero", Variant(0.0)},
        {"cero negativo", Variant(-0.0)},
        {"centavos", Variant(1234.56)},
        {"centavos negativos", Variant(-0.01)},
        {"centavos de la suma", Variant(com::DeCentavos(987654321))},
        {"centavos al máximo de 32 bits", Variant(21474836.47)},
        {"centavos más allá", Variant(21474836.48)},
        {"medio centavo", Variant(0.005)},
        {"décima", Variant(0.1)},
        {"un tercio", Variant(1.0 / 3.0)},
        {"enorme", Variant(1e300)},
        {"diminuto", Variant(-1e-300)},
        {"subnormal", Variant(std::numeric_limits<double>::denorm_min())},
        {"NaN", Variant(nan)},
        {"NaN con carga", Variant(nanConCarga)},
        {"infinito", Variant(std::numeric_limits<double>::infinity())},
        {"menos infinito", Variant(-std::numeric_limits<double>::infinity())},
        {"verdadero", Variant(true)},
        {"falso", Variant(false)},
        {"fecha", Variant(com::DateTime(QDate(2024, 3, 15)))},
        {"fecha con hora", Variant(com::DateTime(QDate(2024, 3, 15), QTime(13, 45, 10)))},
        {"fecha cero", Variant(com::DateTime(0.0))},
        {"fecha de serial negativo cero", Variant(com::DateTime(-0.0))},
        {"fecha anterior a 1899 con hora", Variant(com::DateTime(-1.5))},
        {"último día", Variant(com::DateTime(QDate(9999, 12, 31), QTime(23, 59, 59)))},
        {"texto nulo", Variant(QString())},
        {"texto vacío", Variant(QStringLiteral(""))},
        {"texto", Variant(QStringLiteral("FAC-A000100000001"))},
        {"texto con acentos", Variant(QStringLiteral("Ñandú Ferretería S.R.L. ÿ"))},
        {"texto que no es Latin-1", Variant(QStringLiteral("Percepción € 100 – ő"))},
        {"texto con emoji", Variant(QStringLiteral("caja \U0001F600"))},
        {"texto con un sustituto suelto", Variant(QString(QChar(0xD800)))},
        {"texto con un carácter nulo", Variant(QString(QStringLiteral("a")) + QChar(0) + QStringLiteral("b"))},
        {"texto de 255", Variant(Repetido(QLatin1Char('x'), 255))},
        {"texto de 256", Variant(Repetido(QLatin1Char('y'), 256))},
        {"texto de 255 no Latin-1", Variant(Repetido(QChar(0x20AC), 255))},
        {"texto de 256 no Latin-1", Variant(Repetido(QChar(0x20AC), 256))},
        {"texto más largo que un bloque", Variant(Repetido(QLatin1Char('z'), 70000))},
        {"texto no Latin-1 más largo que un bloque", Variant(Repetido(QChar(0x0151), 40000) + QStringLiteral("fin"))},
        {"matriz", Variant(matriz)},
    };
}

}  // namespace

// Each value alone, first, between others and last in its row, and every
// value of the table in one row: all read back as they were.
TEST(CeldasEmpaquetadas, CadaValorVuelveComoEntro) {
    const std::vector<Caso> casos = Casos();
    const Variant vecino(QStringLiteral("vecino"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        grid::CeldasEmpaquetadas celdas(5);
        celdas.Grow(3);
        const Variant fila0[5] = {c.valor, vecino, Variant(), Variant(7), Variant()};
        const Variant fila1[5] = {vecino, Variant(), c.valor, Variant(2.5), vecino};
        const Variant fila2[5] = {Variant(), Variant(), Variant(), Variant(), c.valor};
        celdas.Write(0, fila0);
        celdas.Write(1, fila1);
        celdas.Write(2, fila2);
        Variant leidas[5];
        for (std::size_t s = 0; s < 3; ++s) {
            const Variant* puestas = s == 0 ? fila0 : s == 1 ? fila1 : fila2;
            celdas.Read(s, leidas);
            for (std::size_t col = 0; col < 5; ++col) {
                EXPECT_TRUE(Identicos(puestas[col], leidas[col])) << "row " << s << " col " << col;
                EXPECT_TRUE(Identicos(puestas[col], celdas.Get(s, col))) << "row " << s << " col " << col;
            }
        }
        // One cell changed in place.
        celdas.Set(1, 1, c.valor);
        EXPECT_TRUE(Identicos(c.valor, celdas.Get(1, 1)));
        EXPECT_TRUE(Identicos(c.valor, celdas.Get(1, 2)));
        EXPECT_TRUE(Identicos(vecino, celdas.Get(1, 4)));
    }

    grid::CeldasEmpaquetadas todas(casos.size());
    todas.Grow(1);
    std::vector<Variant> fila;
    for (const Caso& c : casos) fila.push_back(c.valor);
    todas.Write(0, fila.data());
    std::vector<Variant> leidas(casos.size());
    todas.Read(0, leidas.data());
    for (std::size_t i = 0; i < casos.size(); ++i) EXPECT_TRUE(Identicos(fila[i], leidas[i])) << casos[i].nombre;
}

// A row of empty cells costs no bytes, nor do the empty cells at the end of
// a row; a book's line of numbers and short texts costs about its text.
TEST(CeldasEmpaquetadas, LasCeldasVaciasNoCuestan) {
    grid::CeldasEmpaquetadas celdas(17);
    celdas.Grow(1000);
    EXPECT_EQ(celdas.BytesOfRows(), 0u);
    std::vector<Variant> fila(17);
    celdas.Write(0, fila.data());
    EXPECT_EQ(celdas.BytesOfRows(), 0u);
    fila[0] = Variant(QStringLiteral("ab"));
    celdas.Write(1, fila.data());
    EXPECT_EQ(celdas.BytesOfRows(), 4u);  // tag, length, two characters

    const Variant linea[13] = {Variant(123456), Variant(com::DateTime(QDate(2024, 3, 15))),
                               Variant(QStringLiteral("FAC-A000100000001")), Variant(QStringLiteral("Proveedor de Prueba S.A.")),
                               Variant(QStringLiteral("INS-30712345678")), Variant(1234.56), Variant(50.5), Variant(),
                               Variant(0.0), Variant(), Variant(259.26), Variant(0.0), Variant(1544.32)};
    grid::CeldasEmpaquetadas libro(13);
    libro.Grow(1);
    libro.Write(0, linea);
    EXPECT_LE(libro.BytesOfRows(), 120u);
}

// Rows written again and again with longer and shorter values, cleared and
// packed again when most of their blocks are of rows gone: every row reads
// as a plain array of the same values does, and an array a cleared cell
// held is let go.
TEST(CeldasEmpaquetadas, FilasReescritasYCompactadas) {
    const std::vector<Caso> casos = Casos();
    constexpr std::size_t kColumnas = 6;
    constexpr std::size_t kFilas = 400;
    grid::CeldasEmpaquetadas celdas(kColumnas);
    celdas.Grow(kFilas);
    std::vector<std::vector<Variant>> modelo(kFilas, std::vector<Variant>(kColumnas));
    std::mt19937 azar(20240315);
    for (int paso = 0; paso < 20000; ++paso) {
        const std::size_t s = azar() % kFilas;
        switch (azar() % 4) {
            case 0: {
                for (Variant& v : modelo[s]) v = casos[azar() % casos.size()].valor;
                celdas.Write(s, modelo[s].data());
                break;
            }
            case 1:
                modelo[s].assign(kColumnas, Variant());
                celdas.Clear(s);
                break;
            default: {
                const std::size_t col = azar() % kColumnas;
                const Variant& v = casos[azar() % casos.size()].valor;
                modelo[s][col] = v;
                celdas.Set(s, col, v);
            }
        }
        if (paso % 997 == 0) {
            for (std::size_t f = 0; f < kFilas; ++f)
                for (std::size_t c = 0; c < kColumnas; ++c)
                    ASSERT_TRUE(Identicos(modelo[f][c], celdas.Get(f, c))) << "step " << paso << " row " << f << " col " << c;
        }
    }
    // Rows that grow at every write leave their old bytes behind, in blocks
    // that rows written for the last time keep: the blocks are packed again
    // before those are most of what they hold.
    for (std::size_t f = 0; f < kFilas; ++f) {
        celdas.Clear(f);
        modelo[f].assign(kColumnas, Variant());
    }
    for (int vuelta = 1; vuelta <= 40; ++vuelta) {
        for (std::size_t f = 0; f < kFilas; ++f) {
            if (int(f / 10) < vuelta - 1) continue;
            modelo[f][f % kColumnas] = Variant(QString(10 * vuelta + int(f % 7), QLatin1Char('a' + vuelta % 26)));
            celdas.Write(f, modelo[f].data());
        }
        EXPECT_LE(celdas.BytesHeld(), 2 * celdas.BytesOfRows() + 10 * 65536) << "round " << vuelta;
    }
    for (std::size_t f = 0; f < kFilas; ++f)
        for (std::size_t c = 0; c < kColumnas; ++c) ASSERT_TRUE(Identicos(modelo[f][c], celdas.Get(f, c))) << f << " " << c;
    for (std::size_t f = 0; f < kFilas; ++f) celdas.Clear(f);
    EXPECT_EQ(celdas.BytesOfRows(), 0u);
    EXPECT_LE(celdas.BytesHeld(), 9u * 65536);

    auto matriz = std::make_shared<com::VariantMatrix>(1, 1);
    grid::CeldasEmpaquetadas conMatriz(2);
    conMatriz.Grow(1);
    conMatriz.Set(0, 1, Variant(matriz));
    EXPECT_EQ(matriz.use_count(), 2);
    conMatriz.Set(0, 1, Variant(5));
    EXPECT_EQ(matriz.use_count(), 1);
    conMatriz.Set(0, 0, Variant(matriz));
    conMatriz.Clear(0);
    EXPECT_EQ(matriz.use_count(), 1);
}

// The grid's ways in and out keep every value as it was: a cell, the data
// array, a fill of rows, the matrix of all the data, a column removed
// before it.
TEST(CeldasEmpaquetadas, LaGrillaDevuelveCadaValor) {
    const std::vector<Caso> casos = Casos();
    grid::Grilla g;
    g.SetDataColCount(4);
    const int n = int(casos.size());
    g.SetRows(n, [&](int r, grid::Grilla::RowValues& fila) {
        fila.Set(1, casos[std::size_t(r)].valor);
        fila.Set(3, casos[std::size_t(n - 1 - r)].valor);
    });
    for (int r = 0; r < n; ++r) {
        SCOPED_TRACE(casos[std::size_t(r)].nombre);
        EXPECT_TRUE(Identicos(casos[std::size_t(r)].valor, g.CellAt(r + 1, 2).Value()));
        EXPECT_TRUE(Identicos(casos[std::size_t(n - 1 - r)].valor, g.Array().Value(r, 3)));
        EXPECT_TRUE(Identicos(Variant(), g.CellAt(r + 1, 1).Value()));
        g.CellAt(r + 1, 1).SetValue(casos[std::size_t(r)].valor);
        g.Array().SetValue(r, 2, casos[std::size_t(r)].valor);
    }
    const Variant todo = g.ArrayValue();
    g.Columns().Remove(1);
    for (int r = 0; r < n; ++r) {
        SCOPED_TRACE(casos[std::size_t(r)].nombre);
        EXPECT_TRUE(Identicos(casos[std::size_t(r)].valor, (*todo.Array())(r, 0)));
        EXPECT_TRUE(Identicos(casos[std::size_t(r)].valor, g.CellAt(r + 1, 1).Value()));
        EXPECT_TRUE(Identicos(casos[std::size_t(r)].valor, g.CellAt(r + 1, 2).Value()));
        EXPECT_TRUE(Identicos(casos[std::size_t(n - 1 - r)].valor, g.CellAt(r + 1, 3).Value()));
    }
    g.SetDataColCount(4);
    g.SetArray(todo);
    for (int r = 0; r < n; ++r) EXPECT_TRUE(Identicos(casos[std::size_t(r)].valor, g.CellAt(r + 1, 2).Value()));
}
