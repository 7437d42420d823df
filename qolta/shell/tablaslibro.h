#pragma once
// The tables and keys of one VAT book: what differs between the purchase and
// the sales side of a statement that reads vouchers with their amounts and
// their counterpart. Every statement of either book takes its names from
// here. Jet (and the database layer) compare table and column names without
// regard to case, so one spelling serves every statement.

namespace qolta {

struct TablasDeLibro {
    const char* facturas;       // voucher headers
    const char* importes;       // their amount rows
    const char* contrapartes;   // suppliers or customers
    const char* idContraparte;  // the counterpart key, also in the headers
    const char* idFactura;      // the header key, also in the amount rows
    const char* idImporte;      // the amount row key
    const char* orden;          // the book's order of its vouchers
    const char* codigo;         // the book's code in the stored monthly totals
    bool compra;
};

inline constexpr TablasDeLibro kTablasCompras{"FacturasCompras", "ImportesCompras", "Proveedores", "IdProveedor", "IdFacturaCompra",
                                              "IdImporteCompra", "fecha",           "COM",         true};
inline constexpr TablasDeLibro kTablasVentas{"FacturasVentas", "ImportesVentas", "Clientes", "IdCliente", "IdFacturaVenta",
                                             "IdImporteVenta", "fecha,NroComprobante", "VEN", false};

inline constexpr const TablasDeLibro& TablasDe(bool compra) { return compra ? kTablasCompras : kTablasVentas; }

}  // namespace qolta
