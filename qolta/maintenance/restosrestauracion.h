#pragma once
// The names a restore gives the files it keeps beside the database it
// replaces, and the clearing of what a restore cut short left under them.
//
// A restore decompresses the backup into ".<database>.<id>.restaurando"
// (written through "<that name>.<six letters or digits>" first, and checked
// under the lock file "<that name>.lock") and keeps the
// database's journal aside as ".<database>.<id>-journal.anterior" ("-wal",
// "-shm" likewise) until the new file has taken its place. Killed on the way,
// it leaves them there: a copy of a backup, whole or in part, or the journal
// of a file it was replacing; client data either way.

#include <QString>

namespace qolta {

// A hidden name beside `ruta` for what a restore keeps, that nothing else
// uses: "." + its file name + "." + a new id + `sufijo`, one of
// ".restaurando", "-journal.anterior", "-wal.anterior" and "-shm.anterior".
QString NombreApartadoDeRestauracion(const QString& ruta, const QString& sufijo);

// Removes what restores cut short left in the folder under exactly those
// names, for each database that this program can take for itself right now
// (ado/bloqueos.h): a restore holds its database so for the whole run, so
// none is under way in another program. A database that another program has
// open, or whose folder keeps no locks, keeps its leftovers. Never raises;
// the number of files removed.
int EliminarRestosDeRestauracion(const QString& carpeta);

}  // namespace qolta
