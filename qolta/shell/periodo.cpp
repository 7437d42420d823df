#include "shell/periodo.h"

#include <QRegularExpression>

namespace qolta {

bool EsPeriodo(const QString& texto) {
    static const QRegularExpression forma(QStringLiteral("^(0[1-9]|1[0-2])-[0-9]{4}$"));
    return forma.match(texto).hasMatch();
}

}  // namespace qolta
