#include "report/layout.h"

#include "com/error.h"
#include "com/errors.h"
#include "com/redondeo.h"
#include "locale/separadores.h"
#include "printer/printer.h"

#include <QDateTime>
#include <cmath>

namespace report {

namespace {

constexpr double kCellPadding = 1.0;  // mm on each side of a cell's text

bool IsNumericFormat(const QString& format) {
    return format == QLatin1String("entero") || format == QLatin1String("numero") || format == QLatin1String("moneda");
}

// The decimals a column prints its figures with; its sums count in units of
// the last of them.
int Places(const Column& c) {
    if (c.format == QLatin1String("entero")) return 0;
    if (c.format == QLatin1String("numero")) return c.decimals;
    return 2;
}

QString FormatCellOrThrow(const com::Variant& value, const Column& c) {
    if (value.IsNull() || value.IsEmpty()) return {};
    const QString& f = c.format;
    if (f == QLatin1String("entero")) return QString::number(value.CLng());
    if (f == QLatin1String("numero")) return loc::FormatNumber(value.CDbl(), c.decimals, true);
    if (f == QLatin1String("moneda")) return loc::FormatCurrency(value.CDbl());
    if (f == QLatin1String("fecha")) return value.CDate().Date().toString(QStringLiteral("dd/MM/yyyy"));
    if (f == QLatin1String("si_no")) return value.CBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    if (f == QLatin1String("cuit")) {
        const QString digits = value.ToText().trimmed();
        bool allDigits = digits.size() == 11;
        for (QChar ch : digits) allDigits = allDigits && ch.isDigit();
        if (!allDigits) return digits;
        return digits.left(2) + QLatin1Char('-') + digits.mid(2, 8) + QLatin1Char('-') + digits.right(1);
    }
    return value.ToText();
}

class PageMaker {
public:
    PageMaker(const Template& t, RowSource& detail, const Lookup& lookup, const PageSink& sink)
        : t_(t), detail_(detail), lookup_(lookup), drawing_(bool(sink)) {
        pr_.SetDestinationRecordOnly();
        pr_.SetPageSink(sink);
        pr_.SetScaleMode(printer::vbMillimeters);
        pr_.SetPaperSize(t.page.size);
        pr_.SetMargins(t.page.margins);
        pr_.SetOrientation(t.page.orientation);
        width_ = pr_.ScaleWidth();
        double x = 0;
        for (const Column& c : t.columns) {
            columnX_.push_back(x);
            x += c.width;
        }
        for (const Column& c : t.columns) {
            const int i = detail.FieldIndex(c.field);
            if (i < 0) Fail(QStringLiteral("la consulta no da el campo \"%1\" de una columna").arg(c.field));
            columnField_.push_back(i);
        }
        for (const Group& g : t.groups) {
            const int i = detail.FieldIndex(g.field);
            if (i < 0) Fail(QStringLiteral("la consulta no da el campo \"%1\" de un grupo").arg(g.field));
            groupField_.push_back(i);
        }
        for (const Column& c : t.columns) scale_.push_back(std::pow(10.0, Places(c)));
        BodyFont(false);
        lineHeight_ = pr_.TextHeight(QStringLiteral("Ag"));
        FooterFont();
        footerTop_ = pr_.ScaleHeight() - pr_.TextHeight(QStringLiteral("Ag")) - 1.5;
        if (t.footer.IsEmpty()) footerTop_ = pr_.ScaleHeight();
        // Lines stop short of the room the page's totals take.
        pageBottom_ = footerTop_ - 1;
        if (t.pageTotals.present) pageBottom_ -= lineHeight_ + 1;
        pageSums_.assign(t.columns.size(), 0);
    }

