/*
 * Fills combo boxes and the value lists of grid columns from SQL queries run on the connection
 * taken by SetConexionBase, and reads, selects and completes combo items. Each query goes through
 * AbrirDesconectado, which needs that connection; without one it raises ConnectionInvalid. Combo
 * rows then pass through the shared Llenar helper. Selection works on each item's data word, and
 * text search and typing completion are handed to the ui helpers. The class is registered under
 * its ProgID, so IdSeleccionadoCbo and SeleccionarIdCbo can create fresh instances that need no
 * connection.
 */
#include "pelmora/llenarcombo.h"

#include "ado/recordset.h"
#include "com/error.h"
#include "grid/grilla.h"
#include "printer/printer.h"
#include "ui/combo.h"
#include "ui/puntero.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

namespace pelmora {
namespace {

// Ties the ProgID and class identifier to a factory, which com::CreateObject uses in
// IdSeleccionadoCbo and SeleccionarIdCbo.
const com::ClassRegistration registro(QStringLiteral("Pelmora.LlenarCombo"), LlenarCombo::kClassId,
                                      [] { return std::make_unique<LlenarCombo>(); });

// Source of the ConnectionInvalid error raised by Conexion.
const QString kFuente = QStringLiteral("Pelmora.LlenarCombo");

// Items of the recordset's rows at positions 0, 1, 2...: the text of column
// `columnaTexto`, with column 0 as data word when `conCodigo`. Each item goes
// in with its data word in one step, so that nothing Qt signals on the way
// sees an item without its code; the click comes once, when all are in.
void Llenar(QComboBox& cbo, ado::Recordset& rs, int columnaTexto, bool conCodigo) {
    // Without this guard an empty query would still select position 0, an item the combo already
    // held, and raise its click.
    if (rs.Eof()) return;
    for (int i = 0; !rs.Eof(); ++i) {
        const QString texto = rs(columnaTexto).Value().CStr();
        // The code is read as a long and stored as a 32-bit integer; without conCodigo the item
        // gets an invalid QVariant, which reads back as 0.
        const QVariant codigo = conCodigo ? QVariant(qint32(rs(0).Value().CLng())) : QVariant();
        cbo.insertItem(i, texto, codigo);
        rs.MoveNext();
    }
    // Position 0 is the first row just inserted, because rows go in ahead of the existing items.
    ui::ElegirElementoCombo(cbo, 0);
}

}  // namespace

int BuscarPrefijoEnCombo(const QComboBox& cbo, const QString& texto) { return ui::BuscarPrefijoTecleado(cbo, texto); }

void LlenarCombo::SetConexionBase(ado::Connection& conexion) { conexion_.Tomar(conexion); }

ado::Connection& LlenarCombo::Conexion() const {
    // Null when no connection was handed over or the client has destroyed it.
    ado::Connection* cn = conexion_.Conexion();
    if (!cn) com::Raise(com::err::ConnectionInvalid, kFuente);
    return *cn;
}

ado::Recordset LlenarCombo::AbrirDesconectado(const QString& sql) {
    ado::Recordset rs;
    // The cursor location has to be client-side before Open, or the recordset could not be cut
    // from its connection afterwards.
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(sql, Conexion(), ado::adOpenForwardOnly);
    // Cut loose, the rows stay readable from the returned recordset alone.
    rs.SetActiveConnection(nullptr);
    return rs;
}

void LlenarCombo::LlenarComboSQL(QComboBox& cboCombo, const QString& strConsulta) {
    if (strConsulta.isEmpty()) return;
    try {
        ado::Recordset rs = AbrirDesconectado(strConsulta);
        Llenar(cboCombo, rs, 0, false);
    } catch (const com::Error& e) {
        // A missing connection leaves the combo as it was; any other error is raised again with "
        // - LlenarComboSQL" appended to its source.
        if (e.Number() == com::err::ConnectionInvalid) return;
        throw e.WithSourceSuffix(QStringLiteral(" - LlenarComboSQL"));
    }
}

void LlenarCombo::LlenarComboConIDSQL(QComboBox& cboCombo, const QString& strConsulta) {
    if (strConsulta.isEmpty()) return;
    try {
        ado::Recordset rs = AbrirDesconectado(strConsulta);
        Llenar(cboCombo, rs, 1, true);
    } catch (const com::Error& e) {
        if (e.Number() == com::err::ConnectionInvalid) return;
        throw e.WithSourceSuffix(QStringLiteral(" - LlenarComboConIDSQL"));
    }
}

// No empty-query check, no catch and no disconnect: every error, a missing connection included,
// reaches the caller unchanged.
void LlenarCombo::LlenarComboID_Descripcion_SQL(QComboBox& cboCombo, const QString& strSQL) {
    ado::Recordset rs;
    rs.Open(strSQL, Conexion(), ado::adOpenDynamic);
    Llenar(cboCombo, rs, 1, true);
}

std::int32_t LlenarCombo::CodigoElementoSeleccionadoCBO(const QComboBox& cboCombo) const {
    const int i = cboCombo.currentIndex();
    // -1 means nothing is selected; it is reported as 0.
    if (i < 0) return 0;
    return cboCombo.itemData(i).toInt();
}

void LlenarCombo::SeleccionarCboItemData(std::int32_t lngItemData, QComboBox& cbo) {
    // 0 is searched for, and it also matches the first item filled without a code, since its
    // invalid data reads as 0.
    if (lngItemData < 0) return;
    for (int i = 0; i < cbo.count(); ++i) {
        if (cbo.itemData(i).toInt() == lngItemData) {
            ui::ElegirElementoCombo(cbo, i);
            return;
        }
    }
}

void LlenarCombo::LlenarComboBeeGrid(grid::Grilla& grd, std::int32_t lngCol, const QString& strSQL, bool blnLimitToList,
                                     bool blnTranslate, std::int32_t lngCantidad, bool blnAgregarRegistroBlanco) {
    // The hourglass is reset on both the error path and the normal path.
    ui::SetMousePointer(ui::vbHourglass);
    try {
        grid::Column& columna = grd.Columns().At(lngCol);
        // The grid's editor is a drop-down list whenever it shows at least one row.
        columna.SetDropDownList(lngCantidad > 0 ? lngCantidad : 1);
        grid::ValueList& lista = columna.ValueItems();
        lista.SetLimitToList(blnLimitToList);
        lista.SetTranslate(blnTranslate);
        // The list is cleared first, so unlike the combo fillers repeated calls do not pile up. A
        // query that fails leaves it empty.
        lista.Clear();
        ado::Recordset rs = AbrirDesconectado(strSQL);
        if (blnAgregarRegistroBlanco) lista.Add(com::Variant(0), QString());
        while (!rs.Eof()) {
            lista.Add(rs(0).Value(), rs(1).Value().CStr());
            rs.MoveNext();
        }
        lista.SetAutoComplete(0);
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        // GridListFillStop ends the fill quietly; any other error is rethrown unchanged.
        if (e.Number() == com::err::GridListFillStop) return;
        throw;
    }
    ui::SetMousePointer(ui::vbDefault);
}

com::Variant LlenarCombo::AutoFind(QComboBox& cboCurrent, std::int16_t KeyAscii, bool LimitToList) {
    // A negative KeyAscii wraps on the cast, so -1 becomes 65535.
    const std::optional<int> tecla = ui::CompletarTecleado(cboCurrent, std::uint16_t(KeyAscii), LimitToList);
    return tecla ? com::Variant(*tecla) : com::Variant();
}

void LlenarCombo::SeleccionarContenidoEnCombo(QComboBox& cboCombo, const QString& strContenido) {
    if (strContenido.isEmpty()) return;
    const int i = BuscarPrefijoEnCombo(cboCombo, strContenido);
    if (i >= 0) ui::ElegirElementoCombo(cboCombo, i);
}

bool LlenarCombo::EstablecerAnchoDropdown(QWidget* cboHwnd, std::int32_t NewWidthPixel) {
    auto* cbo = qobject_cast<QComboBox*>(cboHwnd);
    // qobject_cast yields null for a widget that is not a QComboBox.
    if (!cbo || !cbo->view()) return false;
    cbo->view()->setMinimumWidth(NewWidthPixel);
    return true;
}

void LlenarCombo::LlenarImpresorasDelSistema(QComboBox& cbo) {
    cbo.clear();
    const QStringList impresoras = printer::Printer::Printers();
    for (int i = 0; i < impresoras.size(); ++i) cbo.insertItem(i, impresoras[i]);
    // No item is left selected after the fill.
    cbo.setCurrentIndex(-1);
}

std::int32_t LlenarCombo::IdSeleccionadoCbo(const QComboBox& cbo) {
    // The fresh instance has no connection, which this call does not need.
    auto otro = com::CreateObject<LlenarCombo>(QStringLiteral("Pelmora.LlenarCombo"));
    return otro->CodigoElementoSeleccionadoCBO(cbo);
}

void LlenarCombo::SeleccionarIdCbo(std::int32_t lngId, QComboBox& cbo) {
    auto otro = com::CreateObject<LlenarCombo>(QStringLiteral("Pelmora.LlenarCombo"));
    otro->SeleccionarCboItemData(lngId, cbo);
}

}  // namespace pelmora
