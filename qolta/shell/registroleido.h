#pragma once
// What a window read of a table, kept so that its save writes back only what
// its user changed and never over what another desk stored since: inside the
// save's transaction the row is first reserved for writing, then read again
// and compared with what the window read, and only then written.

#include "com/variant.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace ado {
class Connection;
class Recordset;
}  // namespace ado

namespace qolta {

// One record as a query gave it: each column's value, by name (without
// regard to case, as Jet names columns).
class RegistroLeido {
public:
    RegistroLeido() = default;
    // The current record of an open recordset, every column.
    explicit RegistroLeido(ado::Recordset& rs);
    // Empty for a column the query did not give.
    com::Variant Valor(const QString& columna) const;
    // The column's value replaced (added when the query did not give it).
    void PonerValor(const QString& columna, const com::Variant& valor);
    // Whether each column named holds the same value in both records.
    bool MismosValores(const RegistroLeido& otro, const QStringList& columnas) const;
    // Whether every column holds the same value in both.
    bool operator==(const RegistroLeido& otro) const = default;

private:
    std::vector<std::pair<QString, com::Variant>> campos_;
};

// The records of the query on the connection, by the text of their first
// column (their key). Errors reach the caller.
using RegistrosLeidos = std::map<QString, RegistroLeido>;
RegistrosLeidos LeerRegistros(const QString& sql, ado::Connection& cn);
// The first record of the query; nothing when it gives none.
std::optional<RegistroLeido> LeerRegistro(const QString& sql, ado::Connection& cn);

// Inside the caller's open transaction on the connection: takes the
// database's write lock by naming the row of `tabla` whose column `clave`
// holds `id`, so that no other desk writes between the comparison that
// follows and the save's own writes (another desk's save under way is
// waited for, up to the connection's timeout). Raises Pelmora's
// RegistroInexistente when no row has that key: the row is gone.
void ReservarRegistro(const QString& tabla, const QString& clave, std::int32_t id, ado::Connection& cn);
// The same for a key given as it goes into SQL (a quoted text, say).
void ReservarRegistro(const QString& tabla, const QString& clave, const QString& valorSQL, ado::Connection& cn);

}  // namespace qolta
