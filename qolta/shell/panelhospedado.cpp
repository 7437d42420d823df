#include "shell/panelhospedado.h"

#include "shell/conexionempresa.h"
#include "shell/empresaactual.h"
#include "shell/mensajeerror.h"

namespace qolta {

void PanelHospedado::HabilitarNuevoDelHost() {
    if (auto* host = dynamic_cast<HostDePaneles*>(window())) host->HabilitarNuevo();
}

bool PanelHospedado::HospedadoEnVentas() const { return window()->objectName().toUpper() == QLatin1String("FRMIVAVENTAS"); }

// Another desk writing to the company's file is told as such: nothing was
// wrong with what the user typed, and the same save succeeds once it is done.
void PanelHospedado::FalloAlGuardar(const com::Error& e, const QString& etiqueta) {
    datosCorrectos_ = false;
    if (!AvisarEnUso(e, EmpresaActual().razonSocial)) MostrarMensajeError(e, etiqueta);
}

}  // namespace qolta
