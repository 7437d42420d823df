#pragma once
// The conversions that bring a stored voucher's values into the form of the
// CITI purchases and sales files: amounts as cents, the AFIP VAT-rate code,
// and the parts of a voucher number text. No state.

#include <QString>
#include <cstdint>

namespace qolta {

// The amount in cents, rounded half away from zero from the exact value (never
// from a shortened text), written with at least 15 digits, zeros on the left:
// 12.3 gives "000000000001230". A negative amount keeps its sign in front of
// the 15 digits, which the file writers refuse: the files have no sign.
// Raises Overflow for a value that is not finite or beyond 10^16.
QString FormatearImporte(double importe);
// The same for an amount already in whole cents (a sum of cents).
QString FormatearCentavos(std::int64_t centavos);

// The four-digit AFIP VAT-rate code of a net amount and its VAT
// (cifras::CodigoAlicuotaAFIP): by the whole part of 100 × VAT ÷ net
// (truncated, at 15 significant digits), 0 "0003", 10 "0004", 20 and 21
// "0005", 26 and 27 "0006", 5 "0008", 2 "0009", any other "0002"; "0003"
// when the net is not positive.
QString CodigoAlicuotaIVA(double neto, double iva);

// The parts of a voucher number text (letter, four-digit point of sale,
// number; a sales number may be a range "first/last"), told apart by length.
// A range of a letter, four digits, digits, "/" and digits is read by those
// parts instead, whatever its length: "B000357/59" is point of sale 0003,
// first 57 and last 59.
// Point of sale: characters 2 to 5 for 15, 16 and 18 characters, "" for 17 or
// more than 18, for 14 or less characters 1 to 4 when the first is a digit,
// else 2 to 5.
QString ExtraerPuntoVenta(const QString& numero);
// Everything after the fifth character for 11 to 15 characters, else the last
// 10.
QString ExtraerNumeroComprobante(const QString& numero);
// A whole number right-aligned with zeros to the width; more digits are kept,
// leading zeros beyond the width dropped ("1" gives "00001" at 5). A text that
// is no whole number is given back as it is.
QString RellenarConCeros(const QString& texto, int ancho);
// A voucher number text of a letter, a point of sale and a number with both
// parts zero-filled to four and eight digits: "B0004000001" (the entry
// panel's form for a six-digit number) gives "B000400000001". Any other text
// (no letter in front, a range, parts that are no digits or do not fit) is
// given back as it is.
QString NumeroConPartesCompletas(const QString& numero);
// The position (from 1) of the first "/" in the number part; 0 for a single
// number.
int PosicionSeparadorRango(const QString& numero);
// The first number of a range when desde is true, else the last ("" when the
// text is no range; then desde gives the whole number part).
QString ExtraerNumeroRango(const QString& numero, bool desde);

}  // namespace qolta
