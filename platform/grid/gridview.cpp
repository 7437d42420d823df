#include "grid/gridview.h"

#include "com/error.h"
#include "locale/separadores.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWindow>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <algorithm>

namespace grid {
namespace {

constexpr const char* kEditorFilled = "qolta_editor_lleno";
constexpr const char* kFilledText = "qolta_texto_inicial";

bool IsNumericType(com::VarType t) {
    using com::VarType;
    return t == VarType::Integer || t == VarType::Long || t == VarType::Single || t == VarType::Double ||
           t == VarType::Currency;
}

// The drop-down editor of a column with a value list. It tells a choice made
// in its dropped-down list (which closes the list just before the choice is
// announced) from one made with the list closed.
//
// Typing into a list that is not editable picks the entry equal to all the
// user typed in this edit, else the first that begins with it (IndexOfTyped),
// with the list closed or dropped down; Backspace takes back the last character. Qt's own
// search forgets the typed text after a pause and takes Space for "open the
// list", so a quick "Ventas grav" could land on "Ventas exentas". Once typing
// has begun a blank is part of the text; before it, Space drops the list
// down, as Alt+Down, F4 and a click do. A text that begins no entry shows the
// cell's own entry again, and the cell then keeps its value. Arrow and page
// keys, the wheel and a choice in the list start the typed text afresh.
class ListaDesplegable : public QComboBox {
public:
    explicit ListaDesplegable(QWidget* parent) : QComboBox(parent) {
        // Keys typed into the dropped-down list come here before the list's
        // own search sees them.
        view()->installEventFilter(this);
        connect(this, &QComboBox::activated, this, [this] { Olvidar(); });
    }
    bool EleccionEnLaLista() const { return alCerrarLaLista_; }
    // What was typed begins no entry: the cell is to stay as it was.
    bool SinCoincidencia() const { return sinCoincidencia_; }

    // The entry of the cell's value when the edit begins (-1 none).
    void Empezar(int entrada) {
        delCelda_ = entrada;
        Olvidar();
        setCurrentIndex(entrada);
    }
    // One more typed character (8: Backspace takes the last one back).
    void Teclear(int caracter) {
        if (caracter == 8)
            Buscar(tecleado_.chopped(std::min<qsizetype>(1, tecleado_.size())));
        else
            Buscar(tecleado_ + QChar(char16_t(caracter)));
    }

    void showPopup() override {
        alCerrarLaLista_ = false;
        QComboBox::showPopup();
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        alCerrarLaLista_ = true;
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        alCerrarLaLista_ = false;
        if (EsTecleo(*event)) {
            Teclear(event->key() == Qt::Key_Backspace ? 8 : event->text().at(0).unicode());
            return;
        }
        if (EsNavegacion(*event)) Olvidar();
        QComboBox::keyPressEvent(event);
    }
    void wheelEvent(QWheelEvent* event) override {
        alCerrarLaLista_ = false;
        Olvidar();
        QComboBox::wheelEvent(event);
    }
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == view() && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // A typed key goes through the editor, where the grid's
            // handlers see it first, as with the list closed.
            if (EsTecleo(*key)) {
                QCoreApplication::sendEvent(this, event);
                return true;
            }
            if (EsNavegacion(*key)) Olvidar();
            return false;
        }
        return QComboBox::eventFilter(object, event);
    }

private:
    // A key that types into the text of this edit. An editable list has a
    // line of its own for what is typed.
    bool EsTecleo(const QKeyEvent& key) const {
        if (isEditable()) return false;
        if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        if (key.key() == Qt::Key_Backspace) return !tecleado_.isEmpty();
        const QString texto = key.text();
        if (texto.isEmpty() || !texto.at(0).isPrint()) return false;
        return !(texto.at(0) == QLatin1Char(' ') && tecleado_.isEmpty());
    }
    static bool EsNavegacion(const QKeyEvent& key) {
        switch (key.key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Home:
            case Qt::Key_End: return !(key.modifiers() & Qt::AltModifier);
            default: return false;
        }
    }
    void Olvidar() {
        tecleado_.clear();
        sinCoincidencia_ = false;
    }
    void Buscar(const QString& tecleado) {
        QStringList textos;
        for (int i = 0; i < count(); ++i) textos << itemText(i);
        const int entrada = IndexOfTyped(textos, tecleado);
        tecleado_ = tecleado;
        sinCoincidencia_ = !tecleado.isEmpty() && entrada < 0;
        Mostrar(entrada >= 0 ? entrada : delCelda_);
        if (sinCoincidencia_) QApplication::beep();
    }
    void Mostrar(int entrada) {
        setCurrentIndex(entrada);
        // An open list shows, and Enter there takes, the same entry.
        if (view()->isVisible()) view()->setCurrentIndex(model()->index(entrada, modelColumn()));
    }

