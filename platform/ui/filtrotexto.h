#pragma once
// What a single-line text box takes: no control characters. A typed key
// never brings one, but a paste or a drop can (a NUL, a tab, the line break
// at the end of a copied cell); they are left out as they arrive, with
// nothing to say, so no NUL ever reaches a statement or a file. The rest of
// the text and the caret stay as the user left them.

#include <QString>
#include <QStringView>
#include <QValidator>
#include <functional>
#include <optional>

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

// The digits of a text, in their order: what a box that takes digits alone
// keeps of a paste, as typing it key by key would have kept.
QString SoloCifras(QStringView texto);

// For a box whose keys its window filters to digits: a paste (Ctrl+V,
// Shift+Insert, or "Pegar" of the box's menu) brings in the digits of the
// clipboard's text alone, taken before the box's length limit cuts it, so
// "20-28765432-5" pasted gives "20287654325". What the program itself puts
// into the box is left as it is.
void PegarSoloCifras(QLineEdit& caja);
// The same with the program's own reading of the clipboard's text: what
// `leer` gives is inserted whole (before the length limit cuts it); nothing
// when it gives nothing, the paste refused (`leer` tells the user why).
void PegarLeyendo(QLineEdit& caja, std::function<std::optional<QString>(const QString&)> leer);

}  // namespace ui
