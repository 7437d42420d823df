// The layout of one page alone, from the marks a counting pass leaves, is the
// same page the whole layout draws; the packed rows give back the values
// they were given.
#include "report/layout.h"
#include "report/rowstore.h"

#include "printer/document.h"
#include "support/fixtures.h"

#include <QDir>
#include <QStringList>
#include <bit>
#include <functional>
#include <gtest/gtest.h>

namespace {

using report::PackedRows;

report::Template Plantilla(bool pageTotals) {
    report::Template t;
    t.file = QStringLiteral("prueba.rep");
    t.name = QStringLiteral("Prueba");
    t.title = {{QStringLiteral("Listado de {EMPRESA}"), {}, 12, true, false, report::Align::Center}};
    t.columns = {
        {QStringLiteral("Fecha"), QStringLiteral("Fecha"), 22, report::Align::Center, QStringLiteral("fecha"), 2},
        {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 40, report::Align::Left, QStringLiteral("texto"), 2},
        {QStringLiteral("Importe"), QStringLiteral("Importe"), 30, report::Align::Right, QStringLiteral("moneda"), 2},
        {QStringLiteral("Cantidad"), QStringLiteral("Cantidad"), 20, report::Align::Right, QStringLiteral("entero"), 0},
    };
    t.groups = {{QStringLiteral("Provincia"), QStringLiteral("Provincia: {VALOR}"), QStringLiteral("Total {VALOR} ({CANTIDAD})"),
                 {QStringLiteral("Importe"), QStringLiteral("Cantidad")}}};
    t.totals = {true, QStringLiteral("Total general ({CANTIDAD})"), {QStringLiteral("Importe")}};
    if (pageTotals) t.pageTotals = {true, QStringLiteral("Total de la hoja"), {QStringLiteral("Importe")}};
    t.footer = {QString(), QString(), QStringLiteral("Hoja {PAGINA}")};
    return t;
}

// Provinces of very different sizes, so that groups close anywhere on a page.
PackedRows Filas(int n) {
    PackedRows rows({QStringLiteral("Provincia"), QStringLiteral("Fecha"), QStringLiteral("Nombre"), QStringLiteral("Importe"),
                     QStringLiteral("Cantidad")});
    int provincia = 0, quedan = 1;
    for (int i = 0; i < n; ++i) {
        if (--quedan == 0) {
            ++provincia;
            quedan = 1 + (provincia * 37) % 61;
        }
        rows.Append({com::Variant(QStringLiteral("Provincia %1").arg(provincia, 3, 10, QLatin1Char('0'))),
                     com::Variant(com::DateTime(QDate(2024, 3, 1 + i % 28))),
                     com::Variant(QStringLiteral("Proveedor con un nombre bastante largo número %1").arg(i)),
                     com::Variant(double(i * 37 % 100000) / 100.0), com::Variant(i % 7)});
    }
    return rows;
}

std::optional<com::Variant> Valores(const QString& name) {
    if (name == QLatin1String("EMPRESA")) return com::Variant(QStringLiteral("Acme SA"));
    return std::nullopt;
}

void MismaHoja(const printer::Page& a, const printer::Page& b) {
    ASSERT_EQ(a.items.size(), b.items.size());
    for (std::size_t i = 0; i < a.items.size(); ++i) {
        const printer::Item& x = a.items[i];
        const printer::Item& y = b.items[i];
        EXPECT_EQ(x.kind, y.kind) << i;
        EXPECT_EQ(x.text, y.text) << i;
        EXPECT_EQ(x.x, y.x) << i << " " << x.text.toStdString();
        EXPECT_EQ(x.y, y.y) << i << " " << x.text.toStdString();
        EXPECT_EQ(x.x2, y.x2) << i;
        EXPECT_EQ(x.y2, y.y2) << i;
        EXPECT_EQ(x.fontName, y.fontName) << i;
        EXPECT_EQ(x.fontSize, y.fontSize) << i;
        EXPECT_EQ(x.bold, y.bold) << i;
        EXPECT_EQ(x.italic, y.italic) << i;
    }
}

bool Tiene(const printer::Page& p, const QString& prefijo) {
    for (const QString& s : p.Texts())
        if (s.startsWith(prefijo)) return true;
    return false;
}

// The first text below the column heads.
QString PrimeraLinea(const printer::Page& p) {
    const QStringList texts = p.Texts();
    const int heads = int(texts.indexOf(QStringLiteral("Cantidad")));
    return heads >= 0 && heads + 1 < texts.size() ? texts[heads + 1] : QString();
}

TEST(LayOutPage, EachPageAloneIsThePageOfTheWholeLayout) {
    for (const bool pageTotals : {true, false}) {
        SCOPED_TRACE(pageTotals ? "with page totals" : "without page totals");
        const report::Template t = Plantilla(pageTotals);
        PackedRows rows = Filas(1500);
        std::vector<printer::Page> whole;
        const int drawn = report::LayOut(t, rows, Valores, [&whole](printer::Page&& p) { whole.push_back(std::move(p)); });
        report::PageMarks marks;
        ASSERT_EQ(report::LayOut(t, rows, Valores, {}, &marks), drawn);
        ASSERT_EQ(marks.Pages(), drawn);
        ASSERT_GE(drawn, 20);

        const auto first = [&](const std::function<bool(const printer::Page&)>& is) {
            for (int k = 2; k <= drawn; ++k)
                if (is(whole[std::size_t(k - 1)])) return k;
            return 0;
        };
        const struct {
            const char* what;
            int page;
        } cases[] = {
            {"first", 1},
            {"second", 2},
            {"middle", drawn / 2},
            {"last", drawn},
            {"a group header at its top",
             first([](const printer::Page& p) { return PrimeraLinea(p).startsWith(QStringLiteral("Provincia: ")); })},
            {"a group's footer at its top",
             first([](const printer::Page& p) { return PrimeraLinea(p).startsWith(QStringLiteral("Total Provincia")); })},
            {"a group that goes on from the page before",
             first([](const printer::Page& p) { return PrimeraLinea(p).contains(QLatin1Char('/')); })},
            {"page totals", first([](const printer::Page& p) { return Tiene(p, QStringLiteral("Total de la hoja")); })},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            if (!pageTotals && std::string(c.what) == "page totals") continue;
            ASSERT_GE(c.page, 1);
            PackedRows again = Filas(1500);  // the marks point at rows, not at a reader's state
            const std::optional<printer::Page> alone = report::LayOutPage(t, again, Valores, marks, c.page);
            ASSERT_TRUE(alone.has_value());
            MismaHoja(*alone, whole[std::size_t(c.page - 1)]);
            EXPECT_TRUE(Tiene(*alone, QStringLiteral("Hoja %1").arg(c.page)));
        }
        // Every page, in any order, from the same rows.
        for (int k = drawn; k >= 1; k -= 3) {
            const std::optional<printer::Page> alone = report::LayOutPage(t, rows, Valores, marks, k);
            ASSERT_TRUE(alone.has_value());
            MismaHoja(*alone, whole[std::size_t(k - 1)]);
        }
        EXPECT_TRUE(Tiene(whole.back(), QStringLiteral("Total general (1500)")));
        EXPECT_FALSE(report::LayOutPage(t, rows, Valores, marks, drawn + 1).has_value());
        EXPECT_FALSE(report::LayOutPage(t, rows, Valores, marks, 0).has_value());
    }
}

// A count fed while the rows are still coming, in uneven steps, marks the
// same pages as one over every row; each page it calls whole, laid out
// alone from the rows read so far, is already the page of the whole layout.
TEST(PageCounter, FedInStepsItMarksThePagesOfTheWholeLayout) {
    for (const bool pageTotals : {true, false}) {
        SCOPED_TRACE(pageTotals ? "with page totals" : "without page totals");
        const report::Template t = Plantilla(pageTotals);
        PackedRows all = Filas(1500);
        std::vector<printer::Page> whole;
        const int drawn = report::LayOut(t, all, Valores, [&whole](printer::Page&& p) { whole.push_back(std::move(p)); });

        PackedRows rows({QStringLiteral("Provincia"), QStringLiteral("Fecha"), QStringLiteral("Nombre"), QStringLiteral("Importe"),
                         QStringLiteral("Cantidad")});
        report::PageMarks marks;
        report::PageCounter counter(t, rows, Valores, marks);
        all.Seek(0);
        int step = 1, checked = 0;
        for (const std::vector<com::Variant>* row = all.Next(); row;) {
            const std::vector<com::Variant> copy = *row;  // the next Next reuses the row
            rows.Append(copy);
            row = all.Next();
            if (rows.Count() % std::size_t(step) != 0 && row) continue;
            step = step % 97 + 13;
            counter.Rows();
            ASSERT_LT(marks.Pages(), drawn);
            // The newest whole page, laid out while more rows are still to come.
            if (marks.Pages() > checked) {
                checked = marks.Pages();
                const std::optional<printer::Page> alone = report::LayOutPage(t, rows, Valores, marks, checked);
                ASSERT_TRUE(alone.has_value());
                MismaHoja(*alone, whole[std::size_t(checked - 1)]);
            }
            EXPECT_FALSE(report::LayOutPage(t, rows, Valores, marks, marks.Pages() + 1).has_value());
        }
        EXPECT_EQ(counter.Finish(), drawn);
        ASSERT_EQ(marks.Pages(), drawn);
        for (int k = drawn; k >= 1; k -= 5) {
            const std::optional<printer::Page> alone = report::LayOutPage(t, rows, Valores, marks, k);
            ASSERT_TRUE(alone.has_value());
            MismaHoja(*alone, whole[std::size_t(k - 1)]);
        }
        const std::optional<printer::Page> last = report::LayOutPage(t, rows, Valores, marks, drawn);
        ASSERT_TRUE(last.has_value());
        EXPECT_TRUE(Tiene(*last, QStringLiteral("Total general (1500)")));
    }
}

TEST(PackedRows, GiveBackTheValuesTheyWereGiven) {
    const std::vector<com::Variant> values = {
        com::Variant(),
        com::Variant::Null(),
        com::Variant(true),
        com::Variant(false),
        com::Variant(42),
        com::Variant(-7),
        com::Variant(static_cast<long long>(1) << 40),
        com::Variant(0.0),
        com::Variant(-0.0),
        com::Variant(1234.56),
        com::Variant(-0.01),
        com::Variant(0.1 + 0.2),  // not a whole number of hundredths
        com::Variant(1e300),
        com::Variant(123456789.12),
        com::Variant(com::DateTime(QDate(2024, 3, 15))),
        com::Variant(com::DateTime(QDate(2024, 3, 15), QTime(10, 30))),
        com::Variant(QString()),
        com::Variant(QStringLiteral("Ñandú S.R.L.")),
        com::Variant(QStringLiteral("€uro y 日本")),
        com::Variant(QString(300, QLatin1Char('x'))),
    };
    QStringList names;
    for (std::size_t i = 0; i < values.size(); ++i) names << QStringLiteral("C%1").arg(i);
    PackedRows rows(names);
    for (int r = 0; r < 3; ++r) rows.Append(values);
    EXPECT_EQ(rows.Count(), 3u);
    EXPECT_EQ(rows.FieldIndex(QStringLiteral("c3")), 3);
    EXPECT_EQ(rows.FieldIndex(QStringLiteral("otro")), -1);
    rows.Seek(2);
    const std::vector<com::Variant>* row = rows.Next();
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ((*row)[i].Type(), values[i].Type()) << i;
        EXPECT_TRUE((*row)[i] == values[i]) << i << " " << values[i].ToText().toStdString();
        if (values[i].IsDouble())
            EXPECT_EQ(std::bit_cast<std::uint64_t>((*row)[i].DoubleValue()), std::bit_cast<std::uint64_t>(values[i].DoubleValue())) << i;
    }
    EXPECT_EQ(rows.Next(), nullptr);
    EXPECT_EQ(rows.Position(), 3u);

