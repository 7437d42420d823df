// The printer's model: position rules, scale, fonts, pages, job end and
// cancel, and what reaches a PDF file.
#include "printer/printer.h"

#include "com/error.h"
#include "com/errors.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <vector>

using printer::Item;
using printer::Printer;

namespace {

// Runs a command-line tool and waits up to 60 seconds. If the tool times out, cannot finish, or
// exits non-zero, the result is the text "<tool failed>" with the tool's name in it, instead of
// its output. Every contains() check on that text then fails, and the failure message shows which
// tool was at fault.
QString RunTool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QStringLiteral("<%1 failed>").arg(tool);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The "-" argument sends the text to standard output. pdftotext ends each page with a form feed,
// and the tests below count those or split on them to tell pages apart.
QString PdfText(const QString& pdf) { return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}); }

// Width and height in points of each page, from pdfinfo.
QString PdfPageSizes(const QString& pdf) {
    // Asking for pages 1 to 99 makes pdfinfo print one "Page N size" line per page, rather than
    // the single size line it prints for the whole file.
    const QString info = RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                             QStringLiteral("99"), pdf});
    QStringList out;
    const QRegularExpression re(QStringLiteral(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+))"));
    for (auto it = re.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        // A page is L when it is wider than it is high and P otherwise, so a square page reads as
        // P. For example, a size of 841.89 x 595.28 gives L.
        out << (m.captured(1).toDouble() > m.captured(2).toDouble() ? QStringLiteral("L") : QStringLiteral("P"));
    }
    // The letters are joined with no separator, in page order. A landscape page followed by a
    // portrait one reads "LP".
    return out.join(QString());
}

// Each test gets a fresh Printer that records only. It measures in millimetres with Times New
// Roman at 12 points, so positions and sizes compare directly with the millimetre figures in the
// record. carpeta gives the paths for the files a test writes.
class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        pr.SetDestinationRecordOnly();
        pr.SetScaleMode(printer::vbMillimeters);
        pr.SetFontName(QStringLiteral("Times New Roman"));
        pr.SetFontSize(12);
    }
    prueba::Carpeta carpeta;
    Printer pr;
};

// Printing leaves the text where the position was. It then moves the position one text height down
// and back to x 0, whatever x was before.
TEST_F(PrinterTest, PrintingATextMovesBelowItAndBackToTheLeftEdge) {
    pr.SetCurrentX(20);
    pr.SetCurrentY(10);
    const double h = pr.TextHeight(QStringLiteral("Hola"));
    ASSERT_GT(h, 3.0);  // 12 points are a little over 4 mm
    ASSERT_LT(h, 7.0);
    pr.Print(QStringLiteral("Hola"));
    EXPECT_DOUBLE_EQ(pr.CurrentX(), 0);
    EXPECT_DOUBLE_EQ(pr.CurrentY(), 10 + h);

    // The item keeps the position the text started at, 20,10, not the position Print left behind.
    const Item* item = pr.CurrentDocument().pages.at(0).FindText(QStringLiteral("Hola"));
    ASSERT_NE(item, nullptr);
    EXPECT_DOUBLE_EQ(item->x, 20);
    EXPECT_DOUBLE_EQ(item->y, 10);
    EXPECT_EQ(item->fontName, QStringLiteral("Times New Roman"));
    EXPECT_EQ(item->fontSize, 12);
    EXPECT_FALSE(item->bold);
}

// Both "\r\n" and "\n" break a line, and an empty text still measures as one line. So "uno\r\ndos"
// is exactly twice the height of "x".
TEST_F(PrinterTest, EveryLineOfATextTakesOneLineHeightAndStartsAtTheLeftEdge) {
    const double h = pr.TextHeight(QStringLiteral("x"));
    EXPECT_DOUBLE_EQ(pr.TextHeight(QStringLiteral("uno\r\ndos")), 2 * h);
    EXPECT_DOUBLE_EQ(pr.TextHeight(QString()), h);
    pr.SetCurrentX(30);
    pr.SetCurrentY(5);
    pr.Print(QStringLiteral("uno\r\ndos\ntres"));
    const auto& page = pr.CurrentDocument().pages.at(0);
    EXPECT_EQ(page.Texts(), (QStringList{QStringLiteral("uno"), QStringLiteral("dos"), QStringLiteral("tres")}));
    // Only the first line keeps the starting x of 30. Every later line starts at the left edge,
    // one height lower than the line before.
    EXPECT_DOUBLE_EQ(page.FindText(QStringLiteral("uno"))->x, 30);
    EXPECT_DOUBLE_EQ(page.FindText(QStringLiteral("dos"))->x, 0);
    EXPECT_DOUBLE_EQ(page.FindText(QStringLiteral("dos"))->y, 5 + h);
    // Three lines from y 5 leave the position at 5 + 3h.
    EXPECT_DOUBLE_EQ(pr.CurrentY(), 5 + 3 * h);
    // An empty text draws nothing but still takes its line.
    pr.Print(QString());
    EXPECT_DOUBLE_EQ(pr.CurrentY(), 5 + 4 * h);
    // The page holds only the three lines. The empty Print added no item.
    EXPECT_EQ(pr.CurrentDocument().pages.at(0).items.size(), 3u);
}

