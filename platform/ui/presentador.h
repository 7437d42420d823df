#pragma once
// The one place where boxes and dialogs are shown. The program uses the Qt
// presenter; a test installs a script (ui::Guion) in its place for as long as
// the script lives.

#include <QPageLayout>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QPainter;
class QPrinter;
class QWidget;

namespace ui {

struct PedidoMensaje {
    QString texto;
    QString titulo;      // already the program's title when none was given
    int botones = 0;     // vbOKOnly .. vbRetryCancel
    int icono = 0;       // 0, vbCritical, vbQuestion, vbExclamation, vbInformation
    int predeterminado = 0;  // index of the default button: 0, 1 or 2
};

struct PedidoEntrada {
    QString texto;
    QString titulo;
    QString predeterminado;
};

struct PedidoArchivo {
    bool guardar = false;
    QString titulo;
    QString filtro;      // the platform's form: "Description|*.a;*.b|Other|*.c"
    int indiceFiltro = 1;
    QString nombre;      // the file name offered
    QString carpetaInicial;
    long flags = 0;
};

// A print preview of pages that the caller lays out as they are shown.
struct PedidoVistaPrevia {
    QString titulo;                 // the report's name
    int paginas = 0;
    QPageLayout pagina{QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter};
    // Draws page `numero` (from 1) on a painter whose origin is the page's
    // printable area's top-left corner, in its device's resolution.
    std::function<void(int numero, QPainter& pintor)> dibujar;
    // How far the count of pages has come while the report is still read.
    struct Avance {
        int paginas = 0;       // pages whole so far
        bool completo = true;  // the count is final
        bool fallo = false;    // the read failed: the preview closes, and its caller raises the failure
    };
    // Set while the report is still being read (`paginas` is then the pages
    // whole so far): reads and lays out more of it. With `pagina` 0 it works
    // a short while, a few hundredths of a second; otherwise until that page
    // is whole or the report is over. The preview calls it until the count
    // is complete, drawing only pages already whole.
    std::function<Avance(int pagina)> avanzar;
    // Prints the pages the way every printout of the program goes; the
    // preview's print action calls it once the preview has closed, and its
    // failures reach the caller of VistaPrevia. Empty: nothing to print with.
    std::function<void()> imprimir;
};

class Presentador {
public:
    virtual ~Presentador() = default;

    // The result number of the button pressed (vbOK ... vbNo).
    virtual int Mensaje(const PedidoMensaje& pedido) = 0;
    // The text typed; nothing when cancelled.
    virtual std::optional<QString> Entrada(const PedidoEntrada& pedido) = 0;
    // The full path chosen; nothing when cancelled.
    virtual std::optional<QString> Archivo(const PedidoArchivo& pedido) = 0;
    // Sets up the printer; false when cancelled.
    virtual bool Impresora(QPrinter& impresora, const QString& titulo) = 0;
    // Shows the pages in a print preview, from which the user prints
    // (pedido.imprimir); returns when the preview is closed and its print,
    // if asked for, has run.
    virtual void VistaPrevia(const PedidoVistaPrevia& pedido) = 0;
    virtual std::optional<QString> Carpeta(const QString& titulo, const QString& inicial) = 0;
    // Shows the window modal until it hides or is destroyed.
    virtual void Modal(QWidget& ventana) = 0;
    // Opens the help page in the desktop's browser; false when none could.
    virtual bool Ayuda(const QUrl& pagina) = 0;
    // Opens a file with the desktop's application for its kind; false when
    // none could.
    virtual bool AbrirDocumento(const QString& ruta) = 0;
};

// Real Qt dialogs with Spanish buttons, each over the window it belongs to
// (PadreDeDialogos), so that none opens behind the maximised main window;
// when one closes, that window is raised and activated again.
class PresentadorQt : public Presentador {
public:
    int Mensaje(const PedidoMensaje& pedido) override;
    std::optional<QString> Entrada(const PedidoEntrada& pedido) override;
    std::optional<QString> Archivo(const PedidoArchivo& pedido) override;
    bool Impresora(QPrinter& impresora, const QString& titulo) override;
    void VistaPrevia(const PedidoVistaPrevia& pedido) override;
    std::optional<QString> Carpeta(const QString& titulo, const QString& inicial) override;
    void Modal(QWidget& ventana) override;
    bool Ayuda(const QUrl& pagina) override;
    bool AbrirDocumento(const QString& ruta) override;
};

// The parent of a dialog: the modal window open at the time (a box asked for
// from a modal dialog belongs to it), else the window the user is working in
// (the active one; while none is, as between two boxes of one task, the one
// the last box or dialog opened over, if still shown), else the program's
// main window (ui::VentanaPrincipal).
QWidget* PadreDeDialogos();

// The presenter in force (the Qt one unless another was installed).
Presentador& PresentadorActual();
// Installs a presenter (nullptr: the Qt one) and returns the one it replaces.
Presentador* InstalarPresentador(Presentador* presentador);

// The platform's filter text as Qt name filters:
// "Base de datos Access |*.mdb" -> {"Base de datos Access (*.mdb)"}.
QStringList FiltrosQt(const QString& filtro);

}  // namespace ui
