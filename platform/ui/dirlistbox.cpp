#include "ui/dirlistbox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStyle>

#include "com/error.h"
#include "com/errors.h"

namespace ui {

namespace {
constexpr int kRolRuta = Qt::UserRole + 1;
}

DirListBox::DirListBox(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(12);
    setUniformRowHeights(true);
    // The highlighted folder is always the open one: a click opens it as
    // well, or a user would pick a folder and have the files go elsewhere.
    const auto abrir = [this](QTreeWidgetItem* item, int) {
        const QString ruta = item->data(0, kRolRuta).toString();
        if (ruta != ruta_)
            SetPath(ruta);
    };
    connect(this, &QTreeWidget::itemActivated, this, abrir);
    connect(this, &QTreeWidget::itemClicked, this, abrir);
    SetPath(QDir::currentPath());
}

void DirListBox::SetPath(const QString& ruta) {
    const QFileInfo info(ruta);
    if (ruta.isEmpty() || !info.isDir())
        com::Raise(com::err::PathNotFound, QStringLiteral("DirListBox"));
    const QString nueva = QDir::cleanPath(info.absoluteFilePath());
    const bool cambia = nueva != ruta_;
    ruta_ = nueva;
    Refresh();
    if (cambia)
        emit Change(ruta_);
}

void DirListBox::Refresh() {
    clear();
    const QIcon abierta = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon cerrada = style()->standardIcon(QStyle::SP_DirClosedIcon);
    // The chain from the root down to the open folder.
    QStringList cadena;
    for (QDir d(ruta_);; ) {
        cadena.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp())
            break;
    }
    QTreeWidgetItem* padre = nullptr;
    for (const QString& carpeta : cadena) {
        const QString nombre = QDir(carpeta).isRoot() ? carpeta : QFileInfo(carpeta).fileName();
        auto* item = padre ? new QTreeWidgetItem(padre, {nombre}) : new QTreeWidgetItem(this, {nombre});
        item->setIcon(0, abierta);
        item->setData(0, kRolRuta, carpeta);
        padre = item;
    }
    const QDir abierto(ruta_);
    for (const QString& sub : abierto.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QTreeWidgetItem(padre, {sub});
        item->setIcon(0, cerrada);
        item->setData(0, kRolRuta, abierto.filePath(sub));
    }
    expandAll();
    setCurrentItem(padre);
}

}  // namespace ui
