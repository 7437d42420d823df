#pragma once
// VAT rate names and codes (table Tasas of the company database, on the
// company connection), and a grid column's list of rates. Stateless: create
// one where needed.
//
// Errors reach the caller with their number and description; the source gets
// a blank and the member's name appended (" NombreTasa"), or
// "- Tasas-LlenarComboBeeGrid" for the grid list.

#include <QString>
#include <cstdint>

namespace grid {
class Grilla;
}

namespace ado {
class Connection;
}

namespace qolta {

class Tasas {
public:
    // On the current company's connection, or on the one given (a window's,
    // from ConexionDeVentana).
    Tasas() = default;
    explicit Tasas(ado::Connection& cn) : cn_(&cn) {}

    // The description of the rate; "" when none has the id, and for an id
    // below 0, which is not looked up.
    QString NombreTasa(std::int32_t id);
    // The id of the rate with that description; 0 when none has it, and for
    // "", which is not looked up.
    std::int32_t CodigoTasa(const QString& nombre);

    // Gives the grid column at that position a drop-down list of the rates:
    // the stored value is the rate in percent (Alicuota), shown as its
    // description, in rate order, translation on, autocompletion off. The
    // list is not cleared first; a rate whose value is already listed is
    // passed over and the fill goes on.
    void LlenarComboBeeGrid(grid::Grilla& grilla, int columna);

private:
    ado::Connection& Conexion() const;
    ado::Connection* cn_ = nullptr;
};

}  // namespace qolta
