/*
 * Implements the recordset, its fields and the cursor moves over a query's rows. Open translates
 * the Jet text and either streams a server-side, forward-only, read-only cursor through a Lector,
 * or has FromQuery and Build read every row at once into RecordsetData's row-major cells. For an
 * updatable lock type over a single plain table, a hidden _rowid_ column is appended to the query,
 * so that Update can address the row in UPDATE statements. Field and Fields forward to the
 * RecordsetData they point at, which holds the position, the pending edit and the database. Every
 * move first posts a pending edit through BeforeMove.
 */
#include "ado/recordset.h"

#include "ado/connection.h"
#include "ado/lector.h"
#include "ado/motor.h"
#include "com/error.h"
#include "com/errors.h"

#define SQLITE_HAS_CODEC 1
#define SQLITE_ENABLE_COLUMN_METADATA 1
#include <sqlite3.h>

#include <algorithm>

namespace ado {
namespace detail {

namespace {
const QString kSource = QStringLiteral("ADODB.Recordset");
const QString kFieldSource = QStringLiteral("ADODB.Field");
}  // namespace

// Recordset owns this through a unique_ptr, so the pointers held by Field and Fields stay valid
// when the Recordset itself is moved.
struct RecordsetData {
    struct Column {
        QString name;
        jet::ColumnType type;
        DataTypeEnum adoType = adVarWChar;
        QString originColumn;  // column of the updatable table, "" for expressions
    };

    // Fields is handed this object so it can reach the columns and fieldObjects.
    RecordsetData() : fields(this) {}

    std::vector<Column> columns;
    QHash<QString, int> byName;  // lower-case name -> first field of that name
    // Row-major; shared with the arrays GetRows hands out, copied before a write.
    std::shared_ptr<com::CeldasVariant> cells = std::make_shared<com::CeldasVariant>();
    // One rowid per cached row, in row order; it is filled only when the hidden rowid column was
    // selected.
    std::vector<sqlite3_int64> rowids;
    long rowCount = 0;
    long pos = 0;
    bool open = false;
    QString source;
    CursorLocationEnum cursorLocation = adUseServer;
    CursorTypeEnum cursorType = adOpenForwardOnly;
    LockTypeEnum lockType = adLockReadOnly;
    // The caller set the location to adUseServer itself (the default is
    // read client-side all the same).
    bool serverRequested = false;

    // A server-side forward-only cursor: the rows come from the engine as
    // it moves; `cells`, `rowCount` and `pos` are unused.
    std::unique_ptr<Lector> reader;
    bool readerEmpty = false;  // no row at all: BOF as well as EOF

    // Updating in place.
    std::shared_ptr<Database> db;
    QString table;
    // pending and dirty are sized to the columns only while edit is not adEditNone, and are
    // cleared when the edit ends.
    EditModeEnum edit = adEditNone;
    std::vector<com::Variant> pending;
    std::vector<bool> dirty;

    std::vector<Field> fieldObjects;
    ado::Fields fields;

    void RequireOpen() const {
        if (!open) com::Raise(com::err::ObjectClosed, kSource);
    }
    // With rowCount 3, pos 3 is EOF and pos -1 is BOF; an empty recordset is both.
    bool Eof() const { return reader ? reader->Eof() : rowCount == 0 || pos >= rowCount; }
    bool Bof() const { return reader ? readerEmpty : rowCount == 0 || pos < 0; }
    int Count() const { return int(columns.size()); }
    // Moving back (or to an end) is not what a forward-only cursor does.
    void RequireScrollable() const {
        if (reader) com::Raise(com::err::NotSupported, kSource);
    }

    // Row-major: with 4 columns, row 2, column 1 is cell 9.
    const com::Variant& Cell(long row, int col) const { return (*cells)[std::size_t(row) * columns.size() + col]; }
    com::CeldasVariant& CellsToWrite() {
        // More than one owner means a GetRows array still shares the cells, so they are copied
        // before any write and the array keeps its values.
        if (cells.use_count() > 1) {
            auto own = std::make_shared<com::CeldasVariant>();
            for (std::size_t k = 0; k < cells->size(); ++k) own->push_back(com::Variant((*cells)[k]));
            cells = std::move(own);
        }
        return *cells;
    }

