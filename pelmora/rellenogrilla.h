#pragma once
// How the searches fill their result grid: one routine, with the behaviour
// of the grid filler's LlenarGrilla (first word "select", client-side rows,
// the rows' fields into data columns 1, 2, 3...).

#include "com/errors.h"

#include <QString>
#include <cstdint>

namespace ado {
class Connection;
}
namespace grid {
class Grilla;
}

namespace pelmora {

// The grid filler's error for a query without rows.
constexpr std::int32_t ErrSinRegistros = com::err::vbObjectError + 1512;

// Fills the grid with the rows of the query. A query without rows raises
// ErrSinRegistros and leaves the grid as it was; a closed connection returns
// quietly; other errors come back with the source "LlenarGrilla".
void LlenarGrillaDeBusqueda(grid::Grilla& grilla, const QString& sql, ado::Connection* conexion);

}  // namespace pelmora
