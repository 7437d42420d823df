#pragma once
// A company's CUIT names its database file ("<CUIT>.mdb"): only a CUIT made
// of digits (dashes between them allowed) may, and only a plain file name
// inside the company folder is ever created, renamed or deleted.

#include "com/error.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace ado {
class Connection;
}

namespace qolta {

// Digits, with dashes after the first one, nothing else: the CUIT can name a
// file of the company folder. Its check digit plays no part here.
bool CuitDeArchivo(const QString& cuit);
// A file name without folder: not empty, no "/" or "\", not "." or "..".
bool NombreDeArchivoSeguro(const QString& nombre);

// Inside a transaction on the master: takes its write lock now rather than
// at the first write, so that what the transaction reads no other program
// changes before it ends (none is inside a creation's transaction then).
void TomarEscrituraDeMaestra(ado::Connection& maestra);

// True when a company of the master database names that file (compared as
// the engine compares texts, so without regard to case).
bool ArchivoDeUnaEmpresa(ado::Connection& maestra, const QString& nombre);

// True when a company other than `codigo` names that file (compared as the
// engine compares texts).
bool ArchivoDeOtraEmpresa(ado::Connection& maestra, const QString& nombre, std::int32_t codigo);

// Deletes a company's database file and then what the engine keeps beside it
// under its name ("-journal", "-wal", "-shm"): a journal left behind would be
// played into the next file of that name. A read-only file goes too. False
// when the file stays; what stays beside a deleted file is set aside by the
// start-up pass over the folder (OrdenarCarpetaDeBases).
bool EliminarBaseDeEmpresa(const QString& ruta);

// Why the start-up pass left a company's file and record as they were: an
// error number and the reason, for the error log.
struct NoRenombrada {
    std::int32_t numero;
    QString motivo;
};
// The start-up pass for one company: its file in the folder gets the name
// "<CUIT>.mdb" and its record that name. Only a CUIT of digits (and dashes)
// names a file, only a plain name inside the folder is renamed, and a name
// another company has is never given (two companies with one CUIT keep their
// files apart). A file that another program has open, or whose new name is
// taken by a file that is not a copy of it left by an older version's
// rename, keeps its name. What a save cut short left beside the file is
// first played into it by the engine (under `clave`); the file is then
// renamed in one step together with the record's change under the master's
// write lock, so a cut leaves the file under one name: under the new one
// with the old name in the record, the next pass finds no old file and only
// changes the record. A company without a file gets only the record. A
// journal with no file under the new name is set aside first. Nothing when
// done; the errors of the master and of the rename reach the caller.
std::optional<NoRenombrada> RenombrarBaseDeEmpresa(ado::Connection& maestra, const QString& carpeta, const QString& clave, std::int32_t codigo,
                                                   const QString& cuit, const QString& nombreBd);

// Sets aside a file of the company folder that no company names: it becomes
// "<name without .mdb>-apartado-<yyyymmdd-hhmmss>[-n].mdb", its journal with
// it. Nothing is ever deleted. The new name.
QString ApartarArchivo(const QString& carpeta, const QString& nombre);

// The template does not open as an intact database under the password: a
// company made from it could not be opened. Carries the engine's error.
class PlantillaDanada : public com::Error {
public:
    PlantillaDanada(const com::Error& causa, QString ruta) : com::Error(causa), ruta_(std::move(ruta)) {}
    const QString& Ruta() const { return ruta_; }

private:
    QString ruta_;
};

// Creates a new company together with its database, a copy of the template,
// so that an interruption at any point leaves either both or neither under
// the company's name. The file is "<CUIT>.mdb", or "<CUIT>1.mdb" when a
// company names the first (the CUIT without surrounding blanks); a file of
// the chosen name that no company names is set aside and the creation goes
// on (a bare copy of the template, nothing beside it, under a name set aside
// before is removed instead: it holds nothing anyone wrote). The template is
// read whole under the password first and must hold the company tables. The copy is made under a temporary
// name in the folder (made 0700, one level, when missing) inside the
// transaction on `maestra` in which `insertar` stores the company's row with
// that file name, and takes its name there; the file has its name once the
// row is committed, and a failure anywhere leaves neither.
// Returns the file name, or "" when the template is missing (then nothing is
// done). Raises PlantillaDanada before anything is made, 52 for a CUIT that
// cannot name a file, 58 when both names are companies', and the errors of
// the copy, the folder and the insert.
QString CrearBaseConEmpresa(ado::Connection& maestra, const QString& carpeta, const QString& plantilla, const QString& clave,
                            const QString& cuit, const std::function<void(const QString& nombreBD)>& insertar);

// What the start-up pass over the company folder did.
struct CarpetaOrdenada {
    int temporalesEliminados = 0;
    int diariosApartados = 0;  // names whose journal had no file
};

// The start-up pass over the company folder, for what creations cut short
// left: the template copies of a creation under their temporary name
// (".<name>.<id>.nueva") go. A company's file is never moved because the
// master in use does not name it (the program may have been started on
// another master): a file a creation cut short left under a CUIT's name is
// dealt with when that CUIT is created (CrearBaseConEmpresa). A journal (or
// write-ahead log) whose database file is not there is set aside with
// ApartarArchivo, never played into a file that takes its name later. The
// pass holds
// the master's write lock throughout, so no creation is under way in another
// program while it looks (a creation copies and names its file inside its
// insert's transaction). Raises the errors of the master (a lock it could
// not take among them: then nothing is touched) and of removing a file.
CarpetaOrdenada OrdenarCarpetaDeBases(ado::Connection& maestra, const QString& carpeta);

// Tells the user that a database file is damaged or does not open under the
// installation's password, naming it, with what can be done about it; and
// notes it in the error log under the tag.
void AvisarBaseDanada(const QString& ruta, const com::Error& e, const QString& queHacer, const QString& etiqueta);

}  // namespace qolta
