/*
 * Lays a report template out on pages through a record-only printer. PageMaker reads detail rows
 * and opens and closes group levels as group values change. It prints cells and sums figures as
 * integers, in units of each column's last printed decimal. When a line would not fit, it closes
 * the page with its totals and footer and starts another. With no page sink it only counts pages.
 * Every kEvery pages, PageMarks then keeps the layout state at a row boundary, so LayOutPage can
 * restart from the nearest mark and draw one page. PageCounter runs the counting in steps: Start,
 * Rows as rows arrive, Finish.
 */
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

// Cells in these formats are never cut with "..." in PrintCell.
bool IsNumericFormat(const QString& format) {
    return format == QLatin1String("entero") || format == QLatin1String("numero") || format == QLatin1String("moneda");
}

// The decimals a column prints its figures with; its sums count in units of
// the last of them.
int Places(const Column& c) {
    // "entero" has 0 places, "numero" its own decimals, and every other format, "moneda" included,
    // has 2.
    if (c.format == QLatin1String("entero")) return 0;
    if (c.format == QLatin1String("numero")) return c.decimals;
    return 2;
}

// The conversions (CLng, CDbl, CDate, CBool) may throw com::Error; FormatCell catches it. Null and
// empty values print blank.
QString FormatCellOrThrow(const com::Variant& value, const Column& c) {
    if (value.IsNull() || value.IsEmpty()) return {};
    const QString& f = c.format;
    if (f == QLatin1String("entero")) return QString::number(value.CLng());
    if (f == QLatin1String("numero")) return loc::FormatNumber(value.CDbl(), c.decimals, true);
    if (f == QLatin1String("moneda")) return loc::FormatCurrency(value.CDbl());
    if (f == QLatin1String("fecha")) {
        const QDate d = value.CDate().Date();
        // Years outside four digits go through Qt, because the digit table below holds exactly
        // four year digits.
        if (d.year() < 1000 || d.year() > 9999) return d.toString(QStringLiteral("dd/MM/yyyy"));
        // Every line of a book has its date: written straight, as the format would.
        const int parts[] = {d.day() / 10, d.day() % 10, -1, d.month() / 10, d.month() % 10, -1,
                             d.year() / 1000, d.year() / 100 % 10, d.year() / 10 % 10, d.year() % 10};
        QString out(10, Qt::Uninitialized);
        // A -1 part is a separator. For example, 5 March 2024 gives {0,5,-1,0,3,-1,2,0,2,4}, which
        // is "05/03/2024".
        for (int i = 0; i < 10; ++i) out[i] = parts[i] < 0 ? QLatin1Char('/') : QLatin1Char(char('0' + parts[i]));
        return out;
    }
    if (f == QLatin1String("si_no")) return value.CBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    if (f == QLatin1String("cuit")) {
        const QString digits = value.ToText().trimmed();
        // Only exactly 11 digits are split: "20123456789" becomes "20-12345678-9". Any other text
        // prints trimmed, as it is.
        bool allDigits = digits.size() == 11;
        for (QChar ch : digits) allDigits = allDigits && ch.isDigit();
        if (!allDigits) return digits;
        return digits.left(2) + QLatin1Char('-') + digits.mid(2, 8) + QLatin1Char('-') + digits.right(1);
    }
    return value.ToText();
}

}  // namespace

// Where the layout stood at a row boundary.
struct PageMarks::Mark {
    // A group level open at the mark: its value, rows counted so far and sums.
    struct Open {
        com::Variant value;
        int count = 0;
        std::vector<std::int64_t> sums;
    };
    std::size_t row = 0;  // rows laid out before it
    int page = 1;
    double y = 0;
    int pageLines = 0;
    std::vector<std::int64_t> pageSums;
    std::vector<std::int64_t> totals;
    std::vector<Open> open;
};

PageMarks::PageMarks() = default;
PageMarks::~PageMarks() = default;
PageMarks::PageMarks(PageMarks&&) noexcept = default;
PageMarks& PageMarks::operator=(PageMarks&&) noexcept = default;

