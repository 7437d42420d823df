#pragma once
// A window's status bar without a size grip, named, and its panel 1
// ("staPanel1"): a label that takes the bar's width but for the room of the
// panels after it.

#include <QLabel>
#include <QStatusBar>

namespace qolta {

inline QLabel* PanelDeBarraDeEstado(QStatusBar& barra, const QString& nombre) {
    barra.setObjectName(nombre);
    barra.setSizeGripEnabled(false);
    auto* panel = new QLabel(&barra);
    panel->setObjectName(QStringLiteral("staPanel1"));
    barra.addWidget(panel, 1);
    return panel;
}

}  // namespace qolta
