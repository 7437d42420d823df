#pragma once
// A stored voucher as the modification window read it, and what its save
// judges inside its transaction: whether everything the save writes still
// stands in the database as it was read, so that nothing another desk
// stored since is written over unseen.

#include "shell/registroleido.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace ado {
class Connection;
}

namespace qolta {

struct ComprobanteLeido {
    // Type, date, number, counterpart, internal tax and IVA perception.
    RegistroLeido cabecera;
    // The amount rows, by id.
    RegistrosLeidos importes;
};

// The voucher of that id in the purchase (compra) or the sales book, header
// and amount rows in one read; nothing when no header has that id. Errors
// reach the caller.
std::optional<ComprobanteLeido> LeerComprobante(bool compra, std::int32_t id, ado::Connection& cn);

// After this window's own write of the header's internal tax alone (its
// row deleted in the grid): what was read takes the internal tax stored now.
void TomarImpuestoInterno(ComprobanteLeido& leido, const ComprobanteLeido& ahora);

// What one save writes, worked out from what its user changed.
struct EscrituraDeComprobante {
    // Type, number or counterpart: the voucher rules judge them together
    // (duplicate number, letter), so one is written only over all three as
    // they were read.
    bool identidad = false;
    bool fecha = false;
    bool impuestoInterno = false;
    // The header's IVA perception, moved to an amount row.
    bool percepcionIVA = false;
    // Any amount (a row, the internal tax, the perception): its sign is the
    // voucher type's.
    bool importes = false;
    // The stored rows it writes, by id.
    std::vector<QString> filas;
    // The sign of the voucher turns: every stored row of the voucher must be
    // one it writes, or a row would keep the other sign.
    bool todasLasFilas = false;
};

enum class LoLeido {
    Vigente,          // the save may write
    FilaInexistente,  // a row it writes is gone
    Cambiado,         // another desk changed what it writes, or the sign
};

// Compares, for what the save writes, the voucher stored now with the one
// read.
LoLeido CompararConLoGuardado(bool compra, const ComprobanteLeido& leido, const ComprobanteLeido& ahora,
                              const EscrituraDeComprobante& escritura);

}  // namespace qolta
