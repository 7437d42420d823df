#pragma once
// A stored voucher number read by its type's rule. Tickets (type 7) and
// daily Z closings (type 8) are one running number per point of sale and
// are often typed without it ("B-000124", "Z-45"): such a number is of the
// one point of sale the month's other numbers of its type name (of its
// supplier's, for purchases: a purchase ticket's point of sale is its
// supplier's). Beside several it could be of any of them and is ambiguous;
// when none names one it has none (point of sale 0). Every other number
// reads as LeerNumeroComprobante reads it. The missing numbers, the tax
// files and the books all read a month's numbers through this rule.

#include "shell/numerocomprobante.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace ado {
class Connection;
}

namespace qolta {

struct TablasDeLibro;

// Tickets and daily Z closings: one running number per point of sale.
bool EsNumeroCorrido(std::int32_t tipo);

// The point of sale a number text names, by value; false when it names
// none (none written, or not digits where it would be).
bool PuntoNombrado(QStringView numero, qint64& punto);

// What a ticket or Z closing written without its point of sale takes.
struct PuntoSinEscribir {
    enum Caso { Ninguno, DelGrupo, Ambiguo } caso = Ninguno;
    qint64 punto = 0;            // DelGrupo: the one point of sale of the group
    std::vector<qint64> puntos;  // Ambiguo: the group's, in ascending order
};

// A number read by its type's rule.
struct NumeroDelTipo {
    // Its parts; a point of sale taken from the group is written in four digits.
    PartesDelNumero partes;
    // Written without its point of sale beside several: `puntos` are those
    // the month's others name.
    bool ambiguo = false;
    std::vector<qint64> puntos;
};

// The points of sale the month's tickets and Z closings name, by type and
// group (the supplier for purchases, 0 for sales). Holds the points of sale
// only, never the numbers: a month of any size takes a few entries.
class PuntosDeVentaDelMes {
public:
    // One stored number of the month; numbers of other types are passed over.
    void Agregar(std::int32_t tipo, qint64 grupo, QStringView numero);
    // What a number of that type and group written without a point of sale
    // takes; Ninguno for the types this rule is not for.
    PuntoSinEscribir SinPunto(std::int32_t tipo, qint64 grupo) const;
    // A stored number of that type and group by the rule.
    NumeroDelTipo Leer(std::int32_t tipo, qint64 grupo, QStringView numero) const;

private:
    std::map<std::pair<std::int32_t, qint64>, std::set<qint64>> puntos_;
};

// The points of sale the period's tickets and Z closings of a book name
// (grouped by supplier for purchases): one forward pass over those vouchers'
// numbers alone.
PuntosDeVentaDelMes PuntosDeVentaDelPeriodo(ado::Connection& cn, const TablasDeLibro& libro, const QString& periodo);

// Points of sale as messages name them: "0001", "0001 y 0002", "0001, 0002 y 0003".
QString PuntosEnTexto(const std::vector<qint64>& puntos);

}  // namespace qolta