    QString tecleado_;
    int delCelda_ = -1;
    bool sinCoincidencia_ = false;
    bool alCerrarLaLista_ = false;
};

// First shown column, where the text of a group row starts.
int FirstVisibleColumn(const Grilla& g) {
    for (int c = 1; c < g.Columns().Count(); ++c)
        if (!g.Columns().At(c).Hidden()) return c;
    return 0;
}

}  // namespace

int PlatformKeyCode(int key) {
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 65 + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return 48 + (key - Qt::Key_0);
    switch (key) {
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Shift: return 16;
        case Qt::Key_Control: return 17;
        case Qt::Key_Alt: return 18;
        case Qt::Key_Escape: return 27;
        case Qt::Key_Space: return 32;
        case Qt::Key_PageUp: return 33;
        case Qt::Key_PageDown: return 34;
        case Qt::Key_End: return 35;
        case Qt::Key_Home: return 36;
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        case Qt::Key_Insert: return 45;
        case Qt::Key_Delete: return 46;
        case Qt::Key_Comma: return 188;
        case Qt::Key_Minus: return 189;
        case Qt::Key_Period: return 190;
        default: return 0;
    }
}

int PlatformShift(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// ---- model --------------------------------------------------------------------

bool GridModel::IsNewRowLine(int modelRow) const {
    return grid_->editable_ && grid_->allowAddNew_ && !grid_->group_ && modelRow == grid_->BodyCount();
}

int GridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return grid_->BodyCount() + (IsNewRowLine(grid_->BodyCount()) ? 1 : 0);
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid_->Columns().Count();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= grid_->Columns().Count()) return {};
    const int row = GridRow(index.row());
    const int col = index.column();
    const int body = grid_->BodyCount();
    const Column& column = grid_->Columns().At(col);

    if (col == 0) {  // row selector
        switch (role) {
            case Qt::DisplayRole: {
                if (row == body + 1) return QStringLiteral("*");
                const QString marca = row == grid_->curRow_ ? QStringLiteral("\u25B8") : QString();
                const auto& b = grid_->Body(row);
                if (b.type != RowType::Data) return marca;
                const auto& looks = grid_->data_[std::size_t(b.index)].looks;
                const QString titulo = looks ? looks->heading : QString();
                if (titulo.isEmpty()) return marca;
                return marca.isEmpty() ? titulo : marca + QLatin1Char(' ') + titulo;
            }
            case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
            case Qt::BackgroundRole: return grid_->view_->palette().button();
            default: return {};
        }
    }
    if (row > body) return {};
    const auto& b = grid_->Body(row);

    if (b.type != RowType::Data) {
        const Style& s = b.type == RowType::GroupHeader ? grid_->Styles(QStringLiteral("GroupHeader"))
                                                         : grid_->Styles(QStringLiteral("GroupFooter"));
        switch (role) {
            case Qt::DisplayRole:
                return col == FirstVisibleColumn(*grid_) ? grid_->GroupRowText(b) : QString();
            case Qt::BackgroundRole:
                if (s.BackColor() >= 0) return ToQColor(s.BackColor());
                return {};
            case Qt::ForegroundRole:
                if (s.ForeColor() >= 0) return ToQColor(s.ForeColor());
                return {};
            case Qt::FontRole: {
                QFont f = grid_->view_->font();
                f.setBold(s.Bold());
                return f;
            }
            case Qt::TextAlignmentRole: return int(Qt::AlignLeft | Qt::AlignVCenter);
            default: return {};
        }
    }

    const auto& dataRow = grid_->data_[std::size_t(b.index)];
    const com::VarType type = column.DataType();
    // The cell's value, unpacked only for the roles that show it.
    const auto cellValue = [&] { return grid_->CellOf(dataRow, col); };
    const Style* cellStyle = Grilla::CellStyleOf(dataRow, col);
    static const Style kPlain;
    const Style& rowStyle = dataRow.looks ? dataRow.looks->style : kPlain;
    switch (role) {
        case Qt::DisplayRole:
            if (type == com::VarType::Boolean) return {};
            return grid_->DisplayText(cellValue(), column);
        case Qt::EditRole: {
            const com::Variant v = cellValue();
            if (v.IsEmpty() || v.IsNull() || v.IsArray()) return QString();
            if (v.IsNumber() && IsNumericType(type)) return loc::NumberToText(v.CDbl());
            return v.ToText();
        }
        case Qt::CheckStateRole:
            if (type != com::VarType::Boolean) return {};
            try {
                const com::Variant value = cellValue();
                return (value.IsEmpty() || value.IsNull() || !value.CBool()) ? Qt::Unchecked
                                                                                            : Qt::Checked;
            } catch (const com::Error&) {
                return Qt::Unchecked;
            }
        case Qt::TextAlignmentRole:
            if (type == com::VarType::Boolean) return int(Qt::AlignCenter);
            if (IsNumericType(type) && !column.ValueItems().Translate()) return int(Qt::AlignRight | Qt::AlignVCenter);
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            if (cellStyle && cellStyle->BackColor() >= 0) return ToQColor(cellStyle->BackColor());
            if (rowStyle.BackColor() >= 0) return ToQColor(rowStyle.BackColor());
            return {};
        case Qt::ForegroundRole:
            if (cellStyle && cellStyle->ForeColor() >= 0) return ToQColor(cellStyle->ForeColor());
            if (rowStyle.ForeColor() >= 0) return ToQColor(rowStyle.ForeColor());
            return {};
        case Qt::FontRole:
            if ((cellStyle && cellStyle->Bold()) || rowStyle.Bold()) {
                QFont f = grid_->view_->font();
                f.setBold(true);
                return f;
            }
            return {};
        default: return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= grid_->Columns().Count()) return {};
    if (role == Qt::DisplayRole) return grid_->Columns().At(section).Caption();
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int row = GridRow(index.row());
    if (grid_->CanEditCell(row, index.column())) {
        if (grid_->Columns().At(index.column()).DataType() == com::VarType::Boolean)
            f |= Qt::ItemIsUserCheckable;
        else
            f |= Qt::ItemIsEditable;
    }
    return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid()) return false;
    const int row = GridRow(index.row());
    const int col = index.column();
    if (!grid_->UserBeginEdit(row, col)) return false;
    return grid_->UserCommit(row, col, com::Variant(value.toInt() == Qt::Checked)) == Grilla::Commit::Taken;
}

