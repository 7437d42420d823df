#pragma once
// The program's combo fillers: a combo gets one item per row of a code table
// or of a caller's query, and the selected item's code is read back.
//
// Items: text fillers add the first column's text; code fillers add the
// second column's text and keep the first column, as a 32-bit integer, in the
// item's data (Qt::UserRole). Items are inserted at positions 0, 1, 2 ... in
// query order, without clearing the combo (a caller that refills clears it
// first; otherwise the new items stand ahead of the old ones); then item 0 is
// selected. A query without rows leaves the combo untouched, its selection
// included.
//
// The combo's click: a window reacts to the user's choice in a combo through
// QComboBox::activated(int). The fillers select item 0 through
// SeleccionarElementoCBO, which raises activated (and textActivated) as a
// user's choice would. currentIndexChanged is no click: Qt also emits it while
// items are inserted, before the fill is complete.
//
// Errors: the table fillers and LlenarComboSQL pass over error 3709 (the
// connection is closed or unusable) and leave the combo as it was. Any other
// error reaches the caller with its number and description and "- " plus the
// member's name appended to its source (" - LlenarComboSQL" for the query
// filler); items added before a failure stay. A first column that is no
// number fails with 13, a Null text with 94.

#include <QString>
#include <cstdint>

class QComboBox;

namespace ado {
class Connection;
class Recordset;
}  // namespace ado

namespace qolta {

class LlenarCombo {
public:
    // On the current company's connection, or on the one given (a window's,
    // from ConexionDeVentana).
    LlenarCombo() = default;
    explicit LlenarCombo(ado::Connection& cn) : cn_(&cn) {}

    // Province names (company connection), by name.
    void LlenarConProvincias(QComboBox& cbo);
    // Voucher type descriptions (company connection), in code order.
    void LlenarConTiposComprobantes(QComboBox& cbo);
    // Rate descriptions with their idtasa as code (company connection), by
    // description.
    void LlenarConTasas(QComboBox& cbo);
    // VAT position names, by name, on the connection given (the master or the
    // company database).
    void LlenarConTiposDeIVA(QComboBox& cbo, ado::Connection& cn);
    // The first column of the caller's query on the connection given; "" does
    // nothing.
    void LlenarComboSQL(QComboBox& cbo, const QString& sql, ado::Connection& cn);
    // The caller's query of (code, text) on the connection given: each text
    // with its code.
    void LlenarComboSQLConCodigo(QComboBox& cbo, const QString& sql, ado::Connection& cn);
    // The code of the selected item; 0 when none is selected (or the item
    // carries no code).
    std::int32_t CodigoElementoSeleccionadoCBO(const QComboBox& cbo) const;
    // The identity-document types for buyers (DocumentoID), descripcion with
    // id as code. Errors are never passed over.
    void LlenarConDocumentosIDComprador(QComboBox& cbo);
    // Every row of the caller's recordset of (id, descripcion), from its first
    // row: descripcion with id as code. Errors are never passed over.
    void LlenarConDocumentosID(QComboBox& cbo, ado::Recordset& rs);

private:
    ado::Connection& Conexion() const;
    ado::Connection* cn_ = nullptr;
};

// Selects the item and raises the combo's click (QComboBox::activated) as a
// user's choice would, even when the item was already selected.
void SeleccionarElementoCBO(QComboBox& cbo, int indice);

}  // namespace qolta