    com::Variant Value(int col) const {
        RequireOpen();
        if (reader) return reader->Value(col);
        // While a new row is being added, a column not set yet reads as Null.
        if (edit == adEditAdd) return pending[col].IsEmpty() ? com::Variant::Null() : pending[col];
        if (Eof() || Bof()) com::Raise(com::err::NoCurrentRecord, kFieldSource);
        // A column changed but not yet posted shows its pending value.
        if (edit == adEditInProgress && dirty[col]) return pending[col];
        return Cell(pos, col);
    }

    com::Variant Coerce(int col, const com::Variant& v) const {
        // Null and Empty both become Null, whatever the column's kind.
        if (v.IsNull() || v.IsEmpty()) return com::Variant::Null();
        switch (columns[col].type.kind) {
            case jet::ColumnKind::Integer:
            case jet::ColumnKind::Double:
                // Numeric columns turn texts, Booleans and dates into doubles; any other value is
                // kept as given.
                if (v.IsText() || v.IsBoolean() || v.IsDate()) return com::Variant(v.CDbl());
                return v;
            case jet::ColumnKind::Date: return com::Variant(v.CDate());
            case jet::ColumnKind::Boolean: return com::Variant(v.CBool());
            case jet::ColumnKind::Text: return com::Variant(v.CStr());
            default: return v;
        }
    }

    void SetValue(int col, const com::Variant& v) {
        RequireOpen();
        // Only a column taken from the updatable table can be written: expression columns and
        // recordsets without a table or database raise NotSupported.
        if (!db || table.isEmpty() || columns[col].originColumn.isEmpty())
            com::Raise(com::err::NotSupported, kSource);
        // The first write on a row starts the edit, with every pending value Empty and none marked
        // dirty.
        if (edit == adEditNone) {
            if (Eof() || Bof()) com::Raise(com::err::NoCurrentRecord, kFieldSource);
            edit = adEditInProgress;
            pending.assign(columns.size(), com::Variant());
            dirty.assign(columns.size(), false);
        }
        pending[col] = Coerce(col, v);
        dirty[col] = true;
    }

    void Build(Prepared& p, bool withRowid) {
        sqlite3_stmt* stmt = p.get();
        // The first step comes before the columns are read: a schema changed by
        // another connection (a column appended by the catalogue) makes SQLite
        // prepare the statement again there, and "*" then names the new columns.
        int rc = p.Step();
        // When withRowid is set, the last result column is the hidden rowid and is not a field.
        const int n = sqlite3_column_count(stmt) - (withRowid ? 1 : 0);
        columns.resize(n);
        for (int i = 0; i < n; ++i) {
            Column& c = columns[i];
            c.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
            const char* decl = sqlite3_column_decltype(stmt, i);
            c.type = jet::ClassifyDeclared(decl ? QString::fromUtf8(decl) : QString());
            if (withRowid) {
                const char* origin = sqlite3_column_origin_name(stmt, i);
                if (origin) c.originColumn = QString::fromUtf8(origin);
            }
        }
        IndexNames();

        // Records each column's storage class from its first non-NULL value; AdoType falls back on
        // it for columns whose declared type gives no kind.
        std::vector<int> storage(n, SQLITE_NULL);
        for (; rc == SQLITE_ROW; rc = p.Step()) {
            for (int i = 0; i < n; ++i) {
                if (storage[i] == SQLITE_NULL) storage[i] = sqlite3_column_type(stmt, i);
                cells->push_back(ReadValue(stmt, i, columns[i].type.kind));
            }
            // The hidden rowid sits at index n, just past the fields.
            if (withRowid) rowids.push_back(sqlite3_column_int64(stmt, n));
            ++rowCount;
        }
        // Types are settled only after every row is read, since the storage classes are only known
        // then.
        for (int i = 0; i < n; ++i) columns[i].adoType = AdoType(columns[i].type, storage[i]);
        MakeFields();
        pos = 0;
        open = true;
    }

    // Opens the reader's rows as a forward-only cursor on its first row.
    void Stream(std::unique_ptr<Lector> r) {
        reader = std::move(r);
        const int n = reader->Count();
        columns.resize(n);
        for (int i = 0; i < n; ++i) {
            columns[i].name = reader->Name(i);
            columns[i].type.kind = reader->Kind(i);
            columns[i].adoType = AdoType(columns[i].type, SQLITE_NULL);
        }
        IndexNames();
        MakeFields();
        readerEmpty = reader->Eof();
        open = true;
    }

