/*
 * Tests grid::Grilla, a table whose row 0 holds the column heads and whose column 0 holds row
 * headings. Each test builds the fixture's six data columns, then drives the grid through CellAt
 * and Rows (data from 1), Array and RowValues (data from 0) and Columns. Results are checked there
 * and through the Qt model of its QTableView child, which has no heading row, so model row 0 is
 * data row 1. A failing call is checked by the error number ErrorDe returns.
 */
#include "com/errors.h"
#include "grilla_prueba.h"

#include <QTableView>

using com::Variant;
using prueba::ErrorDe;
namespace err = com::err;

namespace {

class Grilla : public prueba::ConSeparadores {
protected:
    void SetUp() override {
        ConSeparadores::SetUp();
        // The base setup runs first, then the six data columns every test here counts on; the
        // first test pins their positions, types and widths.
        prueba::DefinirColumnas(g);
    }
    // Takes the first QTableView child and uses it without a null check, so the grid must already
    // own its view.
    QAbstractItemModel* Modelo() { return g.findChild<QTableView*>()->model(); }
    grid::Grilla g;
};

}  // namespace

TEST_F(Grilla, ColumnasDeDisenioYEncabezados) {
    EXPECT_EQ(g.DataColCount(), 6);
    // Six data columns plus the heading column at position 0 make 7.
    EXPECT_EQ(g.Columns().Count(), 7);  // the heading column is position 0
    EXPECT_EQ(g.Columns().At("IMPORTE").Position(), 3);
    EXPECT_EQ(g.Columns().At(3).DataType(), com::VarType::Currency);
    EXPECT_EQ(g.Columns().At(2).Width(), 3000);
    EXPECT_TRUE(g.Columns().At("tasa").Hidden());
    EXPECT_EQ(g.CellAt(0, 2).Value(), Variant("Nombre"));  // row 0 holds the heads
    // A second add of a key the grid already has raises InvalidProcedureCall. The lookups here use
    // lowercase keys such as "tasa" and "nombre" while the head reads "Nombre".
    EXPECT_EQ(ErrorDe([&] { g.Columns().Add(QStringLiteral("Nombre")); }), err::InvalidProcedureCall);
    // An inch is 1440 twips, so one inch in pixels equals the horizontal logical DPI.
    EXPECT_EQ(g.TwipsToPixels(1440), g.logicalDpiX());

    g.SetDataRowCount(1);
    g.CellAt(1, 3).SetValue(5.0);
    g.Columns().Remove(QStringLiteral("nombre"));  // its cells go with it
    EXPECT_EQ(g.DataColCount(), 5);
    // With "nombre" gone from position 2, IMPORTE moves from 3 to 2, so the 5.0 written at (1, 3)
    // now reads at (1, 2).
    EXPECT_EQ(g.CellAt(1, 2).Value(), Variant(5.0));
    g.SetDataColCount(0);
    // Zero data columns still leaves the heading column.
    EXPECT_EQ(g.Columns().Count(), 1);
}

