/*
 * Holds two process-wide callbacks in function-local statics; each Registrar call replaces the
 * stored one, and a request made before any registration throws CantCreateObject naming the
 * window.
 */
#include "shell/servicios.h"

#include "com/error.h"
#include "com/errors.h"

namespace qolta {
namespace {

std::function<ServiciosPrincipal&()>& AccesoPrincipal() {
    static std::function<ServiciosPrincipal&()> acceso;
    return acceso;
}

std::function<void(const ComprobantesDeContraparte&)>& LibroDeContraparte() {
    static std::function<void(const ComprobantesDeContraparte&)> mostrar;
    return mostrar;
}

// Marked noreturn, so callers need no return after it; the error's source is "QOLTA".
[[noreturn]] void NoRegistrada(const QString& que) {
    throw com::Error(com::err::CantCreateObject, QStringLiteral("No se puede crear el objeto: ") + que, QStringLiteral("QOLTA"));
}

}  // namespace

void RegistrarPrincipal(std::function<ServiciosPrincipal&()> acceso) { AccesoPrincipal() = std::move(acceso); }

ServiciosPrincipal& Principal() {
    // Checked at each call, so a registration works as long as it comes before the first request.
    if (!AccesoPrincipal()) NoRegistrada(QStringLiteral("frmPrincipal"));
    return AccesoPrincipal()();
}

void RegistrarLibroDeContraparte(std::function<void(const ComprobantesDeContraparte&)> mostrar) {
    LibroDeContraparte() = std::move(mostrar);
}

void MostrarLibroDeContraparte(const ComprobantesDeContraparte& comprobantes) {
    if (!LibroDeContraparte()) NoRegistrada(QStringLiteral("frmLibroIva"));
    LibroDeContraparte()(comprobantes);
}

}  // namespace qolta