// marks_[i] holds the state for page 2 + i*kEvery, so page p restarts from index (p-2)/kEvery, the
// nearest marked page at or before it. Page 1 and pages past the marks get null, and the layout
// then starts from the first row.
const PageMarks::Mark* PageMarks::Before(int page) const {
    if (page < 2) return nullptr;
    const std::size_t i = std::size_t(page - 2) / kEvery;
    return i < marks_.size() ? &marks_[i] : nullptr;
}

class PageMaker {
public:
    // `target`: the one page drawn (0: every page, when there is a sink).
    PageMaker(const Template& t, RowSource& detail, const Lookup& lookup, const PageSink& sink, int target = 0)
        : t_(t), detail_(detail), lookup_(lookup), sink_(bool(sink)), target_(target) {
        // Pages go to the sink as they are recorded; with an empty sink nothing is kept.
        pr_.SetDestinationRecordOnly();
        pr_.SetPageSink(sink);
        pr_.SetScaleMode(printer::vbMillimeters);
        pr_.SetPaperSize(t.page.size);
        pr_.SetMargins(t.page.margins);
        pr_.SetOrientation(t.page.orientation);
        // Read after paper, margins and orientation are set, so it is the printable width in mm.
        width_ = pr_.ScaleWidth();
        double x = 0;
        // Left edges are running sums of widths: widths 30 and 50 give x 0 and 30.
        for (const Column& c : t.columns) {
            columnX_.push_back(x);
            x += c.width;
        }
        for (const Column& c : t.columns) {
            // Field names become row indexes once; a field the query lacks raises through Fail.
            const int i = detail.FieldIndex(c.field);
            if (i < 0) Fail(QStringLiteral("la consulta no da el campo \"%1\" de una columna").arg(c.field));
            columnField_.push_back(i);
        }
        for (const Group& g : t.groups) {
            const int i = detail.FieldIndex(g.field);
            if (i < 0) Fail(QStringLiteral("la consulta no da el campo \"%1\" de un grupo").arg(g.field));
            groupField_.push_back(i);
        }
        // For example, "numero" with 3 decimals gives 1000; Units and SumsAt scale by it.
        for (const Column& c : t.columns) scale_.push_back(std::pow(10.0, Places(c)));
        BodyFont(false);
        // Measured in the body font; "Ag" spans ascender and descender.
        lineHeight_ = pr_.TextHeight(QStringLiteral("Ag"));
        FooterFont();
        // The footer line is one footer-font line plus 1.5 mm above the page's bottom.
        footerTop_ = pr_.ScaleHeight() - pr_.TextHeight(QStringLiteral("Ag")) - 1.5;
        if (t.footer.IsEmpty()) footerTop_ = pr_.ScaleHeight();
        // Lines stop short of the room the page's totals take.
        pageBottom_ = footerTop_ - 1;
        if (t.pageTotals.present) pageBottom_ -= lineHeight_ + 1;
        pageSums_.assign(t.columns.size(), 0);
        totals_.assign(t.columns.size(), 0);
    }

    // The whole layout from its first row; the number of pages.
    int Run(PageMarks* marks) {
        Start(marks);
        Rows();
        return Finish();
    }

    // A layout fed as the rows come: Start, Rows whenever the source has
    // more, Finish once it has them all.
    void Start(PageMarks* marks) {
        marks_ = marks;
        if (marks_) {
            // Cleared so a second Start does not append to earlier marks.
            marks_->marks_.clear();
            marks_->pages_ = 0;
        }
        detail_.Seek(0);
        n_ = 0;
        PageHeader();
    }

    // Lays out the rows the source has past those laid out already. The
    // pages before the one under way are whole.
    void Rows() {
        // Resumes after the rows already laid out, so Rows can be called again as the source
        // grows.
        detail_.Seek(n_);
        RowsToEnd();
        // The page under way may still take rows, so only the ones before it count.
        if (marks_) marks_->pages_ = page_ - 1;
    }

