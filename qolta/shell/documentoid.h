#pragma once
// Identity-document types (table tpo_documento of the company database, on
// the company connection): the list for buyers and the description of one
// code. An instance keeps the code, the description found and the last list
// read.

#include "ado/recordset.h"

#include <QString>
#include <cstdint>

namespace qolta {

class DocumentoID {
public:
    // The document code to look up (0 at creation).
    std::int32_t ID() const { return id_; }
    void SetID(std::int32_t id) { id_ = id; }
    // The description found by DocumentoIDExistente ("" at creation).
    const QString& Descripcion() const { return descripcion_; }
    void SetDescripcion(const QString& descripcion) { descripcion_ = descripcion; }

    // Reads the document types (id, descripcion), detached from the
    // connection; true and keeps them as the list when there is at least one,
    // false (and no list kept) otherwise. Errors: the source gets
    // "-DocumentosIDCompradorExistentes" appended and the mouse pointer goes
    // back to the default.
    bool DocumentosIDCompradorExistentes();
    // The list kept by the last DocumentosIDCompradorExistentes; a closed,
    // empty recordset when it kept none.
    ado::Recordset& DocumentosIDComprador() { return lista_; }

    // Looks up ID: true and Descripcion set when a type has it; false and
    // Descripcion unchanged otherwise. Errors keep their number and source
    // and get " DocumentoIDExistente" appended to their description.
    bool DocumentoIDExistente();

    // The schema step: gives the company database what it lacks of the
    // table tpo_documento, the idDocumento column of Clientes and Proveedores
    // (appended last) and the 38 types; what is there is left as it is, so a
    // step cut short before is completed. A failure of the table and columns
    // or of the types is passed over on its own, the other still runs.
    // Always true; an error opening the catalogue reaches the caller.
    bool TablaExistente();

private:
    void CrearTabla();
    void AgregarValoresTabla();

    std::int32_t id_ = 0;
    QString descripcion_;
    ado::Recordset lista_;
};

}  // namespace qolta
