#include "ado/lector.h"

#include "ado/connection.h"
#include "ado/jetsql.h"
#include "ado/motor.h"
#include "com/error.h"
#include "com/errors.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace ado {

namespace {
const QString kSource = QStringLiteral("ADODB.Recordset");
}

Lector::Lector(Connection& connection, const QString& jetSql) : Lector(connection, jetSql, Parameters()) {}

Lector::Lector(Connection& connection, const QString& jetSql, const Parameters& parameters) {
    if (connection.State() != adStateOpen) com::Raise(com::err::ConnectionInvalid, kSource);
    db_ = connection.Database();
    const jet::Statement st = jet::Translate(jetSql.trimmed(), PlainPatternNames(parameters));
    // Only a row-giving statement is accepted; any other kind raises InvalidArgument before
    // anything is prepared.
    if (st.kind != jet::Statement::Kind::Query) com::Raise(com::err::InvalidArgument, kSource);
    statement_ = std::make_unique<detail::Prepared>(*db_, st.sql);
    statement_->BindAll(parameters);
    // The first step comes before the columns are read, as in a recordset:
    // a schema another connection changed is read again there.
    eof_ = statement_->Step() != SQLITE_ROW;
    sqlite3_stmt* stmt = statement_->get();
    const int n = sqlite3_column_count(stmt);
    columns_.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        // An expression column has no declared type; the null comes back as an empty text to
        // classify.
        const char* decl = sqlite3_column_decltype(stmt, i);
        columns_.push_back({QString::fromUtf8(sqlite3_column_name(stmt, i)),
                            jet::ClassifyDeclared(decl ? QString::fromUtf8(decl) : QString()).kind});
    }
}

Lector::~Lector() = default;

OrdenEnArchivos::OrdenEnArchivos(Connection& connection, Corridas corridas) {
    if (connection.State() != adStateOpen) com::Raise(com::err::ConnectionInvalid, kSource);
    // A file with a password returns with db_ unset, so Ordenados and the destructor change
    // nothing.
    if (connection.Database()->Encrypted()) return;
    db_ = connection.Database();
    sqlite3* db = db_->Handle();
    {
        // The cache size is read before any change so that Ordenados can write it back; without a
        // row, the -2000 default stays.
        detail::Prepared cache(*db_, QStringLiteral("PRAGMA cache_size"));
        if (cache.Step() == SQLITE_ROW) cacheSize_ = sqlite3_column_int(cache.get(), 0);
    }
    sqlite3_exec(db, "PRAGMA temp_store=FILE", nullptr, nullptr, nullptr);
    // Chicas leaves the cache size as it is and records the thread change so the destructor can
    // undo it.
    if (corridas == Corridas::Chicas) {
        sqlite3_exec(db, "PRAGMA threads=2", nullptr, nullptr, nullptr);
        enDosHilos_ = true;
        return;
    }
    // Each run of a spilled sort holds as much as the page cache may: a few
    // larger runs are merged in fewer passes than many small ones.
    sqlite3_exec(db, "PRAGMA cache_size=-16384", nullptr, nullptr, nullptr);
}

void OrdenEnArchivos::Ordenados() {
    if (!db_ || !db_->IsOpen()) return;
    // For Chicas this rewrites the unchanged size, which does no harm.
    const QByteArray volver = QStringLiteral("PRAGMA cache_size=%1").arg(cacheSize_).toLatin1();
    sqlite3_exec(db_->Handle(), volver.constData(), nullptr, nullptr, nullptr);
}

OrdenEnArchivos::~OrdenEnArchivos() {
    if (!db_ || !db_->IsOpen()) return;
    // Ordenados may already have run; running it again writes the same size.
    Ordenados();
    sqlite3_exec(db_->Handle(), "PRAGMA temp_store=DEFAULT", nullptr, nullptr, nullptr);
    if (enDosHilos_) sqlite3_exec(db_->Handle(), "PRAGMA threads=0", nullptr, nullptr, nullptr);
}

void Lector::MoveNext() {
    // The EOF check comes first, so a finished reader raises 3021 even on a closed connection.
    if (eof_) com::Raise(com::err::NoCurrentRecord, kSource);
    if (!db_->IsOpen()) com::Raise(com::err::ConnectionInvalid, kSource);
    eof_ = statement_->Step() != SQLITE_ROW;
}

