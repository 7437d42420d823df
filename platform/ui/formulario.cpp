#include "ui/formulario.h"

#include "ui/filtrotexto.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <exception>

namespace ui {

namespace {

constexpr const char* kAceptaEnter = "qolta_acepta_enter";

void Avisar(const QWidget* ventana, const char* paso, const std::exception& e) {
    qCritical("Unhandled error in %s of window %s: %s", paso, qPrintable(ventana->objectName()), e.what());
}

// An Alt chord that carries a text: one no shortcut took (a shortcut's key
// never arrives as a press). Ctrl+Alt is left alone: some keyboards type
// characters with it.
bool AcordeAltConTexto(const QKeyEvent& tecla) {
    const Qt::KeyboardModifiers mods = tecla.modifiers();
    return (mods & Qt::AltModifier) && !(mods & (Qt::ControlModifier | Qt::MetaModifier)) && !tecla.text().isEmpty();
}

// Sees every key event of the application before its control does and hands
// it to the window it was typed in; and gives every line edit, as it is first
// shown, the filter that keeps control characters out of it (filtrotexto.h). A key goes first to the focused widget (to
// the window when nothing in it has the focus) and then, while ignored, up
// through the parents; only that first receiver counts.
class FiltroTeclas : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Polish) {
            if (auto* caja = qobject_cast<QLineEdit*>(objeto))
                SinControlEnCaja(*caja);
            return false;
        }
        if (evento->type() != QEvent::KeyPress && evento->type() != QEvent::KeyRelease)
            return false;
        if (!objeto->isWidgetType())
            return false;
        // An Alt chord never types: the press goes on without its text, so
        // the window's and the control's own key handling still see it, and
        // no box, cell or list takes its letter.
        if (auto* tecla = static_cast<QKeyEvent*>(evento); evento->type() == QEvent::KeyPress && AcordeAltConTexto(*tecla)) {
            QKeyEvent sinTexto(tecla->type(), tecla->key(), tecla->modifiers(), tecla->nativeScanCode(),
                               tecla->nativeVirtualKey(), tecla->nativeModifiers(), QString(), tecla->isAutoRepeat(),
                               tecla->count(), tecla->device());
            sinTexto.setTimestamp(tecla->timestamp());
            QCoreApplication::sendEvent(objeto, &sinTexto);
            evento->setAccepted(sinTexto.isAccepted());
            return true;
        }
        auto* receptor = static_cast<QWidget*>(objeto);
        auto* ventana = qobject_cast<Formulario*>(receptor->window());
        if (!ventana || !ventana->Cargada())
            return false;
        QWidget* foco = ventana->focusWidget();
        if (receptor != (foco ? foco : ventana))
            return false;
        try {
            return ventana->PreverTecla(receptor, static_cast<QKeyEvent*>(evento));
        } catch (const std::exception& e) {
            Avisar(ventana, "a key handler", e);
            return true;
        }
    }
};

void InstalarFiltro() {
    static QPointer<FiltroTeclas> filtro;
    if (!filtro && qApp) {
        filtro = new FiltroTeclas(qApp);
        qApp->installEventFilter(filtro);
    }
}

}  // namespace

Formulario::Formulario(const QString& nombre, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(nombre);
    InstalarFiltro();
    if (qApp)
        connect(qApp, &QApplication::focusChanged, this, &Formulario::AlCambiarFoco);
}

Formulario::~Formulario() {
    // Destroying the children below moves the focus, and the application still
    // reports it to this window, no longer whole by then.
    if (qApp)
        disconnect(qApp, &QApplication::focusChanged, this, &Formulario::AlCambiarFoco);
}

void Formulario::Cargar() {
    if (estado_ != Estado::Nueva)
        return;
    estado_ = Estado::Cargando;
    try {
        Load();
    } catch (...) {
        estado_ = Estado::Nueva;
        throw;
    }
    estado_ = Estado::Cargada;
}

bool Formulario::ConsultarDescarga() {
    if (estado_ == Estado::Nueva)
        return true;
    bool cancelar = false;
    QueryUnload(cancelar);
    if (cancelar)
        return false;
    Unload(cancelar);
    return !cancelar;
}

void Formulario::Destruir() {
    estado_ = Estado::Descargada;
    hide();
    emit Descargado();
    deleteLater();
}

bool Formulario::Descargar() {
    if (Descargada())
        return true;
    if (!ConsultarDescarga())
        return false;
    Destruir();
    return true;
}

void Formulario::Mostrar() {
    Cargar();
    show();
    raise();
    activateWindow();
}

