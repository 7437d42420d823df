#pragma once
// The shared description search prompt: the user types a text and how to
// match it. One instance (ui::Ventana<frmBuscarDesc>), shown modal; the
// caller sets the caption first and reads Descripcion and TipoConsulta after.
// The search button and Enter hide it, so the text and the kind stay
// readable, by any window, until the next use; Esc and the close box unload
// it, and reading it afterwards finds a fresh prompt: "" and kind 3.
//
// The callers' side of a search:
//   auto busqueda = qolta::PedirBusqueda(QStringLiteral("Buscar por nombre"));
//   if (!busqueda) return;                          // cancelled or no text
//   QString sql = "SELECT IdCliente,razonsocial FROM clientes WHERE "
//                 + busqueda->Condicion(QStringLiteral("razonsocial"));
//   ... fill the grid (code first, description second) ...
//   QString codigo = qolta::ElegirResultado();      // "" when nothing chosen

#include "ui/formulario.h"

#include <QString>
#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qolta {

class frmBuscarDesc : public ui::Formulario {
    Q_OBJECT
public:
    // Match modes of TipoConsulta.
    enum { Exacta = 0, EmpiezaCon = 1, TerminaEn = 2, QueContenga = 3 };

    frmBuscarDesc();

    // The text in the search box as typed; "" when empty.
    QString Descripcion() const;
    // 0 exact, 1 begins with, 2 ends with, 3 contains.
    int TipoConsulta() const { return tipoConsulta_; }

    QLineEdit* txtBuscar;
    QRadioButton* optBuscar[4];
    QPushButton* cmdBuscar;

protected:
    void Load() override;
    void Paint() override;
    bool KeyUp(QKeyEvent& evento) override;

private:
    int tipoConsulta_ = QueContenga;
};

// A search as the prompt left it, and the SQL condition it stands for.
struct Busqueda {
    QString texto;
    int tipo = frmBuscarDesc::QueContenga;

    // How kind 0 compares: some searches write "=", others LIKE without a
    // wildcard.
    enum class ModoExacto { Igual, Like };
    // The condition on the column, the text quoted with its apostrophes
    // doubled: 0 column = 'text' (or LIKE 'text'), 1 LIKE 'text%', 2 LIKE
    // '%text', 3 LIKE '%text%'. "" for a kind outside 0 to 3. A % or _ in
    // the text matches only itself (escaped, with an ESCAPE clause).
    QString Condicion(const QString& columna, ModoExacto exacta = ModoExacto::Igual) const;
    // The same on a CUIT column: the stored CUIT's digits against the typed
    // text's (CifrasDeCUIT), so "30-71234567-1" finds " 30712345671".
    QString CondicionCUIT(const QString& columna) const;
};

// Sets the prompt's caption and shows it modal; nothing when the user left
// it with Esc or gave no text.
std::optional<Busqueda> PedirBusqueda(const QString& titulo);
// The search the prompt still holds from its last use in any window, without
// showing it (the silent searches after a save); the text is "" when it was
// never used or last left with Esc.
Busqueda UltimaBusqueda();
// Shows the result list modal; the code of the row chosen, "" when none.
QString ElegirResultado();

}  // namespace qolta
