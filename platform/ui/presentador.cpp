#include "ui/presentador.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/commondialog.h"
#include "ui/mensajes.h"
#include "ui/vistaprevia.h"

namespace ui {

namespace {

Presentador* instalado = nullptr;

PresentadorQt& Predeterminado() {
    static PresentadorQt qt;
    return qt;
}

// While a dialog waits for the user the pointer is the arrow, whatever the
// program set before; the program's pointer comes back afterwards.
class FlechaMientrasTanto {
public:
    FlechaMientrasTanto() : activa_(QGuiApplication::overrideCursor() != nullptr) {
        if (activa_)
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~FlechaMientrasTanto() {
        if (activa_)
            QGuiApplication::restoreOverrideCursor();
    }

private:
    bool activa_;
};

// The window the user was last seen working in when a box or dialog asked
// for its parent. Right after a box closes no window is active yet (the box
// is gone and the window manager has not handed the focus back), and the
// next box of the same task must still open over that window.
QPointer<QWidget>& VentanaDeTrabajo() {
    static QPointer<QWidget> ventana;
    return ventana;
}

bool Visible(const QWidget* ventana) {
    return ventana && ventana->isVisible() && !ventana->isMinimized();
}

// For as long as a box or dialog is open: its parent. When it closes, the
// parent is brought in front and made active again, so that the window the
// user is working in never ends up behind another one (a box's parent is the
// window the window manager raises with it and falls back to).
class DevolverAlFrente {
public:
    DevolverAlFrente() : padre_(PadreDeDialogos()) {}
    ~DevolverAlFrente() {
        if (!Visible(padre_))
            return;
        padre_->raise();
        padre_->activateWindow();
    }
    QWidget* Padre() const { return padre_; }

private:
    QPointer<QWidget> padre_;
};

struct Boton {
    QString texto;
    int resultado;
};

std::vector<Boton> BotonesDe(int botones) {
    const Boton aceptar{QStringLiteral("Aceptar"), vbOK};
    const Boton cancelar{QStringLiteral("Cancelar"), vbCancel};
    const Boton si{QStringLiteral("&Sí"), vbYes};
    const Boton no{QStringLiteral("&No"), vbNo};
    const Boton reintentar{QStringLiteral("&Reintentar"), vbRetry};
    switch (botones) {
    case vbOKCancel: return {aceptar, cancelar};
    case vbAbortRetryIgnore: return {{QStringLiteral("&Anular"), vbAbort}, reintentar, {QStringLiteral("&Omitir"), vbIgnore}};
    case vbYesNoCancel: return {si, no, cancelar};
    case vbYesNo: return {si, no};
    case vbRetryCancel: return {reintentar, cancelar};
    default: return {aceptar};
    }
}

// Ends the local loop of a modal show when its window hides.
class VigiaOcultar : public QObject {
public:
    explicit VigiaOcultar(QEventLoop& bucle) : bucle_(bucle) {}
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Hide && !evento->spontaneous())
            bucle_.quit();
        return QObject::eventFilter(objeto, evento);
    }

private:
    QEventLoop& bucle_;
};

// The window manager draws the title in its own, usually bold, font beside
// the window's icon and buttons, and cuts a title that does not fit. Qt
// sizes a message box by its text and leaves the title little room: the box
// is widened until its title reads whole, as far as the screen allows.
void DarLugarAlTitulo(QMessageBox& caja) {
    auto* rejilla = qobject_cast<QGridLayout*>(caja.layout());
    if (!rejilla)
        return;
    QFont negrita = caja.font();
    negrita.setBold(true);
    const QFontMetrics medidas(negrita);
    // Room for the icon and three buttons, each about as wide as the bar is high.
    const int ancho = medidas.horizontalAdvance(caja.windowTitle()) + 6 * medidas.height();
    // Beyond its widest, a message box breaks its text anywhere, even inside a word.
    const QScreen* pantalla = caja.screen();
    const int disponible = pantalla ? pantalla->availableGeometry().width() : 800;
    const int tope = (disponible <= 1024 ? disponible : qMin(disponible - 480, 1000)) - rejilla->contentsMargins().left() -
                     rejilla->contentsMargins().right();
    rejilla->addItem(new QSpacerItem(qMin(ancho, tope), 0, QSizePolicy::Minimum, QSizePolicy::Minimum), rejilla->rowCount(), 0, 1,
                     rejilla->columnCount());
}

}  // namespace

