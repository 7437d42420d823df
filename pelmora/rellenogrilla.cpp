#include "pelmora/rellenogrilla.h"

#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "grid/grilla.h"

namespace pelmora {

void LlenarGrillaDeBusqueda(grid::Grilla& grilla, const QString& sql, ado::Connection* conexion) {
    const QString fuente = QStringLiteral("LlenarGrilla");
    if (sql.isEmpty() || sql.left(6).trimmed().toLower() != QLatin1String("select")) return;
    try {
        if (!conexion) com::Raise(com::err::ObjectVariableNotSet, fuente);
        ado::Recordset rs;
        rs.SetCursorLocation(ado::adUseClient);
        rs.Open(sql, *conexion, ado::adOpenForwardOnly);
        rs.SetActiveConnection(nullptr);
        if (rs.Eof()) com::Raise(ErrSinRegistros, fuente, QStringLiteral("No existen datos para llenar la grilla."));
        const com::Variant filas = rs.GetRows();
        const com::VariantMatrix& m = *filas.Array();
        grilla.SetDataRowCount(m.Size(2));
        const int n = grilla.DataRowCount();
        grid::DataArray& datos = grilla.Array();
        for (int r = 0; r < n; ++r)
            for (int f = 0; f < m.Size(1); ++f) datos.SetValue(r, f, m(f, r));
    } catch (const com::Error& e) {
        if (e.Number() == com::err::ConnectionInvalid) return;
        throw e.WithSource(fuente);
    }
}

}  // namespace pelmora
