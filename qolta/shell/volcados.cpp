/*
 * Sets a zero core-file limit and clears the dumpable flag, attempting both even when the first
 * fails.
 */
#include "shell/volcados.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace qolta {

bool DesactivarVolcadosDeMemoria() {
    const rlimit sinNucleo{0, 0};
    const bool limite = setrlimit(RLIMIT_CORE, &sinNucleo) == 0;
    const bool marcado = prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    return limite && marcado;
}

}  // namespace qolta
