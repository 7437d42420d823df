/*
 * Looks up VAT positions in table tiposdeiva in both directions through PrimerCampo on the
 * caller's connection. Blank input returns without a query, and each com::Error is rethrown with
 * the method's name appended to its source.
 */
#include "shell/tiposiva.h"

#include "com/error.h"
#include "shell/consultasql.h"

namespace qolta {

QString TiposIVA::NombrePosicionIVA(std::int32_t id, ado::Connection& cn) {
    try {
        if (id <= 0) return {};
        // The id is an integer, so it goes into the SQL unquoted through %1.
        const com::Variant nombre = PrimerCampo(QStringLiteral("SELECT descripcion FROM tiposdeiva WHERE idIVA=%1").arg(id), cn);
        return nombre.IsNull() ? QString() : nombre.CStr();
    } catch (const com::Error& e) {
        throw e.WithSourceSuffix(QStringLiteral(" NombrePosicionIVA"));
    }
}

std::int32_t TiposIVA::CodigoPosicionIVA(const QString& nombre, ado::Connection& cn) {
    try {
        if (nombre.isEmpty()) return 0;
        const com::Variant id = PrimerCampo(QStringLiteral("SELECT idIVA FROM tiposdeiva WHERE descripcion=") + TextoSQL(nombre), cn);
        // A missing position fails as an empty text read as a number does.
        return (id.IsNull() ? com::Variant(QString()) : id).CLng();
    } catch (const com::Error& e) {
        throw e.WithSourceSuffix(QStringLiteral(" CodigoPosicionIVA"));
    }
}

}  // namespace qolta
