/*
 * Keeps a column's value list as an ordered vector of stored-value and shown-text pairs, and finds
 * entries by stored value, by shown text or by what a user types. Add refuses Empty, Null, array
 * and already-listed values by raising the fill-stop error, so stored values stay unique under
 * SameStoredValue, which IndexOfValue and TextOf also use. Clear, Add and SetTranslate tell the
 * owning grid that its looks changed; the limit, auto-complete and close-action settings do not.
 */
#include "grid/valuelist.h"

#include "com/error.h"
#include "com/errors.h"
#include "grid/grilla.h"

namespace grid {
namespace {

[[noreturn]] void FillStop(const QString& why) {
    com::Raise(com::err::GridListFillStop, QStringLiteral("Grilla"), why);
}

// A text counts as a number only when com::IsNumeric reads it as one.
bool HoldsNumber(const com::Variant& v) { return v.IsNumber() || (v.IsText() && com::IsNumeric(v)); }

}  // namespace

bool SameStoredValue(const com::Variant& a, const com::Variant& b) {
    // An array matches nothing, not even an equal array.
    if (a.IsArray() || b.IsArray()) return false;
    const bool aNone = a.IsEmpty() || a.IsNull();
    const bool bNone = b.IsEmpty() || b.IsNull();
    // Empty matches only Empty and Null only Null; neither matches any real value.
    if (aNone || bNone) return aNone && bNone && a.IsNull() == b.IsNull();
    // Text codes are keys as typed: "007" is not the account "7".
    if (a.IsText() && b.IsText()) return a.TextValue() == b.TextValue();
    // Reached when at most one side is text, so 3 and "3.0" compare as 3 == 3.0.
    if (HoldsNumber(a) && HoldsNumber(b)) return a.CDbl() == b.CDbl();
    // Anything else compares by its text form, as a number against a text that does not read as
    // one.
    return a.ToText() == b.ToText();
}

bool BeginsWithTyped(const QString& shown, const QString& typed) {
    return shown.normalized(QString::NormalizationForm_C)
        .startsWith(typed.normalized(QString::NormalizationForm_C), Qt::CaseInsensitive);
}

int IndexOfTyped(const QStringList& shown, const QString& typed) {
    if (typed.isEmpty()) return -1;
    // An entry equal to what was typed comes first: one whose text begins
    // another's could not be chosen otherwise.
    const QString whole = typed.normalized(QString::NormalizationForm_C);
    int first = -1;
    for (int i = 0; i < shown.size(); ++i) {
        // An exact match returns at once, even after a prefix match was seen: with {"Cafetería",
        // "Caf"} and "caf" typed, the loop notes 0 as a prefix match, then returns 1.
        if (shown.at(i).normalized(QString::NormalizationForm_C).compare(whole, Qt::CaseInsensitive) == 0) return i;
        // Only the first entry that begins with the typed text is kept.
        if (first < 0 && BeginsWithTyped(shown.at(i), typed)) first = i;
    }
    return first;
}

void ValueList::Clear() {
    items_.clear();
    Changed();
}

void ValueList::Add(const com::Variant& stored, const QString& shown) {
    if (stored.IsEmpty() || stored.IsNull() || stored.IsArray())
        FillStop(QStringLiteral("La lista de valores no admite un valor vacío."));
    // Duplicates are judged by SameStoredValue, so adding 3 after "3" stops the fill.
    if (IndexOfValue(stored) >= 0)
        FillStop(QStringLiteral("El valor \"%1\" ya está en la lista de valores.").arg(stored.ToText()));
    // Indexes follow the order of the Add calls.
    items_.push_back({stored, shown});
    Changed();
}

const com::Variant& ValueList::Value(int index) const {
    if (index < 0 || index >= Count()) com::Raise(com::err::SubscriptOutOfRange, QStringLiteral("Grilla"));
    return items_[std::size_t(index)].value;
}

const QString& ValueList::Text(int index) const {
    if (index < 0 || index >= Count()) com::Raise(com::err::SubscriptOutOfRange, QStringLiteral("Grilla"));
    return items_[std::size_t(index)].text;
}

void ValueList::SetTranslate(bool on) {
    translate_ = on;
    Changed();
}

void ValueList::SetLimitToList(bool on) { limit_ = on; }

// Any non-zero mode is stored as 1.
void ValueList::SetAutoComplete(int mode) { autoComplete_ = mode ? 1 : 0; }

void ValueList::SetCloseAction(int mode) { closeAction_ = mode ? 1 : 0; }

int ValueList::IndexOfValue(const com::Variant& stored) const {
    for (int i = 0; i < Count(); ++i)
        if (SameStoredValue(items_[std::size_t(i)].value, stored)) return i;
    return -1;
}

int ValueList::IndexOfText(const QString& shown) const {
    for (int i = 0; i < Count(); ++i)
        if (items_[std::size_t(i)].text.compare(shown, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

std::optional<QString> ValueList::TextOf(const com::Variant& stored) const {
    const int i = IndexOfValue(stored);
    if (i < 0) return std::nullopt;
    return items_[std::size_t(i)].text;
}

void ValueList::Changed() {
    // A list with no owner grid notifies nobody.
    if (owner_) owner_->LooksChanged();
}

}  // namespace grid
