#pragma once
// The company connection's life around the work that needs the company's
// database file free: opening a company's database, closing the connection,
// compacting the current company's file. None of it needs a window.

#include "ado/bloqueos.h"

#include <QString>

namespace ado {
class Connection;
}
namespace com {
class Error;
}

namespace qolta {

// Opens a closed connection on the company database of that file name in
// the company folder, under the installation's database password; 53 when
// the file is missing (76 when its folder is), naming it.
void AbrirBDEmpresa(ado::Connection& destino, const QString& nombreBD);
// The notice for a company's database that did not open (AbrirBDEmpresa):
// missing, damaged or under another key, or held by another program; each
// names the company and the file. True when shown; anything else is left to
// the caller.
bool AvisarBaseNoAbierta(const com::Error& e, const QString& empresa, const QString& nombreBD, const QString& etiqueta);
// Closes the company connection (a transaction left open is rolled back);
// one closed already is fine.
void CerrarConexionEmpresa();
// Closes the company connection and forgets its file, when its company is no
// longer current: nothing (the guarded commands, a run that reopens what it
// closed) can then open it again on that company's file while another
// company, or none, is current. It fails with 3709 until a company is chosen.
void SoltarConexionEmpresa();
// Opens again the company connection that maintenance work closed (a
// compaction, a backup, a restore), whether or not it was open before the
// work. When it does not open (its file or folder gone, another program
// holding the file), no company is left current on a closed connection: the
// company stops being current (its connection lets go of the file, the
// windows bound to it are told) and the user is told which company and file,
// why, what the work did (`hecho`, a sentence; may be empty) and to choose
// the company again. True when the connection is open, or no company was.
bool ReabrirConexionEmpresa(const QString& hecho = {});
// Compacts the current company's database through Pelmora: the company
// connection is closed first and opened again afterwards
// (ReabrirConexionEmpresa), also when the compaction failed (which leaves
// the file as it was); that failure then reaches the caller. When the
// connection does not open again the user has been told everything, the
// compaction's failure included: false, and nothing is raised.
bool CompactarBaseEmpresa();

// Another program on the same folder (ado/bloqueos.h). The current company's
// database for this program alone while the result lives: kFileInUse (3045)
// while another program has it open.
ado::DatabaseLock UsoExclusivoEmpresa();
// The same for the master database.
ado::DatabaseLock UsoExclusivoMaestra();
// The notice for work refused because another program has a database open:
// shown, and true, when the error is kFileInUse or another program's write
// in progress on the file (the engine's lock conflict, once its busy time has
// passed); anything else is left to the caller. `empresa` names the company whose database it was; empty: the
// master database, which every running program has open.
bool AvisarEnUso(const com::Error& e, const QString& empresa);

}  // namespace qolta
