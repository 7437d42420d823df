#include "ado/catalog.h"

#include "ado/archivos.h"
#include "ado/jetsql.h"
#include "ado/motor.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "com/errors.h"

#include <QFile>
#include <QFileInfo>

namespace adox {
namespace {

QString Quote(const QString& name) { return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"'); }

// The column kind picks the family and the upper-cased declared prefix narrows it. For example,
// kind Integer with "smallint(5)" becomes SMALLINT and gives adSmallInt, while kind Integer with
// "INT" falls through to adInteger.
ado::DataTypeEnum AdoTypeOf(const ado::jet::ColumnType& t) {
    const QString d = t.declared.toUpper();
    switch (t.kind) {
        case ado::jet::ColumnKind::Integer:
            if (d.startsWith(QLatin1String("SMALLINT"))) return ado::adSmallInt;
            if (d.startsWith(QLatin1String("TINYINT"))) return ado::adUnsignedTinyInt;
            return ado::adInteger;
        case ado::jet::ColumnKind::Double:
            if (d.startsWith(QLatin1String("SINGLE"))) return ado::adSingle;
            if (d.startsWith(QLatin1String("CURRENCY"))) return ado::adCurrency;
            return ado::adDouble;
        case ado::jet::ColumnKind::Date: return ado::adDate;
        case ado::jet::ColumnKind::Boolean: return ado::adBoolean;
        case ado::jet::ColumnKind::Text: return d.startsWith(QLatin1String("MEMO")) ? ado::adLongVarWChar : ado::adVarWChar;
        case ado::jet::ColumnKind::Blob: return ado::adLongVarBinary;
        default: return ado::adVarWChar;
    }
}

}  // namespace

// Every column starts with these five properties, in the collection named "ADOX.Properties".
Column::Column()
    : properties_({ado::Property(QStringLiteral("Jet OLEDB:Allow Zero Length"), false),
                   ado::Property(QStringLiteral("Autoincrement"), false), ado::Property(QStringLiteral("Nullable"), true),
                   ado::Property(QStringLiteral("Default"), com::Variant()),
                   ado::Property(QStringLiteral("Description"), QString())},
                  QStringLiteral("ADOX.Properties")) {}

// Text types take their width from definedSize, and a size of zero or less defaults to 255:
// adVarWChar with 0 gives TEXT(255), and with 50 gives TEXT(50). A type not listed raises
// InvalidArgument with source "ADOX.Column".
QString DeclaredType(ado::DataTypeEnum type, long definedSize) {
    switch (type) {
        case ado::adSmallInt: return QStringLiteral("SHORT");
        case ado::adInteger: return QStringLiteral("LONG");
        case ado::adUnsignedTinyInt: return QStringLiteral("BYTE");
        case ado::adSingle: return QStringLiteral("SINGLE");
        case ado::adDouble: return QStringLiteral("DOUBLE");
        case ado::adCurrency: return QStringLiteral("CURRENCY");
        case ado::adDecimal: return QStringLiteral("DECIMAL");
        case ado::adDate: return QStringLiteral("DATETIME");
        case ado::adBoolean: return QStringLiteral("BIT");
        case ado::adWChar:
        case ado::adVarWChar: return QStringLiteral("TEXT(%1)").arg(definedSize > 0 ? definedSize : 255);
        case ado::adLongVarWChar: return QStringLiteral("MEMO");
        case ado::adLongVarBinary:
        case ado::adBinary: return QStringLiteral("LONGBINARY");
        default: break;
    }
    com::Raise(com::err::InvalidArgument, QStringLiteral("ADOX.Column"));
}

// The index is zero-based; anything outside 0..Count()-1 raises ItemNotFound.
Column& Columns::Item(int index) {
    if (index < 0 || index >= Count()) com::Raise(com::err::ItemNotFound, QStringLiteral("ADOX.Columns"));
    return *items_[index];
}

// The match ignores case, and the first column that matches is returned.
Column& Columns::Item(const QString& name) {
    for (auto& c : items_)
        if (c->Name().compare(name, Qt::CaseInsensitive) == 0) return *c;
    com::Raise(com::err::ItemNotFound, QStringLiteral("ADOX.Columns"));
}

void Columns::Append(const QString& name, ado::DataTypeEnum type, long definedSize) {
    Column c;
    c.SetName(name);
    c.SetType(type);
    c.SetDefinedSize(definedSize);
    Append(c);
}

// Only collections filled by Catalog::Load have catalog_ set, so a standalone Columns raises
// ObjectClosed. The ALTER runs before items_ grows, so a statement that fails leaves the cached
// list unchanged.
void Columns::Append(const Column& column) {
    if (!catalog_) com::Raise(com::err::ObjectClosed, QStringLiteral("ADOX.Columns"));
    if (column.Name().trimmed().isEmpty()) com::Raise(com::err::InvalidArgument, QStringLiteral("ADOX.Columns"));
    for (auto& c : items_)
        if (c->Name().compare(column.Name(), Qt::CaseInsensitive) == 0)
            throw com::Error(com::err::DB_E_DUPLICATECOLUMNID, QStringLiteral("El campo '%1' ya existe en la tabla.").arg(column.Name()),
                             ado::detail::kEngineSource);
    // Through the dialect, so the column gets the same width check and
    // collation as one made by a statement.
    const QString jet = QStringLiteral("ALTER TABLE [%1] ADD COLUMN [%2] %3")
                            .arg(table_, column.Name(), DeclaredType(column.Type(), column.DefinedSize()));
    catalog_->ActiveConnection().Execute(jet);
    // The list keeps its own copy of the caller's column, tied to this catalogue.
    auto added = std::make_unique<Column>(column);
    added->SetParentCatalog(catalog_);
    items_.push_back(std::move(added));
}

Table& Tables::Item(int index) {
    if (index < 0 || index >= Count()) com::Raise(com::err::ItemNotFound, QStringLiteral("ADOX.Tables"));
    return *items_[index];
}

Table& Tables::Item(const QString& name) {
    for (auto& t : items_)
        if (t->Name().compare(name, Qt::CaseInsensitive) == 0) return *t;
    com::Raise(com::err::ItemNotFound, QStringLiteral("ADOX.Tables"));
}

Catalog::Catalog() = default;
Catalog::~Catalog() = default;

// With a caller's connection, the reference returns null once that connection is gone, and the
// call then raises ConnectionInvalid.
ado::Connection& Catalog::ActiveConnection() {
    if (!usesCaller_) return own_;
    ado::Connection* cn = caller_.get();
    if (!cn) com::Raise(com::err::ConnectionInvalid, QStringLiteral("ADOX.Catalog"));
    return *cn;
}

// Closes only the own connection and drops the caller's reference. It also empties the cache so
// the next Tables() call reloads from the new connection.
void Catalog::Forget() {
    if (own_.State() == ado::adStateOpen) own_.Close();
    caller_ = ado::ConnectionRef();
    usesCaller_ = false;
    loaded_ = false;
    tables_.items_.clear();
}

void Catalog::SetActiveConnection(const QString& connectionText) {
    Forget();
    own_.Open(connectionText);
}

// The open state is checked before Forget, so a refused connection leaves the previous connection
// and cache as they were.
void Catalog::SetActiveConnection(ado::Connection& connection) {
    if (connection.State() != ado::adStateOpen) com::Raise(com::err::ConnectionInvalid, QStringLiteral("ADOX.Catalog"));
    Forget();
    caller_ = ado::ConnectionRef(connection);
    usesCaller_ = true;
}

// Loads on first use after each Forget; later calls return the cached collections until the
// connection changes.
adox::Tables& Catalog::Tables() {
    if (ActiveConnection().State() != ado::adStateOpen) com::Raise(com::err::ConnectionInvalid, QStringLiteral("ADOX.Catalog"));
    if (!loaded_) Load();
    return tables_;
}

// Internal sqlite_ tables are skipped and names come sorted. The listing statement is finished, by
// its scope, before any per-table statement runs.
void Catalog::Load() {
    tables_.items_.clear();
    auto db = ActiveConnection().Database();
    std::vector<QString> names;
    {
        ado::detail::Prepared p(*db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
        while (p.Step() == 100 /* SQLITE_ROW */) names.push_back(ado::detail::ReadValue(p.get(), 0, ado::jet::ColumnKind::Text).ToText());
    }
    for (const QString& name : names) {
        auto table = std::make_unique<Table>();
        table->name_ = name;
        table->columns_.catalog_ = this;
        table->columns_.table_ = name;
        ado::detail::Prepared p(*db, QStringLiteral("PRAGMA table_info(%1)").arg(Quote(name)));
        while (p.Step() == 100) {
            auto col = std::make_unique<Column>();
            col->SetName(ado::detail::ReadValue(p.get(), 1, ado::jet::ColumnKind::Text).ToText());
            const auto type = ado::jet::ClassifyDeclared(ado::detail::ReadValue(p.get(), 2, ado::jet::ColumnKind::Text).ToText());
            col->SetType(AdoTypeOf(type));
            // The width comes from the classified declared type, so a column declared TEXT(50)
            // reads back with size 50.
            col->SetDefinedSize(type.width);
            col->SetParentCatalog(this);
            table->columns_.items_.push_back(std::move(col));
        }
        tables_.items_.push_back(std::move(table));
    }
    loaded_ = true;
}

// Refuses a path that exists. The inner scope closes the new file before the catalogue's own
// connection opens it again.
void Catalog::Create(const QString& connectionText) {
    const ado::ConnectionText parts = ado::ParseConnectionString(connectionText);
    const QString path = ado::LocalPath(parts.dataSource);
    if (QFileInfo::exists(path))
        throw com::Error(com::err::E_FAIL, QStringLiteral("La base de datos '%1' ya existe.").arg(path), ado::detail::kEngineSource);
    {
        // The create, drop and user_version statements make the engine write the file's first
        // page, so the empty file becomes a database under the given key.
        auto db = ado::detail::Database::Open(path, parts.password, 30, true);
        // An empty file is not yet a database; give it its first page under the key.
        db->Exec(QStringLiteral("PRAGMA user_version=0"));
        db->Exec(QStringLiteral("CREATE TABLE __jet_init (x)"));
        db->Exec(QStringLiteral("DROP TABLE __jet_init"));
    }
    Forget();
    own_.Open(connectionText);
}

}  // namespace adox

namespace ado {

// The steps run in order: refuse an existing target, take the exclusive lock, check the password
// by opening the source, copy, then VACUUM. The lock stays held until the function returns.
void CompactDatabase(const QString& sourcePath, const QString& targetPath, const QString& password) {
    const QString source = LocalPath(sourcePath);
    const QString target = LocalPath(targetPath);
    if (QFileInfo::exists(target))
        throw com::Error(com::err::E_FAIL, QStringLiteral("La base de datos '%1' ya existe.").arg(target), detail::kEngineSource);
    // The source must not change while it is copied: no other program may
    // have it open.
    const DatabaseLock exclusive = DatabaseLock::Exclusive(source);
    // Opening the source first checks that it is a database under this password.
    { auto check = detail::Database::Open(source, password, 30); }
    // The copy is its owner's alone, like the file it replaces.
    CopyPrivateFile(source, target);
    // CopyPrivateFile removes its own failed target, so this block only has to remove a copy whose
    // open or VACUUM fails.
    try {
        auto db = detail::Database::Open(target, password, 30);
        db->Exec(QStringLiteral("VACUUM"));
    } catch (...) {
        QFile::remove(target);
        throw;
    }
}

}  // namespace ado