TEST_F(Grilla, LlenadoPorMatrizYPorCelda) {
    g.SetDataRowCount(2);
    // Element (row, col) from 0 is data row row + 1, data column col + 1.
    g.Array().SetValue(0, 0, Variant(7));
    g.Array().SetValue(1, 1, Variant("Pérez"));
    g.Array().SetValue(1, 2, Variant::Null());
    EXPECT_EQ(g.CellAt(1, 1).Value(), Variant(7));
    EXPECT_EQ(g.CellAt(2, 2).Value(), Variant("Pérez"));
    EXPECT_TRUE(g.CellAt(2, 3).Value().IsNull());  // a Null stays Null
    // Null and Empty are kept apart, and a Null cell shows no text.
    EXPECT_EQ(g.CellAt(2, 3).Text(), QString());

    g.CellAt(2, 3).SetValue(1234.56);
    // CellAt(2, 3) and Array (1, 2) reach the same cell, so a write through one reads back through
    // the other.
    EXPECT_EQ(g.Array().Value(1, 2), Variant(1234.56));
    // Currency text uses the fixture's separators: "," for decimals and "." for thousands.
    EXPECT_EQ(g.CellAt(2, 3).Text(), QStringLiteral("$ 1.234,56"));

    const auto m = g.ArrayValue().Array();
    // Dimension 1 counts the data rows and dimension 2 the data columns. The matrix is indexed
    // from 0 like Array, so (1, 1) is data row 2, column 2.
    ASSERT_EQ(m->Size(1), 2);
    ASSERT_EQ(m->Size(2), 6);
    EXPECT_EQ((*m)(1, 1), Variant("Pérez"));

    auto nueva = std::make_shared<com::VariantMatrix>(3, 2);
    nueva->Set(2, 1, Variant("último"));
    // The grid takes its row count from the matrix (3). A matrix narrower than the grid (2 of 6
    // columns) is accepted, and element (2, 1) lands in CellAt(3, 2).
    g.SetArray(Variant(nueva));
    EXPECT_EQ(g.DataRowCount(), 3);
    EXPECT_EQ(g.CellAt(3, 2).Value(), Variant("último"));
    // Seven columns is more than the six data columns, so SetArray raises SubscriptOutOfRange. A
    // Variant that holds no matrix raises TypeMismatch.
    EXPECT_EQ(ErrorDe([&] { g.SetArray(Variant(std::make_shared<com::VariantMatrix>(1, 7))); }),
              err::SubscriptOutOfRange);
    EXPECT_EQ(ErrorDe([&] { g.SetArray(Variant(3)); }), err::TypeMismatch);
}

TEST_F(Grilla, LlenadoPorFilasSinMatriz) {
    // The fill is called once per row with the row index from 0. Set takes a data column from 0,
    // so Set(5) on row 2 writes CellAt(3, 6).
    g.SetRows(3, [](int fila, grid::Grilla::RowValues& valores) {
        valores.Set(0, Variant(fila * 10));
        if (fila == 2) valores.Set(5, Variant("última"));
    });
    EXPECT_EQ(g.DataRowCount(), 3);
    EXPECT_EQ(g.CellAt(2, 1).Value(), Variant(10));
    EXPECT_EQ(g.CellAt(3, 6).Value(), Variant("última"));
    EXPECT_TRUE(g.CellAt(1, 6).Value().IsEmpty());  // a cell nobody wrote

    // A column outside the grid raises 9, and a fill that raises leaves the
    // earlier rows as they were.
    EXPECT_EQ(ErrorDe([&] { g.SetRows(2, [](int, grid::Grilla::RowValues& v) { v.Set(6, Variant(1)); }); }),
              err::SubscriptOutOfRange);
    EXPECT_EQ(ErrorDe([&] { g.SetRows(2, [](int, grid::Grilla::RowValues& v) { v.Set(-1, Variant(1)); }); }),
              err::SubscriptOutOfRange);
    // After the failed fill the three rows from the first SetRows are still there with their
    // values.
    EXPECT_EQ(g.DataRowCount(), 3);
    EXPECT_EQ(g.CellAt(3, 6).Value(), Variant("última"));

    // A count of 0 leaves no data rows.
    g.SetRows(0, [](int, grid::Grilla::RowValues&) {});
    EXPECT_EQ(g.DataRowCount(), 0);
}

