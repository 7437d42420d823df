/*
 * Implements the platform's value type: DateTime as a serial day count, the Variant conversions
 * with their VB rules, and copy-on-write arrays over chunked cell storage. Conversions switch on
 * the std::variant index, so the case numbers must keep the order of the alternatives declared for
 * v_ (Empty, Null, integer, double, bool, text, date, array). Numeric text goes through the locale
 * layer's ParseNumber and NumberToText. Dates are read first by the fixed-position reader of the
 * stored form, then by the lenient Parse patterns. A VariantMatrix shares a CeldasVariant block
 * until its first write, when Ref copies its own cells.
 */
#include "com/variant.h"

#include "com/error.h"
#include "com/errors.h"
#include "com/redondeo.h"
#include "locale/separadores.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace com {
namespace {

// Julian day of 1899-12-30, so serial 0 is that day and serial 1 is 1899-12-31.
constexpr qint64 kJulianDayOfSerialZero = 2415019;  // 1899-12-30

[[noreturn]] void Mismatch() { Raise(err::TypeMismatch); }
[[noreturn]] void NullUse() { Raise(err::InvalidUseOfNull); }

std::optional<QTime> ParseTime(const QString& text) {
    static const QRegularExpression re(QStringLiteral(R"(^(\d{1,2}):(\d{2})(?::(\d{2}))?$)"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    // The pattern admits hours up to 99; QTime makes 24 and above invalid, which isValid catches.
    QTime t(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    if (!t.isValid()) return std::nullopt;
    return t;
}

int FullYear(const QString& y) {
    int year = y.toInt();
    // Only one- and two-digit years are windowed: "29" is 2029, "30" is 1930, "0005" stays year 5.
    if (y.size() <= 2) year += year < 30 ? 2000 : 1900;  // the platform's two-digit window
    return year;
}

}  // namespace

DateTime::DateTime(const QDate& date, const QTime& time) {
    // For example, 1900-01-01 06:00 is 2 days plus 0.25, serial 2.25; an invalid time adds
    // nothing.
    const double days = double(date.toJulianDay() - kJulianDayOfSerialZero);
    const double frac = time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0;
    serial_ = days + frac;
}

// floor rather than truncation, so a negative serial such as -0.5 falls on 1899-12-29.
QDate DateTime::Date() const { return QDate::fromJulianDay(qint64(std::floor(serial_)) + kJulianDayOfSerialZero); }

QTime DateTime::Time() const {
    const double frac = serial_ - std::floor(serial_);
    // Rounded to the nearest second; a fraction within half a second of the next day would give
    // 86400, so it is capped at 23:59:59 instead of rolling over.
    const int secs = int(std::llround(frac * 86400.0));
    if (secs >= 86400) return QTime(23, 59, 59);
    return QTime(0, 0).addSecs(secs);
}

// This compares the rounded time, so a fraction under half a second counts as no time.
bool DateTime::HasTime() const { return Time() != QTime(0, 0); }

QString DateTime::Iso() const {
    const QString d = Date().toString(QStringLiteral("yyyy-MM-dd"));
    if (!HasTime()) return d;
    return d + QLatin1Char(' ') + Time().toString(QStringLiteral("HH:mm:ss"));
}

namespace {

// The stored form, read by hand from n code units (UTF-16 or UTF-8, which
// agree on every character it holds): every date column of every row passes
// through here.
template <class At>
std::optional<DateTime> ReadIso(int n, At at) {
    // Every position is fixed: yyyy-mm-dd is 10 units, 16 with " hh:mm" and 19 with ":ss". Any
    // other length or separator is refused, so Parse can try its other forms; each at() below
    // stays within n.
    if (n < 10 || at(4) != u'-' || at(7) != u'-') return std::nullopt;
    auto digits = [&](int from, int count, int* out) {
        int v = 0;
        for (int i = from; i < from + count; ++i) {
            const char16_t c = at(i);
            if (c < u'0' || c > u'9') return false;
            v = v * 10 + (c - u'0');
        }
        *out = v;
        return true;
    };
    int y, m, d;
    if (!digits(0, 4, &y) || !digits(5, 2, &m) || !digits(8, 2, &d)) return std::nullopt;
    const QDate date(y, m, d);
    if (!date.isValid()) return std::nullopt;
    // Lengths 11 to 15, 17 and 18 reach the length check below and are refused.
    if (n == 10) return DateTime(date);
    int h, mi, se = 0;
    const char16_t sep = at(10);
    if ((sep != u' ' && sep != u'T') || (n != 16 && n != 19) || !digits(11, 2, &h) || at(13) != u':' ||
        !digits(14, 2, &mi))
        return std::nullopt;
    if (n == 19 && (at(16) != u':' || !digits(17, 2, &se))) return std::nullopt;
    const QTime time(h, mi, se);
    if (!time.isValid()) return std::nullopt;
    return DateTime(date, time);
}

}  // namespace

std::optional<DateTime> DateTime::FromIso(const QString& text) {
    return ReadIso(int(text.size()), [&](int i) { return text.at(i).unicode(); });
}

std::optional<DateTime> DateTime::FromIso(QByteArrayView utf8) {
    // A byte of a multi-byte character is never a digit, a dash or a colon.
    return ReadIso(int(utf8.size()), [&](int i) { return char16_t(static_cast<unsigned char>(utf8[i])); });
}

std::optional<DateTime> DateTime::Parse(const QString& input) {
    const QString text = input.trimmed();
    if (text.isEmpty()) return std::nullopt;
    // The stored form is tried first, including its variant with "T" before the time.
    if (auto iso = FromIso(text)) return iso;

    QString datePart = text;
    QTime time(0, 0);
    const int space = text.indexOf(QLatin1Char(' '));
    // Only a space after the first character starts a time; a bad time after the space refuses the
    // whole text rather than reading the date alone.
    if (space > 0) {
        const auto t = ParseTime(text.mid(space + 1).trimmed());
        if (!t) return std::nullopt;
        time = *t;
        datePart = text.left(space);
    }
    // The second separator must repeat the first (\2): "01/02-2020" does not match.
    static const QRegularExpression three(QStringLiteral(R"(^(\d{1,4})([/\-.])(\d{1,2})\2(\d{1,4})$)"));
    static const QRegularExpression two(QStringLiteral(R"(^(\d{1,2})[/\-](\d{4})$)"));
    if (const auto m = three.match(datePart); m.hasMatch()) {
        QDate d;
        if (m.captured(1).size() == 4)  // yyyy/mm/dd
            d = QDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
        else if (m.captured(4).size() != 3)  // dd/mm/yyyy, the process's date order
            d = QDate(FullYear(m.captured(4)), m.captured(3).toInt(), m.captured(1).toInt());
        // A default QDate is invalid, so a three-digit last field such as "01/02/123" is refused
        // here.
        if (!d.isValid()) return std::nullopt;
        return DateTime(d, time);
    }
    // For example, "03/2021" gives 2021-03-01; "13-2021" is refused by QDate.
    if (const auto m = two.match(datePart); m.hasMatch()) {  // mm-yyyy: first of the month
        const QDate d(m.captured(2).toInt(), m.captured(1).toInt(), 1);
        if (!d.isValid()) return std::nullopt;
        return DateTime(d, time);
    }
    return std::nullopt;
}

// Every integer reports Long, whatever its size.
VarType Variant::Type() const {
    switch (v_.index()) {
        case 0: return VarType::Empty;
        case 1: return VarType::Null;
        case 2: return VarType::Long;
        case 3: return VarType::Double;
        case 4: return VarType::Boolean;
        case 5: return VarType::String;
        case 6: return VarType::Date;
        default: return VarType::Array;
    }
}

QString Variant::ToText() const {
    if (IsEmpty() || IsNull()) return QString();
    return CStr();
}

QString Variant::CStr() const {
    switch (v_.index()) {
        case 0: return QString();
        // NullUse and Mismatch never return, so no case falls into the next one.
        case 1: NullUse();
        case 2: return QString::number(IntegerValue());
        // Doubles print with the process's separators; integers print without grouping.
        case 3: return loc::NumberToText(DoubleValue());
        case 4: return BoolValue() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
        case 5: return TextValue();
        case 6: {
            const DateTime& d = DateValue();
            QString s = d.Date().toString(QStringLiteral("dd/MM/yyyy"));
            if (d.HasTime()) s += QLatin1Char(' ') + d.Time().toString(QStringLiteral("HH:mm:ss"));
            return s;
        }
        default: Mismatch();
    }
}

double Variant::CDbl() const {
    switch (v_.index()) {
        case 0: return 0;
        case 1: NullUse();
        case 2: return double(IntegerValue());
        case 3: return DoubleValue();
        // True converts to -1, as on the platform.
        case 4: return BoolValue() ? -1 : 0;
        case 5: {
            const auto n = loc::ParseNumber(TextValue());
            if (!n) Mismatch();
            return *n;
        }
        case 6: return DateValue().Serial();
        default: Mismatch();
    }
}

std::int32_t Variant::CLng() const {
    // Integers are range-checked as integers, because an int64 above 2^53 would lose precision as
    // a double.
    if (IsInteger()) {
        const auto v = IntegerValue();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            Raise(err::Overflow);
        return std::int32_t(v);
    }
    const double r = RedondearBanquero(CDbl());
    // Written as a negated range test so that a NaN also raises Overflow. Ties go to even: 2.5
    // gives 2, and 3.5 gives 4.
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) Raise(err::Overflow);
    return std::int32_t(r);
}

std::int16_t Variant::CInt() const {
    // An integer that loses precision as a double is far outside the int16 range and overflows
    // anyway.
    const double r = IsInteger() ? double(IntegerValue()) : RedondearBanquero(CDbl());
    if (!(r >= -32768.0 && r <= 32767.0)) Raise(err::Overflow);
    return std::int16_t(r);
}

bool Variant::CBool() const {
    switch (v_.index()) {
        case 0: return false;
        case 1: NullUse();
        case 4: return BoolValue();
        case 5: {
            const QString t = TextValue().trimmed();
            // English and Spanish words in any case; any other text must read as a number, nonzero
            // being true, or CDbl raises 13.
            if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                t.compare(QLatin1String("verdadero"), Qt::CaseInsensitive) == 0)
                return true;
            if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
                t.compare(QLatin1String("falso"), Qt::CaseInsensitive) == 0)
                return false;
            return CDbl() != 0;
        }
        // A date is true unless its serial is 0; an array raises 13 through CDbl.
        default: return CDbl() != 0;
    }
}

