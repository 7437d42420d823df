#pragma once
// What a printout is made of, page by page: texts with their position and
// font, lines, boxes and pictures. The printer and the report engine lay
// their pages out in this form and draw each one on its destination as soon
// as it is finished (PageWriter), keeping no page once drawn; tests ask for
// the whole record and read it instead of pixels.
//
// Positions are millimetres from the top-left corner of the page's printable
// area, whatever scale the caller drew in.

#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class QFont;
class QPainter;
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
    // Pages that were emitted and not kept: a printout's record holds its
    // pages only when tests ask for them, and otherwise its count alone.
    int dropped = 0;
    bool IsEmpty() const { return PageCount() == 0; }
    int PageCount() const { return dropped + int(pages.size()); }
};

// The font a recorded text is drawn with.
QFont MakeFont(const QString& name, double points, bool bold, bool italic);

// The paper, orientation and margins of a page set-up.
QPageLayout PageLayoutOf(const PageSetup& setup);

// Draws one page on a painter whose origin is the page's printable area's
// top-left corner, in its device's resolution (a preview's page image).
void DrawPage(QPainter& painter, const Page& page);

// Draws pages one at a time on a QPrinter that is not yet printing, each with
// its own size, orientation and margins; it keeps none of them. The device
// starts with the first page (com::Error 482 when it cannot); Finish ends it
// (482 when it cannot). Without any page it draws nothing. Destroyed
// unfinished, it ends the device's painting and reports nothing.
class PageWriter {
public:
    explicit PageWriter(QPrinter& target);
    ~PageWriter();
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;

    void Add(const Page& page);
    void Finish();
    int Count() const { return count_; }

    struct FontInUse;
    struct Glyphs;

private:
    Glyphs* GlyphsOf(const Item& item);

    QPrinter& target_;
    std::unique_ptr<QPainter> painter_;
    int count_ = 0;
    std::vector<std::unique_ptr<Glyphs>> glyphs_;  // by font, for the whole printout
};

}  // namespace printer
