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
// Compacts the current company's database through Pelmora: the company
// connection is closed first and opened again afterwards, also when the
// compaction failed (which leaves the file as it was); that failure then
// reaches the caller.
void CompactarBaseEmpresa();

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
