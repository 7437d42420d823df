#pragma once
// The figures of the report of purchases or sales per province and
// imputation account over a range of months, as one read of the company file
// gives them: per province of the supplier (purchases) or customer (sales),
// each account's sums and then the province's internal taxes; the province's
// total; the totals per account of the range, whatever the counterpart's
// province; and the totals of all provinces. The window shows these figures
// and its printout prints them, so both always tell the same read.
//
// Amounts are whole cents.

#include "com/error.h"
#include "shell/cifras.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace ado {
class Connection;
class Recordset;
}  // namespace ado

namespace qolta {

class InformeIngBrutos {
public:
    // A row of a province: an account's sums (every amount row of the
    // account, whatever its kind) or an internal tax charged to the account.
    struct Fila {
        QString cuenta;  // the account's name
        QString codigo;  // its code
        cifras::Cifras cifras;
        bool impuestoInterno = false;

        // "Total NG.": the amounts, or the internal tax.
        std::int64_t Neto() const { return cifras.NetoPorProvincia(); }
        std::int64_t Iva() const { return cifras.ivaInscriptoDeFilas; }
        // Amounts and VAT (an internal tax has none: its net alone).
        std::int64_t Total() const { return cifras.TotalPorProvincia(); }
    };
    struct Provincia {
        QString nombre;
        std::vector<Fila> filas;
        cifras::Cifras total;  // of its rows

        std::int64_t Neto() const { return total.NetoPorProvincia(); }
    };
    // A line of the totals per account: the account's amount rows of the
    // range but retentions and gross-income perceptions, of every
    // counterpart, with a province or without.
    struct Cuenta {
        QString nombre;
        cifras::Cifras cifras;
    };

    // An empty report of the book and months (their first days) given.
    InformeIngBrutos(bool compras, QDate desde, QDate hasta);

    // The report of the months from `desde` to `hasta` (any day of each; both
    // included) of the purchases or the sales book, its statements in one
    // read of the file, so that no other desk's save falls between them.
    // Errors reach the caller and nothing is read, but an error of the
    // internal taxes' statement, which only leaves them out
    // (ErrorDeImpuestosInternos).
    static InformeIngBrutos Leer(ado::Connection& cn, bool compras, QDate desde, QDate hasta);

    // A row after the rows added before: it opens a province when its
    // province differs from the last one's.
    void AgregarFila(const QString& provincia, Fila fila);
    void AgregarTotalDeCuenta(Cuenta cuenta);

    bool Compras() const { return compras_; }
    QDate Desde() const { return desde_; }
    QDate Hasta() const { return hasta_; }
    // In province name order, each province's accounts in name order, then
    // its internal taxes other than zero (a province without accounts in the
    // range shows none).
    const std::vector<Provincia>& Provincias() const { return provincias_; }
    // In account name order.
    const std::vector<Cuenta>& TotalesPorCuenta() const { return totalesPorCuenta_; }
    // The sums of the totals per account.
    const cifras::Cifras& SumaDeCuentas() const { return sumaDeCuentas_; }
    // "Total NG." of every province, internal taxes included, VAT not: the
    // divisor of every province's share.
    std::int64_t NetoTotal() const { return total_.NetoPorProvincia(); }
    // With the VAT: the grand total of the status bar.
    std::int64_t Total() const { return total_.TotalPorProvincia(); }
    const std::optional<com::Error>& ErrorDeImpuestosInternos() const { return errorImpuestos_; }

private:
    bool compras_;
    QDate desde_;
    QDate hasta_;
    std::vector<Provincia> provincias_;
    std::vector<Cuenta> totalesPorCuenta_;
    cifras::Cifras sumaDeCuentas_;
    cifras::Cifras total_;
    std::optional<com::Error> errorImpuestos_;
};

namespace ingbrutos {

// A closed recordset opened on the connection static and client-side, then
// detached.
void Abrir(ado::Recordset& rs, const QString& sql, ado::Connection& cn);
// The amount rows of every voucher whose counterpart has a province, joined
// to their account: the FROM clause of the book's statements.
QString DesdeImportes(bool compras);
// "WHERE" and the months of the range as every statement of the report
// filters them: the voucher's period read as the first of its month, both
// ends included.
QString Rango(QDate desde, QDate hasta);

}  // namespace ingbrutos

}  // namespace qolta