TEST_F(Grilla, LlenadoMientrasHayaFilasSinSaberCuantas) {
    g.SetDataRowCount(2);
    g.CellAt(1, 2).SetValue("vieja");
    // More rows than the room made, and fewer: every one new, cells nobody
    // wrote empty.
    for (const int esperadas : {0, 2, 100}) {
        int leidas = 0;
        // The first callback decides whether another row follows. The second gets the index from 0
        // and writes that row. The last argument is only a size hint: 0, 2 and 100 all give
        // exactly the 5 rows filled.
        g.SetRowsWhile([&] { return leidas < 5; },
                       [&](int fila, grid::Grilla::RowValues& v) {
                           EXPECT_EQ(fila, leidas);
                           v.Set(0, Variant(++leidas));
                       },
                       esperadas);
        ASSERT_EQ(g.DataRowCount(), 5) << esperadas;
        EXPECT_EQ(g.CellAt(5, 1).Value(), Variant(5));
        // "vieja" from the old row 1 is gone, because every row is rebuilt even when the hint
        // leaves room for the old ones.
        EXPECT_TRUE(g.CellAt(1, 2).Value().IsEmpty());
    }
    // None: the grid is left empty. A fill that raises keeps the rows it had.
    g.SetRowsWhile([] { return false; }, [](int, grid::Grilla::RowValues&) {}, 10);
    EXPECT_EQ(g.DataRowCount(), 0);
    g.SetDataRowCount(1);
    int leidas = 0;
    // Trace: the first call sets column 0 of row 0 to 1; the second sets column 6 and raises. The
    // grid keeps its one blank row and that 1 never reaches CellAt(1, 1).
    EXPECT_EQ(ErrorDe([&] {
                  g.SetRowsWhile([&] { return leidas < 3; },
                                 [&](int, grid::Grilla::RowValues& v) { v.Set(++leidas == 2 ? 6 : 0, Variant(1)); });
              }),
              err::SubscriptOutOfRange);
    EXPECT_EQ(g.DataRowCount(), 1);
    EXPECT_TRUE(g.CellAt(1, 1).Value().IsEmpty());
}

TEST_F(Grilla, LlenadoPorFilasSobreLasFilasQueTiene) {
    g.SetDataRowCount(2);
    g.CellAt(2, 2).SetValue("queda");
    g.Rows().At(2).Style().SetForeColor(0xFFFFFF);
    const auto id = g.Rows().At(2).Id();
    const auto escribir = [](int fila, grid::Grilla::RowValues& valores) { valores.Set(0, Variant(fila)); };

    // More rows: the ones it had keep what the fill leaves alone; the others come new.
    g.SetRows(3, escribir, grid::Grilla::ExistingRows::Kept);
    ASSERT_EQ(g.DataRowCount(), 3);
    EXPECT_EQ(g.CellAt(2, 1).Value(), Variant(1));
    EXPECT_EQ(g.CellAt(2, 2).Value(), Variant("queda"));
    EXPECT_EQ(g.Rows().At(2).Style().ForeColor(), 0xFFFFFF);
    EXPECT_EQ(g.Rows().At(2).Id(), id);
    EXPECT_TRUE(g.CellAt(3, 2).Value().IsEmpty());

    // Fewer rows: the last ones go. A fill that raises keeps what it wrote.
    EXPECT_EQ(ErrorDe([&] {
                  g.SetRows(
                      2,
                      [](int fila, grid::Grilla::RowValues& v) {
                          v.Set(0, Variant(fila + 10));
                          v.Set(fila == 1 ? 6 : 1, Variant("b"));
                      },
                      grid::Grilla::ExistingRows::Kept);
              }),
              err::SubscriptOutOfRange);
    ASSERT_EQ(g.DataRowCount(), 2);
    EXPECT_EQ(g.CellAt(1, 2).Value(), Variant("b"));
    EXPECT_EQ(g.CellAt(2, 1).Value(), Variant(11));
    EXPECT_EQ(g.CellAt(2, 2).Value(), Variant("queda"));

    // Grouped, the grid regroups on the values written.
    g.GroupBy(QStringLiteral("codigo"));
    g.SetRows(2, [](int, grid::Grilla::RowValues& v) { v.Set(0, Variant(7)); }, grid::Grilla::ExistingRows::Kept);
    // Both rows have codigo 7, so there is one group: header, two data rows and footer, plus the
    // heading row, gives 5.
    EXPECT_EQ(g.RowCount(), 1 + 1 + 2 + 1);  // one group: header, both rows, footer
}

