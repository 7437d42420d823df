#pragma once
// The maintenance window (database location, backup and restore, compaction).

#include "ui/formulario.h"

namespace qolta {

class frmConfig : public ui::Formulario {
    Q_OBJECT
public:
    frmConfig();

protected:
    void Load() override;
    void Paint() override;
};

}  // namespace qolta
