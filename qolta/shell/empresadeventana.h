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
// and each action that reads, writes or prints through the company
// connection first asks Confirmar(), which refuses (telling the user and
// closing the window) should the window still be open on a company that is
// no longer current.

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

namespace ui {
class Formulario;
}

namespace qolta {

class EmpresaDeVentana : public QObject {
    Q_OBJECT
public:
    // Binds to the company current now (none: code 0). alCambiarDatos runs
    // when the same company's name or period changed.
    EmpresaDeVentana(ui::Formulario& ventana, std::function<void()> alCambiarDatos);

    std::int32_t Codigo() const { return codigo_; }
    // The name of the company as the window knows it.
    const QString& RazonSocial() const { return razonSocial_; }
    // Whether the window's company is the current one, on the same file.
    bool Vigente() const;
    // Vigente; otherwise the user is told that nothing was done, the window
    // is closed, and false.
    bool Confirmar();

private:
    void AlCambiarEmpresa();

    ui::Formulario& ventana_;
    std::function<void()> alCambiarDatos_;
    std::int32_t codigo_ = 0;
    QString nombreBD_;
    QString razonSocial_;
};

// Binds the window to the current company; the result is owned by the window.
EmpresaDeVentana* VincularAEmpresa(ui::Formulario& ventana, std::function<void()> alCambiarDatos = {});

}  // namespace qolta
