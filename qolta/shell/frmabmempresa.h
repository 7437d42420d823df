#pragma once
// The company window "Empresas del estudio contable".

#include "ui/formulario.h"

namespace qolta {

class frmABMEmpresa : public ui::Formulario {
    Q_OBJECT
public:
    frmABMEmpresa();
    // The company the window opens on (0: none).
    int IdEmpresaAMostrar() const { return idEmpresaAMostrar_; }
    void SetIdEmpresaAMostrar(int id) { idEmpresaAMostrar_ = id; }

protected:
    void Load() override;

private:
    int idEmpresaAMostrar_ = 0;
};

}  // namespace qolta
