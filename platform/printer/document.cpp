#include "printer/document.h"

#include "com/error.h"
#include "com/errors.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace printer {

namespace {

const QString kSource = QStringLiteral("Printer");

// Lines keep a visible width on any resolution (a device pixel is a hairline
// on a 1200 dpi printer).
constexpr double kPenWidthMm = 0.15;

}  // namespace

// The font a page writer last set on its painter: a page's texts mostly
// share one, and setting it again for each would measure it again.
struct PageWriter::FontInUse {
    bool set = false;
    QString name;
    double size = 0;
    bool bold = false;
    bool italic = false;
    double ascent = 0;
};

// The glyphs and advances of the Latin-1 characters in one font, as the
// printout's device draws them: a book's line goes out as one run of
// glyphs per font instead of one shaped text per cell. Kerning is off, so
// each glyph stands where shaping the text would put it.
struct PageWriter::Glyphs {
    QString name;
    double size = 0;
    bool bold = false;
    bool italic = false;
    QRawFont raw;
    bool joinsF = false;  // the font joins "f" with the next letter: such texts are shaped
    std::array<quint32, 256> index{};
    std::array<double, 256> advance{};  // < 0: not looked up yet

    // Whether the character has a glyph of its own here; its index and advance.
    bool Of(char16_t u, quint32& glyph, double& width) {
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0xAD || u > 0xFF || (joinsF && u == u'f')) return false;
        if (advance[u] < 0) {
            const QChar c(u);
            quint32 g = 0;
            int n = 1;
            if (!raw.glyphIndexesForChars(&c, 1, &g, &n) || n != 1) g = 0;
            QPointF a;
            if (g != 0) raw.advancesForGlyphIndexes(&g, &a, 1);
            index[u] = g;
            advance[u] = g != 0 ? a.x() : 0;
        }
        glyph = index[u];
        width = advance[u];
        return glyph != 0;
    }
};

namespace {

void DrawItem(QPainter& p, const Item& item, double pxPerMm, PageWriter::FontInUse& font) {
    auto pt = [pxPerMm](double x, double y) { return QPointF(x * pxPerMm, y * pxPerMm); };
    switch (item.kind) {
        case Item::Text: {
            if (!font.set || font.name != item.fontName || font.size != item.fontSize || font.bold != item.bold ||
                font.italic != item.italic) {
                p.setFont(MakeFont(item.fontName, item.fontSize, item.bold, item.italic));
                font = {true, item.fontName, item.fontSize, item.bold, item.italic, static_cast<double>(p.fontMetrics().ascent())};
            }
            p.setPen(item.color);
            p.drawText(pt(item.x, item.y) + QPointF(0, font.ascent), item.text);
            break;
        }
        case Item::Line:
        case Item::Box: {
            QPen pen(item.color);
            pen.setWidthF(kPenWidthMm * pxPerMm);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            if (item.kind == Item::Line)
                p.drawLine(pt(item.x, item.y), pt(item.x2, item.y2));
            else
                p.drawRect(QRectF(pt(item.x, item.y), pt(item.x2, item.y2)).normalized());
            break;
        }
        case Item::Picture:
            p.drawImage(QRectF(pt(item.x, item.y), pt(item.x2, item.y2)), item.image);
            break;
    }
}

}  // namespace

QPageLayout PageLayoutOf(const PageSetup& setup) {
    return QPageLayout(QPageSize(setup.size),
                       setup.orientation == vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       setup.margins, QPageLayout::Millimeter);
}

void DrawPage(QPainter& painter, const Page& page) {
    const double pxPerMm = painter.device()->logicalDpiX() / 25.4;
    PageWriter::FontInUse font;
    for (const Item& item : page.items) DrawItem(painter, item, pxPerMm, font);
}

double PageSetup::PrintableWidth() const { return PageLayoutOf(*this).paintRect(QPageLayout::Millimeter).width(); }

double PageSetup::PrintableHeight() const { return PageLayoutOf(*this).paintRect(QPageLayout::Millimeter).height(); }

std::vector<const Item*> Page::Items(Item::Kind kind) const {
    std::vector<const Item*> out;
    for (const Item& i : items)
        if (i.kind == kind) out.push_back(&i);
    return out;
}

QStringList Page::Texts() const {
    QStringList out;
    for (const Item* i : Items(Item::Text)) out << i->text;
    return out;
}

const Item* Page::FindText(const QString& text) const {
    for (const Item& i : items)
        if (i.kind == Item::Text && i.text == text) return &i;
    return nullptr;
}

QFont MakeFont(const QString& name, double points, bool bold, bool italic) {
    // The dot-matrix printers' font is a narrow sans serif the layouts were
    // measured in; where it is missing, the Arial-metric sans stands in for it
    // rather than whatever wide default the system would pick.
    static const bool sustituida = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
        return true;
    }();
    (void)sustituida;
    QFont f(name);
    f.setPointSizeF(points > 0 ? points : 10);
    f.setBold(bold);
    f.setItalic(italic);
    // Kerning would make a text's drawn width differ from the width measured
    // in fragments by callers that place texts side by side.
    f.setKerning(false);
    return f;
}

