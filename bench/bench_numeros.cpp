// The month-wide readers of stored voucher numbers on one month of N sales
// vouchers (N the first argument; 100,000 by default), each timed in the
// same run, with equal warm and timed runs, against the same statement read
// the way these readers read numbers before they read them by their parts
// (a client-side recordset, then plain substrings of each stored text):
//   - the missing numbers of type 1 (letter, point of sale, number);
//   - the totals by letter (the letter of each net taxed row's voucher).
// The vouchers are invoices A and B of point of sale 0001, glued as the
// entry panel stores them, one number in a thousand missing, one net taxed
// row each. Prints the medians, each ratio and the peak resident memory.
// QOLTA_BENCH_VECES sets the number of timed runs (5); QOLTA_BENCH_BASE
// keeps the seeded file for later runs.
#include "ado/connection.h"
#include "ado/funciones.h"
#include "ado/recordset.h"
#include "books/frmtotalesxletra.h"
#include "com/error.h"
#include "grid/grilla.h"
#include "shell/variables.h"
#include "vouchers/numerosfaltantes.h"

#define SQLITE_HAS_CODEC 1
#include "base_bench.h"
#include "comparar.h"
#include "renglones.h"

#include <sqlite3.h>

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

int comprobantes = 100000;
const QString kPeriodo = QStringLiteral("03-2024");

