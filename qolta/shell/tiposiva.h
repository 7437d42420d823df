#pragma once
// VAT position names and codes (table TiposDeIVA). The table is in both the
// master and the company database, so the caller hands the connection over.
// Stateless: create one where needed.
//
// Errors reach the caller with their number and description; the source gets
// a blank and the member's name appended (" NombrePosicionIVA").

#include <QString>
#include <cstdint>

namespace ado {
class Connection;
}

namespace qolta {

class TiposIVA {
public:
    // The name of the VAT position; "" when none has the id, and for an id of
    // 0 or below, which is not looked up.
    QString NombrePosicionIVA(std::int32_t id, ado::Connection& cn);
    // The id of the VAT position with that name; 0 for "", which is not
    // looked up; a name that no position has fails with error 13.
    std::int32_t CodigoPosicionIVA(const QString& nombre, ado::Connection& cn);
};

}  // namespace qolta
