#include "shell/maestroempresas.h"

#include "ado/recordset.h"
#include "com/error.h"
#include "shell/consultasql.h"
#include "shell/empresaactual.h"
#include "shell/mensajeerror.h"
#include "shell/variables.h"

namespace qolta {

QString RazonSocialEmpresaDeCUIT(const QString& cuit) {
    try {
        return PrimerCampo(QStringLiteral("SELECT RazonSocial FROM empresas WHERE CUIT = ") + TextoSQL(cuit), adocntEmpresas()).ToText();
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("RazonSocialEmpresaDeCUIT"));
        return QString();
    }
}

void ActualizarNroFolio(bool blnVentas, std::int32_t lngNro) {
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(QStringLiteral("SELECT * FROM empresas WHERE idempresa = ") + QString::number(EmpresaActual().codigo), adocntEmpresas(),
            ado::adOpenDynamic, ado::adLockOptimistic);
    const QString columna = blnVentas ? QStringLiteral("ultFolioVtas") : QStringLiteral("ultFolioCpas");
    const com::Variant actual = rs(columna).Value();
    const std::int32_t antes = actual.IsNull() || actual.IsEmpty() ? 0 : actual.CLng();
    rs(columna).SetValue(com::Variant(static_cast<long long>(antes) + lngNro));
    rs.Update();
    rs.Close();
}

}  // namespace qolta
