// The main window's schema steps: each brings a company database (or the
// master's file names) up to date, tolerates a change already made, and
// reports anything else without stopping the next step.
#include "ado/archivos.h"
#include "ado/bloqueos.h"
#include "ado/catalog.h"
#include "ado/command.h"
#include "ado/connection.h"
#include "app/frmprincipal.h"
#include "com/error.h"
#include "com/errors.h"
#include "grid/grilla.h"
#include "pelmora/actividadesabm.h"
#include "shell/ayudantes.h"
#include "shell/archivosempresa.h"
#include "shell/compras.h"
#include "shell/consultasql.h"
#include "shell/documentoid.h"
#include "shell/mensajeerror.h"
#include "shell/variables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <functional>

namespace qolta {
namespace {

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
    cat.Tables()(tabla).Columns()(nombre).Properties()(QStringLiteral("Jet OLEDB:Allow Zero Length")).SetValue(true);
}

}  // namespace

void frmPrincipal::ActualizarBaseVersion171() {
    // A column that exists (0x80040E3E) or a row that exists (E_FAIL) lets the
    // step go on with its next statement; anything else ends it.
    auto tolerar = [](const std::function<void()>& sentencia) {
        try {
            sentencia();
        } catch (const com::Error& e) {
            if (e.Number() != com::err::DB_E_DUPLICATECOLUMNID && e.Number() != com::err::E_FAIL) throw;
        }
    };
    try {
        adox::Catalog cat;
        cat.SetActiveConnection(adocntEmpresaActual());
        tolerar([&] { AgregarColumna(cat, QStringLiteral("cuentasimputacion"), QStringLiteral("idtasa"), ado::adSmallInt, 0); });
        tolerar([&] { PermitirVacio(cat, QStringLiteral("cuentasimputacion"), QStringLiteral("idtasa")); });
        tolerar([&] { AgregarColumna(cat, QStringLiteral("proveedores"), QStringLiteral("nroagenteret"), ado::adVarWChar, 15); });
        tolerar([&] { PermitirVacio(cat, QStringLiteral("proveedores"), QStringLiteral("nroagenteret")); });

        auto abm = com::CreateObject<pelmora::ActividadesABM>(QStringLiteral("Pelmora.ActividadesABM"));
        bool hay = false;
        try {
            hay = abm->CodigoDuplicado(QStringLiteral("SELECT * FROM TiposDeComprobantes WHERE IdComprobante=11"), adocntEmpresaActual());
        } catch (const com::Error&) {
            hay = false;  // a failed test counts as "missing"
        }
        if (!hay) {
            tolerar([&] {
                abm->AgregarRegistro(QStringLiteral("INSERT INTO TiposDeComprobantes (IdComprobante,Descripcion,formato) VALUES "
                                                    "(10,'Certificado de retención','')"),
                                     adocntEmpresaActual());
            });
            tolerar([&] {
                abm->AgregarRegistro(QStringLiteral("INSERT INTO TiposDeComprobantes (IdComprobante,Descripcion,formato) VALUES "
                                                    "(11,'Liquidación agropecuaria','')"),
                                     adocntEmpresaActual());
            });
        }
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("frmprincipal-ActualizarBaseVersion171"));
    }
}

void frmPrincipal::AmpliarCampoNroComprobante() {
    try {
        ado::Command cmd;
        cmd.SetActiveConnection(adocntEmpresaActual());
        cmd.SetCommandText(QStringLiteral("ALTER TABLE FacturasVentas ALTER COLUMN NroComprobante TEXT(18)"));
        cmd.SetCommandType(ado::adCmdText);
        cmd.Execute();
    } catch (const com::Error& e) {
        if (e.Number() == com::err::DB_E_DUPLICATECOLUMNID) return;
        MostrarMensajeError(e, QStringLiteral("frmprincipal-ActualizarBaseVersion20"));
    }
}

void frmPrincipal::ActualizarBaseVersion20() {
    try {
        try {
            DocumentoID documentos;
            documentos.TablaExistente();
        } catch (const com::Error& e) {
            if (e.Number() != com::err::DB_E_DUPLICATECOLUMNID) throw;
        }
        COMPRAS compras;
        compras.AgregarCampoNroDespacho();
    } catch (const com::Error& e) {
        if (e.Number() == com::err::DB_E_DUPLICATECOLUMNID) return;
        MostrarMensajeError(e, QStringLiteral("frmprincipal-ActualizarBaseVersion20"));
    }
}

