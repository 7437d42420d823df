// The purchase records of a CITI period of 100,000 vouchers of three amount
// rows each (net taxed, exempt, retention): ExportarCompras from the company
// database to both files, against writing the very same lines from a
// prepared array in the same run. Prints both times and their ratio.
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

#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr int kComprobantes = 100000;

// A company database with one supplier and the period's vouchers, loaded
// straight through SQLite: loading is not what is measured.
QString BaseConComprobantes(QTemporaryDir& dir) {
    const QString ruta = dir.filePath(QStringLiteral("empresa.mdb"));
    qolta::esquema::CrearPlantilla(ruta, QString());
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    ado::detail::RegisterJetFunctions(db);
    sqlite3_exec(db,
                 "BEGIN; INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,PosicionIVA,idDocumento) "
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
    for (int i = 1; i <= kComprobantes; ++i) {
        const QByteArray fecha = QStringLiteral("2024-03-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')).toUtf8();
        const QByteArray numero = QStringLiteral("A0001%1").arg(i, 8, 10, QLatin1Char('0')).toUtf8();
        sqlite3_bind_int(cabecera, 1, i);
        sqlite3_bind_text(cabecera, 2, fecha.constData(), int(fecha.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(cabecera, 3, numero.constData(), int(numero.size()), SQLITE_TRANSIENT);
        sqlite3_step(cabecera);
        sqlite3_reset(cabecera);
        bench::InsertarImportes(fila, filas, i);
    }
    sqlite3_finalize(cabecera);
    sqlite3_finalize(fila);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ruta;
}

QList<QByteArray> Renglones(const QString& ruta) {
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    QList<QByteArray> renglones = f.readAll().split('\n');
    renglones.removeLast();
    for (QByteArray& r : renglones) r.chop(1);
    return renglones;
}

void Escribir(const QString& ruta, const QList<QByteArray>& renglones) {
    qolta::ArchivoTexto archivo;
    archivo.Crear(ruta);
    for (const QByteArray& r : renglones) archivo.EscribirRenglon(r);
    archivo.Confirmar();
}

void BM_ExportarCompras(benchmark::State& state) {
    QTemporaryDir dir;
    ado::Connection& cn = qolta::adocntEmpresaActual();
    cn.SetProvider(QLatin1String(ado::kJetProvider));
    const QString archivo = BaseConComprobantes(dir);
    cn.SetConnectionString(archivo);
    cn.Properties()(QLatin1String(ado::kPasswordProperty)).SetValue(QString());
    cn.Open();
    const QString prefijo = dir.filePath(QStringLiteral("202403_20123456786"));
    double segundosExportar = 0, segundosEscribir = 0;
    for (auto _ : state) {
        qolta::TiposDeComprobantesAFIP tipos;
        qolta::CITICompras compras;
        qolta::CITIAlicuotasCompras alicuotas;
        compras.EstablecerUbicacion(prefijo);
        alicuotas.EstablecerUbicacion(prefijo);
        auto inicio = std::chrono::steady_clock::now();
        try {
            qolta::ExportarCompras(QStringLiteral("03-2024"), false, tipos, compras, alicuotas);
            qolta::RegistroCITI::GuardarArchivos({&alicuotas, &compras});
        } catch (const com::Error& e) {
            state.SkipWithError(qPrintable(e.Description()));
            break;
        }
        segundosExportar = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();

        state.PauseTiming();
        const QString rutaCbte = compras.RutaArchivo(), rutaAlic = alicuotas.RutaArchivo();
        const QList<QByteArray> cbte = Renglones(rutaCbte), alic = Renglones(rutaAlic);
        if (cbte.size() != kComprobantes || alic.size() != kComprobantes) {
            state.SkipWithError("the files do not hold every voucher");
            break;
        }
        state.ResumeTiming();
        inicio = std::chrono::steady_clock::now();
        Escribir(rutaAlic + QStringLiteral(".copia"), alic);
        Escribir(rutaCbte + QStringLiteral(".copia"), cbte);
        segundosEscribir = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    }
    cn.Close();
    // The same rows read raw, for scale: the export cannot take less.
    double segundosLeer = 0;
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        ado::detail::RegisterJetFunctions(db);
        const auto inicio = std::chrono::steady_clock::now();
        const std::int64_t importes = bench::LeerTodo(
            db, QStringLiteral("SELECT ImportesCompras.IdFacturaCompra,importe,ValorIVAInscr,tipoImporte FROM ImportesCompras "
                               "INNER JOIN FacturasCompras ON ImportesCompras.IdFacturaCompra=FacturasCompras.IdFacturaCompra "
                               "WHERE periodo like '03-2024' ORDER BY ImportesCompras.IdFacturaCompra,ImportesCompras.IdImporteCompra"));
        const std::int64_t comprobantes = bench::LeerTodo(
            db, QStringLiteral("SELECT FacturasCompras.*,razonsocial,cuit,IdDocumento FROM Proveedores INNER JOIN FacturasCompras "
                               "ON Proveedores.IdProveedor = FacturasCompras.IdProveedor WHERE periodo like '03-2024' "
                               "ORDER BY fecha,NroComprobante"));
        segundosLeer = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        sqlite3_close(db);
        if (comprobantes != kComprobantes || importes != 3LL * kComprobantes) state.SkipWithError("the raw read missed rows");
    }
    state.counters["leer_crudo_s"] = segundosLeer;
    state.counters["exportar_s"] = segundosExportar;
    state.counters["escribir_s"] = segundosEscribir;
    state.counters["proporcion"] = segundosExportar / segundosEscribir;
    state.counters["proporcion_leer_y_escribir"] = segundosExportar / (segundosLeer + segundosEscribir);
}

BENCHMARK(BM_ExportarCompras)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
