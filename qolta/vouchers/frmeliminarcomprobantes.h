#pragma once
// The deletion of a period's vouchers of the selected company, followed by
// the compaction of its database. Shown modeless.

#include "ui/formulario.h"

namespace qolta {

class frmEliminarComprobantes : public ui::Formulario {
    Q_OBJECT
public:
    frmEliminarComprobantes();
};

}  // namespace qolta
