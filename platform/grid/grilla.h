#pragma once
// The grid control of every list and amount table: a QTableView over the
// grid's own model.
//
// Rows: row 0 holds the column heads; the body rows are 1..RowCount-1, which
// are the data rows 1..DataRowCount when the grid is not grouped, and data
// rows with their group header and footer rows when it is. An editable grid
// with AllowAddNew shows one more line after the body, the new-row line, which
// is neither counted nor addressable: typing into it appends a data row.
// Columns: position 0 is the heading column, data columns 1..DataColCount.
//
// Cells hold com::Variant values exactly as the caller put them in (Null stays
// Null, a text stays a text), kept packed (CeldasEmpaquetadas) and read back
// as they were; the column's data type decides how a value shows (Text) and
// how a typed text is read back. The grid keeps nothing of its own beyond
// what the caller put in.
//
// Errors: a row, column or array element out of range raises 9; CellAt of a
// row beyond the last raises ErrRowBeyondLast (vbObjectError + 8214).
//
// Events are raised for the user's actions (typing, clicking, the edit that
// EndEdit ends), never for the caller's own calls. Arguments a handler may
// change (cancel, key codes) come in a struct passed by reference; key code 0
// drops the key.

#include "com/errors.h"
#include "com/variant.h"
#include "grid/celdasempaquetadas.h"
#include "grid/column.h"
#include "grid/group.h"
#include "grid/style.h"

#include <QHash>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QLabel;

namespace grid {

constexpr std::int32_t ErrRowBeyondLast = com::err::GridRowBeyondLast;

class Grilla;
class GridModel;
class GridView;
class GridDelegate;

enum class RowType : int { Data = 0, GroupHeader = 1, GroupFooter = 2, Heading = 3 };

// File formats of SaveToFile / LoadFromFile.
enum class FileFormat : int { Text = 2, Spreadsheet = 3 };
// Flags of SaveToFile (they add up: 18 = captions of the shown columns).
enum SaveFlags : int {
    SaveAllColumns = 0,
    SaveVisibleColumnsOnly = 2,  // hidden columns are left out
    SaveCaptions = 16,           // first line/row: the column captions
};

// ---- event arguments ------------------------------------------------------
struct KeyPressArgs {
    int keyAscii;  // character code; 0 drops the key
};
struct KeyArgs {
    int keyCode;  // platform key code (F1 112, Delete 46, Enter 13...)
    int shift;    // 1 Shift, 2 Ctrl, 4 Alt
};
struct MouseArgs {
    int button;  // 1 left, 2 right, 4 middle
    int shift;
    int x;  // pixels inside the grid
    int y;
};
struct BeforeEditArgs {
    int row;
    int col;
    bool cancel = false;
};
struct ValidateEditArgs {
    int row;
    int col;
    com::Variant oldValue;
    com::Variant newValue;  // the cell holds it while the handler runs
    // true: the value is refused; the cell gets its old value back and the
    // action that ended the edit stops. The editor stays open with what was
    // typed, for a correction (Esc drops it), unless dropEdit: then the
    // edit is cancelled and the editor closes.
    bool cancel = false;
    bool dropEdit = false;
};
struct EditKeyPressArgs {
    int col;
    int keyAscii;  // may be changed; 0 drops the key
};
struct BeforeDeleteArgs {
    int row;
    bool cancel = false;
};

// ---- handles --------------------------------------------------------------
// Handles address a place in the grid; they are checked when made and stay
// good until the rows or columns change.
class Cell {
public:
    com::Variant Value() const;
    // 5 on a group row or the heading column.
    void SetValue(const com::Variant& value);
    // The value as shown: "" when empty; the value list's text when the column
    // translates; currency as "$ 1.234,56"; the editor's text while the cell
    // is being edited.
    QString Text() const;
    int Row() const { return row_; }
    int Col() const { return col_; }
    // The cell's own style (a data row's cell), or the row's style.
    grid::Style& Style();

private:
    friend class Grilla;
    Cell(Grilla* g, int row, int col) : grid_(g), row_(row), col_(col) {}
    Grilla* grid_;
    int row_;
    int col_;
};

class Row {
public:
    int Position() const { return position_; }
    RowType Type() const;
    int TypeCode() const { return int(Type()); }  // 0 data row, else group/heading
    int DataRowNumber() const;                     // 1-based; 0 for other rows
    // The row's style; group rows give the named style of their kind.
    grid::Style& Style();
    // A yes/no mark the caller keeps on a data row for its own handlers (true
    // at creation); the grid itself refuses no edit because of it.
    bool Editable() const;
    void SetEditable(bool on);
    // A caption shown in the heading column of a data row ("Enero"); empty
    // by default, when the column shows only the current-row marker.
    QString Heading() const;
    void SetHeading(const QString& text);
    // An identity that stays with a data row while rows around it come and go.
    std::uint64_t Id() const;

private:
    friend class Grilla;
    friend class Rows;
    Row(Grilla* g, int position) : grid_(g), position_(position) {}
    Grilla* grid_;
    int position_;
};

class Rows {
public:
    int Count() const;  // = RowCount, the heading row included
    // 9 outside 0..Count-1.
    Row At(int position) const;
    Row Current() const;  // 9 when there is no current body row
    // Removes a data row (no events); 9 out of range, 5 on a group row.
    void Remove(int position);

private:
    friend class Grilla;
    explicit Rows(Grilla* g) : grid_(g) {}
    Grilla* grid_;
};

// The data array: element (row, col), both from 0, is data row row + 1, data
// column col + 1. A live view: writes go straight into the grid.
class DataArray {
public:
    int RowCount() const;
    int ColCount() const;
    // 9 outside 0..RowCount-1, 0..ColCount-1.
    com::Variant Value(int row, int col) const;
    void SetValue(int row, int col, const com::Variant& value);
    com::Variant operator()(int row, int col) const { return Value(row, col); }

private:
    friend class Grilla;
    explicit DataArray(Grilla* g) : grid_(g) {}
    Grilla* grid_;
};

// ---- the grid -------------------------------------------------------------
class Grilla : public QWidget {
    Q_OBJECT
    struct DataRow;

public:
    explicit Grilla(QWidget* parent = nullptr);
    ~Grilla() override;

