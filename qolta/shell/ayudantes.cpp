/*
 * Implements the shared window helpers: small text and key conversions, combo-box type-ahead and
 * list checks that hand the work to the ui layer, the locale separators read and set through loc,
 * and the toolbar and status-bar builders. Most routines keep no state. TeclaAltAlSoltar is the
 * exception: it remembers one marked letter between a press and its release. The toolbar builders
 * fill a caller-owned QAction array from index 2, index 1 taking the separator, so
 * CargarImagenesBarra must run after CrearBarra has filled those slots. AutoFind catches ui errors
 * and reports them, while ObtenerCaminoCorto raises instead.
 */
#include "shell/ayudantes.h"

#include "grid/grilla.h"

#include "ado/connection.h"
#include "com/error.h"
#include "com/errors.h"
#include "locale/separadores.h"
#include "shell/iconos.h"
#include "shell/llenarcombo.h"
#include "shell/mensajeerror.h"
#include "ui/combo.h"
#include "ui/dtpicker.h"
#include "ui/formulario.h"
#include "ui/mensajes.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLabel>
#include <QLocale>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QRegularExpression>
#include <QTranslator>
#include <QToolBar>
#include <QToolButton>

namespace qolta {

void CentrarFormulario(QWidget& ventana) { ui::CentrarEnAreaDeTrabajo(ventana); }

bool FormularioCargado(const QString& nombre) {
    // Unlike the seam's own test, the name must match exactly, case included.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Only ui::Formulario windows count; other top-level widgets fail the cast and are
        // skipped.
        auto* f = qobject_cast<ui::Formulario*>(w);
        // A window counts only once Cargada() reports it loaded, so a window that is built but not
        // yet loaded under the right name gives false.
        if (f && f->Cargada() && f->objectName() == nombre) return true;
    }
    return false;
}

// Example: with limiteInferior 1 and the third button checked (i = 2), the result is 3; null
// entries are skipped but still take up an index.
std::int16_t OpcionSeleccionada(const QList<QAbstractButton*>& opciones, int limiteInferior) {
    for (int i = 0; i < opciones.size(); ++i)
        if (opciones[i] && opciones[i]->isChecked()) return std::int16_t(limiteInferior + i);
    return -1;
}

QString ComaPorPunto(const QString& texto) {
    QString t = texto;
    const int coma = t.indexOf(QLatin1Char(','));
    // Example: "12,5" becomes "12.5", ready for a SQL literal.
    if (coma >= 0) t[coma] = QLatin1Char('.');
    return t;
}

namespace {

// The decimal separator the number boxes and cells take (the program's comma).
char16_t SeparadorDecimal() {
    const QString sep = loc::DecimalSeparator();
    // An empty separator from loc falls back to the comma; only the first character of a longer
    // separator is used.
    return sep.isEmpty() ? u',' : sep.at(0).unicode();
}

}  // namespace

int TeclaDecimal(int c, bool aceptaMenos) {
    // A typed point is mapped before the test, so it passes as the separator; when the separator
    // is itself a point, nothing changes.
    if (c == '.') c = SeparadorDecimal();
    // Example with the comma separator: '7' gives '7', '.' gives ',', 'a' gives 0, and '-' gives
    // '-' only when aceptaMenos is set.
    if ((c >= '0' && c <= '9') || c == 8 || c == SeparadorDecimal() || (aceptaMenos && c == '-')) return c;
    return 0;
}

std::optional<double> LeerDecimalEscrito(const QString& texto) {
    const QString dec = QRegularExpression::escape(loc::DecimalSeparator());
    const QString mil = QRegularExpression::escape(loc::ThousandsSeparator());
    // Both separators are escaped above, so a point is literal. With "." for thousands and "," for
    // decimals the pattern takes "350", "1250,5" and "1.250,50", but not "350.50" (a group of two
    // digits after the point), "-5" or ",5": there is no sign and at least one digit before the
    // decimal part.
    const QRegularExpression forma(QStringLiteral("^(\\d+|\\d{1,3}(%1\\d{3})+)(%2\\d+)?$").arg(mil, dec));
    const QString t = texto.trimmed();
    // The text is trimmed first, so surrounding blanks are accepted; only text of that shape
    // reaches loc::ParseNumber.
    if (!forma.match(t).hasMatch()) return std::nullopt;
    return loc::ParseNumber(t);
}