int PresentadorQt::Mensaje(const PedidoMensaje& pedido) {
    FlechaMientrasTanto flecha;
    DevolverAlFrente frente;
    QMessageBox caja(frente.Padre());
    caja.setWindowTitle(pedido.titulo);
    caja.setTextFormat(Qt::PlainText);
    QString texto = pedido.texto;
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    caja.setText(texto);
    switch (pedido.icono) {
    case vbCritical: caja.setIcon(QMessageBox::Critical); break;
    case vbQuestion: caja.setIcon(QMessageBox::Question); break;
    case vbExclamation:
    case vbInformation + vbExclamation: caja.setIcon(QMessageBox::Warning); break;
    case vbInformation: caja.setIcon(QMessageBox::Information); break;
    default: break;
    }
    // One role for every button keeps them in the platform's order.
    const std::vector<Boton> botones = BotonesDe(pedido.botones);
    std::vector<QPushButton*> creados;
    for (const Boton& b : botones)
        creados.push_back(caja.addButton(b.texto, QMessageBox::ActionRole));
    const size_t predeterminado = size_t(pedido.predeterminado) < creados.size() ? size_t(pedido.predeterminado) : 0;
    caja.setDefaultButton(creados[predeterminado]);
    // Esc answers Cancel where there is one, OK on a lone OK, nothing otherwise.
    for (size_t i = 0; i < botones.size(); ++i)
        if (botones[i].resultado == vbCancel || botones.size() == 1)
            caja.setEscapeButton(creados[i]);
    DarLugarAlTitulo(caja);
    caja.exec();
    for (size_t i = 0; i < creados.size(); ++i)
        if (caja.clickedButton() == creados[i])
            return botones[i].resultado;
    return botones.size() == 1 ? vbOK : vbCancel;
}

std::optional<QString> PresentadorQt::Entrada(const PedidoEntrada& pedido) {
    FlechaMientrasTanto flecha;
    DevolverAlFrente frente;
    QInputDialog dialogo(frente.Padre());
    dialogo.setWindowTitle(pedido.titulo);
    dialogo.setLabelText(pedido.texto);
    dialogo.setTextValue(pedido.predeterminado);
    dialogo.setOkButtonText(QStringLiteral("Aceptar"));
    dialogo.setCancelButtonText(QStringLiteral("Cancelar"));
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogo.textValue();
}

