#pragma once
// "Mantenimiento de la información": the maintenance window, opened modeless
// from the main window. It holds the maintenance panel over its whole area;
// each opening creates the panel anew. It refuses to close while the panel
// runs a backup or a restore.

#include "ui/formulario.h"

namespace qolta {

class PanelConfiguracion;

class frmConfig : public ui::Formulario {
    Q_OBJECT
public:
    frmConfig();

    PanelConfiguracion* pnlConfig;

protected:
    void Load() override;
    void Paint() override;
    void QueryUnload(bool& cancelar) override;
    bool KeyUp(QKeyEvent& evento) override;
};

}  // namespace qolta
