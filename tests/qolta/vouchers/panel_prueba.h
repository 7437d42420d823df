#pragma once
// The voucher entry panel driven through its controls, as a user does: keys
// typed where the focus is, boxes replaced, the voucher type chosen, cells of
// the amount grid clicked, typed into and picked from; and a company of the
// tests' own made current in the main window, with its stored amount rows.

#include "app/frmprincipal.h"
#include "qolta/shell/ventana_empresas.h"
#include "com/variant.h"
#include "ui/ventana.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <Qt>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

class QLineEdit;
class QTableView;
class QWidget;
namespace grid {
class Grilla;
}
namespace qolta {
class PanelIVACompras;
class VentanaIVA;
}  // namespace qolta
namespace ui {
class Guion;
}

namespace prueba {

// The shared search prompt's step: the text typed with that kind, then the
// search button; an empty text leaves the prompt with Esc.
std::function<void(QWidget&)> Pedir(const QString& texto, int tipo);
// The script showed one box only: that text and caption, with the
// information icon (a refusal of a panel's own).
void UnAviso(const ui::Guion& guion, const QString& texto, const QString& titulo);
// The notice of work refused while another program uses the company of the
// tests (title "Empresa en uso").
QString EmpresaEnUso();
// The rows of a search-result grid: data columns 1 and 2 joined by '|'.
QStringList FilasDeBusqueda(grid::Grilla& grilla);

// A grid on screen driven as a user does: a click on a cell; keys typed into
// it where the focus is (the first key opens its editor), and Enter to
// accept.
void ClicEnCelda(grid::Grilla& g, int fila, int col);
void EscribirEnCelda(grid::Grilla& g, int fila, int col, const QString& texto);
// Opens a list cell (F2), drops its list down (Alt+Down) and picks the entry
// with the list's keys and Enter, which closes the list; a choice that waits
// in the editor is accepted with Enter. The list is then closed and the
// keyboard back in the window, as for a user.
void ElegirEnCelda(grid::Grilla& g, int fila, int col, const QString& texto);
// The same for a value the cell refuses: after Enter the cell is still open,
// and Esc leaves it as it was.
void EscribirRechazadoEnCelda(grid::Grilla& g, int fila, int col, const QString& texto);
void ElegirRechazadoEnCelda(grid::Grilla& g, int fila, int col, const QString& texto);
// As a user who drops what the cell refused: typed (or picked) and Enter;
// when the cell stays open, Esc. True when the cell took it.
bool EscribirOSoltarEnCelda(grid::Grilla& g, int fila, int col, const QString& texto);
bool ElegirOSoltarEnCelda(grid::Grilla& g, int fila, int col, const QString& texto);
// A grid's rows as the texts of their first columns' values joined by '|'.
QStringList FilasComoTexto(grid::Grilla& g, int columnas);

// A search through the prompt, and the grid's rows it gives.
struct CasoDeBusqueda {
    const char* texto;
    int tipo;
    QStringList filas;
};
// Each case searched through the prompt of that caption (`buscar` starts the
// search, `filas` reads the grid), then an exact search for `inexistente`:
// the error reporter's notice, and the grid as the last case left it.
void ComprobarBusquedas(std::initializer_list<CasoDeBusqueda> casos, const QString& titulo, const QString& inexistente,
                        const std::function<void()>& buscar, const std::function<QStringList()>& filas);

class PanelDePrueba {
protected:
    PanelDePrueba();
    ~PanelDePrueba();

    // A panel of the book on screen, with an entry opened (action 0).
    qolta::PanelIVACompras& Abrir(bool compra);

    QWidget* Foco() const;
    // Keys typed where the focus is, one after the other.
    void Teclear(const QString& texto);
    void Tecla(Qt::Key tecla, Qt::KeyboardModifiers mods = {});
    // Replaces a box's text as a user does: into the box (which selects its
    // text), Backspace, the new text, then Tab to leave it.
    void Reemplazar(QLineEdit* caja, const QString& texto);
    // Into the box, its text replaced by one the keys could not type, and out
    // to the number box.
    void Poner(QLineEdit* caja, const QString& texto);
    // Chooses a voucher type by typing the start of its description, coming
    // from the letter box.
    void ElegirTipo(const QString& comienzo);
    // The same, from the letter box or straight into the list, and the
    // chosen type must start with what was typed.
    void ElegirTipoExistente(const QString& comienzo, bool desdeLaLetra = true);

    QTableView* Vista() const;
    grid::Grilla& Grilla() const;
    void ClicEnCelda(int fila, int col);
    // Types into a cell (the first key opens its editor) and Enter accepts.
    void EscribirCelda(int fila, int col, const QString& texto);
    // Picks the entry of a list cell as ElegirEnCelda above.
    void ElegirEnCelda(int fila, int col, const QString& texto);
    com::Variant Valor(int fila, int col) const;
    // The grid's rows as the texts of their first columns joined by '|'.
    QStringList FilasComoTexto(int columnas) const;

