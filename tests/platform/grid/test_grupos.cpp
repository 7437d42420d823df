/*
 * Tests grouping in grid::Grilla. The fixture groups three rows by a hidden column; each group
 * gets a header row and a footer row, and the footer's text comes from an expression over the
 * group's calcs. The group rows sit between the data rows, so grid row numbers shift while
 * DataRowNumber keeps the data index, and footers follow later edits. A last test parses and
 * evaluates GroupExpression on its own under "," decimals.
 */
#include "com/errors.h"
#include "grilla_prueba.h"

#include <QTableView>

using com::Variant;
using prueba::ErrorDe;

namespace {

// groupcalc(n) is the n-th calc in the order added below: 1 sums neto, and 2 is the calc on IVA.
const QString kPie = QStringLiteral(
    "'Total NG: ' & Format(groupcalc(1), 'currency') & ' Total IVA Inscripto: ' & format(groupcalc(2), 'currency')");

// The per-province report's grid: provincia (hidden, grouped), cuenta, neto,
// IVA, total; the amounts arrive as texts, as that window writes them.
class Grupos : public prueba::ConSeparadores {
protected:
    void SetUp() override {
        ConSeparadores::SetUp();
        const char* keys[] = {"provincia", "Field1", "neto", "IVA", "Total"};
        const int types[] = {8, 8, 6, 6, 6};
        for (int i = 0; i < 5; ++i) g.Columns().Add(QString::fromUtf8(keys[i])).SetDataType(types[i]);
        g.Columns().At(1).SetHidden(true);
        struct Fila {
            const char* provincia;
            const char* cuenta;
            Variant neto, iva;
        };
        const Fila filas[] = {
            {"Buenos Aires", "Compras", Variant("1000,5"), Variant("210,1")},
            {"Buenos Aires", "Fletes", Variant(234.06), Variant(49.16)},
            {"Córdoba", "Compras", Variant(500.0), Variant(105.0)},
        };
        // Redraw stays off while the rows and the grouping are built, then comes back on once at
        // the end.
        g.SetRedraw(false);
        g.SetDataRowCount(3);
        for (int r = 0; r < 3; ++r) {
            g.Array().SetValue(r, 0, Variant(filas[r].provincia));
            g.Array().SetValue(r, 1, Variant(filas[r].cuenta));
            g.Array().SetValue(r, 2, filas[r].neto);
            g.Array().SetValue(r, 3, filas[r].iva);
            // Total is worked out here from the two amounts. CDbl reads the text "1000,5" with the
            // "," decimal, so Buenos Aires' first total is 1210,6.
            g.Array().SetValue(r, 4, Variant(filas[r].neto.CDbl() + filas[r].iva.CDbl()));
        }
        g.Styles(QStringLiteral("GroupHeader")).SetBackColor(grid::RGB(231, 203, 123));
        grid::Group& grupo = g.GroupBy(QStringLiteral("provincia"));
        grupo.SetLayout(2);
        grupo.AddCalc(grid::CalcKind::Sum, QStringLiteral("neto"));
        grupo.AddCalc(4, QStringLiteral("IVA"));
        grupo.SetFooter(kPie);
        g.SetRedraw(true);
    }
    grid::Grilla g;
};

}  // namespace

