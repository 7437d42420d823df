#pragma once
// Imputation account codes and names (table cuentasimputacion of the company
// database, on the company connection), and a grid column's list of accounts.
// Stateless: create one where needed.
//
// Errors reach the caller with their number and description; the source gets
// " -Imputaciones." and the member's name appended, or
// "-Imputaciones-LlenarComboBeeGrid" for the grid list (which also puts the
// mouse pointer back to the default).

#include <QString>

namespace grid {
class Grilla;
}

namespace ado {
class Connection;
}

namespace qolta {

// The SQL condition on cuentasimputacion that finds the account of that code
// without regard to the blanks around it or letter case (TextoComparable):
// "12 " names the account "12", and an account stored as " 12" is found as
// "12".
QString CondicionCodigoCuenta(const QString& codigo);

class Imputaciones {
public:
    // On the current company's connection, or on the one given (a window's,
    // from ConexionDeVentana).
    Imputaciones() = default;
    explicit Imputaciones(ado::Connection& cn) : cn_(&cn) {}

    // The code (idcuenta) of the account with that name; "0" when none has
    // it, and for "", which is not looked up.
    QString CodigoImputacion(const QString& nombre);
    // The name of the account with that code; "0" when none has it, "" for
    // "", which is not looked up.
    QString DescripcionImputacion(const QString& codigo);

    // Gives the grid column at that position a drop-down list of the sales
    // accounts (tipo 1) or the purchase accounts (any other tipo): the list is
    // cleared, then every account's code is stored, shown as its name, in
    // name order; translation on, autocompletion off.
    void LlenarComboBeeGrid(grid::Grilla& grilla, int columna, int tipo);

private:
    ado::Connection& Conexion() const;
    ado::Connection* cn_ = nullptr;
};

}  // namespace qolta
