#include "ui/dtpicker.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace ui {

namespace {
const QString kFechaCorta = QStringLiteral("dd/MM/yyyy");

bool EsSeparador(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.'); }

// The one character a key types, when it types one without Ctrl, Alt or Meta.
QChar CaracterDe(const QKeyEvent& evento) {
    if (evento.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return {};
    const QString texto = evento.text();
    return texto.size() == 1 ? texto.at(0) : QChar();
}

bool EsSoloModificador(int tecla) {
    return tecla == Qt::Key_Shift || tecla == Qt::Key_Control || tecla == Qt::Key_Alt || tecla == Qt::Key_Meta ||
           tecla == Qt::Key_AltGr;
}
}  // namespace

DTPicker::DTPicker(QWidget* parent) : QDateEdit(QDate::currentDate(), parent) {
    setDateRange(MinDate(), MaxDate());
    SetCustomFormat({});
    lineEdit()->installEventFilter(this);
}

void DTPicker::SetCustomFormat(const QString& formato) {
    TerminarTecleo();
    formato_ = formato;
    const QString efectivo = formato.isEmpty() ? kFechaCorta : formato;
    setDisplayFormat(efectivo);
    // The calendar only where a day can be picked.
    setCalendarPopup(efectivo.contains(QLatin1Char('d')));
    AnalizarFormato();
}

void DTPicker::AnalizarFormato() {
    partes_.clear();
    literales_ = QStringList{QString()};
    const QString f = displayFormat();
    int posicion = 0;
    for (int i = 0; i < f.size();) {
        const QChar c = f.at(i);
        int j = i;
        while (j < f.size() && f.at(j) == c) ++j;
        const int largo = j - i;
        const bool letra = c.isLetter() || c == QLatin1Char('\'');
        if (!letra) {
            literales_.last() += f.mid(i, largo);
        } else if ((c == QLatin1Char('d') && largo == 2) || (c == QLatin1Char('M') && largo == 2) ||
                   (c == QLatin1Char('y') && largo == 4)) {
            partes_.append({c, largo, c == QLatin1Char('d') ? 31 : c == QLatin1Char('M') ? 12 : 9999,
                            posicion + int(literales_.last().size())});
            posicion = partes_.last().posicion + largo;
            literales_.append(QString());
        } else {
            // A part this reading does not know: the date edit types the format.
            partes_.clear();
            literales_.clear();
            return;
        }
        i = j;
    }
}

// ---- the value ---------------------------------------------------------------

com::DateTime DTPicker::Value() const {
    // No reader gets a date other than the one on screen.
    const_cast<DTPicker*>(this)->TerminarTecleo();
    return com::DateTime(date());
}

void DTPicker::SetValue(const com::DateTime& valor) {
    Descartar();
    setDate(valor.Date());
}

bool DTPicker::SetText(const QString& texto) {
    const std::optional<com::DateTime> fecha = com::DateTime::Parse(texto.trimmed());
    if (!fecha || fecha->Date() < MinDate() || fecha->Date() > MaxDate())
        return false;
    Descartar();
    setDate(fecha->Date());
    return true;
}

// ---- reading what is typed -----------------------------------------------------

DTPicker::Lectura DTPicker::Leer(const QString& teclas, int inicio) const {
    const int n = int(partes_.size());
    Lectura l;
    for (int i = 0; i < n; ++i) l.cifras.append(QString());
    int i = inicio;
    // The part before moved on by itself when it filled: the separator typed
    // after it is that move already, not one more.
    bool pasoSola = false;
    for (const QChar c : teclas) {
        if (c.isDigit()) {
            if (i >= n) return {};
            QString& cifras = l.cifras[i];
            cifras += c;
            const int valor = cifras.toInt();
            if (valor > partes_[i].maximo || (cifras.size() == partes_[i].ancho && valor == 0)) return {};
            pasoSola = cifras.size() == partes_[i].ancho || valor * 10 > partes_[i].maximo;
            if (pasoSola) ++i;
        } else if (pasoSola) {
            pasoSola = false;
        } else if (i < n && !l.cifras[i].isEmpty()) {
            if (l.cifras[i].toInt() == 0) return {};
            ++i;
        }
    }
    l.valida = true;
    l.siguiente = i;
    return l;
}

QStringList DTPicker::Cifras() const {
    QStringList cifras = tecleo_.previas;
    for (int i = 0; i < cifras.size(); ++i)
        if (!tecleo_.lectura.cifras[i].isEmpty()) cifras[i] = tecleo_.lectura.cifras[i];
    return cifras;
}

std::optional<QDate> DTPicker::Componer(const QStringList& cifras) const {
    const QDate& a = tecleo_.anterior;
    int dia = a.day(), mes = a.month(), año = a.year();
    bool conDia = false;
    for (int i = 0; i < partes_.size(); ++i) {
        const QChar letra = partes_[i].letra;
        conDia = conDia || letra == QLatin1Char('d');
        if (cifras[i].isEmpty()) continue;
        const int valor = cifras[i].toInt();
        (letra == QLatin1Char('d') ? dia : letra == QLatin1Char('M') ? mes : año) = valor;
    }
    // A picker of months keeps the day it holds where the month has it; the
    // day is no part typed.
    if (!conDia && QDate::isValid(año, mes, 1)) dia = std::min(dia, QDate(año, mes, 1).daysInMonth());
    const QDate fecha(año, mes, dia);
    if (!fecha.isValid() || fecha < minimumDate() || fecha > maximumDate()) return std::nullopt;
    return fecha;
}

QString DTPicker::TextoDe(const QStringList& cifras) const {
    const QDate& a = tecleo_.anterior;
    QString texto = literales_.first();
    for (int i = 0; i < partes_.size(); ++i) {
        const Parte& p = partes_[i];
        const int valor = p.letra == QLatin1Char('d') ? a.day() : p.letra == QLatin1Char('M') ? a.month() : a.year();
        const QString parte = cifras[i].isEmpty() ? QString::number(valor) : cifras[i];
        texto += parte.rightJustified(p.ancho, QLatin1Char('0')) + literales_[i + 1];
    }
    return texto;
}

// ---- typing ----------------------------------------------------------------------

bool DTPicker::TecleoVigente() {
    // Anything that put another text in the box (a date set, the calendar)
    // ended the typing.
    if (tecleo_.activo && lineEdit()->text() != tecleo_.mostrado) Descartar();
    return tecleo_.activo;
}

bool DTPicker::TeclearCaracter(QChar caracter) {
    if (!TecleoVigente()) {
        if (!caracter.isDigit()) return true;  // a separator before any digit moves nothing
        tecleo_.activo = true;
        tecleo_.anterior = date();
        tecleo_.previas.clear();
        for (int i = 0; i < partes_.size(); ++i) tecleo_.previas.append(QString());
        tecleo_.inicio = std::max(0, currentSectionIndex());
        tecleo_.teclas.clear();
        tecleo_.lectura = Leer({}, tecleo_.inicio);
    }
    const QString teclas = tecleo_.teclas + caracter;
    Lectura l = Leer(teclas, tecleo_.inicio);
    int inicio = tecleo_.inicio;
    if (!l.valida && inicio > 0) {
        // More than the parts from the caret's on take, or no value there:
        // a whole date typed from the caret's part.
        l = Leer(teclas, 0);
        inicio = 0;
    }
    if (!l.valida) {
        QApplication::beep();
        return false;
    }
    tecleo_.teclas = teclas;
    tecleo_.inicio = inicio;
    tecleo_.lectura = l;
    Mostrar();
    // A whole date typed from the first part that does not exist: a beep
    // says so at once. It stays shown, to be corrected, and is refused when
    // the box is left or its date wanted (TerminarTecleo).
    if (inicio == 0 && l.siguiente >= partes_.size() && !Componer(Cifras())) QApplication::beep();
    return true;
}

void DTPicker::Mostrar() {
    const QStringList cifras = Cifras();
    // The value follows a typed date that exists at once.
    if (const std::optional<QDate> fecha = Componer(cifras)) setDate(*fecha);
    // The date edit would read a text of a date that does not exist as
    // another date: it does not read the typed one (see validate).
    tecleo_.mostrado = TextoDe(cifras);
    const QSignalBlocker bloqueo(lineEdit());
    lineEdit()->setText(tecleo_.mostrado);
    SeleccionarParte(ParteActual());
}

int DTPicker::ParteActual() const {
    return std::min(tecleo_.lectura.siguiente, int(partes_.size()) - 1);
}

void DTPicker::SeleccionarParte(int parte) {
    const QSignalBlocker bloqueo(lineEdit());
    const Parte& p = partes_[parte];
    if (tecleo_.lectura.siguiente >= partes_.size())
        lineEdit()->setCursorPosition(p.posicion + p.ancho);
    else if (tecleo_.lectura.cifras[parte].isEmpty())
        lineEdit()->setSelection(p.posicion, p.ancho);
    else
        lineEdit()->setCursorPosition(p.posicion + p.ancho);
}

void DTPicker::NuevaCorrida(int parte) {
    tecleo_.previas = Cifras();
    tecleo_.inicio = parte;
    tecleo_.teclas.clear();
    tecleo_.lectura = Leer({}, parte);
    SeleccionarParte(parte);
}

int DTPicker::ParteEn(int posicion) const {
    for (int i = 0; i < partes_.size(); ++i)
        if (posicion <= partes_[i].posicion + partes_[i].ancho) return i;
    return int(partes_.size()) - 1;
}

QValidator::State DTPicker::validate(QString& texto, int& posicion) const {
    if (partes_.isEmpty()) return QDateEdit::validate(texto, posicion);
    if (tecleo_.activo && texto == tecleo_.mostrado)
        return Componer(Cifras()) ? QValidator::Acceptable : QValidator::Intermediate;
    // A text put in otherwise (pasted) that the date edit would correct into
    // another date is refused as it stands.
    QString leido = texto;
    const QValidator::State estado = QDateEdit::validate(leido, posicion);
    return leido == texto ? estado : QValidator::Invalid;
}

void DTPicker::fixup(QString& texto) const {
    // A text that is no date is not made into one: the picker keeps its date.
    if (partes_.isEmpty()) QDateEdit::fixup(texto);
}

bool DTPicker::TecleoPendiente() const {
    return tecleo_.activo && lineEdit()->text() == tecleo_.mostrado && !Componer(Cifras());
}

bool DTPicker::TerminarTecleo() {
    if (!TecleoVigente()) return true;
    const std::optional<QDate> fecha = Componer(Cifras());
    // The caret stays in the part typed; after a refusal it goes back to
    // where the typing began, to type the date again.
    const int parte = fecha ? ParteActual() : tecleo_.inicio;
    const QDate anterior = tecleo_.anterior;
    Descartar();
    if (fecha) {
        setDate(*fecha);
    } else {
        QApplication::beep();
        setDate(anterior);
    }
    lineEdit()->setText(textFromDateTime(dateTime()));
    setCurrentSectionIndex(parte);
    setSelectedSection(currentSection());
    return fecha.has_value();
}

// ---- events ------------------------------------------------------------------------

void DTPicker::keyPressEvent(QKeyEvent* evento) {
    if (partes_.isEmpty()) {
        QDateEdit::keyPressEvent(evento);
        return;
    }
    const QChar c = CaracterDe(*evento);
    if (!c.isNull() && (c.isDigit() || EsSeparador(c))) {
        TeclearCaracter(c);
        evento->accept();
        return;
    }
    if (TecleoVigente() && !EsSoloModificador(evento->key())) {
        const bool sinModificadores =
            (evento->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) == Qt::NoModifier;
        const int n = int(partes_.size());
        switch (sinModificadores ? evento->key() : 0) {
            case Qt::Key_Backspace:
                if (!tecleo_.teclas.isEmpty()) {
                    tecleo_.teclas.chop(1);
                    tecleo_.lectura = Leer(tecleo_.teclas, tecleo_.inicio);
                    Mostrar();
                }
                evento->accept();
                return;
            case Qt::Key_Left: NuevaCorrida(std::max(0, ParteActual() - 1)); evento->accept(); return;
            case Qt::Key_Right: NuevaCorrida(std::min(n - 1, ParteActual() + 1)); evento->accept(); return;
            case Qt::Key_Home: NuevaCorrida(0); evento->accept(); return;
            case Qt::Key_End: NuevaCorrida(n - 1); evento->accept(); return;
            default:
                // Any other key works on the date: the typing ends first. A
                // date refused is all that key does (an Enter pressed on it
                // does not go on to a default button with the old date).
                if (!TerminarTecleo()) {
                    evento->accept();
                    return;
                }
                break;
        }
    }
    QDateEdit::keyPressEvent(evento);
}

bool DTPicker::focusNextPrevChild(bool siguiente) {
    if (TecleoVigente()) {
        // Tab moves between the parts as in the date edit, typing kept; past
        // the last part typed in full it leaves the box.
        const bool completa = tecleo_.lectura.siguiente >= partes_.size();
        const int destino = siguiente ? (completa ? int(partes_.size()) : ParteActual() + 1) : ParteActual() - 1;
        if (destino >= 0 && destino < partes_.size()) {
            NuevaCorrida(destino);
            return true;
        }
        TerminarTecleo();
    }
    return QDateEdit::focusNextPrevChild(siguiente);
}

void DTPicker::focusInEvent(QFocusEvent* evento) {
    Descartar();
    QDateEdit::focusInEvent(evento);
}

void DTPicker::focusOutEvent(QFocusEvent* evento) {
    TerminarTecleo();
    QDateEdit::focusOutEvent(evento);
}

void DTPicker::mousePressEvent(QMouseEvent* evento) {
    // The arrows and the calendar work on the date: the typing ends first.
    TerminarTecleo();
    QDateEdit::mousePressEvent(evento);
}

void DTPicker::wheelEvent(QWheelEvent* evento) {
    TerminarTecleo();
    QDateEdit::wheelEvent(evento);
}

bool DTPicker::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != lineEdit()) return QDateEdit::eventFilter(objeto, evento);
    const QEvent::Type tipo = evento->type();
    const bool boton = tipo == QEvent::MouseButtonPress || tipo == QEvent::MouseButtonDblClick ||
                       tipo == QEvent::MouseButtonRelease;
    const bool arrastre =
        tipo == QEvent::MouseMove && (static_cast<QMouseEvent*>(evento)->buttons() & Qt::LeftButton);
    if ((boton || arrastre) && TecleoVigente()) {
        auto* m = static_cast<QMouseEvent*>(evento);
        if (boton && m->button() != Qt::LeftButton) {
            TerminarTecleo();
            return QDateEdit::eventFilter(objeto, evento);
        }
        // A click on a part while a date is typed picks that part for the
        // next keys, the typed parts kept.
        if (tipo == QEvent::MouseButtonPress || tipo == QEvent::MouseButtonDblClick)
            NuevaCorrida(ParteEn(lineEdit()->cursorPositionAt(m->position().toPoint())));
        return true;
    }
    if (tipo == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton &&
        !lineEdit()->hasSelectedText()) {
        // The caret is where the click put it; its part is the one picked.
        const bool resultado = QDateEdit::eventFilter(objeto, evento);
        setSelectedSection(currentSection());
        return resultado;
    }
    return QDateEdit::eventFilter(objeto, evento);
}

}  // namespace ui
