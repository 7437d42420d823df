#pragma once
// The text files that the tax applications import: single-byte Windows-1252,
// every line ended by CR LF, written whole or not at all.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace qolta {

// The text in Windows-1252; nothing when a character has no place in it
// (it is never dropped or replaced).
std::optional<QByteArray> EnWindows1252(const QString& texto);

// Writes the lines into the file, each followed by CR LF, through a
// temporary file that replaces the old one only when everything was written:
// a failure leaves the old file (or none) in place. No lines give an empty
// file. Raises 76 for a missing folder, 70 when access is denied, 52 for a
// name that cannot be a file, 61/57 when writing fails, and 5 for a line
// with a character that Windows-1252 cannot hold; `origen` is the source of
// those errors.
void GuardarArchivoTexto(const QString& ruta, const QStringList& lineas, const QString& origen);

}  // namespace qolta