void PonerTotal(QLineEdit& caja, const QString& texto, int largo) {
    // The limit is set before the text so Qt does not cut it. Example: a 4-character text in a box
    // of 10 leaves the limit at 10; a 12-character text widens it to 12.
    caja.setMaxLength(qMax(largo, int(texto.size())));
    caja.setText(texto);
}

bool FiltrarCajaDeRegistro(QLineEdit& caja, QEvent& evento, bool decimal) {
    if (evento.type() == QEvent::FocusIn) {
        // Queued so the select-all runs after this focus event and the box's own focus handling
        // are done; false lets the box still see the event.
        QMetaObject::invokeMethod(&caja, &QLineEdit::selectAll, Qt::QueuedConnection);
        return false;
    }
    if (evento.type() != QEvent::KeyPress) return false;
    const auto& tecla = static_cast<const QKeyEvent&>(evento);
    if ((tecla.key() == Qt::Key_Return || tecla.key() == Qt::Key_Enter) &&
        !(tecla.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
        // The Tab is sent to the box itself as a key press, so focus moves on as if Tab had been
        // typed, and the Enter is consumed.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(&caja, &tab);
        return true;
    }
    // Boxes that are not decimal take every other key unfiltered; a chord with Meta also passes.
    if (!decimal || (tecla.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) return false;
    const QString texto = tecla.text();
    if (texto.size() != 1 || !texto.at(0).isPrint()) return false;  // Backspace and keys that type nothing
    const int c = texto.at(0).unicode();
    // The key event cannot be rewritten, only passed or eaten, so a point is eaten even though
    // TeclaDecimal would map it. Example: '5' and ',' pass (false); 'x', '.' and '-' are eaten
    // (true).
    return c == '.' || TeclaDecimal(c, false) == 0;
}

int AutoFind(QComboBox& combo, int codigoTecla, bool limitarALista) {
    try {
        // An empty answer from the completion also gives 0, so the key is dropped.
        return ui::CompletarTecleado(combo, codigoTecla, limitarALista).value_or(0);
    } catch (const com::Error& e) {
        // A failing completion is reported and the key dropped, so the error never reaches the
        // combo's own handling.
        MostrarMensajeError(e, QStringLiteral("AutoFind"));
        return 0;
    }
}

int CaracterDe(const QKeyEvent& tecla) {
    if (tecla.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
    // Backspace is tested by key because its text is a control character, which the test below
    // would turn into 0.
    if (tecla.key() == Qt::Key_Backspace) return 8;
    const QString texto = tecla.text();
    if (texto.size() != 1) return 0;
    const char16_t c = texto.at(0).unicode();
    // Control characters below 32 and DEL (127) give 0, as does a key whose text holds more than
    // one character.
    return c < 32 || c == 127 ? 0 : c;
}

void SeleccionarContenidoEnCombo(QComboBox& combo, const QString& texto) {
    if (texto.isEmpty()) return;
    // Index -1 means no item matches, and the combo is left as it was.
    const int indice = ui::BuscarPrefijoTecleado(combo, texto);
    if (indice >= 0) SeleccionarElementoCBO(combo, indice);
}

bool TextoDeLaLista(QComboBox& combo, const QString& campo) {
    const QString texto = combo.currentText();
    if (texto.isEmpty()) return true;
    if (ui::ElementoNombrado(combo, texto) >= 0) {
        ui::AjustarALaLista(combo);
        return true;
    }
    ui::MsgBox(campo + QStringLiteral(" «") + texto + QStringLiteral("» no está en la lista.") + ui::vbCrLf +
                   QStringLiteral("Por favor elija un valor de la lista desplegable."),
               ui::vbInformation, QStringLiteral("Dato fuera de la lista"));
    combo.setFocus();
    return false;
}

bool EstablecerAnchoDropdown(QComboBox& combo, int anchoPixeles) {
    if (anchoPixeles < 0 || !combo.view()) return false;
    // Only the list view's minimum width is set, so the list can still be wider than asked; a
    // negative width or a combo without a view leaves it unchanged.
    combo.view()->setMinimumWidth(anchoPixeles);
    return true;
}

QString ObtenerConfiguracionRegional(int numero) {
    if (numero == LOCALE_SDECIMAL) return loc::DecimalSeparator();
    if (numero == LOCALE_STHOUSAND) return loc::ThousandsSeparator();
    // Any other number shows the message and gives an empty text.
    ui::MsgBox(QStringLiteral("No se pudo obtener la configuración deseada"), ui::vbOKOnly);
    return QString();
}

void EstablecerConfiguracionRegional(int numero, const QString& valor) {
    // An empty value is refused like an unknown number: the separator keeps its old value and the
    // same message is shown.
    if (numero == LOCALE_SDECIMAL && !valor.isEmpty()) {
        loc::SetDecimalSeparator(valor);
    } else if (numero == LOCALE_STHOUSAND && !valor.isEmpty()) {
        loc::SetThousandsSeparator(valor);
    } else {
        ui::MsgBox(QStringLiteral("No se pudo configurar la información del idioma."), ui::vbOKOnly);
    }
}

bool CargarTraduccionesQt() {
    // Parented to the application, so a loaded translator lives as long as it does; one that fails
    // to load is deleted at once.
    auto* traductor = new QTranslator(qApp);
    // Looked up in Qt's translations folder as "qtbase_" plus the es_AR locale's names, from the
    // most to the least specific.
    if (!traductor->load(QLocale(QLocale::Spanish, QLocale::Argentina), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traductor;
        return false;
    }
    // A file that loads but cannot be installed also gives false.
    return QCoreApplication::installTranslator(traductor);
}

QString NombreAbreviado(const QString& nombre, int largo) {
    // Example: with largo 5, "Comercial Norte" becomes "Comer..." (8 characters); a name of
    // exactly 5 characters stays as it is.
    return nombre.size() > largo ? nombre.left(largo) + QStringLiteral("...") : nombre;
}

QString ConBarraFinal(const QString& carpeta) {
    if (carpeta.endsWith(QLatin1Char('\\')) || carpeta.endsWith(QLatin1Char('/'))) return carpeta;
    // Either slash counts as a final separator, but a missing one is always added as a backslash:
    // "C:/datos" becomes "C:/datos\" and an empty text becomes "\".
    return carpeta + QLatin1Char('\\');
}

QString ObtenerCaminoCorto(const QString& camino) {
    // Existence is checked on the local form that ado::LocalPath gives, yet the path as given is
    // what comes back, cut at its first NUL; an empty path raises the same error as a missing
    // file.
    if (camino.isEmpty() || !QFileInfo::exists(ado::LocalPath(camino))) com::Raise(com::err::FileNotFound);
    return RecortarEnNulo(camino);
}

QString RecortarEnNulo(const QString& texto) {
    const int nulo = texto.indexOf(QChar(0));
    return nulo < 0 ? texto : texto.left(nulo);
}

void LetraDeVentana(QWidget& ventana) {
    QFont letra(QStringLiteral("Arial"));
    letra.setPointSizeF(8.25);
    ventana.setFont(letra);
}

void VentanaDeBordeFijo(QWidget& ventana, const QString& titulo) {
    // CustomizeWindowHint with only the title and close hints leaves out the minimise and maximise
    // boxes; the fixed-size hint keeps the border from resizing on Windows.
    ventana.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint);
    ventana.setWindowTitle(titulo);
    LetraDeVentana(ventana);
}

void RelojEnBarraDeEstado(QStatusBar& barra, bool conFecha) {
    auto* hora = new QLabel(&barra);
    hora->setObjectName(QStringLiteral("staHora"));
    barra.addPermanentWidget(hora);
    QLabel* fecha = nullptr;
    if (conFecha) {
        fecha = new QLabel(&barra);
        fecha->setObjectName(QStringLiteral("staFecha"));
        barra.addPermanentWidget(fecha);
    }
    // The labels and the timer are all children of the bar, so the clock stops and goes away with
    // it.
    auto poner = [hora, fecha] {
        hora->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")));
        if (fecha) fecha->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    };
    // Called once at once, so the bar shows the time before the first tick a second later.
    poner();
    auto* reloj = new QTimer(&barra);
    // The hour label is the connection's context: if it goes first, the slot is dropped.
    QObject::connect(reloj, &QTimer::timeout, hora, poner);
    // A one-second tick keeps the HH:mm text within a second of each minute's change.
    reloj->start(1000);
}

void CrearBarra(QToolBar& barra, QAction** botones, std::initializer_list<const char*> titulos,
                const std::function<void(int)>& alPulsar) {
    barra.setObjectName(QStringLiteral("tlb"));
    barra.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    barra.setIconSize(QSize(24, 24));
    // Slot 1 holds the separator, so the captions' buttons start at 2.
    botones[1] = barra.addSeparator();
    int indice = 2;
    for (const char* titulo : titulos) {
        QAction* boton = barra.addAction(QString::fromUtf8(titulo));
        boton->setObjectName(QStringLiteral("tlb%1").arg(indice));
        // The index is captured by value, so each action reports its own number; the bar is the
        // connection's context, so the connections end with it.
        QObject::connect(boton, &QAction::triggered, &barra, [alPulsar, indice] { alPulsar(indice); });
        botones[indice++] = boton;
    }
}

void CargarImagenesBarra(QAction** botones, std::initializer_list<const char*> imagenes) {
    int indice = 2;
    // Images are matched to slots in order from 2, so the list follows the captions' order, is no
    // longer than they are, and CrearBarra must have filled those slots first.
    for (const char* imagen : imagenes) botones[indice++]->setIcon(Icono(QLatin1String(imagen)));
}

void CrearBarraDeRegistro(QToolBar& barra, QAction* (&botones)[11], const std::function<void(int)>& alPulsar) {
    // Nine captions fill slots 2 to 10, which an array of 11 holds exactly.
    CrearBarra(barra, botones, {"Nuevo", "Guardar", "Modificar", "Eliminar", "Cancelar", "Buscar", "Imprimir", "Ayuda", "Salir"},
               alPulsar);
}

void CargarImagenesBarraDeRegistro(QAction* (&botones)[11]) {
    // The image names follow the captions' order in CrearBarraDeRegistro, one image per button.
    CargarImagenesBarra(botones, {"nuevo", "guardar", "modificar", "eliminar", "cancelar", "buscar", "imprimir", "ayuda", "salir"});
}

QAction* AgregarBotonConLetra(QToolBar& barra, const QIcon& icono, const QString& texto) {
    QAction* accion = barra.addAction(icono, texto);
    // An explicit icon text keeps its "&", which the button underlines.
    accion->setIconText(texto);
    // When the bar gives no tool button for the action, the shortcut is left alone.
    if (auto* boton = qobject_cast<QToolButton*>(barra.widgetForAction(accion))) {
        // The button takes the letter as a shortcut again whenever the action
        // changes; it is dropped after each change.
        const auto sinAtajo = [boton] { boton->setShortcut(QKeySequence()); };
        sinAtajo();
        QObject::connect(accion, &QAction::changed, boton, sinAtajo);
    }
    return accion;
}

bool TeclaAltAlSoltar::Presion(const QKeyEvent& evento) {
    const QChar letra = ui::TeclaAlt(evento);
    // A key that is not Alt+letter leaves any letter already marked as it was.
    if (letra.isNull()) return false;
    // Auto-repeats still answer true, so a held Alt+letter keeps being kept from the field, but
    // only the first press sets the mark.
    if (!evento.isAutoRepeat()) {
        tecla_ = evento.key();
        letra_ = letra;
    }
    return true;
}

QChar TeclaAltAlSoltar::Liberacion(const QKeyEvent& evento) {
    // A release of another key, a repeated release, or a release with nothing marked gives a null
    // character.
    if (tecla_ == 0 || evento.key() != tecla_ || evento.isAutoRepeat()) return {};
    // Clearing the mark makes one press act only once, even if the key is released again.
    tecla_ = 0;
    return letra_;
}

void AgregarColumnasDeLectura(grid::Grilla& grilla, std::initializer_list<ColumnaDeLectura> columnas) {
    for (const ColumnaDeLectura& c : columnas) {
        // The key is read as Latin-1 and the caption as UTF-8, so captions may carry accents such
        // as "Descripción"; columns are appended after the existing ones, in the order given.
        grid::Column& col = grilla.Columns().Add(QLatin1String(c.clave));
        col.SetCaption(QString::fromUtf8(c.titulo));
        col.SetDataType(c.tipo);
        col.SetWidth(c.ancho);
        col.SetReadOnly(true);
    }
    // The whole grid is made non-editable after the loop, on top of each column's read-only flag.
    grilla.SetEditable(false);
}

bool FechaTecleadaCorrecta(ui::DTPicker& fecha) {
    // TerminarTecleo ends the typing and tells whether the date exists; only a refusal shows the
    // notice.
    if (fecha.TerminarTecleo()) return true;
    ui::MsgBox(QStringLiteral("La fecha ingresada no existe.") + ui::vbCrLf +
                   QStringLiteral("Por favor ingrese nuevamente la fecha."),
               ui::vbInformation, QStringLiteral("Fecha incorrecta"));
    fecha.setFocus();
    return false;
}

}  // namespace qolta
