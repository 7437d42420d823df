// ImprimirBeegrid: what reaches the printer's record page by page (header on
// every page, page breaks, proportional columns, group rows, lines, footer),
// the settings, the errors that pass and those the header swallows, and one
// printout read back from a PDF file.
#include "tessel/imprimirbeegrid.h"

#include "com/error.h"
#include "locale/separadores.h"
#include "printer/printer.h"
#include "support/fixtures.h"

#include <QDate>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

using com::Variant;
using printer::Item;
using printer::Printer;
using tessel::ImprimirBeegrid;

namespace {

// Runs f and returns the com::Error it threw, or nullopt when it returned normally; exceptions of
// any other type are not caught here and reach gtest.
std::optional<com::Error> FalloDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const com::Error& e) {
        return e;
    }
    return std::nullopt;
}

// One column for Columnas: the caption, the code passed to SetDataType, the relative width and
// whether the column is hidden.
struct Col {
    const char* caption;
    int tipo;
    int ancho;
    bool oculta;
};

// Clears the data columns, then adds one per entry under the keys "c1", "c2", ... in the order
// given. GroupBy and AddCalc in the tests refer to columns by these keys, so "c1" is always the
// first entry.
void Columnas(grid::Grilla& g, std::initializer_list<Col> cols) {
    g.SetDataColCount(0);
    int n = 0;
    for (const Col& c : cols) {
        grid::Column& col = g.Columns().Add(QStringLiteral("c%1").arg(++n));
        col.SetCaption(QString::fromUtf8(c.caption));
        col.SetDataType(c.tipo);
        col.SetWidth(c.ancho);
        col.SetHidden(c.oculta);
    }
}

// Texts of the page that begin with a prefix, in drawing order.
std::vector<const Item*> TextosQueEmpiezan(const printer::Page& p, const QString& prefijo) {
    // Items(Item::Text) is kept in drawing order, so the result is also the order in which the
    // rows were printed.
    std::vector<const Item*> out;
    for (const Item* i : p.Items(Item::Text))
        if (i->text.startsWith(prefijo)) out.push_back(i);
    return out;
}

// Printer::Instance() is one object shared by every test, so SetUp puts back the separators, the
// destination, the paper, the margins and the font, and TearDown discards the job. Without this,
// one test's state would leak into the measurements of the next.
class Impresion : public ::testing::Test {
protected:
    void SetUp() override {
        // With "," as decimal and "." as thousands separator, 1234.5 in currency format comes out
        // as "$ 1.234,50", the text the tests look for.
        loc::SetDecimalSeparator(QStringLiteral(","));
        loc::SetThousandsSeparator(QStringLiteral("."));
        // Drops any job left open by an earlier test before the page setup changes.
        pr.KillDoc();
        // Only records the pages as Items, which the tests read back through LastDocument or
        // CurrentDocument.
        pr.SetDestinationRecordOnly();
        pr.SetPaperSize(QPageSize::A4);
        pr.SetOrientation(printer::vbPRORPortrait);
        // A4 is 210 mm wide, so 10 mm margins leave 190 mm; tests that need 200 mm set 5 mm side
        // margins instead.
        pr.SetMargins(QMarginsF(10, 10, 10, 10));
        pr.SetFontName(QStringLiteral("Arial"));
        pr.SetFontSize(10);
        pr.SetFontBold(false);
        pr.SetFontItalic(false);
        // Made through the COM factory by class id; other tests make it by its string name or with
        // make_unique.
        imp = com::CreateObject<ImprimirBeegrid>(ImprimirBeegrid::kClassId);
    }
    void TearDown() override { pr.KillDoc(); }

