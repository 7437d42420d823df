#pragma once
// ActividadesABM: opens a caller's database connection and runs the insert,
// update and delete statements the caller composes, each only when its first
// word is the member's own; asks whether a query finds a row. It keeps no
// state: the connection is the caller's and stays the caller's.
// Created by ProgID "Pelmora.ActividadesABM".

#include "ado/connection.h"
#include "com/errors.h"
#include "com/registry.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace pelmora {

// The library's own errors for this class.
enum ErrActividadesABM : std::int32_t {
    CaminoInvalido = com::err::vbObjectError + 2512,
    ProveedorInvalido = com::err::vbObjectError + 2513,
    // An update that changed no row: the row it names is gone (another
    // program deleted it, say), and nothing was stored.
    RegistroInexistente = com::err::vbObjectError + 2514,
};

// What a delete that tests the record's use came to.
enum class Borrado {
    NoConfirmado,  // the user answered No: nothing was run
    Hecho,         // the record is gone
    EnUso,         // something names it now: nothing was deleted
    Cambiado,      // it is no longer the record the caller read: nothing was deleted
};

class ActividadesABM : public com::Object {
public:
    // The two questions of the deletes.
    inline static const QString kPreguntaEliminar = QStringLiteral("¿Está seguro que desea eliminar los datos seleccionados?");
    inline static const QString kPreguntaBorrar = QStringLiteral("¿Está seguro de querer borrar el registro?");

    // Asks "¿Está seguro de querer borrar el registro?", then runs a "delete".
    void EliminarRegistro(const QString& strConsulta, ado::Connection& adocntConexion);
    // Runs a "delete", asking first when blnMostrarMensaje; true when it ran.
    bool BorrarRegistro(const QString& strConsulta, ado::Connection& adocntConexion, bool blnMostrarMensaje);
    // Asks the question; after a Yes, in one transaction on the open
    // connection, first asks `sigueIgual` (when given) whether the record is
    // still the one the caller read, and deletes nothing when it is not;
    // then runs the "delete" and asks `enUso` whether anything names the
    // record: when it does the delete is undone. The delete holds the file's
    // write lock, so no other program can name the record between the test
    // and the commit. A delete that finds no row raises RegistroInexistente
    // (another program deleted it).
    Borrado BorrarRegistroSinUso(const QString& strConsulta, ado::Connection& adocntConexion, const std::function<bool()>& enUso,
                                 const QString& pregunta = kPreguntaEliminar, const std::function<bool()>& sigueIgual = {});
    // Runs an "update" / an "insert", without asking. An update that
    // changes no row raises RegistroInexistente: the caller meant a row that
    // is no longer there.
    void ActualizarRegistro(const QString& strConsulta, ado::Connection& adocntConexion);
    void AgregarRegistro(const QString& strConsulta, ado::Connection& adocntConexion);
    // Configures the caller's closed connection for the file and opens it.
    void ConectarDB(const QString& strPathDB, ado::Connection& Conexion, const QString& strProveedor,
                    const QString& strClave = {});
    // True when the query gives at least one row.
    bool CodigoDuplicado(const QString& strConsulta, ado::Connection& adocntConexion);
};

}  // namespace pelmora
