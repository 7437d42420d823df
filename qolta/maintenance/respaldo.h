#pragma once
// Backup folders and the restore of database files, without windows.
//
// A backup folder is written under a name of its own ("<folder>.incompleto")
// and takes its final name only once every file of the run is in it: a run
// that was cut short leaves a folder that says so, and a restore refuses it.
// Folders written before this rule have no such name and restore as before.

#include "com/error.h"
#include "maintenance/modcompress.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace qolta {

// The name a backup folder has while its run writes it.
QString CarpetaEnCurso(const QString& carpetaFinal);
// True for a folder left by a backup run that did not end.
bool RespaldoSinTerminar(const QString& carpeta);

// The folder one backup run writes into `destino`, taken for the run. Its
// name is the first that no earlier backup has, finished or not:
// "QOLTA-yyyymmdd-HHmm" of the moment, then the same with "-2", "-3"…; it
// is made under its unfinished name and held by an OS lock that ends with
// the run or its process. Before that, the unfinished folders that runs cut
// short left in `destino` under the names the program gives (no run holds
// them any more) are removed with what they hold: copies, never the data.
class RespaldoEnCurso {
public:
    RespaldoEnCurso() = default;
    ~RespaldoEnCurso();
    RespaldoEnCurso(const RespaldoEnCurso&) = delete;
    RespaldoEnCurso& operator=(const RespaldoEnCurso&) = delete;

    // Makes and takes the folder; 0, or the system error code (errno) that
    // kept the destination from taking it.
    int Crear(const QString& destino, const QDateTime& momento);
    // The folder written while the run lasts, and the name it takes at its end.
    QString Carpeta() const { return enCurso_; }
    QString CarpetaFinal() const { return final_; }
    // Gives the folder its final name; false when it could not.
    bool Terminar();
    // Removes the folder with everything in it (a run that wrote nothing of use).
    void Descartar();

private:
    void Soltar();
    QString enCurso_, final_;
    int fd_ = -1;
};

// How long a backup waits for another program's commit to end before it
// gives up on a file, as long as the program's own statements wait.
constexpr int kEsperaDeRespaldo = 30;

// Backs up one database file into the backup file `destino`. The database
// is copied as one state of it (ado/copia.h), into a file without a name in
// the destination's folder, while another program may be saving to it; the
// copy is checked whole (every page, every index entry) while it is
// compressed, and goes away with the run, a run cut short or killed too. A copy that fails the check leaves no backup file: the error is
// DatabaseDamaged, described "Base de datos dañada". Other errors: what
// opening the database raises (another program holding it for itself, a
// password that does not open it), or as ZCompressFile gives them.
bool RespaldarBaseDeDatos(const QString& base, const QString& destino, const QString& clave, ErrorCompresion& error);

// Restores a database file from its backup and replaces it together with
// what SQLite keeps beside it under its name (its journal): the new file is
// decompressed under a temporary name in the same folder and checked whole
// under the password (a backup of a damaged or torn file, or of another
// installation, is refused there), the old journal set aside, the new file
// renamed over the old one and only then the set-aside journal removed. A
// journal of the replaced file would otherwise be played into the restored
// one. On failure the database and its journal stay as they were. Errors as
// ZDecompressFile gives them, DatabaseDamaged for a file that fails the check
// and the engine's password error for one that the password does not open.
bool RestaurarBaseDeDatos(const QString& respaldo, const QString& destino, const QString& clave, ErrorCompresion& error);

// The restore test of a whole-system backup: the master database's backup
// decompresses and opens under the password in a test folder of its own
// inside the company folder ("bases" of the database folder), which goes away
// with everything in it. The company folder and the database folder above it
// are made when missing (a new location), and the company folder removed
// again when the test made it and failed. `abrir` opens the restored file (and
// closes it again), raising com::Error when it does not open.
// A test that the machine kept from running (the disk full, the folder
// read-only or gone, the backup's own folder gone) says nothing about the
// backup: it raises the condition (com/sistema.h) naming the folder instead
// of answering false. Where the company folder had no room or took no file,
// the same test is made in the system's temporary folder, so that the message
// can say whether the backup is good; nothing is replaced either way.
bool MaestraRestaurable(const QString& respaldo, const QString& carpetaBases, const std::function<void(const QString& ruta)>& abrir);

// True when this user may not read the file, or the folder's list of files
// (no read permission on it).
bool SinPermisoDeLectura(const QString& ruta);
// The listed backup files that this user may not read, in the order given:
// a restore of them would fail halfway.
QStringList RespaldosSinLectura(const QStringList& rutas);

// The machine's condition (the system error `causa`) met on a folder, as the
// error the reporter shows: its number, "No se pudo escribir en la carpeta
// '<carpeta>': <why>." and then `luego`, what the run left as it was.
com::Error CondicionEnCarpeta(int causa, const QString& carpeta, const QString& luego, const QString& fuente);

// The condition of the backup folder behind a file that failed to back up
// (a system error code, com/sistema.h), or 0 when the failure is not the
// folder's (the database damaged, missing or held by another program).
int CausaEnDestinoDeRespaldo(const ErrorCompresion& error, const QString& carpeta);

// A restore of one backup file into `destino` that failed, in the user's
// words and naming the file: a backup whose contents are damaged or cut
// short says so, whatever the reader found; a backup gone with its folder or
// drive, or a destination folder that is full, read-only or gone, is the
// machine's condition (its number, com/sistema.h), which says the backup is
// not at fault; the caller says what the run replaced. Anything else keeps
// its number and (Spanish) description.
com::Error FalloDeRestauracion(const ErrorCompresion& error, const QString& respaldo, const QString& destino);

}  // namespace qolta