// Line ignores the current position. It draws from its own start point and leaves the position at
// its end point.
TEST_F(PrinterTest, ALineMovesThePositionToItsEnd) {
    pr.SetCurrentX(3);
    pr.Line(0, 12.5, pr.ScaleWidth(), 12.5);
    EXPECT_DOUBLE_EQ(pr.CurrentX(), pr.ScaleWidth());
    EXPECT_DOUBLE_EQ(pr.CurrentY(), 12.5);
    // With the last argument true, the same call records a Box item instead of a Line, as the
    // counts below confirm.
    pr.Line(17, 20, 19, 20.75, Qt::black, true);
    EXPECT_DOUBLE_EQ(pr.CurrentX(), 19);
    EXPECT_DOUBLE_EQ(pr.CurrentY(), 20.75);
    const auto& page = pr.CurrentDocument().pages.at(0);
    ASSERT_EQ(page.Items(Item::Line).size(), 1u);
    ASSERT_EQ(page.Items(Item::Box).size(), 1u);
    // The end point is recorded in the scale's units, here millimetres.
    EXPECT_DOUBLE_EQ(page.Items(Item::Line)[0]->x2, pr.ScaleWidth());
}

// mmPerUnit is how many millimetres one unit of the mode measures. A twip is 25.4/1440, about
// 0.0176 mm, and a point is 25.4/72, about 0.353 mm.
struct ScaleCase {
    int mode;
    double mmPerUnit;
};

class PrinterScaleTest : public PrinterTest, public ::testing::WithParamInterface<ScaleCase> {};

// Every measure is taken first in millimetres and then in the mode under test. Multiplied by k,
// each must come back to its millimetre value. In centimetres, for example, a ScaleWidth of 19
// times 10 gives 190.
TEST_P(PrinterScaleTest, PositionsAndSizesFollowTheScaleMode) {
    pr.SetScaleMode(printer::vbMillimeters);
    const double widthMm = pr.ScaleWidth();
    const double heightMm = pr.ScaleHeight();
    const double textMm = pr.TextWidth(QStringLiteral("Listado"));
    EXPECT_NEAR(widthMm, 190, 1e-6);  // A4 with 10 mm margins
    EXPECT_NEAR(heightMm, 277, 1e-6);

    pr.SetScaleMode(GetParam().mode);
    EXPECT_EQ(pr.ScaleMode(), GetParam().mode);
    const double k = GetParam().mmPerUnit;
    EXPECT_NEAR(pr.ScaleWidth() * k, widthMm, 1e-6);
    EXPECT_NEAR(pr.ScaleHeight() * k, heightMm, 1e-6);
    // Text widths also follow the scale, so a measured text centres the same way in any mode.
    EXPECT_NEAR(pr.TextWidth(QStringLiteral("Listado")) * k, textMm, 1e-6);

    pr.SetCurrentX(2);
    pr.SetCurrentY(3);
    pr.Print(QStringLiteral("Listado"));
    const Item* item = pr.CurrentDocument().pages.at(0).FindText(QStringLiteral("Listado"));
    ASSERT_NE(item, nullptr);
    EXPECT_NEAR(item->x, 2 * k, 1e-9);  // the record is in millimetres
    EXPECT_NEAR(item->y, 3 * k, 1e-9);
    // The position itself stays in the mode's units: 3 plus the text's height as measured in that
    // mode.
    EXPECT_NEAR(pr.CurrentY(), 3 + pr.TextHeight(QStringLiteral("Listado")), 1e-9);
}

// Millimetres, with k equal to 1, checks that switching to the same mode changes nothing.
INSTANTIATE_TEST_SUITE_P(Modes, PrinterScaleTest,
                         ::testing::Values(ScaleCase{printer::vbMillimeters, 1.0}, ScaleCase{printer::vbCentimeters, 10.0},
                                           ScaleCase{printer::vbTwips, 25.4 / 1440}, ScaleCase{printer::vbPoints, 25.4 / 72},
                                           ScaleCase{printer::vbInches, 25.4}));

// Measures are in millimetres at Times New Roman 12, as set up by the fixture.
TEST_F(PrinterTest, TextMetricsFollowTheFont) {
    const double w = pr.TextWidth(QStringLiteral("Página N° 1"));
    EXPECT_GT(w, 0);
    // A repeated text is about twice as wide. The 0.01 tolerance leaves room for spacing where the
    // two copies join.
    EXPECT_NEAR(pr.TextWidth(QStringLiteral("Página N° 1Página N° 1")), 2 * w, 0.01);
    // A text of several lines is as wide as its widest line. Here "abcdef" decides the width, not
    // "ab".
    EXPECT_DOUBLE_EQ(pr.TextWidth(QStringLiteral("ab\r\nabcdef")), pr.TextWidth(QStringLiteral("abcdef")));
    const double h = pr.TextHeight(QStringLiteral("TORV"));
    pr.SetFontSize(24);
    // Doubling the size from 12 to 24 must scale both height and width by more than 1.8.
    EXPECT_GT(pr.TextHeight(QStringLiteral("TORV")), 1.8 * h);
    EXPECT_GT(pr.TextWidth(QStringLiteral("Página N° 1")), 1.8 * w);
}

TEST_F(PrinterTest, RefusedValuesRaiseInvalidPropertyValueAndChangeNothing) {
    // Runs f and returns the com::Error number it raised, or 0 when it raised nothing. Each
    // refused setter can then be checked in one line.
    auto code = [](auto f) {
        try {
            f();
        } catch (const com::Error& e) {
            return e.Number();
        }
        return 0;
    };
    EXPECT_EQ(code([&] { pr.SetFontSize(0); }), printer::InvalidPropertyValue);
    EXPECT_EQ(code([&] { pr.SetOrientation(0); }), printer::InvalidPropertyValue);
    EXPECT_EQ(code([&] { pr.SetScaleMode(4); }), printer::InvalidPropertyValue);
    EXPECT_EQ(pr.FontSize(), 12);
    EXPECT_EQ(pr.Orientation(), printer::vbPRORPortrait);
    EXPECT_EQ(pr.ScaleMode(), printer::vbMillimeters);
    // Called bare: an empty font name must not throw. It is ignored, and the name in force stays.
    pr.SetFontName(QString());
    EXPECT_EQ(pr.FontName(), QStringLiteral("Times New Roman"));
}

