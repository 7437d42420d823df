#include "ui/combo.h"

#include <QComboBox>

namespace ui {

void ElegirElementoCombo(QComboBox& cbo, int indice) {
    cbo.setCurrentIndex(indice);
    emit cbo.activated(indice);
    emit cbo.textActivated(cbo.itemText(indice));
}

}  // namespace ui