int Lector::Index(const QString& name) const {
    // An exact name wins, and the first of several equal names is the one returned.
    for (int i = 0; i < Count(); ++i)
        if (columns_[std::size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    // A selected "tabla.campo" may come named after its whole text.
    for (int i = 0; i < Count(); ++i) {
        const QString& n = columns_[std::size_t(i)].name;
        const qsizetype punto = n.lastIndexOf(QLatin1Char('.'));
        // A name with a parenthesis is an expression, so "max(t.c)" is never matched by "c";
        // "t.campo" does match "campo".
        if (punto > 0 && !n.contains(QLatin1Char('(')) && QStringView(n).mid(punto + 1).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    const qsizetype punto = name.lastIndexOf(QLatin1Char('.'));
    // A qualified name falls back to its last part: "a.b.campo" looks up "campo".
    if (punto > 0) return Index(name.mid(punto + 1));
    com::Raise(com::err::ItemNotFound, kSource);
}

void Lector::Check(int i) const {
    if (i < 0 || i >= Count()) com::Raise(com::err::ItemNotFound, kSource);
    if (eof_) com::Raise(com::err::NoCurrentRecord, QStringLiteral("ADODB.Field"));
}

com::Variant Lector::Value(int i) const {
    Check(i);
    sqlite3_stmt* stmt = statement_->get();
    const Column& c = columns_[std::size_t(i)];
    // Only stored texts go through the ring; numbers, blobs and Null are read directly each time.
    if (sqlite3_column_type(stmt, i) != SQLITE_TEXT) return detail::ReadValue(stmt, i, c.kind);
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
    const int n = sqlite3_column_bytes(stmt, i);
    // Texts up to 48 bytes fit the buffer exactly; longer ones are converted on every read.
    if (n > Column::kRecentBytes) return detail::ReadValue(stmt, i, c.kind);
    for (int k = 0; k < c.recentCount; ++k) {
        const Column::Recent& r = c.recent[std::size_t(k)];
        // A hit needs both the same length and the same bytes, and returns the stored Variant.
        if (r.size == n && std::memcmp(r.utf8.data(), p, std::size_t(n)) == 0) return r.value;
    }
    // The slot overwritten is the oldest. With four slots, a fifth distinct text replaces slot 0
    // and recentNext moves to 1.
    Column::Recent& r = c.recent[std::size_t(c.recentNext)];
    r.value = detail::ReadValue(stmt, i, c.kind);
    std::memcpy(r.utf8.data(), p, std::size_t(n));
    r.size = n;
    c.recentNext = (c.recentNext + 1) % int(c.recent.size());
    c.recentCount = std::min(c.recentCount + 1, int(c.recent.size()));
    return r.value;
}

bool Lector::IsNull(int i) const {
    Check(i);
    return sqlite3_column_type(statement_->get(), i) == SQLITE_NULL;
}

std::optional<double> Lector::Number(int i) const {
    Check(i);
    sqlite3_stmt* stmt = statement_->get();
    switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: break;
        default: return std::nullopt;
    }
    // Where a recordset's field holds the number itself; a Boolean, date or
    // text field makes something else of it, which Value gives.
    switch (columns_[std::size_t(i)].kind) {
        case jet::ColumnKind::Integer:
        case jet::ColumnKind::Double:
        case jet::ColumnKind::Unknown:
        // Blob and Unknown columns still hand over a stored number; Boolean, Date and Text columns
        // give nullopt so that Value's conversion applies.
        case jet::ColumnKind::Blob: return sqlite3_column_double(stmt, i);
        default: return std::nullopt;
    }
}

QUtf8StringView Lector::Utf8(int i) const {
    Check(i);
    sqlite3_stmt* stmt = statement_->get();
    if (sqlite3_column_type(stmt, i) != SQLITE_TEXT) return {};
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
    // The view points into the statement's own buffer and is valid only until the next step.
    return QUtf8StringView(p, sqlite3_column_bytes(stmt, i));
}

QByteArrayView Lector::Bytes(int i) const {
    Check(i);
    sqlite3_stmt* stmt = statement_->get();
    if (sqlite3_column_type(stmt, i) != SQLITE_BLOB) return {};
    return QByteArrayView(static_cast<const char*>(sqlite3_column_blob(stmt, i)), sqlite3_column_bytes(stmt, i));
}

QString Lector::Text(int i) const {
    Check(i);
    sqlite3_stmt* stmt = statement_->get();
    const Column& c = columns_[std::size_t(i)];
    // A whole number in a field that keeps it whole is written as it is; a
    // Boolean, a date or a floating field makes something else of it.
    const bool entero = sqlite3_column_type(stmt, i) == SQLITE_INTEGER &&
                        (c.kind == jet::ColumnKind::Integer || c.kind == jet::ColumnKind::Text ||
                         c.kind == jet::ColumnKind::Unknown || c.kind == jet::ColumnKind::Blob);
    // A float, or a whole number in a Boolean or Date column, is written through Value's
    // conversion.
    if (!entero) return Value(i).ToText();
    const qint64 valor = sqlite3_column_int64(stmt, i);
    // A cache of one: reading 42 on consecutive rows reuses the same QString, while 43 replaces
    // it.
    if (!c.hasText || c.lastInteger != valor) {
        c.lastText = QString::number(valor);
        c.lastInteger = valor;
        c.hasText = true;
    }
    return c.lastText;
}

}  // namespace ado
