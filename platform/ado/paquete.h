#pragma once
// Rows of a sub-query carried in one field of the query around it. Every
// connection registers the SQL aggregate "paquete(v1, v2, …)", which packs
// the values of the rows it is given, in the order given, into one blob;
// Paquete reads them back with no value changed (numbers keep every bit,
// texts every byte). A sorted query can so carry each of its rows' own rows
// through the one sort, read as the rows are scanned.

#include "com/variant.h"

#include <QByteArrayView>
#include <QUtf8StringView>
#include <optional>
#include <vector>

struct sqlite3;

namespace ado {

class Paquete {
public:
    // Reads `bytes` (a field's blob; empty for a sub-query without rows), which
    // must outlive the reader. Before the first row: call Siguiente.
    explicit Paquete(QByteArrayView bytes);

    // To the next row; false past the last one, or at bytes that no
    // aggregate made.
    bool Siguiente();

    int Count() const { return int(valores_.size()); }
    bool IsNull(int i) const;
    // A value stored as a number, as a double; nothing for any other.
    std::optional<double> Number(int i) const;
    // A stored whole number; nothing for any other.
    std::optional<qint64> Integer(int i) const;
    // A stored text's UTF-8 bytes; empty for any other value.
    QUtf8StringView Utf8(int i) const;
    // The value as a field of no declared type gives it: a whole number, a
    // double, a text (a blob's bytes as text), or Null.
    com::Variant Value(int i) const;

private:
    struct Valor {
        int tipo = 0;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
        qint64 entero = 0;
        double numero = 0;
        QByteArrayView bytes;
    };
    const Valor* Celda(int i) const;

    QByteArrayView resto_;
    std::vector<Valor> valores_;
};

namespace detail {
// Registers "paquete" on the connection.
void RegisterPaquete(sqlite3* db);
}  // namespace detail

}  // namespace ado
