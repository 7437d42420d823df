/*
 * Adds the fixed-width text column NroDespachoImportacion to FacturasCompras of the current
 * company through an ADOX catalog, then lets it hold empty text. A duplicate-column error ends it
 * quietly, and any other error is raised again with the method's name added to its source.
 */
#include "shell/compras.h"

#include "ado/catalog.h"
#include "com/error.h"
#include "com/errors.h"
#include "shell/variables.h"
#include "ui/puntero.h"

namespace qolta {

void COMPRAS::AgregarCampoNroDespacho() {
    try {
        adox::Catalog cat;
        cat.SetActiveConnection(adocntEmpresaActual());
        adox::Column col;
        col.SetName(QStringLiteral("NroDespachoImportacion"));
        col.SetType(ado::adWChar);
        col.SetAttributes(ado::adColFixed);
        col.SetParentCatalog(&cat);
        cat.Tables()(QStringLiteral("FacturasCompras")).Columns().Append(col);
        cat.Tables()(QStringLiteral("FacturasCompras"))
            .Columns()(QStringLiteral("NroDespachoImportacion"))
            .Properties()(QStringLiteral("Jet OLEDB:Allow Zero Length"))
            .SetValue(true);
    } catch (const com::Error& e) {
        // The mouse pointer is reset on every error, whether the error is swallowed or raised
        // again.
        ui::SetMousePointer(ui::vbDefault);
        if (e.Number() == com::err::DB_E_DUPLICATECOLUMNID) return;
        throw e.WithSourceSuffix(QStringLiteral("-AgregarCampoNroDespacho"));
    }
}

}  // namespace qolta