TEST_F(Grupos, FilasDeGrupoConSumasYPie) {
    // header, 2 rows, footer, header, 1 row, footer; plus the heading row
    ASSERT_EQ(g.RowCount(), 8);
    const grid::RowType tipos[] = {grid::RowType::GroupHeader, grid::RowType::Data,        grid::RowType::Data,
                                   grid::RowType::GroupFooter, grid::RowType::GroupHeader, grid::RowType::Data,
                                   grid::RowType::GroupFooter};
    for (int r = 1; r <= 7; ++r) EXPECT_EQ(g.Rows().At(r).Type(), tipos[r - 1]) << r;
    EXPECT_EQ(g.Rows().At(2).TypeCode(), 0);
    // Grid row 6 is the third data row. A footer such as row 4 has data row number 0.
    EXPECT_EQ(g.Rows().At(6).DataRowNumber(), 3);
    EXPECT_EQ(g.Rows().At(4).DataRowNumber(), 0);

    EXPECT_EQ(g.CellAt(1, 1).Value(), Variant("Buenos Aires"));
    // The footer sums its group: neto 1000,5 + 234,06 = 1234,56 and IVA 210,1 + 49,16 = 259,26.
    EXPECT_EQ(g.CellAt(4, 1).Value(), Variant("Total NG: $ 1.234,56 Total IVA Inscripto: $ 259,26"));
    EXPECT_EQ(g.CellAt(7, 1).Text(), QStringLiteral("Total NG: $ 500,00 Total IVA Inscripto: $ 105,00"));
    EXPECT_TRUE(g.CellAt(4, 3).Value().IsEmpty());  // group rows hold no number in the amount columns
    EXPECT_TRUE(g.CellAt(1, 3).Value().IsEmpty());
    // These are 1234,56 for Buenos Aires' summed neto and 105 for Córdoba's IVA. Only two calcs
    // were added, so the third is Empty.
    EXPECT_NEAR(g.GroupCalc(1, 2).CDbl(), 1234.56, 1e-9);
    EXPECT_NEAR(g.GroupCalc(2, 7).CDbl(), 105.0, 1e-9);
    EXPECT_TRUE(g.GroupCalc(3, 2).IsEmpty());
    EXPECT_EQ(g.CellAt(3, 3).Text(), QStringLiteral("$ 234,06"));
    EXPECT_EQ(g.Rows().At(1).Style().BackColor(), grid::RGB(231, 203, 123));
    EXPECT_EQ(ErrorDe([&] { g.CellAt(8, 1); }), grid::ErrRowBeyondLast);

    // The view shows the group rows with their text across the row.
    auto* modelo = g.findChild<QTableView*>()->model();
    ASSERT_EQ(modelo->rowCount(), 7);
    // The footer's text, kept in cell column 1, shows up at model column 2.
    EXPECT_EQ(modelo->index(3, 2).data().toString(), g.CellAt(4, 1).Text());
    EXPECT_EQ(modelo->index(0, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(231, 203, 123));
}

TEST_F(Grupos, RecorridoDeUnaImpresionPorProvincia) {
    // A printout walks rows 1..RowCount-1: a detail row has a number in column
    // 3; the province ends where column 1 changes and the next one is two rows
    // below, or the read past the last row raises ErrRowBeyondLast.
    QStringList leido;
    // Trace: rows 2, 3 and 6 have numbers in column 3. After row 3 the footer in row 4 differs, so
    // row 5 gives "Córdoba". After row 6, reading row 8 raises, which ends the walk.
    QString provincia = g.CellAt(1, 1).Value().ToText();
    for (int i = 1; i <= g.RowCount() - 1; ++i) {
        const Variant neto = g.CellAt(i, 3).Value();
        if (neto.IsEmpty() || !com::IsNumeric(neto)) continue;
        leido << provincia + QStringLiteral(":") + g.CellAt(i, 2).Value().ToText();
        if (g.CellAt(i + 1, 1).Value().ToText() != provincia) {
            try {
                provincia = g.CellAt(i + 2, 1).Value().ToText();
            } catch (const com::Error& e) {
                EXPECT_EQ(e.Number(), grid::ErrRowBeyondLast);
                provincia.clear();
            }
            leido << QStringLiteral("fin");
        }
    }
    EXPECT_EQ(leido, (QStringList{"Buenos Aires:Compras", "Buenos Aires:Fletes", "fin", "Córdoba:Compras", "fin"}));
}

TEST_F(Grupos, CambiosDeDatosYVaciado) {
    g.CellAt(6, 3).SetValue(Variant(600.0));  // the footer follows the data
    EXPECT_EQ(g.CellAt(7, 1).Text(), QStringLiteral("Total NG: $ 600,00 Total IVA Inscripto: $ 105,00"));
    // Group rows are computed: writing into a footer cell raises InvalidProcedureCall.
    EXPECT_EQ(ErrorDe([&] { g.CellAt(4, 1).SetValue(Variant("x")); }), com::err::InvalidProcedureCall);

    g.CurrentGroup()->SetLayout(grid::GroupLayout::FooterOnly);
    // With only footers, the two headers go: 8 − 2 = 6. Ungrouping leaves the heading row and 3
    // data rows.
    EXPECT_EQ(g.RowCount(), 6);
    g.Ungroup();
    EXPECT_EQ(g.RowCount(), 4);

    g.GroupBy(QStringLiteral("provincia"));
    g.SetDataRowCount(0);  // empties the grid and its grouping
    g.SetDataRowCount(1);
    // After 0 rows the grouping is gone, so the new row is a plain data row and there is no
    // current group.
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(g.Rows().At(1).Type(), grid::RowType::Data);
    EXPECT_EQ(g.CurrentGroup(), nullptr);
}

TEST(ExpresionDeGrupo, FormatosYErrores) {
    // The separators are set here and reset at the end. Every check is an EXPECT, so the reset
    // still runs when one fails.
    loc::SetDecimalSeparator(QStringLiteral(","));
    loc::SetThousandsSeparator(QStringLiteral("."));
    const std::vector<Variant> calcs{Variant(1234.5), Variant(0.1234), Variant("99,9")};
    struct Caso {
        const char* expr;
        const char* texto;
    };
    // A doubled quote is one apostrophe. Percent multiplies by 100 (0,1234 gives 12,34%). Fixed
    // has no thousands separator. The text "99,9" reads as a number. A calc past the last gives
    // empty text, as does an empty expression.
    const Caso casos[] = {
        {"'a' & 'b'", "ab"},
        {"'l''apostrofe'", "l'apostrofe"},
        {"Format(groupcalc(1), 'currency')", "$ 1.234,50"},
        {"FORMAT(groupcalc(1), 'Standard')", "1.234,50"},
        {"format(groupcalc(1), 'fixed')", "1234,50"},
        {"format(groupcalc(2), 'percent')", "12,34%"},
        {"format(groupcalc(1), '#,##0.0')", "1.234,5"},
        {"format(groupcalc(3), 'currency')", "$ 99,90"},
        {"'n=' & groupcalc(9)", "n="},
        {"('x' & ('y'))", "xy"},
        {"", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.expr);
        EXPECT_EQ(grid::GroupExpression::Parse(QString::fromUtf8(c.expr)).Evaluate(calcs), QString::fromUtf8(c.texto));
    }
    // Each of these is refused on Parse: an unclosed string, a trailing "&", an unknown function,
    // two strings with no "&", and format with one argument.
    for (const char* malo : {"'sin cerrar", "groupcalc(1) &", "otra(1)", "'a' 'b'", "format(1)"}) {
        SCOPED_TRACE(malo);
        EXPECT_EQ(ErrorDe([&] { grid::GroupExpression::Parse(QString::fromUtf8(malo)); }),
                  com::err::InvalidProcedureCall);
    }
    loc::ResetFromSystem();
}