    // Texts left out where only figures are wanted.
    std::vector<bool> only(values.size(), false);
    only[17] = true;
    rows.ReadTexts(&only);
    rows.Seek(0);
    row = rows.Next();
    EXPECT_TRUE((*row)[16].IsEmpty());
    EXPECT_TRUE((*row)[18].IsEmpty());
    EXPECT_EQ((*row)[17].TextValue(), QStringLiteral("Ñandú S.R.L."));
    EXPECT_EQ((*row)[9].DoubleValue(), 1234.56);
    rows.ReadTexts(nullptr);
    rows.Seek(0);
    EXPECT_EQ(rows.Next()->at(18).TextValue(), QStringLiteral("€uro y 日本"));
}

// A field's texts are kept once each while they are few; past that, and for
// long texts, each row keeps its own. Either way every row reads back its own.
TEST(PackedRows, RepeatedTextsReadBackAsTheyWereGiven) {
    PackedRows rows({QStringLiteral("Nombre"), QStringLiteral("Largo")});
    const int n = 10000;
    for (int i = 0; i < n; ++i)
        rows.Append({com::Variant(QStringLiteral("Proveedor %1").arg(i % 7 == 0 ? i : i % 50)),
                     com::Variant(QString(70, QLatin1Char('a' + i % 3)))});
    std::vector<bool> none(1, false);  // shorter than the row: the fields past it are left out too
    rows.ReadTexts(&none);
    rows.Seek(5);
    EXPECT_TRUE(rows.Next()->at(1).IsEmpty());
    rows.ReadTexts(nullptr);
    for (const int i : {0, 1, 7, 49, 50, 4999, 7000, 9996, n - 1}) {
        rows.Seek(std::size_t(i));
        const std::vector<com::Variant>* row = rows.Next();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->at(0).TextValue(), QStringLiteral("Proveedor %1").arg(i % 7 == 0 ? i : i % 50)) << i;
        EXPECT_EQ(row->at(1).TextValue(), QString(70, QLatin1Char('a' + i % 3))) << i;
    }
    // Few texts cost little: far less than a row each.
    EXPECT_LT(rows.Bytes(), std::size_t(4) << 20);
}