PageWriter::PageWriter(QPrinter& target) : target_(target) {}

PageWriter::Glyphs* PageWriter::GlyphsOf(const Item& item) {
    for (const std::unique_ptr<Glyphs>& g : glyphs_)
        if (g->name == item.fontName && g->size == item.fontSize && g->bold == item.bold && g->italic == item.italic) return g.get();
    auto g = std::make_unique<Glyphs>();
    g->name = item.fontName;
    g->size = item.fontSize;
    g->bold = item.bold;
    g->italic = item.italic;
    // The painter's font is the one resolved for the device.
    g->raw = QRawFont::fromFont(painter_->font());
    g->advance.fill(-1);
    const QFontMetricsF fm(painter_->font(), &target_);
    const double f = fm.horizontalAdvance(QLatin1Char('f'));
    for (const char* pair : {"fi", "fl", "ff", "ft", "fj", "fb", "fh", "fk"})
        if (fm.horizontalAdvance(QLatin1String(pair)) != f + fm.horizontalAdvance(QLatin1Char(pair[1]))) g->joinsF = true;
    if (!g->raw.isValid()) g->joinsF = true;
    glyphs_.push_back(std::move(g));
    return glyphs_.back().get();
}

PageWriter::~PageWriter() {
    glyphs_.clear();
    if (painter_ && painter_->isActive()) painter_->end();
}

void PageWriter::Add(const Page& page) {
    const QPageLayout layout = PageLayoutOf(page.setup);
    if (count_ == 0) {
        target_.setFullPage(false);
        target_.setPageLayout(layout);
        painter_ = std::make_unique<QPainter>();
        if (!painter_->begin(&target_))
            com::Raise(com::err::PrinterError, kSource, QStringLiteral("No se pudo iniciar la impresión"));
    } else {
        // Each page keeps the orientation it was drawn in; a device that
        // cannot change it mid-job keeps the first one.
        if (!(target_.pageLayout() == layout)) target_.setPageLayout(layout);
        if (!target_.newPage()) {
            painter_->end();
            com::Raise(com::err::PrinterError, kSource, QStringLiteral("No se pudo pasar a la página siguiente"));
        }
    }
    ++count_;
    const double pxPerMm = target_.resolution() / 25.4;
    QPainter& p = *painter_;
    // Each page sets its fonts afresh.
    FontInUse font;
    Glyphs* glyphs = nullptr;
    // The texts of one line in one font and colour, as one run of glyphs.
    QList<quint32> indexes;
    QList<QPointF> positions;
    double runY = 0;
    QColor runColor;
    const auto flush = [&] {
        if (indexes.isEmpty()) return;
        QGlyphRun run;
        run.setRawFont(glyphs->raw);
        run.setGlyphIndexes(indexes);
        run.setPositions(positions);
        p.setPen(runColor);
        p.drawGlyphRun(QPointF(0, 0), run);
        indexes.clear();
        positions.clear();
    };
    for (const Item& item : page.items) {
        if (item.kind != Item::Text) {
            flush();
            DrawItem(p, item, pxPerMm, font);
            continue;
        }
        if (!font.set || font.name != item.fontName || font.size != item.fontSize || font.bold != item.bold || font.italic != item.italic) {
            flush();
            p.setFont(MakeFont(item.fontName, item.fontSize, item.bold, item.italic));
            font = {true, item.fontName, item.fontSize, item.bold, item.italic, static_cast<double>(p.fontMetrics().ascent())};
            glyphs = GlyphsOf(item);
        }
        if (item.y != runY || item.color != runColor) flush();
        const QPointF origin = QPointF(item.x * pxPerMm, item.y * pxPerMm) + QPointF(0, font.ascent);
        const qsizetype mark = indexes.size();
        double x = origin.x();
        bool whole = true;
        for (const QChar c : item.text) {
            quint32 g = 0;
            double width = 0;
            if (!glyphs->Of(c.unicode(), g, width)) {
                whole = false;
                break;
            }
            indexes.append(g);
            positions.append(QPointF(x, origin.y()));
            x += width;
        }
        if (!whole) {
            // Shaped as a text of its own.
            indexes.resize(mark);
            positions.resize(mark);
            flush();
            p.setPen(item.color);
            p.drawText(origin, item.text);
            continue;
        }
        runY = item.y;
        runColor = item.color;
    }
    flush();
}

void PageWriter::Finish() {
    if (!painter_) return;
    if (!painter_->end()) com::Raise(com::err::PrinterError, kSource, QStringLiteral("No se pudo terminar la impresión"));
}

}  // namespace printer