void GridModel::BeginReset() {
    if (resetting_) return;
    beginResetModel();
    resetting_ = true;
}

void GridModel::EndReset() {
    if (!resetting_) return;
    resetting_ = false;
    endResetModel();
}

// ---- view ---------------------------------------------------------------------

GridView::GridView(Grilla* g) : QTableView(g), grid_(g) {
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setTabKeyNavigation(true);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (applying_ || logical >= grid_->Columns().Count()) return;
        Column& c = grid_->Columns().At(logical);
        if (!c.Hidden()) c.width_ = grid_->PixelsToTwips(size);
    });
}

void GridView::ApplyColumns() {
    if (!model()) return;
    applying_ = true;
    const auto& cols = grid_->Columns();
    for (int i = 0; i < cols.Count(); ++i) {
        const Column& c = cols.At(i);
        setColumnHidden(i, c.Hidden());
        if (!c.Hidden()) setColumnWidth(i, grid_->TwipsToPixels(c.Width()));
        horizontalHeader()->setSectionResizeMode(i, c.Resizable() && i > 0 ? QHeaderView::Interactive
                                                                          : QHeaderView::Fixed);
    }
    clearSpans();
    if (grid_->group_) {
        const int first = FirstVisibleColumn(*grid_);
        const int span = cols.Count() - first;
        for (int r = 1; r <= grid_->BodyCount(); ++r)
            if (grid_->Body(r).type != RowType::Data && span > 1) setSpan(r - 1, first, 1, span);
    }
    applying_ = false;
}

