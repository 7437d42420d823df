#pragma once
// Lays a template's lines out in pages through the printer layer: title and
// column heads on every page, group headers and footers with their sums,
// page totals, report totals, page footer. The detail rows are read one at a
// time and each page is handed on as soon as it is finished, so neither the
// rows nor the pages are held. Internal to the engine.

#include "com/variant.h"
#include "printer/document.h"
#include "report/template.h"

#include <QString>
#include <functional>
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
int LayOut(const Template& t, RowSource& detail, const Lookup& lookup, const PageSink& sink);

}  // namespace report
