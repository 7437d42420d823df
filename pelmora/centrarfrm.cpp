/*
 * Registers CentrarFrm and optButton for creation by name. Centrar leaves minimised, maximised and
 * full-screen windows alone and hands any other to ui::CentrarEnAreaDeTrabajo. CualOpt scans the
 * buttons in list order.
 */
#include "pelmora/centrarfrm.h"

#include "ui/formulario.h"

#include <QAbstractButton>
#include <QWidget>

namespace pelmora {
namespace {
const com::ClassRegistration registroCentrar(QStringLiteral("Pelmora.CentrarFrm"), QStringLiteral("{6F1C2A41-3B7D-4E58-9A10-2C4D5E6F7A04}"),
                                             [] { return std::make_unique<CentrarFrm>(); });
const com::ClassRegistration registroOpt(QStringLiteral("Pelmora.optButton"), QStringLiteral("{6F1C2A41-3B7D-4E58-9A10-2C4D5E6F7A05}"),
                                         [] { return std::make_unique<optButton>(); });
}  // namespace

com::Variant CentrarFrm::Centrar(QWidget& frm) {
    if (frm.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return {};
    ui::CentrarEnAreaDeTrabajo(frm);
    return {};
}

std::int16_t optButton::CualOpt(const QList<QAbstractButton*>& opt, int limiteInferior) const {
    // Null entries are skipped. Example: limiteInferior 1 with the second button checked gives 2.
    for (int i = 0; i < opt.size(); ++i)
        if (opt[i] && opt[i]->isChecked()) return std::int16_t(limiteInferior + i);
    return -1;
}

}  // namespace pelmora