// Gives every company file the name "<CUIT>.mdb". A file name comes from a
// CUIT only when the CUIT is digits (and dashes), whatever its check digit,
// and a stored name that leaves the company folder is never touched. The copy
// and the record's new name go together, under the master's write lock, and
// the old file goes only after; no existing file is ever replaced: a company
// whose new name is taken keeps its file and its record. A company left as it
// was is noted in the error log, without a box at every start.
void frmPrincipal::ActualizarAVersion17212() {
    const QString etiqueta = QStringLiteral("frmprincipal-ActualizarAVersion17212");
    auto anotar = [&](std::int32_t numero, std::int32_t codigo, const QString& motivo) {
        AnotarEnRegistro(numero, QStringLiteral("La base de la empresa %1 no se renombró: %2").arg(codigo).arg(motivo),
                         QStringLiteral("ActualizarAVersion17212"), etiqueta);
    };
    try {
        auto abm = com::CreateObject<pelmora::ActividadesABM>(QStringLiteral("Pelmora.ActividadesABM"));
        // Every company's CUIT and file name in one read: a statement per
        // company made a start with many companies slow. Only the companies
        // whose file is not yet named after the CUIT are kept; the statement
        // already leaves out a file named exactly "<CUIT>.mdb" (texts joined
        // compare byte for byte, where a column would lend its case-blind
        // collation). The window is not shown yet, so nothing the event loop
        // runs can change them.
        struct Registro {
            QString cuit, nombreBd;
        };
        QHash<std::int32_t, Registro> pendientes;
        {
            ado::Recordset rs;
            rs.SetCursorLocation(ado::adUseClient);
            rs.Open(QStringLiteral("SELECT idEmpresa,CUIT,NombreBd FROM empresas WHERE NombreBd IS NULL OR CUIT IS NULL OR "
                                   "NombreBd & '' <> CUIT & '.mdb'"),
                    adocntEmpresas(), ado::adOpenForwardOnly);
            rs.SetActiveConnection(nullptr);
            for (; !rs.Eof(); rs.MoveNext()) {
                Registro r{rs(1).Value().ToText(), rs(2).Value().ToText()};
                if (r.nombreBd.left(r.nombreBd.size() - 4) != r.cuit) pendientes.insert(rs(0).Value().CLng(), std::move(r));
            }
            rs.Close();
        }
        // The event loop runs at the first company, then after so many
        // companies or so much time, whichever comes first.
        constexpr int kEmpresasPorPausa = 50;
        constexpr qint64 kMilisegundosPorPausa = 50;
        QElapsedTimer desdePausa;
        desdePausa.start();
        int empresasDesdePausa = kEmpresasPorPausa;
        const int filas = grdEmpresas_->DataRowCount();
        for (int fila = 1; fila <= filas && !pendientes.isEmpty(); ++fila) {
            if (empresasDesdePausa >= kEmpresasPorPausa || desdePausa.elapsed() >= kMilisegundosPorPausa) {
                QCoreApplication::processEvents();
                empresasDesdePausa = 0;
                desdePausa.start();
            }
            ++empresasDesdePausa;
            const QString codigoTexto = grdEmpresas_->CellAt(fila, 1).Value().ToText();
            if (codigoTexto.isEmpty()) continue;
            const std::int32_t codigo = com::Variant(codigoTexto).CLng();
            const auto registro = pendientes.constFind(codigo);
            if (registro == pendientes.cend()) continue;
            const QString cuit = registro->cuit;
            const QString nombreBd = registro->nombreBd;
            pendientes.erase(registro);
            if (!CuitDeArchivo(cuit)) {
                anotar(com::err::BadFileNameOrNumber, codigo, QStringLiteral("su CUIT '%1' no puede nombrar un archivo.").arg(cuit));
                continue;
            }
            // An empty name has no file to move: only the record changes.
            if (!nombreBd.isEmpty() && !NombreDeArchivoSeguro(nombreBd)) {
                anotar(com::err::BadFileNameOrNumber, codigo, QStringLiteral("su archivo '%1' no está en la carpeta de las bases.").arg(nombreBd));
                continue;
            }

            const QString nuevo = cuit + QStringLiteral(".mdb");
            const QString carpeta = CarpetaBasesEmpresas();
            const QString viejo = carpeta + nombreBd;
            const QString destino = carpeta + nuevo;
            const bool hayViejo = !nombreBd.isEmpty() && QFileInfo(viejo).isFile();
            if (hayViejo && QFileInfo::exists(destino)) {
                anotar(com::err::FileAlreadyExists, codigo, QStringLiteral("ya existe el archivo '%1'.").arg(destino));
                continue;
            }
            // Another program working on the company goes on writing into the
            // file it opened, which the rename would leave behind: the file
            // keeps its name until no other program has it open.
            ado::DatabaseLock soloEste;
            if (hayViejo) {
                try {
                    soloEste = ado::DatabaseLock::Exclusive(ado::LocalPath(viejo));
                } catch (const com::Error& e) {
                    if (e.Number() != ado::kFileInUse) throw;
                    anotar(e.Number(), codigo, QStringLiteral("otro programa está usando su archivo '%1'.").arg(viejo));
                    continue;
                }
            }
            // A file named after a CUIT that no company names is cleared away
            // by the start-up pass over the folder: the copy gets its name in
            // the master before any other program can look.
            bool copiado = false;
            try {
                ado::Transaccion transaccion(adocntEmpresas());
                abm->ActualizarRegistro(QStringLiteral("UPDATE empresas SET NombreBd=") + TextoSQL(nuevo) + QStringLiteral(" WHERE idEmpresa=") +
                                            QString::number(codigo),
                                        adocntEmpresas());
                if (hayViejo) {
                    ado::CopyPrivateFile(viejo, destino);
                    copiado = true;
                }
                transaccion.Commit();
            } catch (...) {
                if (copiado) QFile::remove(destino);
                throw;
            }
            if (hayViejo) {
                QFile::setPermissions(viejo, QFile::permissions(viejo) | QFileDevice::WriteOwner);
                if (!QFile::remove(viejo))
                    com::Raise(com::err::PermissionDenied, QString(), QStringLiteral("No se pudo borrar '%1'.").arg(viejo));
            }
        }
    } catch (const com::Error& e) {
        MostrarMensajeError(e, etiqueta);
    }
}

}  // namespace qolta