TEST_F(PrinterTest, NewPageStartsTheNextPageAtTheTopAndEndDocResetsTheJob) {
    // Pages count from 1, and NewPage adds one each time.
    EXPECT_EQ(pr.Page(), 1);
    pr.Print(QStringLiteral("uno"));
    pr.NewPage();
    EXPECT_EQ(pr.Page(), 2);
    EXPECT_DOUBLE_EQ(pr.CurrentY(), 0);
    pr.SetCurrentY(50);
    pr.Print(QStringLiteral("dos"));
    pr.NewPage();  // nothing drawn after it: no blank page at the end
    pr.EndDoc();

    // After EndDoc the finished job is read through LastDocument. CurrentDocument starts over
    // empty, and Page goes back to 1.
    const auto& doc = pr.LastDocument();
    ASSERT_EQ(doc.PageCount(), 2);
    EXPECT_EQ(doc.pages[0].Texts(), QStringList{QStringLiteral("uno")});
    EXPECT_EQ(doc.pages[1].Texts(), QStringList{QStringLiteral("dos")});
    EXPECT_DOUBLE_EQ(doc.pages[1].FindText(QStringLiteral("dos"))->y, 50);
    EXPECT_EQ(pr.Page(), 1);
    EXPECT_FALSE(pr.JobStarted());
    EXPECT_TRUE(pr.CurrentDocument().IsEmpty());
}

// EndDoc resets only the position to 0,0. Scale, font, bold and orientation carry over to the next
// job.
TEST_F(PrinterTest, SettingsStayForTheNextPrintout) {
    pr.SetScaleMode(printer::vbCentimeters);
    pr.SetFontName(QStringLiteral("arial"));
    pr.SetFontSize(9);
    pr.SetFontBold(true);
    pr.SetOrientation(printer::vbPRORLandscape);
    pr.SetCurrentX(4);
    pr.Print(QStringLiteral("x"));
    pr.EndDoc();
    EXPECT_EQ(pr.ScaleMode(), printer::vbCentimeters);
    EXPECT_EQ(pr.FontName(), QStringLiteral("arial"));
    EXPECT_EQ(pr.FontSize(), 9);
    EXPECT_TRUE(pr.FontBold());
    EXPECT_EQ(pr.Orientation(), printer::vbPRORLandscape);
    EXPECT_DOUBLE_EQ(pr.CurrentX(), 0);
    EXPECT_DOUBLE_EQ(pr.CurrentY(), 0);
}

TEST_F(PrinterTest, KillDocLeavesNothing) {
    const QString pdf = carpeta.Ruta(QStringLiteral("cancelado.pdf"));
    pr.SetDestinationPdf(pdf);
    pr.Print(QStringLiteral("borrador"));
    pr.NewPage();
    pr.Print(QStringLiteral("más"));
    // KillDoc drops the job whole. No PDF file is written, and the last document is emptied too,
    // not only the current one.
    pr.KillDoc();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(pr.LastDocument().IsEmpty());
    EXPECT_TRUE(pr.CurrentDocument().IsEmpty());
    EXPECT_EQ(pr.Page(), 1);
    // Nothing of the cancelled job comes back with the next one.
    pr.Print(QStringLiteral("nuevo"));
    pr.EndDoc();
    ASSERT_EQ(pr.LastDocument().PageCount(), 1);
    EXPECT_EQ(pr.LastDocument().pages[0].Texts(), QStringList{QStringLiteral("nuevo")});
}

// A job with nothing drawn, even one that called NewPage, ends without error. It writes no file
// and leaves LastOutputFile empty.
TEST_F(PrinterTest, EndDocWithNoPagesEndsCleanly) {
    const QString pdf = carpeta.Ruta(QStringLiteral("vacio.pdf"));
    pr.SetDestinationPdf(pdf);
    EXPECT_NO_THROW(pr.EndDoc());
    pr.NewPage();  // a page begun but never drawn on
    EXPECT_NO_THROW(pr.EndDoc());
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(pr.LastDocument().IsEmpty());
    EXPECT_TRUE(pr.LastOutputFile().isEmpty());
}

// Unlike a trailing NewPage, a NewPage before anything is drawn keeps its blank page. The job ends
// with 2 pages, and the first holds no items.
TEST_F(PrinterTest, ABlankPageBeforeTheFirstDrawingIsKept) {
    pr.NewPage();
    pr.Print(QStringLiteral("segunda"));
    pr.EndDoc();
    ASSERT_EQ(pr.LastDocument().PageCount(), 2);
    EXPECT_TRUE(pr.LastDocument().pages[0].items.empty());
}

