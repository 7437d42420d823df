#pragma once
// "Importar cuentas de imputaciones": copies imputation accounts of one type
// from another client company's database into the current company's. The
// account panel sets the type and shows the window modally.

#include "ui/formulario.h"

#include <QString>

namespace qolta {

class frmImportCuenta : public ui::Formulario {
    Q_OBJECT
public:
    frmImportCuenta();

    // "Compra" or "Venta", set before the window is shown.
    void TipoDeCuenta(const QString& tipo);
    QString TipoDeCuenta() const { return tipoDeCuenta_; }

private:
    QString tipoDeCuenta_;
};

}  // namespace qolta
