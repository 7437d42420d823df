#pragma once
// A client-side recordset: all rows are read at Open; the statement is done
// at once. It keeps its connection only when opened for updating a single
// table (lock type optimistic or pessimistic); SetActiveConnection(nullptr)
// disconnects it. Eof()/Bof() stand for the platform's EOF and BOF, names
// that the C library takes.
//
// A recordset whose caller set its location to adUseServer and that is opened
// forward-only and read-only is a server-side cursor instead, for reads too
// large to hold: it reads each row from the engine when it reaches it (as
// ado::Lector does, with the same read lasting until it is closed), so it
// holds one row at a time. It moves only forward (MoveNext, Move with a
// positive count, GetRows); moving back or to an end, disconnecting and
// updating raise 3251; RecordCount and AbsolutePosition are -1.

#include "ado/enums.h"
#include "ado/jetsql.h"
#include "ado/parameters.h"
#include "com/variant.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace ado {

class Connection;
class Recordset;
namespace detail {
class Database;
struct RecordsetData;
}

class Field {
public:
    const QString& Name() const;
    // 3021 at EOF or BOF.
    com::Variant Value() const;
    // 3251 on a recordset that cannot be updated.
    void SetValue(const com::Variant& v);
    DataTypeEnum Type() const;
    long DefinedSize() const;

private:
    friend struct detail::RecordsetData;
    Field(detail::RecordsetData* rs, int index) : rs_(rs), index_(index) {}
    detail::RecordsetData* rs_;
    int index_;
};

class Fields {
public:
    int Count() const;
    Field& Item(int index);                  // 3265 outside 0..Count-1
    Field& Item(const QString& name);        // 3265 when no field has the name (case ignored)
    Field& operator()(int index) { return Item(index); }
    Field& operator()(const QString& name) { return Item(name); }
    Field& operator()(const char* name) { return Item(QString::fromUtf8(name)); }

private:
    friend struct detail::RecordsetData;
    explicit Fields(detail::RecordsetData* rs) : rs_(rs) {}
    detail::RecordsetData* rs_;
};

class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    CursorLocationEnum CursorLocation() const;
    void SetCursorLocation(CursorLocationEnum v);
    CursorTypeEnum CursorType() const;
    void SetCursorType(CursorTypeEnum v);
    LockTypeEnum LockType() const;
    void SetLockType(LockTypeEnum v);

    // source: Jet SQL, or a table name with options adCmdTable.
    void Open(const QString& source, Connection& connection, CursorTypeEnum cursorType = adOpenUnspecified,
              LockTypeEnum lockType = adLockUnspecified, long options = adCmdUnspecified);
    void SetActiveConnection(std::nullptr_t);
    bool IsConnected() const;
    void Close();
    ObjectStateEnum State() const;
    const QString& Source() const;

    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    void Move(long rows);
    long RecordCount() const;
    long AbsolutePosition() const;  // 1-based; negative at BOF/EOF/empty

    ado::Fields& Fields();
    Field& Fields(int index) { return Fields().Item(index); }
    Field& Fields(const QString& name) { return Fields().Item(name); }
    Field& operator()(int index) { return Fields().Item(index); }
    Field& operator()(const QString& name) { return Fields().Item(name); }
    Field& operator()(const char* name) { return Fields().Item(QString::fromUtf8(name)); }

    // Rows from the current one to the end (or at most `rows`), as an array
    // (field, row); the recordset moves past them. 3021 at EOF.
    com::Variant GetRows(long rows = adGetRowsRest);

    void AddNew();
    void Update();
    void CancelUpdate();
    EditModeEnum EditMode() const;

    // For the layer: builds an open recordset from a statement that gives rows.
    static Recordset FromQuery(const std::shared_ptr<detail::Database>& db, const QString& sqliteSql,
                               const QString& source, bool keepConnection, const ado::Parameters& parameters);

private:
    std::unique_ptr<detail::RecordsetData> d_;
};

}  // namespace ado
