/*
 * Packs detail rows into a compact byte form and gives them back one at a time as variants. Each
 * value becomes one tag byte plus the payload the tag names. Append builds a row in pending_
 * through Put, and Store copies it into the last block. When a spill folder is given, each full
 * block is written to an unnamed file and read back on demand into a small cache, with the most
 * recent block at the front. Next decodes the row at the read position, calling Place and Skip to
 * move the cursor when it is not already there. Texts of at most kWordLength characters are kept
 * once per field and written as a 2-byte number.
 */
#include "report/rowstore.h"

#include "ado/archivos.h"
#include "ado/lector.h"
#include "com/error.h"
#include "com/errors.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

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
    // Put tests the bits for this tag, and AsCents refuses zero, so -0.0 is written as kDouble and
    // keeps its sign.
    kZero,     // the figure 0 (positive zero)
    // For example, 12.34 is stored as 1234, provided 1234 / 100.0 gives back exactly the same
    // double.
    kCents,    // 4 bytes: a figure that is exactly that many hundredths
    kDouble,   // 8 bytes
    kDay,      // 4 bytes: a date without time, as its day number
    kDate,     // 8 bytes: a date's serial
    // A single length byte allows at most 255 characters; longer texts take kUtf16.
    kLatin1,   // 1 byte of length, then that many Latin-1 characters
    kUtf16,    // 4 bytes of length, then that many UTF-16 units
    // The number indexes words_[field], the per-field table that Put fills and Next reads back.
    kWord,     // 2 bytes: the number of a text the field keeps once
};

// Texts longer than this are never kept once: they seldom repeat.
constexpr qsizetype kWordLength = 64;

// Appends the raw bytes in the machine's byte order; memcpy allows any alignment in the buffer.
template <typename T>
void Write(std::vector<char>& out, T value) {
    const std::size_t at = out.size();
    out.resize(at + sizeof(T));
    std::memcpy(out.data() + at, &value, sizeof(T));
}

// Copies the value from a position that may be unaligned and moves p past it.
template <typename T>
T Read(const char*& p) {
    T value;
    std::memcpy(&value, p, sizeof(T));
    p += sizeof(T);
    return value;
}

// The hundredths a figure is exactly, when it is one that reads back bit for bit.
bool AsCents(double d, std::int32_t& cents) {
    // The bound keeps d * 100 below 2e9, so it fits an int32. A NaN fails the negated comparison.
    // For example, 0.1 gives k = 10, and 10 / 100.0 is 0.1 bit for bit, so it is accepted; 1/3
    // gives 33, whose 0.33 differs, so it is refused.
    if (!(std::fabs(d) < 2.0e7) || d == 0) return false;  // -0 keeps its sign as a double
    const double k = std::nearbyint(d * 100.0);
    if (std::bit_cast<std::uint64_t>(double(k) / 100.0) != std::bit_cast<std::uint64_t>(d)) return false;
    cents = std::int32_t(k);
    return true;
}

bool AsDay(double serial, std::int32_t& day) {
    // The serial must be whole and fit an int32. The bit comparison below also refuses -0.0, which
    // passes trunc but reads back as +0.
    if (!(std::fabs(serial) < 2.0e9) || serial != std::trunc(serial)) return false;
    day = std::int32_t(serial);
    return std::bit_cast<std::uint64_t>(double(day)) == std::bit_cast<std::uint64_t>(serial);
}

}  // namespace

// Names are kept in upper case so that FieldIndex ignores case. Each field gets its own word table
// and index.
PackedRows::PackedRows(const QStringList& fields, const QString& spillFolder) {
    for (const QString& f : fields) names_ << f.toUpper();
    row_.resize(std::size_t(names_.size()));
    words_.resize(std::size_t(names_.size()));
    wordIndex_.resize(std::size_t(names_.size()));
    // An empty folder keeps every block in memory.
    if (spillFolder.isEmpty()) return;
    // Owner-only and without a name: nobody else opens it, and nothing is
    // left behind whatever way the program ends.
    file_.fd = ado::OpenUnnamedFile(spillFolder);
    // If the file cannot be opened, spilling_ stays false and every row stays in memory.
    spilling_ = file_.fd >= 0;
}

PackedRows::~PackedRows() = default;
PackedRows::PackedRows(PackedRows&&) noexcept = default;
PackedRows& PackedRows::operator=(PackedRows&&) noexcept = default;

