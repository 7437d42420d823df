/*
 * Builds the result grids of the master-data panels' searches, fills them from a query and reads
 * back the row the user chose. GrillaDeBusqueda makes the grid, BuscarEnGrilla fills it through a
 * tessel::BeeGrid on the given or company connection, and FilaElegida turns the current row into
 * the row to load. The search text comes from the shared prompt or its last search; without a text
 * no query runs.
 */
#include "shell/busquedaengrilla.h"

#include "com/error.h"
#include "grid/grilla.h"
#include "shell/mensajeerror.h"
#include "shell/variables.h"
#include "tessel/beegrid.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"

namespace qolta {

grid::Grilla* GrillaDeBusqueda(QWidget* padre, const QString& nombre, std::initializer_list<ColumnaDeBusqueda> columnas) {
    auto* g = new grid::Grilla(padre);
    g->setObjectName(nombre);
    g->SetEditable(false);
    g->SetAllowEdit(false);
    // Column 0 already exists for the row headings; only its width is set before the data columns
    // are appended.
    g->Columns().At(0).SetWidth(330);
    int i = 0;
    for (const auto& c : columnas) {
        grid::Column& col = g->Columns().Add(QStringLiteral("Field%1").arg(i++));
        col.SetCaption(c.titulo);
        col.SetDataType(c.tipo);
        col.SetWidth(c.ancho);
    }
    return g;
}

int FilaElegida(grid::Grilla& grilla) {
    const int fila = grilla.Row();
    // Row 0, rows at or past RowCount and rows of another type than Data give 0.
    if (fila < 1 || fila >= grilla.RowCount() || grilla.Rows().At(fila).Type() != grid::RowType::Data) return 0;
    return grilla.CellAt(fila, 1).Value().ToText().isEmpty() ? 0 : fila;
}

void BuscarEnGrilla(grid::Grilla& grilla, bool silenciosa, const QString& titulo,
                    const std::function<QString(const Busqueda&)>& consulta, const QString& etiqueta,
                    ado::Connection* conexion, const std::optional<AvisoSinFilas>& sinFilas) {
    try {
        Busqueda busqueda;
        if (silenciosa) {
            busqueda = UltimaBusqueda();
        } else if (const auto pedida = PedirBusqueda(titulo)) {
            busqueda = *pedida;
        }
        // This covers both a cancelled prompt and an empty last search; the grid keeps its rows.
        if (busqueda.texto.isEmpty()) return;
        ui::SetMousePointer(ui::vbArrowHourglass);
        auto bee = com::CreateObject<tessel::BeeGrid>(tessel::BeeGrid::kClassId);
        bee->SetGrillaDestino(&grilla);
        bee->LlenarGrilla(consulta(busqueda), conexion ? *conexion : adocntEmpresaActual(), 0);
    } catch (const com::Error& e) {
        // The pointer goes back before any message, so no dialog appears under the hourglass; the
        // line after the catch resets it on success too.
        ui::SetMousePointer(ui::vbDefault);
        if (silenciosa && e.Number() == tessel::SinRegistros) {
            // Setting 0 and then 1 clears the old rows and leaves one blank data row, which
            // FilaElegida reads as no choice.
            grilla.SetDataRowCount(0);
            grilla.SetDataRowCount(1);
        } else if (sinFilas && e.Number() == tessel::SinRegistros) {
            ui::MsgBox(sinFilas->texto, ui::vbInformation, sinFilas->titulo);
        } else {
            MostrarMensajeError(e, etiqueta);
        }
    }
    ui::SetMousePointer(ui::vbDefault);
}

}  // namespace qolta
