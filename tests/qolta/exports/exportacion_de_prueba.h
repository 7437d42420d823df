#pragma once
// A CITI export of a period made of fixed lines, and the files of a folder
// with their checksums: what the tests that cut an export short write and
// compare.

#include <QString>

namespace prueba {

// One export of the period into the files named by `prefijo` (folder and
// period_CUIT), as the export window runs it: the five files, then every
// line, then all of them saved together. `vez` tells one export from the
// next (its sequence and its amounts).
void ExportarCITIDePrueba(const QString& prefijo, int ventas, int compras, int vez);

// Every file of the folder, hidden ones too, by name, with its checksum:
// "<file>:<sha1>,..."; "-" when the folder is gone.
QString ContenidoDeCarpeta(const QString& carpeta);

}  // namespace prueba
