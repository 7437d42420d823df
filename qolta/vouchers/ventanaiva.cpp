/*
 * Builds one VAT book's window from a Libro: a toolbar, a list bar whose items choose the panels,
 * and a stacked work frame that holds the entry and totals panels, with more panels joined through
 * AgregarPanel. Every list-bar click, toolbar button and close first passes through TomarCeldas,
 * and buttons 2 to 8 then reach the active panel as RealizarAccion calls. Load must run before the
 * buttons are used: it makes the entry panel active, shows item 1 and binds the window to the
 * current company. HabilitarNuevo and DeshabilitarNuevo switch the toolbar and list bar between
 * the idle and edit states.
 */
#include "vouchers/ventanaiva.h"

#include "grid/grilla.h"
#include "shell/avisos.h"
#include "shell/ayudantes.h"
#include "shell/empresaactual.h"
#include "shell/empresadeventana.h"
#include "shell/iconos.h"
#include "ui/listbar.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"
#include "vouchers/paneldetotales.h"
#include "vouchers/panelivacompras.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QStackedLayout>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace qolta {
namespace {

// The design's measures are twips; the screen's pixels follow its resolution.
int Pixeles(const QWidget& w, int twips) { return twips * w.logicalDpiX() / 1440; }

}  // namespace

// The initializer list runs in the header's declaration order, which matters here: pila_ and both
// panels are built with marco_ as parent, so marco_ must stay declared before them.
VentanaIVA::VentanaIVA(const Libro& libro)
    : ui::Formulario(QString::fromLatin1(libro.nombre)),
      libro_(libro),
      tlb_(new QToolBar(this)),
      menuBuscar_(new QMenu(this)),
      lista_(new ui::ListBar(this)),
      marco_(new QFrame(this)),
      pila_(new QStackedLayout(marco_)),
      entrada_(new PanelIVACompras(marco_)),
      totales_(CrearPanelDeTotales(marco_)) {
    // Only the close and minimize buttons are shown, with no maximize button; together with
    // setFixedSize in Load, the border cannot be resized.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    LetraDeVentana(*this);

    // Toolbar: button 1 is an empty spacer; 2 to 10 get their images at load.
    CrearBarraDeRegistro(*tlb_, botones_, [this](int indice) { tlb_ButtonClick(indice); });
    // Button 7 is Buscar. Its tool button is kept so AlternarMenuBuscar can change its popup mode.
    // The cast may give null, which AlternarMenuBuscar checks.
    botonBuscar_ = qobject_cast<QToolButton*>(tlb_->widgetForAction(botones_[7]));
    QAction* porCuit = menuBuscar_->addAction(QStringLiteral("Por CUIT"));
    porCuit->setObjectName(QStringLiteral("mnuPorCuit"));
    // The menu is built once but is attached to button 7 only while item 2 is shown.
    connect(porCuit, &QAction::triggered, this, &VentanaIVA::tlb_ButtonMenuClick);

    // The list bar: one group whose items choose the panels.
    lista_->setObjectName(libro.compras ? QStringLiteral("lstbarCompra") : QStringLiteral("lstbarVenta"));
    // Items are addressed by 1-based number within the group; AgregarPanel always names group 1.
    const int grupo = lista_->AddGroup(QString::fromUtf8(libro.grupo));
    for (const char* item : libro.items) lista_->AddItem(grupo, QString::fromUtf8(item));
    connect(lista_, &ui::ListBar::ItemClick, this, [this](int item, const QString&) { lstbar_ItemClick(item); });

    // The work frame holds every panel; the one shown last covers the others.
    marco_->setObjectName(QString::fromLatin1(libro.nombreMarco));
    marco_->setFrameShape(QFrame::StyledPanel);
    entrada_->setObjectName(QString::fromLatin1(libro.nombreEntrada));
    entrada_->SetCompra(libro.compras);
    totales_->setObjectName(QStringLiteral("pnlTotal"));
    pila_->addWidget(entrada_);
    pila_->addWidget(totales_);
    // There is one slot per item, at index item - 1. The entry panel is item 1 and the totals
    // panel is item 5, so the book must list at least five items.
    panelesPorItem_.assign(libro.items.size(), nullptr);
    panelesPorItem_[0] = entrada_;
    panelesPorItem_[4] = totales_;
    // Panels still to come keep their items, greyed, in their places.
    for (int item = 1; item <= int(libro.items.size()); ++item)
        lista_->SetItemEnabled(grupo, item, panelesPorItem_[std::size_t(item - 1)] != nullptr);

    // As designed, or wide enough for the longest word of an item.
    lista_->setFixedWidth(qMax(Pixeles(*this, 1275), fontMetrics().horizontalAdvance(QStringLiteral("Comprobantes")) + 36));
    // At 96 dpi, integer division turns the frame's 9405 by 6795 twips into 627 by 453 pixels.
    marco_->setMinimumSize(Pixeles(*this, 9405), Pixeles(*this, 6795));
    auto* cuerpo = new QHBoxLayout;
    cuerpo->setContentsMargins(Pixeles(*this, 45), 0, 0, 0);
    cuerpo->addWidget(lista_);
    cuerpo->addWidget(marco_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, Pixeles(*this, 30), Pixeles(*this, 30));
    layout->addWidget(tlb_);
    layout->addLayout(cuerpo, 1);

    // The window follows the main window's current company.
    // The accounts that a panel of this book changed are listed again in its
    // entry panel, and the voucher types, which both books share, whichever
    // window's panel changed them; one unloaded lists afresh when it loads.
    const bool ventas = !libro.compras;
    connect(&AvisosDelPrograma(), &Avisos::CuentasCambiadas, this, [this, ventas](bool deVentas) {
        if (deVentas == ventas && !Descargada()) entrada_->LlenarComboBeeGrid();
    });
    connect(&AvisosDelPrograma(), &Avisos::TiposDeComprobanteCambiados, this, [this] {
        if (!Descargada()) entrada_->LlenarCboTiposComp();
    });
}

