#pragma once
// The benchmarks' database: a table made through the database layer (so it
// has the layer's collation and width checks) and filled straight through
// SQLite, since loading is not what they measure.

#include "ado/catalog.h"
#include "ado/connection.h"
#include "ado/jetsql.h"
#include "sembrado.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <functional>

namespace bench {

// Every column of every row of a Jet statement read raw, each as a value of
// its stored type (texts as bytes): the baseline the layer's reads are
// measured against. The row count, or -1 when the statement fails.
inline std::int64_t LeerTodo(sqlite3* db, const QString& jet) {
    const QByteArray sql = ado::jet::Translate(jet).sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) return -1;
    std::int64_t filas = 0;
    double suma = 0;
    std::size_t bytes = 0;
    const int columnas = sqlite3_column_count(st);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        ++filas;
        for (int c = 0; c < columnas; ++c) {
            switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: suma += double(sqlite3_column_int64(st, c)); break;
                case SQLITE_FLOAT: suma += sqlite3_column_double(st, c); break;
                case SQLITE_TEXT:
                    benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                    bytes += std::size_t(sqlite3_column_bytes(st, c));
                    break;
                case SQLITE_BLOB:
                    benchmark::DoNotOptimize(sqlite3_column_blob(st, c));
                    bytes += std::size_t(sqlite3_column_bytes(st, c));
                    break;
                default: break;
            }
        }
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(suma);
    benchmark::DoNotOptimize(bytes);
    return rc == SQLITE_DONE ? filas : -1;
}

class Base {
public:
    // ddl: the Jet CREATE TABLE; insercion: an INSERT with "?" places, bound
    // for each row by `ligar` (statement, row number from 0).
    Base(const QString& ddl, const char* insercion, int filas, const std::function<void(sqlite3_stmt*, int)>& ligar) {
        ruta_ = dir_.filePath(QStringLiteral("bench.mdb"));
        {
            adox::Catalog cat;
            cat.Create(ado::BuildConnectionString(QString(), ruta_, QString()));
            cat.ActiveConnection().Execute(ddl);
            cat.ActiveConnection().Close();
        }
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(ruta_).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, insercion, -1, &st, nullptr);
        for (int i = 0; i < filas; ++i) {
            ligar(st, i);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    const QString& Ruta() const { return ruta_; }

private:
    QTemporaryDir dir_;
    QString ruta_;
};

// Binds a text, copying it.
inline void LigarTexto(sqlite3_stmt* st, int indice, const QString& texto) {
    const QByteArray u = texto.toUtf8();
    sqlite3_bind_text(st, indice, u.constData(), u.size(), SQLITE_TRANSIENT);
}

}  // namespace bench
