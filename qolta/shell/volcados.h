#pragma once
// The process holds the database password and the clients' data in memory:
// it writes no core file when it crashes, and other processes of the same
// user cannot attach to it to dump it (gcore).

namespace qolta {

// Sets the process's core-file limit to zero and marks it not dumpable. True
// when both took effect. For the program's start, before anything is read.
bool DesactivarVolcadosDeMemoria();

}  // namespace qolta
