#pragma once
// The two process-wide connections: the current company's database
// (adocntEmpresaActual) and the master database (adocntEmpresas). The main
// window governs their life; every window and class uses them directly.

#include <QString>

namespace ado {
class Connection;
}

namespace qolta {

ado::Connection& adocntEmpresaActual();
ado::Connection& adocntEmpresas();

// The program folder (where the executable, "reportes", "ayuda", the
// template "QOLTA.mdb" and "Error.log" live). Tests may point it elsewhere.
QString CarpetaPrograma();
void SetCarpetaPrograma(const QString& carpeta);

}  // namespace qolta
