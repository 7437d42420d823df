#include "report/rowstore.h"

#include "ado/lector.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace report {

namespace {

// One tag byte per value, followed by what the tag says.
enum Tag : unsigned char {
    kEmpty,
    kNull,
    kFalse,
    kTrue,
    kInt32,    // 4 bytes
    kInt64,    // 8 bytes
    kZero,     // the figure 0 (positive zero)
    kCents,    // 4 bytes: a figure that is exactly that many hundredths
    kDouble,   // 8 bytes
    kDay,      // 4 bytes: a date without time, as its day number
    kDate,     // 8 bytes: a date's serial
    kLatin1,   // 1 byte of length, then that many Latin-1 characters
    kUtf16,    // 4 bytes of length, then that many UTF-16 units
    kWord,     // 2 bytes: the number of a text the field keeps once
};

// Texts longer than this are never kept once: they seldom repeat.
constexpr qsizetype kWordLength = 64;

template <typename T>
void Write(std::vector<char>& out, T value) {
    const std::size_t at = out.size();
    out.resize(at + sizeof(T));
    std::memcpy(out.data() + at, &value, sizeof(T));
}

template <typename T>
T Read(const char*& p) {
    T value;
    std::memcpy(&value, p, sizeof(T));
    p += sizeof(T);
    return value;
}

// The hundredths a figure is exactly, when it is one that reads back bit for bit.
bool AsCents(double d, std::int32_t& cents) {
    if (!(std::fabs(d) < 2.0e7) || d == 0) return false;  // -0 keeps its sign as a double
    const double k = std::nearbyint(d * 100.0);
    if (std::bit_cast<std::uint64_t>(double(k) / 100.0) != std::bit_cast<std::uint64_t>(d)) return false;
    cents = std::int32_t(k);
    return true;
}

bool AsDay(double serial, std::int32_t& day) {
    if (!(std::fabs(serial) < 2.0e9) || serial != std::trunc(serial)) return false;
    day = std::int32_t(serial);
    return std::bit_cast<std::uint64_t>(double(day)) == std::bit_cast<std::uint64_t>(serial);
}

}  // namespace

PackedRows::PackedRows(const QStringList& fields) {
    for (const QString& f : fields) names_ << f.toUpper();
    row_.resize(std::size_t(names_.size()));
    words_.resize(std::size_t(names_.size()));
    wordIndex_.resize(std::size_t(names_.size()));
}

int PackedRows::FieldIndex(const QString& name) const { return int(names_.indexOf(name.toUpper())); }

std::size_t PackedRows::Bytes() const {
    std::size_t words = 0;
    for (const std::vector<QString>& w : words_)
        for (const QString& s : w) words += sizeof(QString) + std::size_t(s.size()) * sizeof(char16_t) + 32;
    return blocks_.size() * kBlock + offsets_.capacity() * sizeof(std::uint64_t) + words;
}

void PackedRows::Put(const com::Variant& v, std::size_t field) {
    std::vector<char>& out = pending_;
    if (v.IsNull()) return out.push_back(char(kNull));
    if (v.IsInteger()) {
        const std::int64_t i = v.IntegerValue();
        if (i == std::int32_t(i)) {
            out.push_back(char(kInt32));
            return Write(out, std::int32_t(i));
        }
        out.push_back(char(kInt64));
        return Write(out, i);
    }
    if (v.IsDouble()) {
        const double d = v.DoubleValue();
        std::int32_t cents = 0;
        if (std::bit_cast<std::uint64_t>(d) == 0) return out.push_back(char(kZero));
        if (AsCents(d, cents)) {
            out.push_back(char(kCents));
            return Write(out, cents);
        }
        out.push_back(char(kDouble));
        return Write(out, d);
    }
    if (v.IsBoolean()) return out.push_back(char(v.BoolValue() ? kTrue : kFalse));
    if (v.IsDate()) {
        const double serial = v.DateValue().Serial();
        std::int32_t day = 0;
        if (AsDay(serial, day)) {
            out.push_back(char(kDay));
            return Write(out, day);
        }
        out.push_back(char(kDate));
        return Write(out, serial);
    }
    if (v.IsText()) {
        const QString& s = v.TextValue();
        if (s.size() <= kWordLength) {
            QHash<QString, quint16>& index = wordIndex_[field];
            auto found = index.constFind(s);
            if (found == index.constEnd() && int(words_[field].size()) < kWords) {
                found = index.insert(s, quint16(words_[field].size()));
                words_[field].push_back(s);
            }
            if (found != index.constEnd()) {
                out.push_back(char(kWord));
                return Write(out, found.value());
            }
        }
        bool latin1 = s.size() <= 255;
        for (QChar c : s)
            if (c.unicode() > 0xFF) {
                latin1 = false;
                break;
            }
        if (latin1) {
            out.push_back(char(kLatin1));
            out.push_back(char(static_cast<unsigned char>(s.size())));
            for (QChar c : s) out.push_back(char(static_cast<unsigned char>(c.unicode())));
            return;
        }
        out.push_back(char(kUtf16));
        Write(out, std::uint32_t(s.size()));
        const std::size_t at = out.size();
        out.resize(at + std::size_t(s.size()) * sizeof(char16_t));
        std::memcpy(out.data() + at, s.utf16(), std::size_t(s.size()) * sizeof(char16_t));
        return;
    }
    // Empty, and anything a query does not give.
    out.push_back(char(kEmpty));
}