    void Configurar() {
        imp->SetTituloInforme(QStringLiteral("Listado de prueba"));
        imp->SetSubTituloInforme(QStringLiteral("Período 03-2024"));
        imp->SetTamañoFuenteTitulo(14);
        imp->SetTamañoFuenteSubTitulo(10);
        imp->SetTamañoFuenteEncabezado(9);
        imp->SetFuenteEncabezado(QStringLiteral("Arial"));
        imp->SetOrientacionHoja(printer::vbPRORPortrait);
        // Title position 5 is the y at which AlineacionDelTitulo expects the title.
        imp->SetPosicionTitulo(5);
    }
    // Code, name, amount, Boolean and a hidden column; `filas` rows "Fila 001"...
    void Listado(int filas) {
        // The fifth column is hidden; the tests check that neither its caption nor its "NO SE
        // IMPRIME" cells reach any page.
        Columnas(g, {{"Código", 3, 1000, false},
                     {"Nombre", 8, 3000, false},
                     {"Importe", 6, 1500, false},
                     {"Activo", 11, 600, false},
                     {"Oculta", 8, 2000, true}});
        g.SetDataRowCount(filas);
        for (int r = 0; r < filas; ++r) {
            g.Array().SetValue(r, 0, Variant(r + 1));
            // The row number is zero-padded to three digits, so sorting the names alphabetically
            // gives the same order as the row numbers, which the grouped case relies on.
            g.Array().SetValue(r, 1, Variant(QStringLiteral("Fila %1").arg(r + 1, 3, 10, QLatin1Char('0'))));
            // Row r has the amount 1000.5 × (r + 1); for row 80 that is 80040, printed as "$
            // 80.040,00".
            g.Array().SetValue(r, 2, Variant(1000.5 * (r + 1)));
            g.Array().SetValue(r, 3, Variant(r % 2 == 0));
            g.Array().SetValue(r, 4, Variant(QStringLiteral("NO SE IMPRIME")));
        }
    }
    // The order is required. The header computes the column widths that the body uses, and a body
    // without its header throws SubscriptOutOfRange. The body prints at 9 points, followed by the
    // closing text in total, then the footer. EndDoc closes the job, and LastDocument returns it.
    const printer::Document& Imprimir(const Variant& total = {}) {
        imp->ImprimirEncabezado(g);
        imp->ImprimirCuerpo(g, 9, total);
        imp->ImprimirPiePagina();
        pr.EndDoc();
        return pr.LastDocument();
    }
    // Measures the height of "TORV" in the given font, then puts back the printer's own font, so
    // that measuring leaves the state of the print under test unchanged.
    double Alto(const QString& fuente, double puntos, bool negrita = false, bool cursiva = false) {
        const QString n = pr.FontName();
        const double t = pr.FontSize();
        const bool b = pr.FontBold(), i = pr.FontItalic();
        pr.SetFontName(fuente);
        pr.SetFontSize(puntos);
        pr.SetFontBold(negrita);
        pr.SetFontItalic(cursiva);
        const double h = pr.TextHeight(QStringLiteral("TORV"));
        pr.SetFontName(n);
        pr.SetFontSize(t);
        pr.SetFontBold(b);
        pr.SetFontItalic(i);
        return h;
    }
    // Same save, measure and restore as Alto, but for the width of texto.
    double Ancho(const QString& texto, const QString& fuente, double puntos, bool negrita = false, bool cursiva = false) {
        const QString n = pr.FontName();
        const double t = pr.FontSize();
        const bool b = pr.FontBold(), i = pr.FontItalic();
        pr.SetFontName(fuente);
        pr.SetFontSize(puntos);
        pr.SetFontBold(negrita);
        pr.SetFontItalic(cursiva);
        const double w = pr.TextWidth(texto);
        pr.SetFontName(n);
        pr.SetFontSize(t);
        pr.SetFontBold(b);
        pr.SetFontItalic(i);
        return w;
    }

    Printer& pr = Printer::Instance();
    grid::Grilla g;
    std::unique_ptr<ImprimirBeegrid> imp;
    // Supplies the file paths (PDF, PNG, a missing picture) through Ruta.
    prueba::Carpeta carpeta;
};

}  // namespace

// 150 rows must run over at least three pages, and every page must carry the title, the subtitle,
// the visible captions and its page number.
TEST_F(Impresion, EncabezadoEnCadaPaginaYSaltosEnLasFilasJustas) {
    Configurar();
    Listado(150);
    const printer::Document& doc = Imprimir();
    ASSERT_GE(doc.PageCount(), 3);

    // H is the printable height, and h is the height of a 9-point line in the body's font, times
    // new roman. margen is four such lines rounded to whole units; for example, h = 3.53 gives
    // nearbyint(14.12) = 14.
    const double H = pr.ScaleHeight();
    const double h = Alto(QStringLiteral("times new roman"), 9);
    const double margen = std::nearbyint(4 * h);
    QStringList filas;
    for (int p = 0; p < doc.PageCount(); ++p) {
        const printer::Page& pag = doc.pages[std::size_t(p)];
        SCOPED_TRACE(p + 1);
        EXPECT_TRUE(pag.FindText(QStringLiteral("Listado de prueba")));
        EXPECT_TRUE(pag.FindText(QStringLiteral("Período 03-2024")));
        for (const char* cabeza : {"Código", "Nombre", "Importe", "Activo"}) EXPECT_TRUE(pag.FindText(QString::fromUtf8(cabeza)));
        EXPECT_FALSE(pag.FindText(QStringLiteral("Oculta")));
        EXPECT_FALSE(pag.FindText(QStringLiteral("NO SE IMPRIME")));
        EXPECT_TRUE(pag.FindText(QStringLiteral("Página N° %1").arg(p + 1)));

        // The row texts of this page in printing order; no page may be without rows.
        const auto renglones = TextosQueEmpiezan(pag, QStringLiteral("Fila "));
        ASSERT_FALSE(renglones.empty());
        for (std::size_t k = 0; k < renglones.size(); ++k) {
            filas << renglones[k]->text;
            // Each line 1 mm below the bottom of the one before.
            if (k > 0) {
                EXPECT_NEAR(renglones[k]->y - renglones[k - 1]->y, h + 1, 1e-3);
            }
            // A page ends at the first line that leaves no room for the margin.
            const bool ultima = k + 1 == renglones.size() && p + 1 < doc.PageCount();
            // Compared as float to absorb rounding. Exactly the last row of each page except the
            // final one has y + h + 1 + margen reaching H; every earlier row stays below it.
            EXPECT_EQ(float(renglones[k]->y + h + 1 + margen) >= float(H), ultima) << renglones[k]->text.toStdString();
        }
    }
    // Across all pages, every row appears exactly once and in order.
    ASSERT_EQ(filas.size(), 150);
    for (int i = 0; i < 150; ++i) EXPECT_EQ(filas[i], QStringLiteral("Fila %1").arg(i + 1, 3, 10, QLatin1Char('0')));
}

