#pragma once
// A column's value list: stored value -> shown text. With Translate on, cells
// show the text of their stored value; with LimitToList on, the editor takes
// only listed entries. The list is filled by the caller entry by entry; an
// entry that cannot be added raises GridListFillStop (vbObjectError + 8208),
// on which callers stop their fill and keep the entries added before it.

#include "com/variant.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace grid {

class Grilla;

class ValueList {
public:
    void Clear();
    // GridListFillStop when the stored value is Empty, Null or already listed.
    void Add(const com::Variant& stored, const QString& shown);
    int Count() const { return int(items_.size()); }
    // 9 outside 0..Count-1.
    const com::Variant& Value(int index) const;
    const QString& Text(int index) const;

    bool Translate() const { return translate_; }
    void SetTranslate(bool on);
    bool LimitToList() const { return limit_; }
    void SetLimitToList(bool on);
    // 1: the drop-down editor is a line that takes the typed text and
    // completes it to the first entry that begins with it, as with a list
    // that is not limited; 0 (default): typing picks an entry
    // (Column::SetDropDownList).
    int AutoComplete() const { return autoComplete_; }
    void SetAutoComplete(int mode);
    // What closing the drop-down list with a choice does. 1: the edit of the
    // cell ends at once, the choice accepted as with Enter (ValidateEdit and
    // the events after it run); 0 (default): the choice waits in the editor
    // until the cell is left. Choices made with the list closed (arrow keys,
    // typed letters) always wait.
    int CloseAction() const { return closeAction_; }
    void SetCloseAction(int mode);

    // Entry of a stored value (a number matches by value, so 3, 3.0 and "3"
    // name the same entry; two texts match only as texts, so the codes "7"
    // and "007" are two entries); -1 when not listed.
    int IndexOfValue(const com::Variant& stored) const;
    // Entry whose shown text is the text (case ignored); -1 when none.
    int IndexOfText(const QString& shown) const;
    // The shown text of a stored value, nothing when not listed.
    std::optional<QString> TextOf(const com::Variant& stored) const;

private:
    friend class Column;
    void Changed();
    struct Item {
        com::Variant value;
        QString text;
    };
    Grilla* owner_ = nullptr;
    std::vector<Item> items_;
    bool translate_ = false;
    bool limit_ = false;
    int autoComplete_ = 0;
    int closeAction_ = 0;
};

// Whether a shown text begins with a typed one. Every typed character
// counts, blanks included; case is ignored, accents are not: "ventas grav"
// and "CAFÉ" begin "Ventas gravadas" and "Café", "Cafe" does not begin
// "Café". An accent typed as a separate combining mark counts as the
// accented letter.
bool BeginsWithTyped(const QString& shown, const QString& typed);
// The shown text equal to what the user typed (case ignored, as in
// BeginsWithTyped), else the first that begins with it; -1 when none does or
// nothing was typed.
int IndexOfTyped(const QStringList& shown, const QString& typed);

// Loose equality of stored values: a number and a number, or a number and a
// text that reads as one, by value; everything else by text.
bool SameStoredValue(const com::Variant& a, const com::Variant& b);

}  // namespace grid
