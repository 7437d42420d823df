#pragma once
// What a printout is made of, page by page: texts with their position and
// font, lines, boxes and pictures. The printer keeps this record of every job
// (tests read it instead of pixels) and draws it on a QPrinter when the job
// ends; the report engine lays its pages out the same way and hands the
// record to a preview or to the printer.
//
// Positions are millimetres from the top-left corner of the page's printable
// area, whatever scale the caller drew in.

#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <vector>

class QFont;
class QPrinter;

namespace printer {

// Page orientation with the platform's numbers.
enum OrientationEnum { vbPRORPortrait = 1, vbPRORLandscape = 2 };

struct PageSetup {
    QPageSize::PageSizeId size = QPageSize::A4;
    int orientation = vbPRORPortrait;
    QMarginsF margins{10, 10, 10, 10};  // mm: left, top, right, bottom

    double PrintableWidth() const;   // mm
    double PrintableHeight() const;  // mm
    friend bool operator==(const PageSetup&, const PageSetup&) = default;
};

struct Item {
    enum Kind { Text, Line, Box, Picture };
    Kind kind = Text;
    double x = 0, y = 0;    // Text: top-left of the text; Line/Box: start; Picture: top-left
    double x2 = 0, y2 = 0;  // Line/Box: end; Picture: bottom-right
    QString text;           // Text: one line; Picture: the file it came from
    QString fontName;
    double fontSize = 0;    // points
    bool bold = false;
    bool italic = false;
    QColor color = Qt::black;
    QImage image;           // Picture
};

struct Page {
    PageSetup setup;
    std::vector<Item> items;

    // The items of one kind, in drawing order.
    std::vector<const Item*> Items(Item::Kind kind) const;
    // The page's texts, one per line, in drawing order.
    QStringList Texts() const;
    // The first text item that holds the text exactly; nullptr when none.
    const Item* FindText(const QString& text) const;
};

struct Document {
    std::vector<Page> pages;
    bool IsEmpty() const { return pages.empty(); }
    int PageCount() const { return int(pages.size()); }
};

// The font a recorded text is drawn with.
QFont MakeFont(const QString& name, double points, bool bold, bool italic);

// Draws the pages on a QPrinter that is not yet printing, each page with its
// own size, orientation and margins. com::Error 482 when the printer cannot
// start. An empty document draws nothing.
void Render(const Document& document, QPrinter& target);

// Writes the pages as a PDF file (replacing it). com::Error 482 when the file
// cannot be written.
void WritePdf(const Document& document, const QString& path);

}  // namespace printer