void Formulario::closeEvent(QCloseEvent* evento) {
    if (Descargada()) {
        evento->accept();
        return;
    }
    bool sigue = true;
    try {
        sigue = ConsultarDescarga();
    } catch (const std::exception& e) {
        Avisar(this, "Unload", e);
    }
    if (!sigue) {
        evento->ignore();
        return;
    }
    evento->accept();
    Destruir();
}

void Formulario::showEvent(QShowEvent* evento) {
    try {
        Cargar();
    } catch (const std::exception& e) {
        Avisar(this, "Load", e);
    }
    QWidget::showEvent(evento);
    if (evento->spontaneous() || (pintada_ && !pintarSiempre_))
        return;
    pintada_ = true;
    try {
        Paint();
    } catch (const std::exception& e) {
        Avisar(this, "Paint", e);
    }
}

bool Formulario::event(QEvent* evento) {
    const bool resultado = QWidget::event(evento);
    if (evento->type() == QEvent::WindowActivate && Cargada()) {
        try {
            Activate();
        } catch (const std::exception& e) {
            Avisar(this, "Activate", e);
        }
    }
    return resultado;
}

void Formulario::AceptaEnter(QWidget& widget, bool acepta) {
    widget.setProperty(kAceptaEnter, acepta);
}

bool Formulario::QuiereEnter(QWidget* widget) const {
    for (QWidget* w = widget; w && w != this; w = w->parentWidget()) {
        const QVariant marca = w->property(kAceptaEnter);
        if (marca.isValid())
            return marca.toBool();
        // Multi-line text, lists and grids (their cell editors included).
        if (qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractItemView*>(w))
            return true;
    }
    return false;
}

bool Formulario::PreverTecla(QWidget* receptor, QKeyEvent* evento) {
    const bool pulsada = evento->type() == QEvent::KeyPress;
    if (keyPreview_ || receptor == this) {
        if (pulsada ? KeyDown(*evento) : KeyUp(*evento))
            return true;
    }
    if (!pulsada || !enterMueve_ || Descargada())
        return false;
    if (evento->key() != Qt::Key_Return && evento->key() != Qt::Key_Enter)
        return false;
    if (evento->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier))
        return false;
    if (QuiereEnter(receptor))
        return false;
    if (auto* boton = qobject_cast<QPushButton*>(receptor)) {
        boton->click();
        return true;
    }
    if (predeterminado_ && predeterminado_->isEnabled() && predeterminado_->isVisible()) {
        predeterminado_->click();
        return true;
    }
    focusNextPrevChild(true);
    return true;
}

void Formulario::SeleccionarTexto(QWidget* widget) {
    if (auto* linea = qobject_cast<QLineEdit*>(widget))
        linea->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->isEditable() && combo->lineEdit())
        combo->lineEdit()->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget))
        spin->selectAll();
}

void Formulario::AlCambiarFoco(QWidget*, QWidget* ahora) {
    if (!seleccionar_ || !ahora || ahora->window() != this)
        return;
    if (!qobject_cast<QLineEdit*>(ahora) && !qobject_cast<QComboBox*>(ahora))
        return;
    SeleccionarTexto(ahora);
    // A click places the caret after focus arrives; select again once it has.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        QPointer<QWidget> w(ahora);
        QTimer::singleShot(0, ahora, [w] {
            if (w && w->hasFocus())
                SeleccionarTexto(w);
        });
    }
}

bool FormularioCargado(const QString& nombre) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* f = qobject_cast<Formulario*>(w);
        if (f && f->Cargada() && f->objectName().compare(nombre, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void DescargarFormularios() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<Formulario*>(w); f && f->Cargada())
            f->Descargar();
}

void CentrarEnAreaDeTrabajo(QWidget& ventana) {
    QScreen* pantalla = ventana.screen();
    if (!pantalla)
        pantalla = QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    const QRect area = pantalla->availableGeometry();
    if (area.isEmpty())
        return;
    const QRect marco = ventana.frameGeometry();
    // A window larger than the area keeps its title bar inside it.
    const int x = qMax(area.left(), area.left() + (area.width() - marco.width()) / 2);
    const int y = qMax(area.top(), area.top() + (area.height() - marco.height()) / 2);
    ventana.move(x, y);
}

QChar TeclaAlt(const QKeyEvent& evento) {
    if ((evento.modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) != Qt::AltModifier)
        return {};
    const int tecla = evento.key();
    if (tecla >= Qt::Key_A && tecla <= Qt::Key_Z)
        return QChar(u'A' + (tecla - Qt::Key_A));
    return {};
}

}  // namespace ui
