#pragma once
// The process's decimal and thousands separators. They start as the system
// locale has them and may be changed for the life of the process; the desktop's
// own settings are never touched. Every number the program formats or parses
// goes through here.

#include <QString>
#include <optional>

namespace loc {

QString DecimalSeparator();
QString ThousandsSeparator();
void SetDecimalSeparator(const QString& sep);
void SetThousandsSeparator(const QString& sep);
// What the system locale says, ignoring any change made in this process.
QString SystemDecimalSeparator();
QString SystemThousandsSeparator();
// Back to the system locale's separators.
void ResetFromSystem();

// Fixed decimals, optional grouping, rounded half away from zero.
QString FormatNumber(double value, int decimals, bool grouping);
// Currency as the program shows it: "$ 1.234,56", "-$ 1.234,56".
QString FormatCurrency(double value);
// Shortest text that gives the value back (up to 15 significant digits), with
// the process's decimal separator and no grouping, as a plain number prints.
QString NumberToText(double value);

// Lenient parse of a typed number: blanks around, a sign, thousands separators
// before the decimal separator, an exponent, a leading "$". Nothing when the
// text is not a number.
std::optional<double> ParseNumber(const QString& text);

// A figure as a user types it into a box or cell: what ParseNumber reads, and
// also thousands typed with the key that gives the decimal separator (cells
// turn the keypad's point into a comma, so "1.234,56" arrives as "1,234,56"):
// with two or more decimal separators, every group between them of exactly
// three digits, a first group of one to three digits and a last group of one
// or two decimals, the last separator is the decimal one. A last group of
// three digits ("1,234,567") could be either reading and is no figure.
std::optional<double> ReadTypedNumber(const QString& text);

}  // namespace loc
