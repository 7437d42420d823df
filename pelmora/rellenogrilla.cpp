#include "pelmora/rellenogrilla.h"

#include "com/error.h"

namespace pelmora {

void LlenarGrillaDeBusqueda(grid::Grilla& grilla, const QString& sql, ado::Connection* conexion) {
    if (!conexion) com::Raise(com::err::ObjectVariableNotSet, QStringLiteral("LlenarGrilla"));
    // The grid filler passes over a closed connection without a word, which
    // for a search would read as the rows of the last one.
    if (conexion->State() == ado::adStateClosed) com::Raise(com::err::ConnectionInvalid, QStringLiteral("LlenarGrilla"));
    auto bee = com::CreateObject<tessel::BeeGrid>(tessel::BeeGrid::kClassId);
    bee->SetGrillaDestino(&grilla);
    bee->LlenarGrilla(sql, *conexion, 0);
}

}  // namespace pelmora
