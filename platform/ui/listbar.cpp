/*
 * Builds the list bar out of one header QPushButton and one QListWidget per group, all stacked in
 * one vertical layout, with grupos_ holding them in the order they were added. Group and item
 * numbers from the caller start at 1 and map to index number minus one. GrupoEn turns a group
 * number outside 1..GroupCount into null, so readers give 0 or an empty string and setters do
 * nothing. Only the open group's list is visible. Mouse clicks and ClickItem both go through
 * AlPulsarItem, which skips disabled items, makes the item current and emits ItemClick.
 */
#include "ui/listbar.h"

#include <QEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

namespace {
constexpr int kRolClave = Qt::UserRole + 1;
}

ListBar::ListBar(QWidget* parent) : QWidget(parent), columna_(new QVBoxLayout(this)) {
    columna_->setContentsMargins(0, 0, 0, 0);
    columna_->setSpacing(1);
    setBackgroundRole(QPalette::Dark);
    setAutoFillBackground(true);
}

const ListBar::Grupo* ListBar::GrupoEn(int group) const {
    return group >= 1 && group <= GroupCount() ? &grupos_[size_t(group - 1)] : nullptr;
}

int ListBar::AddGroup(const QString& caption, const QString& key) {
    auto* cabecera = new QPushButton(caption, this);
    cabecera->setFocusPolicy(Qt::NoFocus);
    auto* lista = new QListWidget(this);
    lista->setViewMode(QListView::IconMode);
    lista->setFlow(QListView::TopToBottom);
    lista->setWrapping(false);
    lista->setMovement(QListView::Static);
    lista->setResizeMode(QListView::Adjust);
    lista->setIconSize(QSize(32, 32));
    lista->setSpacing(2);
    lista->setWordWrap(true);
    lista->setUniformItemSizes(true);
    lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lista->setFrameShape(QFrame::NoFrame);
    lista->setBackgroundRole(QPalette::Mid);
    lista->viewport()->setBackgroundRole(QPalette::Mid);
    // A greyed item must still be readable on the bar's grey.
    QPalette colores = lista->palette();
    colores.setColor(QPalette::Disabled, QPalette::Text, colores.color(QPalette::Active, QPalette::Dark).darker(150));
    lista->setPalette(colores);
    // The bar watches each list's viewport so item widths follow its resizes.
    lista->viewport()->installEventFilter(this);
    columna_->addWidget(cabecera);
    columna_->addWidget(lista, 1);
    grupos_.push_back({key, cabecera, lista});
    const int numero = GroupCount();
    // The group's number is captured by value, so each header opens its own group.
    connect(cabecera, &QPushButton::clicked, this, [this, numero] {
        SetCurrentGroup(numero);
        emit GroupClick(numero);
    });
    connect(lista, &QListWidget::itemClicked, this, [this, lista](QListWidgetItem* item) { AlPulsarItem(lista, item); });
    // Keeps the open group when there is one, so only the first group opens itself; a later
    // group's list is hidden here.
    SetCurrentGroup(actual_ == 0 ? 1 : actual_);
    return numero;
}

int ListBar::AddItem(int group, const QString& caption, const QIcon& icon, const QString& key) {
    const Grupo* g = GrupoEn(group);
    if (!g)
        return 0;
    auto* item = new QListWidgetItem(icon, caption, g->lista);
    item->setData(kRolClave, key);
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The new item has no size hint yet, so the whole list's widths are computed again.
    AjustarAnchos(g->lista);
    return g->lista->count();
}

// Each item takes the whole width of the bar: its icon (if any) above, its
// caption below on up to two lines.
void ListBar::AjustarAnchos(QListWidget* lista) {
    // Example: a viewport 200 wide with spacing 2 gives 194; below 54 the width is held at 48.
    // Height: 32 with an icon, none without, plus two lines of the bar's font and 8, so 72 with a
    // 16-pixel font.
    const int ancho = qMax(48, lista->viewport()->width() - 2 * lista->spacing() - 2);
    for (int i = 0; i < lista->count(); ++i) {
        QListWidgetItem* item = lista->item(i);
        const int icono = item->icon().isNull() ? 0 : lista->iconSize().height();
        item->setSizeHint(QSize(ancho, icono + 2 * fontMetrics().height() + 8));
    }
}

bool ListBar::eventFilter(QObject* objeto, QEvent* evento) {
    // Only resizes of a list's viewport matter; the event is still passed on.
    if (evento->type() == QEvent::Resize)
        for (const Grupo& g : grupos_)
            if (g.lista->viewport() == objeto)
                AjustarAnchos(g.lista);
    return QWidget::eventFilter(objeto, evento);
}

int ListBar::ItemCount(int group) const {
    const Grupo* g = GrupoEn(group);
    return g ? g->lista->count() : 0;
}

QString ListBar::GroupCaption(int group) const {
    const Grupo* g = GrupoEn(group);
    return g ? g->cabecera->text() : QString();
}

QString ListBar::ItemCaption(int group, int item) const {
    const Grupo* g = GrupoEn(group);
    // item(item - 1) gives null outside the list, so item 0 or one past the end reads as empty.
    const QListWidgetItem* i = g ? g->lista->item(item - 1) : nullptr;
    return i ? i->text() : QString();
}

QString ListBar::ItemKey(int group, int item) const {
    const Grupo* g = GrupoEn(group);
    const QListWidgetItem* i = g ? g->lista->item(item - 1) : nullptr;
    return i ? i->data(kRolClave).toString() : QString();
}

int ListBar::ItemIndex(int group, const QString& key) const {
    // Linear scan from 1; with duplicate keys the lowest number wins.
    for (int i = 1; i <= ItemCount(group); ++i)
        if (ItemKey(group, i) == key)
            return i;
    return 0;
}

void ListBar::SetCurrentGroup(int group) {
    if (!GrupoEn(group))
        return;
    actual_ = group;
    for (size_t i = 0; i < grupos_.size(); ++i)
        grupos_[i].lista->setVisible(int(i) + 1 == group);
}

int ListBar::SelectedItem() const {
    const Grupo* g = GrupoEn(actual_);
    // A current row that is not selected counts as no selection.
    return g && g->lista->currentItem() && g->lista->currentItem()->isSelected() ? g->lista->currentRow() + 1 : 0;
}

bool ListBar::ItemEnabled(int group, int item) const {
    const Grupo* g = GrupoEn(group);
    const QListWidgetItem* i = g ? g->lista->item(item - 1) : nullptr;
    return i && (i->flags() & Qt::ItemIsEnabled);
}

void ListBar::SetItemEnabled(int group, int item, bool enabled) {
    const Grupo* g = GrupoEn(group);
    QListWidgetItem* i = g ? g->lista->item(item - 1) : nullptr;
    if (i)
        i->setFlags(enabled ? i->flags() | Qt::ItemIsEnabled : i->flags() & ~Qt::ItemIsEnabled);
}

void ListBar::ClickItem(int item) {
    // Acts on the open group only, through the same path as a mouse click.
    const Grupo* g = GrupoEn(actual_);
    QListWidgetItem* i = g ? g->lista->item(item - 1) : nullptr;
    if (i)
        AlPulsarItem(g->lista, i);
}

void ListBar::AlPulsarItem(QListWidget* lista, QListWidgetItem* item) {
    // Disabled items emit nothing, whether clicked or chosen through ClickItem.
    if (!(item->flags() & Qt::ItemIsEnabled))
        return;
    lista->setCurrentItem(item);
    // The item is reported by its number within its own group, from 1, with its key.
    emit ItemClick(lista->row(item) + 1, item->data(kRolClave).toString());
}

}  // namespace ui