    // Rows and columns.
    int DataRowCount() const;
    // 0 empties the grid (its grouping too); more rows append empty ones.
    void SetDataRowCount(int n);
    int DataColCount() const;
    // Fewer removes the last data columns, more appends columns without key.
    void SetDataColCount(int n);
    int RowCount() const;  // body rows + 1 (the heading row)
    grid::Columns& Columns() { return *columns_; }
    const grid::Columns& Columns() const { return *columns_; }
    grid::Rows& Rows() { return rows_; }
    DataArray& Array() { return array_; }
    // The data as a Variant holding a VariantMatrix (DataRowCount x DataColCount,
    // element (row, col) from 0).
    com::Variant ArrayValue() const;
    // Replaces the data rows by the matrix's rows (element (row, col) from 0);
    // 9 when it has more columns than the grid, 13 when it is no array.
    void SetArray(const com::Variant& matrix);
    // The values of one row SetRows builds; column from 0, 9 outside the
    // data columns. The row is stored once fill returns.
    class RowValues {
    public:
        void Set(int col, const com::Variant& value) {
            if (col < 0 || col >= cols_) OutOfColumns();
            cells_[col] = value;
        }
        void Set(int col, com::Variant&& value) {
            if (col < 0 || col >= cols_) OutOfColumns();
            cells_[col] = std::move(value);
        }

    private:
        friend class Grilla;
        [[noreturn]] static void OutOfColumns();
        RowValues(com::Variant* cells, int cols) : cells_(cells), cols_(cols) {}
        com::Variant* cells_;
        int cols_;
    };
    // What SetRows does with the data rows the grid has.
    enum class ExistingRows { Replaced, Kept };
    // Makes the data rows `count` rows, each written by fill(row from 0, its
    // values); no array is built in between, so a large fill costs one copy of
    // its values, and the view hears of it once.
    // Replaced: every row is a new one, a cell fill leaves alone stays Empty;
    // when fill raises, the grid keeps the rows it had.
    // Kept: the count changes as SetDataRowCount(count) changes it (0 also ends
    // the grouping) and fill writes into the rows in place, as writing each
    // value through the data array would: the rows the grid had keep their
    // identity, styles, marks and every cell fill leaves alone; when fill
    // raises, what it wrote before stays written.
    void SetRows(int count, const std::function<void(int, RowValues&)>& fill,
                 ExistingRows existing = ExistingRows::Replaced);
    // As SetRows(count, fill) with every row a new one, for a source that
    // does not know how many rows it gives: rows are made while more() says
    // there is one; room for `expected` of them is made at once.
    void SetRowsWhile(const std::function<bool()>& more, const std::function<void(int, RowValues&)>& fill,
                      int expected = 0);
    // 9 for a column or a negative row, ErrRowBeyondLast for a row past the last.
    Cell CellAt(int row, int col);

