#include "ui/filtrotexto.h"

#include <QLineEdit>

namespace ui {

QValidator::State SinCaracteresDeControl::validate(QString& texto, int& posicion) const {
    QString limpio;
    int antesDelCursor = 0;
    for (int i = 0; i < texto.size(); ++i) {
        if (texto.at(i).category() != QChar::Other_Control) {
            limpio += texto.at(i);
        } else if (i < posicion) {
            ++antesDelCursor;
        }
    }
    if (limpio.size() != texto.size()) {
        texto = limpio;
        posicion -= antesDelCursor;
    }
    return Acceptable;
}

QValidator::State EnMayusculas::validate(QString& texto, int& posicion) const {
    const State estado = SinCaracteresDeControl::validate(texto, posicion);
    texto = texto.toUpper();
    return estado;
}

void SinControlEnCaja(QLineEdit& caja) {
    if (!caja.validator()) caja.setValidator(new SinCaracteresDeControl(&caja));
}

}  // namespace ui