TEST_F(Impresion, UltimaFilaEnElMargenDejaUnaPaginaSoloConEncabezado) {
    Configurar();
    Listado(150);
    // First pass: counts how many rows fit on page 1 of the 150-row listing.
    const int porPagina = int(TextosQueEmpiezan(Imprimir().pages[0], QStringLiteral("Fila ")).size());

    // A new object, made by its string name, for the second pass with exactly that many rows.
    imp = com::CreateObject<ImprimirBeegrid>(QStringLiteral("Tessel.ImprimirBeegrid"));
    Configurar();
    Listado(porPagina);
    const printer::Document& doc = Imprimir();
    // The last row fills page 1, so the body still breaks, and page 2 holds the header and the
    // footer but no rows.
    ASSERT_EQ(doc.PageCount(), 2);
    EXPECT_EQ(int(TextosQueEmpiezan(doc.pages[0], QStringLiteral("Fila ")).size()), porPagina);
    EXPECT_TRUE(TextosQueEmpiezan(doc.pages[1], QStringLiteral("Fila ")).empty());
    EXPECT_TRUE(doc.pages[1].FindText(QStringLiteral("Nombre")));
    EXPECT_TRUE(doc.pages[1].FindText(QStringLiteral("Página N° 2")));  // the caller's footer
}

TEST_F(Impresion, AnchosProporcionalesYPosicionPorTipo) {
    // A printable width of 200 mm.
    pr.SetMargins(QMarginsF(5, 10, 5, 10));
    ASSERT_NEAR(pr.ScaleWidth(), 200, 1e-9);
    Configurar();
    // The hidden column's 5000 is left out of the total, so the visible widths are 1000 and 3000
    // out of 4000: 25 % and 75 % of 200 mm, minus 0.5 each, give 49.5 and 149.5.
    Columnas(g, {{"Nombre", 8, 1000, false}, {"Nada", 8, 5000, true}, {"Importe", 6, 3000, false}});
    g.SetDataRowCount(1);
    g.Array().SetValue(0, 0, Variant("Juan"));
    g.Array().SetValue(0, 2, Variant(1234.5));
    const printer::Page& p = Imprimir().pages[0];

    const Item* cabeza = p.FindText(QStringLiteral("Importe"));
    ASSERT_TRUE(cabeza);
    // Second column: 200 × 75 % − 0.5 = 149.5 mm wide, starting at 49.75 in the header.
    EXPECT_NEAR(cabeza->x, 49.75 + (149.5 - Ancho(QStringLiteral("Importe"), QStringLiteral("Arial"), 9)) / 2, 1e-3);
    const Item* cabeza1 = p.FindText(QStringLiteral("Nombre"));
    ASSERT_TRUE(cabeza1);
    EXPECT_NEAR(cabeza1->x, (49.5 - Ancho(QStringLiteral("Nombre"), QStringLiteral("Arial"), 9)) / 2, 1e-3);

    const Item* nombre = p.FindText(QStringLiteral("Juan"));
    ASSERT_TRUE(nombre);
    // Text in the first column starts 1.5 mm inside its left edge.
    EXPECT_NEAR(nombre->x, 1.5, 1e-4);
    const Item* importe = p.FindText(QStringLiteral("$ 1.234,50"));
    ASSERT_TRUE(importe);
    // The amount ends on the column's right edge: 49.5 + 149.5.
    EXPECT_NEAR(importe->x + Ancho(importe->text, QStringLiteral("times new roman"), 9), 199, 1e-3);
    EXPECT_NEAR(importe->y, nombre->y, 1e-6);

    // Boolean at the column's left edge, a long integer centred.
    pr.KillDoc();
    imp = std::make_unique<ImprimirBeegrid>();
    Configurar();
    Columnas(g, {{"Sí/No", 11, 1000, false}, {"Número", 3, 3000, false}});
    g.SetDataRowCount(2);
    g.Array().SetValue(0, 0, Variant(true));
    g.Array().SetValue(0, 1, Variant(42));
    g.Array().SetValue(1, 0, Variant(false));
    g.Array().SetValue(1, 1, Variant::Null());
    const printer::Page& q = Imprimir().pages[0];
    ASSERT_TRUE(q.FindText(QStringLiteral("Sí")));
    // Both Boolean values are drawn at x = 0, with no 1.5 mm indent.
    EXPECT_NEAR(q.FindText(QStringLiteral("Sí"))->x, 0, 1e-6);
    ASSERT_TRUE(q.FindText(QStringLiteral("No")));
    EXPECT_NEAR(q.FindText(QStringLiteral("No"))->x, 0, 1e-6);
    ASSERT_TRUE(q.FindText(QStringLiteral("42")));
    // The integer is centred in the 149.5-wide second column, which starts at 49.5.
    EXPECT_NEAR(q.FindText(QStringLiteral("42"))->x, 49.5 + (149.5 - Ancho(QStringLiteral("42"), QStringLiteral("times new roman"), 9)) / 2, 1e-3);
}

