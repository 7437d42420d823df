/*
 * Registers the lower windows' ways up: a getter of the main window as its services, the
 * counterpart-book opener and a factory of totals panels, then the print-file control.
 */
#include "app/registrarventanas.h"

#include "app/frmprincipal.h"
#include "books/frmlibroiva.h"
#include "books/paneltotal.h"
#include "shell/destinos.h"
#include "shell/servicios.h"
#include "ui/ventana.h"
#include "vouchers/paneldetotales.h"

namespace qolta {

void RegistrarVentanas() {
    // The lambda calls Instancia only when a lower window asks for the services, not at
    // registration.
    RegistrarPrincipal([]() -> ServiciosPrincipal& { return ui::Ventana<frmPrincipal>::Instancia(); });
    RegistrarLibroDeContraparte(&MostrarComprobantesDeContraparte);
    RegistrarPanelDeTotales([](QWidget* parent) -> PanelDeTotales* { return new PanelTotal(parent); });
    InstalarControlDeArchivosDeImpresion();
}

}  // namespace qolta
