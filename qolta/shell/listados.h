#pragma once
// The listings of the program's record windows, printed through the main
// window's report engine into its preview, or a window's grid printed as it
// stands through Tessel's grid printer.

#include "com/variant.h"
#include "report/reportengine.h"

#include <QList>
#include <QPair>
#include <QString>

namespace ado {
class Connection;
}
namespace grid {
class Grilla;
}

namespace qolta {

// The template "reportes\<plantilla>.rep" of the program folder, its queries
// on `cn` under the alias "IVA", with the parameters given. A template whose
// query finds no row says "No hay datos para imprimir en el informe."
// ("Imprimir informe"); any other failure goes to the error reporter under
// `etiqueta`.
void ImprimirListado(const QString& plantilla, ado::Connection& cn, const QList<QPair<QString, com::Variant>>& parametros,
                     const QString& etiqueta);
// The same with the template's queries on several connections, each under
// its alias ("GESTION" the company, "EMPRESA" the master database), handed
// to the engine in the order given.
void ImprimirListado(const QString& plantilla, const QList<QPair<QString, ado::Connection*>>& conexiones,
                     const QList<QPair<QString, com::Variant>>& parametros, const QString& etiqueta);

// The template "reportes\<plantilla>.rep" of the program folder in the main
// window's report engine, shown in its preview: the queries of each alias on
// its connection, with the parameters given. True when the user printed the
// pages from the preview. `alImprimir`, when given, runs around the print
// (report::ReportEngine::SetPrintGuard). Failures reach the caller.
bool EjecutarPlantilla(const QString& plantilla, const QList<QPair<QString, ado::Connection*>>& conexiones,
                       const QList<QPair<QString, com::Variant>>& parametros,
                       const report::ReportEngine::PrintGuard& alImprimir = {});

// The grid on the system printer through Tessel's grid printer: the title
// centred at 14 points, the subtitle on the left at 10, the column heads, the
// rows at 10 points without a total line and the page footer; then the job
// is ended. A failure discards the job and reaches the caller.
void ImprimirGrillaConTitulo(grid::Grilla& grilla, const QString& titulo, const QString& subtitulo);

// From now on every printout that the system printer writes into a PDF file
// (no printer installed) says which file it is; without it the user would
// wait for paper that never comes. The program installs it at start.
void InstalarAvisoDeImpresionEnArchivo();

}  // namespace qolta