TEST_F(PrinterTest, APageTakesTheOrientationInForceWhenItsFirstItemIsDrawn) {
    const double portraitWidth = pr.ScaleWidth();
    pr.SetOrientation(printer::vbPRORLandscape);
    // Landscape swaps the printable sizes: width becomes 277 mm and height becomes the portrait
    // width of 190 mm.
    EXPECT_NEAR(pr.ScaleWidth(), 277, 1e-6);
    EXPECT_NEAR(pr.ScaleHeight(), portraitWidth, 1e-6);
    pr.Print(QStringLiteral("apaisada"));
    pr.SetOrientation(printer::vbPRORPortrait);  // from the next page on
    pr.NewPage();
    pr.Print(QStringLiteral("vertical"));
    const QString pdf = carpeta.Ruta(QStringLiteral("orientacion.pdf"));
    pr.SetDestinationPdf(pdf);
    pr.EndDoc();
    EXPECT_EQ(pr.LastDocument().pages[0].setup.orientation, printer::vbPRORLandscape);
    EXPECT_EQ(pr.LastDocument().pages[1].setup.orientation, printer::vbPRORPortrait);
    // The PDF's page sizes agree with the record: the first page is wide and the second is tall.
    EXPECT_EQ(PdfPageSizes(pdf), QStringLiteral("LP"));
}