    int Finish() {
        End();
        // Counting, nothing was drawn: the pages are the ones begun.
        pr_.EndDoc();
        // When drawing, the count comes from the recorded document.
        const int pages = sink_ ? pr_.LastDocument().PageCount() : page_;
        if (marks_) marks_->pages_ = page_;
        return pages;
    }

    std::size_t RowsLaidOut() const { return n_; }

    // Only page target_, from the mark before it.
    void RunFrom(const PageMarks::Mark* mark) {
        // With no mark the layout runs from row 0 with the default state. Pages before the target
        // are laid out but not drawn, and Room calls no NewPage while a target is set.
        if (!mark) {
            detail_.Seek(0);
            PageHeader();
        } else {
            detail_.Seek(mark->row);
            n_ = mark->row;
            page_ = mark->page;
            y_ = mark->y;
            pageLines_ = mark->pageLines;
            pageSums_ = mark->pageSums;
            totals_ = mark->totals;
            open_.clear();
            for (const PageMarks::Mark::Open& o : mark->open) open_.push_back({o.value, o.count, o.sums});
        }
        // Room throws PastTarget as soon as the page after the target begins. When the target is
        // the last page, End finishes it instead.
        try {
            RowsToEnd();
            End();
        } catch (const PastTarget&) {
            // The page is whole: the next one has begun.
        }
        pr_.EndDoc();
    }

private:
    struct PastTarget {};

    // Whether what is laid out now is drawn.
    bool Drawing() const { return sink_ && (target_ == 0 || page_ == target_); }

    // Where the layout stands, before the row about to be laid out.
    void Remember() {
        // pending_ is reused for every row; Mark copies it into marks_ only when a marked page
        // begins.
        PageMarks::Mark& m = pending_;
        m.row = n_;
        m.page = page_;
        m.y = y_;
        m.pageLines = pageLines_;
        m.pageSums = pageSums_;
        m.totals = totals_;
        m.open.resize(open_.size());
        for (std::size_t g = 0; g < open_.size(); ++g) {
            m.open[g].value = open_[g].value;
            m.open[g].count = open_[g].count;
            m.open[g].sums = open_[g].sums;
        }
    }

    // The pages begun since the mark was taken start from it; one page in
    // kEvery keeps it.
    void Mark(int pageBefore) {
        // One row can begin several pages, for example through group footers and a header, so
        // every page begun since pageBefore is checked.
        for (int p = pageBefore + 1; p <= page_; ++p)
            if ((p - 2) % PageMarks::kEvery == 0) marks_->marks_.push_back(pending_);
    }

