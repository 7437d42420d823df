#pragma once
// Where a file that the user named (an export, a saved sheet, a printout to a
// file) may be written. The program's databases and the files it has open
// are never replaced by one: writing there would lose a company's data and
// still look like a success. Any other file that is there is replaced only
// when the user says so.

#include <QString>
#include <QStringList>

namespace qolta {

enum class ClaseDestino {
    Nuevo,      // nothing there: a new file is made
    Existente,  // a file of another kind: writing replaces it
    Vedado,     // never written: a database of the program or a file open
};

struct Destino {
    ClaseDestino clase = ClaseDestino::Nuevo;
    QString ruta;    // as named, in the system's form
    QString motivo;  // Vedado: what the file is, "es la base de datos de empresas"
};

// What writing `ruta` would replace, looked at where the write would land
// (com::RutaDeEscritura: the real folder, links followed before the ".."
// after them, as the system walks a path; a link in the name followed too),
// the same file under another name (a hard link) recognised. Writers write
// to that same resolved path. Refused (Vedado): the master database, the
// template, a company's database (a name the master gives it, or any ".mdb",
// whatever its letter case, in the folders of the databases: the master's,
// its "bases", the company folder and the program folder), any existing
// ".mdb" file, a file with a database lock file beside it or an SQLite
// header, the journal or lock file of any of those, a folder, and a file
// that this program has open. The name is looked at as given, with "\" as a
// separator and without blanks around it, as the writers take it; the
// strictest answer holds. Never raises: a master database that cannot be
// read only costs the company's name in the reason.
Destino ExaminarDestino(const QString& ruta);

// The notice of a refused file: names it, says what it is and that nothing
// was written. Two lines.
QString AvisoDestinoVedado(const Destino& destino);
// The title of that notice.
inline const QString kTituloDestinoVedado = QStringLiteral("Archivo protegido");

// For windows, before anything is written to those files: a refused one gets
// its notice (the first found) and false; files that are there are replaced
// only after a Yes to one question that names them, titled `titulo` (not
// asked when `preguntar` is false, for a file the window always rewrites).
// True when everything may be written.
bool AprobarDestinos(const QStringList& rutas, const QString& titulo, bool preguntar = true);

// From now on a printout is never written into a file that ExaminarDestino
// refuses: choosing one in the printer set-up, or printing into one, raises
// DestinoVedado with the notice, and nothing is written.
void InstalarControlDeArchivosDeImpresion();

}  // namespace qolta
