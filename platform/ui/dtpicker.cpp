#include "ui/dtpicker.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace ui {

namespace {
const QString kFechaCorta = QStringLiteral("dd/MM/yyyy");
}

DTPicker::DTPicker(QWidget* parent) : QDateEdit(QDate::currentDate(), parent) {
    setDateRange(MinDate(), MaxDate());
    SetCustomFormat({});
    lineEdit()->installEventFilter(this);
}

void DTPicker::keyPressEvent(QKeyEvent* evento) {
    const QString texto = evento->text();
    const bool separador = texto.size() == 1 && QStringLiteral("/-.").contains(texto.at(0)) &&
                           !(evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (separador) {
        // A part that filled itself ("15") has moved on already: the
        // separator typed after it is that move, not one more.
        if (tecleadoEnParte_ && currentSectionIndex() + 1 < sectionCount())
            setCurrentSectionIndex(currentSectionIndex() + 1);
        tecleadoEnParte_ = false;
        setSelectedSection(currentSection());
        evento->accept();
        return;
    }
    const int antes = currentSectionIndex();
    QDateEdit::keyPressEvent(evento);
    if (texto.size() == 1 && texto.at(0).isDigit())
        tecleadoEnParte_ = currentSectionIndex() == antes;
    else if (currentSectionIndex() != antes)
        tecleadoEnParte_ = false;
}

void DTPicker::focusInEvent(QFocusEvent* evento) {
    tecleadoEnParte_ = false;
    QDateEdit::focusInEvent(evento);
}

bool DTPicker::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == lineEdit() && evento->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton && !lineEdit()->hasSelectedText()) {
        // The caret is where the click put it; its part is the one picked.
        const bool resultado = QDateEdit::eventFilter(objeto, evento);
        tecleadoEnParte_ = false;
        setSelectedSection(currentSection());
        return resultado;
    }
    return QDateEdit::eventFilter(objeto, evento);
}

void DTPicker::SetCustomFormat(const QString& formato) {
    formato_ = formato;
    const QString efectivo = formato.isEmpty() ? kFechaCorta : formato;
    setDisplayFormat(efectivo);
    // The calendar only where a day can be picked.
    setCalendarPopup(efectivo.contains(QLatin1Char('d')));
}

com::DateTime DTPicker::Value() const {
    return com::DateTime(date());
}

void DTPicker::SetValue(const com::DateTime& valor) {
    setDate(valor.Date());
}

bool DTPicker::SetText(const QString& texto) {
    const std::optional<com::DateTime> fecha = com::DateTime::Parse(texto.trimmed());
    if (!fecha || fecha->Date() < MinDate() || fecha->Date() > MaxDate())
        return false;
    setDate(fecha->Date());
    return true;
}

}  // namespace ui
