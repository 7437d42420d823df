#pragma once
// The connection a client hands to one of the library's objects through its
// ConexionBase. The connection stays the client's: the object never creates,
// replaces or destroys it, and may outlive it. It only remembers whether it
// opened the connection itself, to close it again when the object ends, and
// touches nothing once the client has destroyed the connection.

#include "ado/connection.h"

namespace pelmora {

class ConexionCliente {
public:
    ConexionCliente() = default;
    // Closes the connection when it was opened here and is still there and
    // open; a failure to close is the owner's matter.
    ~ConexionCliente();
    ConexionCliente(const ConexionCliente&) = delete;
    ConexionCliente& operator=(const ConexionCliente&) = delete;

    // Keeps the connection in place of the one before (which is left as it
    // is); a closed one is opened here, and an error in opening passes on.
    void Tomar(ado::Connection& conexion);
    // nullptr before Tomar and once the client has destroyed the connection.
    ado::Connection* Conexion() const { return conexion_.get(); }

private:
    ado::ConnectionRef conexion_;
    bool abiertaAqui_ = false;
};

}  // namespace pelmora