void GridView::ShowCurrent() {
    if (!model() || !selectionModel()) return;
    const QModelIndex i = model()->index(grid_->curRow_ - 1, grid_->curCol_);
    applying_ = true;
    if (i.isValid())
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->clearCurrentIndex();
    applying_ = false;
    viewport()->update();
}

int GridView::WidthForText(const QString& text) const {
    // What the item delegate asks the style for, and the view's grid line.
    QStyleOptionViewItem opcion;
    initViewItemOption(&opcion);
    opcion.features |= QStyleOptionViewItem::HasDisplay;
    opcion.text = text;
    const int ancho = style()->sizeFromContents(QStyle::CT_ItemViewItem, &opcion, QSize(), this).width();
    return showGrid() ? ancho + 1 : ancho;
}

// ---- the open cell comes first ------------------------------------------------
//
// Any action other than editing the cell (a click elsewhere, in this window
// or another, a button's Alt letter or another shortcut, closing a window)
// first ends the open edit as Enter would, and goes on only when the cell
// took its value: a refused value stops the action, with the cell still
// open. One filter of the application does it for every grid, in front of
// every other filter. An Alt letter a window handles itself (when it is let
// go) reaches an action of the window, which ends the edit the same way
// (Grilla::EndEdit, grid::EndEditsIn); one that names no action leaves the
// cell as it is.
namespace {

class EditGuard : public QObject {
public:
    static EditGuard& Instance() {
        static QPointer<EditGuard> guard;
        if (!guard) guard = new EditGuard(qApp);
        return *guard;
    }
    void Opened(GridView* view) {
        if (!views_.contains(view)) views_.append(view);
        // In front of the window's own key handlers, installed before.
        qApp->installEventFilter(this);
    }
    void Closed(GridView* view) { views_.removeAll(view); }

    bool eventFilter(QObject* object, QEvent* event) override {
        if (busy_ || views_.isEmpty() || !IsAction(object, event)) return false;
        views_.removeAll(nullptr);
        QWidget* target = Target(object, event);
        if (object->isWindowType() && !target) return false;
        const QPointer<QWidget> modal = QApplication::activeModalWidget();
        const QList<QPointer<GridView>> views = views_;
        for (const QPointer<GridView>& view : views) {
            if (!view) continue;
            QWidget* editor = view->OpenEditor();
            if (!editor) continue;
            // Clicks inside the cell's editor, its drop-down list included,
            // are the edit itself; a box or modal window on screen takes its
            // own answer.
            if (target && Inside(target, editor)) continue;
            if (modal && !Inside(editor, modal)) continue;
            if (event->type() == QEvent::Close && !(target && Inside(editor, target))) continue;
            // A shortcut acts in the window it is typed in.
            if (target && event->type() == QEvent::Shortcut && target->window() != editor->window()) continue;
            busy_ = true;
            const bool taken = view->Owner()->EndEdit();
            busy_ = false;
            if (!taken) {
                // Eaten where it arrived: a click goes to no parent, a close
                // is refused.
                if (event->type() == QEvent::Close)
                    event->ignore();
                else
                    event->accept();
                return true;
            }
        }
        return false;
    }

private:
    using QObject::QObject;

    // Whether `w` is `outer` or lies inside it, across pop-up windows.
    static bool Inside(const QWidget* w, const QWidget* outer) {
        for (; w; w = w->parentWidget())
            if (w == outer) return true;
        return false;
    }
    // The widget an event is for. A click is seen as it reaches the window,
    // before the widget under the mouse takes the focus (which would end
    // the edit on its own, past any refusal).
    static QWidget* Target(QObject* object, QEvent* event) {
        if (object->isWidgetType()) return static_cast<QWidget*>(object);
        if (!object->isWindowType()) return nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() != object) continue;
            QWidget* child = top->childAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            return child ? child : top;
        }
        return nullptr;
    }
    static bool IsAction(QObject* object, QEvent* event) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick: return object->isWidgetType() || object->isWindowType();
            case QEvent::Shortcut: return true;
            case QEvent::Close: return object->isWidgetType() && static_cast<QWidget*>(object)->isWindow();
            default: return false;
        }
    }

    QList<QPointer<GridView>> views_;
    bool busy_ = false;
};

}  // namespace

void GridView::SetOpenEditor(QWidget* editor) {
    editor_ = editor;
    if (editor)
        EditGuard::Instance().Opened(this);
    else
        EditGuard::Instance().Closed(this);
}