    void RowsToEnd() {
        // Counting: only the groups' texts matter.
        std::vector<bool> texts;
        if (!sink_) {
            // The vector reaches every column and group field index; only group fields are true.
            for (int f : columnField_)
                if (std::size_t(f) >= texts.size()) texts.resize(std::size_t(f) + 1, false);
            for (int f : groupField_) {
                if (std::size_t(f) >= texts.size()) texts.resize(std::size_t(f) + 1, false);
                texts[std::size_t(f)] = true;
            }
            detail_.ReadTexts(&texts);
        }
        // Clears the text setting on every exit, including a PastTarget thrown from Room.
        struct Reset {
            RowSource& d;
            ~Reset() { d.ReadTexts(nullptr); }
        } reset{detail_};
        const std::size_t columns = t_.columns.size();
        for (;;) {
            // Taken before the row, so a restart from this mark lays the row out again.
            if (marks_) Remember();
            const int pageBefore = page_;
            const std::vector<com::Variant>* next = detail_.Next();
            if (!next) break;
            const std::vector<com::Variant>& row = *next;
            ++n_;
            // The first level whose value changed closes itself and every inner level.
            int changed = int(open_.size());
            // With groups A and B, a row that changes only B gives changed = 1: B's footer prints
            // and B reopens with the new value.
            for (int g = 0; g < int(open_.size()); ++g)
                if (!(row[groupField_[g]] == open_[g].value)) {
                    changed = g;
                    break;
                }
            // Innermost level first, so inner footers come before outer ones.
            while (int(open_.size()) > changed) {
                const int g = int(open_.size()) - 1;
                GroupFooter(t_.groups[g], open_[g].value, open_[g].count, open_[g].sums, t_.groups[g].sums);
                open_.pop_back();
            }
            while (int(open_.size()) < int(t_.groups.size())) {
                const int g = int(open_.size());
                // Levels reopen from `changed` inward with this row's value, a count of 0 and zero
                // sums.
                open_.push_back({row[groupField_[g]], 0, Sums(columns, 0)});
                if (!t_.groups[g].header.isEmpty()) {
                    Room(2 * lineHeight_);  // a header is never left alone at a page's foot
                    BodyFont(true);
                    PrintAt(Expand(t_.groups[g].header, &open_[g].value, 0), 0, y_);
                    y_ += lineHeight_;
                }
            }
            // Room may begin a new page and reset y_, so the row prints after it.
            Room(lineHeight_);
            BodyFont(false);
            const bool drawing = Drawing();
            if (drawing) PrintRow(row);
            for (std::size_t c = 0; c < columns; ++c) {
                const std::int64_t amount = Units(row[std::size_t(columnField_[c])], int(c));
                if (amount == 0) continue;
                totals_[c] += amount;
                pageSums_[c] += amount;
                // Each open level gets the amount, so outer groups sum their inner ones.
                for (Open& o : open_) o.sums[c] += amount;
            }
            for (Open& o : open_) ++o.count;
            ++pageLines_;
            y_ += lineHeight_;
            if (marks_ && page_ != pageBefore) Mark(pageBefore);
        }
    }

    // After the last row: the groups' footers, the totals, the last page's foot.
    void End() {
        // Taken before the footers, so a restart from this mark redoes them.
        if (marks_) Remember();
        const int pageBefore = page_;
        while (!open_.empty()) {
            const int g = int(open_.size()) - 1;
            GroupFooter(t_.groups[g], open_[g].value, open_[g].count, open_[g].sums, t_.groups[g].sums);
            open_.pop_back();
        }
        // The report's total stays on the page whose totals close the lines.
        if (t_.totals.present) Room(lineHeight_ + 1);
        // Also resets pageLines_, so a later PageTotals on this page prints nothing twice.
        PageTotals();
        if (t_.totals.present) {
            Rule(0, y_ + 0.5, width_, y_ + 0.5);
            y_ += 1;
            // The report's {CANTIDAD} is every row laid out.
            SumsAt(t_.totals.text, nullptr, int(n_), totals_, t_.totals.sums);
        }
        PageFooter();
        if (marks_ && page_ != pageBefore) Mark(pageBefore);
    }

private:
    // Raises E_FAIL naming the template file; it never returns.
    [[noreturn]] void Fail(const QString& what) const {
        com::Raise(com::err::E_FAIL, kSource, QStringLiteral("Plantilla de informe no válida \"%1\": %2").arg(t_.file, what));
    }

    using Sums = std::vector<std::int64_t>;  // by column, in units of its last printed place

