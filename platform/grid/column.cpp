/*
 * Columns owns its Column objects by unique_ptr in position order, with position 0 as the heading
 * column, and finds them by position or by a key compared without regard to case. Setters store
 * their value and tell the owning Grilla through ColumnLooksChanged; Add and Remove also call
 * RelayPool and ColumnsChanged on it. Errors are raised with the source "Grilla".
 */
#include "grid/column.h"

#include "com/error.h"
#include "com/errors.h"
#include "grid/grilla.h"

#include <algorithm>

namespace grid {
namespace {

const QString kSource = QStringLiteral("Grilla");

[[noreturn]] void OutOfRange() { com::Raise(com::err::SubscriptOutOfRange, kSource); }

}  // namespace

Column::Column(Grilla* owner, const QString& key) : owner_(owner), key_(key), caption_(key) {
    values_.owner_ = owner;
}

void Column::SetKey(const QString& key) {
    // A match on this same column is allowed, so a key can be set again with different letter
    // case.
    const int other = owner_->Columns().IndexOf(key);
    if (other >= 0 && &owner_->Columns().At(other) != this)
        com::Raise(com::err::InvalidProcedureCall, kSource,
                   QStringLiteral("Ya existe una columna con la clave \"%1\".").arg(key));
    key_ = key;
}

int Column::Position() const {
    const auto& cols = owner_->Columns().columns_;
    for (int i = 0; i < int(cols.size()); ++i)
        if (cols[std::size_t(i)].get() == this) return i;
    return -1;
}

void Column::SetCaption(const QString& caption) {
    caption_ = caption;
    Changed(false);
}

void Column::SetDataType(com::VarType type) {
    type_ = type;
    Changed(false);
}

void Column::SetWidth(int twips) {
    if (twips < 0) com::Raise(com::err::InvalidProcedureCall, kSource, QStringLiteral("Ancho de columna negativo."));
    width_ = twips;
    Changed(true);
}

void Column::SetHidden(bool hidden) {
    hidden_ = hidden;
    Changed(true);
}

// Read-only and, below, the drop-down row count are stored without telling the grid.
void Column::SetReadOnly(bool on) { readOnly_ = on; }

void Column::SetResizable(bool on) {
    resizable_ = on;
    Changed(true);
}

void Column::SetDropDownList(int visibleRows) {
    if (visibleRows < 0)
        com::Raise(com::err::InvalidProcedureCall, kSource, QStringLiteral("Cantidad de filas de la lista negativa."));
    dropDownRows_ = visibleRows;
}

void Column::WidenToValueList() {
    if (!owner_ || hidden_) return;
    int pixels = 0;
    // Example: if 100 pixels turn into a twip count that shows only 99, the loop adds a twip at a
    // time until 100 pixels show.
    for (int i = 0; i < values_.Count(); ++i) pixels = std::max(pixels, owner_->PixelsForCellText(values_.Text(i)));
    // Twips are coarser than pixels on some screens: the width in twips must
    // give back at least the pixels.
    int twips = owner_->PixelsToTwips(pixels);
    while (owner_->TwipsToPixels(twips) < pixels) ++twips;
    // Only a wider need changes the width, and it goes through SetWidth so the grid hears of it.
    if (twips > width_) SetWidth(twips);
}

void Column::Changed(bool) {
    if (owner_) owner_->ColumnLooksChanged(this);
}

Columns::Columns(Grilla* owner) : owner_(owner) {}

Column& Columns::At(int position) {
    if (position < 0 || position >= Count()) OutOfRange();
    return *columns_[std::size_t(position)];
}

const Column& Columns::At(int position) const {
    if (position < 0 || position >= Count()) OutOfRange();
    return *columns_[std::size_t(position)];
}

Column& Columns::At(const QString& key) {
    const int i = IndexOf(key);
    if (i < 0) OutOfRange();
    return *columns_[std::size_t(i)];
}

const Column& Columns::At(const QString& key) const {
    const int i = IndexOf(key);
    if (i < 0) OutOfRange();
    return *columns_[std::size_t(i)];
}

int Columns::IndexOf(const QString& key) const {
    // An empty key never matches, so any number of columns may have one.
    if (key.isEmpty()) return -1;
    for (int i = 0; i < Count(); ++i)
        if (columns_[std::size_t(i)]->key_.compare(key, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

Column& Columns::Add(const QString& key) {
    if (IndexOf(key) >= 0)
        com::Raise(com::err::InvalidProcedureCall, kSource,
                   QStringLiteral("Ya existe una columna con la clave \"%1\".").arg(key));
    columns_.push_back(std::unique_ptr<Column>(new Column(owner_, key)));
    // The column is appended before the grid is told, so RelayPool and ColumnsChanged already see
    // it.
    owner_->RelayPool();
    owner_->ColumnsChanged();
    return *columns_.back();
}

void Columns::Remove(int position) {
    if (position < 1 || position >= Count()) OutOfRange();
    // Grouping is checked before the erase, while IndexOf can still find the column.
    if (owner_->group_ && IndexOf(owner_->group_->ColumnKey()) == position) owner_->group_.reset();
    columns_.erase(columns_.begin() + position);
    // position - 1 counts the removed column from 0 among the data columns.
    owner_->RelayPool(position - 1);
    for (auto& row : owner_->data_) {
        // Cell styles are indexed by position; a row whose list stops before the removed column
        // keeps its list as it is.
        if (row.looks && row.looks->cellStyles.size() > std::size_t(position))
            row.looks->cellStyles.erase(row.looks->cellStyles.begin() + position);
    }
    owner_->ColumnsChanged();
}

void Columns::Remove(const QString& key) {
    const int i = IndexOf(key);
    // i below 1 covers both a missing key (-1) and the heading column (0).
    if (i < 1) OutOfRange();
    Remove(i);
}

}  // namespace grid
