#pragma once
// The program's one error reporter: shows the fixed Spanish message box that
// belongs to the error number and appends one line to "Error.log" in the
// program folder. It never raises: a box or a log line that cannot be shown
// or written is passed over. Connection texts and the database password never
// reach the box or the log.

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace com {
class Error;
}

namespace qolta {

// The report engine's answer to a printout whose query gave no rows: no
// fault, only nothing to print. Its one box, for the listings and the
// reporter alike.
void AvisarSinDatosParaImprimir();

// A window's refused access to a company no longer current
// (ErrEmpresaNoVigente) shows no box; its line is logged.
void MostrarMensajeError(std::int32_t numero, const QString& descripcion, const QString& fuente, const QString& etiqueta);
// For handlers that caught the error object.
void MostrarMensajeError(const com::Error& e, const QString& etiqueta);

// True for an error that means another program holds a database file: the
// file taken for itself (3045), or its write in progress once the busy time
// has passed.
bool EsArchivoEnUso(const com::Error& e);
// The reporter's notice for such an error (the one it shows itself for the
// current company's file), naming `empresa` as the company whose file it is.
void AvisarArchivoEnUso(const com::Error& e, const QString& empresa, const QString& etiqueta);

// Only the log line, for what is worth keeping but not worth a box (a
// company the start-up pass had to leave as it was). Never raises.
void AnotarEnRegistro(std::int32_t numero, const QString& descripcion, const QString& fuente, const QString& etiqueta);

// The line appended to the log for one report, CR LF included.
QString LineaDeRegistro(std::int32_t numero, const QString& descripcion, const QString& fuente, const QString& etiqueta,
                        const QDateTime& momento);

// A text with any connection text's password and the installation's
// password masked.
QString SinSecretos(const QString& texto);

}  // namespace qolta
