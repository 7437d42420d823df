#pragma once
// The date and month picker: a date edit with the platform's properties.
// With CustomFormat "MM/yyyy" (or "MM-yyyy", "yyyy") it picks a month (a
// year); otherwise a full date, with a calendar to drop down. Dates from
// 1900-01-01 to 2100-12-31; it starts at today's date.
//
// Typing. A date is typed as written ("15/03/2024", "1/3/2024", "15032024")
// from the part the caret is in, or part by part after a click on a part.
// What is typed is kept as typed until the date is whole: a day that the
// month shown does not have (31 over a November date) waits for the month
// typed after it. Keys that overflow the parts from the caret's part to the
// end are read again as a whole date from the first part, so a whole date
// typed from anywhere in the box gives that date. A typed date that does not
// exist (31/11/2026) is never turned into another one: it stays shown as
// typed (a beep when it is whole) and is not the picker's date; when the box
// is left, Enter is pressed on it or its date is read, the picker beeps and
// goes back to the date it held before the typing.

#include <QDateEdit>
#include <QStringList>
#include <optional>

#include "com/variant.h"

namespace ui {

class DTPicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DTPicker(QWidget* parent = nullptr);

    // Qt's date format letters ("dd/MM/yyyy", "MM/yyyy"); empty: the short date.
    QString CustomFormat() const { return formato_; }
    void SetCustomFormat(const QString& formato);

    // The date held; a date being typed is ended first (TerminarTecleo).
    com::DateTime Value() const;
    void SetValue(const com::DateTime& valor);
    // The text shown ("03/2010"), also while a date is being typed.
    QString Text() const { return text(); }
    // Any date text the platform reads ("03-2010", "15/03/2010", ...); false,
    // and no change, for a text that is no date or lies outside the range.
    bool SetText(const QString& texto);
    // The value in another format ("MM-yyyy" gives the period text), as Value.
    QString Format(const QString& formato) const { return Value().Date().toString(formato); }

    // Ends a date being typed. A typed date that exists is the picker's date;
    // one that does not is refused: a beep, the date from before the typing
    // back, and false. True when nothing was being typed.
    bool TerminarTecleo();
    // A date is being typed and does not exist (yet): what the box shows is
    // not its date.
    bool TecleoPendiente() const;

    static QDate MinDate() { return QDate(1900, 1, 1); }
    static QDate MaxDate() { return QDate(2100, 12, 31); }

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    bool focusNextPrevChild(bool siguiente) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;
    // The typed text as shown is the typing's own: the date edit would cut
    // a day the month lacks.
    QValidator::State validate(QString& texto, int& posicion) const override;
    void fixup(QString& texto) const override;
    // A click on a part of the text picks that part, so that what is typed
    // next replaces it instead of being refused by a full part.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // A part of the format that is typed: day, month or year, with its width,
    // its largest value and its place in the text.
    struct Parte {
        QChar letra;
        int ancho = 0;
        int maximo = 0;
        int posicion = 0;
    };
    // The keys of one run read over the parts from `inicio`: the digits each
    // part took and the part the next digit goes to (past the last: the run
    // filled every part up to the end).
    struct Lectura {
        bool valida = false;
        QStringList cifras;
        int siguiente = 0;
    };
    // A date being typed: the date before it, the digits earlier runs put in
    // the parts, and the current run (its first part and its keys, digits and
    // separators). A click or an arrow to another part starts a new run.
    struct Tecleo {
        bool activo = false;
        QDate anterior;
        QStringList previas;
        int inicio = 0;
        QString teclas;
        Lectura lectura;
        QString mostrado;
    };

    void AnalizarFormato();
    Lectura Leer(const QString& teclas, int inicio) const;
    QStringList Cifras() const;
    std::optional<QDate> Componer(const QStringList& cifras) const;
    QString TextoDe(const QStringList& cifras) const;
    bool TeclearCaracter(QChar caracter);
    void Mostrar();
    int ParteActual() const;
    void NuevaCorrida(int parte);
    void SeleccionarParte(int parte);
    int ParteEn(int posicion) const;
    void Descartar() { tecleo_ = Tecleo{}; }
    bool TecleoVigente();

    QString formato_;
    // The typed parts of the format; empty when the format has other parts,
    // which are then typed as the date edit types them.
    QList<Parte> partes_;
    // The format's text with a placeholder per part, in order.
    QStringList literales_;
    Tecleo tecleo_;
};

}  // namespace ui
