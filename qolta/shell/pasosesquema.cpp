#include "shell/pasosesquema.h"

#include "ado/connection.h"
#include "com/error.h"
#include "shell/consultasql.h"

#include <optional>

namespace qolta {

PasosPendientes PasosPendientesEmpresa(ado::Connection& cn) {
    PasosPendientes pendientes;
    try {
        // The columns and the table from the schema the engine holds; the
        // voucher type is the one row read.
        auto hay = [&](const char* tabla, const char* columna) {
            return ado::DeclaredColumnType(cn, QLatin1String(tabla), QLatin1String(columna)).has_value();
        };
        const bool tipo11 = PrimerCampo(QStringLiteral("SELECT count(*) FROM TiposDeComprobantes WHERE IdComprobante=11"), cn).CLng() > 0;
        pendientes.version171 = !(hay("cuentasimputacion", "idtasa") && hay("proveedores", "nroagenteret") && tipo11);
        pendientes.version20 = !(hay("tpo_documento", "") && hay("FacturasCompras", "NroDespachoImportacion"));
        const std::optional<QString> numero = ado::DeclaredColumnType(cn, QStringLiteral("FacturasVentas"), QStringLiteral("NroComprobante"));
        pendientes.nroComprobante = !numero || numero->compare(QLatin1String("TEXT(18)"), Qt::CaseInsensitive) != 0;
    } catch (const com::Error&) {
        pendientes = PasosPendientes();
    }
    return pendientes;
}

}  // namespace qolta
