#pragma once
// The points inside the work on a company's file (an upgrade, a rename, a
// deletion) where a power cut or a kill is worst. The program only passes
// them; a test program that must be cut exactly there watches them.

#include <functional>

namespace qolta {

// Tells the watcher, when there is one, that the work has reached `punto`.
void PuntoDeCorte(const char* punto);
// Sets the one watcher of the process (an empty function: none).
void VigilarPuntosDeCorte(std::function<void(const char* punto)> vigia);

}  // namespace qolta
