#pragma once
// Province names and codes (table Provincias of the company database, on the
// company connection). Stateless: create one where needed.
//
// Errors reach the caller with their number and description; the source gets
// a blank and the member's name appended (" NombreProvincia").

#include <QString>
#include <cstdint>

namespace ado {
class Connection;
}

namespace qolta {

class Provincias {
public:
    // On the current company's connection, or on the one given (a window's,
    // from ConexionDeVentana).
    Provincias() = default;
    explicit Provincias(ado::Connection& cn) : cn_(&cn) {}

    // The name of the province with that id; "" when none has it.
    QString NombreProvincia(std::int32_t id);
    // The id of the province with that name (letter case ignored, as the
    // database compares). A name that no province has fails with error 13,
    // type mismatch.
    std::int32_t CodigoProvincia(const QString& nombre);

private:
    ado::Connection& Conexion() const;
    ado::Connection* cn_ = nullptr;
};

}  // namespace qolta
