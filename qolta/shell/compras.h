#pragma once
// COMPRAS: the schema step that gives purchase vouchers their import
// dispatch number.

namespace qolta {

class COMPRAS {
public:
    // Appends "NroDespachoImportacion" to FacturasCompras of the current
    // company's database; a column that exists already ends it quietly.
    void AgregarCampoNroDespacho();
};

}  // namespace qolta
