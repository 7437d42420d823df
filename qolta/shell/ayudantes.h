#pragma once
// The small helper routines every window uses: window centring and the
// loaded-window test, the selected option of an option-button array, a
// number's decimal comma turned into a point for SQL, type-ahead in combo
// boxes, the process's separators, and file-path helpers.

#include "com/variant.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>

class QAbstractButton;
class QAction;
class QComboBox;
class QEvent;
class QIcon;
class QKeyEvent;
class QStatusBar;
class QLineEdit;
class QToolBar;
class QWidget;
namespace grid {
class Grilla;
}
namespace ui {
class DTPicker;
}

namespace qolta {

// Centres the window in the desktop work area; nothing when there is none.
void CentrarFormulario(QWidget& ventana);
// True when a loaded window has exactly that name (case counts).
bool FormularioCargado(const QString& nombre);
// Index from the lower bound of the first checked button; -1 when none.
std::int16_t OpcionSeleccionada(const QList<QAbstractButton*>& opciones, int limiteInferior = 0);
// The first "," of a number's text becomes "."; further commas stay.
QString ComaPorPunto(const QString& texto);

// A key typed into a decimal number box or cell: '.' becomes the decimal
// comma; then digits, Backspace (8), the comma and, when allowed, '-' pass.
// The key to deliver, 0 to drop it.
int TeclaDecimal(int c, bool aceptaMenos);
// A decimal number as typed: digits with an optional decimal comma, the
// thousands grouped by points in threes or not grouped at all ("1.250,50",
// "1250,5", "350"). A point that cannot be a thousands point ("350.50") makes
// the text no number: read either way it would be a hundred times off.
std::optional<double> LeerDecimalEscrito(const QString& texto);

// The keys of a record panel's text box, for the panel's event filter: focus
// selects the box's whole text; a plain Enter sends Tab, so the focus moves
// on; a decimal box types only digits, Backspace and the decimal comma (a
// point is dropped). Ctrl and Alt chords pass (paste, the host's keys): a
// pasted number is checked where it is read. True when the event is used up.
bool FiltrarCajaDeRegistro(QLineEdit& caja, QEvent& evento, bool decimal = false);
// A value the program writes into a box that takes at most `largo` typed
// characters (a total, a code it proposes or read): the box shows it whole,
// its limit widened to the text when the text is longer. Qt cuts a text set
// beyond the limit, and a cut total ("$ 4.242.827," for "$ 4.242.827,48") or
// code ("10000" for 100000) is a wrong value, read back or not.
void PonerTotal(QLineEdit& caja, const QString& texto, int largo);
// The characters a customer's or supplier's code box takes typed: every
// code the program can store (a 32-bit key, the highest plus one when a new
// one is proposed), so a code typed is never cut to name another.
inline constexpr int kLargoCodigoContraparte = 10;

// Type-ahead for a combo box's key-press handler: gives the key code to
// deliver (0 drops it). Backspace and every key that types a character
// (accented letters and ñ too) complete against the items' beginnings
// without regard to case or accents (ui::CompletarTecleado); control keys
// are dropped. Errors go to the error reporter with the tag "AutoFind".
int AutoFind(QComboBox& combo, int codigoTecla, bool limitarALista);
// The character code a key types, as the key-press handlers see it: 8 for
// Backspace; 0 for keys that type nothing and for Ctrl, Alt and Meta chords
// (paste, the windows' own keys).
int CaracterDe(const QKeyEvent& tecla);
// Selects the first item that begins with the text (case and accents aside);
// "" or no match changes nothing.
void SeleccionarContenidoEnCombo(QComboBox& combo, const QString& texto);
// Before a save reads a combo whose value must be one of its items: a text
// that names an item (case and accents aside) chooses it, and an empty text
// passes (whether the field is required is the caller's check). Any other
// text is refused: the user is told the field (`campo`, with its article:
// "La provincia") and the text, and to choose from the list; the focus goes
// to the combo and the answer is false, so that nothing is stored.
bool TextoDeLaLista(QComboBox& combo, const QString& campo);
// Width in pixels of the combo's drop-down list; false when it is refused.
bool EstablecerAnchoDropdown(QComboBox& combo, int anchoPixeles);

// Before a window uses a date picker's date: a date still being typed into
// it is ended, and one that does not exist is refused with a notice, the
// picker back at its date and the focus in it. False when refused: the
// action that wanted the date does nothing.
bool FechaTecleadaCorrecta(ui::DTPicker& fecha);

// The process's locale values 14 (decimal separator) and 15 (thousands
// separator). Setting them changes this process only, never the desktop's
// settings. Another number is refused with the message the program shows.
inline constexpr int LOCALE_SDECIMAL = 14;
inline constexpr int LOCALE_STHOUSAND = 15;
QString ObtenerConfiguracionRegional(int numero);
void EstablecerConfiguracionRegional(int numero, const QString& valor);

// Installs Qt's own Spanish translations (the standard file, print and
// colour dialogs, the texts of the grids' and editors' context menus); false
// when they are not installed on this machine, which leaves them in English.
bool CargarTraduccionesQt();

// A name cut to `largo` characters followed by "..." when it is longer
// (window captions that name the current company).
QString NombreAbreviado(const QString& nombre, int largo);

// A folder text with the "\" the program appends to folders before a file
// name (nothing added when it already ends in a separator).
QString ConBarraFinal(const QString& carpeta);

// This system has no short path names: an existing path comes back as it
// was given; a missing one raises 53 (file not found).
QString ObtenerCaminoCorto(const QString& camino);
// The text before the first NUL character (the whole text when it has none).
QString RecortarEnNulo(const QString& texto);
inline QString TextoHastaNulo(const QString& texto) { return RecortarEnNulo(texto); }

// The windows' letter, Arial 8.25.
void LetraDeVentana(QWidget& ventana);
// A fixed-border window with its title and only a close box, in the
// windows' letter (the postal-code, period and per-account windows).
void VentanaDeBordeFijo(QWidget& ventana, const QString& titulo);

// The clock of a window's status bar: the time ("staHora") and, when asked,
// the date ("staFecha"), kept current while the bar lives.
void RelojEnBarraDeEstado(QStatusBar& barra, bool conFecha);

// A window's toolbar: button 1 an empty spacer, then one button per caption
// as buttons 2, 3, ... (named "tlb2", ...), each calling `alPulsar` with its
// index. `botones` holds room for two more than the captions; [0] stays null.
void CrearBarra(QToolBar& barra, QAction** botones, std::initializer_list<const char*> titulos,
                const std::function<void(int)>& alPulsar);
// Their images, by icon name, for buttons 2, 3, ...
void CargarImagenesBarra(QAction** botones, std::initializer_list<const char*> imagenes);

// The toolbar of the record windows: button 1 an empty spacer, then "Nuevo",
// "Guardar", "Modificar", "Eliminar", "Cancelar", "Buscar", "Imprimir",
// "Ayuda" and "Salir" as buttons 2 to 10 (named "tlb2" ... "tlb10"), each
// calling `alPulsar` with its index. botones[0] stays null.
void CrearBarraDeRegistro(QToolBar& barra, QAction* (&botones)[11], const std::function<void(int)>& alPulsar);
// Their images, given at the window's load: "nuevo" ... "salir".
void CargarImagenesBarraDeRegistro(QAction* (&botones)[11]);

// A toolbar button whose caption shows its Alt letter underlined ("&Salir"):
// the window's own key handler (TeclaAltAlSoltar) acts on the letter, so the
// button takes no shortcut of its own that would act a second time.
QAction* AgregarBotonConLetra(QToolBar& barra, const QIcon& icono, const QString& texto);

// Alt+letter acted on when the letter is let go, as the windows' key-up
// handlers do, whether Alt was let go before or after the letter.
class TeclaAltAlSoltar {
public:
    // A key press: true when it is Alt+letter (the window keeps it from the
    // focused field); it marks the letter. Auto-repeats mark nothing.
    bool Presion(const QKeyEvent& evento);
    // A key release: the letter that its press marked (upper case), else a
    // null character.
    QChar Liberacion(const QKeyEvent& evento);

private:
    int tecla_ = 0;
    QChar letra_;
};

// The data columns of a listing grid, appended after its heading column, all
// read-only; the grid is made not editable.
struct ColumnaDeLectura {
    const char* clave;
    const char* titulo;
    com::VarType tipo;
    int ancho;
};
void AgregarColumnasDeLectura(grid::Grilla& grilla, std::initializer_list<ColumnaDeLectura> columnas);

}  // namespace qolta
