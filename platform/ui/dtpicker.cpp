#include "ui/dtpicker.h"

namespace ui {

namespace {
const QString kFechaCorta = QStringLiteral("dd/MM/yyyy");
}

DTPicker::DTPicker(QWidget* parent) : QDateEdit(QDate::currentDate(), parent) {
    setDateRange(MinDate(), MaxDate());
    SetCustomFormat({});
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
