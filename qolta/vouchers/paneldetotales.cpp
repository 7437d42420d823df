/*
 * One registered factory makes every totals panel; a later registration replaces the earlier one,
 * and creating before any registration throws CantCreateObject.
 */
#include "vouchers/paneldetotales.h"

#include "com/error.h"
#include "com/errors.h"

namespace qolta {
namespace {

// A function-local static exists on first use, whatever the order of static initialisation.
std::function<PanelDeTotales*(QWidget*)>& Fabrica() {
    static std::function<PanelDeTotales*(QWidget*)> fabrica;
    return fabrica;
}

}  // namespace

void RegistrarPanelDeTotales(std::function<PanelDeTotales*(QWidget* parent)> fabrica) { Fabrica() = std::move(fabrica); }

PanelDeTotales* CrearPanelDeTotales(QWidget* parent) {
    if (!Fabrica())
        throw com::Error(com::err::CantCreateObject, QStringLiteral("No se puede crear el objeto: PanelTotal"), QStringLiteral("QOLTA"));
    return Fabrica()(parent);
}

}  // namespace qolta
