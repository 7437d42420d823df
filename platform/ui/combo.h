#pragma once
// The combo box's click as the platform has it: setting a combo's selected
// item (its ListIndex) raises the click, as a user's choice does. Here the
// click is QComboBox::activated (with textActivated); currentIndexChanged is
// no click, since Qt also emits it while items are inserted.
//
// And the type-ahead every combo of the program shares: the text typed so far
// is looked up among the items' beginnings.

#include <optional>

class QComboBox;
class QString;

namespace ui {

// Selects item `indice` and raises the combo's click once, even when the item
// was already selected.
void ElegirElementoCombo(QComboBox& cbo, int indice);

// Whether an item's text begins with what the user typed, as the type-ahead
// reads it: case and accents do not count ("cor", "CÓR" and "Cór" all begin
// "Córdoba"); ñ is a letter of its own ("n" does not begin "Ñandú").
bool ComienzaConLoTecleado(const QString& texto, const QString& tecleado);
// The item equal to the typed text so, else the first that begins with it;
// -1 when none does.
int BuscarPrefijoTecleado(const QComboBox& cbo, const QString& tecleado);

// One typed key of a combo's type-ahead; gives the key to deliver, 0 to drop
// it, nothing for a key it does not take (control keys other than
// Backspace). Backspace (8) with the caret at or before the first character
// empties the box; otherwise it looks up the text before the selection less
// one character. A key that types a character (accented letters and ñ
// included) is added to the text before the selection. Found, the item is
// chosen (its click raised), the caret stands after the typed part and the
// rest of the item is selected: 0. Not found: the key, or 0 when the combo is
// limited to its list.
std::optional<int> CompletarTecleado(QComboBox& cbo, int codigoTecla, bool limitarALista);

// The item a text names, case and accents aside ("cordoba" names
// "Córdoba"); -1 when it names none, or is empty.
int ElementoNombrado(const QComboBox& cbo, const QString& texto);

// A combo limited to its list never keeps a text that is none of its items:
// a text that names an item, case and accents aside, chooses it (with the
// click, when it was not chosen); any other text goes back to the chosen
// item's (empty when none is chosen). Callers run it before they read the
// choice; LimitarALaLista runs it whenever the edit ends (the focus leaves
// the box).
void AjustarALaLista(QComboBox& cbo);
void LimitarALaLista(QComboBox& cbo);

}  // namespace ui
