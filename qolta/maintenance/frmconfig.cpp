#include "maintenance/frmconfig.h"

#include "shell/ayudantes.h"
#include "ui/puntero.h"

namespace qolta {

frmConfig::frmConfig() : ui::Formulario(QStringLiteral("frmConfig")) {
    setWindowTitle(QStringLiteral("Configuración"));
    resize(640, 420);
}

void frmConfig::Load() {
    CentrarFormulario(*this);
    ui::SetMousePointer(ui::vbDefault);
}

void frmConfig::Paint() { ui::SetMousePointer(ui::vbDefault); }

}  // namespace qolta
