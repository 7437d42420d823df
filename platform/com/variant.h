#pragma once
// The value type of the platform: Empty, Null, integer, double, date, text,
// Boolean or a two-dimensional array, with the conversions the program relies
// on (VB's CStr, CLng, CInt, CDbl, CBool, CDate, IsNumeric, IsDate).
// Numbers are parsed and printed with the process's separators (locale layer).

#include "com/bloques.h"

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace com {

// Automation variant type numbers.
enum class VarType : int {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    String = 8,
    Boolean = 11,
    Array = 8204,  // array of variants
};

// A date as the platform keeps it: days since 1899-12-30, the fraction being
// the time of day.
class DateTime {
public:
    DateTime() = default;
    explicit DateTime(double serial) : serial_(serial) {}
    DateTime(const QDate& date, const QTime& time = QTime(0, 0));
    explicit DateTime(const QDateTime& dt) : DateTime(dt.date(), dt.time()) {}

    double Serial() const { return serial_; }
    QDate Date() const;
    QTime Time() const;
    bool HasTime() const;
    QDateTime ToQDateTime() const { return QDateTime(Date(), Time()); }

    // "yyyy-mm-dd", with " hh:mm:ss" when a time is kept: the stored form.
    QString Iso() const;
    // Reads the stored form; nothing on a text that is not one.
    static std::optional<DateTime> FromIso(const QString& text);
    // The same, from the UTF-8 bytes of a text.
    static std::optional<DateTime> FromIso(QByteArrayView utf8);
    // Reads a date as a user or a statement writes it: "dd/mm/yyyy",
    // "dd-mm-yyyy", "yyyy-mm-dd", "yyyy/mm/dd", "mm-yyyy" and "mm/yyyy" (the
    // first of the month), two-digit years, an optional time.
    static std::optional<DateTime> Parse(const QString& text);

    friend bool operator==(const DateTime& a, const DateTime& b) { return a.serial_ == b.serial_; }
    friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.serial_ <=> b.serial_; }

private:
    double serial_ = 0;
};

class VariantMatrix;

class Variant {
public:
    struct NullTag {
        friend bool operator==(NullTag, NullTag) { return true; }
    };

    Variant() = default;  // Empty
    Variant(int v) : v_(static_cast<std::int64_t>(v)) {}
    Variant(long v) : v_(static_cast<std::int64_t>(v)) {}
    Variant(long long v) : v_(static_cast<std::int64_t>(v)) {}
    Variant(double v) : v_(v) {}
    Variant(bool v) : v_(v) {}
    Variant(const QString& v) : v_(v) {}
    Variant(QString&& v) : v_(std::move(v)) {}
    Variant(const char* utf8) : v_(QString::fromUtf8(utf8)) {}
    Variant(const DateTime& v) : v_(v) {}
    Variant(std::shared_ptr<VariantMatrix> m) : v_(std::move(m)) {}

    static Variant Null() {
        Variant v;
        v.v_ = NullTag{};
        return v;
    }

    VarType Type() const;
    bool IsEmpty() const { return std::holds_alternative<std::monostate>(v_); }
    bool IsNull() const { return std::holds_alternative<NullTag>(v_); }
    bool IsText() const { return std::holds_alternative<QString>(v_); }
    bool IsInteger() const { return std::holds_alternative<std::int64_t>(v_); }
    bool IsDouble() const { return std::holds_alternative<double>(v_); }
    bool IsBoolean() const { return std::holds_alternative<bool>(v_); }
    bool IsDate() const { return std::holds_alternative<DateTime>(v_); }
    bool IsArray() const { return std::holds_alternative<std::shared_ptr<VariantMatrix>>(v_); }
    bool IsNumber() const { return IsInteger() || IsDouble() || IsBoolean(); }

    // Text as it prints: Null and Empty print as "".
    QString ToText() const;

    // Conversions that raise as the platform does: 94 on Null, 13 on a text
    // that does not read as the type, 6 out of range.
    QString CStr() const;
    std::int32_t CLng() const;  // half to even
    std::int16_t CInt() const;  // half to even
    double CDbl() const;
    bool CBool() const;
    DateTime CDate() const;

    const std::shared_ptr<VariantMatrix>& Array() const;  // 13 when not an array