    // Current position (row 0 / col 0: none).
    int Row() const;
    int Col() const;
    // The data row under a point of the grid (MouseArgs' x and y); 0 over
    // the heading, the new-row line or the empty area below the last row.
    int DataRowAt(int x, int y) const;
    void SetRow(int row);
    void SetCol(int col);
    Cell CurrentCell();
    bool IsEditing() const;
    QString EditText() const;  // the editor's text, "" when not editing

    // Styles.
    grid::Style& Styles(const QString& name);  // "GroupHeader", "GroupFooter", or any name

    // Grouping (one level).
    // Groups the rows on a column key, replacing any grouping; 9 for no such column.
    Group& GroupBy(const QString& columnKey);
    Group* CurrentGroup() { return group_.get(); }
    void Ungroup();
    // Calculation n (1-based) of the group that holds body row `row`; Empty
    // when the grid is not grouped, the row is not in a group or n is out of range.
    com::Variant GroupCalc(int n, int row) const;

    // Drawing.
    bool Redraw() const { return redraw_; }
    void SetRedraw(bool on);
    void Refresh();
    QString Caption() const;
    void SetCaption(const QString& caption);
    double FontSize() const;
    void SetFontSize(double points);
    double HeadingFontSize() const;
    void SetHeadingFontSize(double points);

    // Editing.
    bool Editable() const { return editable_; }
    void SetEditable(bool on);
    bool AllowEdit() const { return allowEdit_; }
    void SetAllowEdit(bool on);
    bool AllowAddNew() const { return allowAddNew_; }
    void SetAllowAddNew(bool on);
    bool AllowDelete() const { return allowDelete_; }
    void SetAllowDelete(bool on);
    // Ends the edit in progress, accepting it as Enter would (ValidateEdit and
    // the events after it run). True when the cell took what was typed, or
    // when no cell is being edited; false when the value was refused: a text
    // its column cannot read (the grid says so in a box naming the cell and
    // the text) or a ValidateEdit handler's cancel. Whoever ended the edit
    // to act on the grid's values must then not act. A refused editor stays
    // open with the typed text, for a correction.
    bool EndEdit();
    // Drops the edit in progress, as Esc would.
    void CancelEdit();

    // Files. Text: one line per data row, the cells of the data columns with
    // the separator between them, CR LF after each line, UTF-8. Inside a cell
    // a backslash escapes: "\\" a backslash, "\|" the separator (whatever it
    // is: "\" followed by it), "\n" a line feed, "\r" a carriage return; any
    // other character after a backslash stands for itself. Numbers are written
    // with the process's decimal separator and no grouping, dates dd/mm/yyyy,
    // Booleans Verdadero/Falso. Spreadsheet: an .xlsx workbook with one sheet,
    // typed cells (numbers, currency, dates, Booleans, texts) and the group
    // rows as texts; the extension of the name is the caller's.
    // Errors: 5 for a bad format/separator, 76 folder not found, 75 cannot write.
    void SaveToFile(const QString& fileName, FileFormat format = FileFormat::Text, int flags = SaveAllColumns,
                    const QString& separator = QStringLiteral("|"));
    void SaveToFile(const QString& fileName, int format, int flags, const QString& separator = QStringLiteral("|")) {
        SaveToFile(fileName, FileFormat(format), flags, separator);
    }
    // The spreadsheet of the shown columns with their captions.
    void ExportSpreadsheet(const QString& fileName) {
        SaveToFile(fileName, FileFormat::Spreadsheet, SaveVisibleColumnsOnly | SaveCaptions);
    }
    // Replaces the data rows by the lines of a text file written as above.
    // 53 file not found, 75 unreadable, 5 when a line has more cells than the
    // grid has data columns; the grid is unchanged on any error. With
    // `exact`, every line must hold one cell per data column and every cell
    // must read as its column's type: otherwise 321, its description naming
    // the first line that does not.
    void LoadFromFile(const QString& fileName, FileFormat format = FileFormat::Text,
                      const QString& separator = QStringLiteral("|"), bool exact = false);
    void LoadFromFile(const QString& fileName, int format, const QString& separator = QStringLiteral("|"),
                      bool exact = false) {
        LoadFromFile(fileName, FileFormat(format), separator, exact);
    }

