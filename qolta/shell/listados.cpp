/*
 * Prints listings through the main window's shared report engine, and grids through Tessel's grid
 * printer. EjecutarPlantilla points the engine at a template file, hands it each alias's
 * connection string and each parameter, and runs it into the preview. ImprimirListado wraps that
 * call and turns failures into messages for the user. InstalarAvisoDeImpresionEnArchivo hooks the
 * system printer so that output written to a PDF is reported.
 */
#include "shell/listados.h"

#include "ado/connection.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/registry.h"
#include "printer/printer.h"
#include "report/reportengine.h"
#include "shell/mensajeerror.h"
#include "shell/servicios.h"
#include "shell/variables.h"
#include "tessel/imprimirbeegrid.h"
#include "ui/mensajes.h"
#include "ui/ventana.h"

#include <QDir>

namespace qolta {

bool EjecutarPlantilla(const QString& plantilla, const QList<QPair<QString, ado::Connection*>>& conexiones,
                       const QList<QPair<QString, com::Variant>>& parametros, const report::ReportEngine::PrintGuard& alImprimir) {
    report::ReportEngine& reporte = Principal().reporte();
    // For example, plantilla "Ventas" gives <program folder>\reportes\Ventas.rep.
    reporte.SetFileName(CarpetaPrograma() + QStringLiteral("\\reportes\\") + plantilla + QStringLiteral(".rep"));
    // The guard is set on every call, even when it is empty, so the guard of an earlier run on the
    // shared engine does not carry over.
    reporte.SetPrintGuard(alImprimir);
    // Only the connection strings reach the engine; the engine's queries do not use the open
    // connections themselves.
    for (const auto& [alias, cn] : conexiones) reporte.SetDatabaseConnectionString(alias, cn->ConnectionString());
    for (const auto& [nombre, valor] : parametros) reporte.SetParamValue(nombre, valor);
    reporte.SetShowProgress(false);
    reporte.SetPreview(true);
    reporte.Execute();
    // Read after Execute returns from the preview; it tells whether the user printed from it.
    return reporte.Printed();
}

void ImprimirGrillaConTitulo(grid::Grilla& grilla, const QString& titulo, const QString& subtitulo) {
    printer::Printer& pr = printer::Printer::Instance();
    try {
        auto imp = com::CreateObject<tessel::ImprimirBeegrid>(tessel::ImprimirBeegrid::kClassId);
        imp->SetAlineacionTitulo(2);
        imp->SetAlineacionSubTitulo(0);
        imp->SetTamañoFuenteTitulo(14);
        imp->SetTamañoFuenteSubTitulo(10);
        imp->SetTituloInforme(titulo);
        imp->SetSubTituloInforme(subtitulo);
        imp->ImprimirEncabezado(grilla);
        imp->ImprimirCuerpo(grilla, 10, QString());
        imp->ImprimirPiePagina();
        // The job is ended only after the header, body and footer have all been drawn without an
        // error.
        pr.EndDoc();
    } catch (const com::Error&) {
        // A half-drawn page must not open the next printout.
        pr.KillDoc();
        throw;
    }
}

void ImprimirListado(const QString& plantilla, ado::Connection& cn, const QList<QPair<QString, com::Variant>>& parametros,
                     const QString& etiqueta) {
    // The single connection goes in under the alias "IVA".
    ImprimirListado(plantilla, {{QStringLiteral("IVA"), &cn}}, parametros, etiqueta);
}

void ImprimirListado(const QString& plantilla, const QList<QPair<QString, ado::Connection*>>& conexiones,
                     const QList<QPair<QString, com::Variant>>& parametros, const QString& etiqueta) {
    try {
        // Errors are shown here and not rethrown, so the caller carries on after a failed listing.
        EjecutarPlantilla(plantilla, conexiones, parametros);
    } catch (const com::Error& e) {
        if (e.Number() == com::err::E_UNEXPECTED)
            AvisarSinDatosParaImprimir();
        else
            MostrarMensajeError(e, etiqueta);
    }
}

void InstalarAvisoDeImpresionEnArchivo() {
    printer::Printer::Instance().SetPdfWrittenNotice([](const QString& pdf) {
        // A file the user chose is no printer missing: only where it went.
        const bool elegido = !printer::Printer::Instance().PdfFile().isEmpty();
        // The path is shown with native separators; when the system chose the file, a line saying
        // that no printer is installed comes first.
        ui::MsgBox((elegido ? QString() : QStringLiteral("No hay ninguna impresora instalada en el sistema.") + ui::vbCrLf) +
                       QStringLiteral("La impresión se guardó en el archivo ") + QDir::toNativeSeparators(pdf),
                   ui::vbInformation, QStringLiteral("Impresión"));
    });
}

}  // namespace qolta
