#pragma once
// The list bar: a vertical bar of groups, each a header button over a column
// of items (a large icon above its caption). One group is open at a time.
// Items are numbered from 1 within their group, as the platform numbers them;
// clicking one makes it the selected item and emits ItemClick.

#include <QIcon>
#include <QWidget>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QVBoxLayout;

namespace ui {

class ListBar : public QWidget {
    Q_OBJECT
public:
    explicit ListBar(QWidget* parent = nullptr);

    // Adds a group and gives its number (from 1); the first group opens.
    int AddGroup(const QString& caption, const QString& key = {});
    // Adds an item to a group and gives its number in the group (from 1).
    int AddItem(int group, const QString& caption, const QIcon& icon = {}, const QString& key = {});

    int GroupCount() const { return int(grupos_.size()); }
    int ItemCount(int group) const;
    QString GroupCaption(int group) const;
    QString ItemCaption(int group, int item) const;
    QString ItemKey(int group, int item) const;
    // The number of the item with that key in a group, 0 when none.
    int ItemIndex(int group, const QString& key) const;

    int CurrentGroup() const { return actual_; }
    void SetCurrentGroup(int group);
    // The selected item of the open group, 0 when none.
    int SelectedItem() const;

    // A disabled item shows greyed and cannot be chosen, by click or ClickItem.
    bool ItemEnabled(int group, int item) const;
    void SetItemEnabled(int group, int item, bool enabled);

    // Chooses an item of the open group as if the user had clicked it.
    void ClickItem(int item);

signals:
    void ItemClick(int item, const QString& key);
    void GroupClick(int group);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct Grupo {
        QString key;
        QPushButton* cabecera;
        QListWidget* lista;
    };
    const Grupo* GrupoEn(int group) const;
    void AlPulsarItem(QListWidget* lista, QListWidgetItem* item);
    void AjustarAnchos(QListWidget* lista);

    std::vector<Grupo> grupos_;
    int actual_ = 0;
    QVBoxLayout* columna_;
};

}  // namespace ui
