#pragma once
// The company's open period: a text "mm-aaaa" (two-digit month, "-",
// four-digit year).

#include <QDate>
#include <QString>

namespace qolta {

// True for a real period: month 01 to 12, a four-digit year.
bool EsPeriodo(const QString& texto);

// The condition that selects the vouchers of the months from `desde` to
// `hasta` (their days aside) by the period text they store, so that the
// period index serves it instead of every row being read and converted:
// "columna IN ('03-2024','04-2024')". Selects nothing when `hasta` comes
// before `desde`.
QString CondicionDePeriodos(const QString& columna, QDate desde, QDate hasta);
// The same for the twelve months of a year.
QString CondicionDeAnio(const QString& columna, int anio);

}  // namespace qolta
