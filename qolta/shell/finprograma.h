#pragma once
// The ways out of the program that come from outside it. SIGTERM, SIGINT and
// SIGHUP (the session ending, a service manager, a terminal) end the event
// loop with status 0, as Salir does, without asking the user anything; and
// the end of the event loop, whatever ended it, closes the process-wide
// connections (CerrarConexionesDelPrograma) while the application still
// exists. A signal ignored when the program started stays ignored; once the
// end has begun, another signal acts as it would have without the program
// (a kill: the engine's journal undoes at the next open whatever was left
// unfinished).

class QCoreApplication;

namespace qolta {

// Once, right after the application object is made.
void PrepararFinDelPrograma(QCoreApplication& app);

}  // namespace qolta