bool GridView::CommitOpenEditor() {
    if (!editor_) return true;
    QWidget* e = editor_;
    lastCommit_ = Grilla::Commit::Taken;
    refused_ = nullptr;
    commitData(e);
    const Grilla::Commit result = lastCommit_;
    if (result == Grilla::Commit::Refused) {
        refused_ = nullptr;
        if (editor_) KeepEditing(editor_);
        return false;
    }
    if (editor_ == e) closeEditor(e, result == Grilla::Commit::Dropped ? QAbstractItemDelegate::RevertModelCache
                                                                       : QAbstractItemDelegate::NoHint);
    return result == Grilla::Commit::Taken;
}

void GridView::CancelOpenEditor() {
    if (!editor_) return;
    refused_ = nullptr;
    closeEditor(editor_, QAbstractItemDelegate::RevertModelCache);
}

void GridView::CommitResult(QWidget* editor, Grilla::Commit result) {
    lastCommit_ = result;
    refused_ = result == Grilla::Commit::Refused ? editor : nullptr;
}

void GridView::Reopen(int row, int col, const QString& text) {
    const QModelIndex i = model()->index(row - 1, col);
    if (!i.isValid()) return;
    setCurrentIndex(i);
    if (!edit(i, QAbstractItemView::EditKeyPressed, nullptr) || !editor_) return;
    if (auto* line = qobject_cast<QLineEdit*>(editor_)) line->setText(text);
    if (auto* combo = qobject_cast<QComboBox*>(editor_); combo && combo->isEditable()) combo->setEditText(text);
    refused_ = editor_;
    KeepEditing(editor_);
}

void GridView::KeepEditing(QWidget* editor) {
    editor->setFocus(Qt::OtherFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
}

bool GridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (!index.isValid()) return false;
    const bool opens = !editor_ && (editTriggers() & trigger) && (model()->flags(index) & Qt::ItemIsEditable);
    if (opens && !grid_->UserBeginEdit(GridModel::GridRow(index.row()), index.column())) return false;
    return QTableView::edit(index, trigger, event);
}

QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    if ((action != MoveNext && action != MovePrevious) || !grid_->Editable() || !current.isValid())
        return QTableView::moveCursor(action, modifiers);
    // The heading column and cells that take no value are no stop: a key
    // typed there after Tab would be lost.
    const int rows = model()->rowCount(), cols = model()->columnCount();
    const int step = action == MoveNext ? 1 : -1;
    int r = current.row(), c = current.column();
    while (true) {
        c += step;
        if (c >= cols) {
            c = 0;
            ++r;
        } else if (c < 0) {
            c = cols - 1;
            --r;
        }
        if (r < 0 || r >= rows) return {};
        const QModelIndex i = model()->index(r, c);
        if (!isColumnHidden(c) && (model()->flags(i) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return i;
    }
}

void GridView::keyPressEvent(QKeyEvent* event) {
    if (editor_) {
        QTableView::keyPressEvent(event);
        return;
    }
    KeyArgs down{PlatformKeyCode(event->key()), PlatformShift(event->modifiers())};
    emit grid_->KeyDown(down);
    if (down.keyCode == 0 && PlatformKeyCode(event->key()) != 0) {
        event->accept();
        return;
    }
    int ascii = 0;
    const QString text = event->text();
    if (event->key() == Qt::Key_Backspace)
        ascii = 8;
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        ascii = 13;
    else if (event->key() == Qt::Key_Escape)
        ascii = 27;
    else if (!text.isEmpty() && text.at(0).isPrint())
        ascii = text.at(0).unicode();
    if (ascii != 0) {
        KeyPressArgs press{ascii};
        emit grid_->KeyPress(press);
        if (press.keyAscii == 0) {
            event->accept();
            return;
        }
        if (press.keyAscii != ascii && press.keyAscii >= 32) {
            const QString changed(QChar(press.keyAscii));
            QKeyEvent replaced(QEvent::KeyPress, Qt::Key_unknown, event->modifiers(), changed);
            QTableView::keyPressEvent(&replaced);
            return;
        }
    }
    if (event->key() == Qt::Key_Delete && grid_->AllowDelete()) {
        grid_->UserDeleteCurrentRow();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridView::keyReleaseEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat()) {
        KeyArgs up{PlatformKeyCode(event->key()), PlatformShift(event->modifiers())};
        emit grid_->KeyUp(up);
    }
    QTableView::keyReleaseEvent(event);
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    int button = 0;
    if (event->button() == Qt::LeftButton) button = 1;
    if (event->button() == Qt::RightButton) button = 2;
    if (event->button() == Qt::MiddleButton) button = 4;
    const QPoint p = viewport()->mapTo(grid_, event->position().toPoint());
    MouseArgs args{button, PlatformShift(event->modifiers()), p.x(), p.y()};
    emit grid_->MouseUp(args);
}

void GridView::mousePressEvent(QMouseEvent* event) {
    // A right click also moves to the row under the pointer, for menus on it.
    if (event->button() == Qt::RightButton) {
        const QModelIndex i = indexAt(event->position().toPoint());
        if (i.isValid()) setCurrentIndex(i);
    }
    QTableView::mousePressEvent(event);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) emit grid_->DblClick();
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (applying_ || static_cast<GridModel*>(model())->Resetting()) return;
    if (!current.isValid()) return;
    grid_->CurrentMoved(GridModel::GridRow(current.row()), current.column());
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // A value refused on Enter, Tab or the focus leaving: the user corrects
    // it where it is (in the editor opened again, when the refusal took the
    // first one away); nothing moves on.
    if (refused_ && hint != QAbstractItemDelegate::RevertModelCache) {
        refused_ = nullptr;
        if (editor_) KeepEditing(editor_);
        return;
    }
    refused_ = nullptr;
    // An editor may be asked to close twice: a commit on the new-row line adds
    // a row, the current cell moves onto it and the view closes the editor
    // then, before the delegate's own close arrives. That second close only
    // takes the user where he was going (Tab: the next cell).
    if (!editor || editor != editor_) {
        QTableView::closeEditor(nullptr, hint);
        return;
    }
    QTableView::closeEditor(editor, hint);
}

