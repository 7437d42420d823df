#pragma once
// Inner parts of the grid widget: the table model over the grid's rows, the
// view that turns keys and clicks into the grid's events, and the delegate
// that makes the cell editors. Not part of the grid's interface.

#include "grid/grilla.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

namespace grid {

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(Grilla* g) : QAbstractTableModel(g), grid_(g) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Grid row of a model row (model row 0 is grid row 1); the new-row line is
    // RowCount().
    static int GridRow(int modelRow) { return modelRow + 1; }
    bool IsNewRowLine(int modelRow) const;

    void BeginInsert(int first, int last) { beginInsertRows({}, first, last); }
    void EndInsert() { endInsertRows(); }
    void BeginRemove(int first, int last) { beginRemoveRows({}, first, last); }
    void EndRemove() { endRemoveRows(); }
    // A reset bracket that can stay open while redrawing is off.
    void BeginReset();
    void EndReset();
    bool Resetting() const { return resetting_; }

private:
    Grilla* grid_;
    bool resetting_ = false;
};

class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(Grilla* g);
    void ApplyColumns();  // widths, hidden flags, spans
    void ShowCurrent();   // the grid's current cell as the view's, without events
    // EndEdit and CancelEdit of the grid. A commit that the grid refused
    // leaves the editor open, focused, with what was typed.
    bool CommitOpenEditor();
    void CancelOpenEditor();
    // What the delegate's last setModelData made of the typed value; a
    // refused editor is not closed by the close that follows the commit
    // (Enter, Tab, the focus leaving).
    void CommitResult(QWidget* editor, Grilla::Commit result);
    // The cell opened again with the text typed, after a refusal that took
    // its editor away.
    void Reopen(int row, int col, const QString& text);
    // The width a cell of plain text needs to show it whole.
    int WidthForText(const QString& text) const;
    // The editor of the cell being edited, from its creation until the view
    // lets go of it.
    QWidget* OpenEditor() const { return editor_; }
    void SetOpenEditor(QWidget* editor);
    Grilla* Owner() const { return grid_; }

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    // Tab and Shift+Tab in a grid that can be edited go from cell to cell
    // that can be edited, row after row, the new-row line included; past the
    // last (before the first) such cell the focus leaves the grid.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void KeepEditing(QWidget* editor);

    Grilla* grid_;
    QPointer<QWidget> editor_;
    QPointer<QWidget> refused_;  // the editor whose last commit was refused
    Grilla::Commit lastCommit_ = Grilla::Commit::Taken;
    bool applying_ = false;
};

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(Grilla* g) : QStyledItemDelegate(g), grid_(g) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    bool eventFilter(QObject* object, QEvent* event) override;
    static QString EditorText(QWidget* editor);

private:
    Grilla* grid_;
};

// Platform key code of a Qt key (F1 112, Delete 46, A 65...); 0 when none.
int PlatformKeyCode(int qtKey);
int PlatformShift(Qt::KeyboardModifiers modifiers);

}  // namespace grid
