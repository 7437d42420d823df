// The schema step of the identity-document types: the table tpo_documento,
// its 38 rows and the idDocumento columns of customers and suppliers. The
// step runs inside the transaction of its caller, so that it is applied
// whole or not at all.
#include "ado/catalog.h"
#include "ado/command.h"
#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "pelmora/actividadesabm.h"
#include "shell/consultasql.h"
#include "shell/documentoid.h"
#include "shell/esquema.h"
#include "shell/puntosdecorte.h"
#include "shell/variables.h"
#include "ui/puntero.h"

#include <QSet>

namespace qolta {

bool DocumentoID::TablaExistente() {
    adox::Catalog cat;
    cat.SetActiveConnection(adocntEmpresaActual());
    bool existe = true;
    try {
        cat.Tables()(QStringLiteral("tpo_documento"));
    } catch (const com::Error&) {
        existe = false;
    }
    // Whatever part of the step is missing is added, the rest left as it is:
    // an older version, cut short while it ran the step, left the table
    // without some of its rows or the columns for good. Each part is passed
    // over on its own: a template that already has the idDocumento column
    // still gets its document types.
    if (!existe || !ado::DeclaredColumnType(adocntEmpresaActual(), QStringLiteral("Clientes"), QStringLiteral("idDocumento")) ||
        !ado::DeclaredColumnType(adocntEmpresaActual(), QStringLiteral("Proveedores"), QStringLiteral("idDocumento"))) {
        try {
            CrearTabla();
        } catch (const com::Error&) {
        }
    }
    try {
        AgregarValoresTabla();
    } catch (const com::Error&) {
    }
    return true;
}

void DocumentoID::CrearTabla() {
    try {
        adox::Catalog cat;
        cat.SetActiveConnection(adocntEmpresaActual());
        if (!ado::DeclaredColumnType(adocntEmpresaActual(), QStringLiteral("tpo_documento"))) {
            ado::Command cmd;
            cmd.SetActiveConnection(adocntEmpresaActual());
            cmd.SetCommandText(QStringLiteral("CREATE TABLE ") + QStringLiteral("tpo_documento") + QStringLiteral(" (") +
                               QStringLiteral("id Integer PRIMARY KEY, descripcion Text(255) )"));
            cmd.SetCommandType(ado::adCmdText);
            cmd.Execute();
            PuntoDeCorte("tabla de documentos");
        }
        for (const QString& tabla : {QStringLiteral("Clientes"), QStringLiteral("Proveedores")}) {
            if (ado::DeclaredColumnType(adocntEmpresaActual(), tabla, QStringLiteral("idDocumento"))) continue;
            adox::Column col;
            col.SetName(QStringLiteral("idDocumento"));
            col.SetType(ado::adSmallInt);
            col.SetAttributes(ado::adColFixed);
            col.SetParentCatalog(&cat);
            cat.Tables()(tabla).Columns().Append(col);
            cat.Tables()(tabla).Columns()(QStringLiteral("idDocumento")).Properties()(QStringLiteral("Jet OLEDB:Allow Zero Length")).SetValue(true);
            PuntoDeCorte("columna de documento");
        }
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        throw e.WithSourceSuffix(QStringLiteral("-TablaExistente"));
    }
}

void DocumentoID::AgregarValoresTabla() {
    try {
        auto abm = com::CreateObject<pelmora::ActividadesABM>(QStringLiteral("Pelmora.ActividadesABM"));
        QSet<int> hay;
        ado::Recordset rs = adocntEmpresaActual().Execute(QStringLiteral("SELECT id FROM tpo_documento"));
        for (; !rs.Eof(); rs.MoveNext()) hay.insert(rs(0).Value().CLng());
        for (const auto& [id, descripcion] : esquema::TiposDeDocumento()) {
            if (hay.contains(id)) continue;
            abm->AgregarRegistro(QStringLiteral("INSERT INTO tpo_documento (id,Descripcion) VALUES (") + QString::number(id) +
                                     QStringLiteral(",") + TextoSQL(descripcion) + QStringLiteral(")"),
                                 adocntEmpresaActual());
            PuntoDeCorte("tipo de documento");
        }
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        throw e.WithSourceSuffix(QStringLiteral("-AgregarValoresTabla"));
    }
}

}  // namespace qolta
