/*
 * Looks up province names and ids with one single-field query each, on the connection given or,
 * when none was given, on the current company's, chosen again at every call.
 */
#include "shell/provincias.h"

#include "com/error.h"
#include "shell/consultasql.h"
#include "shell/variables.h"

namespace qolta {

ado::Connection& Provincias::Conexion() const { return cn_ ? *cn_ : adocntEmpresaActual(); }

QString Provincias::NombreProvincia(std::int32_t id) {
    try {
        const com::Variant nombre =
            PrimerCampo(QStringLiteral("SELECT nombre FROM provincias WHERE idprovincia=%1").arg(id), Conexion());
        // A missing row and a null name both read as empty text.
        return nombre.IsNull() ? QString() : nombre.CStr();
    } catch (const com::Error& e) {
        // Rethrown with the member's name added to the source; number and description stay.
        throw e.WithSourceSuffix(QStringLiteral(" NombreProvincia"));
    }
}

std::int32_t Provincias::CodigoProvincia(const QString& nombre) {
    try {
        const com::Variant id =
            PrimerCampo(QStringLiteral("SELECT idprovincia FROM provincias WHERE nombre=") + TextoSQL(nombre), Conexion());
        // Callers rely on a missing province failing as an empty text read
        // as a number does.
        return (id.IsNull() ? com::Variant(QString()) : id).CLng();
    } catch (const com::Error& e) {
        throw e.WithSourceSuffix(QStringLiteral(" CodigoProvincia"));
    }
}

}  // namespace qolta
