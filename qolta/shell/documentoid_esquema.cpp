// The schema step of the identity-document types: the table tpo_documento,
// its 38 rows and the idDocumento columns of customers and suppliers.
#include "ado/catalog.h"
#include "ado/command.h"
#include "com/error.h"
#include "pelmora/actividadesabm.h"
#include "shell/consultasql.h"
#include "shell/documentoid.h"
#include "shell/esquema.h"
#include "shell/variables.h"
#include "ui/puntero.h"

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
    if (!existe) {
        // Once the table exists the step never runs again, whatever stopped it.
        // Each step is passed over on its own: a template that already has
        // the idDocumento column still gets its document types.
        try {
            CrearTabla();
        } catch (const com::Error&) {
        }
        try {
            AgregarValoresTabla();
        } catch (const com::Error&) {
        }
    }
    return true;
}

void DocumentoID::CrearTabla() {
    try {
        adox::Catalog cat;
        cat.SetActiveConnection(adocntEmpresaActual());
        ado::Command cmd;
        cmd.SetActiveConnection(adocntEmpresaActual());
        cmd.SetCommandText(QStringLiteral("CREATE TABLE ") + QStringLiteral("tpo_documento") + QStringLiteral(" (") +
                           QStringLiteral("id Integer PRIMARY KEY, descripcion Text(255) )"));
        cmd.SetCommandType(ado::adCmdText);
        cmd.Execute();
        for (const QString& tabla : {QStringLiteral("Clientes"), QStringLiteral("Proveedores")}) {
            adox::Column col;
            col.SetName(QStringLiteral("idDocumento"));
            col.SetType(ado::adSmallInt);
            col.SetAttributes(ado::adColFixed);
            col.SetParentCatalog(&cat);
            cat.Tables()(tabla).Columns().Append(col);
            cat.Tables()(tabla).Columns()(QStringLiteral("idDocumento")).Properties()(QStringLiteral("Jet OLEDB:Allow Zero Length")).SetValue(true);
        }
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        throw e.WithSourceSuffix(QStringLiteral("-TablaExistente"));
    }
}

void DocumentoID::AgregarValoresTabla() {
    try {
        auto abm = com::CreateObject<pelmora::ActividadesABM>(QStringLiteral("Pelmora.ActividadesABM"));
        for (const auto& [id, descripcion] : esquema::TiposDeDocumento())
            abm->AgregarRegistro(QStringLiteral("INSERT INTO tpo_documento (id,Descripcion) VALUES (") + QString::number(id) +
                                     QStringLiteral(",") + TextoSQL(descripcion) + QStringLiteral(")"),
                                 adocntEmpresaActual());
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        throw e.WithSourceSuffix(QStringLiteral("-AgregarValoresTabla"));
    }
}

}  // namespace qolta