TEST_F(PrinterTest, APictureIsDrawnInItsNaturalSizeAndLeavesThePositionAlone) {
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    image.setDotsPerMeterX(int(200 / 0.0254));  // 200 dpi: one inch wide, half an inch high
    image.setDotsPerMeterY(int(200 / 0.0254));
    const QString file = carpeta.Ruta(QStringLiteral("logo.png"));
    ASSERT_TRUE(image.save(file));
    pr.SetCurrentY(7);
    // The picture goes at the explicit point 5,6. The current position, y 7, is neither used nor
    // moved.
    pr.PaintPicture(file, 5, 6);
    EXPECT_DOUBLE_EQ(pr.CurrentY(), 7);
    const auto pictures = pr.CurrentDocument().pages.at(0).Items(Item::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_DOUBLE_EQ(pictures[0]->x, 5);
    // The recorded box spans x to x2 and y to y2, in millimetres: 25.4 by 12.7 for one inch by
    // half an inch.
    EXPECT_NEAR(pictures[0]->x2 - pictures[0]->x, 25.4, 0.01);
    EXPECT_NEAR(pictures[0]->y2 - pictures[0]->y, 12.7, 0.01);
}

TEST_F(PrinterTest, AMissingOrUnreadablePictureRaises) {
    try {
        pr.PaintPicture(carpeta.Ruta(QStringLiteral("no.bmp")), 0, 0);
        FAIL();
    } catch (const com::Error& e) {
        EXPECT_EQ(e.Number(), com::err::FileNotFound);
    }
    // A file with an image extension but text inside is refused as InvalidPicture, unlike a file
    // that is missing.
    const QString text = carpeta.Ruta(QStringLiteral("texto.gif"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no es una imagen");
    f.close();
    try {
        pr.PaintPicture(text, 0, 0);
        FAIL();
    } catch (const com::Error& e) {
        EXPECT_EQ(e.Number(), printer::InvalidPicture);
    }
    // Neither failed picture leaves a job begun.
    EXPECT_FALSE(pr.JobStarted());
}

TEST_F(PrinterTest, APrintoutReachesThePdfFileWithItsTexts) {
    const QString pdf = carpeta.Ruta(QStringLiteral("listado.pdf"));
    pr.SetDestinationPdf(pdf);
    QString written;
    // The notice receives the path of the file written, and it is checked against that path after
    // EndDoc.
    pr.SetPdfWrittenNotice([&](const QString& path) { written = path; });
    pr.SetFontBold(true);
    pr.SetFontSize(14);
    // The title is centred: x is half of what remains of ScaleWidth once the title's width is
    // taken out.
    pr.SetCurrentX((pr.ScaleWidth() - pr.TextWidth(QStringLiteral("Listado de números faltantes"))) / 2);
    pr.Print(QStringLiteral("Listado de números faltantes"));
    pr.SetFontBold(false);
    pr.SetFontSize(10);
    // The rule sits 1 mm below the line the title's Print moved to, across the whole printable
    // width.
    pr.Line(0, pr.CurrentY() + 1, pr.ScaleWidth(), pr.CurrentY() + 1);
    pr.SetCurrentX(0);
    pr.Print(QStringLiteral("Córdoba, Ñandú SA"));
    pr.NewPage();
    pr.Print(QStringLiteral("Página N° 2"));
    pr.EndDoc();

    EXPECT_EQ(written, pdf);
    EXPECT_EQ(pr.LastOutputFile(), pdf);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Listado de números faltantes"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Córdoba, Ñandú SA"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Página N° 2"))) << text.toStdString();
    EXPECT_EQ(text.count(QChar(u'\f')), 2);  // two pages
}

// A page laid out elsewhere, with one text.
printer::Page PageWith(const QString& text, int orientation = printer::vbPRORPortrait) {
    // Builds a page holding one Arial 10 text, with its position left as Item sets it. It feeds
    // Output and PageWriter without going through Printer's drawing calls.
    printer::Page page;
    page.setup.orientation = orientation;
    Item item;
    item.text = text;
    item.fontName = QStringLiteral("Arial");
    item.fontSize = 10;
    page.items.push_back(item);
    return page;
}

TEST_F(PrinterTest, AnOutputDrawsThePagesAsTheyComeAndSendsThemOnWhenFinished) {
    const QString pdf = carpeta.Ruta(QStringLiteral("libro.pdf"));
    pr.SetDestinationPdf(pdf);
    QStringList notices;
    pr.SetPdfWrittenNotice([&](const QString& path) { notices << path; });
    // An Output takes pages that were built elsewhere. Each Add draws one page to the destination.
    const std::unique_ptr<printer::Output> output = pr.BeginOutput();
    output->Add(PageWith(QStringLiteral("Hoja uno")));
    output->Add(PageWith(QStringLiteral("Hoja dos"), printer::vbPRORLandscape));
    output->Add(PageWith(QStringLiteral("Hoja tres")));
    // The notice waits for Finish, even after three pages have been added.
    EXPECT_TRUE(notices.isEmpty());
    output->Finish();

    EXPECT_EQ(output->PageCount(), 3);
    EXPECT_EQ(notices, QStringList{pdf});
    EXPECT_EQ(pr.LastOutputFile(), pdf);
    // Each page keeps its own orientation: portrait, landscape, portrait.
    EXPECT_EQ(PdfPageSizes(pdf), QStringLiteral("PLP"));
    const QStringList pages = PdfText(pdf).split(QChar(u'\f'));
    ASSERT_GE(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Hoja uno")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Hoja dos")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Hoja tres")));
}

// Nothing half-written passes for a printout, and a printout with no page
// touches no file.
TEST_F(PrinterTest, AnOutputLeftUnfinishedOrWithoutPagesLeavesNoFile) {
    // The cases are: two pages never finished, no pages but finished, and no pages and not
    // finished.
    struct Case {
        int pages;
        bool finish;
    };
    for (const Case c : {Case{2, false}, Case{0, true}, Case{0, false}}) {
        SCOPED_TRACE(testing::Message() << c.pages << " " << c.finish);
        const QString pdf = carpeta.Ruta(QStringLiteral("parcial.pdf"));
        pr.SetDestinationPdf(pdf);
        bool noticed = false;
        pr.SetPdfWrittenNotice([&](const QString&) { noticed = true; });
        {
            // The inner block ends the Output before the checks. Destroying an unfinished Output
            // must leave no file either.
            const std::unique_ptr<printer::Output> output = pr.BeginOutput();
            for (int i = 0; i < c.pages; ++i) output->Add(PageWith(QStringLiteral("Hoja")));
            if (c.finish) output->Finish();
        }
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_FALSE(noticed);
        EXPECT_TRUE(pr.LastOutputFile().isEmpty());
    }
}

// With a sink, a job's pages leave one by one, each when the next one is
// begun, and the record keeps their count only unless tests keep documents.
TEST_F(PrinterTest, WithAPageSinkEachPageLeavesWhenTheNextBeginsAndNoneIsKept) {
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        // While SinGuardarDocumentos is alive, tests do not keep documents. It is created only in
        // the pass where keep is false.
        std::optional<prueba::SinGuardarDocumentos> sinGuardar;
        if (!keep) sinGuardar.emplace();
        std::vector<QStringList> sunk;
        // The sink takes each page as an rvalue, and only the page's texts are kept for the
        // checks.
        pr.SetPageSink([&](printer::Page&& page) { sunk.push_back(page.Texts()); });
        pr.Print(QStringLiteral("uno"));
        pr.NewPage();
        pr.NewPage();
        // Two NewPage calls send nothing. A page leaves only once the page after it has something
        // drawn on it.
        EXPECT_TRUE(sunk.empty());
        pr.Print(QStringLiteral("tres"));
        ASSERT_EQ(sunk.size(), 2u);  // the blank page between them too
        EXPECT_EQ(sunk[0], QStringList{QStringLiteral("uno")});
        EXPECT_TRUE(sunk[1].isEmpty());
        // With a sink, the current document holds just the page being drawn.
        EXPECT_EQ(pr.CurrentDocument().PageCount(), 1);
        pr.NewPage();  // a trailing new page adds none
        pr.EndDoc();
        ASSERT_EQ(sunk.size(), 3u);
        EXPECT_EQ(sunk[2], QStringList{QStringLiteral("tres")});
        // In both passes the ended record counts 3 pages and holds none: the sink took them.
        EXPECT_EQ(pr.LastDocument().PageCount(), 3);
        EXPECT_TRUE(pr.LastDocument().pages.empty());
        // Removing the sink puts the printer back to keeping pages in its record.
        pr.SetPageSink({});
    }
}

// A job's pages reach its file one by one: the job holds the page being
// drawn only, and the file appears, whole, when the job ends; a job killed
// half-way leaves the earlier file as it was.
TEST_F(PrinterTest, AJobSendsEachFinishedPageOnAndHoldsOnlyTheOneBeingDrawn) {
    const prueba::SinGuardarDocumentos sinGuardar;
    const QString pdf = carpeta.Ruta(QStringLiteral("listado.pdf"));
    pr.SetDestinationPdf(pdf);
    for (int p = 1; p <= 3; ++p) {
        if (p > 1) pr.NewPage();
        pr.Print(QStringLiteral("Hoja %1").arg(p));
        // Each earlier page has already been sent on, so the job holds one page whatever the page
        // number.
        EXPECT_EQ(pr.CurrentDocument().PageCount(), 1);
    }
    // The file does not exist until EndDoc, even with two pages already sent on.
    EXPECT_FALSE(QFile::exists(pdf));
    pr.EndDoc();
    EXPECT_EQ(pr.LastDocument().PageCount(), 3);
    // The three pages are split on form feeds, and each page must carry its own "Hoja" text.
    const QStringList pages = PdfText(pdf).split(QChar(u'\f'));
    ASSERT_GE(pages.size(), 3);
    for (int p = 0; p < 3; ++p) EXPECT_TRUE(pages[p].contains(QStringLiteral("Hoja %1").arg(p + 1))) << p;

    pr.Print(QStringLiteral("Otra"));
    pr.NewPage();
    pr.Print(QStringLiteral("Otra más"));
    pr.KillDoc();
    // The killed job never touched the file from the earlier job.
    EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("Hoja 3")));
    // Hidden files count too, so nothing left over from the killed job stays beside the file.
    EXPECT_EQ(QDir(carpeta.Ruta(QString())).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("listado.pdf")});
}

