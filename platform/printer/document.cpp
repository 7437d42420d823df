#include "printer/document.h"

#include "com/error.h"
#include "com/errors.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace printer {

namespace {

const QString kSource = QStringLiteral("Printer");

QPageLayout LayoutOf(const PageSetup& setup) {
    return QPageLayout(QPageSize(setup.size),
                       setup.orientation == vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       setup.margins, QPageLayout::Millimeter);
}

// Lines keep a visible width on any resolution (a device pixel is a hairline
// on a 1200 dpi printer).
constexpr double kPenWidthMm = 0.15;

void DrawItem(QPainter& p, const Item& item, double pxPerMm) {
    auto pt = [pxPerMm](double x, double y) { return QPointF(x * pxPerMm, y * pxPerMm); };
    switch (item.kind) {
        case Item::Text: {
            p.setFont(MakeFont(item.fontName, item.fontSize, item.bold, item.italic));
            p.setPen(item.color);
            const QFontMetricsF fm = p.fontMetrics();
            p.drawText(pt(item.x, item.y) + QPointF(0, fm.ascent()), item.text);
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

double PageSetup::PrintableWidth() const { return LayoutOf(*this).paintRect(QPageLayout::Millimeter).width(); }

double PageSetup::PrintableHeight() const { return LayoutOf(*this).paintRect(QPageLayout::Millimeter).height(); }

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

void Render(const Document& document, QPrinter& target) {
    if (document.IsEmpty()) return;
    target.setFullPage(false);
    QPainter p;
    for (std::size_t i = 0; i < document.pages.size(); ++i) {
        const Page& page = document.pages[i];
        const QPageLayout layout = LayoutOf(page.setup);
        if (i == 0) {
            target.setPageLayout(layout);
            if (!p.begin(&target))
                com::Raise(com::err::PrinterError, kSource, QStringLiteral("No se pudo iniciar la impresión"));
        } else {
            // Each page keeps the orientation it was drawn in; a device that
            // cannot change it mid-job keeps the first one.
            if (!(target.pageLayout() == layout)) target.setPageLayout(layout);
            if (!target.newPage()) {
                p.end();
                com::Raise(com::err::PrinterError, kSource, QStringLiteral("No se pudo pasar a la página siguiente"));
            }
        }
        const double pxPerMm = target.resolution() / 25.4;
        for (const Item& item : page.items) DrawItem(p, item, pxPerMm);
    }
    if (!p.end()) com::Raise(com::err::PrinterError, kSource, QStringLiteral("No se pudo terminar la impresión"));
}

void WritePdf(const Document& document, const QString& path) {
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(path);
    pdf.setCreator(QStringLiteral("QOLTA"));
    Render(document, pdf);
    if (!QFileInfo::exists(path))
        com::Raise(com::err::PrinterError, kSource, QStringLiteral("No se pudo escribir el archivo %1").arg(path));
}

}  // namespace printer
