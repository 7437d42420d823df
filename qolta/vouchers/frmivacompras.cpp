#include "vouchers/frmivacompras.h"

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
}

}  // namespace qolta