    int Run() {
        struct Open {
            com::Variant value;
            int count = 0;
            Sums sums;
        };
        std::vector<Open> open;  // one per group level while inside it
        Sums totals(t_.columns.size(), 0);
        int n = 0;

        PageHeader();
        while (const std::vector<com::Variant>* next = detail_.Next()) {
            const std::vector<com::Variant>& row = *next;
            ++n;
            // The first level whose value changed closes itself and every inner level.
            int changed = int(open.size());
            for (int g = 0; g < int(open.size()); ++g)
                if (!(row[groupField_[g]] == open[g].value)) {
                    changed = g;
                    break;
                }
            while (int(open.size()) > changed) {
                const int g = int(open.size()) - 1;
                GroupFooter(t_.groups[g], open[g].value, open[g].count, open[g].sums, t_.groups[g].sums);
                open.pop_back();
            }
            while (int(open.size()) < int(t_.groups.size())) {
                const int g = int(open.size());
                open.push_back({row[groupField_[g]], 0, Sums(t_.columns.size(), 0)});
                if (!t_.groups[g].header.isEmpty()) {
                    Room(2 * lineHeight_);  // a header is never left alone at a page's foot
                    BodyFont(true);
                    PrintAt(Expand(t_.groups[g].header, &open[g].value, 0), 0, y_);
                    y_ += lineHeight_;
                }
            }
            Room(lineHeight_);
            BodyFont(false);
            for (int c = 0; c < int(t_.columns.size()); ++c) {
                const com::Variant& v = row[columnField_[c]];
                if (drawing_) PrintCell(FormatCell(v, t_.columns[c]), t_.columns[c], c);
                const std::int64_t amount = Units(v, c);
                totals[c] += amount;
                pageSums_[c] += amount;
                for (Open& o : open) o.sums[c] += amount;
            }
            for (Open& o : open) ++o.count;
            ++pageLines_;
            y_ += lineHeight_;
        }
        while (!open.empty()) {
            const int g = int(open.size()) - 1;
            GroupFooter(t_.groups[g], open[g].value, open[g].count, open[g].sums, t_.groups[g].sums);
            open.pop_back();
        }
        // The report's total stays on the page whose totals close the lines.
        if (t_.totals.present) Room(lineHeight_ + 1);
        PageTotals();
        if (t_.totals.present) {
            Rule(0, y_ + 0.5, width_, y_ + 0.5);
            y_ += 1;
            SumsAt(t_.totals.text, nullptr, n, totals, t_.totals.sums);
        }
        PageFooter();
        // Counting, nothing was drawn: the pages are the ones begun.
        const int begun = pr_.Page();
        pr_.EndDoc();
        return drawing_ ? pr_.LastDocument().PageCount() : begun;
    }

private:
    [[noreturn]] void Fail(const QString& what) const {
        com::Raise(com::err::E_FAIL, kSource, QStringLiteral("Plantilla de informe no válida \"%1\": %2").arg(t_.file, what));
    }

    using Sums = std::vector<std::int64_t>;  // by column, in units of its last printed place

    std::int64_t Units(const com::Variant& v, int c) const {
        if (!v.IsInteger() && !v.IsDouble()) return 0;
        return std::llround(com::Redondear(v.CDbl(), Places(t_.columns[c])) * scale_[c]);
    }

    void BodyFont(bool bold) {
        pr_.SetFontName(t_.fontName);
        pr_.SetFontSize(t_.fontSize);
        pr_.SetFontBold(bold);
        pr_.SetFontItalic(false);
    }

    void FooterFont() {
        pr_.SetFontName(t_.fontName);
        pr_.SetFontSize(std::max(4.0, t_.fontSize - 1));
        pr_.SetFontBold(false);
        pr_.SetFontItalic(true);
    }

