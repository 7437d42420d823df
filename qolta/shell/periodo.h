#pragma once
// The company's open period: a text "mm-aaaa" (two-digit month, "-",
// four-digit year).

#include <QString>

namespace qolta {

// True for a real period: month 01 to 12, a four-digit year.
bool EsPeriodo(const QString& texto);

}  // namespace qolta
