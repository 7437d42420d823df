#pragma once
// The tables and keys of one VAT book: what differs between the purchase and
// the sales side of a statement that reads vouchers with their amounts and
// their counterpart.

namespace qolta {

struct TablasDeLibro {
    const char* facturas;       // voucher headers
    const char* importes;       // their amount rows
    const char* contrapartes;   // suppliers or customers
    const char* idContraparte;
    const char* idFactura;      // the header key, also in the amount rows
    const char* idImporte;
};

inline constexpr TablasDeLibro kTablasCompras{"FacturasCompras", "ImportesCompras", "Proveedores",
                                              "IdProveedor",     "IdFacturaCompra", "IdImporteCompra"};
inline constexpr TablasDeLibro kTablasVentas{"FacturasVentas", "ImportesVentas", "Clientes",
                                             "IdCliente",      "IdFacturaVenta", "IdImporteVenta"};

}  // namespace qolta