    void IndexNames() {
        const int n = Count();
        // The first field of a name wins, as it does by position.
        for (int i = n - 1; i >= 0; --i) byName.insert(columns[i].name.toLower(), i);
        // SQLite may name a selected "tabla.campo" after its whole text (in
        // grouped joins, say); the field is still found by "campo", as long
        // as no other field bears that name.
        for (int i = 0; i < n; ++i) {
            const QString nombre = columns[i].name.toLower();
            const int punto = nombre.lastIndexOf(QLatin1Char('.'));
            // Example: a field named "t.campo" is also found as "campo"; names holding '(' are
            // skipped, so an expression such as "count(t.x)" is not indexed under "x".
            if (punto > 0 && !nombre.contains(QLatin1Char('(')) && !byName.contains(nombre.mid(punto + 1)))
                byName.insert(nombre.mid(punto + 1), i);
        }
    }

    void MakeFields() {
        fieldObjects.clear();
        fieldObjects.reserve(columns.size());
        for (int i = 0; i < Count(); ++i) fieldObjects.push_back(Field(this, i));
    }

    // The declared type's prefix picks the subtype within its kind. With kind Unknown the storage
    // class decides: a computed column of integers gives adInteger, one that is all NULL gives
    // adVarWChar.
    static DataTypeEnum AdoType(const jet::ColumnType& t, int storage) {
        const QString d = t.declared.toUpper();
        switch (t.kind) {
            case jet::ColumnKind::Integer:
                if (d.startsWith(QLatin1String("SMALLINT"))) return adSmallInt;
                if (d.startsWith(QLatin1String("TINYINT"))) return adUnsignedTinyInt;
                return adInteger;
            case jet::ColumnKind::Double:
                if (d.startsWith(QLatin1String("SINGLE"))) return adSingle;
                if (d.startsWith(QLatin1String("CURRENCY"))) return adCurrency;
                if (d.startsWith(QLatin1String("DECIMAL"))) return adDecimal;
                return adDouble;
            case jet::ColumnKind::Date: return adDate;
            case jet::ColumnKind::Boolean: return adBoolean;
            case jet::ColumnKind::Text: return d.startsWith(QLatin1String("MEMO")) ? adLongVarWChar : adVarWChar;
            case jet::ColumnKind::Blob: return adLongVarBinary;
            case jet::ColumnKind::Unknown: break;
        }
        switch (storage) {
            case SQLITE_INTEGER: return adInteger;
            case SQLITE_FLOAT: return adDouble;
            default: return adVarWChar;
        }
    }

