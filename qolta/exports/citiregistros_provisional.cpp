// Placeholder record steps: they mark the period as without vouchers and put
// both files of the book in place empty, so that the export window can run
// until the real sales and purchase record steps take their place.
#include "exports/citiregistros.h"

namespace qolta {

void ExportarVentas(const QString&, TiposDeComprobantesAFIP&, CITIVentas& ventas, CITIAlicuotasVentas& alicuotas) {
    ventas.SinMovimientos(true);
    ventas.GuardarArchivo();
    alicuotas.GuardarArchivo();
}

void ExportarCompras(const QString&, bool, TiposDeComprobantesAFIP&, CITICompras& compras, CITIAlicuotasCompras& alicuotas) {
    compras.SinMovimientos(true);
    compras.GuardarArchivo();
    alicuotas.GuardarArchivo();
}

}  // namespace qolta
