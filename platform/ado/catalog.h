#pragma once
// The schema catalogue: tables and columns of a database opened from a
// connection text, new columns appended at the end of a table, new databases.
//   adox::Catalog cat;
//   cat.SetActiveConnection(cn.ConnectionString());
//   adox::Column col; col.SetName("idtasa"); col.SetType(ado::adSmallInt);
//   cat.Tables()("cuentasimputacion").Columns().Append(col);

#include "ado/connection.h"
#include "ado/enums.h"

#include <QString>
#include <memory>
#include <vector>

namespace adox {

class Catalog;

class Column {
public:
    Column();
    const QString& Name() const { return name_; }
    void SetName(const QString& n) { name_ = n; }
    ado::DataTypeEnum Type() const { return type_; }
    void SetType(ado::DataTypeEnum t) { type_ = t; }
    long DefinedSize() const { return definedSize_; }
    void SetDefinedSize(long s) { definedSize_ = s; }
    long Attributes() const { return attributes_; }
    void SetAttributes(long a) { attributes_ = a; }
    void SetParentCatalog(Catalog* c) { parent_ = c; }
    // "Jet OLEDB:Allow Zero Length" and the other column properties.
    ado::Properties& Properties() { return properties_; }

private:
    QString name_;
    ado::DataTypeEnum type_ = ado::adVarWChar;
    long definedSize_ = 0;
    long attributes_ = ado::adColFixed;
    Catalog* parent_ = nullptr;
    ado::Properties properties_;
};

class Columns {
public:
    int Count() const { return int(items_.size()); }
    Column& Item(int index);
    Column& Item(const QString& name);  // 3265, source "ADOX.Columns"
    Column& operator()(const QString& name) { return Item(name); }
    Column& operator()(int index) { return Item(index); }
    // Adds the column at the end of the table; 0x80040E3E when it exists.
    void Append(const Column& column);
    void Append(const QString& name, ado::DataTypeEnum type, long definedSize = 0);

private:
    friend class Catalog;
    Catalog* catalog_ = nullptr;
    QString table_;
    std::vector<std::unique_ptr<Column>> items_;
};

class Table {
public:
    const QString& Name() const { return name_; }
    adox::Columns& Columns() { return columns_; }

private:
    friend class Catalog;
    QString name_;
    adox::Columns columns_;
};

class Tables {
public:
    int Count() const { return int(items_.size()); }
    Table& Item(int index);
    Table& Item(const QString& name);  // 3265, source "ADOX.Tables"
    Table& operator()(const QString& name) { return Item(name); }
    Table& operator()(int index) { return Item(index); }

private:
    friend class Catalog;
    std::vector<std::unique_ptr<Table>> items_;
};

class Catalog {
public:
    Catalog();
    ~Catalog();
    // Opens the catalogue's own connection on the text's file.
    void SetActiveConnection(const QString& connectionText);
    // Works on a connection that is open already, which stays its owner's:
    // no second open of the file. Once that connection is gone the
    // catalogue raises 3709.
    void SetActiveConnection(ado::Connection& connection);
    adox::Tables& Tables();
    // Creates a new, empty database file under the text's password; E_FAIL
    // when the file exists.
    void Create(const QString& connectionText);

    ado::Connection& ActiveConnection();

private:
    friend class Columns;
    void Load();
    void Forget();
    ado::Connection own_;
    ado::ConnectionRef caller_;  // set: the caller's connection is used, not own_
    bool usesCaller_ = false;
    adox::Tables tables_;
    bool loaded_ = false;
};

// Type of an ADOX column as the engine declares it.
QString DeclaredType(ado::DataTypeEnum type, long definedSize);

}  // namespace adox

namespace ado {
// Writes a compacted copy of a database file under the same password; the
// copy must not exist yet. The source is left as it was. kFileInUse (3045)
// while another program has the source open.
void CompactDatabase(const QString& sourcePath, const QString& targetPath, const QString& password);
}  // namespace ado
