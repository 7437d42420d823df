/*
 * A combo of the mounted volumes. Each item shows its root path, plus the volume's name when it
 * has one, and holds the root path as its data. Drive reads that data back. Refresh rebuilds the
 * list and keeps the previous choice when that volume is still listed. SetDrive chooses the volume
 * holding a path, adding it when missing.
 */
#include "ui/drivelistbox.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>

#include "com/error.h"
#include "com/errors.h"

namespace ui {

namespace {

QString Texto(const QStorageInfo& v) {
    const QString nombre = v.displayName();
    // A volume at "/media/usb" named "USB" shows as "/media/usb [USB]". One with no name, or named
    // by its path, shows the path only.
    return nombre.isEmpty() || nombre == v.rootPath() ? v.rootPath() : v.rootPath() + QStringLiteral(" [") + nombre + QLatin1Char(']');
}

}  // namespace

DriveListBox::DriveListBox(QWidget* parent) : QComboBox(parent) {
    Refresh();
    try {
        SetDrive(QDir::currentPath());
    } catch (const com::Error&) {
        // A current folder on no readable volume: the list starts at its first entry.
    }
    // Connected last, so the initial Refresh and SetDrive emit no Change.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) { emit Change(Drive()); });
}

void DriveListBox::Refresh() {
    const QString antes = Drive();
    // Change stays silent while the list is cleared and refilled. When the previous volume is
    // gone, the first item added stays chosen and no Change is emitted.
    QSignalBlocker quieto(this);
    clear();
    QList<QStorageInfo> volumenes = QStorageInfo::mountedVolumes();
    std::sort(volumenes.begin(), volumenes.end(),
              [](const QStorageInfo& a, const QStorageInfo& b) { return a.rootPath() < b.rootPath(); });
    for (const QStorageInfo& v : volumenes)
        if (v.isValid() && v.isReady())
            addItem(Texto(v), v.rootPath());
    const int i = findData(antes);
    if (i >= 0)
        setCurrentIndex(i);
}

QString DriveListBox::Drive() const {
    return currentData().toString();
}

void DriveListBox::SetDrive(const QString& ruta) {
    if (ruta.isEmpty() || !QFileInfo::exists(ruta))
        com::Raise(com::err::PathNotFound, QStringLiteral("DriveListBox"));
    const QStorageInfo volumen(ruta);
    if (!volumen.isValid() || !volumen.isReady())
        com::Raise(com::err::PathNotFound, QStringLiteral("DriveListBox"));
    // A volume not listed at the last Refresh, mounted since or not ready then, is appended at the
    // end.
    int i = findData(volumen.rootPath());
    if (i < 0) {
        addItem(Texto(volumen), volumen.rootPath());
        i = count() - 1;
    }
    setCurrentIndex(i);
}

}  // namespace ui