TEST_F(Impresion, FilasDeGrupoEnNegritaUnPuntoMasGrandes) {
    Configurar();
    Columnas(g, {{"Provincia", 8, 2000, false}, {"Neto", 6, 2000, false}});
    const char* provincias[] = {"Córdoba", "Córdoba", "Salta"};
    g.SetDataRowCount(3);
    for (int r = 0; r < 3; ++r) {
        g.Array().SetValue(r, 0, Variant(provincias[r]));
        g.Array().SetValue(r, 1, Variant(100.0 * (r + 1)));
    }
    // Groups by the first column and sums the second. The footer expression turns the Córdoba sum,
    // 100 + 200 = 300, into "Total: $ 300,00"; Salta's sum is also 300.
    grid::Group& grupo = g.GroupBy(QStringLiteral("c1"));
    grupo.AddCalc(grid::CalcKind::Sum, QStringLiteral("c2"));
    grupo.SetFooter(QStringLiteral("'Total: ' & Format(groupcalc(1), 'currency')"));
    imp->SetFuenteCuerpo(QStringLiteral("Arial"));
    const printer::Page& p = Imprimir().pages[0];

    const auto totales = TextosQueEmpiezan(p, QStringLiteral("Total: "));
    ASSERT_EQ(totales.size(), 2u);
    EXPECT_EQ(totales[0]->text, QStringLiteral("Total: $ 300,00"));
    for (const Item* t : totales) {
        EXPECT_TRUE(t->bold);
        // Group footers are bold and one point above the body size: 9 + 1 = 10.
        EXPECT_EQ(t->fontSize, 10);
        EXPECT_EQ(t->x, 0);
    }
    // Group headers: the value, bold, at the left edge; data rows plain.
    std::vector<const Item*> cabeceras, datos;
    for (const Item* i : p.Items(Item::Text))
        if (i->text == QStringLiteral("Córdoba") || i->text == QStringLiteral("Salta")) (i->bold ? cabeceras : datos).push_back(i);
    ASSERT_EQ(cabeceras.size(), 2u);
    ASSERT_EQ(datos.size(), 3u);
    EXPECT_EQ(cabeceras[0]->x, 0);
    // The header row uses the font set with SetFuenteCuerpo.
    EXPECT_EQ(cabeceras[0]->fontName, QStringLiteral("Arial"));
    for (const Item* d : datos) {
        EXPECT_FALSE(d->bold);
        EXPECT_EQ(d->fontSize, 9);
        EXPECT_NEAR(d->x, 1.5, 1e-4);
    }
}

TEST_F(Impresion, LineasVerticalesYDeSeparacion) {
    pr.SetMargins(QMarginsF(5, 10, 5, 10));  // 200 mm
    Configurar();
    imp->SetImprimirLineaVertical(true);
    imp->SetImprimirLineaSeparacion(true);
    // Only A (1000) and C (3000) are visible, so over 200 mm they are 49.5 and 149.5 wide.
    Columnas(g, {{"A", 8, 1000, false}, {"B", 8, 500, true}, {"C", 8, 3000, false}});
    g.SetDataRowCount(4);
    for (int r = 0; r < 4; ++r) g.Array().SetValue(r, 0, Variant(QStringLiteral("r%1").arg(r)));
    const printer::Page& p = Imprimir().pages[0];

    std::vector<const Item*> verticales, horizontales;
    // A line with x == x2 is vertical; all others count as horizontal.
    for (const Item* l : p.Items(Item::Line)) (l->x == l->x2 ? verticales : horizontales).push_back(l);
    ASSERT_EQ(verticales.size(), 2u);
    // One vertical line at the right edge of each visible column: 49.5, and 49.5 + 149.5 = 199.
    EXPECT_NEAR(verticales[0]->x, 49.5, 1e-4);
    EXPECT_NEAR(verticales[1]->x, 199, 1e-4);
    // From the header's first rule down to where the body ended.
    const Item* primeraRegla = horizontales[0];
    EXPECT_NEAR(verticales[0]->y, primeraRegla->y, 1e-4);
    const Item* ultimaFila = p.FindText(QStringLiteral("r3"));
    ASSERT_TRUE(ultimaFila);
    EXPECT_GT(verticales[0]->y2, ultimaFila->y);
    // Two header rules, one rule after each of the 4 lines, the footer's rule.
    EXPECT_EQ(horizontales.size(), 2u + 4u + 1u);
}

