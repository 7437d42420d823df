#include "shell/busquedaengrilla.h"

#include "com/error.h"
#include "grid/grilla.h"
#include "shell/mensajeerror.h"
#include "shell/variables.h"
#include "tessel/beegrid.h"
#include "ui/puntero.h"

namespace qolta {

void BuscarEnGrilla(grid::Grilla& grilla, bool silenciosa, const QString& titulo,
                    const std::function<QString(const Busqueda&)>& consulta, const QString& etiqueta) {
    try {
        Busqueda busqueda;
        if (silenciosa) {
            busqueda = UltimaBusqueda();
        } else if (const auto pedida = PedirBusqueda(titulo)) {
            busqueda = *pedida;
        }
        if (busqueda.texto.isEmpty()) return;
        ui::SetMousePointer(ui::vbArrowHourglass);
        auto bee = com::CreateObject<tessel::BeeGrid>(tessel::BeeGrid::kClassId);
        bee->SetGrillaDestino(&grilla);
        bee->LlenarGrilla(consulta(busqueda), adocntEmpresaActual(), 0);
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        if (silenciosa && e.Number() == tessel::SinRegistros) {
            grilla.SetDataRowCount(0);
            grilla.SetDataRowCount(1);
        } else {
            MostrarMensajeError(e, etiqueta);
        }
    }
    ui::SetMousePointer(ui::vbDefault);
}

}  // namespace qolta