TEST_F(Grilla, CantidadDeFilasCeroVaciaYMasUnoAgrega) {
    g.SetDataRowCount(3);
    g.CellAt(3, 2).SetValue("tercera");
    g.SetDataRowCount(4);  // n + 1 appends an empty last row
    EXPECT_EQ(g.CellAt(3, 2).Value(), Variant("tercera"));
    EXPECT_TRUE(g.CellAt(4, 2).Value().IsEmpty());
    // RowCount includes the heading row (4 + 1); the view's model does not (4).
    EXPECT_EQ(g.RowCount(), 5);
    EXPECT_EQ(Modelo()->rowCount(), 4);

    g.SetDataRowCount(0);
    EXPECT_EQ(g.DataRowCount(), 0);
    EXPECT_EQ(g.RowCount(), 1);
    EXPECT_EQ(Modelo()->rowCount(), 0);
    // Going to 0 drops every row, so growing back to 1 brings a blank row with no earlier value or
    // text.
    g.SetDataRowCount(1);  // 0 then 1: one blank row, nothing kept
    EXPECT_TRUE(g.CellAt(1, 2).Value().IsEmpty());
    EXPECT_EQ(g.CellAt(1, 2).Text(), QString());

    g.SetDataRowCount(3);
    g.SetDataRowCount(2);
    // Shrinking from 3 to 2 drops the last row, leaving 2 data rows plus the heading row.
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_EQ(ErrorDe([&] { g.SetDataRowCount(-1); }), err::InvalidProcedureCall);
}

TEST_F(Grilla, FueraDeRango) {
    g.SetDataRowCount(2);
    struct Caso {
        const char* que;
        std::function<void()> llamada;
        std::int32_t error;
    };
    // With 2 data rows and 6 data columns: column 7 and negative indexes are out of range. Row 3,
    // one past the last data row, raises ErrRowBeyondLast. Array rows run 0..1 and columns 0..5.
    // Columns().At runs 0..6, and the heading column cannot be removed.
    const Caso casos[] = {
        {"fila negativa", [&] { g.CellAt(-1, 1); }, err::SubscriptOutOfRange},
        {"columna de más", [&] { g.CellAt(1, 7); }, err::SubscriptOutOfRange},
        {"columna negativa", [&] { g.CellAt(1, -1); }, err::SubscriptOutOfRange},
        {"fila después de la última", [&] { g.CellAt(3, 1); }, grid::ErrRowBeyondLast},
        {"matriz: fila", [&] { g.Array().Value(2, 0); }, err::SubscriptOutOfRange},
        {"matriz: columna", [&] { g.Array().SetValue(0, 6, Variant(1)); }, err::SubscriptOutOfRange},
        {"columna por posición", [&] { g.Columns().At(7); }, err::SubscriptOutOfRange},
        {"columna por clave", [&] { g.Columns().At(QStringLiteral("no existe")); }, err::SubscriptOutOfRange},
        {"quitar la columna de encabezado", [&] { g.Columns().Remove(0); }, err::SubscriptOutOfRange},
        {"fila de Rows", [&] { g.Rows().At(3); }, err::SubscriptOutOfRange},
        {"fila actual", [&] { g.SetRow(4); }, err::SubscriptOutOfRange},
    };
    for (const Caso& c : casos) {
        // The trace names the failing case, because every case shares one EXPECT.
        SCOPED_TRACE(c.que);
        EXPECT_EQ(ErrorDe(c.llamada), c.error);
    }
    // Pins the raw number of ErrRowBeyondLast, so code that compares numbers keeps matching it.
    EXPECT_EQ(static_cast<std::uint32_t>(grid::ErrRowBeyondLast), 0x80042016u);
}

