#pragma once
// Message and input boxes, modal show, folder choice and help pages, with the
// platform's style numbers and results. Each call goes through the current
// presenter (ui/presentador.h): real Qt dialogs in the program, a script in
// tests (ui/guion.h).

#include <QString>

class QWidget;

namespace ui {

// Buttons of a message box (style & 7).
inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbAbortRetryIgnore = 2;
inline constexpr int vbYesNoCancel = 3;
inline constexpr int vbYesNo = 4;
inline constexpr int vbRetryCancel = 5;
// Icons (style & 112).
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;
// Default button (style & 768).
inline constexpr int vbDefaultButton1 = 0;
inline constexpr int vbDefaultButton2 = 256;
inline constexpr int vbDefaultButton3 = 512;

// Results.
inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

// The platform's line break inside a message text.
inline const QString vbCrLf = QStringLiteral("\r\n");

// The title of boxes that are given none ("QOLTA" unless changed).
QString TituloPrograma();
void SetTituloPrograma(const QString& titulo);

// The program's main window, over which boxes, dialogs and previews open;
// until one is set (or once it is destroyed), the active window, if any.
QWidget* VentanaPrincipal();
void SetVentanaPrincipal(QWidget* ventana);

// A modal message box; returns the result of the button pressed. An empty
// title shows the program's title.
int MsgBox(const QString& prompt, int estilo = vbOKOnly, const QString& titulo = {});

// A modal input box; the text typed, "" when cancelled.
QString InputBox(const QString& prompt, const QString& titulo = {}, const QString& predeterminado = {});

// Shows the window modal and returns when it hides or is unloaded, with the
// window's result (ui::Formulario::Resultado, QDialog::result, else 0).
int MostrarModal(QWidget& ventana);

// A folder chosen by the user, "" when cancelled.
QString ElegirCarpeta(const QString& titulo, const QString& inicial = {});

// Opens the help page "<program folder>/ayuda/<pagina>.html" at the anchor.
// The page may be given with ".html" and with "#anchor"; an empty page opens
// the help's start page ("index.html").
void MostrarAyuda(const QString& pagina, const QString& ancla = {});
// Opens a file the program wrote (a spreadsheet export) with the desktop's
// application for its kind; when none can, says where the file is.
void AbrirDocumento(const QString& ruta);

// Where help pages are looked for ("<program folder>/ayuda" unless changed).
QString CarpetaAyuda();
void SetCarpetaAyuda(const QString& carpeta);

}  // namespace ui