    std::unique_ptr<qolta::PanelIVACompras> panel;
};

// An amount row as it is stored.
struct ImporteGuardado {
    double importe = 0;
    QString cuenta;
    double ivaInscripto = 0, ivaNoInscripto = 0;
    QString tipo;
    long factura = 0;
    bool operator==(const ImporteGuardado&) const = default;
};
std::ostream& operator<<(std::ostream& os, const ImporteGuardado& i);

// A voucher header as it is stored (a sale has no dispatch number).
struct CabeceraGuardada {
    long tipo = 0;
    QDate fecha;
    QString numero;
    long contraparte = 0;
    double impuestoInterno = 0;
    QString cuentaInterno;
    double ivaPercepcion = 0;
    QString cuentaPercepcion, periodo, despacho;
    long id = 0;
    bool operator==(const CabeceraGuardada&) const = default;
};
std::ostream& operator<<(std::ostream& os, const CabeceraGuardada& c);


// The office's conditions that stop a write on the company (EmpresaEnVentana::Hacer).
enum class CondicionDeOficina { SinPermiso, SoloLectura, OtroPrograma };
// Its name, for the tables of cases.
const char* NombreDe(CondicionDeOficina condicion);

// The main window on the tests' program folder with a company of its own.
class EmpresaEnVentana : public VentanaEmpresas {
protected:
    // The company 1 of that name, with a valid CUIT, made current.
    void ElegirEmpresa(const QString& nombre = QStringLiteral("Empresa de Prueba SA"));
    // The separators an office in Argentina types with (',' for decimals,
    // '.' for thousands), then that company made current.
    void ElegirEmpresaConComaDecimal();
    // The company's VAT position and rates, changed in the master database
    // and read again by the main window.
    void PosicionDeLaEmpresa(int posicion, double inscripto = 21, double noInscripto = 10.5);
    // Runs a statement on the company connection.
    void Ejecutar(const QString& jet);
    // Runs a statement on a connection of its own to the company's file, as
    // another desk of the office does.
    void EnOtroEscritorio(const QString& jet);
    // Another desk in the middle of a write on the company's file: a
    // connection of its own inside a transaction that has written, held until
    // the object returned ends. The company connection meanwhile waits for no
    // lock, so a refused write is refused at once.
    std::shared_ptr<void> OtroEscritorioEscribiendo();
    // The office's conditions on the company while it stays current and
    // open: its folder without write permission, its folder's disk turned
    // read-only (only in a process that CorrerEnMontajePropio started), and
    // another program in the middle of a write on its file (as
    // OtroEscritorioEscribiendo).
    // Makes the condition until the object returned ends; null when it
    // cannot be made here, with the reason in `porQueNo`.
    std::shared_ptr<void> Hacer(CondicionDeOficina condicion, QString* porQueNo);
    // The one box shown under the condition: its title, the file and (for
    // the folder's conditions) the folder named, and no program fault.
    void ComprobarAviso(const ui::Guion& guion, CondicionDeOficina condicion);
    // Inserts each row of values into the table and columns named.
    void Sembrar(const char* columnas, std::initializer_list<const char*> filas);
    // The amount rows of the book, in the order they were stored.
    std::vector<ImporteGuardado> Importes(bool compra);
    // The headers of the book, in the order they were stored.
    std::vector<CabeceraGuardada> Cabeceras(bool compra);
    // The VAT window of the book opened from the main window's toolbar, with
    // that item of its list bar chosen.
    qolta::VentanaIVA& AbrirLibro(bool compras, int item);
    // Unloads both VAT windows and the search prompt.
    static void CerrarVentanasIVA();

    // Puts the company's folder on a small file system of its own, mounted
    // over it, and fills that disk up to its last byte; the company stays
    // current and open. Only in a process that CorrerEnMontajePropio started
    // (nothing is mounted anywhere else): false there. The file system goes
    // with the test.
    bool EmpresaEnDiscoLleno();
    // Frees the disk that EmpresaEnDiscoLleno filled.
    void LiberarDisco();
    ~EmpresaEnVentana() override;

private:
    QString montado_, relleno_;
};

// Runs the tests of this executable that the filter names (disabled ones
// too) in a child process with a mount namespace of its own, where
// EmpresaEnDiscoLleno can mount; the test fails with the child's output
// when one of them fails, and is skipped where the system allows no such
// namespace.
void CorrerEnMontajePropio(const QString& filtro);

// The company made current (open period 03-2024) and one window of the
// program on it, unloaded after each test.
template <class V>
class VentanaDeEmpresa : public EmpresaEnVentana {
protected:
    void SetUp() override {
        VentanaEmpresas::SetUp();
        ElegirEmpresa();
        ASSERT_EQ(ui::Ventana<qolta::frmPrincipal>::Instancia().PeriodoEmpresa(), QStringLiteral("03-2024"));
    }
    void TearDown() override {
        ui::Ventana<V>::Descargar();
        VentanaEmpresas::TearDown();
    }
    V& Ventana() { return ui::Ventana<V>::Instancia(); }
};

// The company made current and an entry panel to drive.
class PanelEnVentana : public EmpresaEnVentana, public PanelDePrueba {
protected:
    void TearDown() override;
    using PanelDePrueba::Abrir;
};

}  // namespace prueba
