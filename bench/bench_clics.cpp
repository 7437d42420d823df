// A click's own work in a company of 10,000 purchase vouchers over 36
// periods (or as many as QOLTA_BENCH_COMPROBANTES says; 3,000,000 is an
// office's big client after a few years), each timed against the raw
// statements that answer it, in the same run:
//   - one voucher saved (the duplicate check, the header and three amount
//     rows, the commit) against two prepared INSERTs and the commit;
//   - one voucher modified in its window (an amount and the date typed,
//     "Guardar" clicked: the checks, the header's and the row's UPDATEs,
//     the commit, the voucher read again) against the two UPDATEs and the
//     commit;
//   - one account saved (reserved, its rate changed) against one UPDATE;
//   - the first voucher of a supplier with none (the pre-fill's lookup);
//   - the per-province report of one month against its three statements
//     written with the month's period;
//   - the yearly totals of one year against their statements written with
//     the year's twelve periods.
// Every save should stay within 2x its raw statements and not grow with the
// file; each report within 1.3x. QOLTA_BENCH_BASE keeps the seeded file for
// later runs; QOLTA_BENCH_VECES sets the number of timed runs (5).
#include "ado/connection.h"
#include "ado/funciones.h"
#include "grid/grilla.h"
#include "books/declaracionjurada.h"
#include "books/informeingbrutos.h"
#include "com/error.h"
#include "masterdata/escrituramaestra.h"
#include "shell/consultasql.h"
#include "shell/empresaactual.h"
#include "shell/registroleido.h"
#include "shell/tiposdecomprobantesafip.h"
#include "shell/variables.h"
#include "ui/dtpicker.h"
#include "ui/guion.h"
#include "ui/ventana.h"
#include "vouchers/ayudantescomprobantes.h"
#include "vouchers/comprobantes.h"
#include "vouchers/frmcomprobantes.h"
#include "vouchers/panelivacompras_guardar.h"

#define SQLITE_HAS_CODEC 1
#include "base_bench.h"
#include "comparar.h"
#include "renglones.h"
#include "sembrado.h"

#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kProveedores = 200;
constexpr int kPeriodos = 36;  // 01-2022 to 12-2024

QString PeriodoDe(int i) {
    const int mes = i % kPeriodos;
    return QStringLiteral("%1-%2").arg(1 + mes % 12, 2, 10, QLatin1Char('0')).arg(2022 + mes / 12);
}

// Registered suppliers with a province each, then `comprobantes` vouchers spread over
// the periods, three amount rows each, inside the caller's transaction.
bool Sembrar(sqlite3* db, int comprobantes) {
    sqlite3_stmt *proveedor = nullptr, *cabecera = nullptr, *fila = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA) VALUES (?,?,?,?,4)", -1,
                       &proveedor, nullptr);
    bool hecho = proveedor != nullptr;
    for (int p = 1; hecho && p <= kProveedores; ++p) {
        sqlite3_bind_int(proveedor, 1, p);
        bench::LigarTexto(proveedor, 2, QStringLiteral("Proveedor %1").arg(p));
        bench::LigarTexto(proveedor, 3, bench::CuitValido(p));
        sqlite3_bind_int(proveedor, 4, 1 + p % 24);
        hecho = sqlite3_step(proveedor) == SQLITE_DONE;
        sqlite3_reset(proveedor);
    }
    sqlite3_finalize(proveedor);
    sqlite3_prepare_v2(db,
                       "INSERT INTO FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,"
                       "ImpuestoInterno,IdImpInterno,IvaPercepcion,IdImpIvaPercepcion,Periodo,NroDespachoImportacion,NroComprobanteClave) "
                       "VALUES (?,1,?,?,?,?,'2',0,'',?,'',?)",
                       -1, &cabecera, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO ImportesCompras (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,"
                       "IdFacturaCompra) VALUES (?,?,?,0,?,?)",
                       -1, &fila, nullptr);
    hecho = hecho && cabecera && fila;
    for (int i = 1; hecho && i <= comprobantes; ++i) {
        const QString periodo = PeriodoDe(i);
        const QString fecha = QStringLiteral("%1-%2-%3").arg(periodo.mid(3), periodo.left(2)).arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        sqlite3_bind_int(cabecera, 1, i);
        bench::LigarTexto(cabecera, 2, fecha);
        bench::LigarTexto(cabecera, 3, QStringLiteral("A0001%1").arg(i, 8, 10, QLatin1Char('0')));
        sqlite3_bind_int(cabecera, 4, 1 + i % kProveedores);
        sqlite3_bind_double(cabecera, 5, i % 7 ? 0 : 1.25);
        bench::LigarTexto(cabecera, 6, periodo);
        bench::LigarTexto(cabecera, 7, QStringLiteral("A%1").arg(i));
        hecho = sqlite3_step(cabecera) == SQLITE_DONE;
        sqlite3_reset(cabecera);
        const double neto = 100 + (i % 1000) / 100.0;
        const bench::FilaImporte filas[] = {{neto, "1", neto * 0.21, "NG"}, {neto / 2, "2", neto * 0.105, "NG"}, {50.5, "4", 0, "EX"}};
        hecho = hecho && bench::InsertarImportes(fila, filas, i);
    }
    sqlite3_finalize(cabecera);
    sqlite3_finalize(fila);
    return hecho;
}

