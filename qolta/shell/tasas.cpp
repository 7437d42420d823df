/*
 * Looks up VAT rates by id or by description on the connection given or on the current company's,
 * and fills a grid column's value list from the Tasas table, with Alicuota as the stored value and
 * the description as the text shown.
 */
#include "shell/tasas.h"

#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "com/errors.h"
#include "grid/grilla.h"
#include "shell/consultasql.h"
#include "shell/variables.h"

namespace qolta {

ado::Connection& Tasas::Conexion() const { return cn_ ? *cn_ : adocntEmpresaActual(); }

namespace {
constexpr int kFilasDesplegadas = 8;
}

QString Tasas::NombreTasa(std::int32_t id) {
    try {
        if (id < 0) return {};
        const com::Variant nombre =
            PrimerCampo(QStringLiteral("SELECT descripcion FROM tasas WHERE idtasa=%1").arg(id), Conexion());
        return nombre.IsNull() ? QString() : nombre.CStr();
    } catch (const com::Error& e) {
        throw e.WithSourceSuffix(QStringLiteral(" NombreTasa"));
    }
}

std::int32_t Tasas::CodigoTasa(const QString& nombre) {
    try {
        if (nombre.isEmpty()) return 0;
        const com::Variant id =
            PrimerCampo(QStringLiteral("SELECT idtasa FROM tasas WHERE descripcion=") + TextoSQL(nombre), Conexion());
        return id.IsNull() ? 0 : id.CLng();
    } catch (const com::Error& e) {
        throw e.WithSourceSuffix(QStringLiteral(" CodigoTasa"));
    }
}

void Tasas::LlenarComboBeeGrid(grid::Grilla& grilla, int columna) {
    try {
        grid::Column& col = grilla.Columns().At(columna);
        col.SetDropDownList(kFilasDesplegadas);
        col.ValueItems().SetTranslate(true);
        ado::Recordset rs;
        rs.SetCursorLocation(ado::adUseClient);
        rs.Open(QStringLiteral("SELECT descripcion,alicuota FROM tasas ORDER BY alicuota"), Conexion(),
                ado::adOpenForwardOnly, ado::adLockReadOnly);
        // Detached from the connection after Open; the loop reads the client-side copy.
        rs.SetActiveConnection(nullptr);
        for (; !rs.Eof(); rs.MoveNext()) {
            // Only GridListFillStop is swallowed, per row, so the loop moves on to the next rate;
            // any other error leaves the loop and reaches the outer catch.
            try {
                col.ValueItems().Add(rs(QStringLiteral("alicuota")).Value(), rs(QStringLiteral("descripcion")).Value().CStr());
            } catch (const com::Error& e) {
                // Two rates with the same value: the list keeps the first.
                if (e.Number() != com::err::GridListFillStop) throw;
            }
        }
        // Autocompletion is switched off only after every row is added; an error during the fill
        // leaves it as it was.
        col.ValueItems().SetAutoComplete(0);
    } catch (const com::Error& e) {
        // Unlike the lookups, this suffix starts with "- " rather than a blank.
        throw e.WithSourceSuffix(QStringLiteral("- Tasas-LlenarComboBeeGrid"));
    }
}

}  // namespace qolta
