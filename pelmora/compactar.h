#pragma once
// Compactar: compacts a database file in place. The compacted copy is written
// beside the source under a name of its own, checked by opening it, and only
// then put in the source's place in one rename; on any failure the source is
// as it was and no copy is left. While another program has the database open
// the compaction is refused with kFileInUse (3045) and nothing is touched; the
// calling program's own connections do not count (ado/bloqueos.h): it closes
// them first. A condition of the machine (a full disk, a read-only folder)
// is told of the database, never of its copy, and says that the database
// was left as it was. Created by class identifier.
//
// A compaction cut short (the process killed) leaves its copy
// ".<name>.<id>.compactando", and the copy's journal and lock file, beside
// the database: a full copy of the data. A compaction first checks that the
// database is intact and then removes such leftovers of it; a damaged
// database is not compacted and keeps them.

#include "com/errors.h"
#include "com/registry.h"

#include <QString>
#include <cstdint>

namespace pelmora {

enum ErrCompactar : std::int32_t {
    BaseInexistente = com::err::vbObjectError + 2612,
};

class Compactar : public com::Object {
public:
    inline static const QString kClassId = QStringLiteral("{6F1C2A41-3B7D-4E58-9A10-2C4D5E6F7A02}");

    // strCamino: the folder; a missing trailing "\" is appended to the
    // caller's variable. strClave: the database password, "" for none.
    void CompactarBaseDeDatosMDB(QString& strCamino, const QString& strNombreBase, const QString& strClave = {});

protected:
    // Puts the checked copy in the source's place (one rename over it).
    virtual void Reemplazar(const QString& copia, const QString& destino);
};

// Removes the compaction leftovers of every database of the folder whose file
// opens under the password and is intact; a database that is missing or
// damaged keeps its leftovers, which may be the only copy of its data. Never
// raises; the number of files removed.
int EliminarRestosDeCompactacion(const QString& carpeta, const QString& clave);

// Turns a text into the body of a MySQL string literal: ' becomes \' and \ becomes \\.
class CadenaEscapeMySQL : public com::Object {
public:
    QString ReemplazarTilde(const QString& strCadena) const;
};

}  // namespace pelmora
