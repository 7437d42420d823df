#pragma once
// How a master-data panel writes beside other desks on the same file. An
// update writes only the columns its user changed since the panel showed
// the record, so that another desk's change of other columns stays (where
// both changed the same column, the later save wins). A save that names a
// record of another table (a rate) makes sure, inside its transaction, that
// the record is still there.

#include "shell/registroleido.h"

#include <QString>
#include <utility>
#include <vector>

class QComboBox;

namespace ado {
class Connection;
}

namespace qolta {

// The columns a save may write, each with its value as it goes into SQL.
using ValoresSQL = std::vector<std::pair<QString, QString>>;

// The record as the panel shows it when its user starts to modify it.
RegistroLeido RegistroMostrado(const ValoresSQL& valores);

// The SET list of an update: the columns whose value differs from the one
// shown (all of them when nothing was shown). When none differs, the key
// set to itself, so that the update still names the row and a row another
// desk deleted is told as gone.
QString AsignacionesCambiadas(const ValoresSQL& ahora, const RegistroLeido& mostrado, const QString& clave);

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