    // {NAME} values; `group` gives {VALOR} and {CANTIDAD} in groups and totals.
    QString Expand(const QString& text, const com::Variant* group, int count) const {
        QString out;
        for (int i = 0; i < text.size(); ++i) {
            const QChar ch = text.at(i);
            if (ch == QLatin1Char('{') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('{')) {
                out += ch;
                ++i;
                continue;
            }
            if (ch == QLatin1Char('}') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('}')) {
                out += ch;
                ++i;
                continue;
            }
            if (ch != QLatin1Char('{')) {
                out += ch;
                continue;
            }
            const int close = text.indexOf(QLatin1Char('}'), i + 1);
            if (close < 0) Fail(QStringLiteral("falta \"}\" en \"%1\"").arg(text));
            const QString name = text.mid(i + 1, close - i - 1).trimmed().toUpper();
            i = close;
            if (name == QLatin1String("PAGINA")) out += QString::number(pr_.Page());
            else if (name.startsWith(QLatin1String("PAGINA+"))) out += QString::number(pr_.Page() + Offset(name.mid(7).trimmed()));
            else if (name == QLatin1String("FECHA")) out += QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
            else if (name == QLatin1String("HORA")) out += QTime::currentTime().toString(QStringLiteral("HH:mm"));
            else if (name == QLatin1String("VALOR") && group) out += group->ToText();
            else if (name == QLatin1String("CANTIDAD") && group) out += QString::number(count);
            else if (name == QLatin1String("CANTIDAD")) out += QString::number(count);
            else if (const auto v = lookup_(name)) out += v->ToText();
            else Fail(QStringLiteral("\"{%1}\" no es un parámetro ni un campo conocido").arg(name));
        }
        return out;
    }

    com::Variant Value(const QString& name) const {
        const auto v = lookup_(name.toUpper());
        if (!v) Fail(QStringLiteral("\"%1\" no es un parámetro ni un campo conocido").arg(name));
        return *v;
    }

    // The whole number a page count starts after.
    std::int64_t Offset(const QString& name) const {
        const com::Variant v = Value(name);
        if (v.IsNull() || v.IsEmpty()) return 0;
        try {
            return v.CLng();
        } catch (const com::Error&) {
            Fail(QStringLiteral("\"%1\" no es un número entero").arg(name));
        }
    }

    bool Condition(const QString& condition) const {
        if (condition.isEmpty()) return true;
        const bool negated = condition.startsWith(QLatin1Char('!'));
        const com::Variant v = Value(negated ? condition.mid(1).trimmed() : condition);
        bool on = false;
        try {
            on = !v.IsNull() && !v.IsEmpty() && v.CBool();
        } catch (const com::Error&) {
            Fail(QStringLiteral("\"%1\" no es un valor lógico").arg(condition));
        }
        return on != negated;
    }

    void PrintAt(const QString& text, double x, double y) {
        if (!drawing_ || text.isEmpty()) return;
        pr_.SetCurrentX(x);
        pr_.SetCurrentY(y);
        pr_.Print(text);
    }

    double AlignedX(const QString& text, double left, double width, Align align) const {
        switch (align) {
            case Align::Right: return left + width - pr_.TextWidth(text);
            case Align::Center: return left + (width - pr_.TextWidth(text)) / 2;
            case Align::Left:
            default: return left;
        }
    }

    // Cut with "..." to the room the cell has.
    QString Fit(const QString& text, double room) const {
        if (pr_.TextWidth(text) <= room) return text;
        const QString dots = QStringLiteral("...");
        for (int n = int(text.size()) - 1; n > 0; --n) {
            const QString cut = text.left(n).trimmed() + dots;
            if (pr_.TextWidth(cut) <= room) return cut;
        }
        return {};
    }

    void Rule(double x1, double y1, double x2, double y2) {
        if (drawing_) pr_.Line(x1, y1, x2, y2);
    }

    // A text is cut to its cell; a figure never is.
    void PrintCell(const QString& text, const Column& col, int c) {
        if (!drawing_) return;
        const double room = col.width - 2 * kCellPadding;
        const QString shown = IsNumericFormat(col.format) ? text : Fit(text, room);
        PrintAt(shown, AlignedX(shown, columnX_[c] + kCellPadding, room, col.align), y_);
    }

    void PageHeader() {
        y_ = 0;
        for (const TextLine& line : t_.title) {
            if (!Condition(line.condition)) continue;
            pr_.SetFontName(t_.fontName);
            pr_.SetFontSize(line.size > 0 ? line.size : t_.fontSize);
            pr_.SetFontBold(line.bold);
            pr_.SetFontItalic(line.italic);
            const QString text = Expand(line.text, nullptr, 0);
            const double h = pr_.TextHeight(text);
            PrintAt(text, AlignedX(text, 0, width_, line.align), y_);
            y_ += h;
        }
        if (!t_.title.isEmpty()) y_ += 2;
        BodyFont(true);
        for (int c = 0; c < int(t_.columns.size()); ++c) {
            Column head = t_.columns[c];
            head.format = QStringLiteral("texto");
            PrintCell(head.caption, head, c);
        }
        y_ += lineHeight_ + 0.5;
        Rule(0, y_, width_, y_);
        y_ += 1.5;
    }

