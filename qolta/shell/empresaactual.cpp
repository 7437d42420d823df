/*
 * Keeps the current company in one function-local static record, overwritten whole by each set and
 * reset to a default DatosEmpresa by each clear.
 */
#include "shell/empresaactual.h"

namespace qolta {

namespace {
DatosEmpresa& Registro() {
    static DatosEmpresa registro;
    return registro;
}
}  // namespace

const DatosEmpresa& EmpresaActual() { return Registro(); }

void EstablecerEmpresaActual(const DatosEmpresa& empresa) { Registro() = empresa; }

void LimpiarEmpresaActual() { Registro() = DatosEmpresa(); }

}  // namespace qolta