QString Sembrar(QTemporaryDir& dir) {
    return bench::BaseReutilizable(dir, comprobantes, [](sqlite3* db) {
        sqlite3_exec(db, "INSERT INTO Clientes (idcliente,razonsocial,CUIT,PosicionIVA,idDocumento) VALUES (7,'Cliente SA','30700000001',4,80)",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt *cabecera = nullptr, *fila = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO FacturasVentas (IdFacturaVenta,IdComprobante,Fecha,NroComprobante,IdCliente,Periodo) "
                           "VALUES (?,1,?,?,7,'03-2024')",
                           -1, &cabecera, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO ImportesVentas (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,IdFacturaVenta) "
                           "VALUES (?,?,?,0,?,?)",
                           -1, &fila, nullptr);
        for (int i = 1; i <= comprobantes; ++i) {
            // Letters A and B by turns, each its own running number; one in a
            // thousand never stored.
            const int numero = (i + 1) / 2;
            if (numero % 1000 == 500) continue;
            const QByteArray fecha = QStringLiteral("2024-03-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')).toUtf8();
            const QByteArray texto =
                (QLatin1String(i % 2 ? "A" : "B") + QStringLiteral("0001%1").arg(numero, 8, 10, QLatin1Char('0'))).toUtf8();
            sqlite3_bind_int(cabecera, 1, i);
            sqlite3_bind_text(cabecera, 2, fecha.constData(), int(fecha.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(cabecera, 3, texto.constData(), int(texto.size()), SQLITE_TRANSIENT);
            sqlite3_step(cabecera);
            sqlite3_reset(cabecera);
            const double neto = 100 + (i % 1000) / 100.0;
            const bench::FilaImporte filas[] = {{neto, "5", neto * 0.21, "NG"}};
            bench::InsertarImportes(fila, filas, i);
        }
        sqlite3_finalize(cabecera);
        sqlite3_finalize(fila);
    });
}

// The missing numbers read the way they were read before: the stored texts
// in a list, then the letter, the point of sale and the number of each as
// plain substrings, walked in the statement's order.
QStringList FaltantesAntes(ado::Connection& cn) {
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(QStringLiteral("SELECT NroComprobante FROM FacturasVentas WHERE periodo='03-2024' AND Idcomprobante=1 "
                           "ORDER BY NroComprobante"),
            cn, ado::adOpenForwardOnly);
    rs.SetActiveConnection(nullptr);
    QStringList textos;
    for (; !rs.Eof(); rs.MoveNext()) textos << rs(0).Value().ToText();
    QStringList lineas;
    qsizetype fila = 0;
    while (fila < textos.size()) {
        const QString letra = textos[fila].left(1), punto = textos[fila].mid(1, 4);
        qint64 esperado = textos[fila].mid(5, 8).toLongLong();
        qint64 cuenta = 0;
        for (; fila < textos.size() && textos[fila].left(1) == letra && textos[fila].mid(1, 4) == punto; ++esperado) {
            if (textos[fila].mid(5, 8).toLongLong() <= esperado) {
                ++fila;
            } else {
                lineas << QString::number(esperado);
                ++cuenta;
            }
        }
        if (fila == textos.size() && cuenta == 0) break;
        lineas << QStringLiteral("Punto de venta: ") + punto << QStringLiteral("Cantidad de números faltantes: %1").arg(cuenta);
        if (fila < textos.size()) lineas << QString(55, u'-');
    }
    return lineas;
}

QStringList FaltantesAhora(ado::Connection& cn) {
    qolta::NumerosFaltantes faltantes(1, QString());
    faltantes.AgregarDelPeriodo(cn, kPeriodo);
    return faltantes.Lineas();
}

// The totals by letter read the way they were read before: the same two
// statements, the letter of each row the first character of its text.
int TotalesAntes(ado::Connection& cn) {
    const QString desde = QStringLiteral(" FROM importesventas INNER JOIN facturasventas ON importesventas.idfacturaventa = "
                                         "facturasventas.idfacturaventa WHERE facturasventas.periodo = '03-2024' AND "
                                         "importesventas.tipoimporte = 'NG'");
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(QStringLiteral("SELECT Sum(importesventas.importe), Sum(importesventas.valorivainscr)") + desde, cn, ado::adOpenForwardOnly);
    benchmark::DoNotOptimize(rs(0).Value().CDbl());
    rs.Close();
    rs.Open(QStringLiteral("SELECT importesventas.importe, importesventas.valorivainscr, facturasventas.nrocomprobante") + desde +
                QStringLiteral(" ORDER BY facturasventas.nrocomprobante"),
            cn, ado::adOpenForwardOnly);
    QString letra;
    float neto = 0, iva = 0;
    int corridas = 0;
    for (bool primera = true; !rs.Eof(); rs.MoveNext(), primera = false) {
        const QString inicial = rs(2).Value().ToText().left(1);
        if (primera || inicial.toLower() != letra.toLower()) {
            if (!primera) ++corridas;
            letra = inicial;
            neto = iva = 0;
        }
        neto += float(rs(0).Value().CDbl());
        iva += float(rs(1).Value().CDbl());
    }
    benchmark::DoNotOptimize(neto);
    benchmark::DoNotOptimize(iva);
    return corridas + 1;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::EntornoPropio entorno;
    QApplication app(argc, argv);
    if (argc > 1) comprobantes = std::atoi(argv[1]);
    if (comprobantes < 2) {
        std::fprintf(stderr, "uso: bench_numeros [comprobantes]\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString archivo = Sembrar(dir);
    ado::Connection& cn = bench::AbrirEmpresaActual(archivo);

    qolta::frmTotalesXLetra totales;
    totales.Compra(false);
    totales.PeriodoEmpresa(kPeriodo);
    const auto totalesAhora = [&] {
        try {
            totales.BuscarTotalesXLetra();
        } catch (const com::Error& e) {
            std::fprintf(stderr, "bench_numeros: %s\n", qPrintable(e.Description()));
            std::exit(1);
        }
    };

    // Both ways find the same numbers and the same letters.
    const QStringList ahora = FaltantesAhora(cn), antes = FaltantesAntes(cn);
    if (ahora != antes || ahora.isEmpty()) {
        std::fprintf(stderr, "bench_numeros: las dos lecturas no dan los mismos faltantes (%lld y %lld líneas)\n",
                     static_cast<long long>(ahora.size()), static_cast<long long>(antes.size()));
        return 1;
    }
    totalesAhora();
    if (totales.grd[0]->DataRowCount() != 2 || TotalesAntes(cn) != 2) {
        std::fprintf(stderr, "bench_numeros: los totales no dan las dos letras\n");
        return 1;
    }

    const int veces = bench::Cantidad("QOLTA_BENCH_VECES", 5);
    QStringList lineas;
    const auto faltantes = bench::Comparar(veces, {{"faltantes", [&] { lineas = FaltantesAhora(cn); }},
                                                   {"faltantes antes", [&] { lineas = FaltantesAntes(cn); }}});
    const auto porLetra = bench::Comparar(veces, {{"totales por letra", totalesAhora},
                                                  {"totales por letra antes", [&] { benchmark::DoNotOptimize(TotalesAntes(cn)); }}});
    cn.Close();
    bench::Informar(qPrintable(QStringLiteral("Comprobantes faltantes de %1 comprobantes").arg(comprobantes)), faltantes);
    bench::Informar(qPrintable(QStringLiteral("Totales por letra de %1 comprobantes").arg(comprobantes)), porLetra);
    bench::InformarMemoria();
    return 0;
}