TEST_F(Impresion, AlineacionDelTitulo) {
    // codigo is the value passed to SetAlineacionTitulo; x is the expected title position as a
    // fraction of the free width, with nullopt meaning no title is drawn.
    struct Caso {
        int codigo;
        std::optional<double> x;  // in units of (W − width of the title)
    } const casos[] = {{0, 0.0}, {1, 1.0}, {2, 0.5}, {3, std::nullopt}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        pr.KillDoc();
        imp = std::make_unique<ImprimirBeegrid>();
        Configurar();
        // No subtitle, so the first rule comes right after the title and its y can be checked
        // directly.
        imp->SetSubTituloInforme(QString());
        imp->SetAlineacionTitulo(c.codigo);
        Columnas(g, {{"A", 8, 1000, false}});
        imp->ImprimirEncabezado(g);
        const printer::Page& p = pr.CurrentDocument().pages[0];
        const Item* t = p.FindText(QStringLiteral("Listado de prueba"));
        const Item* regla = p.Items(Item::Line)[0];
        if (!c.x) {
            EXPECT_FALSE(t);
            // No title, yet y still moved: the printer's position (0 on a new job) + 2.
            EXPECT_NEAR(regla->y, 2, 1e-4);
            continue;
        }
        ASSERT_TRUE(t);
        const double w = Ancho(t->text, QStringLiteral("Arial"), 14);
        EXPECT_NEAR(t->x, *c.x * (pr.ScaleWidth() - w), 1e-3);
        EXPECT_NEAR(t->y, 5, 1e-4);
        EXPECT_EQ(t->fontSize, 14);
        // The rule sits 2 units below the bottom of the title: 5 + the height of Arial 14 + 2.
        EXPECT_NEAR(regla->y, 5 + Alto(QStringLiteral("Arial"), 14) + 2, 1e-3);
    }
}

TEST_F(Impresion, ElEncabezadoNoFallaNuncaYElCuerpoPasaLosErrores) {
    // Nothing set: orientation 0 and font sizes 0 are refused by the printer,
    // the picture does not exist; the header carries on with what it can.
    imp->SetImagenEncabezado(carpeta.Ruta(QStringLiteral("no-existe.png")));
    imp->SetTituloInforme(QStringLiteral("Título"));
    Columnas(g, {{"Uno", 8, 1000, false}, {"Dos", 8, 1000, false}});
    g.SetDataRowCount(1);
    EXPECT_FALSE(FalloDe([&] { imp->ImprimirEncabezado(g); }));
    const printer::Page& p = pr.CurrentDocument().pages[0];
    ASSERT_TRUE(p.FindText(QStringLiteral("Dos")));
    // Neither a font name nor a size was set, so the captions keep Times New Roman and the
    // printer's size, 10 from SetUp.
    EXPECT_EQ(p.FindText(QStringLiteral("Dos"))->fontName, QStringLiteral("Times New Roman"));
    EXPECT_EQ(p.FindText(QStringLiteral("Dos"))->fontSize, 10);  // the size it found
    // The header leaves the printer's font as it found it.
    EXPECT_EQ(pr.FontName(), QStringLiteral("Arial"));  // put back

    // The body passes the printer's refusal of size 0 on as it is.
    const auto e = FalloDe([&] { imp->ImprimirCuerpo(g, 0); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), com::err::InvalidPropertyValue);
    EXPECT_EQ(e->Source(), QStringLiteral("Printer"));
    EXPECT_TRUE(pr.JobStarted());  // neither ended nor cancelled

    // A body without a header of its own has no column widths.
    ImprimirBeegrid otro;
    const auto s = FalloDe([&] { otro.ImprimirCuerpo(g, 9); });
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Number(), com::err::SubscriptOutOfRange);
    EXPECT_TRUE(pr.JobStarted());
}

