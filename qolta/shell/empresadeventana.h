#pragma once
// A window that shows or acts on a company's data belongs to the company
// that was current when it loaded. The current company can change under a
// modeless window (another double click in the main window, the company
// deleted): the window then closes, since what it shows, what is typed in it
// and the ids its actions use are that company's, while the company
// connection is now another's or none. The same company chosen again (its
// file reopened), renamed or given another period is still the same company.
//
// A window binds itself in its load step:
//     empresa_ = VincularAEmpresa(*this);
// and reaches the company connection only through Conexion() (its panels and
// children through ConexionDeVentana), which refuses once the company is no
// longer current, whatever the way in: a button, a key, a grid's event, a
// timer or a queued call. The toolbar's actions ask Confirmar() first, which
// tells the user why nothing was done. From the change on, and while its
// company is not current, the window and every object inside it receive no
// input, timer or queued-call events; closing, hiding and deleting still go
// through.

#include "com/errors.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

namespace ado {
class Connection;
}

namespace ui {
class Formulario;
}

namespace qolta {

// Raised by a window's access to the company connection once the window's
// company is no longer current. The window was closed when the company
// changed, so there is nothing to tell: the error reporter shows no box.
constexpr std::int32_t ErrEmpresaNoVigente = com::err::vbObjectError + 1540;

class EmpresaDeVentana : public QObject {
    Q_OBJECT
public:
    // Binds to the company current now (none: code 0). alCambiarDatos runs
    // when the same company's name or period changed.
    EmpresaDeVentana(ui::Formulario& ventana, std::function<void()> alCambiarDatos);
    ~EmpresaDeVentana() override;

    std::int32_t Codigo() const { return codigo_; }
    // The name of the company as the window knows it.
    const QString& RazonSocial() const { return razonSocial_; }
    // Whether the window's company is the current one, on the same file.
    bool Vigente() const;
    // Vigente; otherwise the user is told that nothing was done, the window
    // is closed, and false.
    bool Confirmar();
    // The company connection while the window's company is the current one;
    // otherwise raises ErrEmpresaNoVigente. A window opened with no company
    // current gets the (closed) connection until a company is chosen.
    ado::Connection& Conexion() const;
    // Whether Conexion gives the connection.
    bool DeLaEmpresaActual() const { return LaMisma(); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The company current now is the one the window was bound to (none
    // included).
    bool LaMisma() const;
    void AlCambiarEmpresa();
    // From now on every event of the application passes eventFilter, which
    // holds back those of the window and its descendants.
    void Aislar();

    ui::Formulario& ventana_;
    std::function<void()> alCambiarDatos_;
    std::int32_t codigo_ = 0;
    QString nombreBD_;
    QString razonSocial_;
    bool aislada_ = false;
};

// Binds the window to the current company; the result is owned by the window.
EmpresaDeVentana* VincularAEmpresa(ui::Formulario& ventana, std::function<void()> alCambiarDatos = {});

// The company connection as the window holding `widget` gives it: through its
// binding when it is bound to a company (refusing as Conexion does), the
// current company's connection when it is not.
ado::Connection& ConexionDeVentana(const QWidget& widget);
// The same refusal without the connection: the first step of a handler whose
// helpers read the company connection themselves.
void ComprobarEmpresaDeVentana(const QWidget& widget);
// Whether ConexionDeVentana gives the connection (no refusal), for a handler
// that has no error trap of its own to take one.
bool EmpresaDeVentanaVigente(const QWidget& widget);

}  // namespace qolta