    // Non-numeric values add nothing. A value is rounded to the column's places and then scaled:
    // 3.5 in a 2-place column is 350.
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
        // One point smaller than the body, never below 4.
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
            // The name runs up to the first "}" and is trimmed and upper-cased, so "{ pagina }" is
            // PAGINA.
            const QString name = text.mid(i + 1, close - i - 1).trimmed().toUpper();
            i = close;
            if (name == QLatin1String("PAGINA")) out += QString::number(page_);
            else if (name.startsWith(QLatin1String("PAGINA+"))) out += QString::number(page_ + Offset(name.mid(7).trimmed()));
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
        // Upper-cased first, as Expand does, so names match whatever their case.
        const auto v = lookup_(name.toUpper());
        if (!v) Fail(QStringLiteral("\"%1\" no es un parámetro ni un campo conocido").arg(name));
        return *v;
    }

    // The whole number a page count starts after.
    std::int64_t Offset(const QString& name) const {
        const com::Variant v = Value(name);
        // A null or empty value adds nothing to the page count; a non-integer fails.
        if (v.IsNull() || v.IsEmpty()) return 0;
        try {
            return v.CLng();
        } catch (const com::Error&) {
            Fail(QStringLiteral("\"%1\" no es un número entero").arg(name));
        }
    }

    bool Condition(const QString& condition) const {
        // An empty condition always holds. "!NAME" negates, and null or empty reads as false, so
        // "!X" holds when X is null.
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
        if (!Drawing() || text.isEmpty()) return;
        pr_.SetCurrentX(x);
        pr_.SetCurrentY(y);
        pr_.Print(text);
    }

    double AlignedX(const QString& text, double left, double width, Align align) const {
        switch (align) {
            // A text wider than the cell starts left of `left`.
            case Align::Right: return left + width - pr_.TextWidth(text);
            case Align::Center: return left + (width - pr_.TextWidth(text)) / 2;
            case Align::Left:
            default: return left;
        }
    }

    // Cut with "..." to the room the cell has.
    QString Fit(const QString& text, double room) const {
        // Tries ever shorter prefixes plus "..." and keeps the first that fits. When even one
        // character plus dots is too wide, it returns empty. Trimming keeps a space from preceding
        // the dots.
        if (pr_.TextWidth(text) <= room) return text;
        const QString dots = QStringLiteral("...");
        for (int n = int(text.size()) - 1; n > 0; --n) {
            const QString cut = text.left(n).trimmed() + dots;
            if (pr_.TextWidth(cut) <= room) return cut;
        }
        return {};
    }

    void Rule(double x1, double y1, double x2, double y2) {
        if (Drawing()) pr_.Line(x1, y1, x2, y2);
    }

    void PrintRow(const std::vector<com::Variant>& row) {
        for (int c = 0; c < int(t_.columns.size()); ++c)
            PrintCell(FormatCell(row[std::size_t(columnField_[c])], t_.columns[c]), t_.columns[c], c);
    }

    // A text is cut to its cell; a figure never is.
    void PrintCell(const QString& text, const Column& col, int c) {
        if (!Drawing()) return;
        // The room leaves kCellPadding on each side of the column.
        const double room = col.width - 2 * kCellPadding;
        const QString shown = IsNumericFormat(col.format) ? text : Fit(text, room);
        PrintAt(shown, AlignedX(shown, columnX_[c] + kCellPadding, room, col.align), y_);
    }

    void PageHeader() {
        // y_ restarts at the top of the printable area. Each title line advances by its own height
        // in its own font.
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
            // Captions print as text, so a long caption is cut even over a figure column.
            Column head = t_.columns[c];
            head.format = QStringLiteral("texto");
            PrintCell(head.caption, head, c);
        }
        // Half a mm below the captions, the rule, then 1.5 mm more before the first line.
        y_ += lineHeight_ + 0.5;
        Rule(0, y_, width_, y_);
        y_ += 1.5;
    }

    void PageFooter() {
        // With no footer, footerTop_ sits at the bottom and nothing is drawn.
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
        // A line fits while its end stays at or above pageBottom_. Otherwise the page closes with
        // its totals and footer. With a target, pages are not begun on the printer, and PastTarget
        // is thrown before the next page's header.
        if (y_ + height <= pageBottom_) return;
        PageTotals();
        PageFooter();
        ++page_;
        if (target_ != 0) {
            // Only one page is drawn, and it is over.
            if (page_ > target_) throw PastTarget{};
        } else {
            pr_.NewPage();
        }
        PageHeader();
    }

    // The sums of the lines printed on this page, once, when it has any.
    void PageTotals() {
        // The counter and sums reset even when nothing prints, ready for the next page.
        if (t_.pageTotals.present && pageLines_ > 0) {
            Rule(0, y_ + 0.5, width_, y_ + 0.5);
            y_ += 1;
            SumsAt(t_.pageTotals.text, nullptr, pageLines_, pageSums_, t_.pageTotals.sums);
        }
        pageLines_ = 0;
        pageSums_.assign(t_.columns.size(), 0);
    }

    void SumsLine(const QString& text, const com::Variant* value, int count, const Sums& sums, const QStringList& fields) {
        // SumsAt is called directly for the report's total, whose room End has already reserved.
        Room(lineHeight_);
        SumsAt(text, value, count, sums, fields);
    }

    void SumsAt(const QString& text, const com::Variant* value, int count, const Sums& sums, const QStringList& fields) {
        BodyFont(true);
        // With no group value, {VALOR} expands kNone, so it stays a known name in totals.
        PrintAt(Expand(text, value ? value : &kNone, count), 0, y_);
        for (int c = 0; c < int(t_.columns.size()); ++c) {
            if (!fields.contains(t_.columns[c].field, Qt::CaseInsensitive)) continue;
            Column shown = t_.columns[c];
            // Sums of columns in other formats print as "numero" with the column's places. For
            // example, sum 1234 at scale 100 prints 12.34.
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
        // A group with no footer text and no sums prints nothing, not even the half-line gap.
        if (g.footer.isEmpty() && fields.isEmpty()) return;
        SumsLine(g.footer, &value, count, sums, fields);
        y_ += lineHeight_ / 2;
    }

    inline static const com::Variant kNone{};

    const Template& t_;
    RowSource& detail_;
    const Lookup& lookup_;
    const bool sink_;  // false: the pages are only counted
    const int target_;
    PageMarks* marks_ = nullptr;
    PageMarks::Mark pending_;
    struct Open {
        com::Variant value;
        int count = 0;
        Sums sums;
    };
    // Outermost level first; open_.size() is how many levels are open.
    std::vector<Open> open_;  // one per group level while inside it
    Sums totals_;
    std::size_t n_ = 0;  // rows laid out
    int page_ = 1;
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

// Conversion errors fall back to the value's plain text.
QString FormatCell(const com::Variant& value, const Column& column) {
    try {
        return FormatCellOrThrow(value, column);
    } catch (const com::Error&) {
        // A value that does not read in the column's format shows as it is.
        return value.ToText();
    }
}

// Lays out every page in one pass; with an empty sink it only counts them and fills `marks` when
// given.
int LayOut(const Template& t, RowSource& detail, const Lookup& lookup, const PageSink& sink, PageMarks* marks) {
    PageMaker maker(t, detail, lookup, sink);
    return maker.Run(marks);
}

PageCounter::PageCounter(const Template& t, RowSource& detail, const Lookup& lookup, PageMarks& marks)
    : lookup_(lookup), maker_(std::make_unique<PageMaker>(t, detail, lookup_, PageSink())) {
    maker_->Start(&marks);
}

PageCounter::~PageCounter() = default;

void PageCounter::Rows() { maker_->Rows(); }

int PageCounter::Finish() { return maker_->Finish(); }

std::optional<printer::Page> LayOutPage(const Template& t, RowSource& detail, const Lookup& lookup, const PageMarks& marks,
                                        int page) {
    // Only pages counted into `marks` can be drawn; `marks` must come from a run over the same
    // template and rows.
    if (page < 1 || page > marks.Pages()) return std::nullopt;
    std::optional<printer::Page> out;
    // The maker draws only the target page, so the one page handed to the sink is the answer.
    const PageSink keep = [&out](printer::Page&& p) { out = std::move(p); };
    PageMaker maker(t, detail, lookup, keep, page);
    maker.RunFrom(marks.Before(page));
    return out;
}

}  // namespace report
