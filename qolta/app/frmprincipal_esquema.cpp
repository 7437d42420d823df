// The main window's schema steps: each brings a company database (or the
// master's file names) up to date, tolerates a change already made, and
// reports anything else without stopping the next step.
#include "ado/command.h"
#include "ado/connection.h"
#include "ado/recordset.h"
#include "app/frmprincipal.h"
#include "com/error.h"
#include "com/errors.h"
#include "grid/grilla.h"
#include "shell/archivosempresa.h"
#include "shell/esquema.h"
#include "shell/mensajeerror.h"
#include "shell/pasosesquema.h"
#include "shell/variables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>

namespace qolta {

// Each step is applied whole or not at all (shell/pasosesquema.h); what it
// does not tolerate is reported here, and the next step still runs.
void frmPrincipal::ActualizarBaseVersion171() {
    try {
        AplicarPasoVersion171();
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

void frmPrincipal::ActualizarClaveNroComprobante() {
    try {
        AplicarPasoClaveDelNumero();
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("frmprincipal-ActualizarClaveNroComprobante"));
    }
}

void frmPrincipal::ActualizarBaseVersion20() {
    try {
        AplicarPasoVersion20();
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("frmprincipal-ActualizarBaseVersion20"));
    }
}

// Gives every company file the name "<CUIT>.mdb", one company at a time
// (RenombrarBaseDeEmpresa). A company left as it was is noted in the error
// log, without a box at every start.
void frmPrincipal::ActualizarAVersion17212() {
    const QString etiqueta = QStringLiteral("frmprincipal-ActualizarAVersion17212");
    auto anotar = [&](std::int32_t numero, std::int32_t codigo, const QString& motivo) {
        AnotarEnRegistro(numero, QStringLiteral("La base de la empresa %1 no se renombró: %2").arg(codigo).arg(motivo),
                         QStringLiteral("ActualizarAVersion17212"), etiqueta);
    };
    try {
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
            if (const auto dejada = RenombrarBaseDeEmpresa(adocntEmpresas(), CarpetaBasesEmpresas(), esquema::ClaveBD(), codigo, cuit, nombreBd))
                anotar(dejada->numero, codigo, dejada->motivo);
        }
    } catch (const com::Error& e) {
        MostrarMensajeError(e, etiqueta);
    }
}

}  // namespace qolta
