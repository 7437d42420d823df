#include "shell/empresadeventana.h"

#include "com/error.h"
#include "shell/avisos.h"
#include "shell/empresaactual.h"
#include "shell/variables.h"
#include "ui/formulario.h"
#include "ui/mensajes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace qolta {
namespace {

// What a window left on another company must not act on: whatever a user
// types or clicks, a timer's tick and a queued call. Closing, hiding,
// painting and deleting go on, so the window's teardown is as ever.
bool Retenido(const QEvent& evento) {
    if (evento.isInputEvent()) return true;  // keys, mouse, wheel, touch, context menu, shortcut override
    switch (evento.type()) {
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::Timer:
        case QEvent::MetaCall:
            return true;
        default:
            return false;
    }
}

}  // namespace

EmpresaDeVentana::EmpresaDeVentana(ui::Formulario& ventana, std::function<void()> alCambiarDatos)
    : QObject(&ventana),
      ventana_(ventana),
      alCambiarDatos_(std::move(alCambiarDatos)),
      codigo_(EmpresaActual().codigo),
      nombreBD_(EmpresaActual().nombreBD),
      razonSocial_(EmpresaActual().razonSocial) {
    connect(&AvisosDelPrograma(), &Avisos::EmpresaActualCambiada, this, &EmpresaDeVentana::AlCambiarEmpresa);
}

EmpresaDeVentana::~EmpresaDeVentana() {
    if (aislada_ && qApp) qApp->removeEventFilter(this);
}

bool EmpresaDeVentana::LaMisma() const { return EmpresaActual().codigo == codigo_ && EmpresaActual().nombreBD == nombreBD_; }

bool EmpresaDeVentana::Vigente() const {
    // Code 0 is no company: a window opened without one belongs to none.
    return codigo_ > 0 && LaMisma();
}

bool EmpresaDeVentana::Confirmar() {
    if (Vigente()) return true;
    const QString nombre = razonSocial_.isEmpty() ? QStringLiteral("con la que se abrió") : razonSocial_;
    ui::MsgBox(QStringLiteral("Esta ventana muestra datos de la empresa ") + nombre + QStringLiteral(", que ya no es la empresa elegida.") +
                   ui::vbCrLf + QStringLiteral("No se ha hecho nada. La ventana se cerrará; ábrala de nuevo para la empresa elegida."),
               ui::vbInformation, QStringLiteral("Empresa cambiada"));
    if (ventana_.Cargada()) ventana_.Descargar();
    return false;
}

ado::Connection& EmpresaDeVentana::Conexion() const {
    if (!LaMisma())
        throw com::Error(ErrEmpresaNoVigente,
                         QStringLiteral("La ventana es de la empresa %1, que ya no es la empresa elegida.").arg(razonSocial_),
                         ventana_.objectName());
    return adocntEmpresaActual();
}

void EmpresaDeVentana::AlCambiarEmpresa() {
    if (!LaMisma()) Aislar();
    if (!ventana_.Cargada()) return;
    if (!Vigente()) {
        ventana_.Descargar();
        return;
    }
    razonSocial_ = EmpresaActual().razonSocial;
    if (alCambiarDatos_) alCambiarDatos_();
}

void EmpresaDeVentana::Aislar() {
    if (aislada_ || !qApp) return;
    aislada_ = true;
    // Seen before any object's own filters and before the application's
    // earlier ones (a panel's key handling among them): the most recent
    // application filter comes first.
    qApp->installEventFilter(this);
}

bool EmpresaDeVentana::eventFilter(QObject* objeto, QEvent* evento) {
    // The same company chosen again makes the window its company's once more.
    if (!Retenido(*evento) || LaMisma()) return false;
    for (const QObject* o = objeto; o; o = o->parent()) {
        if (o == &ventana_) return true;
    }
    return false;
}

EmpresaDeVentana* VincularAEmpresa(ui::Formulario& ventana, std::function<void()> alCambiarDatos) {
    return new EmpresaDeVentana(ventana, std::move(alCambiarDatos));
}

namespace {

// The binding of the nearest window up the parents that is bound to a company.
const EmpresaDeVentana* EmpresaDe(const QWidget& widget) {
    for (const QObject* o = &widget; o; o = o->parent()) {
        if (auto* empresa = o->findChild<EmpresaDeVentana*>(QString(), Qt::FindDirectChildrenOnly)) return empresa;
    }
    return nullptr;
}

}  // namespace

ado::Connection& ConexionDeVentana(const QWidget& widget) {
    const EmpresaDeVentana* empresa = EmpresaDe(widget);
    return empresa ? empresa->Conexion() : adocntEmpresaActual();
}

void ComprobarEmpresaDeVentana(const QWidget& widget) { ConexionDeVentana(widget); }

bool EmpresaDeVentanaVigente(const QWidget& widget) {
    const EmpresaDeVentana* empresa = EmpresaDe(widget);
    return !empresa || empresa->DeLaEmpresaActual();
}

}  // namespace qolta
