/*
 * Builds the maintenance window around one panel that fills it without margins, sets a fixed size,
 * and unloads the window when the panel emits Salir. Unloading is refused while the panel reports
 * work in progress, and F1 presses the panel's help button.
 */
#include "maintenance/frmconfig.h"

#include "maintenance/panelconfiguracion.h"
#include "shell/ayudantes.h"
#include "ui/puntero.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace qolta {

frmConfig::frmConfig() : ui::Formulario(QStringLiteral("frmConfig")), pnlConfig(new PanelConfiguracion(this)) {
    setWindowTitle(QStringLiteral("Mantenimiento de la información"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    SetKeyPreview(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlConfig);
    resize(640, 600);
    // Locks the window at the 640 by 600 size set just above.
    setFixedSize(size());
    connect(pnlConfig, &PanelConfiguracion::Salir, this, [this] { Descargar(); });
}

void frmConfig::Load() {
    CentrarFormulario(*this);
    ui::SetMousePointer(ui::vbDefault);
}

void frmConfig::Paint() { ui::SetMousePointer(ui::vbDefault); }

void frmConfig::QueryUnload(bool& cancelar) {
    if (pnlConfig->EnCurso()) cancelar = true;
}

// Only F1 is taken, and true is returned only for it; any other key returns false.
bool frmConfig::KeyUp(QKeyEvent& evento) {
    if (evento.key() != Qt::Key_F1) return false;
    pnlConfig->tlbConfiguracion_ButtonClick(PanelConfiguracion::kAyuda);
    return true;
}

}  // namespace qolta
