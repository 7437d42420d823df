// The purchase records of a CITI period of 100,000 vouchers (or as many as
// QOLTA_BENCH_COMPROBANTES says) of three amount rows each (net taxed,
// exempt, retention), every tenth voucher numbered and dated as the one
// before it: ExportarCompras from the company database to both files,
// against writing the very same lines from a prepared array in the same run.
// Prints both times, their ratio, the peak resident memory of the export
// (before the baselines hold its lines), that of the whole run, and a
// checksum of each file, so that two builds can be shown to write the same
// bytes. QOLTA_BENCH_VECES sets the number of timed runs (5). A large database takes long to make: with QOLTA_BENCH_BASE naming a
// file, the database is made there once and reused by later runs.
#include "ado/connection.h"
#include "ado/funciones.h"
#include "com/error.h"
#include "exports/archivotexto.h"
#include "exports/citi.h"
#include "exports/citiregistros.h"
#include "shell/esquema.h"
#include "shell/tiposdecomprobantesafip.h"
#include "shell/variables.h"

#define SQLITE_HAS_CODEC 1
#include "base_bench.h"
#include "comparar.h"
#include "renglones.h"

#include <sqlite3.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>

namespace {

// The number of vouchers, from QOLTA_BENCH_COMPROBANTES.
int comprobantesPeriodo = 100000;

// A company database with one supplier and the period's vouchers, loaded
// straight through SQLite: loading is not what is measured.
QString BaseConComprobantes(QTemporaryDir& dir) {
    return bench::BaseReutilizable(dir, comprobantesPeriodo, [](sqlite3* db) {
        sqlite3_exec(db,
                     "INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,PosicionIVA,idDocumento) "
                     "VALUES (5,'Proveedor SA','20-12345678-6',4,80)",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt *cabecera = nullptr, *fila = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,"
                           "ImpuestoInterno,IdImpInterno,IvaPercepcion,IdImpIvaPercepcion,Periodo,NroDespachoImportacion) "
                           "VALUES (?,1,?,?,5,1.25,'2',0,'','03-2024','')",
                           -1, &cabecera, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO ImportesCompras (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,"
                           "IdFacturaCompra) VALUES (?,?,?,0,?,?)",
                           -1, &fila, nullptr);
        const bench::FilaImporte filas[] = {{100, "1", 21, "NG"}, {50.5, "4", 0, "EX"}, {3.1, "2", 0, "RET"}};
        for (int i = 1; i <= comprobantesPeriodo; ++i) {
            // Every tenth voucher ties with the one before it on date and number.
            const int n = i % 10 == 0 ? i - 1 : i;
            const QByteArray fecha = QStringLiteral("2024-03-%1").arg(1 + n % 28, 2, 10, QLatin1Char('0')).toUtf8();
            const QByteArray numero = QStringLiteral("A0001%1").arg(n, 8, 10, QLatin1Char('0')).toUtf8();
            sqlite3_bind_int(cabecera, 1, i);
            sqlite3_bind_text(cabecera, 2, fecha.constData(), int(fecha.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(cabecera, 3, numero.constData(), int(numero.size()), SQLITE_TRANSIENT);
            sqlite3_step(cabecera);
            sqlite3_reset(cabecera);
            bench::InsertarImportes(fila, filas, i);
        }
        sqlite3_finalize(cabecera);
        sqlite3_finalize(fila);
    });
}

// The export wrote a line for every voucher.
void Comprobar(const QList<QByteArray>& renglones, const char* archivo) {
    if (renglones.size() != comprobantesPeriodo) {
        std::fprintf(stderr, "bench_citi: el archivo de %s no tiene todos los comprobantes\n", archivo);
        std::exit(1);
    }
}

std::int64_t LeerCrudo(const QString& archivo) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    ado::detail::RegisterJetFunctions(db);
    const std::int64_t importes = bench::LeerTodo(
        db, QStringLiteral("SELECT ImportesCompras.IdFacturaCompra,importe,ValorIVAInscr,tipoImporte FROM ImportesCompras "
                           "INNER JOIN FacturasCompras ON ImportesCompras.IdFacturaCompra=FacturasCompras.IdFacturaCompra "
                           "WHERE periodo like '03-2024' ORDER BY ImportesCompras.IdFacturaCompra,ImportesCompras.IdImporteCompra"));
    const std::int64_t comprobantes = bench::LeerTodo(
        db, QStringLiteral("SELECT FacturasCompras.*,razonsocial,cuit,IdDocumento FROM Proveedores INNER JOIN FacturasCompras "
                           "ON Proveedores.IdProveedor = FacturasCompras.IdProveedor WHERE periodo like '03-2024' "
                           "ORDER BY fecha,NroComprobante"));
    sqlite3_close(db);
    if (comprobantes != comprobantesPeriodo || importes != 3LL * comprobantesPeriodo) {
        std::fprintf(stderr, "bench_citi: la lectura cruda no trajo todas las filas\n");
        std::exit(1);
    }
    return comprobantes;
}

}  // namespace

int main() {
    com::ConservarMemoriaLiberada();  // as the program does at its start
    comprobantesPeriodo = bench::Cantidad("QOLTA_BENCH_COMPROBANTES", 100000);
    QTemporaryDir dir;
    const QString archivo = BaseConComprobantes(dir);
    ado::Connection& cn = bench::AbrirEmpresaActual(archivo);
    const QString prefijo = dir.filePath(QStringLiteral("202403_20123456786"));

    QString rutaCbte, rutaAlic;
    auto exportar = [&] {
        qolta::TiposDeComprobantesAFIP tipos;
        qolta::CITICompras compras;
        qolta::CITIAlicuotasCompras alicuotas;
        compras.EstablecerUbicacion(prefijo);
        alicuotas.EstablecerUbicacion(prefijo);
        try {
            qolta::ExportarCompras(QStringLiteral("03-2024"), false, tipos, compras, alicuotas);
            qolta::RegistroCITI::GuardarArchivos({&alicuotas, &compras});
        } catch (const com::Error& e) {
            std::fprintf(stderr, "bench_citi: %s\n", qPrintable(e.Description()));
            std::exit(1);
        }
        rutaCbte = compras.RutaArchivo();
        rutaAlic = alicuotas.RutaArchivo();
    };
    // The lines the baselines write: the export's own, read back once. The
    // export's own peak is taken before they are held.
    exportar();
    std::printf("memoria residente máxima de la exportación: %.1f MiB\n", bench::MemoriaMaximaMiB());
    std::printf("sha256 comprobantes %s\nsha256 alícuotas    %s\n", bench::Suma(rutaCbte).constData(), bench::Suma(rutaAlic).constData());
    const QList<QByteArray> cbte = bench::Renglones(rutaCbte), alic = bench::Renglones(rutaAlic);
    Comprobar(cbte, "comprobantes");
    Comprobar(alic, "alícuotas");
    auto escribir = [&] {
        bench::Escribir(rutaAlic + QStringLiteral(".copia"), alic);
        bench::Escribir(rutaCbte + QStringLiteral(".copia"), cbte);
    };

    const auto r = bench::Comparar(bench::Cantidad("QOLTA_BENCH_VECES", 5), {{"ExportarCompras", exportar},
                                       {"escribir", escribir},
                                       // The same rows read raw as well: the export cannot take less.
                                       {"leer crudo y escribir", [&] {
                                            LeerCrudo(archivo);
                                            escribir();
                                        }}});
    cn.Close();
    bench::Informar(qPrintable(QStringLiteral("CITI compras de %1 comprobantes").arg(comprobantesPeriodo)), r);
    // The fastest runs as well: on a shared machine the median alone hides
    // how far the slow runs were held up.
    const auto minimo = [](const bench::Resultado& x) { return *std::min_element(x.tiempos.begin(), x.tiempos.end()); };
    for (std::size_t i = 1; i < r.size(); ++i)
        std::printf("  mínimos %s / %s: %.2f\n", r[0].nombre.c_str(), r[i].nombre.c_str(), minimo(r[0]) / minimo(r[i]));
    bench::InformarMemoria();
    return 0;
}
