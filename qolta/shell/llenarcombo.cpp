/*
 * Fills combo boxes from queries on the current company's connection or on a given one. Each query
 * is opened client-side, read-only and detached, then handed to one of two fillers. One adds text
 * only. The other adds text with a numeric code stored as item data, which
 * CodigoElementoSeleccionadoCBO reads back. Both fillers select the first item. An invalid
 * connection leaves the combo as it was; other errors get the member's name appended to their
 * source.
 */
#include "shell/llenarcombo.h"

#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "com/errors.h"
#include "shell/documentoid.h"
#include "shell/variables.h"
#include "ui/combo.h"

#include <QComboBox>

namespace qolta {

// With no connection given, the current company's connection is fetched anew on each call.
ado::Connection& LlenarCombo::Conexion() const { return cn_ ? *cn_ : adocntEmpresaActual(); }

namespace {

// Every row's first column as an item at positions 0, 1, 2 ...
void AgregarTextos(QComboBox& cbo, ado::Recordset& rs) {
    // Items are inserted from position 0 and nothing is cleared first, so in a combo that already
    // has items the new rows go before the old ones.
    for (int i = 0; !rs.Eof(); ++i, rs.MoveNext()) cbo.insertItem(i, rs(0).Value().CStr());
    SeleccionarElementoCBO(cbo, 0);
}

// Every row's second column as an item, its first column as the item's code.
void AgregarTextosConCodigo(QComboBox& cbo, ado::Recordset& rs) {
    // An empty recordset adds nothing and selects nothing. MoveFirst rewinds a recordset passed in
    // already moved, such as one given to LlenarConDocumentosID, so every row is added.
    if (rs.RecordCount() == 0) return;
    rs.MoveFirst();
    for (int i = 0; !rs.Eof(); ++i, rs.MoveNext()) {
        const std::int32_t codigo = rs(0).Value().CLng();
        // The code is stored as a 32-bit integer, so toInt reads the same value back.
        cbo.insertItem(i, rs(1).Value().CStr(), QVariant(qint32(codigo)));
    }
    SeleccionarElementoCBO(cbo, 0);
}

// Opens the query detached from its connection; the fill runs only when it
// gives rows.
template <class Relleno>
void LlenarDesdeConsulta(QComboBox& cbo, const QString& sql, ado::Connection& cn, const QString& sufijo, Relleno relleno) {
    try {
        ado::Recordset rs;
        rs.SetCursorLocation(ado::adUseClient);
        rs.Open(sql, cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
        rs.SetActiveConnection(nullptr);
        // A query with no rows never calls the filler, so the combo keeps its items and its
        // selection.
        if (!rs.Eof()) relleno(cbo, rs);
    } catch (const com::Error& e) {
        // No company open: the combo simply stays as it is.
        if (e.Number() == com::err::ConnectionInvalid) return;
        throw e.WithSourceSuffix(sufijo);
    }
}

}  // namespace

void SeleccionarElementoCBO(QComboBox& cbo, int indice) { ui::ElegirElementoCombo(cbo, indice); }

void LlenarCombo::LlenarConProvincias(QComboBox& cbo) {
    LlenarDesdeConsulta(cbo, QStringLiteral("SELECT nombre FROM provincias ORDER BY nombre"), Conexion(),
                        QStringLiteral("- LlenarConProvincias"), AgregarTextos);
}

void LlenarCombo::LlenarConTiposComprobantes(QComboBox& cbo) {
    LlenarDesdeConsulta(cbo, QStringLiteral("SELECT descripcion FROM TiposDeComprobantes ORDER BY IdComprobante"),
                        Conexion(), QStringLiteral("- LlenarConTiposComprobantes"), AgregarTextos);
}

void LlenarCombo::LlenarConTasas(QComboBox& cbo) {
    LlenarDesdeConsulta(cbo, QStringLiteral("SELECT idtasa,descripcion FROM tasas ORDER BY descripcion"), Conexion(),
                        QStringLiteral("- LlenarConTasas"), AgregarTextosConCodigo);
}

void LlenarCombo::LlenarConTiposDeIVA(QComboBox& cbo, ado::Connection& cn) {
    LlenarDesdeConsulta(cbo, QStringLiteral("SELECT descripcion FROM TiposDeIVA ORDER BY descripcion"), cn,
                        QStringLiteral("- LlenarConTiposDeIVA"), AgregarTextos);
}

void LlenarCombo::LlenarComboSQL(QComboBox& cbo, const QString& sql, ado::Connection& cn) {
    // An empty query returns before anything is opened.
    if (sql.isEmpty()) return;
    LlenarDesdeConsulta(cbo, sql, cn, QStringLiteral(" - LlenarComboSQL"), AgregarTextos);
}

void LlenarCombo::LlenarComboSQLConCodigo(QComboBox& cbo, const QString& sql, ado::Connection& cn) {
    LlenarDesdeConsulta(cbo, sql, cn, QStringLiteral(" - LlenarComboSQLConCodigo"), AgregarTextosConCodigo);
}

std::int32_t LlenarCombo::CodigoElementoSeleccionadoCBO(const QComboBox& cbo) const {
    const int i = cbo.currentIndex();
    // With no item selected (-1) the result is 0.
    if (i < 0) return 0;
    // An item added without data, as AgregarTextos adds them, also gives 0.
    return cbo.itemData(i).toInt();
}

void LlenarCombo::LlenarConDocumentosIDComprador(QComboBox& cbo) {
    try {
        DocumentoID documentos;
        // When no buyer documents exist the combo is left as it was.
        if (!documentos.DocumentosIDCompradorExistentes()) return;
        AgregarTextosConCodigo(cbo, documentos.DocumentosIDComprador());
    } catch (const com::Error& e) {
        throw e.WithSourceSuffix(QStringLiteral("- LlenarConDocumentosIDComprador"));
    }
}

void LlenarCombo::LlenarConDocumentosID(QComboBox& cbo, ado::Recordset& rs) {
    try {
        AgregarTextosConCodigo(cbo, rs);
    } catch (const com::Error& e) {
        throw e.WithSourceSuffix(QStringLiteral("- LlenarConDocumentosID"));
    }
}

}  // namespace qolta
