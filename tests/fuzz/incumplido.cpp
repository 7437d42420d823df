/*
 * Prints the broken contract's condition, file and line to stderr, then aborts the process.
 */
#include "entradas.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void Incumplido(const char* condicion, const char* archivo, int linea) {
    std::fprintf(stderr, "%s:%d: contrato incumplido: %s\n", archivo, linea, condicion);
    std::abort();
}

}  // namespace fuzz
