#pragma once
// A company's CUIT names its database file ("<CUIT>.mdb"): only a CUIT that
// is exactly eleven digits with a valid check digit may, and only a plain file
// name inside the company folder is ever created, renamed or deleted.

#include <QString>
#include <functional>

namespace ado {
class Connection;
}

namespace qolta {

// Eleven digits, nothing else, and the check digit right.
bool CuitDeArchivo(const QString& cuit);
// A file name without folder: not empty, no "/" or "\", not "." or "..".
bool NombreDeArchivoSeguro(const QString& nombre);

// True when a company of the master database names that file (compared as
// the engine compares texts, so without regard to case).
bool ArchivoDeUnaEmpresa(ado::Connection& maestra, const QString& nombre);

// Sets aside a file of the company folder that no company names: it becomes
// "<name without .mdb>-apartado-<yyyymmdd-hhmmss>[-n].mdb", its journal with
// it. Nothing is ever deleted. The new name.
QString ApartarArchivo(const QString& carpeta, const QString& nombre);

// Creates a new company together with its database, a copy of the template,
// so that an interruption at any point leaves either both or neither under
// the company's name. The file is "<CUIT>.mdb", or "<CUIT>1.mdb" when a
// company names the first (the CUIT without surrounding blanks); a file of
// the chosen name that no company names is set aside and the creation goes
// on. The copy is made under a temporary name in the folder (made 0700, one
// level, when missing) and takes its name inside the transaction on
// `maestra` in which `insertar` stores the company's row with that file name;
// the file has its name once the row is committed, and a failure anywhere
// leaves neither. Returns the file name, or "" when the template is missing
// (then nothing is done). Raises 58 when both names are companies', and the
// errors of the copy, the folder and the insert.
QString CrearBaseConEmpresa(ado::Connection& maestra, const QString& carpeta, const QString& plantilla, const QString& cuit,
                            const std::function<void(const QString& nombreBD)>& insertar);

}  // namespace qolta