    // Raw access for code that already knows the type.
    std::int64_t IntegerValue() const { return std::get<std::int64_t>(v_); }
    double DoubleValue() const { return std::get<double>(v_); }
    bool BoolValue() const { return std::get<bool>(v_); }
    const QString& TextValue() const { return std::get<QString>(v_); }
    const DateTime& DateValue() const { return std::get<DateTime>(v_); }

    // Same type and same value (texts compare exactly).
    friend bool operator==(const Variant& a, const Variant& b) { return a.v_ == b.v_; }

private:
    std::variant<std::monostate, NullTag, std::int64_t, double, bool, QString, DateTime,
                 std::shared_ptr<VariantMatrix>>
        v_;
};

// Cells kept in chunks: appending never moves the cells already there. A
// recordset and the arrays taken from it share one block. The first chunks
// double in size from a small one, so that a short result takes little
// memory; from kChunk cells on they keep that size. No chunk is over 64 KB,
// below the C library's threshold for mapping memory straight from the
// system: a large result's chunks come from the heap and go back to it, so
// the next one reuses that memory instead of faulting in fresh pages.
class CeldasVariant {
public:
    void push_back(Variant&& v);
    Variant& operator[](std::size_t i) {
        const Place p = PlaceOf(i);
        return chunks_[p.chunk][p.offset];
    }
    const Variant& operator[](std::size_t i) const {
        const Place p = PlaceOf(i);
        return chunks_[p.chunk][p.offset];
    }
    std::size_t size() const { return size_; }

private:
    static constexpr unsigned kFirstShift = 6;  // the first chunk: 64 cells
    static constexpr std::size_t kChunk = std::bit_floor(std::size_t(65536) / sizeof(Variant));
    // Chunks 0 .. kGrowing-1 double: 64 .. kChunk cells.
    static constexpr unsigned kGrowing = unsigned(std::countr_zero(kChunk)) - kFirstShift + 1;
    static_assert(kChunk >= (std::size_t(1) << kFirstShift));
    static constexpr std::size_t kInGrowing = (std::size_t(1) << (kFirstShift + kGrowing)) - (std::size_t(1) << kFirstShift);
    struct Place {
        std::size_t chunk;
        std::size_t offset;
    };
    static Place PlaceOf(std::size_t i) {
        if (i >= kInGrowing) return {kGrowing + (i - kInGrowing) / kChunk, (i - kInGrowing) % kChunk};
        // Chunk k starts at 64 * (2^k - 1): i + 64 lies in [64 * 2^k, 64 * 2^(k+1)).
        const std::size_t j = i + (std::size_t(1) << kFirstShift);
        const unsigned top = unsigned(std::bit_width(j)) - 1;
        return {top - kFirstShift, j - (std::size_t(1) << top)};
    }
    static std::size_t ChunkSize(std::size_t chunk) {
        return chunk < kGrowing ? std::size_t(1) << (kFirstShift + chunk) : kChunk;
    }
    std::vector<std::vector<Variant, AsignadorDeBloques<Variant>>> chunks_;
    std::size_t size_ = 0;
};

// A two-dimensional array with lower bounds 0, as GetRows gives it:
// (field, row). Reading never copies; the first write to an array that
// shares its cells takes a copy of its own.
class VariantMatrix {
public:
    VariantMatrix(int dim1, int dim2);  // every cell Empty
    // Shares the cells [offset, offset + dim1 * dim2) of a block, in the order
    // (0..dim1-1, 0), (0..dim1-1, 1), ...: for GetRows, one row's fields after another.
    VariantMatrix(int dim1, int dim2, std::shared_ptr<CeldasVariant> cells, std::size_t offset);

    int UBound(int dimension) const { return (dimension == 1 ? dim1_ : dim2_) - 1; }
    int Size(int dimension) const { return dimension == 1 ? dim1_ : dim2_; }
    // 9 outside the bounds.
    const Variant& operator()(int i, int j) const { return (*cells_)[Index(i, j)]; }
    Variant& Ref(int i, int j);
    void Set(int i, int j, const Variant& v) { Ref(i, j) = v; }

private:
    std::size_t Index(int i, int j) const;
    int dim1_;
    int dim2_;
    std::shared_ptr<CeldasVariant> cells_;
    std::size_t offset_ = 0;
};

// VB's IsNumeric and IsDate, with the process's separators.
bool IsNumeric(const Variant& v);
bool IsDate(const Variant& v);

}  // namespace com