TEST_F(PrinterTest, AnEndedJobKeepsItsPagesOnlyForTestsThatAskForThem) {
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        std::optional<prueba::SinGuardarDocumentos> sinGuardar;
        if (!keep) sinGuardar.emplace();
        pr.Print(QStringLiteral("uno"));
        pr.NewPage();
        pr.Print(QStringLiteral("dos"));
        pr.EndDoc();
        EXPECT_EQ(pr.LastDocument().PageCount(), 2);
        // The page count survives in both passes; the pages themselves stay only when keep is
        // true.
        EXPECT_EQ(pr.LastDocument().pages.size(), keep ? 2u : 0u);
    }
}

TEST_F(PrinterTest, AnUninstalledPrinterCannotBeChosen) {
    try {
        // An unknown device is refused with NoPrinterInstalled, and the destination stays
        // record-only.
        pr.SetDestinationDevice(QStringLiteral("Impresora que no existe 42"));
        FAIL();
    } catch (const com::Error& e) {
        EXPECT_EQ(e.Number(), com::err::NoPrinterInstalled);
    }
    EXPECT_EQ(pr.CurrentDestination(), Printer::Destination::RecordOnly);
    // These checks run only on a machine with no printer: requiring one throws, and the default
    // destination names no device.
    if (Printer::Printers().isEmpty()) {
        EXPECT_THROW(Printer::RequireInstalledPrinter(), com::Error);
        pr.SetDestinationDefault();
        EXPECT_TRUE(pr.DeviceName().isEmpty());
    }
}

// Without a printer each printout is a new PDF file in the documents folder;
// both hold a client's books, so only their owner may read them.
TEST_F(PrinterTest, WithoutAPrinterEachPrintoutIsANewPdfOnlyItsOwnerReads) {
    if (!Printer::Printers().isEmpty()) GTEST_SKIP() << "this machine has a printer installed";
    prueba::HogarTemporal hogar;
    pr.SetDestinationDefault();
    QStringList written;
    pr.SetPdfWrittenNotice([&](const QString& path) { written << path; });
    for (const char* text : {"Primero", "Segundo"}) {
        pr.Print(QString::fromLatin1(text));
        pr.EndDoc();
    }
    ASSERT_EQ(written.size(), 2);
    // Two jobs on the default destination write two different files.
    EXPECT_NE(written[0], written[1]);
    // The folder is readable by its owner only, 0700, and each file is 0600.
    EXPECT_EQ(prueba::PermisosDe(Printer::DefaultPdfFolder()), 0700);
    for (const QString& pdf : written) {
        EXPECT_TRUE(pdf.startsWith(Printer::DefaultPdfFolder() + QLatin1Char('/'))) << pdf.toStdString();
        EXPECT_EQ(prueba::PermisosDe(pdf), 0600) << pdf.toStdString();
    }
    EXPECT_TRUE(PdfText(written[1]).contains(QStringLiteral("Segundo")));
}