char* PackedRows::Reserve(std::size_t bytes) {
    if (bytes > kBlock) {
        // A row larger than a block has one of its own.
        blocks_.push_back(std::make_unique<char[]>(bytes));
        offsets_.push_back(std::uint64_t(blocks_.size() - 1) * kBlock);
        used_ = kBlock;
        return blocks_.back().get();
    }
    if (kBlock - used_ < bytes) {
        blocks_.push_back(std::make_unique<char[]>(kBlock));
        used_ = 0;
    }
    offsets_.push_back(std::uint64_t(blocks_.size() - 1) * kBlock + used_);
    char* p = blocks_.back().get() + used_;
    used_ += bytes;
    return p;
}

void PackedRows::Append(const ado::Lector& row) {
    pending_.clear();
    for (int i = 0; i < row.Count(); ++i) Put(row.Value(i), std::size_t(i));
    std::memcpy(Reserve(pending_.size()), pending_.data(), pending_.size());
}

void PackedRows::Append(const std::vector<com::Variant>& values) {
    pending_.clear();
    for (std::size_t i = 0; i < values.size(); ++i) Put(values[i], i);
    std::memcpy(Reserve(pending_.size()), pending_.data(), pending_.size());
}

const char* PackedRows::At(std::uint64_t offset) const { return blocks_[std::size_t(offset / kBlock)].get() + offset % kBlock; }

void PackedRows::Seek(std::size_t row) { next_ = std::min(row, offsets_.size()); }

void PackedRows::ReadTexts(const std::vector<bool>* fields) {
    if (fields) texts_ = *fields;
    else texts_.clear();
}

const std::vector<com::Variant>* PackedRows::Next() {
    if (next_ >= offsets_.size()) return nullptr;
    const char* p = At(offsets_[next_++]);
    for (std::size_t i = 0; i < row_.size(); ++i) {
        com::Variant& v = row_[i];
        const bool text = texts_.empty() || (i < texts_.size() && texts_[i]);
        switch (Tag(*p++)) {
            case kEmpty: v = com::Variant(); break;
            case kNull: v = com::Variant::Null(); break;
            case kFalse: v = false; break;
            case kTrue: v = true; break;
            case kInt32: v = static_cast<long long>(Read<std::int32_t>(p)); break;
            case kInt64: v = static_cast<long long>(Read<std::int64_t>(p)); break;
            case kZero: v = 0.0; break;
            case kCents: v = double(Read<std::int32_t>(p)) / 100.0; break;
            case kDouble: v = Read<double>(p); break;
            case kDay: v = com::DateTime(double(Read<std::int32_t>(p))); break;
            case kDate: v = com::DateTime(Read<double>(p)); break;
            case kLatin1: {
                const int n = static_cast<unsigned char>(*p++);
                if (text) v = QString::fromLatin1(p, n);
                else v = com::Variant();
                p += n;
                break;
            }
            case kWord: {
                const auto n = Read<quint16>(p);
                if (text) v = words_[i][n];
                else v = com::Variant();
                break;
            }
            case kUtf16: {
                const auto n = Read<std::uint32_t>(p);
                if (text) {
                    QString s(qsizetype(n), Qt::Uninitialized);
                    std::memcpy(s.data(), p, std::size_t(n) * sizeof(char16_t));
                    v = std::move(s);
                } else {
                    v = com::Variant();
                }
                p += std::size_t(n) * sizeof(char16_t);
                break;
            }
        }
    }
    return &row_;
}

}  // namespace report
