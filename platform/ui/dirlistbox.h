#pragma once
// The folder list: the folders from the root down to the open folder, and
// the open folder's subfolders below it. Choosing an item (a click, a double
// click or Enter) makes it the open folder and emits Change.

#include <QTreeWidget>

namespace ui {

class DirListBox : public QTreeWidget {
    Q_OBJECT
public:
    explicit DirListBox(QWidget* parent = nullptr);

    // The open folder, absolute, "/" separated; a root ends with "/".
    QString Path() const { return ruta_; }
    // Opens the folder; 76 when it is not an existing folder.
    void SetPath(const QString& ruta);
    // Lists the open folder again (after folders were made or removed).
    void Refresh();

signals:
    void Change(const QString& path);

private:
    QString ruta_;
};

}  // namespace ui