// What the set-up dialog accepted: its file, paper, orientation and copies
// hold for the printouts that follow; a printer that is not installed
// changes nothing.
TEST_F(PrinterTest, TheSetUpDialogsChoiceIsThePrintersFromThenOn) {
    const QString pdf = carpeta.Ruta(QStringLiteral("elegido.pdf"));
    // The QPrinter plays the part of what a set-up dialog accepted: PDF output, Legal paper,
    // landscape, three copies.
    QPrinter chosen(QPrinter::HighResolution);
    chosen.setOutputFormat(QPrinter::PdfFormat);
    chosen.setOutputFileName(pdf);
    chosen.setPageSize(QPageSize(QPageSize::Legal));
    chosen.setPageOrientation(QPageLayout::Landscape);
    chosen.setCopyCount(3);
    pr.AdoptSetup(chosen);
    EXPECT_EQ(pr.CurrentDestination(), Printer::Destination::PdfFile);
    EXPECT_EQ(pr.PdfFile(), pdf);
    EXPECT_EQ(pr.PaperSize(), QPageSize::Legal);
    EXPECT_EQ(pr.Orientation(), printer::vbPRORLandscape);
    EXPECT_EQ(pr.Copies(), 3);
    // The dialog opens on the choice in force.
    const std::unique_ptr<QPrinter> shown = pr.CreateOutputPrinter();
    EXPECT_EQ(shown->outputFileName(), pdf);
    EXPECT_EQ(shown->pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(shown->copyCount(), 3);
    pr.Print(QStringLiteral("Libro"));
    pr.EndDoc();
    // The adopted landscape reaches the written page.
    EXPECT_EQ(PdfPageSizes(pdf), QStringLiteral("L"));

    QPrinter gone;
    gone.setPrinterName(QStringLiteral("Impresora que no existe 42"));
    // The refusal is checked only when this QPrinter still reports the native format after the
    // unknown name has been given.
    if (gone.outputFormat() == QPrinter::NativeFormat) {
        gone.setPageOrientation(QPageLayout::Portrait);
        // The refused set-up leaves the earlier file and orientation in place.
        EXPECT_EQ(prueba::NumeroDeError([&] { pr.AdoptSetup(gone); }), com::err::NoPrinterInstalled);
        EXPECT_EQ(pr.PdfFile(), pdf);
        EXPECT_EQ(pr.Orientation(), printer::vbPRORLandscape);
    }
}

// A file the program's check refuses is neither taken from the set-up
// dialog nor written by a printout: the check's words come back as
// DestinoVedado and the file, and the destination, stay as they were.
TEST_F(PrinterTest, AFileTheCheckRefusesIsNeitherChosenNorWritten) {
    const QString permitido = carpeta.Ruta(QStringLiteral("permitido.pdf"));
    const QString vedado = carpeta.Ruta(QStringLiteral("base.mdb"));
    {
        QFile f(vedado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("datos de la empresa");
    }
    // The check refuses only vedado: a non-empty text is the reason, and an empty text lets the
    // path through.
    pr.SetFileCheck([&](const QString& ruta) { return ruta == vedado ? QStringLiteral("es una base de datos") : QString(); });
    pr.SetDestinationPdf(permitido);

    QPrinter chosen(QPrinter::HighResolution);
    chosen.setOutputFormat(QPrinter::PdfFormat);
    chosen.setOutputFileName(vedado);
    chosen.setPageOrientation(QPageLayout::Landscape);
    try {
        // The refusal comes back as DestinoVedado, with the check's own text as the description.
        pr.AdoptSetup(chosen);
        ADD_FAILURE() << "the set-up took a refused file";
    } catch (const com::Error& e) {
        EXPECT_EQ(e.Number(), com::err::DestinoVedado);
        EXPECT_EQ(e.Description(), QStringLiteral("es una base de datos"));
    }
    // The landscape setting in the refused set-up was not taken either.
    EXPECT_EQ(pr.PdfFile(), permitido);
    EXPECT_EQ(pr.Orientation(), printer::vbPRORPortrait);

    pr.SetDestinationPdf(vedado);
    pr.Print(QStringLiteral("Libro"));
    // The refusal here comes from EndDoc, after the job was drawn.
    EXPECT_EQ(prueba::NumeroDeError([&] { pr.EndDoc(); }), com::err::DestinoVedado);
    QFile escrito(vedado);
    ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
    // The refused file keeps exactly what it held before.
    EXPECT_EQ(escrito.readAll(), QByteArray("datos de la empresa"));
    // Only base.mdb exists in the folder. The printout left no file of its own, and the allowed
    // file has not been written yet.
    EXPECT_EQ(QDir(carpeta.Raiz()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("base.mdb")});

    // The next printout to a file the check lets through is written.
    pr.SetDestinationPdf(permitido);
    pr.Print(QStringLiteral("Libro"));
    pr.EndDoc();
    EXPECT_TRUE(PdfText(permitido).contains(QStringLiteral("Libro")));
}

TEST(PrinterInstance, IsOneObjectForTheProcess) {
    // Every call returns the same object.
    EXPECT_EQ(&Printer::Instance(), &Printer::Instance());
    EXPECT_GT(Printer::Instance().TextWidth(QStringLiteral("x")), 0);  // and it measures until the process ends
}

}  // namespace

namespace {

// Each word of a PDF with its left edge and baseline, in points, as
// pdftotext reads them.
std::vector<std::pair<QString, QPointF>> PdfWords(const QString& pdf) {
    // With -bbox, pdftotext writes each word as a tag that carries its box.
    const QString html = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    std::vector<std::pair<QString, QPointF>> out;
    // Only xMin, yMax and the word are captured, so a word's y is the bottom of its box.
    const QRegularExpression re(QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // Words stay in the order pdftotext lists them, so the two files compare position by
        // position.
        out.push_back({m.captured(3), QPointF(m.captured(1).toDouble(), m.captured(2).toDouble())});
    }
    return out;
}

}  // namespace

// A printout writes each line's texts of one font as one run of glyphs: the
// words stand where drawing each text on its own puts them, with the texts a
// run cannot hold (a character past Latin-1, a joined "fi") drawn as texts.
TEST_F(PrinterTest, ALineDrawnAsRunsOfGlyphsPutsEachWordWhereItsOwnTextWould) {
    // Ten texts share y 10 at size 7. Among them are a bold one, a red one, one with a euro sign
    // and one with characters past Latin-1. A size-9 text sits on another line, below a rule.
    printer::Page page;
    const auto text = [&page](const QString& t, double x, double y, double size, bool bold, QColor color = Qt::black) {
        printer::Item item;
        item.text = t;
        item.x = x;
        item.y = y;
        item.fontName = QStringLiteral("Arial");
        item.fontSize = size;
        item.bold = bold;
        item.color = color;
        page.items.push_back(item);
    };
    text(QStringLiteral("01/03/2024"), 1, 10, 7, false);
    text(QStringLiteral("FAC-A0001-00001234"), 18.3, 10, 7, false);
    text(QStringLiteral("Ñandú S.R.L. oficina"), 49, 10, 7, false);
    text(QStringLiteral("1.234.567,89"), 101.7, 10, 7, false);
    text(QStringLiteral("Total"), 130, 10, 7, true);
    text(QStringLiteral("€ 12,50"), 150, 10, 7, false);
    text(QStringLiteral("日本 Ltda"), 170, 10, 7, false);
    text(QStringLiteral("rojo"), 200, 10, 7, false, Qt::red);
    text(QStringLiteral("9.876,54"), 220.25, 10, 7, false);
    text(QStringLiteral("Hoja 1"), 1, 30, 9, true);
    // A rule across the page between the two lines of text, with one more text just below it.
    printer::Item line;
    line.kind = printer::Item::Line;
    line.x = 0;
    line.y = 12;
    line.x2 = 250;
    line.y2 = 12;
    page.items.push_back(line);
    text(QStringLiteral("después de la raya"), 5, 12.5, 7, false);
    page.setup.orientation = printer::vbPRORLandscape;

    const QString runs = carpeta.Ruta(QStringLiteral("runs.pdf"));
    const QString texts = carpeta.Ruta(QStringLiteral("texts.pdf"));
    {
        // The runs file goes through PageWriter, which gets the same page twice.
        QPrinter target(QPrinter::HighResolution);
        target.setOutputFormat(QPrinter::PdfFormat);
        target.setOutputFileName(runs);
        printer::PageWriter writer(target);
        writer.Add(page);
        writer.Add(page);
        writer.Finish();
    }
    {
        // The reference file draws the same page twice with DrawPage on a QPainter, on the page
        // layout of the page's setup.
        QPrinter target(QPrinter::HighResolution);
        target.setOutputFormat(QPrinter::PdfFormat);
        target.setOutputFileName(texts);
        target.setFullPage(false);
        target.setPageLayout(printer::PageLayoutOf(page.setup));
        QPainter painter(&target);
        printer::DrawPage(painter, page);
        target.newPage();
        printer::DrawPage(painter, page);
    }
    // First the plain text of both files must match, layout included.
    EXPECT_EQ(PdfText(runs), PdfText(texts));
    const auto expected = PdfWords(texts);
    const auto got = PdfWords(runs);
    // There are at least 30 words across the two pages, and the same number in both files.
    ASSERT_GE(expected.size(), 30u);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].first, expected[i].first) << i;
        // Each word must stand within 0.01 point of its place in the reference, both across and
        // down.
        EXPECT_NEAR(got[i].second.x(), expected[i].second.x(), 0.01) << got[i].first.toStdString();
        EXPECT_NEAR(got[i].second.y(), expected[i].second.y(), 0.01) << got[i].first.toStdString();
    }
}

