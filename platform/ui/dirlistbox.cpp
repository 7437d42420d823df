#include "ui/dirlistbox.h"

#include <QDir>
#include <QFileInfo>
#include <QStyle>

#include "com/error.h"
#include "com/errors.h"

namespace ui {

namespace {

constexpr int kRolRuta = Qt::UserRole + 1;
constexpr int kRolLeida = Qt::UserRole + 2;  // its subfolders are its children

QString RutaDe(const QTreeWidgetItem* item) { return item->data(0, kRolRuta).toString(); }

}  // namespace

DirListBox::DirListBox(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(12);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Enter and a double click open a folder (below); never close it again.
    setExpandsOnDoubleClick(false);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* actual, QTreeWidgetItem*) {
        if (!armando_ && actual) Elegir(actual);
    });
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item, int) {
        setCurrentItem(item);
        item->setExpanded(true);
    });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        item->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon));
        if (!armando_ && !item->data(0, kRolLeida).toBool()) ListarSubcarpetas(item);
    });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { item->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon)); });
    // A click with Ctrl would leave no folder highlighted while one is still
    // the chosen one: it stays highlighted.
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (selectedItems().isEmpty() && currentItem()) currentItem()->setSelected(true);
    });
    SetPath(QDir::currentPath());
}

QTreeWidgetItem* DirListBox::NuevoItem(QTreeWidgetItem* padre, const QString& nombre, const QString& ruta) {
    auto* item = padre ? new QTreeWidgetItem(padre, {nombre}) : new QTreeWidgetItem(this, {nombre});
    item->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
    item->setData(0, kRolRuta, ruta);
    // Whether it has subfolders is known once it is opened.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

QStringList DirListBox::ListarSubcarpetas(QTreeWidgetItem* item) {
    const bool leida = item->data(0, kRolLeida).toBool();
    QStringList antes;
    for (int i = 0; i < item->childCount(); ++i) antes << item->child(i)->text(0);
    qDeleteAll(item->takeChildren());
    const QDir carpeta(RutaDe(item));
    QStringList nuevas;
    for (const QString& sub : carpeta.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        NuevoItem(item, sub, carpeta.filePath(sub));
        if (leida && !antes.contains(sub)) nuevas << sub;
    }
    item->setData(0, kRolLeida, true);
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    return nuevas;
}

void DirListBox::Elegir(QTreeWidgetItem* item) {
    const QString ruta = RutaDe(item);
    if (ruta == ruta_) return;
    ruta_ = ruta;
    // Read now, so that a Refresh can tell which subfolders are new.
    if (!item->data(0, kRolLeida).toBool()) ListarSubcarpetas(item);
    emit Change(ruta_);
}

void DirListBox::SetPath(const QString& ruta) {
    const QFileInfo info(ruta);
    if (ruta.isEmpty() || !info.isDir())
        com::Raise(com::err::PathNotFound, QStringLiteral("DirListBox"));
    const QString nueva = QDir::cleanPath(info.absoluteFilePath());
    const bool cambia = nueva != ruta_;
    ruta_ = nueva;

    armando_ = true;
    clear();
    // The chain from the root down to the chosen folder, each with all its
    // subfolders; a hidden folder on the chain is shown too.
    QStringList cadena;
    for (QDir d(ruta_);;) {
        cadena.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp()) break;
    }
    QTreeWidgetItem* item = NuevoItem(nullptr, cadena.first(), cadena.first());
    for (int i = 1; i < cadena.size(); ++i) {
        ListarSubcarpetas(item);
        item->setExpanded(true);
        const QString nombre = QFileInfo(cadena[i]).fileName();
        QTreeWidgetItem* siguiente = nullptr;
        for (int h = 0; h < item->childCount() && !siguiente; ++h)
            if (item->child(h)->text(0) == nombre) siguiente = item->child(h);
        item = siguiente ? siguiente : NuevoItem(item, nombre, cadena[i]);
    }
    ListarSubcarpetas(item);
    item->setExpanded(true);
    setCurrentItem(item);
    armando_ = false;
    scrollToItem(item);
    if (cambia) emit Change(ruta_);
}

void DirListBox::Refresh() {
    QTreeWidgetItem* elegida = currentItem();
    if (!elegida || RutaDe(elegida) != ruta_) {
        SetPath(ruta_);
        return;
    }
    armando_ = true;
    const QStringList nuevas = ListarSubcarpetas(elegida);
    elegida->setExpanded(true);
    armando_ = false;
    // What the user is to see: the folders that appeared, else the chosen one.
    scrollToItem(elegida);
    for (int i = 0; i < elegida->childCount(); ++i)
        if (nuevas.contains(elegida->child(i)->text(0))) scrollToItem(elegida->child(i));
}

}  // namespace ui
