#include "vouchers/frmivacompras.h"

#include "masterdata/panelimputaciones.h"
#include "masterdata/paneltasas.h"
#include "masterdata/paneltipocomprobante.h"

namespace qolta {

frmIvaCompras::frmIvaCompras()
    : VentanaIVA({true,
                  "frmIvaCompras",
                  "IVA Compras",
                  "IVA Compras - Empresa: ",
                  "ivacompras",
                  "pnlIvaCompras",
                  "fraCompra",
                  {"Comprobantes de compra", "Proveedores", "Tasas", "Imputaciones", "Cargar Totales", "Gasoil",
                   "Tipo comprobantes"}}) {
    SetKeyPreview(true);
    // The work frame owns the panel.
    AgregarPanel(3, *new PanelTasas);
    AgregarPanel(4, *new PanelImputaciones(0));
    AgregarPanel(7, *new PanelTipoComprobante);
}

}  // namespace qolta
