#pragma once
// The date and month picker: a date edit with the platform's properties.
// With CustomFormat "MM/yyyy" (or "MM-yyyy", "yyyy") it picks a month (a
// year); otherwise a full date, with a calendar to drop down. Dates from
// 1900-01-01 to 2100-12-31; it starts at today's date. Typed as written
// ("15/03/2024", "1/3/2024", "15032024") or part by part after a click.

#include <QDateEdit>

#include "com/variant.h"

namespace ui {

class DTPicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DTPicker(QWidget* parent = nullptr);

    // Qt's date format letters ("dd/MM/yyyy", "MM/yyyy"); empty: the short date.
    QString CustomFormat() const { return formato_; }
    void SetCustomFormat(const QString& formato);

    com::DateTime Value() const;
    void SetValue(const com::DateTime& valor);
    // The value as shown ("03/2010").
    QString Text() const { return text(); }
    // Any date text the platform reads ("03-2010", "15/03/2010", ...); false,
    // and no change, for a text that is no date or lies outside the range.
    bool SetText(const QString& texto);
    // The value in another format ("MM-yyyy" gives the period text).
    QString Format(const QString& formato) const { return date().toString(formato); }

    static QDate MinDate() { return QDate(1900, 1, 1); }
    static QDate MaxDate() { return QDate(2100, 12, 31); }

protected:
    // The keys as a user types a date: a separator moves to the next part,
    // unless the part before filled itself and moved on already.
    void keyPressEvent(QKeyEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    // A click on a part of the text picks that part, so that what is typed
    // next replaces it instead of being refused by a full part.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QString formato_;
    // A digit was typed into the current part since it became current.
    bool tecleadoEnParte_ = false;
};

}  // namespace ui
