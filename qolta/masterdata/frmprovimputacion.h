#pragma once
// "Totalización del IVA por cuenta de imputación": for one supplier, the VAT
// for registered taxpayers of its purchase vouchers in the current company's
// open period, one row per imputation account. Display only. The caller sets
// the code and the name, fills the grid and shows the window modally.

#include "ui/formulario.h"

#include <QString>
#include <cstdint>

class QAction;
class QGroupBox;
class QLabel;
class QStatusBar;
class QToolBar;

namespace grid {
class Grilla;
}

namespace qolta {

class frmProvImputacion : public ui::Formulario {
    Q_OBJECT
public:
    frmProvImputacion();

    // IdProveedor of the supplier; 0 or less is kept as 0.
    void CodigoProveedor(std::int32_t codigo);
    // Shown in the label; an empty name leaves it as it is.
    void NombreProveedor(const QString& nombre);
    // One row per account for the stored code; code 0 reads nothing.
    void MostrarIVAPorImputacion();

    QToolBar* tlb;
    QAction* btnSalir;
    QGroupBox* fraProvImputacion;
    QLabel* lblProvImputacion;
    grid::Grilla* grdProvImputacion;
    QStatusBar* staProvImputacion;

protected:
    void Load() override;

private:
    std::int32_t codigoProveedor_ = 0;
};

}  // namespace qolta