// item is 1-based. The panel moves into the work frame's stack, and its item, greyed since
// construction, becomes clickable. A second call for the same item overwrites the slot.
void VentanaIVA::AgregarPanel(int item, PanelHospedado& panel) {
    panel.setParent(marco_);
    pila_->addWidget(&panel);
    panelesPorItem_[std::size_t(item - 1)] = &panel;
    lista_->SetItemEnabled(1, item, true);
}

// Index 0 is never filled, so only 1 to 10 are answered; any other index gives null.
QAction* VentanaIVA::Boton(int indice) const { return indice >= 1 && indice <= 10 ? botones_[indice] : nullptr; }

// This is true only while item 2's panel is shown, because only lstbar_ItemClick attaches the
// menu.
bool VentanaIVA::BuscarConMenu() const { return botones_[7]->menu() != nullptr; }

// ---- load, caption, company --------------------------------------------------------

void VentanaIVA::Load() {
    // This is set before the first click so HabilitarNuevo has a panel name to match. empresa_ is
    // still null here, so any TomarCeldas run before the binding ends edits normally.
    activo_ = entrada_;
    CentrarFormulario(*this);
    CargarImagenesToolbar();
    lista_->ClickItem(1);
    // The panels and whatever is typed in them belong to this company: the
    // window closes when another becomes current.
    empresa_ = VincularAEmpresa(*this, [this] { ActualizarTitulo(); });
    ActualizarTitulo();
    HabilitarNuevo();
    // Fixed border: as large as the design, or as the panels need.
    setFixedSize(sizeHint().expandedTo(QSize(Pixeles(*this, 10800), Pixeles(*this, 7725))));
    // The window is centred again because its size has just changed.
    CentrarFormulario(*this);
    ui::SetMousePointer(ui::vbDefault);
}

void VentanaIVA::Paint() { ui::SetMousePointer(ui::vbDefault); }

// A refused cell cancels the close; otherwise cancelar stays as the caller set it.
void VentanaIVA::QueryUnload(bool& cancelar) {
    if (!TomarCeldas()) cancelar = true;
}

bool VentanaIVA::TomarCeldas() {
    // Before Load binds a company, empresa_ is null and edits are ended normally.
    if (empresa_ && !empresa_->Vigente()) {
        grid::CancelEditsIn(*this);
        return true;
    }
    return grid::EndEditsIn(*this);
}

void VentanaIVA::CargarImagenesToolbar() { CargarImagenesBarraDeRegistro(botones_); }

void VentanaIVA::ActualizarTitulo() {
    setWindowTitle(QString::fromUtf8(libro_.titulo) + NombreAbreviado(EmpresaActual().razonSocial, 25) +
                   QStringLiteral("-Periodo: ") + EmpresaActual().periodo);
}

// ---- toolbar states ------------------------------------------------------------------

void VentanaIVA::HabilitarNuevo() {
    // activo_ is a QPointer, so a destroyed panel reads as null and its name as empty.
    const QString nombre = activo_ ? activo_->objectName() : QString();
    // Buttons 2 to 8 and 10; button 9 (help) is never changed.
    bool estado[11] = {};
    // estado is indexed by button number; entries 0, 1 and 9 are unused.
    if (nombre == QLatin1String(libro_.nombreEntrada)) {
        estado[2] = estado[7] = estado[10] = true;
    } else if (nombre == QLatin1String("pnlTotal")) {
        estado[10] = true;
    } else if (nombre == QLatin1String("pnlGasoil")) {
        estado[3] = estado[7] = estado[10] = true;
    } else {
        // This branch covers any other panel name: Nuevo, Modificar, Eliminar, Buscar, Imprimir
        // and Salir.
        estado[2] = estado[4] = estado[5] = estado[7] = estado[8] = estado[10] = true;
    }
    // Button 6 (Cancelar) is never set above, so every idle state disables it. Button 3 is enabled
    // only for pnlGasoil.
    for (int indice : {2, 3, 4, 5, 6, 7, 8, 10}) botones_[indice]->setEnabled(estado[indice]);
    lista_->setEnabled(true);
}

