#include "masterdata/frmimportcuenta.h"

namespace qolta {

frmImportCuenta::frmImportCuenta() : ui::Formulario(QStringLiteral("frmImportCuenta")) {
    setWindowTitle(QStringLiteral("Importar cuentas de imputaciones"));
}

void frmImportCuenta::TipoDeCuenta(const QString& tipo) { tipoDeCuenta_ = tipo; }

}  // namespace qolta
