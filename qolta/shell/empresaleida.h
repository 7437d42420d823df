#pragma once
// A company as a window read it from the master database, and the check that
// an action on it still meets that company. A code alone does not tell: the
// company may have been deleted from another desk and its code given to a new
// one. Its database file name and its CUIT do: one of them changes while it
// stays the same company (another desk corrects the CUIT; the start-up pass
// renames the file after the CUIT), a company that has both new is another.

#include <QString>
#include <cstdint>
#include <map>
#include <optional>

namespace ado {
class Connection;
}

namespace qolta {

struct EmpresaLeida {
    std::int32_t codigo = 0;
    QString razonSocial;
    // As stored; nullopt for Null.
    std::optional<QString> nombreBD;
    std::optional<QString> cuit;
};

// The current company as it was read when it was chosen (or read again).
EmpresaLeida EmpresaActualLeida();

// The record of the company with that code, as stored now; nothing when no
// company has it. Errors reach the caller.
std::optional<EmpresaLeida> LeerEmpresaLeida(std::int32_t codigo, ado::Connection& maestra);

// Every company as stored now, by code, read in one statement (a list's
// rows and what tells each one from a company given its code later).
std::map<std::int32_t, EmpresaLeida> LeerEmpresasLeidas(ado::Connection& maestra);

// The SQL condition that finds the company's row while it is still the one
// read: its code, and its file name or its CUIT as read. An UPDATE or DELETE
// with it changes that company or nothing.
QString CondicionEmpresaLeida(const EmpresaLeida& leida);

// What became of a company read earlier.
struct CambioDeEmpresa {
    enum Estado { Misma, Eliminada, Otra };
    Estado estado = Misma;
    // The record with that code now: the same company as stored now (its
    // name or CUIT may be new), or the other company; nothing when deleted.
    std::optional<EmpresaLeida> ahora;
    // One or two lines naming what changed ("" when it is the same company).
    QString Descripcion(const EmpresaLeida& leida) const;
};

// Reads in one transaction on the master connection (nested in the caller's
// when it has one, so that a write that follows in the caller's transaction
// meets the company checked) what became of the company read. Errors reach
// the caller.
CambioDeEmpresa ComprobarEmpresaLeida(const EmpresaLeida& leida, ado::Connection& maestra);

}  // namespace qolta