    // Twips to pixels of this screen, and back.
    int TwipsToPixels(int twips) const;
    int PixelsToTwips(int pixels) const;
    // The width in pixels the grid needs to show every visible column whole,
    // with room for its vertical scroll bar and frame.
    int WidthForColumns() const;
    // Sets a shown column's width to what its caption and its cells' texts
    // need; 9 for no such column.
    void AutoSizeColumn(int col);

    // The width in pixels a cell needs to show that text whole, as the view
    // draws it (the grid's letter, the cell's margins and its grid line).
    int PixelsForCellText(const QString& text) const;

    // The value of a cell as the column's type shows it (used by the views,
    // printouts and files).
    QString DisplayText(const com::Variant& value, const Column& column) const;

signals:
    void DblClick();
    void Change();
    void AfterEdit();
    void RowsChanged();
    void KeyPress(grid::KeyPressArgs& args);
    void KeyUp(grid::KeyArgs& args);
    void KeyDown(grid::KeyArgs& args);
    void MouseUp(grid::MouseArgs& args);
    void BeforeEdit(grid::BeforeEditArgs& args);
    void AfterColUpdate(int row, int col);
    void CellChanged(int row, int col);
    void ValidateEdit(grid::ValidateEditArgs& args);
    void EditKeyPress(grid::EditKeyPressArgs& args);
    void BeforeDelete(grid::BeforeDeleteArgs& args);
    void RowColChange(int lastRow, int lastCol);

private:
    friend class Cell;
    friend class Row;
    friend class Rows;
    friend class DataArray;
    friend class Column;
    friend class grid::Columns;
    friend class ValueList;
    friend class grid::Style;
    friend class Group;
    friend class GridModel;
    friend class GridView;
    friend class GridDelegate;

    // What few rows carry beyond their values: kept apart so that a plain row
    // costs its values and little more.
    struct RowLooks {
        grid::Style style;
        QString heading;
        com::Variant headingValue;  // the heading column's cell
        std::vector<std::unique_ptr<grid::Style>> cellStyles;  // by column position, as long as needed
    };
    struct DataRow {
        std::uint64_t id = 0;
        std::unique_ptr<RowLooks> looks;
        std::uint32_t slot = 0;  // its data cells: pool_'s slot
        bool editable = true;
    };
    struct GroupRun {
        com::Variant value;
        std::vector<int> rows;  // data row indexes (0-based)
        std::vector<com::Variant> calcs;
    };
    struct BodyRow {
        RowType type;
        int index;  // data row index for data rows, run index for group rows
    };

