/*
 * Parses and rebuilds connection texts and keeps a connection's settings while it is closed. Open
 * takes the file, the provider and the password property and holds the open database in db_.
 * Execute and Command both go through Run, which translates the text and either builds a recordset
 * from a query or runs the statement on the database. Every later use reaches the file through
 * Database(), which raises when it is closed. Transaccion pairs BeginTrans with either Commit or a
 * rollback in its destructor.
 */
#include "ado/connection.h"

#include "ado/motor.h"
#include "ado/parameters.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "com/errors.h"

namespace ado {
namespace {

const QString kSource = QStringLiteral("ADODB.Connection");

// An empty provider is accepted, and Open then records the Jet name. The Jet name with a trailing
// semicolon is also accepted, compared after trimming and without regard to case.
bool KnownProvider(const QString& p) {
    const QString t = p.trimmed();
    return t.isEmpty() || t.compare(QLatin1String(kJetProvider), Qt::CaseInsensitive) == 0 ||
           t.compare(QLatin1String("Microsoft.Jet.OLEDB.4.0;"), Qt::CaseInsensitive) == 0;
}

// A value is quoted only when it holds a semicolon or a quote or has surrounding spaces; inner
// double quotes are doubled. For example, a"b becomes "a""b", which ParseConnectionString reads
// back as a"b.
QString QuoteValue(const QString& v) {
    if (!v.contains(QLatin1Char(';')) && !v.contains(QLatin1Char('"')) && !v.contains(QLatin1Char('\'')) &&
        v.trimmed() == v)
        return v;
    QString q = v;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

}  // namespace

Property& Properties::Item(const QString& name) {
    for (Property& p : items_)
        if (p.Name().compare(name, Qt::CaseInsensitive) == 0) return p;
    // No property matched the name: ItemNotFound is raised, naming the collection's source.
    com::Raise(com::err::ItemNotFound, source_);
}

// Shares the lookup with the non-const overload; the search itself changes nothing.
const Property& Properties::Item(const QString& name) const { return const_cast<Properties*>(this)->Item(name); }

// Trims the path and turns backslashes into slashes, so that " C:\x\y.mdb" becomes "C:/x/y.mdb".
QString LocalPath(const QString& path) {
    QString p = path.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

ConnectionText ParseConnectionString(const QString& text) {
    ConnectionText out;
    // A text with no '=' is a bare path: the trimmed text is the file, and provider, password and
    // hasPassword stay unset.
    if (!text.contains(QLatin1Char('='))) {
        out.dataSource = text.trimmed();
        return out;
    }
    int i = 0;
    const int n = text.size();
    // Each pass reads one key=value pair starting at i; trailing text with no '=' after it is
    // ignored.
    while (i < n) {
        const int eq = text.indexOf(QLatin1Char('='), i);
        if (eq < 0) break;
        const QString key = text.mid(i, eq - i).trimmed();
        int j = eq + 1;
        while (j < n && text.at(j) == QLatin1Char(' ')) ++j;
        QString value;
        // A value opened by " or ' runs to the same quote left single; a doubled quote stands for
        // one. Anything after the closing quote, up to the next ';', is dropped. For example,
        // "a;b""c" gives a;b"c.
        if (j < n && (text.at(j) == QLatin1Char('"') || text.at(j) == QLatin1Char('\''))) {
            const QChar quote = text.at(j++);
            while (j < n) {
                if (text.at(j) == quote) {
                    if (j + 1 < n && text.at(j + 1) == quote) {
                        value += quote;
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += text.at(j++);
            }
            while (j < n && text.at(j) != QLatin1Char(';')) ++j;
        } else {
            const int semi = text.indexOf(QLatin1Char(';'), j);
            const int end = semi < 0 ? n : semi;
            value = text.mid(j, end - j).trimmed();
            j = end;
        }
        // Steps past the semicolon, or past the end of the text.
        i = j + 1;
        // Keys match without regard to case, and a later repeat of a key wins; unknown keys such
        // as User ID are skipped.
        if (key.compare(QLatin1String("Provider"), Qt::CaseInsensitive) == 0) {
            out.provider = value;
        } else if (key.compare(QLatin1String("Data Source"), Qt::CaseInsensitive) == 0 ||
                   key.compare(QLatin1String("DBQ"), Qt::CaseInsensitive) == 0) {
            out.dataSource = value;
        } else if (key.compare(QLatin1String(kPasswordProperty), Qt::CaseInsensitive) == 0) {
            out.password = value;
            // Set even for an empty value, so that an explicit empty password can be told from
            // none given.
            out.hasPassword = true;
        }
    }
    return out;
}

QString BuildConnectionString(const QString& provider, const QString& dataSource, const QString& password) {
    // All three keys are always written, the password too when it is empty, so the text read back
    // always decides the password.
    return QStringLiteral("Provider=%1;Data Source=%2;%3=%4")
        .arg(provider.isEmpty() ? QLatin1String(kJetProvider) : provider, QuoteValue(dataSource),
             QLatin1String(kPasswordProperty), QuoteValue(password));
}

// SetConnectionString and Open look up the Data Source and password properties by name, so both
// must stay in this set or Item raises.
Connection::Connection()
    : properties_({Property(QLatin1String(kPasswordProperty), QString()), Property(QStringLiteral("Data Source"), QString()),
                   Property(QStringLiteral("User ID"), QStringLiteral("Admin")), Property(QStringLiteral("Password"), QString()),
                   Property(QStringLiteral("Mode"), 16), Property(QStringLiteral("Jet OLEDB:Engine Type"), 5)},
                  kSource) {}

Connection::~Connection() { CloseRollingBack(); }

void Connection::CloseRollingBack() noexcept {
    // The engine rolls back what the file's handle leaves unfinished.
    if (db_) db_->Close();
    db_.reset();
}

void Connection::SetProvider(const QString& provider) {
    if (db_ && db_->IsOpen()) com::Raise(com::err::ObjectOpen, kSource);
    provider_ = provider;
}

void Connection::SetConnectionString(const QString& text) {
    if (db_ && db_->IsOpen()) com::Raise(com::err::ObjectOpen, kSource);
    // The text is kept as given. The provider changes only when the text names one, the Data
    // Source property is always overwritten, and the password property is overwritten only when
    // the key appeared.
    connectionString_ = text;
    const ConnectionText parts = ParseConnectionString(text);
    if (!parts.provider.isEmpty()) provider_ = parts.provider;
    properties_.Item(QStringLiteral("Data Source")).SetValue(parts.dataSource);
    if (parts.hasPassword) properties_.Item(QLatin1String(kPasswordProperty)).SetValue(parts.password);
}

// Uses the current provider and the password property, so a password set through Properties after
// the text still appears. A text with no file comes back unchanged.
QString Connection::ConnectionString() const {
    const ConnectionText parts = ParseConnectionString(connectionString_);
    const QString password = properties_.Item(QLatin1String(kPasswordProperty)).Value().ToText();
    if (parts.dataSource.isEmpty()) return connectionString_;
    return BuildConnectionString(provider_, parts.dataSource, password);
}

void Connection::SetCommandTimeout(int seconds) {
    commandTimeout_ = seconds;
    // An open file takes the new time at once; otherwise Open passes it on.
    if (db_) db_->SetBusyTimeout(seconds);
}

void Connection::Open(const QString& connectionString) {
    if (db_ && db_->IsOpen()) com::Raise(com::err::ObjectOpen, kSource);
    // An empty argument keeps the text set before.
    if (!connectionString.isEmpty()) SetConnectionString(connectionString);
    if (!KnownProvider(provider_)) com::Raise(com::err::ProviderNotFound, kSource);
    const ConnectionText parts = ParseConnectionString(connectionString_);
    // Read from the property rather than the text, because the property may have been set after
    // the text.
    const QString password = properties_.Item(QLatin1String(kPasswordProperty)).Value().ToText();
    if (provider_.isEmpty()) provider_ = QLatin1String(kJetProvider);
    // A connection told no file (or made to forget it) stays closed: opening
    // it is the same error as using it closed.
    if (parts.dataSource.trimmed().isEmpty()) com::Raise(com::err::ConnectionInvalid, kSource);
    // db_ is replaced only when Database::Open returns; if it raises, the connection stays closed.
    db_ = detail::Database::Open(LocalPath(parts.dataSource), password, commandTimeout_);
}

void Connection::TakeOver(Connection& from) {
    if (db_ && db_->IsOpen()) com::Raise(com::err::ObjectOpen, kSource);
    // Raises when `from` is closed, before anything on this connection has changed.
    auto db = from.Database();
    provider_ = from.provider_;
    connectionString_ = from.connectionString_;
    properties_ = from.properties_;
    cursorLocation_ = from.cursorLocation_;
    commandTimeout_ = from.commandTimeout_;
    connectionTimeout_ = from.connectionTimeout_;
    db_ = std::move(db);
    // vida_ is not carried over, so a ConnectionRef to either object still follows its own object.
    from.db_.reset();
}

void Connection::Close() {
    if (!db_ || !db_->IsOpen()) com::Raise(com::err::ObjectClosed, kSource);
    // Refuses while a transaction is open; CloseRollingBack is the path that discards one.
    if (db_->TransactionLevel() > 0) com::Raise(com::err::InTransaction, kSource);
    db_->Close();
    db_.reset();
}

ObjectStateEnum Connection::State() const { return db_ && db_->IsOpen() ? adStateOpen : adStateClosed; }

std::shared_ptr<detail::Database> Connection::Database() const {
    if (!db_ || !db_->IsOpen()) com::Raise(com::err::ConnectionInvalid, kSource);
    return db_;
}

Recordset Connection::Execute(const QString& commandText, long* recordsAffected, long options) {
    return Run(commandText, ado::Parameters(), recordsAffected, options);
}

Recordset Connection::Run(const QString& commandText, const ado::Parameters& parameters, long* recordsAffected, long options) {
    auto db = Database();
    QString text = commandText;
    // Table form needs the adCmdTable bit without the adCmdText bit. adCmdTableDirect (512) has
    // neither bit, so Command maps it first. For example, options 2 with Empresas gives SELECT *
    // FROM [Empresas].
    if (options != adCmdUnspecified && (options & adCmdTable) && !(options & adCmdText))
        text = QStringLiteral("SELECT * FROM [%1]").arg(commandText);
    const jet::Statement st = jet::Translate(text, PlainPatternNames(parameters));
    if (st.kind == jet::Statement::Kind::Query) {
        // The recordset keeps the caller's text, not the wrapped one; for a query the affected
        // count is -1.
        Recordset rs = Recordset::FromQuery(db, st.sql, commandText, false, parameters);
        if (recordsAffected) *recordsAffected = -1;
        return rs;
    }
    const long changed = db->Run(st, parameters);
    if (recordsAffected) *recordsAffected = changed;
    return Recordset();
}

void CheckIntegrity(Connection& cn) { cn.Database()->CheckIntegrity(); }

std::optional<QString> DeclaredColumnType(Connection& cn, const QString& table, const QString& column) {
    return cn.Database()->DeclaredColumnType(table, column);
}

bool IndexExists(Connection& cn, const QString& index) { return cn.Database()->HasIndex(index); }

bool TriggerExists(Connection& cn, const QString& trigger) { return cn.Database()->HasTrigger(trigger); }

void ExecuteSchemaText(Connection& cn, const QString& sqliteText) { cn.Database()->Exec(sqliteText); }

bool IsEncrypted(Connection& cn) { return cn.Database()->Encrypted(); }

// Each goes through Database(), so a closed connection raises rather than starting or ending
// anything.
long Connection::BeginTrans() { return Database()->Begin(); }
void Connection::CommitTrans() { Database()->Commit(); }
void Connection::RollbackTrans() { Database()->Rollback(); }

// If BeginTrans raises, the object is never built and no rollback is attempted.
Transaccion::Transaccion(Connection& cn) : cn_(cn) { cn_.BeginTrans(); }

Transaccion::~Transaccion() {
    if (!open_) return;
    try {
        cn_.RollbackTrans();
    } catch (...) {
        // The connection may already be gone; nothing was committed either way.
    }
}

void Transaccion::Commit() {
    // open_ is cleared only after the commit returns; a failed commit leaves it set, so the
    // destructor still rolls back.
    cn_.CommitTrans();
    open_ = false;
}

}  // namespace ado
