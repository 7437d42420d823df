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

namespace pelmora {

// The library's own errors for this class.
enum ErrActividadesABM : std::int32_t {
    CaminoInvalido = com::err::vbObjectError + 2512,
    ProveedorInvalido = com::err::vbObjectError + 2513,
    // An update that changed no row: the row it names is gone (another
    // program deleted it, say), and nothing was stored.
    RegistroInexistente = com::err::vbObjectError + 2514,
};

class ActividadesABM : public com::Object {
public:
    // Asks "¿Está seguro de querer borrar el registro?", then runs a "delete".
    void EliminarRegistro(const QString& strConsulta, ado::Connection& adocntConexion);
    // Runs a "delete", asking first when blnMostrarMensaje; true when it ran.
    bool BorrarRegistro(const QString& strConsulta, ado::Connection& adocntConexion, bool blnMostrarMensaje);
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
