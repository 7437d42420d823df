#pragma once
// The check digit of a CUIT, on the text of a CUIT box as typed (digits
// without dashes are asked for, at most 13 characters).

#include <QString>

namespace qolta {

// True when the last character of the text is the check digit of its first
// ten characters. Each of characters 1 to 10 is weighed by 5 4 3 2 7 6 5 4 3 2
// (a character that is no digit, or missing, counts 0); the sum's remainder
// by 11, when above 1, becomes 11 minus it; the last character read as a
// digit (0 when it is none) must equal the result. A text of exactly 13 blanks
// is false; "" and blanks of any other length pass (all weigh 0). Raises
// nothing.
bool VerificarCUIT(const QString& cuit);

// The message every window shows for a CUIT that fails the check.
void AvisarCuitIncorrecto();

}  // namespace qolta
