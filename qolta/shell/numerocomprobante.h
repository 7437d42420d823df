#pragma once
// A stored voucher number read by its parts. The entry panel stores the
// letter, the point of sale in four digits and the number (eight digits,
// six for a daily close) glued together, with no letter when its box was
// left empty; the modification window stores the text as typed: in either
// case, unpadded, with dashes or blanks between the parts, or a customs
// dispatch number. Every reader of a number (the missing-numbers list, the
// tax files, the books) reads it here, so they all read the same parts.

#include <QString>
#include <QStringView>

namespace qolta {

struct PartesDelNumero {
    // The letter, upper case; empty when the text begins with no letter.
    QString letra;
    // The point of sale as stored (digits unless unreadable); empty when the
    // text holds none.
    QString puntoVenta;
    // The number as stored, or the first number of a sales range "a/b".
    QString numero;
    // The last number of a range; empty for a single number.
    QString hasta;
    // A customs dispatch number ("24001IC04000123X") stored as the number.
    QString despacho;
    // Point of sale, number and range end are digits (or a dispatch number).
    bool legible = false;

    // The point of sale as a whole number, 0 when the text holds none.
    qint64 PuntoVentaValor() const;
    // The text as the entry panel stores it: letter, point of sale in four
    // digits and the number in eight (more digits are kept), the range end
    // after "/" (a point of sale of more digits between dashes); the
    // dispatch number as it is. Empty when unreadable.
    QString Completo() const;
};

// The parts of a stored number text. Read after the letter: two pieces
// split by "-", an en dash or blanks are point of sale and number; one
// piece is the point of sale (its first four characters) and the number
// when it is longer than four characters after a letter glued to it, or than
// eight without one or after a letter set apart ("000100000123" and
// "B-000100000123", but "100", "00000123" and "B-000123" are numbers alone).
PartesDelNumero LeerNumeroComprobante(QStringView texto);

// The parts of a number where they stand in its text.
struct PartesEnTexto {
    QChar letra;  // upper case; null when the text begins with no letter
    QStringView puntoVenta, numero, hasta;
};

// The entry panel's glued forms ("B000100000123", "0001000123",
// "B000357/59": a letter or none, then digits, and a range's end after "/")
// read in place, with nothing built: the parts LeerNumeroComprobante gives
// such a text, which then always reads. False for any other text, which is
// read there. Readers of a whole month read each row this way first.
bool LeerNumeroPegado(QStringView texto, PartesEnTexto& partes);

// Whether a text is already written as Completo() writes its parts (an
// upper-case letter or none, twelve digits, a range's end after "/"): a
// reader of a whole month then takes the text as it is, building nothing.
// A ticket's or Z closing's text of this form names its point of sale, so
// the type's rule reads it the same.
bool EscritoComoCompleto(QStringView texto);

// The letter LeerNumeroComprobante reads in a text (upper case), without
// reading the rest; null when it reads none.
QChar LetraDelNumero(QStringView texto);

// Whether two number texts name the same voucher: read by their parts,
// letter case and blanks aside, so dashed and glued forms are one; a point of
// sale not written counts as 0. With `puntoDeVentaOpcional` (a Z closing,
// whose number is also written without its point of sale, "Z-000045") a
// number without one names the voucher of any point of sale. Texts that do
// not read are compared as texts, letter case and the blanks around them
// aside. An empty text names no voucher.
bool MismoNumero(QStringView a, QStringView b, bool puntoDeVentaOpcional);

// The key a stored number is looked up by, kept beside it: the letter, the
// number and the range end without leading zeros, no point of sale; a
// dispatch number as read; a text that does not read, in upper case without
// the blanks around it. Two texts that MismoNumero finds alike have one key.
QString ClaveDelNumero(QStringView texto);

// The value of a text of digits (at most 18); nothing else reads as one.
bool ValorDeDigitos(QStringView digitos, qint64& valor);

}  // namespace qolta
