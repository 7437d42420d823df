#pragma once
// A test's script for the user-interface seam. While it lives it takes the
// place of the real dialogs: it answers every box, dialog and modal show in
// the order its steps were given, and records everything that was shown.
//
//   ui::Guion guion;
//   guion.Responder(ui::vbNo).Escribir("03-2024").CancelarArchivo();
//   ... drive the window ...
//   EXPECT_EQ(guion.Mostrados()[0].texto, "¿Desea ...?\nSegunda línea");
//
// A box that finds no step of its kind, an answer that the box does not offer,
// a modal window that the step leaves on screen and steps left unused when the
// script ends are faults of the test: they go to the failure handler (see
// AlFallar) and the box gets the answer that stops (Cancel, No, an empty
// text, a cancelled dialog), so nothing ever waits for a user.

#include "ui/mensajes.h"
#include "ui/presentador.h"

#include <QString>
#include <deque>
#include <functional>
#include <vector>

namespace ui {

enum class Clase { Mensaje, Entrada, Abrir, Guardar, Impresora, Carpeta, Modal, Ayuda, VistaPrevia, Documento };

// One thing that was shown.
struct Mostrado {
    Clase clase = Clase::Mensaje;
    QString texto;           // prompt as given (line breaks kept); file and folder dialogs, preview: their title;
                             // modal: the window's name; help, document: the file name
    QString titulo;          // caption; modal: the window's title once shown; help, document: the full path
    int icono = 0;           // message: 0, vbCritical, vbQuestion, vbExclamation, vbInformation
    int botones = 0;         // message: vbOKOnly .. vbRetryCancel
    int predeterminado = 0;  // message: index of the default button
    QString valor = {};      // input: default text; file: the name offered; printer: its name before; help: anchor
    QString filtro = {};     // file: filter as given
    int paginas = 0;         // preview: its number of pages
};

QString Describir(const Mostrado& m);

class Guion : public Presentador {
public:
    using Fallo = std::function<void(const QString&)>;

    Guion();
    ~Guion() override;
    Guion(const Guion&) = delete;
    Guion& operator=(const Guion&) = delete;

    // Steps, in the order the boxes will appear.
    Guion& Responder(int resultado);             // message box: the button with that result
    Guion& Aceptar() { return Responder(vbOK); } // message box: OK
    Guion& Escribir(const QString& texto);       // input box: type and OK
    Guion& CancelarEntrada();                    // input box: Cancel
    Guion& ElegirArchivo(const QString& ruta);   // file dialog (open or save)
    Guion& CancelarArchivo();
    // Printer set-up: OK, after the step (if any) set up the printer.
    Guion& AceptarImpresora(std::function<void(QPrinter&)> ajuste = {});
    Guion& CancelarImpresora();
    Guion& ElegirCarpeta(const QString& ruta);
    Guion& CancelarCarpeta();
    // Modal show: the window is shown (its load and paint steps run) and the
    // step drives it; the step must leave it hidden or unloaded.
    Guion& Modal(std::function<void(QWidget&)> paso);
    // Help pages open (recorded) unless the script says no browser can.
    Guion& SinNavegador(bool sin = true) {
        sinNavegador_ = sin;
        return *this;
    }
    // Print preview: closed at once, after the step (if any) did with the
    // pages what the user would, such as printing them into a PDF file
    // (pedido.imprimir, or pedido.dibujar of a page on a painter of its own).
    Guion& VistaPrevia(std::function<void(const PedidoVistaPrevia&)> paso = {});

    const std::vector<Mostrado>& Mostrados() const { return mostrados_; }
    const Mostrado& Ultimo() const;
    // The shown items of one kind.
    std::vector<Mostrado> De(Clase clase) const;
    int Pendientes() const { return int(pasos_.size()); }
    const QStringList& Fallos() const { return fallos_; }

    // Where faults of a script go, for every script of the process; by
    // default they end the process with the message (never a silent pass).
    // Test suites point it at their framework's failure report.
    static void AlFallar(Fallo manejador);

    int Mensaje(const PedidoMensaje& pedido) override;
    std::optional<QString> Entrada(const PedidoEntrada& pedido) override;
    std::optional<QString> Archivo(const PedidoArchivo& pedido) override;
    bool Impresora(QPrinter& impresora, const QString& titulo) override;
    std::optional<QString> Carpeta(const QString& titulo, const QString& inicial) override;
    void Modal(QWidget& ventana) override;
    bool Ayuda(const QUrl& pagina) override;
    void VistaPrevia(const PedidoVistaPrevia& pedido) override;
    // Documents opened with their application are recorded; none is refused.
    bool AbrirDocumento(const QString& ruta) override;

private:
    struct Paso {
        Clase clase = Clase::Mensaje;
        bool acepta = true;
        int resultado = 0;
        QString texto = {};
        std::function<void(QWidget&)> modal = {};
        std::function<void(QPrinter&)> impresora = {};
        std::function<void(const PedidoVistaPrevia&)> vista = {};
    };

    Guion& Agregar(Paso paso);
    // The next step when it answers that kind; otherwise a fault.
    std::optional<Paso> Tomar(const Mostrado& mostrado, std::initializer_list<Clase> clases);
    void Fallar(const QString& mensaje);

    std::deque<Paso> pasos_;
    std::vector<Mostrado> mostrados_;
    QStringList fallos_;
    Presentador* anterior_ = nullptr;
    bool sinNavegador_ = false;
};

}  // namespace ui