void Fallar(const char* donde, const QString& que) {
    std::fprintf(stderr, "bench_clics: %s: %s\n", donde, qPrintable(que));
    std::exit(1);
}

template <class F>
void SinError(const char* donde, F&& f) {
    try {
        f();
    } catch (const com::Error& e) {
        Fallar(donde, e.Description());
    }
}

// A raw statement run to its end (rows read and dropped).
void Correr(sqlite3* db, const char* sql, const char* donde) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) Fallar(donde, QString::fromUtf8(error ? error : "?"));
}

// The keys of a text, one after the other, where the focus is.
void Teclear(const QString& texto) {
    for (const QChar c : texto) {
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(c.unicode()), QString(c), Qt::NoModifier);
        QCoreApplication::processEvents();
    }
}

// A grid cell typed as a user types it: a click on the cell, the keys to the
// editor that takes the focus, Enter.
void EscribirEnCelda(grid::Grilla& g, int fila, int col, const QString& texto) {
    QTableView* v = g.findChild<QTableView*>();
    const QModelIndex celda = v->model()->index(fila - 1, col);
    v->scrollTo(celda);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(celda).center());
    QCoreApplication::processEvents();
    Teclear(texto);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    if (!QTest::qWaitFor([&g] { return !g.IsEditing(); })) Fallar("modificación", QStringLiteral("la celda no tomó ") + texto);
}

// A date typed whole into the picker from its first part, as a user types it.
void EscribirFecha(ui::DTPicker& fecha, const QDate& dia) {
    QLineEdit* caja = fecha.findChild<QLineEdit*>();
    QTest::mouseClick(caja, Qt::LeftButton, {}, QPoint(2, caja->height() / 2));
    QCoreApplication::processEvents();
    Teclear(dia.toString(QStringLiteral("dd/MM/yyyy")));
    if (fecha.Value().Date() != dia) Fallar("modificación", QStringLiteral("la fecha no tomó ") + dia.toString());
}

}  // namespace

