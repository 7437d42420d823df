#pragma once
// LlenarCombo: fills combo boxes and the value lists of grid columns from
// queries on a connection the caller hands over, reads and sets a combo's
// selected code, completes a combo's text while the user types, widens its
// drop-down list and lists the installed printers.
//
// A combo item carries the code of its row in its data word (the item's
// Qt::UserRole data, a 32-bit integer). The fillers insert rows at positions
// 0, 1, 2... ahead of what the combo holds, without clearing it, each with
// its data word, and then select the first item, which raises the combo's
// click once (ui::ElegirElementoCombo); a query without rows leaves the combo
// untouched. The members that select an item raise the click as well, as
// setting the selected item does on the platform.
// Created by ProgID "Pelmora.LlenarCombo".

#include "ado/connection.h"
#include "com/registry.h"
#include "com/variant.h"
#include "pelmora/conexioncliente.h"

#include <QString>
#include <cstdint>

class QComboBox;
class QWidget;

namespace grid {
class Grilla;
}

namespace pelmora {

class LlenarCombo : public com::Object {
public:
    inline static const QString kClassId = QStringLiteral("{6F1C2A41-3B7D-4E58-9A10-2C4D5E6F7A06}");

    LlenarCombo() = default;
    ~LlenarCombo() override = default;
    LlenarCombo(const LlenarCombo&) = delete;
    LlenarCombo& operator=(const LlenarCombo&) = delete;

    // Keeps the connection; a closed one is opened here and closed again
    // when the object ends. One that was open stays open.
    // The connection stays the caller's, who may destroy it before this object.
    void SetConexionBase(ado::Connection& conexion);

    // Items: column 0 of each row. "" does nothing; a closed or missing
    // connection (3709) leaves the combo as it was.
    void LlenarComboSQL(QComboBox& cboCombo, const QString& strConsulta);
    // Items: column 1 of each row, data word column 0.
    void LlenarComboConIDSQL(QComboBox& cboCombo, const QString& strConsulta);
    // The data word of the selected item, 0 when none is selected.
    std::int32_t CodigoElementoSeleccionadoCBO(const QComboBox& cboCombo) const;
    // Turns column lngCol of the grid into a drop-down list of codes
    // (column 0) and texts (column 1); with blnAgregarRegistroBlanco the list
    // begins with the code 0 shown as "". A query without rows leaves the
    // list empty (but for the blank entry when asked for).
    void LlenarComboBeeGrid(grid::Grilla& grd, std::int32_t lngCol, const QString& strSQL, bool blnLimitToList,
                            bool blnTranslate, std::int32_t lngCantidad, bool blnAgregarRegistroBlanco);
    // As LlenarComboConIDSQL, without its error handling.
    void LlenarComboID_Descripcion_SQL(QComboBox& cboCombo, const QString& strSQL);
    // Selects the first item whose data word is lngItemData, with the click;
    // a negative value or no match changes nothing.
    void SeleccionarCboItemData(std::int32_t lngItemData, QComboBox& cbo);
    // Completes the combo's text while the user types: the caller passes each
    // typed key and uses the result as the key to process (Empty: drop it).
    com::Variant AutoFind(QComboBox& cboCurrent, std::int16_t KeyAscii, bool LimitToList = false);
    // Selects the first item that begins with the text (case and accents
    // ignored), with the click; "" or no match changes nothing.
    void SeleccionarContenidoEnCombo(QComboBox& cboCombo, const QString& strContenido);
    // Sets the least width of the combo's drop-down list; false when the
    // handle is no combo box.
    bool EstablecerAnchoDropdown(QWidget* cboHwnd, std::int32_t NewWidthPixel);
    // Clears the combo and lists the installed printers by device name, none selected.
    void LlenarImpresorasDelSistema(QComboBox& cbo);
    // CodigoElementoSeleccionadoCBO / SeleccionarCboItemData through a fresh instance.
    std::int32_t IdSeleccionadoCbo(const QComboBox& cbo);
    void SeleccionarIdCbo(std::int32_t lngId, QComboBox& cbo);

private:
    // The connection of SetConexionBase; 3709 when there is none (any more).
    ado::Connection& Conexion() const;
    ado::Recordset AbrirDesconectado(const QString& sql);

    // The client's connection, never owned here: closed at the end only when
    // SetConexionBase opened it, and not touched once the client destroyed it.
    ConexionCliente conexion_;
};

// The search of a combo box for the first item that begins with the text,
// without regard to case or accents; -1 when none does.
int BuscarPrefijoEnCombo(const QComboBox& cbo, const QString& texto);

}  // namespace pelmora
