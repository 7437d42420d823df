/*
 * Looks up imputation accounts in table cuentasimputacion and fills a grid column's drop-down with
 * them, on the connection chosen for each object. Single values come through PrimerCampo, and
 * lists come from a client-side recordset. Every error is rethrown with the member's name appended
 * to its source.
 */
#include "shell/imputaciones.h"

#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "grid/grilla.h"
#include "shell/consultasql.h"
#include "shell/variables.h"
#include "ui/puntero.h"

namespace qolta {

// Without a connection given at construction, the current company's connection is fetched anew on
// each call, so a company change between calls is followed.
ado::Connection& Imputaciones::Conexion() const { return cn_ ? *cn_ : adocntEmpresaActual(); }

namespace {
constexpr int kFilasDesplegadas = 8;
}

QString CondicionCodigoCuenta(const QString& codigo) {
    // The code is quoted as an SQL literal by TextoSQL before both sides pass through
    // TextoComparableSQL.
    return TextoComparableSQL(QStringLiteral("idcuenta")) + QStringLiteral(" = ") + TextoComparableSQL(TextoSQL(codigo));
}

QString Imputaciones::CodigoImputacion(const QString& nombre) {
    try {
        // An empty name returns "0" without running any query.
        if (nombre.isEmpty()) return QStringLiteral("0");
        const com::Variant codigo = PrimerCampo(
            QStringLiteral("SELECT idcuenta FROM cuentasimputacion WHERE nombrecuenta=") + TextoSQL(nombre), Conexion());
        return codigo.IsNull() ? QStringLiteral("0") : codigo.CStr();
    } catch (const com::Error& e) {
        throw e.WithSourceSuffix(QStringLiteral(" -Imputaciones.CodigoImputacion"));
    }
}

QString Imputaciones::DescripcionImputacion(const QString& codigo) {
    try {
        if (codigo.isEmpty()) return {};
        const com::Variant nombre = PrimerCampo(
            QStringLiteral("SELECT nombrecuenta FROM cuentasimputacion WHERE idcuenta=") + TextoSQL(codigo), Conexion());
        // A null name gives "0", while an empty code gives "", so callers see two different
        // results for "nothing".
        return nombre.IsNull() ? QStringLiteral("0") : nombre.CStr();
    } catch (const com::Error& e) {
        throw e.WithSourceSuffix(QStringLiteral(" -Imputaciones.DescripcionImputacion"));
    }
}

void Imputaciones::LlenarComboBeeGrid(grid::Grilla& grilla, int columna, int tipo) {
    try {
        grid::Column& col = grilla.Columns().At(columna);
        col.SetDropDownList(kFilasDesplegadas);
        col.ValueItems().SetTranslate(true);
        col.ValueItems().Clear();
        ado::Recordset rs;
        rs.SetCursorLocation(ado::adUseClient);
        rs.Open(tipo == 1 ? QStringLiteral("SELECT * FROM cuentasimputacion WHERE Tipo='Venta' ORDER BY nombrecuenta")
                          : QStringLiteral("SELECT * FROM cuentasimputacion WHERE Tipo='Compra' ORDER BY nombrecuenta"),
                Conexion(), ado::adOpenForwardOnly, ado::adLockReadOnly);
        // The recordset is detached from the connection; it stays readable because its cursor is
        // client-side.
        rs.SetActiveConnection(nullptr);
        for (; !rs.Eof(); rs.MoveNext())
            col.ValueItems().Add(rs(QStringLiteral("idcuenta")).Value(), rs(QStringLiteral("NombreCuenta")).Value().CStr());
        col.ValueItems().SetAutoComplete(0);
        // A new row starts on the first account of the list.
        if (rs.RecordCount() > 0) {
            // The loop left the recordset at its end, so it is moved back to its first row, the
            // first account by name, to use as the default.
            rs.MoveFirst();
            col.SetDefaultValue(rs(QStringLiteral("idcuenta")).Value());
        }
    } catch (const com::Error& e) {
        // The mouse pointer goes back to the default before the error leaves.
        ui::SetMousePointer(ui::vbDefault);
        throw e.WithSourceSuffix(QStringLiteral("-Imputaciones-LlenarComboBeeGrid"));
    }
}

}  // namespace qolta
