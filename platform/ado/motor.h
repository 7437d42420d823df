#pragma once
// The SQLite side of the database layer: one open file with its key, the Jet
// functions registered, statements run and their failures turned into the
// errors the program handles. Internal to the layer.

#include "ado/bloqueos.h"
#include "ado/jetsql.h"
#include "ado/parameters.h"
#include "com/error.h"
#include "com/variant.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ado::detail {

extern const QString kEngineSource;

// The open file. Connections, recordsets that update in place and catalogues
// share it; Close() leaves the holders with a closed database.
class Database {
public:
    // Opens an existing file (create: a new empty one, 0600) under the
    // password ("" = a plain file), holding the file's shared lock
    // (bloqueos.h) until it is closed. Raises the engine's errors: file
    // missing, wrong password, locked; kFileInUse while another program holds
    // the file exclusively past the busy timeout; DatabaseDamaged for an
    // empty file, a file cut short, one whose size is not the pages its header
    // counts, and one that no password could make a database. The file's body
    // is not read: a damaged page there is refused by the first statement
    // that meets it.
    static std::shared_ptr<Database> Open(const QString& path, const QString& password, int busyTimeoutSeconds,
                                          bool create = false);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool IsOpen() const { return db_ != nullptr; }
    // Closes the file and lets go of its lock.
    void Close();
    sqlite3* Handle() const { return db_; }
    const QString& Path() const { return path_; }
    // Opened under a password.
    bool Encrypted() const { return !key_.isEmpty(); }
    void SetBusyTimeout(int seconds);
    // Reads every page as SQLite's quick check does, and with full also
    // every index entry against its table: DatabaseDamaged unless the file
    // is intact.
    void CheckIntegrity(bool full = false);

    // The declared type of a column, or of a table with an empty column
    // name (connection.h, DeclaredColumnType).
    std::optional<QString> DeclaredColumnType(const QString& table, const QString& column) const;
    // Whether the schema holds an index of that name (connection.h, IndexExists).
    bool HasIndex(const QString& index) const;
    // Whether the schema holds a trigger of that name (connection.h, TriggerExists).
    bool HasTrigger(const QString& trigger) const;

    // Runs SQLite text that gives no rows, with values for its
    // placeholders; returns the rows changed.
    long Exec(const QString& sql, const Parameters& parameters = {});
    // Runs a translated statement.
    long Run(const jet::Statement& st, const Parameters& parameters = {});

    int TransactionLevel() const { return transactionLevel_; }
    int Begin();
    void Commit();
    void Rollback();

    // The engine's error for the last failure on this file, told as
    // Prepared::Step tells a statement's.
    [[noreturn]] void Fail(int rc, const QString& context = {}) const;

private:
    Database() = default;
    void OpenHandle(bool create);
    // Closes the engine's handle only: the lock stays.
    void CloseHandle();
    void ForgetKey();
    void AlterColumn(const jet::Statement& st);

    sqlite3* db_ = nullptr;
    QString path_;
    QByteArray key_;  // kept to open the file again after a schema change; never shown
    int busySeconds_ = 30;
    int transactionLevel_ = 0;
    DatabaseLock lock_;
};

// A prepared statement that finalizes itself.
class Prepared {
public:
    Prepared(const Database& db, const QString& sql);
    ~Prepared();
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    // SQLITE_ROW or SQLITE_DONE; any failure raises, a damaged page as
    // DatabaseDamaged naming the file, and a condition of the machine (a full
    // disk, a file or folder that may not be written or is gone, a device
    // that fails) as that condition naming the file (com/sistema.h).
    int Step();
    void Bind(int index, const com::Variant& value);
    // Gives every placeholder of the statement its value (parameters.h);
    // DB_E_PARAMNOTOPTIONAL for one that has none.
    void BindAll(const Parameters& parameters);

private:
    const Database& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// The error for a file that is damaged or no database: it names the file.
com::Error DamagedFile(const QString& path);

// Maps a SQLite failure to the number and description Jet gives for it.
com::Error MapError(int rc, const QString& message, const QString& context = {});

// Reads column i of the current row as the column's declared kind says.
com::Variant ReadValue(sqlite3_stmt* stmt, int i, jet::ColumnKind kind);

}  // namespace ado::detail