// The descriptor taken from o is set to -1 in o, so only this object ever closes it.
PackedRows::File& PackedRows::File::operator=(File&& o) noexcept {
    if (this != &o) {
        if (fd >= 0) ::close(fd);
        fd = std::exchange(o.fd, -1);
    }
    return *this;
}

PackedRows::File::~File() {
    if (fd >= 0) ::close(fd);
}

int PackedRows::FieldIndex(const QString& name) const { return int(names_.indexOf(name.toUpper())); }

// Only memory is counted: blocks still held, the cached blocks, and the word tables with a fixed
// 32 bytes added per text. Blocks that live only in the file add nothing.
std::size_t PackedRows::Bytes() const {
    std::size_t words = 0;
    for (const std::vector<QString>& w : words_)
        for (const QString& s : w) words += sizeof(QString) + std::size_t(s.size()) * sizeof(char16_t) + 32;
    std::size_t held = blocks_.capacity() * sizeof(Block);
    for (const Block& b : blocks_)
        if (b.data) held += b.size;
    for (const Cached& c : cache_) held += blocks_[c.block].size;
    return held + words;
}

void PackedRows::Put(const com::Variant& v, std::size_t field) {
    std::vector<char>& out = pending_;
    if (v.IsNull()) return out.push_back(char(kNull));
    if (v.IsInteger()) {
        const std::int64_t i = v.IntegerValue();
        // For example, 70000 fits an int32 and takes 4 bytes; 5000000000 does not and takes
        // kInt64.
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
            // Once a field's table holds kWords texts, new texts fall through to kLatin1 or
            // kUtf16. Texts already in the table still take kWord.
            if (found == index.constEnd() && int(words_[field].size()) < kWords) {
                found = index.insert(s, quint16(words_[field].size()));
                words_[field].push_back(s);
            }
            if (found != index.constEnd()) {
                out.push_back(char(kWord));
                return Write(out, found.value());
            }
        }
        // Latin-1 needs both the one-byte length and every unit at or below 0xFF.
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

void PackedRows::Store() {
    const std::size_t bytes = pending_.size();
    // A new block is opened when there is none, when the last one is only in the file, or when the
    // pending row does not fit. For example, a 30-byte row with 20 bytes left opens a new block.
    if (blocks_.empty() || !blocks_.back().data || blocks_.back().size - blocks_.back().used < bytes) {
        // The block being left is full, so it is written out before the new one replaces it at the
        // end.
        if (!blocks_.empty() && blocks_.back().data) Spill(blocks_.back(), blocks_.size() - 1);
        Block b;
        // firstRow lets Place find a row's block by binary search.
        b.firstRow = count_;
        // A row larger than a block has one of its own.
        b.size = std::max(kBlock, bytes);
        b.data = std::make_unique<char[]>(b.size);
        blocks_.push_back(std::move(b));
    }
    Block& b = blocks_.back();
    std::memcpy(b.data.get() + b.used, pending_.data(), bytes);
    b.used += bytes;
    ++b.rows;
    ++count_;
}

// A full block goes to the file; it stays at hand among the blocks read
// back, as the count reads it next. A file that cannot take a block (a full
// disk) takes no more: the rows from then on stay in memory.
void PackedRows::Spill(Block& block, std::size_t index) {
    // Without a file the block simply keeps its data in memory.
    if (!spilling_) return;
    std::size_t done = 0;
    while (done < block.used) {
        // Loops over partial writes and retries a write interrupted by a signal.
        const ssize_t n = ::pwrite(file_.fd, block.data.get() + done, block.used - done, off_t(fileEnd_ + done));
        if (n < 0 && errno == EINTR) continue;
        // Data, fileOffset and fileEnd_ are left untouched, so this block stays in memory and is
        // still read from there.
        if (n <= 0) {
            spilling_ = false;  // the blocks already there stay readable
            return;
        }
        done += std::size_t(n);
    }
    // The offset and the file end move only after the whole block is written.
    block.fileOffset = fileEnd_;
    fileEnd_ += block.used;
    Keep(index, std::move(block.data));
}

void PackedRows::Keep(std::size_t block, std::unique_ptr<char[]> data) {
    // The front is the most recently used block; the back is dropped once there are more than
    // kCached.
    cache_.push_front({block, std::move(data)});
    while (cache_.size() > kCached) {
        // If the cursor's block is dropped, the cursor is reset, so the next Next calls Place
        // again instead of reading freed bytes.
        if (cache_.back().block == cursorBlock_) cursorBlock_ = kNone;
        cache_.pop_back();
    }
}

// Gives a block's bytes: held in memory, found in the cache (moved to the front), or read back
// from the file into the cache.
const char* PackedRows::Load(std::size_t index) {
    const Block& block = blocks_[index];
    if (block.data) return block.data.get();
    for (auto it = cache_.begin(); it != cache_.end(); ++it)
        if (it->block == index) {
            if (it != cache_.begin()) {
                Cached c = std::move(*it);
                cache_.erase(it);
                cache_.push_front(std::move(c));
            }
            return cache_.front().data.get();
        }
    auto data = std::make_unique<char[]>(block.size);
    std::size_t done = 0;
    while (done < block.used) {
        const ssize_t n = ::pread(file_.fd, data.get() + done, block.used - done, off_t(block.fileOffset + done));
        if (n < 0 && errno == EINTR) continue;
        // A read error or an early end of file stops the read with E_FAIL.
        if (n <= 0)
            com::Raise(com::err::E_FAIL, QStringLiteral("Informe"),
                       QStringLiteral("No se pudieron volver a leer las filas del informe guardadas en el disco"));
        done += std::size_t(n);
    }
    Keep(index, std::move(data));
    return cache_.front().data.get();
}

// Steps over one row, row_.size() values, using the same payload sizes that Next decodes.
const char* PackedRows::Skip(const char* p) const {
    for (std::size_t i = 0; i < row_.size(); ++i) {
        switch (Tag(*p++)) {
            case kEmpty:
            case kNull:
            case kFalse:
            case kTrue:
            case kZero: break;
            case kInt32:
            case kCents:
            case kDay: p += 4; break;
            case kInt64:
            case kDouble:
            case kDate: p += 8; break;
            case kLatin1: p += 1 + static_cast<unsigned char>(*p); break;
            case kWord: p += 2; break;
            case kUtf16: {
                std::uint32_t n;
                std::memcpy(&n, p, sizeof n);
                p += 4 + std::size_t(n) * sizeof(char16_t);
                break;
            }
        }
    }
    return p;
}

void PackedRows::Place(std::size_t row) {
    // The block whose rows reach past `row`.
    const auto it = std::upper_bound(blocks_.begin(), blocks_.end(), row, [](std::size_t r, const Block& b) { return r < b.firstRow; });
    const std::size_t index = std::size_t(it - blocks_.begin()) - 1;
    const char* p = Load(index);
    for (std::size_t r = blocks_[index].firstRow; r < row; ++r) p = Skip(p);
    cursorBlock_ = index;
    cursorRow_ = row;
    cursor_ = p;
}

void PackedRows::Append(const ado::Lector& row) {
    // Put only appends, so the previous row's bytes are cleared first.
    pending_.clear();
    for (int i = 0; i < row.Count(); ++i) Put(row.Value(i), std::size_t(i));
    Store();
}

void PackedRows::Append(const std::vector<com::Variant>& values) {
    pending_.clear();
    for (std::size_t i = 0; i < values.size(); ++i) Put(values[i], i);
    Store();
}

// Only the position moves; Next places the cursor lazily. Past the end, Next returns nullptr.
void PackedRows::Seek(std::size_t row) { next_ = std::min(row, count_); }

void PackedRows::ReadTexts(const std::vector<bool>* fields) {
    // An empty mask means every field's text is decoded.
    if (fields) texts_ = *fields;
    else texts_.clear();
}

// The same row_ is returned on every call and is overwritten by the next one.
const std::vector<com::Variant>* PackedRows::Next() {
    if (next_ >= count_) return nullptr;
    // A sequential read skips Place. A seek, the end of a block, or an evicted cursor block forces
    // a new placement.
    if (cursorBlock_ == kNone || cursorRow_ != next_ || next_ >= blocks_[cursorBlock_].firstRow + blocks_[cursorBlock_].rows)
        Place(next_);
    const char* p = cursor_;
    for (std::size_t i = 0; i < row_.size(); ++i) {
        com::Variant& v = row_[i];
        // A field past the mask's length counts as not wanted.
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
            // The day number goes back to the same whole serial that AsDay accepted.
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
                    // The text is created uninitialized and then filled directly with the stored
                    // UTF-16 units.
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
    // The cursor stays just past this row, so the next call continues from here without Place.
    cursor_ = p;
    ++cursorRow_;
    ++next_;
    return &row_;
}

}  // namespace report
