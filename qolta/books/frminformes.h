#pragma once
// The reports hub: its caption names the current company; its period box
// starts at the company's open period.

#include "ui/formulario.h"

class QLineEdit;

namespace qolta {

class frmInformes : public ui::Formulario {
    Q_OBJECT
public:
    frmInformes();
    QString Periodo() const;

protected:
    void Load() override;
    void Paint() override;

private:
    QLineEdit* txtPeriodo_;
};

}  // namespace qolta
