#include "pelmora/rellenogrilla.h"

#include "com/error.h"

namespace pelmora {

void LlenarGrillaDeBusqueda(grid::Grilla& grilla, const QString& sql, ado::Connection* conexion) {
    if (!conexion) com::Raise(com::err::ObjectVariableNotSet, QStringLiteral("LlenarGrilla"));
    auto bee = com::CreateObject<tessel::BeeGrid>(tessel::BeeGrid::kClassId);
    bee->SetGrillaDestino(&grilla);
    bee->LlenarGrilla(sql, *conexion, 0);
}

}  // namespace pelmora