DateTime Variant::CDate() const {
    switch (v_.index()) {
        case 1: NullUse();
        case 6: return DateValue();
        case 5: {
            if (auto d = DateTime::Parse(TextValue())) return *d;
            // Text that is not a date may still be a serial: the text of 2.5 gives 1900-01-01
            // 12:00.
            if (auto n = loc::ParseNumber(TextValue())) return DateTime(*n);
            Mismatch();
        }
        case 0:
        case 2:
        case 3:
        // Empty gives serial 0, 1899-12-30; True gives -1, 1899-12-29.
        case 4: return DateTime(CDbl());
        default: Mismatch();
    }
}

const std::shared_ptr<VariantMatrix>& Variant::Array() const {
    if (!IsArray()) Mismatch();
    return std::get<std::shared_ptr<VariantMatrix>>(v_);
}

void CeldasVariant::push_back(Variant&& v) {
    // A new chunk opens only when the last one is full. reserve gives it its final capacity, so
    // its push_back never reallocates and stored cells keep their addresses.
    if (chunks_.empty() || chunks_.back().size() == ChunkSize(chunks_.size() - 1)) {
        chunks_.emplace_back();
        chunks_.back().reserve(ChunkSize(chunks_.size() - 1));
    }
    chunks_.back().push_back(std::move(v));
    ++size_;
}

