#include "pelmora/conexioncliente.h"

#include "com/error.h"

namespace pelmora {

ConexionCliente::~ConexionCliente() {
    ado::Connection* cn = conexion_.get();
    if (!cn || !abiertaAqui_) return;
    try {
        if (cn->State() == ado::adStateOpen) cn->Close();
    } catch (const com::Error&) {
        // The object is ending; a connection that will not close stays with its owner.
    }
}

void ConexionCliente::Tomar(ado::Connection& conexion) {
    conexion_ = ado::ConnectionRef(conexion);
    abiertaAqui_ = false;
    if (conexion.State() == ado::adStateClosed) {
        conexion.Open();
        abiertaAqui_ = true;
    }
}

}  // namespace pelmora