    // Body and data bookkeeping.
    void Rebuild() const;  // group runs and body rows, when out of date
    BodyRow Body(int row) const;  // row 1..RowCount-1
    int BodyCount() const;
    int BodyRowOfData(int dataIndex) const;
    DataRow& Data(int dataIndex) { return data_[std::size_t(dataIndex)]; }
    // A row's cells in the pool: the data columns', column 1 first. The
    // heading column's cell, seldom written, lives with the row's looks.
    std::size_t Stride() const { return std::size_t(columns_->Count() - 1); }
    // A cell by column position, heading column included.
    com::Variant CellOf(const DataRow& row, int col) const {
        if (col == 0) return row.looks ? row.looks->headingValue : com::Variant();
        return pool_.Get(row.slot, std::size_t(col - 1));
    }
    com::Variant CellOf(int dataIndex, int col) const { return CellOf(data_[std::size_t(dataIndex)], col); }
    void SetCellOf(int dataIndex, int col, const com::Variant& value);
    // Rows built apart from the grid's, for a fill that replaces them, with a
    // pool of their own: row r's cells at slot r.
    struct NewRows {
        std::vector<DataRow> rows;
        CeldasEmpaquetadas pool;
        std::vector<com::Variant> buffer;  // the row being filled, Stride cells
    };
    // Room for `count` rows.
    NewRows StartRows(int count) const;
    // Appends a row of the buffer's cells and empties the buffer.
    void AddRow(NewRows& fresh) const;
    // The grid's rows become these; the view hears of it once.
    void InstallRows(NewRows&& fresh);
    // Gives the cells of a row that leaves back to the pool.
    void ReleaseRow(const DataRow& row);
    // Lays the cells out again, row by row in data order, with as many cells
    // a row as the grid has data columns now (the pool's column `removedAt`
    // gone, -1 none; new columns at the end start empty). Frees the slots of
    // rows gone.
    void RelayPool(int removedAt = -1);
    // Lays them out again when more slots are free than rows use them.
    void RelayPoolIfMostlyFree();
    // The row's looks, made when first asked for.
    RowLooks& Looks(DataRow& row);
    static const grid::Style* CellStyleOf(const DataRow& row, int col);
    void CheckCell(int row, int col) const;
    com::Variant ValueAt(int row, int col) const;
    void StoreValue(int row, int col, const com::Variant& value);
    QString TextAt(int row, int col) const;
    QString GroupRowText(const BodyRow& b) const;
    void InsertDataRows(int at, int count);
    void RemoveDataRow(int dataIndex);

    // Change notification to the view.
    void RowsReset();                       // structure changed
    void RestoreCurrent();                  // current cell kept inside the body
    void CellUpdated(int row, int col);     // one cell (body row, column)
    void RowsWritten(int rows);             // values of the first data rows
    void ColumnsChanged();                  // columns added or removed
    void ColumnLooksChanged(const Column* column);
    void LooksChanged();                    // styles, value lists

    // User actions, called by the view and its delegate.
    bool CanEditCell(int row, int col) const;
    bool UserBeginEdit(int row, int col);
    // Taken also when there was nothing to take (an empty new-row line).
    enum class Commit { Taken, Refused, Dropped };
    Commit UserCommit(int row, int col, const com::Variant& value);
    // The box of a typed text its column cannot read.
    void SayUnreadable(int row, int col, const QString& text);
    void UserDeleteCurrentRow();
    void CurrentMoved(int row, int col);
    com::Variant ReadTyped(const QString& text, const Column& column, bool* ok) const;

    QString FileText(const com::Variant& value, const Column& column) const;
    void SaveText(const QString& fileName, int flags, const QString& separator);
    void SaveSpreadsheet(const QString& fileName, int flags);

    std::unique_ptr<grid::Columns> columns_;
    std::vector<DataRow> data_;
    // Every row's cells, packed, so that a row costs its values and no
    // allocation of its own; slots of rows removed are reused, and the cells
    // are laid out again once most slots are free.
    CeldasEmpaquetadas pool_;
    std::vector<std::uint32_t> freeSlots_;
    mutable std::uint64_t nextId_ = 1;
    grid::Rows rows_;
    DataArray array_;
    std::unique_ptr<Group> group_;
    std::vector<std::unique_ptr<grid::Style>> styleStore_;
    QHash<QString, grid::Style*> styles_;  // by lower-cased name

    mutable bool bodyDirty_ = true;
    mutable std::vector<GroupRun> runs_;
    mutable bool grouped_ = false;  // grouped on a column the grid has: body_ and the maps hold rows
    mutable std::vector<BodyRow> body_;
    mutable std::vector<int> bodyOfData_;
    mutable std::vector<int> runOfData_;

    bool redraw_ = true;
    bool editable_ = true;
    bool allowEdit_ = true;
    bool allowAddNew_ = false;
    bool allowDelete_ = false;
    int curRow_ = 0;
    int curCol_ = 0;
    bool inUserEdit_ = false;

    QLabel* caption_;
    GridModel* model_;
    GridView* view_;
    GridDelegate* delegate_;
};

// Every grid's cell being typed inside `container` (a window or a panel)
// ended as EndEdit ends it; false when one of them refused its value.
bool EndEditsIn(QWidget& container);
// Every grid's cell being typed inside `container` dropped, as Esc drops it.
void CancelEditsIn(QWidget& container);

}  // namespace grid
