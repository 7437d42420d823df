/*
 * Reads the identity-document types of tpo_documento over the company connection: the whole list,
 * kept in lista_ only when it has rows, and the description of the code held in id_.
 */
#include "shell/documentoid.h"

#include "ado/connection.h"
#include "com/error.h"
#include "shell/variables.h"
#include "ui/puntero.h"

namespace qolta {

namespace {
const QString kTabla = QStringLiteral("tpo_documento");
}

bool DocumentoID::DocumentosIDCompradorExistentes() {
    try {
        // Emptied first, so an empty result or an error leaves no list from an earlier call
        // behind.
        lista_ = ado::Recordset();
        ado::Recordset rs;
        rs.SetCursorLocation(ado::adUseClient);
        rs.Open(QStringLiteral("SELECT id,descripcion FROM ") + kTabla, adocntEmpresaActual(), ado::adOpenStatic, ado::adLockReadOnly);
        rs.SetActiveConnection(nullptr);
        if (rs.Eof()) return false;
        lista_ = std::move(rs);
        return true;
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        throw e.WithSourceSuffix(QStringLiteral("-DocumentosIDCompradorExistentes"));
    }
}

bool DocumentoID::DocumentoIDExistente() {
    try {
        ado::Recordset rs;
        // The code is written into the statement as a number; unlike the list, this read keeps the
        // default cursor location and stays attached to the connection.
        rs.Open(QStringLiteral("SELECT * FROM ") + kTabla + QStringLiteral(" WHERE id =") + QString::number(id_), adocntEmpresaActual(),
                ado::adOpenStatic);
        if (rs.Eof()) return false;
        descripcion_ = rs(QStringLiteral("descripcion")).Value().CStr();
        return true;
    } catch (const com::Error& e) {
        throw com::Error(e.Number(), e.Description() + QStringLiteral(" DocumentoIDExistente"), e.Source());
    }
}

}  // namespace qolta
