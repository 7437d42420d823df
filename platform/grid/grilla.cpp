/*
 * Implements the grid widget: its cells, rows, styles and group rows, and how data rows are stored
 * and shown. Data rows sit in data_, each with an id and a slot in pool_. Freed slots are reused,
 * and the pool is laid out again when most of it is free. Grid row 0 is the heading, and body row
 * r is grid row r. When a group is set, Rebuild lays out group header, data and footer rows lazily
 * under bodyDirty_. Changes reach the view through CellUpdated, RowsWritten, RowsReset and the
 * model's insert and remove brackets, all skipped while a reset bracket is open (SetRedraw off).
 * User edits go through CanEditCell, BeforeEdit and UserCommit with ValidateEdit and the
 * after-events.
 */
#include "grid/grilla.h"

#include "com/error.h"
#include "com/errors.h"
#include "grid/gridview.h"
#include "locale/separadores.h"
#include "ui/mensajes.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

namespace grid {
namespace {

const QString kSource = QStringLiteral("Grilla");

// Raises SubscriptOutOfRange with the grid's source name and never returns, so callers need no
// code after it.
[[noreturn]] void OutOfRange() { com::Raise(com::err::SubscriptOutOfRange, kSource); }

[[noreturn]] void NotAllowed(const QString& what) { com::Raise(com::err::InvalidProcedureCall, kSource, what); }

// Currency counts as numeric here; Date and Boolean do not.
bool IsNumericType(com::VarType t) {
    using com::VarType;
    return t == VarType::Integer || t == VarType::Long || t == VarType::Single || t == VarType::Double ||
           t == VarType::Currency;
}

// A number of a value that holds one (a number or a text that reads as one).
std::optional<double> NumberOf(const com::Variant& v) {
    // Any value that is neither a number nor text gives no number. Text that loc::ParseNumber
    // cannot read also gives none.
    if (v.IsNumber()) return v.CDbl();
    if (v.IsText()) return loc::ParseNumber(v.TextValue());
    return std::nullopt;
}

// Group key of a value: numbers by value, everything else by its text.
QString GroupKey(const com::Variant& v) {
    // The prefixes keep kinds apart: the number 5 keys as "n:5" and the text "5" as "t:5", so they
    // fall into different groups. All empty and null values share one group, and so do all arrays.
    // With 17 significant digits, distinct doubles keep distinct keys.
    if (v.IsEmpty() || v.IsNull()) return QStringLiteral("e:");
    if (v.IsNumber()) return QStringLiteral("n:") + QString::number(v.CDbl(), 'g', 17);
    if (v.IsArray()) return QStringLiteral("a:");
    return QStringLiteral("t:") + v.ToText();
}

// Count counts every value that is neither empty nor null, numeric or not; Sum, Minimum, Maximum
// and Average use only the values that give a number. Example: {3, "x", empty, "7"} with "7"
// readable gives count 3, sum 10, min 3, max 7, average 5.
com::Variant Calculate(CalcKind kind, const std::vector<com::Variant>& values) {
    int count = 0;
    int numbers = 0;
    double sum = 0, min = 0, max = 0;
    for (const com::Variant& v : values) {
        if (v.IsEmpty() || v.IsNull()) continue;
        ++count;
        const auto n = NumberOf(v);
        if (!n) continue;
        // The first number seeds both bounds, so a starting 0 is never taken as the minimum or
        // maximum.
        if (numbers == 0 || *n < min) min = *n;
        if (numbers == 0 || *n > max) max = *n;
        sum += *n;
        ++numbers;
    }
    switch (kind) {
        case CalcKind::Count: return com::Variant(count);
        case CalcKind::Sum: return com::Variant(sum);
        // With no numbers, Sum still gives 0, while Minimum, Maximum and Average give an empty
        // Variant.
        case CalcKind::Minimum: return numbers ? com::Variant(min) : com::Variant();
        case CalcKind::Maximum: return numbers ? com::Variant(max) : com::Variant();
        case CalcKind::Average: return numbers ? com::Variant(sum / numbers) : com::Variant();
    }
    return {};
}

}  // namespace

// The colour is packed with red in the low byte: 0x0000FF gives red 255, green 0, blue 0. A
// negative value gives a default-constructed, invalid QColor.
QColor ToQColor(std::int32_t rgb) {
    if (rgb < 0) return {};
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

void Style::SetBackColor(std::int32_t rgb) {
    back_ = rgb;
    Changed();
}
void Style::SetForeColor(std::int32_t rgb) {
    fore_ = rgb;
    Changed();
}
void Style::SetBold(bool bold) {
    bold_ = bold;
    Changed();
}
// Every setter ends here, so a style owned by a grid repaints that grid's viewport; a style with
// no owner only holds its values.
void Style::Changed() {
    if (owner_) owner_->LooksChanged();
}

// ---- Cell, Row, Rows, DataArray ---------------------------------------------

com::Variant Cell::Value() const { return grid_->ValueAt(row_, col_); }

// Goes through StoreValue, which checks the cell and refuses group rows.
void Cell::SetValue(const com::Variant& value) { grid_->StoreValue(row_, col_, value); }

QString Cell::Text() const {
    grid_->CheckCell(row_, col_);
    // While the current cell's editor is open, Text gives what is being typed, not the stored
    // value.
    if (grid_->IsEditing() && row_ == grid_->curRow_ && col_ == grid_->curCol_) return grid_->EditText();
    return grid_->TextAt(row_, col_);
}

// A data row's cell gets its own style on first request, growing cellStyles up to the column.
// Example: column 3 on a row with no cell styles resizes the vector to 4, and only entry 3 gets a
// Style. Heading and group rows hand back their row's shared style.
Style& Cell::Style() {
    grid_->CheckCell(row_, col_);
    if (row_ > 0) {
        const auto& b = grid_->Body(row_);
        if (b.type == RowType::Data) {
            auto& styles = grid_->Looks(grid_->Data(b.index)).cellStyles;
            if (styles.size() <= std::size_t(col_)) styles.resize(std::size_t(col_) + 1);
            auto& style = styles[std::size_t(col_)];
            if (!style) {
                style = std::make_unique<grid::Style>();
                // The owner is set so changes to the new style repaint the grid.
                style->owner_ = grid_;
            }
            return *style;
        }
    }
    return grid_->Rows().At(row_).Style();
}

RowType Row::Type() const {
    // Position 0 is the heading; every other position is read from the body layout.
    if (position_ == 0) return RowType::Heading;
    return grid_->Body(position_).type;
}

int Row::DataRowNumber() const {
    if (position_ == 0) return 0;
    const auto& b = grid_->Body(position_);
    // One-based data row number, or 0 for the heading and for group rows.
    return b.type == RowType::Data ? b.index + 1 : 0;
}

Style& Row::Style() {
    switch (Type()) {
        case RowType::Data: return grid_->Looks(grid_->Data(grid_->Body(position_).index)).style;
        // Group rows share the named styles set up in the constructor; the heading row uses
        // "Heading", which Styles creates on first use.
        case RowType::GroupHeader: return grid_->Styles(QStringLiteral("GroupHeader"));
        case RowType::GroupFooter: return grid_->Styles(QStringLiteral("GroupFooter"));
        case RowType::Heading: break;
    }
    return grid_->Styles(QStringLiteral("Heading"));
}

bool Row::Editable() const {
    if (Type() != RowType::Data) return false;
    return grid_->Data(grid_->Body(position_).index).editable;
}

void Row::SetEditable(bool on) {
    if (Type() != RowType::Data) NotAllowed(QStringLiteral("Sólo una fila de datos lleva la marca de edición."));
    grid_->Data(grid_->Body(position_).index).editable = on;
}

QString Row::Heading() const {
    if (Type() != RowType::Data) return {};
    const auto& looks = grid_->Data(grid_->Body(position_).index).looks;
    return looks ? looks->heading : QString();
}

void Row::SetHeading(const QString& text) {
    if (Type() != RowType::Data) NotAllowed(QStringLiteral("Sólo una fila de datos lleva título."));
    auto& row = grid_->Data(grid_->Body(position_).index);
    // Clearing the heading of a row with no looks does nothing, so no RowLooks is made just to
    // hold empty text.
    if (!row.looks && text.isEmpty()) return;
    grid_->Looks(row).heading = text;
    // Column 0 shows the row heading, so only that cell is redrawn.
    grid_->CellUpdated(position_, 0);
}

std::uint64_t Row::Id() const {
    // Ids come from nextId_ and let code find a row again after handlers have moved rows; heading
    // and group rows give 0.
    if (Type() != RowType::Data) return 0;
    return grid_->Data(grid_->Body(position_).index).id;
}

int Rows::Count() const { return grid_->RowCount(); }

Row Rows::At(int position) const {
    // Position 0, the heading, is allowed; RowCount counts the heading plus the body rows.
    if (position < 0 || position >= grid_->RowCount()) OutOfRange();
    return Row(grid_, position);
}

Row Rows::Current() const {
    const int r = grid_->curRow_;
    // Rejects the heading and also the new-row line, whose row number equals RowCount().
    if (r < 1 || r >= grid_->RowCount()) OutOfRange();
    return Row(grid_, r);
}

void Rows::Remove(int position) {
    if (position < 1 || position >= grid_->RowCount()) OutOfRange();
    const auto b = grid_->Body(position);
    // Group rows are derived from the data, so only a data row can be removed.
    if (b.type != RowType::Data) NotAllowed(QStringLiteral("Una fila de grupo no se puede quitar."));
    grid_->RemoveDataRow(b.index);
}

int DataArray::RowCount() const { return grid_->DataRowCount(); }
int DataArray::ColCount() const { return grid_->DataColCount(); }

com::Variant DataArray::Value(int row, int col) const {
    if (row < 0 || row >= RowCount() || col < 0 || col >= ColCount()) OutOfRange();
    // DataArray column c is grid column c + 1, because grid column 0 holds the row heading value.
    return grid_->CellOf(row, col + 1);
}

void DataArray::SetValue(int row, int col, const com::Variant& value) {
    if (row < 0 || row >= RowCount() || col < 0 || col >= ColCount()) OutOfRange();
    grid_->SetCellOf(row, col + 1, value);
    // A grouped grid regroups as a whole and needs no body row; finding one
    // would regroup on every write, which makes a fill quadratic.
    if (grid_->group_)
        grid_->RowsReset();
    else
        grid_->CellUpdated(grid_->BodyRowOfData(row), col + 1);
}

// ---- Grilla -----------------------------------------------------------------

Grilla::Grilla(QWidget* parent)
    : QWidget(parent), columns_(new grid::Columns(this)), rows_(this), array_(this) {
    // Column 0 is the heading column: read-only, with width 330 in the unit that Width() uses
    // (converted with TwipsToPixels in WidthForColumns).
    auto heading = std::unique_ptr<Column>(new Column(this, QString()));
    heading->width_ = 330;
    heading->readOnly_ = true;
    columns_->columns_.push_back(std::move(heading));

    Style& header = Styles(QStringLiteral("GroupHeader"));
    header.back_ = RGB(215, 215, 215);
    header.bold_ = true;
    Style& footer = Styles(QStringLiteral("GroupFooter"));
    footer.back_ = RGB(242, 242, 242);
    footer.bold_ = true;

    // The caption label sits above the view and stays hidden until SetCaption gets non-empty text.
    caption_ = new QLabel(this);
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setFrameShape(QFrame::StyledPanel);
    QFont f = caption_->font();
    f.setBold(true);
    caption_->setFont(f);
    caption_->hide();

    model_ = new GridModel(this);
    delegate_ = new GridDelegate(this);
    view_ = new GridView(this);
    // The model and the delegate both exist before the view is wired to them. The focus proxy
    // sends the grid's focus to the view, and ApplyColumns then sizes the columns the model
    // reports.
    view_->setModel(model_);
    view_->setItemDelegate(delegate_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(caption_);
    layout->addWidget(view_);
    setFocusProxy(view_);
    view_->ApplyColumns();
}

Grilla::~Grilla() {
    // The view asks the grid for its columns and rows until it is gone. An
    // open cell editor goes with it and its last events still reach the
    // delegate: no view by then tells the delegate to leave it alone.
    delete std::exchange(view_, nullptr);
    // The model is deleted explicitly after the view, so the view never outlives the model it
    // reads from.
    delete model_;
}

// Builds rows apart from the grid: a pool with the current stride, and a buffer of one row's cells
// for the fill to write into. A negative count reserves nothing.
Grilla::NewRows Grilla::StartRows(int count) const {
    NewRows fresh;
    const std::size_t n = std::size_t(std::max(count, 0));
    fresh.rows.reserve(n);
    fresh.pool = CeldasEmpaquetadas(Stride());
    fresh.pool.Reserve(n);
    fresh.buffer.resize(Stride());
    return fresh;
}

// Rows are appended in order, so row i gets slot i. The buffer is copied into the new slot and
// then emptied for the next row's fill.
void Grilla::AddRow(NewRows& fresh) const {
    DataRow& row = fresh.rows.emplace_back();
    row.id = nextId_++;
    row.slot = std::uint32_t(fresh.rows.size() - 1);
    fresh.pool.Grow(1);
    fresh.pool.Write(row.slot, fresh.buffer.data());
    std::fill(fresh.buffer.begin(), fresh.buffer.end(), com::Variant());
}

// Replaces every row and the whole pool at once. The free list is emptied because the new pool has
// no holes, and the view hears of it through a single RowsReset.
void Grilla::InstallRows(NewRows&& fresh) {
    data_ = std::move(fresh.rows);
    pool_ = std::move(fresh.pool);
    // Swapping with an empty container gives back its capacity as well as its size.
    decltype(freeSlots_)().swap(freeSlots_);
    RowsReset();
}

// Column 0 stores the row's heading value in RowLooks (creating it); column c from 1 on is field c
// - 1 of the row's slot.
void Grilla::SetCellOf(int dataIndex, int col, const com::Variant& value) {
    DataRow& row = data_[std::size_t(dataIndex)];
    if (col == 0)
        Looks(row).headingValue = value;
    else
        pool_.Set(row.slot, std::size_t(col - 1), value);
}

// The slot is cleared and kept so InsertDataRows can reuse it.
void Grilla::ReleaseRow(const DataRow& row) {
    pool_.Clear(row.slot);
    freeSlots_.push_back(row.slot);
}

// Relays only when there are more than 64 free slots and more free slots than live rows. Example:
// 150 free slots with 100 rows relays; 30 free slots never does.
void Grilla::RelayPoolIfMostlyFree() {
    if (freeSlots_.size() > 64 && freeSlots_.size() > data_.size()) RelayPool();
}

// Rebuilds the pool compactly, moving data row i into slot i. Fields are copied in order, skipping
// field removedAt, and cut or padded with empty values to the new stride. Example: old stride 4,
// removedAt 1, new stride 3 makes fields 0, 2, 3 into 0, 1, 2.
void Grilla::RelayPool(int removedAt) {
    const std::size_t oldStride = pool_.Stride();
    const std::size_t stride = Stride();
    CeldasEmpaquetadas pool(stride);
    pool.Reserve(data_.size());
    pool.Grow(data_.size());
    std::vector<com::Variant> from(oldStride), to(stride);
    for (std::size_t i = 0; i < data_.size(); ++i) {
        pool_.Read(data_[i].slot, from.data());
        std::fill(to.begin(), to.end(), com::Variant());
        std::size_t t = 0;
        for (std::size_t c = 0; c < oldStride && t < stride; ++c)
            if (int(c) != removedAt) to[t++] = std::move(from[c]);
        pool.Write(i, to.data());
        data_[i].slot = std::uint32_t(i);
    }
    pool_ = std::move(pool);
    // The new pool has no holes, so no slot is free.
    decltype(freeSlots_)().swap(freeSlots_);
}

// RowLooks is made on first use, and its style gets the grid as owner so its changes repaint.
Grilla::RowLooks& Grilla::Looks(DataRow& row) {
    if (!row.looks) {
        row.looks = std::make_unique<RowLooks>();
        row.looks->style.owner_ = this;
    }
    return *row.looks;
}

// Gives null when no style was made for that column; it never creates one.
const Style* Grilla::CellStyleOf(const DataRow& row, int col) {
    if (!row.looks || std::size_t(col) >= row.looks->cellStyles.size()) return nullptr;
    return row.looks->cellStyles[std::size_t(col)].get();
}

int Grilla::DataRowCount() const { return int(data_.size()); }

void Grilla::SetDataRowCount(int n) {
    if (n < 0) NotAllowed(QStringLiteral("La cantidad de filas no puede ser negativa."));
    // A count of zero also drops the group, since there is nothing left to group.
    if (n == 0) {
        group_.reset();
        // An emptied grid gives its memory back: a large list is not kept.
        decltype(data_)().swap(data_);
        pool_ = CeldasEmpaquetadas(Stride());
        decltype(freeSlots_)().swap(freeSlots_);
        RowsReset();
        return;
    }
    const int have = DataRowCount();
    if (n > have) {
        InsertDataRows(have, n - have);
    } else if (n < have) {
        // The model can be told of an exact removal only when the grid is ungrouped, because then
        // model row i is data row i, and only when no reset bracket is open. Otherwise a full
        // reset follows.
        const bool fine = !group_ && !model_->Resetting();
        if (fine) model_->BeginRemove(n, have - 1);
        for (int i = n; i < have; ++i) ReleaseRow(data_[std::size_t(i)]);
        data_.erase(data_.begin() + n, data_.end());
        RelayPoolIfMostlyFree();
        bodyDirty_ = true;
        if (fine) {
            model_->EndRemove();
            RestoreCurrent();
        } else {
            RowsReset();
        }
    }
}

// Free slots are reused from the back, and the rest get new slots numbered from the pool's old
// size. Example: inserting 5 rows with 2 free slots grows the pool by 3; two rows take the free
// slots and three take next, next + 1 and next + 2.
void Grilla::InsertDataRows(int at, int count) {
    if (count <= 0) return;
    const bool fine = !group_ && !model_->Resetting();
    if (fine) model_->BeginInsert(at, at + count - 1);
    // The cells of rows beyond the free slots come in one growth of the pool.
    const std::size_t added = std::size_t(count) > freeSlots_.size() ? std::size_t(count) - freeSlots_.size() : 0;
    std::uint32_t next = std::uint32_t(pool_.Slots());
    pool_.Grow(added);
    std::vector<DataRow> fresh(static_cast<std::size_t>(count));
    for (DataRow& row : fresh) {
        row.id = nextId_++;
        if (!freeSlots_.empty()) {
            row.slot = freeSlots_.back();
            freeSlots_.pop_back();
        } else {
            row.slot = next++;
        }
    }
    data_.insert(data_.begin() + at, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    bodyDirty_ = true;
    if (fine) {
        model_->EndInsert();
        RestoreCurrent();
    } else {
        RowsReset();
    }
}

void Grilla::RemoveDataRow(int dataIndex) {
    // Same bracket rule as SetDataRowCount: an exact notice only when ungrouped and not inside a
    // reset.
    const bool fine = !group_ && !model_->Resetting();
    if (fine) model_->BeginRemove(dataIndex, dataIndex);
    ReleaseRow(data_[std::size_t(dataIndex)]);
    data_.erase(data_.begin() + dataIndex);
    RelayPoolIfMostlyFree();
    bodyDirty_ = true;
    if (fine) {
        model_->EndRemove();
        RestoreCurrent();
    } else {
        RowsReset();
    }
}

// Column 0 is the heading column, so there is one data column fewer than columns.
int Grilla::DataColCount() const { return columns_->Count() - 1; }

void Grilla::SetDataColCount(int n) {
    if (n < 0) NotAllowed(QStringLiteral("La cantidad de columnas no puede ser negativa."));
    while (DataColCount() > n) columns_->Remove(DataColCount());
    while (DataColCount() < n) columns_->Add(QString());
}

// The +1 is the heading row.
int Grilla::RowCount() const { return BodyCount() + 1; }

// Lazy: nothing is done until bodyDirty_ is set. If the group key no longer names a data column
// (IndexOf gives -1 or 0), the grid shows as ungrouped even though group_ is set. Example: values
// A, B, A with header and footer give the body H0, D0, D2, F0, H1, D1, F1, and bodyOfData_ becomes
// [2, 6, 3].
void Grilla::Rebuild() const {
    if (!bodyDirty_) return;
    runs_.clear();
    body_.clear();
    const int groupCol = group_ ? columns_->IndexOf(group_->key_) : -1;
    grouped_ = groupCol >= 1;
    if (!grouped_) {
        // Body row r is data row r - 1: nothing to keep.
        decltype(body_)().swap(body_);
        decltype(bodyOfData_)().swap(bodyOfData_);
        decltype(runOfData_)().swap(runOfData_);
        bodyDirty_ = false;
        return;
    }
    // -1 marks a row with no run; every entry is overwritten by the loop below.
    runOfData_.assign(data_.size(), -1);
    bodyOfData_.assign(data_.size(), 0);
    // Runs in the order their value first appears; rows keep their order
    // inside a run, so data sorted on the column groups as it stands.
    QHash<QString, int> runOf;
    for (int i = 0; i < int(data_.size()); ++i) {
        const com::Variant& v = CellOf(i, groupCol);
        const QString key = GroupKey(v);
        auto it = runOf.find(key);
        if (it == runOf.end()) {
            it = runOf.insert(key, int(runs_.size()));
            runs_.push_back({v, {}, {}});
        }
        runs_[std::size_t(*it)].rows.push_back(i);
        runOfData_[std::size_t(i)] = *it;
    }
    for (GroupRun& run : runs_) {
        for (const auto& calc : group_->calcs_) {
            // A calculation whose key names no column gets an empty list: Count and Sum give 0,
            // the others give empty.
            const int c = columns_->IndexOf(calc.key);
            std::vector<com::Variant> values;
            if (c >= 0)
                for (int i : run.rows) values.push_back(CellOf(i, c));
            run.calcs.push_back(Calculate(calc.kind, values));
        }
    }
    const GroupLayout layout = group_->layout_;
    for (int r = 0; r < int(runs_.size()); ++r) {
        if (layout != GroupLayout::FooterOnly) body_.push_back({RowType::GroupHeader, r});
        for (int i : runs_[std::size_t(r)].rows) {
            body_.push_back({RowType::Data, i});
            // Taken after the push, so it holds the one-based grid row and not the index into
            // body_.
            bodyOfData_[std::size_t(i)] = int(body_.size());
        }
        if (layout != GroupLayout::HeaderOnly) body_.push_back({RowType::GroupFooter, r});
    }
    bodyDirty_ = false;
}

// Takes a grid row from 1 on and checks no bounds. When ungrouped, grid row r maps straight to
// data index r - 1.
Grilla::BodyRow Grilla::Body(int row) const {
    Rebuild();
    if (!grouped_) return {RowType::Data, row - 1};
    return body_[std::size_t(row) - 1];
}

int Grilla::BodyCount() const {
    Rebuild();
    return grouped_ ? int(body_.size()) : int(data_.size());
}

// Gives the grid row of a data index; when ungrouped that is the index plus 1.
int Grilla::BodyRowOfData(int dataIndex) const {
    Rebuild();
    return grouped_ ? bodyOfData_[std::size_t(dataIndex)] : dataIndex + 1;
}

// A bad column or a negative row raises SubscriptOutOfRange. A row past the last raises
// ErrRowBeyondLast, and that includes the new-row line at RowCount().
void Grilla::CheckCell(int row, int col) const {
    if (col < 0 || col >= columns_->Count() || row < 0) OutOfRange();
    if (row >= RowCount())
        com::Raise(ErrRowBeyondLast, kSource,
                   QStringLiteral("La fila %1 está más allá de la última fila de la grilla.").arg(row));
}

Cell Grilla::CellAt(int row, int col) {
    CheckCell(row, col);
    return Cell(this, row, col);
}

// Row 0 gives column captions. A group header shows its run's value, and a footer its text, only
// in column 1.
com::Variant Grilla::ValueAt(int row, int col) const {
    CheckCell(row, col);
    if (row == 0) return com::Variant(columns_->At(col).Caption());
    const BodyRow& b = Body(row);
    switch (b.type) {
        case RowType::Data: return CellOf(b.index, col);
        case RowType::GroupHeader:
            return col == 1 ? runs_[std::size_t(b.index)].value : com::Variant();
        case RowType::GroupFooter: return col == 1 ? com::Variant(GroupRowText(b)) : com::Variant();
        case RowType::Heading: break;
    }
    return {};
}

void Grilla::StoreValue(int row, int col, const com::Variant& value) {
    CheckCell(row, col);
    if (row == 0) {
        // Writing into row 0 sets the column caption; an array becomes an empty caption.
        columns_->At(col).SetCaption(value.IsArray() ? QString() : value.ToText());
        return;
    }
    const BodyRow b = Body(row);
    if (b.type != RowType::Data) NotAllowed(QStringLiteral("Las filas de grupo no guardan valores."));
    SetCellOf(b.index, col, value);
    CellUpdated(row, col);
}

// Checks no bounds itself, unlike ValueAt.
QString Grilla::TextAt(int row, int col) const {
    if (row == 0) return columns_->At(col).Caption();
    const BodyRow& b = Body(row);
    if (b.type == RowType::Data)
        return DisplayText(CellOf(b.index, col), columns_->At(col));
    return col == 1 ? GroupRowText(b) : QString();
}

// A header shows the run's value formatted like the grouping column, or as plain text when the key
// no longer names a column. A footer evaluates footer_ against the run's calculations and is empty
// without one.
QString Grilla::GroupRowText(const BodyRow& b) const {
    const GroupRun& run = runs_[std::size_t(b.index)];
    if (b.type == RowType::GroupHeader) {
        const int c = group_ ? columns_->IndexOf(group_->key_) : -1;
        if (c < 0) return run.value.IsArray() ? QString() : run.value.ToText();
        return DisplayText(run.value, columns_->At(c));
    }
    if (!group_ || group_->footer_.IsEmpty()) return QString();
    return group_->footer_.Evaluate(run.calcs);
}

// In order: empty, null and array values show nothing; then the column's value items may translate
// the value; then the data type decides. Currency formats even text that reads as a number, Single
// and Double leave text as typed, and a Boolean that CBool cannot convert falls through to ToText.
QString Grilla::DisplayText(const com::Variant& value, const Column& column) const {
    if (value.IsEmpty() || value.IsNull() || value.IsArray()) return QString();
    if (column.ValueItems().Translate()) {
        if (auto shown = column.ValueItems().TextOf(value)) return *shown;
    }
    using com::VarType;
    switch (column.DataType()) {
        case VarType::Currency:
            if (auto n = NumberOf(value)) return loc::FormatCurrency(*n);
            break;
        case VarType::Single:
        case VarType::Double:
            if (value.IsText()) break;
            if (auto n = NumberOf(value)) return loc::NumberToText(*n);
            break;
        case VarType::Boolean:
            try {
                return value.CBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
            } catch (const com::Error&) {
            }
            break;
        default: break;
    }
    return value.ToText();
}

com::Variant Grilla::ArrayValue() const {
    // Copies only the data cells, without row headings, into a matrix of DataRowCount by
    // DataColCount. Each row's slot is read whole into a buffer.
    auto m = std::make_shared<com::VariantMatrix>(DataRowCount(), DataColCount());
    com::VariantMatrix& out = *m;
    std::vector<com::Variant> cells(Stride());
    for (int r = 0; r < DataRowCount(); ++r) {
        pool_.Read(data_[std::size_t(r)].slot, cells.data());
        for (int c = 0; c < DataColCount(); ++c) out.Set(r, c, cells[std::size_t(c)]);
    }
    return com::Variant(m);
}

void Grilla::SetArray(const com::Variant& matrix) {
    const auto& m = matrix.Array();
    if (!m) com::Raise(com::err::TypeMismatch, kSource);
    // Size(1) is rows and Size(2) is columns. A matrix narrower than the grid fills only the
    // leftmost columns; a wider one raises.
    if (m->Size(2) > DataColCount()) OutOfRange();
    SetRows(m->Size(1), [&m](int r, RowValues& values) {
        for (int c = 0; c < m->Size(2); ++c) values.Set(c, (*m)(r, c));
    });
}

// Lets RowValues raise the grid's range error.
void Grilla::RowValues::OutOfColumns() { OutOfRange(); }

void Grilla::SetRows(int count, const std::function<void(int, RowValues&)>& fill, ExistingRows existing) {
    // With no rows to keep, both ways build the rows apart and the view hears
    // of them once, as one reset; only a fill that raises differs.
    const bool keep = existing == ExistingRows::Kept;
    // With rows kept, the grid is resized first and each row is read, filled and written back in
    // place, so columns the fill leaves alone keep their old values. The other path builds empty
    // rows, so unset columns end up empty.
    if (keep && DataRowCount() > 0) {
        SetDataRowCount(count);
        const int cols = DataColCount();
        std::vector<com::Variant> cells(Stride());
        int r = 0;
        try {
            for (; r < count; ++r) {
                const std::uint32_t slot = data_[std::size_t(r)].slot;
                pool_.Read(slot, cells.data());
                RowValues values(cells.data(), cols);
                fill(r, values);
                pool_.Write(slot, cells.data());
            }
        } catch (...) {
            // What the row's fill wrote before it raised stays written.
            if (r < count) pool_.Write(data_[std::size_t(r)].slot, cells.data());
            RowsWritten(count);
            throw;
        }
        RowsWritten(count);
        return;
    }
    NewRows fresh = StartRows(count);
    const int cols = DataColCount();
    try {
        for (int r = 0; r < count; ++r) {
            RowValues values(fresh.buffer.data(), cols);
            fill(r, values);
            AddRow(fresh);
        }
    } catch (...) {
        if (keep) {
            // As SetDataRowCount(count) and writes into its rows would leave
            // it, the row that raised with what it got.
            while (int(fresh.rows.size()) < count) AddRow(fresh);
            InstallRows(std::move(fresh));
        }
        // Without Kept, a raise installs nothing and the grid keeps its old rows.
        throw;
    }
    InstallRows(std::move(fresh));
}

// more() is asked before each row, and expected only reserves room. If more or fill raises,
// nothing is installed and the old rows stay.
void Grilla::SetRowsWhile(const std::function<bool()>& more, const std::function<void(int, RowValues&)>& fill,
                          int expected) {
    NewRows fresh = StartRows(expected);
    const int cols = DataColCount();
    for (int r = 0; more(); ++r) {
        RowValues values(fresh.buffer.data(), cols);
        fill(r, values);
        AddRow(fresh);
    }
    InstallRows(std::move(fresh));
}

int Grilla::Row() const { return curRow_; }
int Grilla::Col() const { return curCol_; }

int Grilla::DataRowAt(int x, int y) const {
    // The point is in grid coordinates and is mapped into the viewport. The result is the grid row
    // under it when that row lies between 1 and DataRowCount(), else 0.
    const QModelIndex i = view_->indexAt(view_->viewport()->mapFrom(this, QPoint(x, y)));
    if (!i.isValid()) return 0;
    const int fila = GridModel::GridRow(i.row());
    return fila >= 1 && fila <= DataRowCount() ? fila : 0;
}

void Grilla::SetRow(int row) {
    // The new-row line is allowed when the model shows one. Example: 3 body rows give RowCount 4,
    // so last is 3, or 4 with the line shown.
    const int last = RowCount() - 1 + (view_->model() && model_->IsNewRowLine(RowCount() - 1) ? 1 : 0);
    if (row < 0 || row > last) OutOfRange();
    curRow_ = row;
    view_->ShowCurrent();
}

void Grilla::SetCol(int col) {
    if (col < 0 || col >= columns_->Count()) OutOfRange();
    curCol_ = col;
    view_->ShowCurrent();
}

Cell Grilla::CurrentCell() { return CellAt(curRow_, curCol_); }

// Editing means the view holds an open editor.
bool Grilla::IsEditing() const { return view_->OpenEditor() != nullptr; }

QString Grilla::EditText() const {
    QWidget* editor = view_->OpenEditor();
    return editor ? GridDelegate::EditorText(editor) : QString();
}

// Names are case-insensitive. Styles are stored as unique_ptr in styleStore_, so the raw pointers
// in styles_ and the references handed out keep their address, and no style is ever removed.
Style& Grilla::Styles(const QString& name) {
    const QString key = name.toLower();
    auto it = styles_.find(key);
    if (it != styles_.end()) return **it;
    styleStore_.push_back(std::make_unique<grid::Style>());
    grid::Style* s = styleStore_.back().get();
    s->owner_ = this;
    styles_.insert(key, s);
    return *s;
}

Group& Grilla::GroupBy(const QString& columnKey) {
    // The key must name a data column (index 1 or more). Any earlier group is replaced, which ends
    // the life of a reference it handed out.
    if (columns_->IndexOf(columnKey) < 1) OutOfRange();
    group_.reset(new Group(this, columnKey));
    RowsReset();
    return *group_;
}

void Grilla::Ungroup() {
    if (!group_) return;
    group_.reset();
    RowsReset();
}

// n is a one-based calculation index. A data row uses its run's calculations and a group row its
// own run; anything else, or no grouping, gives empty.
com::Variant Grilla::GroupCalc(int n, int row) const {
    if (!group_ || row < 1 || row >= RowCount()) return {};
    const BodyRow b = Body(row);
    // Body runs Rebuild, which sets grouped_, so it must come before this test.
    if (!grouped_) return {};
    const int run = b.type == RowType::Data ? runOfData_[std::size_t(b.index)] : b.index;
    if (run < 0) return {};
    const auto& calcs = runs_[std::size_t(run)].calcs;
    if (n < 1 || n > int(calcs.size())) return {};
    return calcs[std::size_t(n) - 1];
}

void Grilla::SetRedraw(bool on) {
    if (on == redraw_) return;
    redraw_ = on;
    // Turning redraw off opens a reset bracket that stays open. While it is open, notifications
    // are skipped, so any number of changes cost one reset when redraw returns.
    if (!on) {
        view_->setUpdatesEnabled(false);
        model_->BeginReset();
    } else {
        // The bracket is closed first so the view sees the new rows before columns are applied and
        // the current cell is shown.
        model_->EndReset();
        view_->ApplyColumns();
        RestoreCurrent();
        view_->setUpdatesEnabled(true);
    }
}

// Draws the grid again as it stands. Every change made through the grid has
// told the view already, so nothing is laid out anew: a refresh after a row's
// colours changed costs the same with two rows or a thousand.
void Grilla::Refresh() {
    if (!redraw_) return;
    view_->viewport()->update();
    view_->horizontalHeader()->viewport()->update();
    view_->verticalHeader()->viewport()->update();
}

QString Grilla::Caption() const { return caption_->text(); }

void Grilla::SetCaption(const QString& caption) {
    caption_->setText(caption);
    // The caption label shows only when it has text.
    caption_->setVisible(!caption.isEmpty());
}

double Grilla::FontSize() const { return view_->font().pointSizeF(); }

void Grilla::SetFontSize(double points) {
    QFont f = view_->font();
    f.setPointSizeF(points);
    // Only the cells' font changes; the heading font is set apart in SetHeadingFontSize.
    view_->setFont(f);
}

double Grilla::HeadingFontSize() const { return view_->horizontalHeader()->font().pointSizeF(); }

void Grilla::SetHeadingFontSize(double points) {
    QFont f = view_->horizontalHeader()->font();
    f.setPointSizeF(points);
    view_->horizontalHeader()->setFont(f);
}

void Grilla::SetEditable(bool on) {
    editable_ = on;
    // An open edit is cancelled before the reset, so the view asks again about every cell.
    if (!on) CancelEdit();
    RowsReset();
}
void Grilla::SetAllowEdit(bool on) {
    allowEdit_ = on;
    // Row count is unchanged, so a repaint is enough, while SetAllowAddNew resets because the
    // new-row line appears or goes.
    LooksChanged();
}
void Grilla::SetAllowAddNew(bool on) {
    if (allowAddNew_ == on) return;
    allowAddNew_ = on;
    RowsReset();
}
void Grilla::SetAllowDelete(bool on) { allowDelete_ = on; }

bool Grilla::EndEdit() { return view_->CommitOpenEditor(); }
void Grilla::CancelEdit() { view_->CancelOpenEditor(); }

// 1440 twips make an inch. At 96 dpi, 1440 twips are 96 pixels, and the heading column's 330 twips
// are 22 pixels.
int Grilla::TwipsToPixels(int twips) const { return qRound(twips * logicalDpiX() / 1440.0); }
int Grilla::PixelsToTwips(int pixels) const { return qRound(pixels * 1440.0 / logicalDpiX()); }

int Grilla::WidthForColumns() const {
    int ancho = 0;
    for (int c = 0; c < columns_->Count(); ++c)
        if (!columns_->At(c).Hidden()) ancho += TwipsToPixels(columns_->At(c).Width());
    // The total of the visible columns, plus the vertical scroll bar's width and the frame on both
    // sides.
    return ancho + view_->verticalScrollBar()->sizeHint().width() + 2 * view_->frameWidth();
}

int Grilla::PixelsForCellText(const QString& text) const { return view_->WidthForText(text); }

void Grilla::AutoSizeColumn(int col) {
    // A hidden column is not measured.
    if (columns_->At(col).Hidden()) return;
    // Measured as the view draws; the view's resize is kept as the column's width.
    view_->resizeColumnToContents(col);
}

// ---- change notification ----------------------------------------------------

void Grilla::RowsReset() {
    // Inside a reset bracket only the body is marked dirty; SetRedraw's end of the bracket covers
    // the rest. Otherwise the editor is cancelled first, because a reset makes the view's indexes
    // stale.
    bodyDirty_ = true;
    if (model_->Resetting()) return;
    view_->CancelOpenEditor();
    model_->BeginReset();
    model_->EndReset();
    view_->ApplyColumns();
    RestoreCurrent();
}

// Clamps the current row to 1 through last, counting the new-row line, or to 0 when there are no
// rows. An out-of-range column moves to the first visible data column, or to 1 when all are
// hidden. Example: 5 columns with 1 and 2 hidden and curCol_ 0 gives 3.
void Grilla::RestoreCurrent() {
    const int body = BodyCount();
    const int last = body + (model_->IsNewRowLine(body) ? 1 : 0);
    if (last == 0) {
        curRow_ = 0;
    } else {
        curRow_ = std::clamp(curRow_, 1, last);
    }
    if (DataColCount() == 0) {
        curCol_ = 0;
    } else if (curCol_ < 1 || curCol_ > DataColCount()) {
        curCol_ = 1;
        for (int c = 1; c <= DataColCount(); ++c)
            if (!columns_->At(c).Hidden()) {
                curCol_ = c;
                break;
            }
    }
    // Inside a reset the view is not told; SetRedraw calls RestoreCurrent again after the bracket
    // closes.
    if (!model_->Resetting()) view_->ShowCurrent();
}

void Grilla::CellUpdated(int row, int col) {
    // In a grouped grid, a changed value may move its row to another group or change the
    // calculations, so the whole body is reset.
    if (group_) {
        RowsReset();
        return;
    }
    if (model_->Resetting()) return;
    // Model row is grid row - 1.
    const QModelIndex i = model_->index(row - 1, col);
    emit model_->dataChanged(i, i);
}

// One notice for values written straight into the first data rows, as one
// per cell would have given: a grouped grid regroups, a view redraws them.
void Grilla::RowsWritten(int rows) {
    if (group_) {
        RowsReset();
        return;
    }
    // Ungrouped, model rows 0 to rows - 1 are the first data rows, and columns 1 to DataColCount
    // are their data columns.
    if (model_->Resetting() || rows == 0 || DataColCount() == 0) return;
    emit model_->dataChanged(model_->index(0, 1), model_->index(rows - 1, DataColCount()));
}

void Grilla::ColumnsChanged() {
    // The body is marked dirty even inside a bracket, so the group column is looked up again.
    bodyDirty_ = true;
    if (model_->Resetting()) return;
    RowsReset();
}

void Grilla::ColumnLooksChanged(const Column*) {
    if (model_->Resetting()) return;
    // Widths and hidden flags are applied again and every header section is redrawn.
    view_->ApplyColumns();
    emit model_->headerDataChanged(Qt::Horizontal, 0, columns_->Count() - 1);
    view_->viewport()->update();
}

void Grilla::LooksChanged() {
    if (model_->Resetting()) return;
    view_->viewport()->update();
}

// ---- user actions -----------------------------------------------------------

bool Grilla::CanEditCell(int row, int col) const {
    // Nothing can be edited while grouped, and column 0 never can. Hidden and read-only columns
    // are refused.
    if (!editable_ || group_ || col < 1 || col > DataColCount()) return false;
    // A hidden column holds what the program keeps for itself: no key lands there.
    if (columns_->At(col).ReadOnly() || columns_->At(col).Hidden()) return false;
    const int body = BodyCount();
    // The new-row line follows allowAddNew_ alone, while existing rows also need allowEdit_.
    if (row == body + 1) return allowAddNew_;
    if (row < 1 || row > body) return false;
    return allowEdit_ && Body(row).type == RowType::Data;
}

bool Grilla::UserBeginEdit(int row, int col) {
    // BeforeEdit may cancel, and the cell is checked again afterwards.
    if (!CanEditCell(row, col)) return false;
    BeforeEditArgs args{row, col};
    emit BeforeEdit(args);
    if (args.cancel) return false;
    return CanEditCell(row, col);  // the handler may have switched editing off
}

Grilla::Commit Grilla::UserCommit(int row, int col, const com::Variant& value) {
    // A focus change inside a handler: the edit being ended decides.
    if (inUserEdit_) return Commit::Refused;
    if (!CanEditCell(row, col)) return Commit::Dropped;
    inUserEdit_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{inUserEdit_};

    const bool newLine = row == BodyCount() + 1;
    com::Variant old;
    if (newLine) {
        // An empty entry on the new-row line adds no row but still counts as Taken, so the editor
        // closes and leaves the line as it was.
        if (value.IsEmpty() || (value.IsText() && value.TextValue().isEmpty())) return Commit::Taken;
        InsertDataRows(DataRowCount(), 1);
        // CanEditCell refuses grouped grids, so the new row is the last grid row.
        row = BodyRowOfData(DataRowCount() - 1);
        for (int c = 1; c <= DataColCount(); ++c)
            if (c != col && !columns_->At(c).DefaultValue().IsEmpty()) StoreValue(row, c, columns_->At(c).DefaultValue());
    } else {
        // The old value is kept for ValidateEdit and for undoing; on the new-row line it stays
        // empty.
        old = ValueAt(row, col);
    }
    const std::uint64_t id = Data(Body(row).index).id;
    StoreValue(row, col, value);

    ValidateEditArgs args{row, col, old, value};
    emit ValidateEdit(args);
    // The handler may have moved rows around: find the edited row again.
    int at = -1;
    // Every row is searched by its unique id, because the handler may have inserted or removed
    // rows.
    for (int i = 0; i < DataRowCount(); ++i)
        if (data_[std::size_t(i)].id == id) at = i;
    if (at < 0) return Commit::Dropped;
    row = BodyRowOfData(at);
    // A cancel undoes the edit by removing the new row or restoring the old value. dropEdit picks
    // Dropped, which closes the editor, over Refused, which keeps it open with the typed text.
    if (args.cancel) {
        if (newLine)
            RemoveDataRow(at);
        else
            StoreValue(row, col, old);
        return args.dropEdit ? Commit::Dropped : Commit::Refused;
    }
    // CellChanged fires only when the value differs, but a new row always raises RowsChanged and
    // Change.
    const bool changed = !(old == value);
    emit AfterColUpdate(row, col);
    if (changed) emit CellChanged(row, col);
    emit AfterEdit();
    if (newLine) emit RowsChanged();
    if (changed || newLine) emit Change();
    return Commit::Taken;
}

// Builds the refusal message: the column is named by its caption or else its key, and the row by
// its heading, its number or as the new row. The expected kind follows the data type, and numeric
// columns get a hint on how to write the figure.
void Grilla::SayUnreadable(int row, int col, const QString& text) {
    const Column& column = columns_->At(col);
    QString what = QStringLiteral("un número");
    if (column.DataType() == com::VarType::Currency) what = QStringLiteral("un importe");
    if (column.DataType() == com::VarType::Date) what = QStringLiteral("una fecha");
    if (column.DataType() == com::VarType::Boolean) what = QStringLiteral("Sí o No");
    QString caption = column.Caption().trimmed();
    if (caption.isEmpty()) caption = column.Key();
    QString rowName = QStringLiteral("la fila %1").arg(row);
    if (row >= 1 && row <= BodyCount() && Body(row).type == RowType::Data) {
        const DataRow& d = data_[std::size_t(Body(row).index)];
        if (d.looks && !d.looks->heading.isEmpty()) rowName = QStringLiteral("\"%1\"").arg(d.looks->heading);
    } else if (row == BodyCount() + 1) {
        rowName = QStringLiteral("la fila nueva");
    }
    QString prompt = QStringLiteral("Lo escrito en la columna \"%1\" de %2 no es %3: \"%4\".").arg(caption, rowName, what, text);
    if (column.DataType() == com::VarType::Currency)
        prompt += QStringLiteral("\nUn importe lleva hasta dos decimales: escríbalo con la coma decimal, sin puntos de miles "
                                 "o con ellos en su lugar (1000, 1234,56 o 1.234,56).");
    else if (IsNumericType(column.DataType()))
        prompt += QStringLiteral("\nEscriba la cifra con la coma decimal, sin puntos de miles o con ellos en su lugar "
                                 "(1234,56 o 1.234,56).");
    prompt += QStringLiteral("\nCorríjalo, o pulse Esc para dejar la celda como estaba.");
    ui::MsgBox(prompt, ui::vbExclamation | ui::vbOKOnly, QStringLiteral("Valor incorrecto"));
}

void Grilla::UserDeleteCurrentRow() {
    // Deleting needs an editable grid, permission to delete and no grouping, and the current row
    // must be a data row.
    if (!editable_ || !allowDelete_ || group_) return;
    const int row = curRow_;
    if (row < 1 || row > BodyCount() || Body(row).type != RowType::Data) return;
    const std::uint64_t id = Data(Body(row).index).id;
    BeforeDeleteArgs args{row};
    emit BeforeDelete(args);
    if (args.cancel) return;
    // BeforeDelete handlers may move rows, so the row is found again by id; if it is gone, nothing
    // happens.
    for (int i = 0; i < DataRowCount(); ++i)
        if (data_[std::size_t(i)].id == id) {
            RemoveDataRow(i);
            emit RowsChanged();
            emit Change();
            return;
        }
}

// Records the new current cell. Column 0 of the row left and of the row entered is redrawn, and
// RowColChange receives the previous position.
void Grilla::CurrentMoved(int row, int col) {
    const int lastRow = curRow_, lastCol = curCol_;
    curRow_ = row;
    curCol_ = col;
    if (lastRow != row) {
        if (lastRow >= 1 && lastRow <= model_->rowCount()) {
            const QModelIndex i = model_->index(lastRow - 1, 0);
            emit model_->dataChanged(i, i);
        }
        if (row >= 1 && row <= model_->rowCount()) {
            const QModelIndex i = model_->index(row - 1, 0);
            emit model_->dataChanged(i, i);
        }
    }
    if (lastRow != row || lastCol != col) emit RowColChange(lastRow, lastCol);
}

com::Variant Grilla::ReadTyped(const QString& text, const Column& column, bool* ok) const {
    *ok = true;
    using com::VarType;
    const VarType type = column.DataType();
    // String columns, and types other than numeric, date and boolean, keep the text untrimmed;
    // empty text becomes empty.
    if (type == VarType::String || !(IsNumericType(type) || type == VarType::Date || type == VarType::Boolean)) {
        if (text.isEmpty()) return {};
        return com::Variant(text);
    }
    const QString t = text.trimmed();
    // Blank input after trimming is a valid empty value, with ok left true.
    if (t.isEmpty()) return {};
    if (IsNumericType(type)) {
        const auto n = loc::ReadTypedNumber(t);
        if (!n) {
            *ok = false;
            return {};
        }
        // An amount carries cents: three or more figures after the decimal
        // comma are a thousands point typed with the keypad ("1.000" comes
        // in as "1,000"), never a figure to read as 1.
        if (type == VarType::Currency) {
            const QString dec = loc::DecimalSeparator();
            const qsizetype at = dec.isEmpty() ? -1 : t.lastIndexOf(dec);
            // Example with a comma as decimal separator: "1,000" has 3 figures after it and is
            // refused, while "12,5" has 1 and is kept.
            if (at >= 0 && t.size() - at - dec.size() > 2) {
                *ok = false;
                return {};
            }
        }
        if (type == VarType::Long || type == VarType::Integer) {
            // Whole numbers only, up to 2147483647 in magnitude: "3,5" or 3000000000 set ok to
            // false.
            if (*n != std::floor(*n) || std::fabs(*n) > 2147483647.0) {
                *ok = false;
                return {};
            }
            return com::Variant(static_cast<long long>(*n));
        }
        return com::Variant(*n);
    }
    if (type == VarType::Date) {
        if (auto d = com::DateTime::Parse(t)) return com::Variant(*d);
        *ok = false;
        return {};
    }
    try {
        // The text is converted through CBool; a conversion error sets ok to false.
        return com::Variant(com::Variant(t).CBool());
    } catch (const com::Error&) {
        *ok = false;
        return {};
    }
}

// Stops at the first grid that refuses; grids before it have already committed. Gives true when no
// grid is editing.
bool EndEditsIn(QWidget& container) {
    for (Grilla* g : container.findChildren<Grilla*>())
        if (g->IsEditing() && !g->EndEdit()) return false;
    return true;
}

// Cancels the edit in every grid under the container, without asking.
void CancelEditsIn(QWidget& container) {
    for (Grilla* g : container.findChildren<Grilla*>()) g->CancelEdit();
}

}  // namespace grid
