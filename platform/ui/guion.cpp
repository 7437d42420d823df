/*
 * Implements the test script that stands in for the real dialogs. Constructing a Guion installs it
 * as the current presenter and keeps the one it replaced, which the destructor puts back before
 * reporting any unused steps. Each presenter call builds a Mostrado record and passes it to Tomar,
 * which appends it to mostrados_ before looking at the queue, so even a show the script cannot
 * answer is recorded. Tomar pops the front step only when its kind matches. An empty queue, a
 * wrong kind or an unoffered answer goes through Fallar to the process-wide handler, and the
 * caller then returns the answer that stops.
 */
#include "ui/guion.h"

#include <algorithm>

#include <QFileInfo>
#include <QPointer>
#include <QPrinter>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "ui/mensajes.h"

namespace ui {

namespace {

// A function-local static shared by every Guion in the process; it starts empty, and then Fallar
// ends the process.
Guion::Fallo& Manejador() {
    static Guion::Fallo manejador;
    return manejador;
}

const char* NombreClase(Clase c) {
    switch (c) {
    case Clase::Mensaje: return "message box";
    case Clase::Entrada: return "input box";
    case Clase::Abrir: return "open-file dialog";
    case Clase::Guardar: return "save-file dialog";
    case Clase::Impresora: return "printer dialog";
    case Clase::Carpeta: return "folder dialog";
    case Clase::Modal: return "modal window";
    case Clase::Ayuda: return "help page";
    case Clase::VistaPrevia: return "print preview";
    case Clase::Documento: return "document";
    }
    return "?";
}

// The buttons each message box style offers, by result.
std::vector<int> Resultados(int botones) {
    // Any style not listed, including one out of range, offers OK alone.
    switch (botones) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

// The answer a faulty script gets: the one that stops (Cancel, else No, else
// the first button), never a Yes that would go on.
int RespuestaDeFallo(int botones) {
    // Example: vbYesNo offers {vbYes, vbNo}, so the answer is vbNo; vbAbortRetryIgnore offers
    // neither Cancel nor No, so it gets its first button, vbAbort.
    const std::vector<int> r = Resultados(botones);
    for (int buscado : {vbCancel, vbNo})
        if (std::find(r.begin(), r.end(), buscado) != r.end())
            return buscado;
    return r.front();
}

}  // namespace

QString Describir(const Mostrado& m) {
    // Builds the text used in failure messages, for example: message box "Hola" titled "Datos"
    // (buttons 4, icon 0). The buttons-and-icon part is added only for message boxes.
    QString d = QString::fromLatin1(NombreClase(m.clase));
    d += QStringLiteral(" \"") + m.texto + QStringLiteral("\"");
    if (!m.titulo.isEmpty())
        d += QStringLiteral(" titled \"") + m.titulo + QStringLiteral("\"");
    if (m.clase == Clase::Mensaje)
        d += QStringLiteral(" (buttons %1, icon %2)").arg(m.botones).arg(m.icono);
    return d;
}

Guion::Guion() {
    // Every ui call now reaches this script; the replaced presenter is kept in anterior_ so
    // scripts destroyed in reverse order each restore their predecessor.
    anterior_ = InstalarPresentador(this);
}

Guion::~Guion() {
    // The previous presenter is back before leftover steps are reported; with the default handler
    // a leftover step aborts the process.
    InstalarPresentador(anterior_);
    if (!pasos_.empty())
        Fallar(QStringLiteral("the script ends with %1 step(s) unused; the next one answers a %2")
                   .arg(pasos_.size())
                   .arg(QString::fromLatin1(NombreClase(pasos_.front().clase))));
}

void Guion::AlFallar(Fallo manejador) {
    Manejador() = std::move(manejador);
}

void Guion::Fallar(const QString& mensaje) {
    // Kept before the handler runs, so Fallos() lists it whether the handler returns or not; when
    // it returns, the caller carries on with the answer that stops.
    fallos_ << mensaje;
    if (Manejador()) {
        Manejador()(mensaje);
        return;
    }
    // Without a handler the failure cannot pass silently: the message goes to stderr and the
    // process aborts.
    std::fprintf(stderr, "ui::Guion: %s\n", mensaje.toLocal8Bit().constData());
    std::abort();
}

const Mostrado& Guion::Ultimo() const {
    // An empty record stands for nothing shown, so a reference can always be returned; a reference
    // into mostrados_ holds only until the next show, since push_back may reallocate.
    static const Mostrado nada;
    return mostrados_.empty() ? nada : mostrados_.back();
}

std::vector<Mostrado> Guion::De(Clase clase) const {
    std::vector<Mostrado> r;
    for (const Mostrado& m : mostrados_)
        if (m.clase == clase)
            r.push_back(m);
    return r;
}

Guion& Guion::Agregar(Paso paso) {
    pasos_.push_back(std::move(paso));
    return *this;
}

Guion& Guion::Responder(int resultado) {
    // Designated initializers leave every field not named at its default, so acepta stays true and
    // the callbacks stay empty.
    return Agregar({.clase = Clase::Mensaje, .resultado = resultado});
}

Guion& Guion::Escribir(const QString& texto) {
    return Agregar({.clase = Clase::Entrada, .texto = texto});
}

Guion& Guion::CancelarEntrada() {
    return Agregar({.clase = Clase::Entrada, .acepta = false});
}

Guion& Guion::ElegirArchivo(const QString& ruta) {
    return Agregar({.clase = Clase::Abrir, .texto = ruta});
}

Guion& Guion::CancelarArchivo() {
    return Agregar({.clase = Clase::Abrir, .acepta = false});
}

Guion& Guion::AceptarImpresora(std::function<void(QPrinter&)> ajuste) {
    return Agregar({.clase = Clase::Impresora, .impresora = std::move(ajuste)});
}

Guion& Guion::CancelarImpresora() {
    return Agregar({.clase = Clase::Impresora, .acepta = false});
}

Guion& Guion::ElegirCarpeta(const QString& ruta) {
    return Agregar({.clase = Clase::Carpeta, .texto = ruta});
}

Guion& Guion::CancelarCarpeta() {
    return Agregar({.clase = Clase::Carpeta, .acepta = false});
}

Guion& Guion::Modal(std::function<void(QWidget&)> paso) {
    return Agregar({.clase = Clase::Modal, .modal = std::move(paso)});
}

Guion& Guion::VistaPrevia(std::function<void(const PedidoVistaPrevia&)> paso) {
    return Agregar({.clase = Clase::VistaPrevia, .vista = std::move(paso)});
}

std::optional<Guion::Paso> Guion::Tomar(const Mostrado& mostrado, std::initializer_list<Clase> clases) {
    // Recorded before any check, so a show the script cannot answer still appears in Mostrados().
    mostrados_.push_back(mostrado);
    if (pasos_.empty()) {
        Fallar(QStringLiteral("no answer left in the script for the %1").arg(Describir(mostrado)));
        return std::nullopt;
    }
    for (Clase c : clases) {
        // Only the front step is compared; on a mismatch it stays queued.
        if (pasos_.front().clase == c) {
            Paso paso = std::move(pasos_.front());
            pasos_.pop_front();
            return paso;
        }
    }
    Fallar(QStringLiteral("the script expected a %1 but the program showed the %2")
               .arg(QString::fromLatin1(NombreClase(pasos_.front().clase)), Describir(mostrado)));
    return std::nullopt;
}

int Guion::Mensaje(const PedidoMensaje& pedido) {
    Mostrado m;
    m.clase = Clase::Mensaje;
    m.texto = pedido.texto;
    m.titulo = pedido.titulo;
    m.icono = pedido.icono;
    m.botones = pedido.botones;
    m.predeterminado = pedido.predeterminado;
    const std::optional<Paso> paso = Tomar(m, {Clase::Mensaje});
    if (!paso)
        return RespuestaDeFallo(pedido.botones);
    const std::vector<int> ofrecidos = Resultados(pedido.botones);
    // A step may answer only with a button the box offers: Responder(vbYes) on an OK/Cancel box is
    // a failure and the box gets vbCancel.
    if (std::find(ofrecidos.begin(), ofrecidos.end(), paso->resultado) == ofrecidos.end()) {
        Fallar(QStringLiteral("the script answers %1, which the %2 does not offer").arg(paso->resultado).arg(Describir(m)));
        return RespuestaDeFallo(pedido.botones);
    }
    return paso->resultado;
}

std::optional<QString> Guion::Entrada(const PedidoEntrada& pedido) {
    Mostrado m;
    m.clase = Clase::Entrada;
    m.texto = pedido.texto;
    m.titulo = pedido.titulo;
    m.valor = pedido.predeterminado;
    const std::optional<Paso> paso = Tomar(m, {Clase::Entrada});
    // A cancelled step and a failure both give no text.
    if (!paso || !paso->acepta)
        return std::nullopt;
    return paso->texto;
}

std::optional<QString> Guion::Archivo(const PedidoArchivo& pedido) {
    Mostrado m;
    m.clase = pedido.guardar ? Clase::Guardar : Clase::Abrir;
    m.texto = pedido.titulo;
    m.titulo = pedido.titulo;
    m.valor = pedido.nombre;
    m.filtro = pedido.filtro;
    // One kind of step answers both file dialogs; the record tells them apart.
    const std::optional<Paso> paso = Tomar(m, {Clase::Abrir});
    if (!paso || !paso->acepta)
        return std::nullopt;
    return paso->texto;
}

bool Guion::Impresora(QPrinter& impresora, const QString& titulo) {
    Mostrado m;
    m.clase = Clase::Impresora;
    m.titulo = titulo;
    // Read before the step's set-up runs, so the record shows the printer as it was offered.
    m.valor = impresora.printerName();
    const std::optional<Paso> paso = Tomar(m, {Clase::Impresora});
    if (!paso || !paso->acepta)
        return false;
    // The set-up acts on the program's own QPrinter before the dialog counts as accepted.
    if (paso->impresora)
        paso->impresora(impresora);
    return true;
}

std::optional<QString> Guion::Carpeta(const QString& titulo, const QString& inicial) {
    Mostrado m;
    m.clase = Clase::Carpeta;
    m.texto = titulo;
    m.titulo = titulo;
    m.valor = inicial;
    const std::optional<Paso> paso = Tomar(m, {Clase::Carpeta});
    if (!paso || !paso->acepta)
        return std::nullopt;
    return paso->texto;
}

void Guion::Modal(QWidget& ventana) {
    Mostrado m;
    m.clase = Clase::Modal;
    m.texto = ventana.objectName();
    m.titulo = ventana.windowTitle();
    const std::optional<Paso> paso = Tomar(m, {Clase::Modal});
    // Without a matching step the window is never shown, so nothing waits for a user.
    if (!paso)
        return;
    // An index rather than a reference, because the step may show further boxes that grow
    // mostrados_ and move its elements.
    const size_t indice = mostrados_.size() - 1;
    // The step may unload the window, which destroys it; the QPointer then reads null and each
    // later use is skipped.
    QPointer<QWidget> w(&ventana);
    w->show();
    // The title is the one the window has once loaded and shown.
    if (w)
        mostrados_[indice].titulo = w->windowTitle();
    if (w && paso->modal)
        paso->modal(*w);
    // A window still visible would wait for a user, so this is a failure and the window is hidden
    // here.
    if (w && w->isVisible()) {
        Fallar(QStringLiteral("the modal window \"%1\" is still shown after its script step").arg(m.texto));
        w->hide();
    }
}

bool Guion::Ayuda(const QUrl& pagina) {
    Mostrado m;
    m.clase = Clase::Ayuda;
    m.texto = QFileInfo(pagina.toLocalFile()).fileName();
    m.titulo = pagina.toLocalFile();
    m.valor = pagina.fragment();
    // Help takes no step from the queue: it is recorded directly and answered by sinNavegador_, so
    // the program's no-browser path can be tested.
    mostrados_.push_back(m);
    return !sinNavegador_;
}

bool Guion::AbrirDocumento(const QString& ruta) {
    mostrados_.push_back({.clase = Clase::Documento, .texto = QFileInfo(ruta).fileName(), .titulo = ruta});
    return true;
}

void Guion::VistaPrevia(const PedidoVistaPrevia& pedido) {
    // A script sees the whole count, as a user who waits for it does; a
    // read that fails closes the preview before the step can act on it.
    PedidoVistaPrevia entero = pedido;
    bool fallo = false;
    if (entero.avanzar) {
        PedidoVistaPrevia::Avance avance;
        // Each call asks for as many pages as an int can count; the loop ends when a call reports
        // the count complete, and that last result carries the total and whether reading failed.
        do avance = entero.avanzar(std::numeric_limits<int>::max());
        while (!avance.completo);
        fallo = avance.fallo;
        entero.paginas = avance.paginas;
        // Cleared so the step receives a request whose page count is final.
        entero.avanzar = {};
    }
    const Mostrado m{.clase = Clase::VistaPrevia, .texto = entero.titulo, .titulo = entero.titulo, .paginas = entero.paginas};
    // The step is used up even when reading failed, but then it is not run.
    const std::optional<Paso> paso = Tomar(m, {Clase::VistaPrevia});
    if (paso && paso->vista && !fallo)
        paso->vista(entero);
}

}  // namespace ui
