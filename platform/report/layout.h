#pragma once
// Lays a template's lines out in pages through the printer layer: title and
// column heads on every page, group headers and footers with their sums,
// page totals, report totals, page footer. The detail rows are read one at a
// time and each page is handed on as soon as it is finished, so no page is
// held. A counting pass can leave a mark per page (where the layout stood at
// the last row boundary before the page began), from which any one page is
// laid out again alone: a preview draws the pages it shows and no other.
// Internal to the engine.

#include "com/variant.h"
#include "printer/document.h"
#include "report/template.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace report {

// The detail lines, read in order, one at a time.
class RowSource {
public:
    virtual ~RowSource() = default;
    // The position of a field by name (case ignored); -1 when there is none.
    virtual int FieldIndex(const QString& name) const = 0;
    // The next row's values by field position; nullptr past the last row.
    virtual const std::vector<com::Variant>* Next() = 0;
    // The rows read so far, and back or forward to a row (0: the first).
    virtual std::size_t Position() const = 0;
    virtual void Seek(std::size_t row) = 0;
    // Only the texts of these fields are wanted (the others may come back
    // Empty); nullptr: every field's.
    virtual void ReadTexts(const std::vector<bool>* fields) { (void)fields; }
};

// Where the layout stood before each page began, recorded by a counting
// pass: enough to lay out any one page alone.
class PageMarks {
public:
    PageMarks();
    ~PageMarks();
    PageMarks(PageMarks&&) noexcept;
    PageMarks& operator=(PageMarks&&) noexcept;
    int Pages() const { return pages_; }

    struct Mark;
    // The mark page `page` is laid out from: its own or one a few pages
    // before it (the pages between are laid out again, not drawn); nullptr
    // for the first pages.
    const Mark* Before(int page) const;

private:
    friend class PageMaker;
    // A mark is kept for one page in kEvery: a book of any length has few
    // of them, and a page is laid out from at most kEvery - 1 pages before it.
    static constexpr int kEvery = 16;
    std::vector<Mark> marks_;  // for pages 2, 2 + kEvery, ...
    int pages_ = 0;
};

// Where each finished page goes.
using PageSink = std::function<void(printer::Page&& page)>;

// The value of {NAME} in a text (a parameter or ALIAS.field); nothing when
// the name is unknown.
using Lookup = std::function<std::optional<com::Variant>(const QString& name)>;

// The text a cell shows in a column's format.
QString FormatCell(const com::Variant& value, const Column& column);

// Lays the rows out and gives the number of pages. Without a sink the pages
// are only counted: the same page breaks, nothing drawn.
// With `marks`, a counting pass leaves in it what LayOutPage needs.
int LayOut(const Template& t, RowSource& detail, const Lookup& lookup, const PageSink& sink, PageMarks* marks = nullptr);

class PageMaker;

// A counting layout fed while the rows are still being read: each call to
// Rows lays out the rows the source has gained, marking each page as it
// begins (every page before the one under way is then whole and can be laid
// out alone); Finish, once the source has every row, closes the last page.
// The template and the source outlive it.
class PageCounter {
public:
    PageCounter(const Template& t, RowSource& detail, const Lookup& lookup, PageMarks& marks);
    ~PageCounter();
    PageCounter(const PageCounter&) = delete;
    PageCounter& operator=(const PageCounter&) = delete;
    void Rows();
    // The number of pages.
    int Finish();

private:
    Lookup lookup_;
    std::unique_ptr<PageMaker> maker_;
};

// Page `page` (from 1) of the layout that left `marks`, exactly as the whole
// layout draws it; nothing past the last page.
std::optional<printer::Page> LayOutPage(const Template& t, RowSource& detail, const Lookup& lookup, const PageMarks& marks,
                                        int page);

}  // namespace report
