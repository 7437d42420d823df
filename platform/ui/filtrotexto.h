#pragma once
// What a single-line text box takes: no control characters. A typed key
// never brings one, but a paste or a drop can (a NUL, a tab, the line break
// at the end of a copied cell); they are left out as they arrive, with
// nothing to say, so no NUL ever reaches a statement or a file. The rest of
// the text and the caret stay as the user left them.

#include <QValidator>

class QLineEdit;

namespace ui {

class SinCaracteresDeControl : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& texto, int& posicion) const override;
};

// The same for a box of capitals (a voucher letter): what is typed or pasted
// shows in capitals at once.
class EnMayusculas : public SinCaracteresDeControl {
    Q_OBJECT
public:
    using SinCaracteresDeControl::SinCaracteresDeControl;
    State validate(QString& texto, int& posicion) const override;
};

// Gives the box the filter, unless it has a validator of its own, which then
// decides what the box takes. Every line edit of the program gets it as it is
// first shown (the windows' event filter, formulario.cpp).
void SinControlEnCaja(QLineEdit& caja);

}  // namespace ui
