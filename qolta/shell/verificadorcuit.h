#pragma once
// A CUIT is its eleven digits: the dashes (and the blanks and dots) with
// which it is often written or pasted are no part of it, and the check digit
// is tested on the digits alone.

#include <QString>

namespace qolta {

// The CUIT as it is stored and checked: a text that is digits once its
// dashes (any dash sign), blanks and dots are out gives those digits, so
// "20-28.765.432-5" gives "20287654325" and blanks alone give "". Any other
// text is no number written with separators and comes back as it is ("NO
// POSEE" stays), for the check to refuse.
QString CifrasDeCUIT(const QString& cuit);

// True when the text, taken as CifrasDeCUIT, is exactly eleven digits, not
// all zeros, whose last digit checks the first ten: each is weighed by
// 5 4 3 2 7 6 5 4 3 2; the sum's remainder by 11, when above 1, becomes 11
// minus it, and must equal the eleventh digit. "" and blanks alone are no
// CUIT (false); callers that let an empty box be left test that first.
// Raises nothing.
bool VerificarCUIT(const QString& cuit);

// The message every window shows for a CUIT that fails the check.
void AvisarCuitIncorrecto();

}  // namespace qolta