// ---- delegate -----------------------------------------------------------------

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    const Column& column = grid_->Columns().At(index.column());
    QWidget* editor = nullptr;
    if (column.DropDownRows() > 0) {
        auto* combo = new ListaDesplegable(parent);
        const ValueList& list = column.ValueItems();
        if (list.CloseAction() == 1) {
            connect(combo, &QComboBox::activated, this, [this, combo] {
                if (combo->EleccionEnLaLista() && grid_->view_->OpenEditor() == combo) grid_->view_->CommitOpenEditor();
            });
        }
        for (int i = 0; i < list.Count(); ++i) combo->addItem(list.Text(i), i);
        combo->setMaxVisibleItems(column.DropDownRows());
        if (!list.LimitToList() || list.AutoComplete() == 1) {
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            if (combo->completer()) {
                combo->completer()->setCaseSensitivity(Qt::CaseInsensitive);
                combo->completer()->setCompletionMode(QCompleter::InlineCompletion);
            }
            combo->lineEdit()->installEventFilter(const_cast<GridDelegate*>(this));
        }
        editor = combo;
    } else {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        if (IsNumericType(column.DataType())) line->setAlignment(Qt::AlignRight);
        editor = line;
    }
    grid_->view_->SetOpenEditor(editor);
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // Once open, the editor holds what the user types: a value stored into
    // its cell meanwhile (the old one put back after a refusal) leaves it.
    if (editor->property(kEditorFilled).toBool()) return;
    editor->setProperty(kEditorFilled, true);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const Column& column = grid_->Columns().At(index.column());
        const int row = GridModel::GridRow(index.row());
        com::Variant value;
        if (row <= grid_->BodyCount()) value = grid_->ValueAt(row, index.column());
        const int i = column.ValueItems().IndexOfValue(value);
        if (auto* lista = dynamic_cast<ListaDesplegable*>(combo))
            lista->Empezar(i);
        else
            combo->setCurrentIndex(i);
        if (combo->isEditable()) {
            if (i < 0) combo->setEditText(value.IsArray() ? QString() : value.ToText());
            // As in a text cell, what is typed replaces the cell's text.
            combo->lineEdit()->selectAll();
        }
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(index.data(Qt::EditRole).toString());
        line->setProperty(kFilledText, line->text());
        line->selectAll();
    }
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
    const int row = GridModel::GridRow(index.row());
    const int col = index.column();
    const Column& column = grid_->Columns().At(col);
    com::Variant value;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const ValueList& list = column.ValueItems();
        if (!combo->isEditable()) {
            // Nothing chosen, or a typed text that begins no entry: the cell
            // keeps its value.
            const auto* lista = dynamic_cast<const ListaDesplegable*>(combo);
            const int i = combo->currentIndex();
            if (i < 0 || (lista && lista->SinCoincidencia())) return;
            value = list.Value(combo->itemData(i).toInt());
        } else {
            const QString text = combo->currentText();
            const int i = list.IndexOfText(text);
            if (i >= 0) {
                value = list.Value(i);
            } else if (!text.isEmpty()) {
                if (list.LimitToList()) {
                    QApplication::beep();
                    return;
                }
                value = com::Variant(text);
            }
        }
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // Nothing typed (F2 and Enter): the cell's own value, as it is, read
        // again; not the text it was shown with, which a value stored with
        // more figures than a user types (an old file's single-precision
        // amount) would not give back.
        const QVariant filled = line->property(kFilledText);
        if (filled.isValid() && line->text() == filled.toString() && row >= 1 && row <= grid_->BodyCount() &&
            grid_->Body(row).type == RowType::Data) {
            const Grilla::Commit result = grid_->UserCommit(row, col, grid_->ValueAt(row, col));
            grid_->view_->CommitResult(editor, result);
            return;
        }
        bool ok = true;
        value = grid_->ReadTyped(line->text(), column, &ok);
        if (!ok) {
            // Never dropped in silence: the user is told and corrects it.
            grid_->view_->CommitResult(editor, Grilla::Commit::Refused);
            grid_->SayUnreadable(row, col, line->text());
            return;
        }
    }
    const QString typed = EditorText(editor);
    const Grilla::Commit result = grid_->UserCommit(row, col, value);
    grid_->view_->CommitResult(editor, result);
    // A refused first value of the new-row line takes its row away, and
    // the view closes the editor with it: the cell opens again with what
    // was typed, for a correction.
    if (result == Grilla::Commit::Refused && grid_->view_->OpenEditor() != editor) grid_->view_->Reopen(row, col, typed);
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
    // The grid is taking its view down with the editor in it.
    if (!grid_->view_) return false;
    // Inner line of an editable combo: only its typed keys concern the grid.
    const bool inner = object != grid_->view_->OpenEditor();
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        QLineEdit* line = qobject_cast<QLineEdit*>(object);
        if (!line) {
            if (auto* combo = qobject_cast<QComboBox*>(object)) line = combo->lineEdit();
        }
        int ascii = 0;
        if (key->key() == Qt::Key_Backspace)
            ascii = 8;
        else if (!key->text().isEmpty() && key->text().at(0).isPrint())
            ascii = key->text().at(0).unicode();
        if (ascii != 0 && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const QModelIndex current = grid_->view_->currentIndex();
            EditKeyPressArgs args{current.column(), ascii};
            emit grid_->EditKeyPress(args);
            if (args.keyAscii == 0) return true;
            if (args.keyAscii != ascii) {
                if (auto* lista = dynamic_cast<ListaDesplegable*>(object)) {
                    lista->Teclear(args.keyAscii);
                } else if (line) {
                    if (args.keyAscii == 8)
                        line->backspace();
                    else
                        line->insert(QString(QChar(args.keyAscii)));
                }
                return true;
            }
        }
    }
    if (inner) return false;
    // Another window made active (a box, another program) is no end of the
    // edit: the cell stays open until the user comes back and acts. A click
    // elsewhere takes the focus before the click itself arrives: the edit
    // guard ends the edit as the click arrives, and a refusal stops it there.
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::MouseFocusReason) return false;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void GridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    // Every editor the view lets go of passes here, also those it drops
    // without closing them (rows removed under an open editor).
    if (grid_->view_ && grid_->view_->OpenEditor() == editor) grid_->view_->SetOpenEditor(nullptr);
    QStyledItemDelegate::destroyEditor(editor, index);
}

QString GridDelegate::EditorText(QWidget* editor) {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) return combo->currentText();
    if (auto* line = qobject_cast<QLineEdit*>(editor)) return line->text();
    return QString();
}

}  // namespace grid
