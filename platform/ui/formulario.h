#pragma once
// A window as the program expects it:
// - it is loaded (its Load step runs) before it is first shown or read, and
//   stays loaded while hidden, keeping its state;
// - closing it unloads it: QueryUnload and Unload may refuse, otherwise it is
//   hidden and destroyed, and ui::Ventana<T> makes a new one on next use;
// - Paint runs when it is first shown, or at every showing where asked;
// - Activate runs when it becomes the active window;
// - Enter moves to the next field; widgets that want Enter keep it
//   (multi-line text, lists and grids, widgets marked with AceptaEnter), a
//   focused push button is pressed, and a default button, when set, takes it
//   from the other fields; focus selects the whole text of a text box;
// - with KeyPreview the window's KeyDown/KeyUp see every key typed in it before
//   the control does; without it, only keys that reach the window itself
//   (when none of its widgets has the focus). A key counts where the focus
//   is: tests send keys to the focused widget.
// Alt+letter is the window's own: a caption that shows its letter underlined
// must not also give its button a shortcut. An Alt chord that no shortcut
// takes types nothing, in any window of the program: its press reaches the
// window's and the control's key handling without a text.
// The steps trap their own errors, as the program's handlers do; one that
// escapes Paint, Activate or a key handler is logged (it cannot cross Qt's
// event delivery), while one from Load reaches whoever first used the window.

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

class QKeyEvent;

namespace ui {

class Formulario : public QWidget {
    Q_OBJECT
public:
    // The name is the window's class name ("frmBuscarDesc"), its objectName.
    explicit Formulario(const QString& nombre, QWidget* parent = nullptr);
    ~Formulario() override;

    // Runs the load step once; an error leaves the window not loaded.
    void Cargar();
    // Loaded: from its load step on until it is unloaded.
    bool Cargada() const { return estado_ == Estado::Cargando || estado_ == Estado::Cargada; }
    bool Descargada() const { return estado_ == Estado::Descargada; }

    // Unload: false when QueryUnload or Unload refused. The window is hidden
    // at once and destroyed when control returns to the event loop.
    bool Descargar();
    // Modeless show; an open window is brought forward.
    void Mostrar();

    // Result handed back by a modal show (0 unless the window sets it).
    int Resultado() const { return resultado_; }
    void SetResultado(int resultado) { resultado_ = resultado; }

    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool activo) { keyPreview_ = activo; }
    bool PintarEnCadaMuestra() const { return pintarSiempre_; }
    void SetPintarEnCadaMuestra(bool activo) { pintarSiempre_ = activo; }
    bool EnterMueveFoco() const { return enterMueve_; }
    void SetEnterMueveFoco(bool activo) { enterMueve_ = activo; }
    bool SeleccionarAlEnfocar() const { return seleccionar_; }
    void SetSeleccionarAlEnfocar(bool activo) { seleccionar_ = activo; }
    // The button that Enter presses, wherever the focus is (but on another
    // push button, which Enter presses instead).
    void SetBotonPredeterminado(QAbstractButton* boton) { predeterminado_ = boton; }

    // Marks a widget that keeps Enter for itself.
    static void AceptaEnter(QWidget& widget, bool acepta = true);
    // Selects the whole text of a text box (line edit, editable combo, spin box).
    static void SeleccionarTexto(QWidget* widget);

    // Called by the key filter for every key event typed in this window.
    bool PreverTecla(QWidget* receptor, QKeyEvent* evento);

signals:
    void Descargado();

protected:
    // The window's steps, named as the platform names them.
    virtual void Load() {}
    virtual void Activate() {}
    virtual void Paint() {}
    virtual void QueryUnload(bool& cancelar) {}
    virtual void Unload(bool& cancelar) {}
    // True swallows the key (it reaches the control no more).
    virtual bool KeyDown(QKeyEvent& evento) { return false; }
    virtual bool KeyUp(QKeyEvent& evento) { return false; }
    // Whether the focused widget keeps Enter instead of moving on.
    virtual bool QuiereEnter(QWidget* widget) const;

    bool event(QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    enum class Estado { Nueva, Cargando, Cargada, Descargada };
    bool ConsultarDescarga();
    void Destruir();
    void AlCambiarFoco(QWidget* antes, QWidget* ahora);

    Estado estado_ = Estado::Nueva;
    bool pintada_ = false;
    bool keyPreview_ = false;
    bool pintarSiempre_ = false;
    bool enterMueve_ = true;
    bool seleccionar_ = true;
    int resultado_ = 0;
    QPointer<QAbstractButton> predeterminado_;
};

// Whether a loaded window bears that name (letter case ignored).
bool FormularioCargado(const QString& nombre);
// Unloads every loaded window (refusals are passed over).
void DescargarFormularios();

// Centres the window in the work area of its screen (the desktop less the
// panels); nothing when no work area can be read.
void CentrarEnAreaDeTrabajo(QWidget& ventana);

// The letter of Alt+letter (upper case), or a null character when the key is
// not a letter pressed with Alt alone.
QChar TeclaAlt(const QKeyEvent& evento);

}  // namespace ui
