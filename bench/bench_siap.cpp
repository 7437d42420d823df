// The SIAP I.V.A. and the SIFERE perception exports of a period of 1,000,000
// purchase vouchers (or as many as QOLTA_BENCH_COMPROBANTES says), each with
// its VAT perception in its header and a perception amount row booked to the
// exported account (and a net row booked to another), so that each file has
// two lines per voucher: each export, from opening the export window's two
// queries to the file in place, against reading the same rows raw (SQLite
// prepared statements of the same two queries) and writing the very same
// lines. The queries are opened as the export window opens them; with
// QOLTA_BENCH_APERTURA=estatica as client-side static recordsets,
// disconnected at once, the way an earlier build opened them.
// Prints the times (minimum and median of QOLTA_BENCH_VECES timed runs, 3,
// after one untimed), the ratios, the peak resident memory of each export's
// first run (both first runs come before any baseline) and a checksum of
// each file, so that two builds can be shown to write the same bytes. A large
// database takes long to make: with QOLTA_BENCH_BASE naming a file, it is
// made there once and reused.
#include "ado/connection.h"
#include "ado/funciones.h"
#include "ado/lector.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "exports/archivotexto.h"
#include "exports/siap.h"
#include "shell/esquema.h"
#include "shell/variables.h"

#define SQLITE_HAS_CODEC 1
#include "base_bench.h"
#include "comparar.h"
#include "renglones.h"

#include <sqlite3.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace {

int comprobantesPeriodo = 1000000;
constexpr int kProveedores = 1000;

// The export window's two queries for 03-2024 and the account "Percepciones
// IIBB": the header perceptions and the amount rows booked to it.
const QString kFiltro = QStringLiteral("periodo = '03-2024' AND nombrecuenta = 'Percepciones IIBB' ORDER BY fecha,NroComprobante");
const QString kDatos = QStringLiteral(
                           "SELECT nrocomprobante,fecha,cuit,ivapercepcion as importe,idcomprobante,nroagenteret FROM "
                           "proveedores,FacturasCompras,cuentasimputacion "
                           "WHERE proveedores.Idproveedor = FacturasCompras.idProveedor AND "
                           "facturascompras.IdImpIvaPercepcion=cuentasimputacion.idcuenta AND ") +
                       kFiltro;
const QString kImportes = QStringLiteral(
                              "SELECT nrocomprobante,fecha,cuit,importe,idcomprobante,nroagenteret FROM "
                              "Proveedores,FacturasCompras,cuentasimputacion,importescompras "
                              "WHERE proveedores.Idproveedor = FacturasCompras.idProveedor AND "
                              "importescompras.IdImputacion=cuentasimputacion.idcuenta AND "
                              "facturascompras.idfacturacompra=importescompras.idfacturacompra AND ") +
                          kFiltro;

