#pragma once
// The search of the master-data panels: the shared search prompt (or, silent,
// its last search) chooses the rows that fill the panel's grid.

#include "shell/frmbuscardesc.h"

#include "com/variant.h"

#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>

namespace ado {
class Connection;
}
namespace grid {
class Grilla;
}

namespace qolta {

// A result column: caption, type and width in twips.
struct ColumnaDeBusqueda {
    QString titulo;
    com::VarType tipo;
    int ancho;
};
// A grid of that name for search results, read-only, its row-heading column
// 330 twips wide, with the data columns Field0, Field1... in that order.
grid::Grilla* GrillaDeBusqueda(QWidget* padre, const QString& nombre, std::initializer_list<ColumnaDeBusqueda> columnas);
// The grid's current row when it is a data row with a code in data column 1
// (a double click loads that record); 0 otherwise, as on the blank row that
// a silent search without result leaves.
int FilaElegida(grid::Grilla& grilla);

// The notice of a search through the prompt that finds no row (information
// icon); the grid keeps its rows.
struct AvisoSinFilas {
    QString texto;
    QString titulo;
};

// Asks the prompt with that caption, or takes its last search when silent;
// without a text nothing changes. Otherwise fills the grid with the rows of
// the query built from the search, on the given connection (none: the company
// connection). A silent search that finds nothing leaves one blank row and
// shows nothing; one through the prompt shows the notice when one is given;
// every other error goes to the error reporter with the tag.
void BuscarEnGrilla(grid::Grilla& grilla, bool silenciosa, const QString& titulo,
                    const std::function<QString(const Busqueda&)>& consulta, const QString& etiqueta,
                    ado::Connection* conexion = nullptr, const std::optional<AvisoSinFilas>& sinFilas = std::nullopt);

}  // namespace qolta
