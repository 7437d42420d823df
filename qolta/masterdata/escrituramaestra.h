#pragma once
// How a master-data panel writes beside other desks on the same file. A
// panel keeps the record it shows as it read it. An update or a delete
// checks, inside its transaction, that the record under that key is still
// the one read: its name, and every column the update writes, as read;
// otherwise it refuses, naming what changed, and nothing is stored. An
// update writes only the columns its user changed since the panel showed
// the record, so that another desk's change of other columns stays. A save
// that names a record of another table (a rate) makes sure, inside its
// transaction, that the record is still there.

#include "shell/registroleido.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QComboBox;

namespace ado {
class Connection;
}

namespace qolta {

// The columns a save may write, each with its value as it goes into SQL.
using ValoresSQL = std::vector<std::pair<QString, QString>>;

// A column a panel shows, as its messages name it.
struct ColumnaMaestra {
    QString columna;
    QString rotulo;  // "Razón social"
    // The value as the user knows it (a province's name for its id); none:
    // the value's own text.
    std::function<QString(const com::Variant&)> texto = {};
};

// The table a master-data panel keeps.
struct TablaMaestra {
    QString tabla;
    QString clave;
    QString registro;            // with its article, for the messages: "el proveedor"
    bool claveVisible = true;    // false when the user never sees the key (a rate's id)
    std::vector<ColumnaMaestra> columnas;  // those shown; the first tells the record apart (its name)
};

// The record of that key as the check reads it (its key and shown columns);
// nothing when no row has the key. Errors reach the caller.
std::optional<RegistroLeido> LeerMaestro(const TablaMaestra& t, const QString& claveSQL, ado::Connection& cn);

// Inside the caller's open transaction, after the user's last answer: takes
// the write lock on the record (Pelmora's RegistroInexistente when it is
// gone), reads it again and compares it with `leido`: its name and the
// columns in `escritas`. Nothing when they hold what was read; otherwise the
// message that tells the change (every shown column that differs), for
// AvisarCambioAjeno. `borrar` words it for a delete.
std::optional<QString> CambioDesdeLaLectura(const TablaMaestra& t, const QString& claveSQL, const RegistroLeido& leido,
                                            const QStringList& escritas, bool borrar, ado::Connection& cn);
// Shows the message (information icon).
void AvisarCambioAjeno(const QString& texto);

// The columns whose value differs from the one shown (all of them when
// nothing was shown).
QStringList ColumnasCambiadas(const ValoresSQL& ahora, const RegistroLeido& mostrado);

// The record as the panel's fields give it right after it was shown.
RegistroLeido RegistroMostrado(const ValoresSQL& valores);

// Inside the caller's transaction, the update of the row of `tabla` whose
// `clave` holds `valorClave` (as it goes into SQL): only the columns whose
// value differs from the one shown (all of them when nothing was shown).
// When none differs nothing is written, never the key to itself, and the
// row is only reserved; either way a row another desk deleted raises
// Pelmora's RegistroInexistente.
void ActualizarLoCambiado(const QString& tabla, const QString& clave, const QString& valorClave, const ValoresSQL& ahora,
                          const RegistroLeido& mostrado, ado::Connection& cn);

// Whether the column changed since it was shown.
bool Cambiado(const ValoresSQL& ahora, const RegistroLeido& mostrado, const QString& columna);

// Inside the caller's open transaction: whether a row of `tabla` has that
// key, taking the file's write lock, so that no other desk deletes it
// before the transaction ends.
bool ReservarSiExiste(const QString& tabla, const QString& clave, const QString& valorSQL, ado::Connection& cn);

// Tells that the choice of the list no longer exists (another desk deleted
// it) and puts the focus in the list; `campo` names it ("La tasa").
void AvisarQueYaNoExiste(const QString& campo, QComboBox& lista);

}  // namespace qolta
