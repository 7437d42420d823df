#pragma once
// The two process-wide connections: the current company's database
// (adocntEmpresaActual) and the master database (adocntEmpresas). The main
// window governs their life; every window and class uses them directly.

#include <QString>

namespace ado {
class Connection;
}

namespace qolta {

ado::Connection& adocntEmpresaActual();
ado::Connection& adocntEmpresas();
// Closes both, the company's first, whatever they are doing (a transaction
// still open is rolled back); never raises. They are never destroyed: this
// runs on every way out of the program (the end of the event loop, exit, the
// return from main), and they may be opened again afterwards.
void CerrarConexionesDelPrograma();

// A backup or restore run of the maintenance window, which closes both
// connections while it lasts and opens them again at its end: while one is
// under way nothing may open them (a restore replaces their files), and what
// fails on them for that is told as the run.
enum class Corrida { Ninguna, Respaldo, Restauracion };
Corrida CorridaEnCurso();
void EstablecerCorridaEnCurso(Corrida corrida);

// The program folder (where the executable, "reportes", "ayuda", the
// template "QOLTA.mdb" and "Error.log" live). Tests may point it elsewhere.
QString CarpetaPrograma();
void SetCarpetaPrograma(const QString& carpeta);
// The template company database, "QOLTA.mdb" of the program folder.
QString RutaPlantilla();

// Where the databases are, from section "Base" of the settings. Every path
// comes back as a local path; what is written to the settings uses the
// system's separator.
//
// A location stored while the program runs takes effect at its next start:
// once the master database is open at start, the location is fixed
// (FijarUbicacionEnUso) and every path below is that one until the program
// ends, so that the master and the company files always come from one place.
// Before that, and after OlvidarUbicacionEnUso, they are read from the
// settings at each call.
//
// The master database's path ("CaminoEmpresa" + "NombreBDEmpresa"). An empty
// folder is written as the program folder, together with "CaminoCliente" as
// its "bases" subfolder; an empty file name as "empresas.mdb".
QString RutaBDEmpresas();
// The same path, the defaults taken but not written: for those that only
// look at where the databases are.
QString RutaBDEmpresasVigente();
// The folder of the company databases ("CaminoCliente"), ending in a
// separator ("/" alone when the setting is empty).
QString CarpetaBasesEmpresas();
// "CaminoCliente" as stored (empty when it is not set).
QString CaminoCliente();
// Fixes the location as the settings give it now; OlvidarUbicacionEnUso lets
// go of it (a new start, the program's end).
void FijarUbicacionEnUso();
void OlvidarUbicacionEnUso();
// Stores the master database's folder ("CaminoEmpresa").
void GuardarCaminoEmpresa(const QString& carpeta);
// Stores the company databases' folder ("CaminoCliente").
void GuardarCaminoCliente(const QString& carpeta);

}  // namespace qolta