int main(int argc, char** argv) {
    const bench::EntornoPropio entorno;
    QApplication app(argc, argv);
    ui::Guion base;  // a box nobody expected ends the run
    const int comprobantes = bench::Cantidad("QOLTA_BENCH_COMPROBANTES", 10000);
    const int veces = bench::Cantidad("QOLTA_BENCH_VECES", 5);
    QTemporaryDir dir;
    const QString archivo = bench::BaseReutilizable(dir, comprobantes, [&](sqlite3* db) {
        if (!Sembrar(db, comprobantes)) Fallar("sembrado", QString::fromUtf8(sqlite3_errmsg(db)));
    });
    ado::Connection& cn = bench::AbrirEmpresaActual(archivo);

    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    ado::detail::RegisterJetFunctions(db);
    sqlite3_busy_timeout(db, 5000);
    std::printf("%d comprobantes en %d períodos, %d proveedores\n", comprobantes, kPeriodos, kProveedores);

    // ---- one voucher saved ----
    QString etiqueta;
    SinError("proveedor", [&] { etiqueta = qolta::BuscarDatosContraparte(true, QStringLiteral("7")).value().descripcion; });
    // Numbers no earlier run on a kept file has given.
    int numero = 1;
    {
        sqlite3_stmt* mayor = nullptr;
        sqlite3_prepare_v2(db, "SELECT MAX(IdFacturaCompra) FROM FacturasCompras", -1, &mayor, nullptr);
        if (mayor && sqlite3_step(mayor) == SQLITE_ROW) numero = sqlite3_column_int(mayor, 0) + 1;
        sqlite3_finalize(mayor);
    }
    auto guardar = [&] {
        const int n = numero++;
        SinError("guardar", [&] {
            qolta::Comprobantes reglas;
            reglas.SetCompra(true);
            QString periodo;
            const QString nro = QStringLiteral("A0002%1").arg(n, 8, 10, QLatin1Char('0'));
            if (reglas.ComprobanteDuplicado(nro, 1, 7, periodo)) Fallar("guardar", QStringLiteral("duplicado"));
            qolta::ComprobanteAGuardar c;
            c.compra = true;
            c.idTipoComprobante = 1;
            c.fecha = QDate(2024, 12, 10);
            c.nroComprobante = nro;
            c.idContraparte = 7;
            c.periodo = QStringLiteral("12-2024");
            c.importes = {{1000, QStringLiteral("1"), 1, 210, 0}, {500, QStringLiteral("2"), 1, 52.5, 0}, {50, QStringLiteral("4"), 2, 0, 0}};
            qolta::GuardarComprobanteEnBase(c, true, QStringLiteral("Factura"), etiqueta);
        });
    };
    sqlite3_stmt *cabecera = nullptr, *fila = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO FacturasCompras (IdComprobante,Fecha,NroComprobante,IdProveedor,ImpuestoInterno,IdImpInterno,"
                       "IvaPercepcion,IdImpIvaPercepcion,Periodo,NroComprobanteClave,NroDespachoImportacion) "
                       "VALUES (1,'2024-12-10',?,7,0,'',0,'','12-2024',?,'')",
                       -1, &cabecera, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO ImportesCompras (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,IdFacturaCompra) "
                       "VALUES (?,?,?,0,?,?)",
                       -1, &fila, nullptr);
    if (!cabecera || !fila) Fallar("crudo", QString::fromUtf8(sqlite3_errmsg(db)));
    int numeroCrudo = numero;
    auto guardarCrudo = [&] {
        const int n = numeroCrudo++;
        Correr(db, "BEGIN", "crudo");
        bench::LigarTexto(cabecera, 1, QStringLiteral("A0003%1").arg(n, 8, 10, QLatin1Char('0')));
        bench::LigarTexto(cabecera, 2, QStringLiteral("A%1").arg(n));
        if (sqlite3_step(cabecera) != SQLITE_DONE) Fallar("crudo", QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_reset(cabecera);
        const bench::FilaImporte filas[] = {{1000, "1", 210, "NG"}, {500, "2", 52.5, "NG"}, {50, "4", 0, "EX"}};
        if (!bench::InsertarImportes(fila, filas, sqlite3_last_insert_rowid(db))) Fallar("crudo", QString::fromUtf8(sqlite3_errmsg(db)));
        Correr(db, "COMMIT", "crudo");
    };
    bench::Informar("un comprobante guardado", bench::Comparar(veces, {{"GuardarComprobante", guardar}, {"dos INSERT y COMMIT", guardarCrudo}}));
    sqlite3_finalize(cabecera);
    sqlite3_finalize(fila);

    // ---- one voucher modified in its window ----
    // The last voucher of 12-2024, the open period, in the window as the VAT
    // book opens it; the raw statements change the one before it in the
    // period, so that neither side sees the other's change.
    qolta::DatosEmpresa empresa;
    empresa.codigo = 1;
    empresa.razonSocial = QStringLiteral("Empresa del banco");
    empresa.periodo = QStringLiteral("12-2024");
    empresa.posicionIVA = 4;  // registered, as its suppliers: letter A
    empresa.nombreBD = QFileInfo(archivo).fileName();
    qolta::EstablecerEmpresaActual(empresa);
    const int modificado = comprobantes - (comprobantes % kPeriodos + 1) % kPeriodos;
    const int modificadoCrudo = modificado - kPeriodos;
    if (modificadoCrudo < 1 || PeriodoDe(modificado) != empresa.periodo) Fallar("modificación", QStringLiteral("pocos comprobantes"));
    qolta::frmComprobantes& ventana = ui::Ventana<qolta::frmComprobantes>::Instancia();
    ventana.COMPRAS(true);
    ventana.CodigoComprobante(modificado);
    ventana.Mostrar();
    if (!QTest::qWaitForWindowActive(&ventana) || !ventana.ComprobanteHallado()) Fallar("modificación", QStringLiteral("la ventana"));
    int edicion = 0;
    auto editar = [&] {
        const int vez = edicion++;
        EscribirEnCelda(*ventana.grdNG, 1, qolta::frmComprobantes::kMonto, QString::number(1000 + vez % 2));
        EscribirFecha(*ventana.dteComprobante, QDate(2024, 12, 10 + vez % 2));
    };
    auto modificar = [&] { ventana.btnGuardar->trigger(); };
    sqlite3_stmt *fecha = nullptr, *importe = nullptr;
    sqlite3_prepare_v2(db, "UPDATE FacturasCompras SET Fecha=? WHERE IdFacturaCompra=?", -1, &fecha, nullptr);
    sqlite3_prepare_v2(db,
                       "UPDATE ImportesCompras SET Importe=?,IdImputacion='1',ValorIvaInscr=210,ValorIvaNoInscr=0 "
                       "WHERE IdImporteCompra=(SELECT MIN(IdImporteCompra) FROM ImportesCompras WHERE IdFacturaCompra=?1) "
                       "AND IdFacturaCompra=?1",
                       -1, &importe, nullptr);
    if (!fecha || !importe) Fallar("modificación cruda", QString::fromUtf8(sqlite3_errmsg(db)));
    int edicionCruda = 0;
    auto modificarCrudo = [&] {
        const int vez = edicionCruda++;
        Correr(db, "BEGIN", "modificación cruda");
        bench::LigarTexto(fecha, 1, QStringLiteral("2024-12-%1").arg(10 + vez % 2));
        sqlite3_bind_int(fecha, 2, modificadoCrudo);
        sqlite3_bind_double(importe, 1, 1000 + vez % 2);
        sqlite3_bind_int(importe, 2, modificadoCrudo);
        for (sqlite3_stmt* st : {fecha, importe}) {
            if (sqlite3_step(st) != SQLITE_DONE || sqlite3_changes(db) != 1) Fallar("modificación cruda", QString::fromUtf8(sqlite3_errmsg(db)));
            sqlite3_reset(st);
        }
        Correr(db, "COMMIT", "modificación cruda");
    };
    bench::Informar("un comprobante modificado",
                    bench::Comparar(veces, {{"Guardar de la modificación", modificar, editar}, {"dos UPDATE y COMMIT", modificarCrudo}}));
    sqlite3_finalize(fecha);
    sqlite3_finalize(importe);
    // What the window stored is what was typed last.
    const QString guardado = QStringLiteral("SELECT Fecha FROM FacturasCompras WHERE IdFacturaCompra=%1 AND Fecha='2024-12-%2' AND "
                                            "EXISTS (SELECT 1 FROM ImportesCompras WHERE IdFacturaCompra=%1 AND Importe=%3)")
                                 .arg(modificado)
                                 .arg(10 + (edicion - 1) % 2)
                                 .arg(1000 + (edicion - 1) % 2);
    if (bench::LeerTodo(db, guardado) != 1) Fallar("modificación", QStringLiteral("no se guardó lo tecleado"));
    ui::Ventana<qolta::frmComprobantes>::Descargar();
    // The window goes now, with the fonts it holds, not at a loop that never runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // ---- one account saved: its rate changed, alternately ----
    int tasa = 0;
    auto cuenta = [&] {
        const int nueva = 1 + (tasa++ % 2);
        SinError("cuenta", [&] {
            ado::Transaccion t(cn);
            qolta::ReservarRegistro(QStringLiteral("cuentasimputacion"), QStringLiteral("idcuenta"), QStringLiteral("'1'"), cn);
            qolta::RegistroLeido mostrado;
            mostrado.PonerValor(QStringLiteral("idtasa"), com::Variant(QString::number(3 - nueva)));
            qolta::ActualizarLoCambiado(QStringLiteral("cuentasimputacion"), QStringLiteral("idcuenta"), QStringLiteral("'1'"),
                                        {{QStringLiteral("idtasa"), QString::number(nueva)}}, mostrado, cn);
            t.Commit();
        });
    };
    int tasaCruda = 0;
    auto cuentaCruda = [&] {
        const QByteArray sql = QStringLiteral("UPDATE cuentasimputacion SET idtasa=%1 WHERE idcuenta='1'").arg(1 + (tasaCruda++ % 2)).toUtf8();
        Correr(db, "BEGIN", "cuenta cruda");
        Correr(db, sql.constData(), "cuenta cruda");
        Correr(db, "COMMIT", "cuenta cruda");
    };
    bench::Informar("una cuenta guardada", bench::Comparar(veces, {{"ActualizarLoCambiado", cuenta}, {"un UPDATE y COMMIT", cuentaCruda}}));

    // ---- the first voucher of a supplier with none: the pre-fill's lookup ----
    const QString prellenado = QStringLiteral("SELECT MAX(idfacturacompra) FROM facturascompras WHERE idproveedor=%1").arg(kProveedores + 1);
    auto primero = [&] { SinError("prellenado", [&] { benchmark::DoNotOptimize(qolta::PrimerCampo(prellenado, cn)); }); };
    auto primeroCrudo = [&] { bench::LeerTodo(db, prellenado); };
    bench::Informar("el primer comprobante de un proveedor sin ninguno",
                    bench::Comparar(veces, {{"prellenado", primero}, {"la consulta", primeroCrudo}}));

    // ---- the per-province report of one month ----
    const QDate mes(2024, 6, 1);
    auto informe = [&] { SinError("informe", [&] { benchmark::DoNotOptimize(qolta::InformeIngBrutos::Leer(cn, true, mes, mes)); }); };
    const QString desde = qolta::ingbrutos::DesdeImportes(true);
    const QString conPeriodo = QStringLiteral("WHERE periodo='06-2024' ");
    const QStringList informeCrudo{
        QStringLiteral("SELECT SUM(ImportesCompras.importe),SUM(ValorIvaInscr),provincias.nombre,nombrecuenta,CuentasImputacion.IdCuenta ") +
            desde + conPeriodo +
            QStringLiteral("GROUP BY nombrecuenta,nombre,CuentasImputacion.IdCuenta ORDER BY nombre,nombrecuenta,CuentasImputacion.IdCuenta"),
        QStringLiteral("SELECT Sum(ImpuestoInterno),provincias.nombre,CuentasImputacion.NombreCuenta,CuentasImputacion.IdCuenta "
                       "FROM (provincias INNER JOIN (Proveedores INNER JOIN FacturasCompras ON Proveedores.IdProveedor = "
                       "FacturasCompras.IdProveedor) ON provincias.idprovincia = Proveedores.IdProvincia) INNER JOIN CuentasImputacion ON "
                       "FacturasCompras.IdImpInterno = CuentasImputacion.IdCuenta ") +
            conPeriodo +
            QStringLiteral("GROUP BY nombrecuenta,nombre,CuentasImputacion.IdCuenta ORDER BY nombre,nombrecuenta,CuentasImputacion.IdCuenta"),
        QStringLiteral("SELECT sum(ImportesCompras.importe),SUM(ValorIvaInscr),nombrecuenta FROM FacturasCompras INNER JOIN "
                       "(CuentasImputacion INNER JOIN ImportesCompras ON CuentasImputacion.IdCuenta = ImportesCompras.IdImputacion) ON "
                       "FacturasCompras.IdFacturaCompra = ImportesCompras.IdFacturaCompra ") +
            conPeriodo + QStringLiteral("AND TipoImporte NOT IN ('RET','PER') GROUP BY nombrecuenta ORDER BY nombrecuenta")};
    auto informeDirecto = [&] {
        for (const QString& sql : informeCrudo)
            if (bench::LeerTodo(db, sql) < 0) Fallar("informe crudo", sql);
    };
    bench::Informar("el informe por provincia de un mes",
                    bench::Comparar(veces, {{"InformeIngBrutos::Leer", informe}, {"sus consultas con el período", informeDirecto}}));

    // ---- the yearly totals of one year ----
    auto anual = [&] {
        SinError("totales", [&] {
            qolta::DeclaracionJurada dj;
            dj.SetAñoComprobantes(2024);
            benchmark::DoNotOptimize(dj.AcumuladosCompras());
        });
    };
    QStringList periodos;
    for (int m = 1; m <= 12; ++m) periodos << QStringLiteral("'%1-2024'").arg(m, 2, 10, QLatin1Char('0'));
    const QString delAnio = QStringLiteral("periodo IN (") + periodos.join(QLatin1Char(',')) + QLatin1Char(')');
    const QStringList anualCrudo{
        QStringLiteral("SELECT * FROM MontosTotales WHERE TipoComprobante='C' AND año=2024 ORDER BY mes"),
        QStringLiteral("SELECT SUM(importe),SUM(ValorIVANoInscr),SUM(ValorIVAInscr),tipoImporte,periodo FROM ImportesCompras INNER JOIN "
                       "FacturasCompras ON ImportesCompras.IdFacturaCompra=FacturasCompras.IdFacturaCompra WHERE FacturasCompras.") +
            delAnio + QStringLiteral(" GROUP BY periodo,tipoImporte"),
        QStringLiteral("SELECT SUM(ImpuestoInterno),SUM(IVAPercepcion),periodo FROM FacturasCompras WHERE ") + delAnio +
            QStringLiteral(" GROUP BY periodo")};
    auto anualDirecto = [&] {
        for (const QString& sql : anualCrudo)
            if (bench::LeerTodo(db, sql) < 0) Fallar("totales crudos", sql);
    };
    bench::Informar("los totales anuales de un año",
                    bench::Comparar(veces, {{"DeclaracionJurada", anual}, {"sus consultas con los doce períodos", anualDirecto}}));

    sqlite3_close(db);
    cn.Close();
    bench::InformarMemoria();
    return 0;
}
