/*
 * Gives every caller the same Avisos, a function-local static built on first use.
 */
#include "shell/avisos.h"

namespace qolta {

Avisos& AvisosDelPrograma() {
    static Avisos avisos;
    return avisos;
}

}  // namespace qolta
