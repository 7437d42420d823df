#include "vouchers/panelhospedado.h"

#include "shell/mensajeerror.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace qolta {

bool PanelHospedado::TeclaDeCaja(QLineEdit& caja, QEvent& evento) {
    if (evento.type() == QEvent::FocusIn) {
        // After the focus change, which would otherwise place the caret.
        QMetaObject::invokeMethod(&caja, &QLineEdit::selectAll, Qt::QueuedConnection);
        return false;
    }
    if (evento.type() != QEvent::KeyPress) return false;
    const auto& tecla = static_cast<const QKeyEvent&>(evento);
    if ((tecla.key() != Qt::Key_Return && tecla.key() != Qt::Key_Enter) ||
        (tecla.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)))
        return false;
    focusNextChild();
    return true;
}

void PanelHospedado::FalloAlGuardar(const com::Error& e, const QString& etiqueta) {
    datosCorrectos_ = false;
    MostrarMensajeError(e, etiqueta);
}

}  // namespace qolta
