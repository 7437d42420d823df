#pragma once
// The detail rows of a printout, read whole before the first page and kept
// packed: one byte buffer holds every value with a one-byte tag (Null, a
// whole number, a figure, a date, a short text...), and each row is an
// offset into it. A text a field repeats (a counterpart's name, a VAT
// position) is kept once per field and named by its number. A book of a
// million vouchers so costs about a tenth of what the rows would as
// recordset rows. Rows are read back by position,
// any number of times, as the values the database layer gave. Full blocks
// can go to a file, so that a long book's rows do not sit in memory.

#include "report/layout.h"

#include <QHash>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace ado {
class Lector;
}

namespace report {

class PackedRows : public RowSource {
public:
    // The fields as the query names them. With a folder, the blocks of rows
    // already written go to a file there that has no name (it goes with the
    // rows, or with the program), and only the block being written and the
    // last few read stay in memory: a period of any size costs the same
    // memory. Where no such file can be made, or written, the blocks stay
    // in memory. Without a folder they always do (rows of a database with a
    // password never reach the disk in the clear).
    explicit PackedRows(const QStringList& fields, const QString& spillFolder = QString());
    ~PackedRows() override;
    PackedRows(PackedRows&&) noexcept;
    PackedRows& operator=(PackedRows&&) noexcept;

    // Adds the reader's current row.
    void Append(const ado::Lector& row);
    // Adds a row of values, one per field.
    void Append(const std::vector<com::Variant>& values);
    std::size_t Count() const { return count_; }
    // Bytes held in memory for the rows.
    std::size_t Bytes() const;
    // Whether rows went to the file.
    bool Spilled() const { return fileEnd_ > 0; }

    int FieldIndex(const QString& name) const override;
    const std::vector<com::Variant>* Next() override;
    void Seek(std::size_t row) override;
    std::size_t Position() const override { return next_; }
    void ReadTexts(const std::vector<bool>* fields) override;

private:
    static constexpr std::size_t kBlock = std::size_t(1) << 20;
    static constexpr std::size_t kCached = 4;  // blocks read back kept in memory
    static constexpr std::size_t kNone = std::size_t(-1);
    struct Block {
        std::size_t firstRow = 0;
        std::size_t rows = 0;
        std::size_t used = 0;
        std::size_t size = 0;
        std::uint64_t fileOffset = 0;
        std::unique_ptr<char[]> data;  // empty once in the file
    };
    // The file's descriptor, closed with the rows.
    struct File {
        int fd = -1;
        File() = default;
        File(File&& o) noexcept : fd(std::exchange(o.fd, -1)) {}
        File& operator=(File&& o) noexcept;
        ~File();
    };
    struct Cached {
        std::size_t block;
        std::unique_ptr<char[]> data;
    };
    void Put(const com::Variant& v, std::size_t field);
    void Store();                         // the row in pending_
    void Spill(Block& block, std::size_t index);
    const char* Load(std::size_t block);  // a block's bytes, read back when in the file
    void Keep(std::size_t block, std::unique_ptr<char[]> data);
    void Place(std::size_t row);          // the cursor on that row
    const char* Skip(const char* p) const;

    QStringList names_;  // upper case
    std::vector<Block> blocks_;
    std::deque<Cached> cache_;  // most recent first
    std::size_t count_ = 0;
    File file_;
    bool spilling_ = false;  // blocks go on to the file
    std::uint64_t fileEnd_ = 0;
    std::vector<char> pending_;  // the row being added
    std::vector<com::Variant> row_;
    // Per field, the texts kept once (up to kWords of them) and their numbers.
    static constexpr int kWords = 4096;
    std::vector<std::vector<QString>> words_;
    std::vector<QHash<QString, quint16>> wordIndex_;
    std::vector<bool> texts_;  // the fields whose texts are read back; empty: all
    std::size_t next_ = 0;
    // Where the next row read is: its block and its bytes.
    std::size_t cursorBlock_ = kNone;
    std::size_t cursorRow_ = 0;
    const char* cursor_ = nullptr;
};

}  // namespace report
