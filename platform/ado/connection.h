#pragma once
// Connection to one database file, shaped as the program uses it:
//   cn.SetProvider("Microsoft.JET.OLEDB.4.0");
//   cn.SetConnectionString(path);
//   cn.Properties()("Jet OLEDB:Database Password").SetValue(password);
//   cn.Open();
// The file is opened with SQLCipher under the password (empty: a plain
// SQLite file). ConnectionString() read back carries provider, file and
// password, so another Connection or the report engine can open the same file;
// it is never to be shown or logged.

#include "ado/enums.h"
#include "ado/recordset.h"
#include "com/variant.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace ado {

namespace detail {
class Database;
}
class Recordset;

class Property {
public:
    Property(QString name, com::Variant value = {}) : name_(std::move(name)), value_(std::move(value)) {}
    const QString& Name() const { return name_; }
    const com::Variant& Value() const { return value_; }
    void SetValue(const com::Variant& v) { value_ = v; }

private:
    QString name_;
    com::Variant value_;
};

// A fixed set of named properties; an unknown name raises 3265.
class Properties {
public:
    explicit Properties(std::vector<Property> items, QString source) : items_(std::move(items)), source_(std::move(source)) {}
    Property& operator()(const QString& name) { return Item(name); }
    Property& Item(const QString& name);
    const Property& Item(const QString& name) const;
    int Count() const { return int(items_.size()); }

private:
    std::vector<Property> items_;
    QString source_;
};

inline constexpr const char* kJetProvider = "Microsoft.Jet.OLEDB.4.0";
inline constexpr const char* kPasswordProperty = "Jet OLEDB:Database Password";

// The parts of a connection text.
struct ConnectionText {
    QString provider;
    QString dataSource;
    QString password;
    bool hasPassword = false;
};
ConnectionText ParseConnectionString(const QString& text);
QString BuildConnectionString(const QString& provider, const QString& dataSource, const QString& password);
// A path as the program writes it ("C:\x\y.mdb" separators included) as a
// file of this system.
QString LocalPath(const QString& path);

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QString Provider() const { return provider_; }
    void SetProvider(const QString& provider);
    QString ConnectionString() const;
    void SetConnectionString(const QString& text);
    ado::Properties& Properties() { return properties_; }

    CursorLocationEnum CursorLocation() const { return cursorLocation_; }
    void SetCursorLocation(CursorLocationEnum v) { cursorLocation_ = v; }
    int CommandTimeout() const { return commandTimeout_; }
    void SetCommandTimeout(int seconds);
    int ConnectionTimeout() const { return connectionTimeout_; }
    void SetConnectionTimeout(int seconds) { connectionTimeout_ = seconds; }

    // Opens with the connection text given or the one set before.
    void Open(const QString& connectionString = {});
    // Takes the open file of another connection together with everything
    // set on it (provider, connection text, properties, timeouts, cursor
    // location); `from` is left closed and this connection is the same object
    // as before. A file can so be tried before the connection that others
    // use gives up its own. 3705 when this connection is open, 3709 when
    // `from` is closed.
    void TakeOver(Connection& from);
    // 3246 inside a transaction.
    void Close();
    // Closes the file whatever the connection is doing, as the program's end
    // does: a transaction still open is rolled back. Never raises; a closed
    // connection stays as it is.
    void CloseRollingBack() noexcept;
    ObjectStateEnum State() const;

    // Runs one statement; a query comes back as an open, disconnected
    // recordset, anything else as a closed one.
    Recordset Execute(const QString& commandText, long* recordsAffected = nullptr, long options = adCmdText);

    long BeginTrans();
    void CommitTrans();
    void RollbackTrans();

    // The open file (3709 when closed). For the layer's own classes.
    std::shared_ptr<detail::Database> Database() const;

private:
    friend class Command;
    // Execute with values for the statement's placeholders.
    Recordset Run(const QString& commandText, const ado::Parameters& parameters, long* recordsAffected, long options);

    QString provider_;
    QString connectionString_;
    ado::Properties properties_;
    CursorLocationEnum cursorLocation_ = adUseServer;
    int commandTimeout_ = 30;
    int connectionTimeout_ = 15;
    std::shared_ptr<detail::Database> db_;
    // Lives and dies with the connection, so that a ConnectionRef can tell.
    std::shared_ptr<const void> vida_ = std::make_shared<char>();
    friend class ConnectionRef;
};

// Reads every page of the connection's open file as SQLite's quick check
// does: DatabaseDamaged (3049) unless the file is intact; 3709 when closed.
void CheckIntegrity(Connection& cn);

// The type a column of the connection's open file is declared with (for
// instance "TEXT(18)"; "" for a column declared without one), nothing when
// the table or the column does not exist; with an empty column name, "" when
// the table exists. Names without regard to case. Read from the schema the
// engine holds, with no statement and no read of the file: for work that
// looks before it changes a schema. 3709 when closed.
std::optional<QString> DeclaredColumnType(Connection& cn, const QString& table, const QString& column = {});

// Whether the connection's open file has an index of that name (without
// regard to case), read from the schema the engine holds as
// DeclaredColumnType reads it. 3709 when closed.
bool IndexExists(Connection& cn, const QString& index);

// Whether the connection's open file has a trigger of that name (without
// regard to case). 3709 when closed.
bool TriggerExists(Connection& cn, const QString& trigger);

// Runs a schema statement the dialect has no form for (a trigger, a table
// whose text columns compare byte for byte), as SQLite text, inside any
// transaction the connection has open. For the program's own fixed texts
// only: nothing typed or read from a file may reach it. 3709 when closed.
void ExecuteSchemaText(Connection& cn, const QString& sqliteText);

// Whether the connection's open file is encrypted under a password: what is
// read from it must then not be written to disk in the clear. 3709 when closed.
bool IsEncrypted(Connection& cn);

// A reference to a connection that someone else owns and may destroy first:
// it never keeps the connection alive and gives nullptr once it is gone.
class ConnectionRef {
public:
    ConnectionRef() = default;
    explicit ConnectionRef(Connection& cn) : cn_(&cn), vida_(cn.vida_) {}
    // nullptr when unset or when the connection has been destroyed.
    Connection* get() const { return vida_.expired() ? nullptr : cn_; }

private:
    Connection* cn_ = nullptr;
    std::weak_ptr<const void> vida_;
};

// A transaction as an object: committed explicitly, rolled back when it goes
// out of scope uncommitted.
class Transaccion {
public:
    explicit Transaccion(Connection& cn);
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;
    void Commit();

private:
    Connection& cn_;
    bool open_ = true;
};

}  // namespace ado
