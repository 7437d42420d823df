#pragma once
// A company's CUIT names its database file ("<CUIT>.mdb"): only a CUIT that
// is exactly eleven digits with a valid check digit may, and only a plain file
// name inside the company folder is ever created, renamed or deleted.

#include <QString>

namespace qolta {

// Eleven digits, nothing else, and the check digit right.
bool CuitDeArchivo(const QString& cuit);
// A file name without folder: not empty, no "/" or "\", not "." or "..".
bool NombreDeArchivoSeguro(const QString& nombre);

}  // namespace qolta