TEST_F(Impresion, PieDePaginaConNumeroYFecha) {
    Configurar();
    Columnas(g, {{"A", 8, 1000, false}});
    imp->ImprimirEncabezado(g);
    // Sets a caller font before the footer, to check that the footer restores it and measures its
    // position from it.
    pr.SetFontName(QStringLiteral("Courier New"));
    pr.SetFontSize(12);
    const double hEntrada = pr.TextHeight(QStringLiteral("TORV"));
    imp->ImprimirPiePagina();
    EXPECT_TRUE(pr.JobStarted());  // the caller ends the job
    EXPECT_EQ(pr.FontName(), QStringLiteral("Courier New"));
    EXPECT_EQ(pr.FontSize(), 12);
    EXPECT_FALSE(pr.FontItalic());

    // The footer sits three caller-font lines above the bottom of the printable area, and
    // PosicionY reports that y.
    const double yPie = pr.ScaleHeight() - 3 * hEntrada;
    EXPECT_NEAR(imp->PosicionY(), yPie, 1e-3);
    const printer::Page& p = pr.CurrentDocument().pages[0];
    const Item* numero = p.FindText(QStringLiteral("Página N° 1"));
    ASSERT_TRUE(numero);
    // The page number starts at the right edge minus the width of the string "Página Nº   " in
    // italic arial 9, whatever number follows.
    EXPECT_NEAR(numero->x, pr.ScaleWidth() - Ancho(QStringLiteral("Página Nº   "), QStringLiteral("arial"), 9, false, true), 1e-3);
    EXPECT_NEAR(numero->y, yPie, 1e-3);
    EXPECT_TRUE(numero->italic);
    EXPECT_EQ(numero->fontName, QStringLiteral("arial"));
    EXPECT_EQ(numero->fontSize, 9);
    // The single credit line of the footer starts at x = 0 and carries today's date as dd/MM/yyyy.
    const auto credito = TextosQueEmpiezan(p, QStringLiteral("QOLTA"));
    ASSERT_EQ(credito.size(), 1u);
    EXPECT_TRUE(credito[0]->text.contains(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_EQ(credito[0]->x, 0);
    // The last line drawn on the page is the footer's rule, at the same y as the page number.
    const Item* regla = p.Items(Item::Line).back();
    EXPECT_NEAR(regla->y, yPie, 1e-3);
}

TEST_F(Impresion, TextoLargoSeCortaConPuntosSuspensivos) {
    Configurar();
    // 400 against 8000 makes the first column far too narrow for the text, while the second is
    // wide enough.
    Columnas(g, {{"Corta", 8, 400, false}, {"Larga", 8, 8000, false}});
    g.SetDataRowCount(1);
    const QString largo = QStringLiteral("Distribuidora de combustibles del norte argentino");
    g.Array().SetValue(0, 0, Variant(largo));
    g.Array().SetValue(0, 1, Variant(largo));
    const printer::Page& p = Imprimir().pages[0];
    const auto textos = TextosQueEmpiezan(p, QStringLiteral("Di"));
    ASSERT_EQ(textos.size(), 2u);
    EXPECT_TRUE(textos[0]->text.endsWith(QStringLiteral("...")));
    EXPECT_LT(textos[0]->text.size(), largo.size());
    // The cut text, without its "...", is a prefix of the original.
    EXPECT_TRUE(largo.startsWith(textos[0]->text.chopped(3)));
    EXPECT_EQ(textos[1]->text, largo);  // fits: as it is
}

TEST_F(Impresion, TextoFinalYMandarAImpresion) {
    Configurar();
    Columnas(g, {{"A", 8, 1000, false}});
    g.SetDataRowCount(2);
    g.Array().SetValue(0, 0, Variant("uno"));
    g.Array().SetValue(1, 0, Variant("dos"));
    // The closing text is split at "\r\n"; each line is printed at x = 0, one below the other, and
    // all of them below the last row.
    const printer::Page& p = Imprimir(Variant(QStringLiteral("Total general\r\nSegunda línea"))).pages[0];
    const Item* t1 = p.FindText(QStringLiteral("Total general"));
    const Item* t2 = p.FindText(QStringLiteral("Segunda línea"));
    ASSERT_TRUE(t1);
    ASSERT_TRUE(t2);
    EXPECT_EQ(t1->x, 0);
    EXPECT_EQ(t2->x, 0);
    EXPECT_GT(t2->y, t1->y);
    EXPECT_GT(t1->y, p.FindText(QStringLiteral("dos"))->y);

    // Alone, on a page the caller lays out: Null and "" print nothing.
    ImprimirBeegrid solo;
    pr.SetCurrentY(50);
    // Null and an empty string draw nothing and leave the printer's CurrentY at 50.
    solo.MandarAImpresion(Variant::Null(), 10, 20);
    solo.MandarAImpresion(Variant(QString()), 10, 20);
    EXPECT_EQ(pr.CurrentY(), 50);
    // Draws the value at the given x and y, then leaves CurrentX at 0 and CurrentY below 40.
    solo.MandarAImpresion(Variant(1234), 30, 40);
    EXPECT_EQ(pr.CurrentX(), 0);
    EXPECT_GT(pr.CurrentY(), 40);
    const Item* n = pr.CurrentDocument().pages.back().FindText(QStringLiteral("1234"));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->x, 30);
    EXPECT_EQ(n->y, 40);
}

namespace {

// The seven closing lines of the listing by account.
QStringList Totales(int lineas = 7) {
    QStringList t;
    // Line i reads "Total i: $ i×1000,00"; for example, i = 3 gives "Total 3: $ 3000,00", since
    // arg adds no thousands separator.
    for (int i = 1; i <= lineas; ++i) t << QStringLiteral("Total %1: $ %2,00").arg(i).arg(i * 1000);
    return t;
}

}  // namespace

// Nothing of a page but its own footer reaches the footer's rule: the rows,
// group rows, tall cells, column lines and the closing text break to the
// next page instead, with this page's footer and the next one's header; each
// row and each closing line is printed once, in order, and the closing text
// stays whole on one page. The row counts sweep the page boundary, where the
// closing text and the last rows meet the footer.
TEST_F(Impresion, NadaLlegaAlPieDePagina) {
    // que names the case. desde and hasta are offsets from the number of rows that fill page 1 at
    // that font size. totales is the number of closing lines.
    struct Caso {
        const char* que;
        int tamaño;        // body font size
        int desde, hasta;  // rows, relative to the rows that fill the first page
        bool grupos = false;
        bool celdaAlta = false;  // a cell of three lines every ten rows
        bool lineas = false;
        int totales = 7;
    } const casos[] = {
        {"listado por cuenta", 8, -9, 2},
        {"cuerpo de 10 puntos", 10, -9, 2},
        {"segunda página", 8, 20, 30},
        {"filas de grupo", 8, -9, 2, true},
        {"celdas de tres líneas", 9, -6, 2, false, true},
        {"líneas de columna y de separación", 8, -9, 1, false, false, true},
        {"texto final más alto que una página", 8, -2, 0, false, false, false, 120},
    };
    // A new object for every run, so settings and state from earlier runs cannot affect the next
    // one.
    const auto configurar = [&](const Caso& c) {
        pr.KillDoc();
        imp = std::make_unique<ImprimirBeegrid>();
        // The listing by account's settings.
        imp->SetTituloInforme(QStringLiteral("Listado de comprobantes por cuenta de imputación"));
        imp->SetAlineacionTitulo(2);
        imp->SetSubTituloInforme(QStringLiteral("Empresa: Prueba - Periodo: 01-2024 - 12-2024 - Imputación: Varios"));
        imp->SetFuenteEncabezado(QStringLiteral("Arial"));
        imp->SetTamañoFuenteEncabezado(8);
        imp->SetTamañoFuenteSubTitulo(10);
        imp->SetTamañoFuenteTitulo(14);
        imp->SetImprimirLineaVertical(c.lineas);
        imp->SetImprimirLineaSeparacion(c.lineas);
    };
    const auto llenar = [&](const Caso& c, int filas) {
        Listado(filas);
        // Rows 9, 19, 29, ... get a three-line name whose first line still reads "Fila nnn"; only
        // that line matches the row text checked below.
        if (c.celdaAlta)
            for (int r = 9; r < filas; r += 10)
                g.Array().SetValue(r, 1, Variant(QStringLiteral("Fila %1\nsegunda\ntercera").arg(r + 1, 3, 10, QLatin1Char('0'))));
        if (c.grupos) {
            // The grouping key alternates every five rows: rows 0–4 true, rows 5–9 false, and so
            // on.
            for (int r = 0; r < filas; ++r) g.Array().SetValue(r, 3, Variant(r / 5 % 2 == 0));
            grid::Group& grupo = g.GroupBy(QStringLiteral("c4"));
            grupo.AddCalc(grid::CalcKind::Sum, QStringLiteral("c3"));
            grupo.SetFooter(QStringLiteral("'Subtotal: ' & Format(groupcalc(1), 'currency')"));
        }
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        configurar(c);
        // Removes any grouping from the previous run before the rows are refilled.
        g.Ungroup();
        // Calibration: 400 rows with header and body only, to count how many rows fit on page 1 at
        // this case's font size.
        llenar(c, 400);
        imp->ImprimirEncabezado(g);
        imp->ImprimirCuerpo(g, c.tamaño, {});
        const int porPagina = int(TextosQueEmpiezan(pr.CurrentDocument().pages[0], QStringLiteral("Fila ")).size());
        ASSERT_GT(porPagina, 20);
        // Sweeps the row counts from desde to hasta around that count, which is where the last
        // rows and the closing text meet the footer.
        for (int filas = porPagina + c.desde; filas <= porPagina + c.hasta; ++filas) {
            SCOPED_TRACE(filas);
            configurar(c);
            g.Ungroup();
            llenar(c, filas);
            const QStringList totales = Totales(c.totales);
            const printer::Document& doc = Imprimir(Variant(totales.join(QStringLiteral("\r\n"))));
            QStringList renglones, cierre;
            int paginaDelCierre = -1;
            for (int p = 0; p < doc.PageCount(); ++p) {
                SCOPED_TRACE(p + 1);
                const printer::Page& pag = doc.pages[std::size_t(p)];
                const auto numeros = TextosQueEmpiezan(pag, QStringLiteral("Página N° "));
                ASSERT_EQ(numeros.size(), 1u);
                EXPECT_EQ(numeros[0]->text, QStringLiteral("Página N° %1").arg(p + 1));
                EXPECT_TRUE(pag.FindText(QStringLiteral("Listado de comprobantes por cuenta de imputación")));
                // The page number's y is the floor; the footer's rule is drawn at the same y.
                const double piso = numeros[0]->y;
                for (const Item& i : pag.items) {
                    // The footer's own texts and its rule are the only items allowed to reach the
                    // floor.
                    const bool delPie = (i.kind == Item::Text && (i.text.startsWith(QStringLiteral("Página N° ")) ||
                                                                  i.text.startsWith(QStringLiteral("QOLTA - ")))) ||
                                        (i.kind == Item::Line && i.y == piso && i.y2 == piso);
                    if (delPie) continue;
                    const double fondo =
                        i.kind == Item::Text ? i.y + Alto(i.fontName, i.fontSize, i.bold, i.italic) : std::max(i.y, i.y2);
                    EXPECT_LE(fondo, piso + 1e-6) << i.text.toStdString() << " at " << i.y;
                }
                for (const Item* i : pag.Items(Item::Text)) {
                    if (i->text.startsWith(QStringLiteral("Fila "))) renglones << i->text;
                    if (i->text.startsWith(QStringLiteral("Total "))) {
                        if (cierre.isEmpty()) paginaDelCierre = p;
                        cierre << i->text;
                        // Only the seven-line closing text must stay on one page; the 120-line
                        // case is taller than a page.
                        if (c.totales == 7) EXPECT_EQ(p, paginaDelCierre) << "the closing text is split";
                    }
                }
            }
            // Grouped, the rows come group by group.
            if (c.grupos) renglones.sort();
            ASSERT_EQ(renglones.size(), filas);
            for (int i = 0; i < filas; ++i) EXPECT_EQ(renglones[i], QStringLiteral("Fila %1").arg(i + 1, 3, 10, QLatin1Char('0')));
            EXPECT_EQ(cierre, totales);
        }
    }
}

namespace {

QString Ejecutar(const QString& programa, const QStringList& args) {
    QProcess p;
    p.start(programa, args);
    // Waits up to 60 s. On a timeout or a non-zero exit it returns a marker text instead of the
    // output, so the contains checks fail rather than the test stopping.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QStringLiteral("<%1 falló>").arg(programa);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST_F(Impresion, ImpresionEnPdfLegible) {
    const QString pdf = carpeta.Ruta(QStringLiteral("listado.pdf"));
    // This run writes a real PDF; the destination goes back to recording as soon as the job ends.
    pr.SetDestinationPdf(pdf);
    Configurar();
    Listado(80);
    imp->SetImprimirLineaVertical(true);
    Imprimir(Variant(QStringLiteral("Total de registros: 80")));
    pr.SetDestinationRecordOnly();
    ASSERT_TRUE(QFile::exists(pdf));

    // With -layout and "-", pdftotext writes the page text to standard output in reading order.
    const QString texto = Ejecutar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (const char* s : {"Listado de prueba", "Período 03-2024", "Código", "Nombre", "Importe", "Fila 001", "Fila 080",
                          "$ 80.040,00", "Sí", "Total de registros: 80", "Página N° 1", "Página N° 2"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s;
    EXPECT_FALSE(texto.contains(QStringLiteral("NO SE IMPRIME")));

    // The first page as a picture: ink on it, and white margins around.
    const QString base = carpeta.Ruta(QStringLiteral("pagina"));
    // Renders page 1 only, at 50 dpi, as a single file named base.png.
    Ejecutar(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"),
                                          QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, base});
    QImage img(base + QStringLiteral(".png"));
    ASSERT_FALSE(img.isNull());
    int tinta = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) ++tinta;
    EXPECT_GT(tinta, 500);
    // The pixel at (2,2) lies in the top-left margin and must be pure white.
    EXPECT_EQ(qGray(img.pixel(2, 2)), 255);
}

TEST_F(Impresion, LaImagenSeDibujaEnLaOrientacionPedida) {
    const QString png = carpeta.Ruta(QStringLiteral("logo.png"));
    // A small solid 40×20 picture for the header, saved into the folder.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(png));
    Configurar();
    imp->SetImagenEncabezado(png);
    // Landscape is requested on the object, not on the printer, which SetUp left in portrait.
    imp->SetOrientacionHoja(printer::vbPRORLandscape);
    Columnas(g, {{"A", 8, 1000, false}});
    imp->ImprimirEncabezado(g);
    const printer::Page& p = pr.CurrentDocument().pages[0];
    ASSERT_EQ(p.Items(Item::Picture).size(), 1u);
    EXPECT_EQ(p.Items(Item::Picture)[0]->x, 0);
    EXPECT_EQ(p.Items(Item::Picture)[0]->y, 0);
    // The page the picture opened is as wide as the rules drawn across it.
    EXPECT_EQ(p.setup.orientation, printer::vbPRORLandscape);
    // The first rule runs to the printable width of the landscape page, so the rules were drawn
    // after the page took the new orientation.
    EXPECT_NEAR(p.Items(Item::Line)[0]->x2, p.setup.PrintableWidth(), 1e-6);
    // Puts the shared printer back in portrait.
    pr.SetOrientation(printer::vbPRORPortrait);
}