TEST_F(Grilla, TextoSegunTipoDeColumna) {
    g.SetDataRowCount(1);
    struct Caso {
        int col;
        Variant valor;
        QString texto;
    };
    // Columns are numbered as defined in the fixture: 3 is currency, with the minus before "$". A
    // text that reads as a number with a "," decimal is formatted as one. Empty shows no text.
    // Column 4 shows dates day first, and column 5 shows true as "Verdadero".
    const Caso casos[] = {
        {3, Variant(1234.56), QStringLiteral("$ 1.234,56")},
        {3, Variant(-1234.56), QStringLiteral("-$ 1.234,56")},
        {3, Variant("1234,5"), QStringLiteral("$ 1.234,50")},  // a text that reads as a number
        {3, Variant(0.0), QStringLiteral("$ 0,00")},
        {3, Variant(), QString()},
        {1, Variant(42), QStringLiteral("42")},
        {1, Variant("1234 Bytes"), QStringLiteral("1234 Bytes")},
        {4, Variant(com::DateTime(QDate(2024, 3, 9))), QStringLiteral("09/03/2024")},
        {5, Variant(true), QStringLiteral("Verdadero")},
        {6, Variant(10.5), QStringLiteral("10,5")},
        {2, Variant(2.5), QStringLiteral("2,5")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        g.CellAt(1, c.col).SetValue(c.valor);
        EXPECT_EQ(g.CellAt(1, c.col).Text(), c.texto);
        // Value returns what was set, not the formatted text, so "1234,5" stays a string.
        EXPECT_EQ(g.CellAt(1, c.col).Value(), c.valor);  // the value as the caller put it
    }
}

TEST_F(Grilla, ListaDeValoresTraduceYLimita) {
    grid::Column& tipo = g.Columns().At(QStringLiteral("nombre"));
    grid::ValueList& lista = tipo.ValueItems();
    lista.Clear();
    // The drop-down row count set here is what DropDownRows reads back.
    tipo.SetDropDownList(6);
    lista.SetTranslate(true);
    lista.SetLimitToList(true);
    lista.Add(Variant(1), QStringLiteral("Exento"));
    lista.Add(Variant(3), QStringLiteral("Impuesto Interno"));
    lista.Add(Variant("0"), QStringLiteral("Neto Gravado"));
    EXPECT_EQ(lista.Count(), 3);
    EXPECT_EQ(tipo.DropDownRows(), 6);

    g.SetDataRowCount(3);
    g.CellAt(1, 2).SetValue(Variant(3));
    // The listed "0" is a string, yet the number 0 matches it. With Translate on, each matched
    // cell shows the item's text.
    g.CellAt(2, 2).SetValue(Variant(0));  // numbers match the listed "0"
    g.CellAt(3, 2).SetValue(Variant(9));  // not listed: shows itself
    EXPECT_EQ(g.CellAt(1, 2).Text(), QStringLiteral("Impuesto Interno"));
    EXPECT_EQ(g.CellAt(1, 2).Value(), Variant(3));  // the cell keeps the stored code
    EXPECT_EQ(g.CellAt(2, 2).Text(), QStringLiteral("Neto Gravado"));
    // Nine is not in the list, so even with LimitToList on the cell shows its own value.
    EXPECT_EQ(g.CellAt(3, 2).Text(), QStringLiteral("9"));
    lista.SetTranslate(false);
    // Turning Translate off shows the stored 3 instead of its item text.
    EXPECT_EQ(g.CellAt(1, 2).Text(), QStringLiteral("3"));

    // A failing add stops the caller's fill; what came before stays.
    EXPECT_EQ(ErrorDe([&] { lista.Add(Variant(3.0), QStringLiteral("otra vez")); }), err::GridListFillStop);
    EXPECT_EQ(ErrorDe([&] { lista.Add(Variant::Null(), QStringLiteral("nulo")); }), err::GridListFillStop);
    EXPECT_EQ(lista.Count(), 3);
    // Pins the raw number of GridListFillStop, as for ErrRowBeyondLast above.
    EXPECT_EQ(static_cast<std::uint32_t>(err::GridListFillStop), 0x80042010u);
    lista.Clear();
    EXPECT_EQ(lista.Count(), 0);
}

// Codes kept as texts are keys as typed: "7", "007" and "7,0" are three
// accounts, each shown with its own name; a number still finds a text that
// reads as it.
TEST_F(Grilla, CodigosDeTextoSonDistintosAunqueValganLoMismo) {
    grid::ValueList& lista = g.Columns().At(QStringLiteral("nombre")).ValueItems();
    lista.SetTranslate(true);
    lista.Add(Variant("7"), QStringLiteral("Mercaderías"));
    lista.Add(Variant("007"), QStringLiteral("Servicios"));
    lista.Add(Variant("7,0"), QStringLiteral("Fletes"));
    EXPECT_EQ(lista.Count(), 3);
    g.SetDataRowCount(3);
    g.CellAt(1, 2).SetValue(Variant("007"));
    g.CellAt(2, 2).SetValue(Variant("7"));
    g.CellAt(3, 2).SetValue(Variant(7));
    EXPECT_EQ(g.CellAt(1, 2).Text(), QStringLiteral("Servicios"));
    EXPECT_EQ(g.CellAt(2, 2).Text(), QStringLiteral("Mercaderías"));
    // The number 7 could match "7", "007" or "7,0". The first entry wins, so it shows
    // "Mercaderías".
    EXPECT_EQ(g.CellAt(3, 2).Text(), QStringLiteral("Mercaderías"));  // the first entry of that value
    // Text codes are compared as typed, so only an exact repeat such as "007" counts as a
    // duplicate.
    EXPECT_EQ(ErrorDe([&] { lista.Add(Variant("007"), QStringLiteral("otra vez")); }), err::GridListFillStop);
}

TEST_F(Grilla, EstilosDeFilaYCelda) {
    g.SetDataRowCount(2);
    // A cell style touches only that cell: model (0, 1) is red and its neighbour (0, 2) has no
    // foreground at all.
    g.CellAt(1, 1).Style().SetForeColor(255);  // red text of an imported row
    g.Rows().At(2).Style().SetForeColor(0x006600);
    // A row style applies to every cell of the row, as model (1, 3) shows.
    g.Rows().At(2).Style().SetBackColor(grid::RGB(231, 203, 123));
    EXPECT_EQ(Modelo()->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_FALSE(Modelo()->index(0, 2).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(Modelo()->index(1, 3).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0x66, 0));
    EXPECT_EQ(Modelo()->index(1, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(231, 203, 123));
    // RGB packs red in the low byte: 231 + 203·256 + 123·65536.
    EXPECT_EQ(grid::RGB(231, 203, 123), 231 + 203 * 256 + 123 * 65536);
}

TEST_F(Grilla, FilasConIdentidadYMarca) {
    g.SetDataRowCount(3);
    for (int r = 1; r <= 3; ++r) g.CellAt(r, 2).SetValue(QStringLiteral("fila %1").arg(r));
    const auto idTercera = g.Rows().At(3).Id();
    EXPECT_TRUE(g.Rows().At(2).Editable());
    g.Rows().At(2).SetEditable(false);
    // After removing row 1, every row moves up one and keeps its value, Editable flag and Id. The
    // old row 3 is now At(2), and its data row number is 2.
    g.Rows().Remove(1);
    EXPECT_EQ(g.DataRowCount(), 2);
    EXPECT_EQ(g.CellAt(1, 2).Value(), Variant("fila 2"));
    EXPECT_FALSE(g.Rows().At(1).Editable());
    EXPECT_EQ(g.Rows().At(2).Id(), idTercera);
    EXPECT_EQ(g.Rows().At(2).DataRowNumber(), 2);
    EXPECT_EQ(g.Rows().At(2).Type(), grid::RowType::Data);
}

TEST_F(Grilla, RedibujoApagadoDuranteElLlenado) {
    // With redraw off, each of the 200 row additions and writes is stored at once, and the cells
    // can be read.
    g.SetRedraw(false);
    for (int r = 1; r <= 200; ++r) {
        g.SetDataRowCount(r);
        g.CellAt(r, 1).SetValue(r);
    }
    EXPECT_EQ(g.CellAt(200, 1).Value(), Variant(200));  // readable while the view waits
    g.SetRedraw(true);
    // Turning redraw back on leaves the model with all 200 rows; model row 199 shows data row 200
    // as text.
    EXPECT_EQ(Modelo()->rowCount(), 200);
    EXPECT_EQ(Modelo()->index(199, 1).data().toString(), QStringLiteral("200"));
    EXPECT_EQ(g.Row(), 1);
}

// Rows added, removed and refilled, columns added and removed, in a long
// mixed sequence: after every step each cell holds what a plain table of the
// same steps holds (no value of a removed row shows up in a new one, none is
// lost when the grid lays its cells out again), and styles and headings stay
// with their row.
TEST_F(Grilla, CeldasSiguenASuFilaEnAltasBajasYCambiosDeColumnas) {
    // The reference copy of the data is indexed from 0, just like Array, so comparar can match
    // them cell by cell.
    std::vector<std::vector<Variant>> tabla;  // data rows x data columns
    int columnas = g.DataColCount();
    std::uint32_t semilla = 12345;
    // A fixed-seed linear congruential generator, so a failure repeats step for step. It uses the
    // bits above the lowest 8, reduced modulo n.
    auto azar = [&](int n) {
        semilla = semilla * 1103515245u + 12345u;
        return int((semilla >> 8) % std::uint32_t(n));
    };
    int serie = 0;
    // Every third serial is a double (3 gives 4.5) and the others are texts like "v1", so both
    // kinds go through the grid.
    auto valor = [&] { return ++serie % 3 ? Variant(QStringLiteral("v%1").arg(serie)) : Variant(serie * 1.5); };
    auto comparar = [&](int paso) {
        ASSERT_EQ(g.DataRowCount(), int(tabla.size())) << "paso " << paso;
        ASSERT_EQ(g.DataColCount(), columnas) << "paso " << paso;
        for (int r = 0; r < int(tabla.size()); ++r)
            for (int c = 0; c < columnas; ++c)
                ASSERT_EQ(g.Array().Value(r, c), tabla[std::size_t(r)][std::size_t(c)])
                    << "paso " << paso << " fila " << r << " columna " << c;
    };
    for (int paso = 0; paso < 3000; ++paso) {
        const int filas = int(tabla.size());
        // Kind 7 is only drawn in the second half of the run (steps 1500 on), and from then on new
        // row counts stay below 30.
        switch (azar(paso < 1500 ? 7 : 8)) {
            case 0: {  // more rows, or fewer
                const int n = azar(paso < 1500 ? 300 : 30);
                g.SetDataRowCount(n);
                // Growing appends empty rows and shrinking cuts from the end, as SetDataRowCount
                // does.
                tabla.resize(std::size_t(n), std::vector<Variant>(std::size_t(columnas)));
                if (n == 0) tabla.clear();
                break;
            }
            case 1:
            case 2:
                for (int k = 0; k < 20 && filas > 0; ++k) {
                    const int r = azar(filas), c = azar(columnas);
                    const Variant v = valor();
                    g.CellAt(r + 1, c + 1).SetValue(v);
                    tabla[std::size_t(r)][std::size_t(c)] = v;
                }
                break;
            case 3:
                for (int k = 0; k < 40 && !tabla.empty(); ++k) {
                    const int r = azar(int(tabla.size()));
                    g.Rows().Remove(r + 1);
                    tabla.erase(tabla.begin() + r);
                }
                break;
            case 4: {  // a refill, keeping the rows or not
                const int n = azar(200);
                const bool conservar = azar(2) == 0;
                auto nueva = std::vector<std::vector<Variant>>(std::size_t(n), std::vector<Variant>(std::size_t(columnas)));
                if (conservar)
                    for (int r = 0; r < std::min(n, filas); ++r) nueva[std::size_t(r)] = tabla[std::size_t(r)];
                for (auto& fila : nueva)
                    if (columnas > 0) fila[std::size_t(azar(columnas))] = valor();
                g.SetRows(
                    n,
                    [&](int r, grid::Grilla::RowValues& valores) {
                        // In Kept mode only non-empty values are written. The cells left alone
                        // still hold what the copy holds. In Replaced mode every cell is written,
                        // Empty ones included.
                        for (int c = 0; c < columnas; ++c)
                            if (!nueva[std::size_t(r)][std::size_t(c)].IsEmpty() || !conservar)
                                valores.Set(c, nueva[std::size_t(r)][std::size_t(c)]);
                    },
                    conservar ? grid::Grilla::ExistingRows::Kept : grid::Grilla::ExistingRows::Replaced);
                tabla = std::move(nueva);
                break;
            }
            case 5:  // a column more, at the end
                // At most 9 data columns, and a new column's cells start Empty in both tables.
                if (columnas < 9) {
                    g.Columns().Add(QStringLiteral("extra%1").arg(paso));
                    ++columnas;
                    for (auto& fila : tabla) fila.emplace_back();
                }
                break;
            case 6:  // a column less, anywhere
                if (columnas > 1) {
                    const int c = azar(columnas);
                    // The grid's data columns start at 1, after the heading column, while the
                    // reference starts at 0. At least one data column always stays.
                    g.Columns().Remove(c + 1);
                    --columnas;
                    for (auto& fila : tabla) fila.erase(fila.begin() + c);
                }
                break;
            case 7:  // a long list emptied row by row down to a few
                // Each pass removes the current first row until 3 remain.
                while (tabla.size() > 3) {
                    g.Rows().Remove(1);
                    tabla.erase(tabla.begin());
                }
                break;
        }
        comparar(paso);
        // An ASSERT inside comparar only leaves that lambda, so the loop must check for a fatal
        // failure to stop at the first bad step.
        if (HasFatalFailure()) return;
    }
}

TEST_F(Grilla, EstiloYTituloSiguenASuFilaYSuColumna) {
    g.SetDataRowCount(3);
    g.CellAt(2, 3).Style().SetForeColor(255);
    g.CellAt(2, 5).Style().SetBold(true);
    g.Rows().At(3).SetHeading(QStringLiteral("T"));
    g.CellAt(3, 0).SetValue(QStringLiteral("en la columna de títulos"));
    g.Rows().Remove(1);  // the styled row is now the first
    // After row 1 goes, the styled row is first. Removing column 2 moves column 3 to 2 and column
    // 5 to 4.
    g.Columns().Remove(2);  // the red cell moves to position 2, the bold one to 4
    EXPECT_EQ(Modelo()->index(0, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_TRUE(Modelo()->index(0, 4).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(Modelo()->index(0, 3).data(Qt::FontRole).value<QFont>().bold());
    // The style stayed with its row, so the row that moved up to model row 1 is unstyled.
    EXPECT_FALSE(Modelo()->index(1, 2).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(g.Rows().At(2).Heading(), QStringLiteral("T"));
    // The heading text and the value in column 0 both moved with their row from 3 to 2, and the
    // new first row has nothing in column 0.
    EXPECT_EQ(g.CellAt(2, 0).Value(), Variant("en la columna de títulos"));
    EXPECT_TRUE(g.CellAt(1, 0).Value().IsEmpty());
    g.Columns().Add(QStringLiteral("nueva"));
    // Adding a column at the end leaves the existing styles where they are; the new column's cells
    // are empty.
    EXPECT_EQ(Modelo()->index(0, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_TRUE(g.CellAt(1, g.DataColCount()).Value().IsEmpty());

    // A grid with no data columns still counts rows, and takes columns later.
    grid::Grilla sola;
    // A fresh grid with no fixture columns. With zero data columns it still counts, adds and
    // removes rows: 5 rows, less one, is 4.
    sola.SetDataColCount(0);
    sola.SetDataRowCount(5);
    sola.Rows().Remove(2);
    EXPECT_EQ(sola.DataRowCount(), 4);
    sola.SetDataColCount(2);
    sola.CellAt(4, 2).SetValue(3);
    // Columns added later give the existing rows empty cells. CellAt(4, 2) is Array (3, 1).
    EXPECT_EQ(sola.Array().Value(3, 1), Variant(3));
    EXPECT_TRUE(sola.Array().Value(0, 0).IsEmpty());
}

TEST_F(Grilla, LlenadoConservandoFilasEnUnaGrillaVaciaQueFalla) {
    // With no rows to keep, a fill that raises still leaves every row it was
    // asked for, with what it wrote before raising.
    EXPECT_EQ(ErrorDe([&] {
                  g.SetRows(
                      4,
                      [](int fila, grid::Grilla::RowValues& v) {
                          v.Set(0, Variant(fila));
                          if (fila == 2) v.Set(99, Variant(1));
                      },
                      grid::Grilla::ExistingRows::Kept);
              }),
              err::SubscriptOutOfRange);
    ASSERT_EQ(g.DataRowCount(), 4);
    EXPECT_EQ(g.CellAt(3, 1).Value(), Variant(2));
    EXPECT_TRUE(g.CellAt(4, 1).Value().IsEmpty());
    EXPECT_EQ(Modelo()->rowCount(), 4);
}
