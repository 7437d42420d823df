#pragma once
// A CUIT is its eleven digits: the dashes (and the blanks and dots) with
// which it is often written or pasted are no part of it, and the check digit
// is tested on the digits alone.

#include <QString>
#include <optional>

class QLineEdit;

namespace qolta {

// What a CUIT box takes: eleven digits, or the same with its two dashes as
// a paste brings them.
inline constexpr int kLargoCajaCUIT = 13;

// The CUIT as it is stored and checked: a text that is digits once its
// dashes (any dash sign), blanks and dots are out gives those digits, so
// "20-28.765.432-5" gives "20287654325" and blanks alone give "". Any other
// text is no number written with separators and comes back as it is ("NO
// POSEE" stays), for the check to refuse.
QString CifrasDeCUIT(const QString& cuit);

// The SQL expression of a stored CUIT column's digits: the column with the
// separators CifrasDeCUIT takes out (dashes of every kind, blanks, dots)
// removed, so that a search or a duplicate test compares digits with digits
// whatever form an office stored ("30-71234567-1", " 30712345671",
// "30.71234567.1", "30–71234567–1"). Unlike CifrasDeCUIT it takes the
// separators out of a text that holds letters too, which then still matches
// no digits typed.
QString CifrasDeCUITSQL(const QString& columna);

// True when the text, taken as CifrasDeCUIT, is exactly eleven digits, not
// all zeros, whose last digit checks the first ten: each is weighed by
// 5 4 3 2 7 6 5 4 3 2; the sum's remainder by 11, when above 1, becomes 11
// minus it, and must equal the eleventh digit. "" and blanks alone are no
// CUIT (false); callers that let an empty box be left test that first.
// Raises nothing.
bool VerificarCUIT(const QString& cuit);

// True when the text is eleven ASCII digits, not all zeros: a CUIT whose
// check digit alone may still be wrong.
bool CuitCompleto(const QString& cifras);

// What a paste into a CUIT box brings in: the digits of a text that is a
// number written with separators ("30-71234567-1", " 30.71234567.1 ");
// nothing for any other text ("20-%_-'5", digits of another script, a
// name), which is refused rather than reduced to the digits it holds.
std::optional<QString> CuitPegado(const QString& texto);
// Gives the box that paste; a refused one shows AvisarCuitIncorrecto.
void PegarCUIT(QLineEdit& caja);

// The message every window shows for a CUIT that fails the check.
void AvisarCuitIncorrecto();

}  // namespace qolta
