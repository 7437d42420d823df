#pragma once
// The yearly totals panel hosted by both VAT windows (as "pnlTotal"): the
// twelve months of one book and one year in eight columns, monthly totals
// typed in by hand and stored in MontosTotales cell by cell, the printed
// sworn statement and the grid's export to a spreadsheet file. The window
// tells it which book it serves each time its list-bar item is chosen.
//
// A month whose figures the search computed from the year's vouchers refuses
// edits: its typed figures would be hidden by the vouchers' anyway.

#include "books/declaracionjurada.h"
#include "vouchers/paneldetotales.h"

#include <cstdint>

class QLabel;
class QPushButton;
class QStatusBar;

namespace grid {
class Grilla;
struct EditKeyPressArgs;
struct ValidateEditArgs;
}  // namespace grid

namespace ui {
class DTPicker;
}

namespace qolta {

class PanelTotal : public PanelDeTotales {
    Q_OBJECT
public:
    explicit PanelTotal(QWidget* parent = nullptr);

    // Non-zero: the purchase book ("COM" totals); 0: the sales book ("VEN").
    void SetCompras_Ventas(std::int32_t libro) override { comprasVentas_ = libro; }
    std::int32_t Compras_Ventas() const override { return comprasVentas_; }

    // 0 search, 1 print the sworn statement, 2 export the grid.
    void btnTotal_Click(int indice);

    QLabel* lblTotal;
    ui::DTPicker* dteTotal;
    grid::Grilla* grdTotal;
    QPushButton* btnTotal[3];
    QStatusBar* staTotales;

private:
    void grdTotal_EditKeyPress(grid::EditKeyPressArgs& args);
    void grdTotal_ValidateEdit(grid::ValidateEditArgs& args);
    void MostrarAcumulados(const DeclaracionJurada::Matriz& m, const DeclaracionJurada::Meses& deComprobantes);
    // Stores the value typed into a month's column; false when it was not stored.
    bool GuardarMontoTotal(int mes, int columna, double valor);
    void ExportarTotales();

    std::int32_t comprasVentas_ = 0;
};

}  // namespace qolta
