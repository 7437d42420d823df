#pragma once
// The detail rows of a printout, read whole before the first page and kept
// packed: one byte buffer holds every value with a one-byte tag (Null, a
// whole number, a figure, a date, a short text...), and each row is an
// offset into it. A text a field repeats (a counterpart's name, a VAT
// position) is kept once per field and named by its number. A book of a
// million vouchers so costs about a tenth of what the rows would as
// recordset rows. Rows are read back by position,
// any number of times, as the values the database layer gave.

#include "report/layout.h"

#include <QHash>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace ado {
class Lector;
}

namespace report {

class PackedRows : public RowSource {
public:
    // The fields as the query names them.
    explicit PackedRows(const QStringList& fields);

    // Adds the reader's current row.
    void Append(const ado::Lector& row);
    // Adds a row of values, one per field.
    void Append(const std::vector<com::Variant>& values);
    std::size_t Count() const { return offsets_.size(); }
    // Bytes held for the rows: buffer and offsets.
    std::size_t Bytes() const;

    int FieldIndex(const QString& name) const override;
    const std::vector<com::Variant>* Next() override;
    void Seek(std::size_t row) override;
    std::size_t Position() const override { return next_; }
    void ReadTexts(const std::vector<bool>* fields) override;

private:
    static constexpr std::size_t kBlock = std::size_t(1) << 20;
    char* Reserve(std::size_t bytes);  // room for one row's values
    void Put(const com::Variant& v, std::size_t field);
    const char* At(std::uint64_t offset) const;

    QStringList names_;  // upper case
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = kBlock;  // of the last block
    std::vector<std::uint64_t> offsets_;
    std::vector<char> pending_;  // the row being added
    std::vector<com::Variant> row_;
    // Per field, the texts kept once (up to kWords of them) and their numbers.
    static constexpr int kWords = 4096;
    std::vector<std::vector<QString>> words_;
    std::vector<QHash<QString, quint16>> wordIndex_;
    std::vector<bool> texts_;  // the fields whose texts are read back; empty: all
    std::size_t next_ = 0;
};

}  // namespace report
