/*
 * Builds the purchase VAT window. VentanaIVA receives its description: the true flag, names,
 * captions and seven titles. The constructor then adds the master-data panels at indexes that
 * match those titles' positions, counted from 1.
 */
#include "vouchers/frmivacompras.h"

#include "masterdata/panelgasoil.h"
#include "masterdata/panelcliente.h"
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
    auto* proveedores = new PanelCliente(1);
    // Of the panels added here, only the supplier panel is given an object name.
    proveedores->setObjectName(QStringLiteral("pnlProveedor"));
    AgregarPanel(2, *proveedores);
    AgregarPanel(3, *new PanelTasas);
    AgregarPanel(4, *new PanelImputaciones(0));
    AgregarPanel(6, *new PanelGasoil);
    AgregarPanel(7, *new PanelTipoComprobante);
}

}  // namespace qolta
