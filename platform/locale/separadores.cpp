/*
 * Holds the process-wide decimal and thousands separators in one static filled at first use, then
 * formats and parses numbers with them. The first getter, setter or formatter call fills both from
 * the system locale; the setters and ResetFromSystem change them for every later call.
 * FormatNumber rounds through com::Redondear and then lays out digits, groups and sign itself, so
 * the separators used are the process's rather than the locale's. ParseNumber reduces typed text
 * to a plain number string before converting it, and ReadTypedNumber retries with the decimal
 * separator read as a thousands one.
 */
#include "locale/separadores.h"

#include "com/redondeo.h"

#include <QLocale>
#include <charconv>
#include <cmath>

namespace loc {
namespace {

struct Separators {
    QString decimal;
    QString thousands;
    bool init = false;
};

// A setter called before any getter still finds the other separator filled from the system.
Separators& State() {
    static Separators s;
    if (!s.init) {
        s.decimal = SystemDecimalSeparator();
        s.thousands = SystemThousandsSeparator();
        s.init = true;
    }
    return s;
}

}  // namespace

QString SystemDecimalSeparator() {
    const QString s = QLocale::system().decimalPoint();
    // An empty answer from the locale falls back to "." here and "," below.
    return s.isEmpty() ? QStringLiteral(".") : s;
}

QString SystemThousandsSeparator() {
    const QString s = QLocale::system().groupSeparator();
    return s.isEmpty() ? QStringLiteral(",") : s;
}

QString DecimalSeparator() { return State().decimal; }
QString ThousandsSeparator() { return State().thousands; }
void SetDecimalSeparator(const QString& sep) { State().decimal = sep; }
void SetThousandsSeparator(const QString& sep) { State().thousands = sep; }

void ResetFromSystem() {
    State().decimal = SystemDecimalSeparator();
    State().thousands = SystemThousandsSeparator();
}

QString FormatNumber(double value, int decimals, bool grouping) {
    const double r = com::Redondear(value, decimals);
    const Separators& sep = State();
    // A book formats every figure of every line: the common case is written
    // straight into the result, the same text as below.
    if (decimals >= 0 && decimals <= 15 && std::fabs(r) * std::pow(10.0, decimals) < 1e15 && sep.decimal.size() == 1 && sep.thousands.size() == 1) {
        // The fast path only runs with at most 15 decimals, a scaled value under 1e15 and
        // one-character separators, so the fixed text fits the buffer and each separator is a
        // single QChar.
        char digits[48];
        // The absolute value is written; the sign is added apart.
        const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, std::fabs(r), std::chars_format::fixed, decimals);
        if (written.ec == std::errc()) {
            const int n = int(written.ptr - digits);
            int whole = n;
            for (int i = 0; i < n; ++i)
                if (digits[i] == '.') {
                    whole = i;
                    break;
                }
            // The minus needs the scaled value to reach -0.5, so a negative r that scales to -0.4
            // at the given decimals prints without "-".
            const bool negative = r < 0 && (r * std::pow(10.0, decimals)) <= -0.5;
            // For 1234567, whole is 7 and (7 - 1) / 3 gives 2 separators: 1.234.567 with "." as
            // thousands.
            const int groups = grouping && whole > 3 ? (whole - 1) / 3 : 0;
            // The length is exact; every slot is written below.
            QString out(qsizetype(negative) + whole + groups + (n - whole), Qt::Uninitialized);
            QChar* o = out.data();
            if (negative) *o++ = QLatin1Char('-');
            for (int i = 0; i < whole; ++i) {
                // A separator goes before a digit when the digits left are a multiple of three:
                // with whole 7, before i = 1 and i = 4.
                if (groups > 0 && i > 0 && (whole - i) % 3 == 0) *o++ = sep.thousands.front();
                *o++ = QLatin1Char(digits[i]);
            }
            // With 0 decimals there is no point, so no decimal separator is written.
            if (whole < n) {
                *o++ = sep.decimal.front();
                for (int i = whole + 1; i < n; ++i) *o++ = QLatin1Char(digits[i]);
            }
            return out;
        }
    }
    // The slow path builds the same text with string inserts, for long separators, many decimals
    // or large values.
    QString digits = QString::number(std::fabs(r), 'f', decimals);
    QString intPart = digits;
    QString frac;
    const int dot = digits.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        intPart = digits.left(dot);
        frac = digits.mid(dot + 1);
    }
    if (grouping) {
        const QString sep = ThousandsSeparator();
        // Inserts run from the right, so earlier positions stay valid: "1234567" gets one at 4,
        // then one at 1.
        for (int i = intPart.size() - 3; i > 0; i -= 3) intPart.insert(i, sep);
    }
    QString out = intPart;
    if (!frac.isEmpty()) out += DecimalSeparator() + frac;
    const bool negative = r < 0 && (r * std::pow(10.0, decimals)) <= -0.5;
    return negative ? QLatin1Char('-') + out : out;
}

