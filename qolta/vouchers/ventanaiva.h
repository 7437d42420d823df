#pragma once
// What the purchase and the sales VAT windows share: the host of the panels
// of one book. A list bar on the left chooses the panel shown in the work
// frame (the active panel); the toolbar's buttons go to the active panel as
// actions of the panel protocol, and the toolbar follows the idle and edit
// states. The window keeps no data of its own.
//
// The window belongs to the company that was current when it loaded: when
// the main window makes another company current (or none), the window
// closes, so that nothing typed for one company is stored in another; a new
// name or period of the same company shows in its caption at once.

#include "shell/panelhospedado.h"
#include "ui/formulario.h"

#include <QPointer>
#include <QString>
#include <cstdint>
#include <vector>

class QAction;
class QFrame;
class QMenu;
class QStackedLayout;
class QToolBar;
class QToolButton;

namespace ui {
class ListBar;
}

namespace qolta {

class EmpresaDeVentana;

class PanelDeTotales;
class PanelIVACompras;

class VentanaIVA : public ui::Formulario, public HostDePaneles {
    Q_OBJECT
public:
    // Toolbar: the idle state that fits the active panel, the list bar enabled.
    void HabilitarNuevo() override;
    // Edit state: only Guardar and Cancelar; the list bar disabled.
    void DeshabilitarNuevo();
    // With Nuevo enabled: only Buscar and Salir; otherwise nothing.
    void DeshabilitarBtn();

    // Toolbar button by index, 1 to 10.
    void tlb_ButtonClick(int indice);
    // The "Por CUIT" entry of button 7's menu.
    void tlb_ButtonMenuClick();
    // A list-bar item, 1 to the number of items, as if clicked.
    void lstbar_ItemClick(int item);

    // Places the panel in the work frame, in front, as the active panel.
    void MostrarPanel(PanelHospedado& panel);

    PanelHospedado* PanelActivo() const { return activo_.data(); }
    PanelIVACompras& PanelEntrada() const { return *entrada_; }
    PanelDeTotales& Totales() const { return *totales_; }
    QAction* Boton(int indice) const;
    // Button 7 offers its "Por CUIT" menu.
    bool BuscarConMenu() const;
    ui::ListBar& ListaPaneles() const { return *lista_; }

protected:
    // What tells the two books' windows apart.
    struct Libro {
        bool compras;
        const char* nombre;        // the window's name
        const char* grupo;         // the list bar's one group
        const char* titulo;        // caption up to the company's name
        const char* paginaAyuda;   // help page
        const char* nombreEntrada; // the entry panel's name
        const char* nombreMarco;   // the work frame's name
        std::vector<const char*> items;
    };
    explicit VentanaIVA(const Libro& libro);

    void Load() override;
    void Paint() override;
    // Closing asks nothing and stores nothing; a cell still being typed in
    // the entry is taken first, as every way out of a voucher takes it.
    void QueryUnload(bool& cancelar) override;

    // Panels besides the entry panel and the totals panel join here as they
    // are built: the item of that number shows them.
    void AgregarPanel(int item, PanelHospedado& panel);

    const Libro libro_;

private:
    void CargarImagenesToolbar();
    void ActualizarTitulo();
    void AlternarMenuBuscar(bool conMenu);
    // The first step of every action of the window (its buttons, the list
    // bar, closing): the cell being typed in any of its panels' grids is
    // taken as Enter takes it; false, and the action stops, when the cell
    // refused it. While the window is no longer its company's the cell is
    // dropped instead: nothing typed for one company is read against
    // another's file.
    bool TomarCeldas();

    QToolBar* tlb_;
    QAction* botones_[11] = {};
    QToolButton* botonBuscar_ = nullptr;
    QMenu* menuBuscar_;
    ui::ListBar* lista_;
    QFrame* marco_;
    QStackedLayout* pila_;
    PanelIVACompras* entrada_;
    PanelDeTotales* totales_;
    std::vector<PanelHospedado*> panelesPorItem_;  // index: item - 1; null until the panel exists
    QPointer<PanelHospedado> activo_;
    EmpresaDeVentana* empresa_ = nullptr;  // the company the window loaded for; a child of the window
};

}  // namespace qolta
