/*
 * A failed save marks the panel's data incorrect, then shows the error under its label.
 */
#include "vouchers/panelhospedado.h"

#include "shell/mensajeerror.h"

namespace qolta {

void PanelHospedado::FalloAlGuardar(const com::Error& e, const QString& etiqueta) {
    datosCorrectos_ = false;
    MostrarMensajeError(e, etiqueta);
}

}  // namespace qolta
