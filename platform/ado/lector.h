#pragma once
// A forward-only, read-only pass over the rows of one Jet query, for reads
// too large to hold: a row is read from the engine when the reader reaches
// it and is gone when it moves on, so the program holds one row however
// many the query gives (the engine sorts a sorted query's rows itself, in
// temporary files when they are many). Values read as a client-side
// recordset's fields give them. The query's read lasts while the reader
// lives: meanwhile no other connection can write to the file, so other
// statements run on this connection see the file as the reader does.

#include "ado/jetsql.h"
#include "ado/parameters.h"
#include "com/variant.h"

#include <QByteArrayView>
#include <QString>
#include <QUtf8StringView>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace ado {

class Connection;
namespace detail {
class Database;
class Prepared;
}  // namespace detail

class Lector {
public:
    // Runs the query to its first row. Raises what Recordset::Open raises
    // for the same text; 3709 on a closed connection; 3001 for a statement
    // that gives no rows.
    Lector(Connection& connection, const QString& jetSql);
    // The same with its :NAME placeholders bound as values, as a command
    // binds them.
    Lector(Connection& connection, const QString& jetSql, const Parameters& parameters);
    ~Lector();
    Lector(const Lector&) = delete;
    Lector& operator=(const Lector&) = delete;

    // True past the last row (at once for a query without rows).
    bool Eof() const { return eof_; }
    // To the next row; 3021 at EOF, 3709 once the connection was closed.
    void MoveNext();

    int Count() const { return int(columns_.size()); }
    // The name of field i as the statement gives it, and the kind of its
    // declared type; i within 0..Count-1.
    const QString& Name(int i) const { return columns_[std::size_t(i)].name; }
    jet::ColumnKind Kind(int i) const { return columns_[std::size_t(i)].kind; }
    // The field of that name, case ignored ("tabla.campo" finds "campo");
    // the first one when two share it. 3265 when there is none.
    int Index(const QString& name) const;

    // The value of field i of the current row, as Field::Value gives it.
    // 3021 at EOF, 3265 outside 0..Count-1. A text equal to one of the
    // last few of the same field is that same, shared, value.
    com::Variant Value(int i) const;
    bool IsNull(int i) const;
    // A value stored as a number, as a double; nothing for any other
    // (Null, a text: Value says what it is).
    std::optional<double> Number(int i) const;
    // Value(i).ToText(), shared as Value shares it.
    QString Text(int i) const;
    // A stored text's UTF-8 bytes, valid until the reader moves; empty for
    // Null and for a value stored as another type.
    QUtf8StringView Utf8(int i) const;
    // A stored blob's bytes, valid until the reader moves; empty for any
    // other value.
    QByteArrayView Bytes(int i) const;

private:
    struct Column {
        QString name;
        jet::ColumnKind kind;
        // The last few texts read from this field with their values: a field
        // that repeats its values from row to row (a date, a counterpart's
        // name, a type code) converts each once, and the rows share them.
        static constexpr int kRecentBytes = 48;  // longer texts are not kept
        struct Recent {
            std::array<char, kRecentBytes> utf8;
            int size = 0;
            com::Variant value;
        };
        mutable std::array<Recent, 4> recent = {};
        mutable int recentCount = 0, recentNext = 0;
        // The last whole number read as text, and its text.
        mutable qint64 lastInteger = 0;
        mutable QString lastText = {};
        mutable bool hasText = false;
    };
    void Check(int i) const;

    std::shared_ptr<detail::Database> db_;
    std::unique_ptr<detail::Prepared> statement_;
    std::vector<Column> columns_;
    bool eof_ = true;
};

// While it lives, the sorts of the connection's queries spill to temporary
// files instead of growing in memory when its file has no password, so that a
// sorted read of any size costs the program little memory. A file with a
// password keeps its sorts in memory: none of its content is written to disk
// unencrypted. Made before the readers it is for, and gone after them.
//
// Runs: Grandes holds each run in an enlarged page cache, so that a few large
// runs merge in fewer passes; Chicas keeps the page cache's usual size (for a
// sort held while much else is in memory) and has a second thread sort and
// write one run while the next is read, so the small runs cost little time.
class OrdenEnArchivos {
public:
    enum class Corridas { Grandes, Chicas };
    explicit OrdenEnArchivos(Connection& connection, Corridas corridas = Corridas::Grandes);
    ~OrdenEnArchivos();
    // The readers' sorts are made (a reader sorts when it is opened): the
    // page cache, enlarged to make them, goes back to its size.
    void Ordenados();
    OrdenEnArchivos(const OrdenEnArchivos&) = delete;
    OrdenEnArchivos& operator=(const OrdenEnArchivos&) = delete;

private:
    std::shared_ptr<detail::Database> db_;
    int cacheSize_ = -2000;
    bool enDosHilos_ = false;
};

}  // namespace ado
