#include "shell/empresadeventana.h"

#include "shell/avisos.h"
#include "shell/empresaactual.h"
#include "ui/formulario.h"
#include "ui/mensajes.h"

namespace qolta {

EmpresaDeVentana::EmpresaDeVentana(ui::Formulario& ventana, std::function<void()> alCambiarDatos)
    : QObject(&ventana),
      ventana_(ventana),
      alCambiarDatos_(std::move(alCambiarDatos)),
      codigo_(EmpresaActual().codigo),
      nombreBD_(EmpresaActual().nombreBD),
      razonSocial_(EmpresaActual().razonSocial) {
    connect(&AvisosDelPrograma(), &Avisos::EmpresaActualCambiada, this, &EmpresaDeVentana::AlCambiarEmpresa);
}

bool EmpresaDeVentana::Vigente() const {
    // Code 0 is no company: a window opened without one belongs to none.
    return codigo_ > 0 && EmpresaActual().codigo == codigo_ && EmpresaActual().nombreBD == nombreBD_;
}

bool EmpresaDeVentana::Confirmar() {
    if (Vigente()) return true;
    const QString nombre = razonSocial_.isEmpty() ? QStringLiteral("con la que se abrió") : razonSocial_;
    ui::MsgBox(QStringLiteral("Esta ventana muestra datos de la empresa ") + nombre + QStringLiteral(", que ya no es la empresa elegida.") +
                   ui::vbCrLf + QStringLiteral("No se ha hecho nada. La ventana se cerrará; ábrala de nuevo para la empresa elegida."),
               ui::vbInformation, QStringLiteral("Empresa cambiada"));
    if (ventana_.Cargada()) ventana_.Descargar();
    return false;
}

void EmpresaDeVentana::AlCambiarEmpresa() {
    if (!ventana_.Cargada()) return;
    if (!Vigente()) {
        ventana_.Descargar();
        return;
    }
    razonSocial_ = EmpresaActual().razonSocial;
    if (alCambiarDatos_) alCambiarDatos_();
}

EmpresaDeVentana* VincularAEmpresa(ui::Formulario& ventana, std::function<void()> alCambiarDatos) {
    return new EmpresaDeVentana(ventana, std::move(alCambiarDatos));
}

}  // namespace qolta
