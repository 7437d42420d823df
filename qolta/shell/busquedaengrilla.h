#pragma once
// The search of the master-data panels: the shared search prompt (or, silent,
// its last search) chooses the rows that fill the panel's grid.

#include "shell/frmbuscardesc.h"

#include <QString>
#include <functional>

namespace grid {
class Grilla;
}

namespace qolta {

// Asks the prompt with that caption, or takes its last search when silent;
// without a text nothing changes. Otherwise fills the grid with the rows of
// the query built from the search, on the company connection. A silent search
// that finds nothing leaves one blank row and shows nothing; every other
// error goes to the error reporter with the tag.
void BuscarEnGrilla(grid::Grilla& grilla, bool silenciosa, const QString& titulo,
                    const std::function<QString(const Busqueda&)>& consulta, const QString& etiqueta);

}  // namespace qolta