    void PageFooter() {
        if (t_.footer.IsEmpty()) return;
        Rule(0, footerTop_, width_, footerTop_);
        FooterFont();
        const double y = footerTop_ + 0.8;
        const QString left = Expand(t_.footer.left, nullptr, 0);
        const QString center = Expand(t_.footer.center, nullptr, 0);
        const QString right = Expand(t_.footer.right, nullptr, 0);
        PrintAt(left, 0, y);
        PrintAt(center, AlignedX(center, 0, width_, Align::Center), y);
        PrintAt(right, AlignedX(right, 0, width_, Align::Right), y);
    }

    // Room for `height` more mm above the page's totals and footer, or a new page.
    void Room(double height) {
        if (y_ + height <= pageBottom_) return;
        PageTotals();
        PageFooter();
        pr_.NewPage();
        PageHeader();
    }

    // The sums of the lines printed on this page, once, when it has any.
    void PageTotals() {
        if (t_.pageTotals.present && pageLines_ > 0) {
            Rule(0, y_ + 0.5, width_, y_ + 0.5);
            y_ += 1;
            SumsAt(t_.pageTotals.text, nullptr, pageLines_, pageSums_, t_.pageTotals.sums);
        }
        pageLines_ = 0;
        pageSums_.assign(t_.columns.size(), 0);
    }

    void SumsLine(const QString& text, const com::Variant* value, int count, const Sums& sums, const QStringList& fields) {
        Room(lineHeight_);
        SumsAt(text, value, count, sums, fields);
    }

    void SumsAt(const QString& text, const com::Variant* value, int count, const Sums& sums, const QStringList& fields) {
        BodyFont(true);
        PrintAt(Expand(text, value ? value : &kNone, count), 0, y_);
        for (int c = 0; c < int(t_.columns.size()); ++c) {
            if (!fields.contains(t_.columns[c].field, Qt::CaseInsensitive)) continue;
            Column shown = t_.columns[c];
            if (shown.format != QLatin1String("moneda") && shown.format != QLatin1String("entero")) {
                shown.format = QStringLiteral("numero");
                shown.decimals = Places(t_.columns[c]);
            }
            PrintCell(FormatCell(double(sums[c]) / scale_[c], shown), shown, c);
        }
        y_ += lineHeight_;
        BodyFont(false);
    }

    void GroupFooter(const Group& g, const com::Variant& value, int count, const Sums& sums, const QStringList& fields) {
        if (g.footer.isEmpty() && fields.isEmpty()) return;
        SumsLine(g.footer, &value, count, sums, fields);
        y_ += lineHeight_ / 2;
    }

    inline static const com::Variant kNone{};

    const Template& t_;
    RowSource& detail_;
    const Lookup& lookup_;
    const bool drawing_;  // false: the pages are only counted
    printer::Printer pr_;
    double width_ = 0;
    double lineHeight_ = 0;
    double footerTop_ = 0;
    double pageBottom_ = 0;  // lowest place a line may end
    double y_ = 0;
    int pageLines_ = 0;      // detail lines on the current page
    Sums pageSums_;
    std::vector<double> scale_;  // by column: 10 to its printed decimals
    std::vector<double> columnX_;
    std::vector<int> columnField_;
    std::vector<int> groupField_;
};

}  // namespace

QString FormatCell(const com::Variant& value, const Column& column) {
    try {
        return FormatCellOrThrow(value, column);
    } catch (const com::Error&) {
        // A value that does not read in the column's format shows as it is.
        return value.ToText();
    }
}

int LayOut(const Template& t, RowSource& detail, const Lookup& lookup, const PageSink& sink) {
    PageMaker maker(t, detail, lookup, sink);
    return maker.Run();
}

}  // namespace report