std::optional<QString> PresentadorQt::Archivo(const PedidoArchivo& pedido) {
    FlechaMientrasTanto flecha;
    QString titulo = pedido.titulo;
    if (titulo.isEmpty())
        titulo = pedido.guardar ? QStringLiteral("Guardar como") : QStringLiteral("Abrir");
    QString carpeta = pedido.carpetaInicial;
    if (carpeta.isEmpty() && !pedido.nombre.isEmpty())
        carpeta = QFileInfo(pedido.nombre).absolutePath();
    DevolverAlFrente frente;
    QFileDialog dialogo(frente.Padre(), titulo, carpeta);
    dialogo.setAcceptMode(pedido.guardar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialogo.setFileMode(pedido.guardar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A save asks about a file that is there only when asked to: the program
    // asks itself, through this seam, once the default extension is added and
    // the name is the one to be written.
    dialogo.setOption(QFileDialog::DontConfirmOverwrite, !(pedido.flags & cdlOFNOverwritePrompt));
    const QStringList filtros = FiltrosQt(pedido.filtro);
    if (!filtros.isEmpty()) {
        dialogo.setNameFilters(filtros);
        dialogo.selectNameFilter(filtros.value(qMax(0, pedido.indiceFiltro - 1), filtros.first()));
    }
    if (!pedido.nombre.isEmpty())
        dialogo.selectFile(QFileInfo(pedido.nombre).fileName());
    dialogo.setLabelText(QFileDialog::Accept, pedido.guardar ? QStringLiteral("Guardar") : QStringLiteral("Abrir"));
    dialogo.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    dialogo.setLabelText(QFileDialog::LookIn, QStringLiteral("Buscar en:"));
    dialogo.setLabelText(QFileDialog::FileName, QStringLiteral("Nombre:"));
    dialogo.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return std::nullopt;
    return dialogo.selectedFiles().first();
}

bool PresentadorQt::Impresora(QPrinter& impresora, const QString& titulo) {
    FlechaMientrasTanto flecha;
    DevolverAlFrente frente;
    QPrintDialog dialogo(&impresora, frente.Padre());
    if (!titulo.isEmpty())
        dialogo.setWindowTitle(titulo);
    return dialogo.exec() == QDialog::Accepted;
}

void PresentadorQt::VistaPrevia(const PedidoVistaPrevia& pedido) {
    bool imprimir = false;
    {
        FlechaMientrasTanto flecha;
        DevolverAlFrente frente;
        QDialog ventana(frente.Padre());
        ventana.setWindowTitle(QStringLiteral("Vista previa - %1").arg(pedido.titulo));
        ventana.resize(900, 700);
        auto* vista = new VistaPreviaPaginas(pedido, &ventana);
        // The print action hands the pages to the program's own print path
        // (pedido.imprimir), never to a dialog of its own with a file of its
        // own choosing.
        QObject::connect(vista, &VistaPreviaPaginas::imprimirPedido, &ventana, [&] {
            imprimir = true;
            ventana.accept();
        });
        QObject::connect(vista, &VistaPreviaPaginas::cerrarPedido, &ventana, &QDialog::reject);
        auto* disposicion = new QVBoxLayout(&ventana);
        disposicion->setContentsMargins(0, 0, 0, 0);
        disposicion->addWidget(vista);
        ventana.exec();
    }
    // The preview is gone before the print runs: what the print says (the
    // file it wrote, a failure) belongs to the window that asked for it.
    if (imprimir)
        pedido.imprimir();
}

std::optional<QString> PresentadorQt::Carpeta(const QString& titulo, const QString& inicial) {
    FlechaMientrasTanto flecha;
    DevolverAlFrente frente;
    const QString elegida = QFileDialog::getExistingDirectory(frente.Padre(), titulo, inicial);
    if (elegida.isEmpty())
        return std::nullopt;
    return elegida;
}

void PresentadorQt::Modal(QWidget& ventana) {
    QPointer<QWidget> w(&ventana);
    // A modality change needs a hidden window.
    if (w->isVisible())
        w->hide();
    DevolverAlFrente frente;
    const Qt::WindowModality antes = w->windowModality();
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop bucle;
    VigiaOcultar vigia(bucle);
    w->installEventFilter(&vigia);
    QObject::connect(w, &QObject::destroyed, &bucle, &QEventLoop::quit);
    w->show();
    if (w && w->isVisible()) {
        w->raise();
        w->activateWindow();
        bucle.exec(QEventLoop::DialogExec);
    }
    if (w) {
        w->removeEventFilter(&vigia);
        if (!w->isVisible())
            w->setWindowModality(antes);
    }
}

bool PresentadorQt::Ayuda(const QUrl& pagina) {
    return QDesktopServices::openUrl(pagina);
}

bool PresentadorQt::AbrirDocumento(const QString& ruta) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(ruta));
}

QWidget* PadreDeDialogos() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // The window the user is working in: a listing printed from the company
    // window opens over it, and that window stays above the main one after.
    if (QWidget* activa = QApplication::activeWindow(); Visible(activa)) {
        VentanaDeTrabajo() = activa;
        return activa;
    }
    // No window is active between two boxes of one task (a question after
    // the preview, the message after a confirmation): the one they belong
    // to is the window the first of them opened over.
    if (QWidget* anterior = VentanaDeTrabajo(); Visible(anterior))
        return anterior;
    return VentanaPrincipal();
}

Presentador& PresentadorActual() {
    return instalado ? *instalado : Predeterminado();
}

Presentador* InstalarPresentador(Presentador* presentador) {
    Presentador* anterior = instalado;
    instalado = presentador;
    return anterior;
}

QStringList FiltrosQt(const QString& filtro) {
    QStringList resultado;
    const QStringList partes = filtro.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < partes.size(); i += 2) {
        const QString descripcion = partes[i].trimmed();
        QStringList patrones;
        for (const QString& p : partes[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!p.trimmed().isEmpty())
                patrones << p.trimmed();
        if (patrones.isEmpty())
            continue;
        const QString lista = patrones.join(QLatin1Char(' '));
        resultado << (descripcion.isEmpty() ? lista : descripcion + QStringLiteral(" (") + lista + QLatin1Char(')'));
    }
    return resultado;
}

}  // namespace ui