VariantMatrix::VariantMatrix(int dim1, int dim2)
    : dim1_(std::max(dim1, 0)), dim2_(std::max(dim2, 0)), cells_(std::make_shared<CeldasVariant>()) {
    // Negative sizes were clamped to 0, which gives an empty matrix.
    const std::size_t n = std::size_t(dim1_) * std::size_t(dim2_);
    for (std::size_t k = 0; k < n; ++k) cells_->push_back(Variant());
}

VariantMatrix::VariantMatrix(int dim1, int dim2, std::shared_ptr<CeldasVariant> cells, std::size_t offset)
    : dim1_(dim1), dim2_(dim2), cells_(std::move(cells)), offset_(offset) {
    if (!cells_ || offset_ + std::size_t(dim1) * std::size_t(dim2) > cells_->size()) Raise(err::SubscriptOutOfRange);
}

Variant& VariantMatrix::Ref(int i, int j) {
    const std::size_t index = Index(i, j);
    // A use count above 1 means another matrix or the recordset shares the block. Only this
    // matrix's window is copied, and the offset resets to 0: with offset 100, index 105 becomes
    // local cell 5.
    if (cells_.use_count() > 1) {
        auto own = std::make_shared<CeldasVariant>();
        const std::size_t n = std::size_t(dim1_) * std::size_t(dim2_);
        for (std::size_t k = 0; k < n; ++k) own->push_back(Variant((*cells_)[offset_ + k]));
        cells_ = std::move(own);
        const std::size_t local = index - offset_;
        offset_ = 0;
        return (*cells_)[local];
    }
    return (*cells_)[index];
}

std::size_t VariantMatrix::Index(int i, int j) const {
    if (i < 0 || i >= dim1_ || j < 0 || j >= dim2_) Raise(err::SubscriptOutOfRange);
    // Column-major: with dim1 3, cell (1, 2) is offset + 2 * 3 + 1 = offset + 7.
    return offset_ + std::size_t(j) * dim1_ + i;
}

bool IsNumeric(const Variant& v) {
    // Empty and Booleans count as numeric; dates, Null and arrays do not.
    if (v.IsEmpty() || v.IsNumber()) return true;
    if (v.IsText()) return loc::ParseNumber(v.TextValue()).has_value();
    return false;
}

bool IsDate(const Variant& v) {
    if (v.IsDate()) return true;
    // Numeric text is not a date here, although CDate accepts it.
    if (v.IsText()) return DateTime::Parse(v.TextValue()).has_value();
    return false;
}

}  // namespace com
