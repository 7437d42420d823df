#pragma once
// The current company as data: what the rules, the computations and the
// windows read of the company they work on. The main window fills it when it
// makes a company current, when the company's record changes, and empties it
// when no company is current; it lives beside the company connection.

#include <QString>
#include <cstdint>

namespace qolta {

struct DatosEmpresa {
    // Company codes have up to six digits: the code is 32-bit. 0: no company.
    std::int32_t codigo = 0;
    QString razonSocial;
    // The open period "mm-aaaa".
    QString periodo;
    QString cuit;
    // The file name of the company's database, inside the company folder.
    QString nombreBD;
    // The VAT position id, as in TiposDeIVA.
    std::int16_t posicionIVA = 0;
    // The postal code followed by " - " and its city.
    QString cp;
    QString direccion;
    QString telefono;
};

// The current company; all empty (code 0, name "") while none is current.
const DatosEmpresa& EmpresaActual();
void EstablecerEmpresaActual(const DatosEmpresa& empresa);
void LimpiarEmpresaActual();

}  // namespace qolta