// A disk that fills up while the PDF is written (a file-size limit of the
// process stands for it): the printout fails as a full disk, naming the file,
// no notice says it was saved, a chosen file keeps what it held before and
// a new file of the documents folder is not left behind.
TEST_F(PrinterTest, APdfNotWrittenWholeIsNoPrintout) {
    // Limite lowers the process's file-size limit for as long as it lives. It ignores SIGXFSZ, so
    // a write past the limit fails instead of ending the process. Its destructor puts back the old
    // limit and the old signal handler.
    struct Limite {
        rlimit antes{};
        void (*senal)(int) = nullptr;
        explicit Limite(rlim_t bytes) {
            ::getrlimit(RLIMIT_FSIZE, &antes);
            senal = std::signal(SIGXFSZ, SIG_IGN);
            rlimit nuevo = antes;
            nuevo.rlim_cur = bytes;
            ::setrlimit(RLIMIT_FSIZE, &nuevo);
        }
        ~Limite() {
            ::setrlimit(RLIMIT_FSIZE, &antes);
            std::signal(SIGXFSZ, senal);
        }
    };
    const bool sinImpresora = Printer::Printers().isEmpty();
    prueba::HogarTemporal hogar;
    for (const bool elegido : {true, false}) {
        if (!elegido && !sinImpresora) continue;  // the default goes to the printer here
        SCOPED_TRACE(elegido ? "archivo elegido" : "carpeta de documentos");
        const QString pdf = carpeta.Ruta(QStringLiteral("lleno.pdf"));
        {
            // The file holds earlier contents, so the test can see whether a failed printout
            // overwrote it.
            QFile antes(pdf);
            ASSERT_TRUE(antes.open(QIODevice::WriteOnly));
            antes.write("la impresión anterior");
        }
        if (elegido)
            pr.SetDestinationPdf(pdf);
        else
            pr.SetDestinationDefault();
        bool avisado = false;
        pr.SetPdfWrittenNotice([&](const QString&) { avisado = true; });
        // Forty lines make a PDF well past 600 bytes, so writing it must hit the limit.
        for (int i = 0; i < 40; ++i) pr.Print(QStringLiteral("Renglón %1 de un libro que no cabe en el disco").arg(i));
        try {
            // The limit applies only inside the try block. Unwinding destroys it before the catch
            // block's checks run, so the checks read files with no limit in force.
            Limite limite(600);
            pr.EndDoc();
            ADD_FAILURE() << "the printout was taken as written";
        } catch (const com::Error& e) {
            // The limit answers as a full disk does, and the file is named.
            EXPECT_EQ(e.Number(), com::err::DiskFull);
            EXPECT_TRUE(e.Description().contains(QStringLiteral("no queda espacio en el disco"))) << e.Description().toStdString();
            if (elegido) EXPECT_TRUE(e.Description().contains(QStringLiteral("'") + pdf + QStringLiteral("'"))) << e.Description().toStdString();
        }
        EXPECT_FALSE(avisado);
        // No failed write counts as the last output file.
        EXPECT_TRUE(pr.LastOutputFile().isEmpty() || pr.LastOutputFile() != pdf);
        if (elegido) {
            QFile antes(pdf);
            ASSERT_TRUE(antes.open(QIODevice::ReadOnly));
            EXPECT_EQ(antes.readAll(), QByteArray("la impresión anterior"));
            // No hidden file beginning ".lleno.pdf" is left beside the chosen file.
            const QStringList resto = QDir(carpeta.Ruta(QString())).entryList({QStringLiteral(".lleno.pdf*")}, QDir::Files | QDir::Hidden);
            EXPECT_TRUE(resto.isEmpty()) << resto.join(' ').toStdString();
        } else {
            // In the documents folder, the failed printout leaves no file at all.
            EXPECT_TRUE(QDir(Printer::DefaultPdfFolder()).entryList(QDir::Files).isEmpty());
        }
    }
}
