#include "shell/variables.h"

#include "ado/connection.h"

#include <QCoreApplication>

namespace qolta {
namespace {
QString& Carpeta() {
    static QString carpeta;
    return carpeta;
}
}  // namespace

ado::Connection& adocntEmpresaActual() {
    static ado::Connection cn;
    return cn;
}

ado::Connection& adocntEmpresas() {
    static ado::Connection cn;
    return cn;
}

QString CarpetaPrograma() {
    if (Carpeta().isEmpty()) return QCoreApplication::applicationDirPath();
    return Carpeta();
}

void SetCarpetaPrograma(const QString& carpeta) { Carpeta() = carpeta; }

}  // namespace qolta