QString FormatCurrency(double value) {
    QString n = FormatNumber(value, 2, true);
    // The minus goes before the currency sign: "-1.234,50" becomes "-$ 1.234,50".
    if (n.startsWith(QLatin1Char('-'))) return QStringLiteral("-$ ") + n.mid(1);
    return QStringLiteral("$ ") + n;
}

QString NumberToText(double value) {
    // Zero, including negative zero, prints "0" without a sign.
    if (value == 0) return QStringLiteral("0");
    QString s = QString::number(value, 'g', 15);
    // An exponent is upper-cased: 1e20 prints "1E+20".
    if (s.contains(QLatin1Char('e'))) s = s.toUpper();
    s.replace(QLatin1Char('.'), DecimalSeparator());
    return s;
}

std::optional<double> ParseNumber(const QString& text) {
    const QString dec = DecimalSeparator();
    const QString thou = ThousandsSeparator();
    QString s = text.trimmed();
    if (s.isEmpty()) return std::nullopt;
    bool negative = false;
    // One sign is taken before the "$", and one after it only if none came before: "-$ 5" and
    // "$-5" both read -5, while "-$-5" fails in the loop.
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        negative = s.startsWith(QLatin1Char('-'));
        s = s.mid(1).trimmed();
    }
    if (s.startsWith(QLatin1Char('$'))) s = s.mid(1).trimmed();
    if (!negative && (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+')))) {
        negative = s.startsWith(QLatin1Char('-'));
        s = s.mid(1).trimmed();
    }
    if (s.isEmpty()) return std::nullopt;

    QString plain;  // digits with '.' as decimal point, 'e' exponent
    bool seenDecimal = false, seenDigit = false, seenExp = false;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            plain += c;
            seenDigit = true;
        } else if (!seenDecimal && !seenExp && !dec.isEmpty() && s.mid(i, dec.size()) == dec) {
            plain += QLatin1Char('.');
            seenDecimal = true;
            i += dec.size() - 1;
        } else if (!seenDecimal && !seenExp && !thou.isEmpty() && s.mid(i, thou.size()) == thou && seenDigit) {
            i += thou.size() - 1;  // grouping is ignored where it stands
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && seenDigit && !seenExp) {
            plain += QLatin1Char('e');
            seenExp = true;
            // The exponent's sign is taken only right after the "e".
            if (i + 1 < s.size() && (s.at(i + 1) == QLatin1Char('-') || s.at(i + 1) == QLatin1Char('+'))) {
                plain += s.at(i + 1);
                ++i;
            }
        } else {
            return std::nullopt;
        }
    }
    // Rejects texts with no digit, like a lone separator, and a dangling "e", "e-" or "e+".
    if (!seenDigit || plain.endsWith(QLatin1Char('e')) || plain.endsWith(QLatin1Char('-')) ||
        plain.endsWith(QLatin1Char('+')))
        return std::nullopt;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    // An overflow such as "1e999" gives nothing.
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return negative ? -v : v;
}

std::optional<double> ReadTypedNumber(const QString& text) {
    // Whatever ParseNumber accepts wins. With "," as decimal, "1,234,56" fails there on its second
    // separator and goes on below.
    if (auto n = ParseNumber(text)) return n;
    const QString dec = DecimalSeparator();
    if (dec.isEmpty()) return std::nullopt;
    QString s = text.trimmed();
    QString prefix;
    // Sign and currency sign stay for ParseNumber; the groups are the rest.
    while (!s.isEmpty() && (s.at(0) == QLatin1Char('-') || s.at(0) == QLatin1Char('+') || s.at(0) == QLatin1Char('$') ||
                            s.at(0).isSpace())) {
        prefix += s.at(0);
        s.remove(0, 1);
    }
    // "1,234,56" splits into {"1", "234", "56"}.
    const QStringList groups = s.split(dec);
    // Fewer than two decimal separators leaves nothing to reinterpret.
    if (groups.size() < 3) return std::nullopt;
    const auto digits = [](const QString& g) {
        if (g.isEmpty()) return false;
        for (QChar c : g)
            if (!c.isDigit() || c.unicode() >= 128) return false;
        return true;
    };
    const QString& first = groups.front();
    const QString& last = groups.back();
    // The first group must hold one to three digits and the last one or two.
    if (!digits(first) || first.size() > 3 || !digits(last) || last.size() > 2) return std::nullopt;
    QString whole = first;
    for (qsizetype i = 1; i + 1 < groups.size(); ++i) {
        // Every middle group must hold exactly three digits.
        if (!digits(groups.at(i)) || groups.at(i).size() != 3) return std::nullopt;
        whole += groups.at(i);
    }
    // The example is rebuilt as "1234,56" behind any sign and "$", and reads 1234.56.
    return ParseNumber(prefix + whole + dec + last);
}

}  // namespace loc
