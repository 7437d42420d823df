#pragma once
// The yearly totals panel hosted by both VAT windows. The window tells it
// which book it serves each time its list-bar item is chosen.

#include "vouchers/panelhospedado.h"

#include <cstdint>

namespace qolta {

class PanelTotal : public PanelHospedado {
    Q_OBJECT
public:
    using PanelHospedado::PanelHospedado;

    // Non-zero: the purchase book ("COM" totals); 0: the sales book ("VEN").
    void SetCompras_Ventas(std::int32_t libro) { comprasVentas_ = libro; }
    std::int32_t Compras_Ventas() const { return comprasVentas_; }

private:
    std::int32_t comprasVentas_ = 0;
};

}  // namespace qolta