    // Embedded double quotes are doubled: a"b becomes "a""b".
    QString QuotedTable() const { return QLatin1Char('"') + QString(table).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"'); }
    static QString QuotedName(const QString& n) { return QLatin1Char('"') + QString(n).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"'); }

    void Update() {
        RequireOpen();
        if (edit == adEditNone) return;
        // The recordset holds the Database, but the file may have been closed under it.
        if (!db || !db->IsOpen()) com::Raise(com::err::ConnectionInvalid, kSource);
        std::vector<int> changed;
        for (int i = 0; i < Count(); ++i)
            if (dirty[i]) changed.push_back(i);
        if (edit == adEditInProgress) {
            if (!changed.empty()) {
                QStringList sets;
                for (int i : changed) sets << QuotedName(columns[i].originColumn) + QStringLiteral("=?");
                // Example: with columns a and c changed, this becomes UPDATE "t" SET "a"=?,"c"=?
                // WHERE _rowid_=?, with the values bound at 1 and 2 and the rowid at 3.
                Prepared p(*db, QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_=?").arg(QuotedTable(), sets.join(QLatin1Char(','))));
                int k = 1;
                for (int i : changed) p.Bind(k++, pending[i]);
                p.Bind(k, com::Variant(static_cast<long long>(rowids[pos])));
                p.Step();
                // No row changed means the row at this rowid is gone; the error is raised before
                // the cached cells are touched, so they keep their old values.
                if (sqlite3_changes(db->Handle()) == 0)
                    throw com::Error(static_cast<std::int32_t>(0x80040E38u),
                                     QStringLiteral("No se encuentra la fila que se quiere actualizar: otro usuario la modificó o eliminó."),
                                     kSource);
                // The cache is written only after the engine has taken the change.
                com::CeldasVariant& own = CellsToWrite();
                for (int i : changed) own[std::size_t(pos) * columns.size() + i] = pending[i];
            }
        } else {
            QStringList names, marks;
            for (int i : changed) {
                names << QuotedName(columns[i].originColumn);
                marks << QStringLiteral("?");
            }
            // With no field set, the row gets its defaults through DEFAULT VALUES.
            const QString sql = changed.empty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QuotedTable())
                                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                      .arg(QuotedTable(), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
            Prepared p(*db, sql);
            int k = 1;
            for (int i : changed) p.Bind(k++, pending[i]);
            p.Step();
            // The rowid of the row just inserted on this handle.
            const sqlite3_int64 rowid = sqlite3_last_insert_rowid(db->Handle());
            // The new row as the engine stored it: autonumbers and defaults included.
            QStringList select;
            // Expression columns are selected as NULL so that each result index matches its field
            // index.
            for (const Column& c : columns) select << (c.originColumn.isEmpty() ? QStringLiteral("NULL") : QuotedName(c.originColumn));
            Prepared r(*db, QStringLiteral("SELECT %1 FROM %2 WHERE _rowid_=?").arg(select.join(QLatin1Char(',')), QuotedTable()));
            r.Bind(1, com::Variant(static_cast<long long>(rowid)));
            r.Step();
            com::CeldasVariant& own = CellsToWrite();
            for (int i = 0; i < Count(); ++i)
                own.push_back(columns[i].originColumn.isEmpty() ? com::Variant(pending[i]) : ReadValue(r.get(), i, columns[i].type.kind));
            rowids.push_back(rowid);
            // The new row is appended at the end and becomes the current row: with 5 rows, pos
            // becomes 5 and rowCount 6.
            pos = rowCount++;
        }
        edit = adEditNone;
        pending.clear();
        dirty.clear();
    }

    void CancelUpdate() {
        if (edit == adEditNone) return;
        edit = adEditNone;
        pending.clear();
        dirty.clear();
    }

    void BeforeMove() {
        RequireOpen();
        // Moving off a row posts its pending edit, so a failed post raises before the cursor
        // moves.
        if (edit != adEditNone) Update();
    }
};

}  // namespace detail

using detail::RecordsetData;

namespace {
const QString kSource = QStringLiteral("ADODB.Recordset");
const QString kRowidColumn = QStringLiteral("__jet_rowid");
}  // namespace

// ---- Field / Fields ------------------------------------------------------------

const QString& Field::Name() const { return rs_->columns[index_].name; }
// Field holds only its recordset and column index; every access reads the current state of
// RecordsetData.
com::Variant Field::Value() const { return rs_->Value(index_); }
void Field::SetValue(const com::Variant& v) { rs_->SetValue(index_, v); }
DataTypeEnum Field::Type() const { return rs_->columns[index_].adoType; }

// The size follows the ADO type; a text column with no declared width reports 255.
long Field::DefinedSize() const {
    const auto& c = rs_->columns[index_];
    switch (c.adoType) {
        case adVarWChar: return c.type.width > 0 ? c.type.width : 255;
        case adLongVarWChar: return 536870910;
        case adSmallInt: return 2;
        case adUnsignedTinyInt: return 1;
        case adBoolean: return 2;
        case adSingle:
        case adInteger: return 4;
        default: return 8;
    }
}

int Fields::Count() const {
    rs_->RequireOpen();
    return rs_->Count();
}

Field& Fields::Item(int index) {
    rs_->RequireOpen();
    if (index < 0 || index >= rs_->Count()) com::Raise(com::err::ItemNotFound, kSource);
    return rs_->fieldObjects[index];
}

Field& Fields::Item(const QString& name) {
    rs_->RequireOpen();
    // Names are looked up in lower case, so letter case is ignored.
    const auto it = rs_->byName.find(name.toLower());
    if (it == rs_->byName.end()) {
        // "tabla.campo" names the field "campo".
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        // Example: "t.Nombre" falls back to "Nombre"; "a.b.c" falls back to "c".
        if (dot > 0) return Item(name.mid(dot + 1));
        com::Raise(com::err::ItemNotFound, kSource);
    }
    return rs_->fieldObjects[it.value()];
}

// ---- Recordset ---------------------------------------------------------------

Recordset::Recordset() : d_(std::make_unique<RecordsetData>()) {}
// Defaulted here, where RecordsetData is a complete type, as the unique_ptr needs.
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

CursorLocationEnum Recordset::CursorLocation() const { return d_->cursorLocation; }
void Recordset::SetCursorLocation(CursorLocationEnum v) {
    if (d_->open) com::Raise(com::err::ObjectOpen, kSource);
    d_->cursorLocation = v;
    // serverRequested is true only when the caller chose adUseServer itself; Open relies on it to
    // decide whether to stream.
    d_->serverRequested = v == adUseServer;
}
CursorTypeEnum Recordset::CursorType() const { return d_->cursorType; }
void Recordset::SetCursorType(CursorTypeEnum v) {
    if (d_->open) com::Raise(com::err::ObjectOpen, kSource);
    d_->cursorType = v;
}
LockTypeEnum Recordset::LockType() const { return d_->lockType; }
void Recordset::SetLockType(LockTypeEnum v) {
    if (d_->open) com::Raise(com::err::ObjectOpen, kSource);
    d_->lockType = v;
}

namespace {

// The one table a statement reads from, when it reads from just one and
// nothing makes its rows not map one-to-one to table rows.
QString SingleTable(const QString& sqliteSql, int* fromIndex, std::vector<jet::Token>* tokensOut) {
    // The tokens keep their spaces; the loops below skip Token::Space.
    std::vector<jet::Token> t = jet::Tokenize(sqliteSql, true);
    int depth = 0, from = -1;
    for (int i = 0; i < int(t.size()); ++i) {
        // depth counts parentheses, so the keywords and commas of sub-queries and function calls
        // are not counted.
        if (t[i].IsOp("(")) ++depth;
        else if (t[i].IsOp(")")) --depth;
        else if (depth == 0 && t[i].kind == jet::Token::Ident) {
            if (t[i].IsWord("distinct") || t[i].IsWord("group") || t[i].IsWord("union") || t[i].IsWord("join"))
                return {};
            if (t[i].IsWord("from") && from < 0) from = i;
        }
        // A top-level comma after FROM means more than one table; commas in the select list come
        // before FROM and are not counted.
        if (depth == 0 && from >= 0 && t[i].IsOp(",")) return {};
    }
    if (from < 0) return {};
    int j = from + 1;
    while (j < int(t.size()) && t[j].kind == jet::Token::Space) ++j;
    if (j >= int(t.size()) || (t[j].kind != jet::Token::Ident && t[j].kind != jet::Token::QuotedIdent)) return {};
    const QString table = t[j].text;
    ++j;
    while (j < int(t.size()) && t[j].kind == jet::Token::Space) ++j;
    // After the table only WHERE, ORDER or LIMIT may follow, so an aliased table is refused as
    // well.
    if (j < int(t.size()) && !(t[j].IsWord("where") || t[j].IsWord("order") || t[j].IsWord("limit"))) return {};
    *fromIndex = from;
    *tokensOut = std::move(t);
    return table;
}

}  // namespace

void Recordset::Open(const QString& source, Connection& connection, CursorTypeEnum cursorType, LockTypeEnum lockType,
                     long options) {
    if (d_->open) com::Raise(com::err::ObjectOpen, kSource);
    if (connection.State() != adStateOpen) com::Raise(com::err::ConnectionInvalid, kSource);
    auto db = connection.Database();
    if (cursorType != adOpenUnspecified) d_->cursorType = cursorType;
    if (lockType != adLockUnspecified) d_->lockType = lockType;

    QString text = source.trimmed();
    // Text with no space and no parenthesis is taken as a table name.
    const bool bareName = !text.isEmpty() && !text.contains(QLatin1Char(' ')) && !text.contains(QLatin1Char('('));
    if ((options != adCmdUnspecified && (options & (adCmdTable | adCmdTableDirect))) || (options == adCmdUnspecified && bareName))
        text = QStringLiteral("SELECT * FROM [%1]").arg(QString(text).remove(QLatin1Char('[')).remove(QLatin1Char(']')));
    const jet::Statement st = jet::Translate(text);
    if (st.kind != jet::Statement::Kind::Query) {
        // The statement runs at once, without parameters.
        db->Run(st);  // a statement without rows leaves the recordset closed
        return;
    }
    // Only adUseServer set explicitly, together with forward-only and read-only, streams; every
    // other case caches the rows.
    if (d_->serverRequested && d_->cursorType == adOpenForwardOnly && d_->lockType == adLockReadOnly) {
        auto reader = std::make_unique<Lector>(connection, text);
        d_->Stream(std::move(reader));
        d_->source = source;
        return;
    }
    const bool wantsUpdate = d_->lockType == adLockOptimistic || d_->lockType == adLockPessimistic ||
                             d_->lockType == adLockBatchOptimistic;
    QString sql = st.sql;
    QString table;
    if (wantsUpdate) {
        int from = -1;
        std::vector<jet::Token> tokens;
        table = SingleTable(sql, &from, &tokens);
        if (!table.isEmpty()) {
            // The rowid is inserted just before FROM: "SELECT a FROM t WHERE x" becomes "SELECT a,
            // _rowid_ AS __jet_rowid FROM t WHERE x".
            std::vector<jet::Token> withRowid(tokens.begin(), tokens.begin() + from);
            while (!withRowid.empty() && withRowid.back().kind == jet::Token::Space) withRowid.pop_back();
            withRowid.push_back({jet::Token::Op, QStringLiteral(",")});
            withRowid.push_back({jet::Token::Ident, QStringLiteral("_rowid_ AS ") + kRowidColumn});
            withRowid.push_back({jet::Token::Space, QStringLiteral(" ")});
            withRowid.insert(withRowid.end(), tokens.begin() + from, tokens.end());
            sql = jet::Emit(withRowid);
        }
    }
    // The rows are built into a fresh recordset, which then takes over this one together with the
    // cursor options set on it.
    Recordset built = FromQuery(db, sql, source, !table.isEmpty(), ado::Parameters());
    built.d_->cursorLocation = d_->cursorLocation;
    built.d_->cursorType = d_->cursorType;
    built.d_->lockType = d_->lockType;
    built.d_->serverRequested = d_->serverRequested;
    // A table is kept only when the rowid column was added, which is what lets AddNew, SetValue
    // and Update work.
    if (!table.isEmpty()) built.d_->table = table;
    *this = std::move(built);
}

Recordset Recordset::FromQuery(const std::shared_ptr<detail::Database>& db, const QString& sqliteSql, const QString& source,
                               bool keepConnection, const ado::Parameters& parameters) {
    Recordset rs;
    detail::Prepared p(*db, sqliteSql);
    p.BindAll(parameters);
    rs.d_->Build(p, keepConnection);
    rs.d_->source = source;
    // Only an updatable recordset keeps the database.
    if (keepConnection) rs.d_->db = db;
    return rs;
}

void Recordset::SetActiveConnection(std::nullptr_t) {
    // A server-side cursor reads through its connection to its end.
    if (d_->reader) com::Raise(com::err::NotSupported, kSource);
    // Any pending edit is dropped; without a database and table, later writes raise NotSupported.
    d_->CancelUpdate();
    d_->db.reset();
    d_->table.clear();
}

bool Recordset::IsConnected() const { return d_->db != nullptr || d_->reader != nullptr; }

void Recordset::Close() {
    d_->RequireOpen();
    const auto location = d_->cursorLocation;
    const auto type = d_->cursorType;
    const auto lock = d_->lockType;
    const bool server = d_->serverRequested;
    // Everything but the cursor options is discarded, so the recordset can be opened again with
    // the same settings.
    d_ = std::make_unique<RecordsetData>();
    d_->cursorLocation = location;
    d_->cursorType = type;
    d_->lockType = lock;
    d_->serverRequested = server;
}

ObjectStateEnum Recordset::State() const { return d_->open ? adStateOpen : adStateClosed; }
const QString& Recordset::Source() const { return d_->source; }

bool Recordset::Eof() const {
    d_->RequireOpen();
    return d_->Eof();
}

bool Recordset::Bof() const {
    d_->RequireOpen();
    return d_->Bof();
}

// On an empty recordset there is no first or last row: 3021, which callers
// use as their "no data" path.
void Recordset::MoveFirst() {
    d_->BeforeMove();
    d_->RequireScrollable();
    if (d_->rowCount == 0) com::Raise(com::err::NoCurrentRecord, kSource);
    d_->pos = 0;
}

void Recordset::MoveLast() {
    d_->BeforeMove();
    d_->RequireScrollable();
    if (d_->rowCount == 0) com::Raise(com::err::NoCurrentRecord, kSource);
    d_->pos = d_->rowCount - 1;
}

void Recordset::MoveNext() {
    d_->BeforeMove();
    if (d_->Eof()) com::Raise(com::err::NoCurrentRecord, kSource);
    // The reader advances itself; pos is not used in that case.
    if (d_->reader) d_->reader->MoveNext();
    else ++d_->pos;
}

void Recordset::MovePrevious() {
    d_->BeforeMove();
    d_->RequireScrollable();
    if (d_->Bof()) com::Raise(com::err::NoCurrentRecord, kSource);
    --d_->pos;
}

void Recordset::Move(long rows) {
    d_->BeforeMove();
    if (rows == 0) return;
    if (rows < 0) d_->RequireScrollable();
    if ((rows > 0 && d_->Eof()) || (rows < 0 && d_->Bof())) com::Raise(com::err::NoCurrentRecord, kSource);
    if (d_->reader) {
        // The reader stops at its end rather than raising partway through the move.
        for (long i = 0; i < rows && !d_->Eof(); ++i) d_->reader->MoveNext();
        return;
    }
    // Example: with 5 rows at pos 3, Move(10) lands on 5 (EOF) and Move(-10) on -1 (BOF).
    d_->pos = std::clamp<long>(d_->pos + rows, -1, d_->rowCount);
}

long Recordset::RecordCount() const {
    d_->RequireOpen();
    if (d_->reader) return -1;  // not known before the end
    return d_->rowCount;
}

long Recordset::AbsolutePosition() const {
    d_->RequireOpen();
    if (d_->reader || d_->rowCount == 0) return -1;  // adPosUnknown
    if (d_->pos < 0) return -2;        // adPosBOF
    if (d_->pos >= d_->rowCount) return -3;  // adPosEOF
    return d_->pos + 1;
}

ado::Fields& Recordset::Fields() {
    d_->RequireOpen();
    return d_->fields;
}

com::Variant Recordset::GetRows(long rows) {
    d_->BeforeMove();
    if (d_->Eof()) com::Raise(com::err::NoCurrentRecord, kSource);
    if (d_->reader) {
        auto cells = std::make_shared<com::CeldasVariant>();
        const int fields = d_->Count();
        int n = 0;
        // Reads rows until it has the number asked for or reaches the end; a negative count reads
        // every remaining row.
        for (; (rows < 0 || n < rows) && !d_->Eof(); ++n, d_->reader->MoveNext())
            for (int i = 0; i < fields; ++i) cells->push_back(d_->reader->Value(i));
        return com::Variant(std::make_shared<com::VariantMatrix>(fields, n, cells, std::size_t(0)));
    }
    // Example: with 10 rows at pos 7, GetRows(5) returns 3 rows starting at row 7 and leaves the
    // cursor at EOF.
    const long available = d_->rowCount - std::max<long>(d_->pos, 0);
    const long n = rows < 0 ? available : std::min(rows, available);
    const int fields = d_->Count();
    const long first = std::max<long>(d_->pos, 0);
    d_->pos = first + n;
    // The array shares the rows read; neither side sees the other's later writes.
    return com::Variant(std::make_shared<com::VariantMatrix>(fields, int(n), d_->cells, std::size_t(first) * fields));
}

void Recordset::AddNew() {
    d_->RequireOpen();
    if (!d_->db || d_->table.isEmpty()) com::Raise(com::err::NotSupported, kSource);
    // A pending edit is posted before a new row is started.
    if (d_->edit != adEditNone) d_->Update();
    d_->edit = adEditAdd;
    d_->pending.assign(d_->columns.size(), com::Variant());
    d_->dirty.assign(d_->columns.size(), false);
}

void Recordset::Update() { d_->Update(); }
void Recordset::CancelUpdate() { d_->CancelUpdate(); }
EditModeEnum Recordset::EditMode() const { return d_->edit; }

}  // namespace ado
