/*
 * Builds the per-province report of one book over a range of months from one read of the company
 * file. Leer opens three detached recordsets inside a single transaction: the sums per province
 * and account, the internal taxes per province and account, and the totals per account without
 * retentions and perceptions. After the commit it walks the first recordset in province order and,
 * when a province's accounts end, appends that province's internal taxes. AgregarFila keeps the
 * running totals of each province and of the whole report, and AgregarTotalDeCuenta keeps the sum
 * of the per-account lines.
 */
#include "books/informeingbrutos.h"

#include "ado/connection.h"
#include "ado/recordset.h"
#include "shell/consultasql.h"
#include "shell/periodo.h"
#include "shell/tablaslibro.h"

namespace qolta {
namespace {

QString L(const char* texto) { return QString::fromLatin1(texto); }

// Turns any day into day 1 of its month, so the range compares whole months.
QDate PrimeroDelMes(QDate fecha) { return QDate(fecha.year(), fecha.month(), 1); }

// An internal tax of a province on its account, as its statement sums it.
struct ImpuestoInterno {
    std::int64_t suma;
    QString provincia;
    QString cuenta;
    QString codigo;
};

}  // namespace

namespace ingbrutos {

// The client-side cursor lets the recordset be detached from the connection and still be walked
// after the transaction commits.
void Abrir(ado::Recordset& rs, const QString& sql, ado::Connection& cn) {
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(sql, cn, ado::adOpenStatic, ado::adLockReadOnly);
    rs.SetActiveConnection(nullptr);
}

QString DesdeImportes(bool compras) {
    const TablasDeLibro& l = TablasDe(compras);
    // Nested inner joins: %1 counterparts, %2 vouchers, %3 amount rows, %4 the voucher key, %5 the
    // counterpart key; an amount row without a province or an account drops out.
    return QStringLiteral("FROM provincias INNER JOIN (%1 INNER JOIN (%2 INNER JOIN (CuentasImputacion INNER JOIN %3 ON "
                          "CuentasImputacion.IdCuenta = %3.IdImputacion) ON %2.%4 = %3.%4) ON %1.%5 = %2.%5) ON "
                          "provincias.idprovincia = %1.IdProvincia ")
        .arg(L(l.contrapartes), L(l.facturas), L(l.importes), L(l.idFactura), L(l.idContraparte));
}

QString Rango(QDate desde, QDate hasta) {
    return QStringLiteral("WHERE ") + CondicionDePeriodos(QStringLiteral("periodo"), desde, hasta) + QLatin1Char(' ');
}

}  // namespace ingbrutos

// Both ends are kept as first days, the same form Rango is given by Leer.
InformeIngBrutos::InformeIngBrutos(bool compras, QDate desde, QDate hasta)
    : compras_(compras), desde_(PrimeroDelMes(desde)), hasta_(PrimeroDelMes(hasta)) {}

void InformeIngBrutos::AgregarFila(const QString& provincia, Fila fila) {
    // A province opens only when the name differs from the last row's, so rows must come grouped
    // by province; a name that comes back after another opens a second block.
    if (provincias_.empty() || provincias_.back().nombre != provincia) provincias_.push_back({provincia, {}, {}});
    Provincia& p = provincias_.back();
    // Every row counts both in its province's total and in the report's total, whose net is the
    // divisor of each province's share.
    p.total += fila.cifras;
    total_ += fila.cifras;
    p.filas.push_back(std::move(fila));
}

void InformeIngBrutos::AgregarTotalDeCuenta(Cuenta cuenta) {
    sumaDeCuentas_ += cuenta.cifras;
    totalesPorCuenta_.push_back(std::move(cuenta));
}

InformeIngBrutos InformeIngBrutos::Leer(ado::Connection& cn, bool compras, QDate desde, QDate hasta) {
    using ingbrutos::Abrir;
    InformeIngBrutos informe(compras, desde, hasta);
    const TablasDeLibro& l = TablasDe(compras);
    const QString rango = ingbrutos::Rango(informe.desde_, informe.hasta_);
    // Read, never written: what the transaction holds is the one state of
    // the file that every statement below sees.
    ado::Transaccion lectura(cn);

    // Every amount row whatever its kind, one row per province and account
    // (two accounts of one name stay apart: the drill-down finds each by its code).
    ado::Recordset cuentas;
    // Ordering by province name first gives AgregarFila each province in one run.
    Abrir(cuentas,
          QStringLiteral("SELECT SUM(%1.importe),SUM(ValorIvaInscr),provincias.nombre,nombrecuenta,CuentasImputacion.IdCuenta ")
                  .arg(L(l.importes)) +
              ingbrutos::DesdeImportes(compras) + rango +
              QStringLiteral("GROUP BY nombrecuenta,nombre,CuentasImputacion.IdCuenta ORDER BY nombre,nombrecuenta,CuentasImputacion.IdCuenta"),
          cn);

    // The internal taxes, by the voucher's internal-tax account; only where
    // there are accounts to show them beside.
    std::vector<ImpuestoInterno> impuestos;
    // With no account rows there is nowhere to place internal taxes, so their statement is
    // skipped.
    if (cuentas.RecordCount() > 0) {
        try {
            ado::Recordset rs;
            Abrir(rs,
                  QStringLiteral("SELECT Sum(ImpuestoInterno),provincias.nombre,CuentasImputacion.NombreCuenta,CuentasImputacion.IdCuenta "
                                 "FROM (provincias INNER JOIN (%1 INNER JOIN %2 ON %1.%3 = %2.%3) ON "
                                 "provincias.idprovincia = %1.IdProvincia) INNER JOIN CuentasImputacion ON "
                                 "%2.IdImpInterno = CuentasImputacion.IdCuenta ")
                          .arg(L(l.contrapartes), L(l.facturas), L(l.idContraparte)) +
                      rango +
                      QStringLiteral("GROUP BY nombrecuenta,nombre,CuentasImputacion.IdCuenta "
                                     "ORDER BY nombre,nombrecuenta,CuentasImputacion.IdCuenta"),
                  cn);
            for (; !rs.Eof(); rs.MoveNext())
                impuestos.push_back({EnCentavos(rs(0).Value()), rs(1).Value().ToText(), rs(2).Value().ToText(), rs(3).Value().ToText()});
        } catch (const com::Error& e) {
            // The error is kept and the rows already read are dropped, so the report shows no
            // internal taxes rather than part of them; the other statements go on.
            informe.errorImpuestos_ = e;
            impuestos.clear();
        }
    }

    // Retentions and gross-income perceptions left out; provinces play no part.
    ado::Recordset totales;
    // No provinces join here: counterparts without a province count as well.
    Abrir(totales,
          QStringLiteral("SELECT sum(%2.importe),SUM(ValorIvaInscr),nombrecuenta FROM %1 INNER JOIN (CuentasImputacion INNER JOIN "
                         "%2 ON CuentasImputacion.IdCuenta = %2.IdImputacion) ON %1.%3 = %2.%3 ")
                  .arg(L(l.facturas), L(l.importes), L(l.idFactura)) +
              rango + QStringLiteral("AND TipoImporte NOT IN ('RET','PER') GROUP BY nombrecuenta ORDER BY nombrecuenta"),
          cn);
    // Every statement has run inside the transaction; the detached recordsets stay readable after
    // the commit.
    lectura.Commit();

    // Each province's accounts, then its internal taxes other than zero.
    const auto agregarImpuestos = [&](const QString& provincia) {
        // Matched by province name; a zero sum adds no row. Each row is flagged as an internal tax
        // and carries the sum with no VAT.
        for (const ImpuestoInterno& i : impuestos)
            if (i.provincia == provincia && i.suma != 0)
                informe.AgregarFila(provincia, {i.cuenta, i.codigo, cifras::Calcular({}, {i.suma, 0}), true});
    };
    for (; !cuentas.Eof(); cuentas.MoveNext()) {
        const QString provincia = cuentas(2).Value().ToText();
        // Province rows A, A, B give A's accounts, A's taxes, then B's accounts; the flush happens
        // when the name changes.
        if (!informe.provincias_.empty() && informe.provincias_.back().nombre != provincia)
            agregarImpuestos(informe.provincias_.back().nombre);
        informe.AgregarFila(provincia, {cuentas(3).Value().ToText(), cuentas(4).Value().ToText(),
                                        cifras::Calcular(cifras::Fila{EnCentavos(cuentas(0).Value()), EnCentavos(cuentas(1).Value())}),
                                        false});
    }
    // The last province's taxes, which no later change of name would flush.
    if (!informe.provincias_.empty()) agregarImpuestos(informe.provincias_.back().nombre);

    for (; !totales.Eof(); totales.MoveNext())
        informe.AgregarTotalDeCuenta(
            {totales(2).Value().ToText(), cifras::Calcular(cifras::Fila{EnCentavos(totales(0).Value()), EnCentavos(totales(1).Value())})});
    return informe;
}

}  // namespace qolta