// Rows whose blocks went to a file read back as the ones kept in memory, in
// any order and read while more are added, a row larger than a block among
// them; the memory they hold stays that of a few blocks however many there
// are. A folder where no file can be made keeps them all in memory.
TEST(PackedRows, RowsInAFileReadBackAsRowsInMemory) {
    const prueba::Carpeta carpeta;
    const QStringList names = {QStringLiteral("Id"), QStringLiteral("Nombre"), QStringLiteral("Importe"), QStringLiteral("Nota")};
    const auto fila = [](int i) {
        return std::vector<com::Variant>{com::Variant(i), com::Variant(QStringLiteral("Comprobante FAC-A-%1").arg(i, 8, 10, QLatin1Char('0'))),
                                         com::Variant(double(i % 100000) / 100.0),
                                         com::Variant(i == 15000 ? QString(700000, QChar(u'ñ')) : QStringLiteral("n%1").arg(i % 9))};
    };
    const auto same = [&](const std::vector<com::Variant>* row, int i) {
        if (!row) return false;
        const std::vector<com::Variant> want = fila(i);
        for (std::size_t c = 0; c < want.size(); ++c)
            if (!((*row)[c] == want[c]) || (*row)[c].Type() != want[c].Type()) return false;
        return true;
    };
    const int n = 60000;
    for (const bool spill : {true, false}) {
        SCOPED_TRACE(spill ? "in a file" : "in a folder that does not exist");
        PackedRows rows(names, spill ? carpeta.Raiz() : carpeta.Ruta(QStringLiteral("no/existe")));
        for (int i = 0; i < n; ++i) {
            rows.Append(fila(i));
            // A reader that keeps up with the writer, as the count of pages does.
            if (i % 1000 == 999) {
                rows.Seek(std::size_t(i - 998));
                for (int k = i - 998; k <= i; ++k) ASSERT_TRUE(same(rows.Next(), k)) << k;
            }
        }
        ASSERT_EQ(rows.Count(), std::size_t(n));
        EXPECT_EQ(rows.Spilled(), spill);
        if (spill) EXPECT_LT(rows.Bytes(), std::size_t(8) << 20);
        else EXPECT_GT(rows.Bytes(), std::size_t(2) << 20);
        for (const int i : {n - 1, 0, 15000, 14999, 15001, 31234, 1, n / 2, n - 2}) {
            rows.Seek(std::size_t(i));
            EXPECT_TRUE(same(rows.Next(), i)) << i;
            EXPECT_TRUE(i + 1 == n || same(rows.Next(), i + 1)) << i + 1;
        }
        rows.Seek(0);
        int read = 0;
        while (const std::vector<com::Variant>* row = rows.Next()) ASSERT_TRUE(same(row, read++)) << read;
        EXPECT_EQ(read, n);
    }
    // Nothing is left in the folder: the file has no name.
    EXPECT_TRUE(QDir(carpeta.Raiz()).entryList(QDir::Files).isEmpty());
}

}  // namespace
