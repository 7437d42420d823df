/*
 * Checks period texts and builds SQL conditions that list each month between two dates as a quoted
 * "MM-yyyy" text for an IN test.
 */
#include "shell/periodo.h"

#include <QRegularExpression>
#include <QStringList>

namespace qolta {

bool EsPeriodo(const QString& texto) {
    static const QRegularExpression forma(QStringLiteral("^(0[1-9]|1[0-2])-[0-9]{4}$"));
    return forma.match(texto).hasMatch();
}

QString CondicionDePeriodos(const QString& columna, QDate desde, QDate hasta) {
    // Both ends move to day 1, so 15-03-2024 to 02-04-2024 lists '03-2024' and '04-2024'; an
    // invalid or reversed range gives the never-true (1=0).
    const QDate primero(desde.year(), desde.month(), 1);
    const QDate ultimo(hasta.year(), hasta.month(), 1);
    if (!primero.isValid() || !ultimo.isValid() || ultimo < primero) return QStringLiteral("(1=0)");
    QStringList periodos;
    for (QDate mes = primero; mes <= ultimo; mes = mes.addMonths(1))
        periodos << QLatin1Char('\'') + mes.toString(QStringLiteral("MM-yyyy")) + QLatin1Char('\'');
    return columna + QStringLiteral(" IN (") + periodos.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString CondicionDeAnio(const QString& columna, int anio) {
    return CondicionDePeriodos(columna, QDate(anio, 1, 1), QDate(anio, 12, 1));
}

}  // namespace qolta
