#include "shell/panelhospedado.h"

#include "shell/mensajeerror.h"

namespace qolta {

void PanelHospedado::HabilitarNuevoDelHost() {
    if (auto* host = dynamic_cast<HostDePaneles*>(window())) host->HabilitarNuevo();
}

bool PanelHospedado::HospedadoEnVentas() const { return window()->objectName().toUpper() == QLatin1String("FRMIVAVENTAS"); }

void PanelHospedado::FalloAlGuardar(const com::Error& e, const QString& etiqueta) {
    datosCorrectos_ = false;
    MostrarMensajeError(e, etiqueta);
}

}  // namespace qolta
