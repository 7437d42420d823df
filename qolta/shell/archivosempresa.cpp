#include "shell/archivosempresa.h"

#include "shell/verificadorcuit.h"

namespace qolta {

bool CuitDeArchivo(const QString& cuit) {
    if (cuit.size() != 11) return false;
    for (const QChar c : cuit)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return VerificarCUIT(cuit);
}

bool NombreDeArchivoSeguro(const QString& nombre) {
    if (nombre.isEmpty() || nombre == QLatin1String(".") || nombre == QLatin1String("..")) return false;
    return !nombre.contains(QLatin1Char('/')) && !nombre.contains(QLatin1Char('\\')) && !nombre.contains(QChar(0)) &&
           !nombre.contains(QLatin1String(".."));
}

}  // namespace qolta
