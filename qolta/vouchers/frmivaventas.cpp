/*
 * Builds the sales VAT window the same way as the purchase one, with the false flag and six
 * titles, and adds four panels at indexes matching those titles' positions counted from 1. Keys
 * that reach the window become toolbar clicks, with Alt presses and releases passing through
 * teclaAlt_.
 */
#include "vouchers/frmivaventas.h"

#include "masterdata/panelcliente.h"
#include "masterdata/panelimputaciones.h"
#include "masterdata/paneltasas.h"
#include "masterdata/paneltipocomprobante.h"

#include <QAction>
#include <QKeyEvent>

namespace qolta {

frmIVAVentas::frmIVAVentas()
    : VentanaIVA({false,
                  "frmIVAVentas",
                  "IVA Ventas",
                  "IVA Ventas- Empresa: ",
                  "ivaventas",
                  "pnlIvaVentas",
                  "fraVenta",
                  {"Comprobantes de venta", "Clientes", "Tasas", "Imputaciones", "Cargar Totales", "Tipos comprobantes"}}) {
    // The work frame owns the panel.
    AgregarPanel(2, *new PanelCliente(0));
    AgregarPanel(3, *new PanelTasas);
    AgregarPanel(4, *new PanelImputaciones(1));
    AgregarPanel(6, *new PanelTipoComprobante);
}

// Presses only feed teclaAlt_; any click waits for the release in KeyUp.
bool frmIVAVentas::KeyDown(QKeyEvent& evento) { return teclaAlt_.Presion(evento); }

bool frmIVAVentas::KeyUp(QKeyEvent& evento) {
    if (evento.key() == Qt::Key_F1) {
        tlb_ButtonClick(9);
        return true;
    }
    const QChar letra = teclaAlt_.Liberacion(evento);
    if (letra.isNull()) return false;
    // V clicks button 10 without the enabled check that the table's letters get.
    if (letra == QLatin1Char('V')) {
        tlb_ButtonClick(10);
        return true;
    }
    const struct {
        char letra;
        int boton;
    } teclas[] = {{'N', 2}, {'G', 3}, {'M', 4}, {'E', 5}, {'B', 7}, {'C', 6}, {'I', 8}};
    for (const auto& t : teclas)
        if (letra == QLatin1Char(t.letra)) {
            // A letter whose button is disabled still returns true and does nothing.
            if (Boton(t.boton)->isEnabled()) tlb_ButtonClick(t.boton);
            return true;
        }
    return false;
}

}  // namespace qolta
