#pragma once
// Lays a template's lines out in pages through the printer layer: title and
// column heads on every page, group headers and footers with their sums,
// page totals, report totals, page footer. Internal to the engine.

#include "com/variant.h"
#include "printer/document.h"
#include "report/template.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace report {

struct Rows {
    QStringList fields;                            // upper case
    std::vector<std::vector<com::Variant>> rows;
    int FieldIndex(const QString& name) const { return int(fields.indexOf(name.toUpper())); }
};

// The value of {NAME} in a text (a parameter or ALIAS.field); nothing when
// the name is unknown.
using Lookup = std::function<std::optional<com::Variant>(const QString& name)>;

// The text a cell shows in a column's format.
QString FormatCell(const com::Variant& value, const Column& column);

printer::Document LayOut(const Template& t, const Rows& detail, const Lookup& lookup);

}  // namespace report
