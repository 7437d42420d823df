#pragma once
// The folder list: a tree of folders from the root down to the chosen
// folder, each folder on that chain with all its subfolders, the chosen one
// open below it. The highlighted folder is always the chosen one: whatever
// moves the highlight (a click, the arrow keys and the other keys of a tree,
// typing a name's first letters) chooses that folder and emits Change, and
// the highlight cannot be taken away. A folder's subfolders are read when it
// is chosen or opened (Enter, a double click, the right arrow, its branch
// mark), and shown when it is opened; moving the highlight does not rebuild
// the tree, so the keys reach every folder shown.

#include <QTreeWidget>

namespace ui {

class DirListBox : public QTreeWidget {
    Q_OBJECT
public:
    explicit DirListBox(QWidget* parent = nullptr);

    // The chosen folder, absolute, "/" separated; a root ends with "/".
    QString Path() const { return ruta_; }
    // Chooses the folder and shows the tree anew down to it; 76 when it is
    // not an existing folder.
    void SetPath(const QString& ruta);
    // Reads the chosen folder's subfolders again (after folders were made or
    // removed in it), opens it and scrolls the list to the ones that were not
    // there before.
    void Refresh();

signals:
    void Change(const QString& path);

private:
    QTreeWidgetItem* NuevoItem(QTreeWidgetItem* padre, const QString& nombre, const QString& ruta);
    // The folder's subfolders as its children, read now; the names that were
    // not among its children before.
    QStringList ListarSubcarpetas(QTreeWidgetItem* item);
    void Elegir(QTreeWidgetItem* item);

    QString ruta_;
    bool armando_ = false;  // the tree is being built by the program
};

}  // namespace ui