// A company database with the suppliers, both accounts and the period's
// vouchers, loaded straight through SQLite: loading is not what is measured.
QString BaseConComprobantes(QTemporaryDir& dir) {
    return bench::BaseReutilizable(dir, comprobantesPeriodo, [](sqlite3* db) {
        sqlite3_exec(db,
                     "INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo) VALUES ('90','Percepciones IIBB','Compra');"
                     "INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo) VALUES ('91','Insumos del benchmark','Compra')",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt *proveedor = nullptr, *cabecera = nullptr, *fila = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,PosicionIVA,nroagenteret) VALUES (?,?,?,4,?)",
                           -1, &proveedor, nullptr);
        for (int p = 1; p <= kProveedores; ++p) {
            sqlite3_bind_int(proveedor, 1, p);
            bench::LigarTexto(proveedor, 2, QStringLiteral("Proveedor %1 SA").arg(p));
            bench::LigarTexto(proveedor, 3, bench::CuitValido(p));
            // Some suppliers are no retention agents.
            if (p % 3 == 0) sqlite3_bind_null(proveedor, 4);
            else bench::LigarTexto(proveedor, 4, QString::number(100000 + p * 7));
            sqlite3_step(proveedor);
            sqlite3_reset(proveedor);
        }
        sqlite3_prepare_v2(db,
                           "INSERT INTO FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,"
                           "ImpuestoInterno,IvaPercepcion,IdImpIvaPercepcion,Periodo) VALUES (?,?,?,?,?,0,?,'90','03-2024')",
                           -1, &cabecera, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO ImportesCompras (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,"
                           "IdFacturaCompra) VALUES (?,?,?,0,?,?)",
                           -1, &fila, nullptr);
        for (int i = 1; i <= comprobantesPeriodo; ++i) {
            // Dates scattered over the month, so that both queries sort.
            const QByteArray fecha = QStringLiteral("2024-03-%1").arg(1 + (i * 7) % 28, 2, 10, QLatin1Char('0')).toUtf8();
            const QByteArray numero = QStringLiteral("A%1%2").arg(1 + i % 9, 4, 10, QLatin1Char('0')).arg(i, 8, 10, QLatin1Char('0')).toUtf8();
            // Every fiftieth voucher a credit note.
            const bool credito = i % 50 == 0;
            const double percepcion = (credito ? -1 : 1) * ((i % 5000) * 0.37 + 0.01);
            sqlite3_bind_int(cabecera, 1, i);
            sqlite3_bind_int(cabecera, 2, credito ? 3 : 1 + i % 2);
            sqlite3_bind_text(cabecera, 3, fecha.constData(), int(fecha.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(cabecera, 4, numero.constData(), int(numero.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(cabecera, 5, 1 + i % kProveedores);
            sqlite3_bind_double(cabecera, 6, percepcion);
            sqlite3_step(cabecera);
            sqlite3_reset(cabecera);
            const bench::FilaImporte filas[] = {{(credito ? -1 : 1) * ((i % 3000) * 1.13 + 0.5), "90", 0, "PER"},
                                                {100, "91", 21, "NG"}};
            bench::InsertarImportes(fila, filas, i);
        }
        sqlite3_finalize(proveedor);
        sqlite3_finalize(cabecera);
        sqlite3_finalize(fila);
    });
}

void LeerCrudo(const QString& archivo) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    ado::detail::RegisterJetFunctions(db);
    const std::int64_t datos = bench::LeerTodo(db, kDatos);
    const std::int64_t importes = bench::LeerTodo(db, kImportes);
    sqlite3_close(db);
    if (datos != comprobantesPeriodo || importes != comprobantesPeriodo) {
        std::fprintf(stderr, "bench_siap: la lectura cruda no trajo todas las filas\n");
        std::exit(1);
    }
}

// The peak resident memory from here on: the kernel's high-water mark is
// reset, and read back by MemoriaDesdeMarca.
void MarcarMemoria() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

double MemoriaDesdeMarcaMiB() {
    std::ifstream estado("/proc/self/status");
    std::string linea;
    while (std::getline(estado, linea))
        if (linea.rfind("VmHWM:", 0) == 0) return std::strtod(linea.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

}  // namespace

int main() {
    com::ConservarMemoriaLiberada();  // as the program does at its start
    comprobantesPeriodo = bench::Cantidad("QOLTA_BENCH_COMPROBANTES", 1000000);
    const bool estatica = qEnvironmentVariable("QOLTA_BENCH_APERTURA") == QLatin1String("estatica");
    const int veces = bench::Cantidad("QOLTA_BENCH_VECES", 3);
    QTemporaryDir dir;
    const QString archivo = BaseConComprobantes(dir);
    ado::Connection& cn = bench::AbrirEmpresaActual(archivo);

    // The two queries opened as the export window opens them, then the
    // writer's export.
    const auto abrirYExportar = [&](const std::function<void(ado::Recordset&, ado::Recordset&)>& exportar) {
        std::optional<ado::OrdenEnArchivos> orden;
        if (!estatica) orden.emplace(cn);
        ado::Recordset rsDatos, rsImportes;
        for (auto [rs, sql] : {std::pair{&rsDatos, &kDatos}, std::pair{&rsImportes, &kImportes}}) {
            if (estatica) {
                rs->SetCursorLocation(ado::adUseClient);
                rs->Open(*sql, cn, ado::adOpenStatic);
                rs->SetActiveConnection(nullptr);
            } else {
                rs->SetCursorLocation(ado::adUseServer);
                rs->Open(*sql, cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
            }
        }
        if (orden) orden->Ordenados();
        try {
            exportar(rsDatos, rsImportes);
        } catch (const com::Error& e) {
            std::fprintf(stderr, "bench_siap: %s\n", qPrintable(e.Description()));
            std::exit(1);
        }
    };
    const struct Exportacion {
        const char* nombre;
        QString ruta;
        std::function<void(ado::Recordset&, ado::Recordset&, const QString&)> exportar;
    } exportaciones[] = {
        {"SIAP I.V.A.", dir.filePath(QStringLiteral("iva.txt")),
         [](ado::Recordset& d, ado::Recordset& i, const QString& r) { qolta::SIAP_IVA().ExportarReten_Percep(d, i, 493, r); }},
        {"SIFERE percepciones", dir.filePath(QStringLiteral("sifere.txt")),
         [](ado::Recordset& d, ado::Recordset& i, const QString& r) {
             qolta::SIAP_STAFE w;
             w.Jurisdiccion(QStringLiteral("902"));
             w.ExportarPercepcion(d, i, r);
         }},
    };
    std::printf("%d comprobantes, %s; consultas %s\n", comprobantesPeriodo, qPrintable(archivo),
                estatica ? "estáticas del lado del cliente" : "como las abre la ventana");
    const auto exportar = [&](const Exportacion& e) {
        return [&] { abrirYExportar([&](ado::Recordset& d, ado::Recordset& i) { e.exportar(d, i, e.ruta); }); };
    };
    // Each export's own peak first, before any baseline holds its lines (the
    // memory they free stays with the process, as the program keeps it).
    double picos[std::size(exportaciones)];
    for (std::size_t k = 0; k < std::size(exportaciones); ++k) {
        MarcarMemoria();
        exportar(exportaciones[k])();
        picos[k] = MemoriaDesdeMarcaMiB();
    }
    for (std::size_t k = 0; k < std::size(exportaciones); ++k) {
        const Exportacion& e = exportaciones[k];
        const QList<QByteArray> renglones = bench::Renglones(e.ruta);
        if (renglones.size() != 2 * comprobantesPeriodo) {
            std::fprintf(stderr, "bench_siap: el archivo %s no tiene una línea por registro\n", e.nombre);
            return 1;
        }
        std::printf("%s: sha256 %s, %lld bytes\n", e.nombre, bench::Suma(e.ruta).constData(), QFile(e.ruta).size());
        const QString copia = e.ruta + QStringLiteral(".copia");
        const auto r = bench::Comparar(veces, {{e.nombre, exportar(e)},
                                               {"leer crudo y escribir", [&] {
                                                    LeerCrudo(archivo);
                                                    bench::Escribir(copia, renglones);
                                                }}});
        const auto minimo = [](const bench::Resultado& x) { return *std::min_element(x.tiempos.begin(), x.tiempos.end()); };
        for (const bench::Resultado& x : r)
            std::printf("  %-24s mínimo %9.3f s, mediana %9.3f s\n", x.nombre.c_str(), minimo(x), x.mediana);
        std::printf("  proporción: mediana %.2f, mínimo %.2f\n", r[0].mediana / r[1].mediana, minimo(r[0]) / minimo(r[1]));
        std::printf("  memoria residente máxima de la exportación: %.1f MiB\n", picos[k]);
    }
    cn.Close();
    bench::InformarMemoria();
    return 0;
}
