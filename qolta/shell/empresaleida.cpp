/*
 * Reads companies from the Empresas table of the master database into EmpresaLeida records and
 * checks whether one read earlier is still the same company. Every read goes through one
 * client-side SELECT of code, name, file name and CUIT, detached from the connection before its
 * rows are walked. ComprobarEmpresaLeida first looks for the row with the code and either its file
 * name or its CUIT. Only when that finds nothing does it look by code alone, to tell a deleted
 * company from a reused code.
 */
#include "shell/empresaleida.h"

#include "ado/connection.h"
#include "ado/recordset.h"
#include "shell/consultasql.h"
#include "shell/empresaactual.h"

namespace qolta {
namespace {

// Null and Empty both become nullopt, which CondicionEmpresaLeida then turns into an IS NULL test.
std::optional<QString> Guardado(const com::Variant& valor) {
    if (valor.IsNull() || valor.IsEmpty()) return std::nullopt;
    return valor.ToText();
}

// Columns are taken by position, in the order of the SELECT in LeerEmpresas; a Null name becomes
// an empty string rather than nullopt.
EmpresaLeida Leida(ado::Recordset& rs) {
    return {rs(0).Value().CLng(), rs(1).Value().IsNull() ? QString() : rs(1).Value().ToText(), Guardado(rs(2).Value()),
            Guardado(rs(3).Value())};
}

ado::Recordset LeerEmpresas(const QString& condicion, ado::Connection& maestra) {
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(QStringLiteral("SELECT IdEmpresa, RazonSocial, NombreBD, CUIT FROM Empresas") +
                (condicion.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicion),
            maestra, ado::adOpenForwardOnly, ado::adLockReadOnly);
    rs.SetActiveConnection(nullptr);
    return rs;
}

std::optional<EmpresaLeida> LeerDonde(const QString& condicion, ado::Connection& maestra) {
    ado::Recordset rs = LeerEmpresas(condicion, maestra);
    if (rs.Eof()) return std::nullopt;
    return Leida(rs);
}

}  // namespace

EmpresaLeida EmpresaActualLeida() {
    const DatosEmpresa& actual = EmpresaActual();
    return {actual.codigo, actual.razonSocial, actual.nombreBD, actual.cuit};
}

std::optional<EmpresaLeida> LeerEmpresaLeida(std::int32_t codigo, ado::Connection& maestra) {
    return LeerDonde(QStringLiteral("IdEmpresa=") + QString::number(codigo), maestra);
}

std::map<std::int32_t, EmpresaLeida> LeerEmpresasLeidas(ado::Connection& maestra) {
    std::map<std::int32_t, EmpresaLeida> empresas;
    // A code met twice keeps its first row, since emplace does not replace an existing key.
    for (ado::Recordset rs = LeerEmpresas(QString(), maestra); !rs.Eof(); rs.MoveNext()) {
        EmpresaLeida e = Leida(rs);
        empresas.emplace(e.codigo, std::move(e));
    }
    return empresas;
}

QString CondicionEmpresaLeida(const EmpresaLeida& leida) {
    // Example: code 7 with a file name and a Null CUIT gives IdEmpresa=7 AND (NombreBD= followed
    // by TextoSQL of the name, OR CUIT IS NULL), so a change to just one of the two still finds
    // the row.
    const auto igual = [](const char* columna, const std::optional<QString>& valor) {
        return QLatin1String(columna) + (valor ? QStringLiteral("=") + TextoSQL(*valor) : QStringLiteral(" IS NULL"));
    };
    return QStringLiteral("IdEmpresa=") + QString::number(leida.codigo) + QStringLiteral(" AND (") + igual("NombreBD", leida.nombreBD) +
           QStringLiteral(" OR ") + igual("CUIT", leida.cuit) + QLatin1Char(')');
}

QString CambioDeEmpresa::Descripcion(const EmpresaLeida& leida) const {
    switch (estado) {
        case Misma: return {};
        case Eliminada:
            return QStringLiteral("La empresa %1 (código %2) ya no está registrada en el sistema: fue eliminada, quizás desde otra "
                                  "computadora.")
                .arg(leida.razonSocial)
                .arg(leida.codigo);
        case Otra:
            // A single arg with two strings fills %2 and %3; with no current record, %3 gets an
            // empty name.
            return QStringLiteral("El código %1 ya no es de la empresa %2: ahora es de la empresa %3.")
                .arg(leida.codigo)
                .arg(leida.razonSocial, ahora ? ahora->razonSocial : QString());
    }
    return {};
}

CambioDeEmpresa ComprobarEmpresaLeida(const EmpresaLeida& leida, ado::Connection& maestra) {
    ado::Transaccion lectura(maestra);
    CambioDeEmpresa cambio;
    cambio.ahora = LeerDonde(CondicionEmpresaLeida(leida), maestra);
    // Nothing matched the code together with the file name or CUIT: a row with the code alone is
    // another company (Otra), and none at all means Eliminada; a match keeps the default Misma.
    if (!cambio.ahora) {
        cambio.ahora = LeerEmpresaLeida(leida.codigo, maestra);
        cambio.estado = cambio.ahora ? CambioDeEmpresa::Otra : CambioDeEmpresa::Eliminada;
    }
    lectura.Commit();
    return cambio;
}

}  // namespace qolta
