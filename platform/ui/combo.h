#pragma once
// The combo box's click as the platform has it: setting a combo's selected
// item (its ListIndex) raises the click, as a user's choice does. Here the
// click is QComboBox::activated (with textActivated); currentIndexChanged is
// no click, since Qt also emits it while items are inserted.

class QComboBox;

namespace ui {

// Selects item `indice` and raises the combo's click once, even when the item
// was already selected.
void ElegirElementoCombo(QComboBox& cbo, int indice);

}  // namespace ui
