#pragma once
// The company connection's life around the work that needs the company's
// database file free: opening a company's database, closing the connection,
// compacting the current company's file. None of it needs a window.

#include "ado/bloqueos.h"
#include "shell/variables.h"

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
// After a restore replaced the databases: the current company's connection
// opens the file that the company's record in the restored master names,
// while that record is still the company (its code, with the CUIT or the
// file this program had: CondicionEmpresaLeida), and the current company
// takes the record's name, CUIT and period. A file no record names is never
// written to: when the record is gone, names another company, or cannot be
// read (the master did not open again), or its file does not open, the
// company stops being current and the user is told which, what the work did
// (`hecho`) and to choose the company again. True when the company is open,
// or none was current.
bool ReabrirEmpresaRestaurada(const QString& hecho = {});

// The master connection, open for the next action. A maintenance run closes
// it and opens it again at its end; when it could not (another program held
// the master for itself, its folder was gone for a moment), the next action
// that needs it opens it here. True when open. While a run is under way, or
// while it still does not open, the user is told the condition (the run,
// another program, the file or its folder missing, the file damaged) and
// the answer is false: nothing is to be read or written on it.
bool MaestraDisponible();
// The notice for work that met the connections closed by a run under way
// (CorridaEnCurso): nothing was read or written; what was typed stays, to be
// saved when the run ends.
void AvisarCorridaEnCurso();

// Both process-wide connections closed for a maintenance run and opened
// again at its end, also when it failed (the destructor). While they are
// closed CorridaEnCurso names the run. Reabrir, once the run's own message is
// shown, opens the master again or names why it does not (it is opened at
// the next action that needs it: MaestraDisponible), then the company's:
// after a restore that replaced the master (`maestraReemplazada`) as
// ReabrirEmpresaRestaurada, otherwise as ReabrirConexionEmpresa.
class ConexionesCerradas {
public:
    explicit ConexionesCerradas(Corrida corrida, bool maestraReemplazada = false)
        : corrida_(corrida), maestraReemplazada_(maestraReemplazada) {}
    ~ConexionesCerradas();
    ConexionesCerradas(const ConexionesCerradas&) = delete;
    ConexionesCerradas& operator=(const ConexionesCerradas&) = delete;

    void Cerrar();
    void Reabrir();

private:
    Corrida corrida_;
    bool maestraReemplazada_;
    bool cerradas_ = false;
};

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
