#pragma once
// The yearly totals panel as the VAT windows host it: the panel itself
// belongs to the books, which stand above the VAT windows, so the windows
// make it through the factory that the books' side registers before any VAT
// window is made. Without one, making a VAT window fails with error 429.

#include "shell/panelhospedado.h"

#include <cstdint>
#include <functional>

namespace qolta {

class PanelDeTotales : public PanelHospedado {
    Q_OBJECT
public:
    using PanelHospedado::PanelHospedado;

    // Non-zero: the purchase book; 0: the sales book. The window sets it
    // each time the panel's list-bar item is chosen.
    virtual void SetCompras_Ventas(std::int32_t libro) = 0;
    virtual std::int32_t Compras_Ventas() const = 0;
};

void RegistrarPanelDeTotales(std::function<PanelDeTotales*(QWidget* parent)> fabrica);
PanelDeTotales* CrearPanelDeTotales(QWidget* parent);

}  // namespace qolta
