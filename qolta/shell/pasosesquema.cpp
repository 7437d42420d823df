/*
 * Detects and applies the schema steps a company file still needs. PasosPendientesEmpresa only
 * reads the schema and a few rows, setting one flag per pending step. Each AplicarPaso function
 * runs inside one transaction on the current company's connection, committed only after its last
 * statement, and most pass over a column or row already present instead of stopping. The number's
 * key, ClaveDelNumero of NroComprobante, is written by EscribirClaves in batches, both when its
 * column is first created and later by EscribirClavesFaltantes for vouchers left without one.
 */
#include "shell/pasosesquema.h"

#include "ado/connection.h"
#include "com/error.h"
#include "ado/catalog.h"
#include "ado/command.h"
#include "ado/recordset.h"
#include "com/errors.h"
#include "pelmora/actividadesabm.h"
#include "shell/compras.h"
#include "shell/consultasql.h"
#include "shell/documentoid.h"
#include "shell/esquema.h"
#include "shell/numerocomprobante.h"
#include "shell/puntosdecorte.h"
#include "shell/variables.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace qolta {
namespace {

// Every identity-document type is in tpo_documento (which exists).
bool TiposDeDocumentoCompletos(ado::Connection& cn) {
    // The IN list holds the ids of esquema::TiposDeDocumento; the check passes only when the table
    // holds as many of those ids as the list has entries.
    QStringList ids;
    for (const auto& tipo : esquema::TiposDeDocumento()) ids << QString::number(tipo.first);
    return PrimerCampo(QStringLiteral("SELECT count(*) FROM tpo_documento WHERE id IN (") + ids.join(QLatin1Char(',')) + QLatin1Char(')'), cn)
               .CLng() == long(esquema::TiposDeDocumento().size());
}

// A column or a row that exists lets the step go on with its next statement.
void Tolerar(const std::function<void()>& sentencia) {
    try {
        sentencia();
    } catch (const com::Error& e) {
        // Only DB_E_DUPLICATECOLUMNID and E_FAIL are passed over; any other error leaves the step
        // before its Commit.
        if (e.Number() != com::err::DB_E_DUPLICATECOLUMNID && e.Number() != com::err::E_FAIL) throw;
    }
}

// A column appended through the catalogue, then marked to take empty texts.
void AgregarColumna(adox::Catalog& cat, const QString& tabla, const QString& nombre, ado::DataTypeEnum tipo, long tamano) {
    adox::Column col;
    col.SetName(nombre);
    col.SetType(tipo);
    if (tamano > 0) col.SetDefinedSize(tamano);
    col.SetAttributes(ado::adColFixed);
    col.SetParentCatalog(&cat);
    cat.Tables()(tabla).Columns().Append(col);
}

void PermitirVacio(adox::Catalog& cat, const QString& tabla, const QString& nombre) {
    // Sets the provider's Allow Zero Length property on the column, so that the column accepts an
    // empty text.
    cat.Tables()(tabla).Columns()(nombre).Properties()(QStringLiteral("Jet OLEDB:Allow Zero Length")).SetValue(true);
}

// The first voucher of the book without a key, as its id; Null when none.
com::Variant SinClave(ado::Connection& cn, const esquema::ClaveDelLibro& libro) {
    return PrimerCampo(QStringLiteral("SELECT TOP 1 %1 FROM %2 WHERE %3 IS NULL")
                           .arg(QLatin1String(libro.id), QLatin1String(libro.tabla), QLatin1String(esquema::kColumnaClaveNumero)),
                       cn);
}

// Writes the key of every voucher of the book that has none, a few hundred
// at a time through the index, so a large book is never held whole in memory.
void EscribirClaves(ado::Connection& cn, const esquema::ClaveDelLibro& libro) {
    // Reads at most 500 unkeyed vouchers per pass; every row read has its key written, so the next
    // pass reads the following ones, and the loop ends on the first pass that finds none.
    const QString leer = QStringLiteral("SELECT TOP 500 %1,NroComprobante FROM %2 WHERE %3 IS NULL")
                             .arg(QLatin1String(libro.id), QLatin1String(libro.tabla), QLatin1String(esquema::kColumnaClaveNumero));
    const QString escribir = QStringLiteral("UPDATE %1 SET %2=? WHERE %3=?")
                                 .arg(QLatin1String(libro.tabla), QLatin1String(esquema::kColumnaClaveNumero), QLatin1String(libro.id));
    for (;;) {
        ado::Recordset rs;
        rs.SetCursorLocation(ado::adUseClient);
        // A client cursor, detached from the connection right after opening, holds the batch in
        // memory while the UPDATEs run on the same connection.
        rs.Open(leer, cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
        rs.SetActiveConnection(nullptr);
        if (rs.Eof()) return;
        for (; !rs.Eof(); rs.MoveNext()) {
            const com::Variant numero = rs(1).Value();
            ado::Command cmd;
            cmd.SetActiveConnection(cn);
            cmd.SetCommandText(escribir);
            cmd.SetCommandType(ado::adCmdText);
            // The parameters follow the order of the question marks: the key first, then the
            // voucher's id. A Null number is keyed from an empty text.
            cmd.Parameters().Append(QString(), com::Variant(ClaveDelNumero(numero.IsNull() ? QString() : numero.ToText())));
            cmd.Parameters().Append(QString(), rs(0).Value());
            cmd.Execute();
        }
    }
}

}  // namespace

PasosPendientes PasosPendientesEmpresa(ado::Connection& cn) {
    PasosPendientes pendientes;
    try {
        // The columns and the table from the schema the engine holds; the
        // voucher type is the one row read.
        auto hay = [&](const char* tabla, const char* columna) {
            return ado::DeclaredColumnType(cn, QLatin1String(tabla), QLatin1String(columna)).has_value();
        };
        const bool tipo11 = PrimerCampo(QStringLiteral("SELECT count(*) FROM TiposDeComprobantes WHERE IdComprobante=11"), cn).CLng() > 0;
        // Each flag is true while its step is still to be applied: this one unless both columns
        // and voucher type 11 are present.
        pendientes.version171 = !(hay("cuentasimputacion", "idtasa") && hay("proveedores", "nroagenteret") && tipo11);
        pendientes.version20 = !(hay("tpo_documento", "") && hay("Clientes", "idDocumento") && hay("Proveedores", "idDocumento") &&
                                 hay("FacturasCompras", "NroDespachoImportacion") && TiposDeDocumentoCompletos(cn));
        const std::optional<QString> numero = ado::DeclaredColumnType(cn, QStringLiteral("FacturasVentas"), QStringLiteral("NroComprobante"));
        // A missing NroComprobante column, or any declared type other than TEXT(18) with letter
        // case ignored, leaves its step pending.
        pendientes.nroComprobante = !numero || numero->compare(QLatin1String("TEXT(18)"), Qt::CaseInsensitive) != 0;
        pendientes.claveNumero = false;
        for (const esquema::ClaveDelLibro& libro : esquema::kClavesDeLibros)
            pendientes.claveNumero = pendientes.claveNumero || !hay(libro.tabla, esquema::kColumnaClaveNumero) ||
                                     !ado::IndexExists(cn, QLatin1String(libro.indice));
        pendientes.clavesFaltantes = false;
        // Unkeyed vouchers are looked for only once every book has its key column and index;
        // otherwise the key step writes them itself.
        if (!pendientes.claveNumero)
            for (const esquema::ClaveDelLibro& libro : esquema::kClavesDeLibros)
                pendientes.clavesFaltantes = pendientes.clavesFaltantes || !SinClave(cn, libro).IsNull();
    } catch (const com::Error&) {
        // Any COM error while reading discards the flags already set and returns a
        // default-constructed PasosPendientes.
        pendientes = PasosPendientes();
    }
    return pendientes;
}

void AplicarPasoVersion171() {
    ado::Transaccion entero(adocntEmpresaActual());
    adox::Catalog cat;
    cat.SetActiveConnection(adocntEmpresaActual());
    // Each statement is tolerated on its own, so a column already present still lets its Allow
    // Zero Length be set and the next column be added.
    Tolerar([&] { AgregarColumna(cat, QStringLiteral("cuentasimputacion"), QStringLiteral("idtasa"), ado::adSmallInt, 0); });
    Tolerar([&] { PermitirVacio(cat, QStringLiteral("cuentasimputacion"), QStringLiteral("idtasa")); });
    Tolerar([&] { AgregarColumna(cat, QStringLiteral("proveedores"), QStringLiteral("nroagenteret"), ado::adVarWChar, 15); });
    Tolerar([&] { PermitirVacio(cat, QStringLiteral("proveedores"), QStringLiteral("nroagenteret")); });
    PuntoDeCorte("columnas de la version 171");

    auto abm = com::CreateObject<pelmora::ActividadesABM>(QStringLiteral("Pelmora.ActividadesABM"));
    bool hay = false;
    try {
        // Only type 11 is tested; when it is missing, rows 10 and 11 are both inserted, each
        // insertion tolerated on its own.
        hay = abm->CodigoDuplicado(QStringLiteral("SELECT * FROM TiposDeComprobantes WHERE IdComprobante=11"), adocntEmpresaActual());
    } catch (const com::Error&) {
        hay = false;  // a failed test counts as "missing"
    }
    if (!hay) {
        Tolerar([&] {
            abm->AgregarRegistro(QStringLiteral("INSERT INTO TiposDeComprobantes (IdComprobante,Descripcion,formato) VALUES "
                                                "(10,'Certificado de retención','')"),
                                 adocntEmpresaActual());
        });
        Tolerar([&] {
            abm->AgregarRegistro(QStringLiteral("INSERT INTO TiposDeComprobantes (IdComprobante,Descripcion,formato) VALUES "
                                                "(11,'Liquidación agropecuaria','')"),
                                 adocntEmpresaActual());
        });
    }
    PuntoDeCorte("fin de la version 171");
    entero.Commit();
}

void AplicarPasoVersion20() {
    ado::Transaccion entero(adocntEmpresaActual());
    try {
        DocumentoID documentos;
        // Only DB_E_DUPLICATECOLUMNID is passed over here; any other error leaves the step before
        // its Commit.
        documentos.TablaExistente();
    } catch (const com::Error& e) {
        if (e.Number() != com::err::DB_E_DUPLICATECOLUMNID) throw;
    }
    try {
        COMPRAS compras;
        compras.AgregarCampoNroDespacho();
    } catch (const com::Error& e) {
        // The column is there: the step ends with what it did.
        if (e.Number() != com::err::DB_E_DUPLICATECOLUMNID) throw;
    }
    PuntoDeCorte("fin de la version 20");
    entero.Commit();
}

void AplicarPasoClaveDelNumero() {
    ado::Connection& cn = adocntEmpresaActual();
    ado::Transaccion entero(cn);
    adox::Catalog cat;
    cat.SetActiveConnection(cn);
    const QString columna = QLatin1String(esquema::kColumnaClaveNumero);
    for (const esquema::ClaveDelLibro& libro : esquema::kClavesDeLibros) {
        const QString tabla = QLatin1String(libro.tabla);
        // The column and the index are added only where the schema lacks them, so these calls run
        // untolerated: an error here stops the whole step before Commit.
        if (!ado::DeclaredColumnType(cn, tabla, columna)) {
            AgregarColumna(cat, tabla, columna, ado::adVarWChar, 255);
            PermitirVacio(cat, tabla, columna);
        }
        if (!ado::IndexExists(cn, QLatin1String(libro.indice))) cn.Execute(esquema::SentenciaIndiceClave(libro));
        PuntoDeCorte("columna de la clave del numero");
        // Keys are written inside the same transaction, so the column, the index and the keys of
        // every book are committed together.
        EscribirClaves(cn, libro);
    }
    PuntoDeCorte("fin de la clave del numero");
    entero.Commit();
}

void EscribirClavesFaltantes(ado::Connection& cn) {
    try {
        // The SinEspera and the transaction last for the whole block; a COM error from any book's
        // writes or from Commit is caught below, so the caller never sees it.
        const esquema::SinEspera sinEspera(cn);
        ado::Transaccion t(cn);
        for (const esquema::ClaveDelLibro& libro : esquema::kClavesDeLibros) EscribirClaves(cn, libro);
        t.Commit();
    } catch (const com::Error&) {
        // A file that cannot be written now (held, read-only, a full disk)
        // keeps the vouchers without their key until a later selection.
    }
}

}  // namespace qolta