void VentanaIVA::DeshabilitarNuevo() {
    // Guardar and Cancelar are turned on and every other changeable button off; help (9) keeps its
    // state.
    for (int indice : {3, 6}) botones_[indice]->setEnabled(true);
    for (int indice : {2, 4, 5, 7, 8, 10}) botones_[indice]->setEnabled(false);
    lista_->setEnabled(false);
}

void VentanaIVA::DeshabilitarBtn() {
    // This acts only in the idle state, with Nuevo enabled; in the edit state the toolbar is left
    // unchanged.
    if (!botones_[2]->isEnabled()) return;
    for (int indice : {2, 3, 4, 5, 6, 8}) botones_[indice]->setEnabled(false);
    for (int indice : {7, 10}) botones_[indice]->setEnabled(true);
}

// ---- panels ------------------------------------------------------------------------------

void VentanaIVA::MostrarPanel(PanelHospedado& panel) {
    // A panel not yet in the stack is added so that setCurrentWidget can find it.
    if (pila_->indexOf(&panel) < 0) pila_->addWidget(&panel);
    pila_->setCurrentWidget(&panel);
    panel.show();
    panel.raise();
    activo_ = &panel;
}

void VentanaIVA::AlternarMenuBuscar(bool conMenu) {
    // MenuButtonPopup gives button 7 a separate arrow for the menu while its face still clicks
    // Buscar; DelayedPopup with no menu makes it a plain button again.
    botones_[7]->setMenu(conMenu ? menuBuscar_ : nullptr);
    if (botonBuscar_) botonBuscar_->setPopupMode(conMenu ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
}

void VentanaIVA::lstbar_ItemClick(int item) {
    // A refused cell leaves the current panel and the toolbar unchanged.
    if (!TomarCeldas()) return;
    // Button 3 and the search menu are reset before the panel is chosen, so leaving item 1 or 2
    // undoes the changes those items make below.
    botones_[3]->setText(QStringLiteral("Guardar"));
    botones_[3]->setIcon(Icono(QStringLiteral("guardar")));
    AlternarMenuBuscar(false);
    // An item out of range, or one whose panel does not exist yet, shows nothing; HabilitarNuevo
    // then works from the panel that was already active.
    PanelHospedado* panel = item >= 1 && item <= int(panelesPorItem_.size()) ? panelesPorItem_[std::size_t(item - 1)] : nullptr;
    if (panel) {
        if (item == 1) {
            botones_[3]->setText(QStringLiteral("Listo"));
            botones_[3]->setIcon(Icono(QStringLiteral("listo")));
        }
        // The customer or supplier panel offers the search by CUIT.
        if (item == 2) AlternarMenuBuscar(true);
        MostrarPanel(*panel);
        // This tells the totals panel which book it sums: 1 for purchases, 0 for sales.
        if (panel == totales_) totales_->SetCompras_Ventas(libro_.compras ? 1 : 0);
    }
    HabilitarNuevo();
}

// ---- toolbar -------------------------------------------------------------------------------

void VentanaIVA::tlb_ButtonClick(int indice) {
    // Help (9) opens even while a cell refuses its value.
    if (indice != 9 && !TomarCeldas()) return;
    // Buttons 2 to 8 need an active panel and the company's confirmation; 9 and 10 do not.
    if (indice >= 2 && indice <= 8 && (!activo_ || !empresa_->Confirmar())) return;
    switch (indice) {
        case 2:
            DeshabilitarNuevo();
            activo_->RealizarAccion(PanelHospedado::kNuevo);
            break;
        case 3:
            activo_->RealizarAccion(PanelHospedado::kGuardar);
            // A failed save leaves the toolbar in the edit state so the data can be corrected and
            // saved again.
            if (!activo_->DatosCorrectos()) break;
            HabilitarNuevo();
            // After the entry panel saves, its controls are cleared and disabled.
            if (activo_ == entrada_) {
                entrada_->LimpiarControles();
                entrada_->DeshabilitarCtles();
            }
            break;
        case 4:
            DeshabilitarNuevo();
            activo_->RealizarAccion(PanelHospedado::kModificar);
            break;
        // Eliminar, Buscar and Imprimir leave the toolbar state to the panel.
        case 5: activo_->RealizarAccion(PanelHospedado::kEliminar); break;
        case 6:
            activo_->RealizarAccion(PanelHospedado::kCancelar);
            HabilitarNuevo();
            break;
        case 7: activo_->RealizarAccion(PanelHospedado::kBuscar); break;
        case 8: activo_->RealizarAccion(PanelHospedado::kImprimir); break;
        case 9: ui::MostrarAyuda(QString::fromLatin1(libro_.paginaAyuda)); break;
        case 10: Descargar(); break;
        default: break;
    }
}

void VentanaIVA::tlb_ButtonMenuClick() {
    if (!TomarCeldas()) return;
    // These are the same checks that buttons 2 to 8 pass before their action.
    if (activo_ && empresa_->Confirmar()) activo_->RealizarAccion(PanelHospedado::kBuscarPorCuit);
}

}  // namespace qolta
