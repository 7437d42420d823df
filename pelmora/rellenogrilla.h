#pragma once
// How the searches fill their result grid: through Tessel's BeeGrid, created
// by its class identifier for one fill.

#include "tessel/beegrid.h"

#include <QString>
#include <cstdint>

namespace pelmora {

// The grid filler's error for a query without rows.
constexpr std::int32_t ErrSinRegistros = tessel::SinRegistros;

// Fills the grid with the rows of the query (fields into data columns 1, 2,
// 3...). A query without rows raises ErrSinRegistros and leaves the grid as it
// was; other errors come back with the source "LlenarGrilla": 91 when there
// is no connection at all, 3709 when it is closed.
void LlenarGrillaDeBusqueda(grid::Grilla& grilla, const QString& sql, ado::Connection* conexion);

}  // namespace pelmora
