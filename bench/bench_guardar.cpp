// Storing 10,000 purchase vouchers of three amount rows each, one transaction
// per voucher: through the routine the entry panel stores with (Jet SQL text,
// the voucher rules' amount insert, the id read back) against raw prepared
// sqlite3 statements writing the same values into the same schema, with the
// same collation and foreign keys. Prints vouchers per second and the ratio.
#include "ado/connection.h"
#include "ado/funciones.h"
#include "shell/esquema.h"
#include "shell/variables.h"
#include "vouchers/panelivacompras_guardar.h"
#include "qolta/vouchers/comprobante_de_tres_filas.h"

#define SQLITE_HAS_CODEC 1
#include "base_bench.h"
#include "comparar.h"

#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstdio>

namespace {

// QOLTA_BENCH_COMPROBANTES vouchers (10,000 unless set).
const int kComprobantes = bench::Cantidad("QOLTA_BENCH_COMPROBANTES", 10000);

// A fresh company database for each run: both start from the same state.
QString BaseNueva(QTemporaryDir& dir) {
    const QString ruta = dir.filePath(QStringLiteral("empresa.mdb"));
    QFile::remove(ruta);
    qolta::esquema::CrearPlantilla(ruta, QString());
    return ruta;
}

void Paso(sqlite3_stmt* st) {
    if (sqlite3_step(st) != SQLITE_DONE) std::abort();
    sqlite3_reset(st);
}

// The routine's side: the company connection opened on a fresh file before
// each run.
struct Rutina {
    QTemporaryDir dir;

    void Preparar() {
        ado::Connection& cn = qolta::adocntEmpresaActual();
        if (cn.State() == ado::adStateOpen) cn.Close();
        cn.SetProvider(QLatin1String(ado::kJetProvider));
        cn.SetConnectionString(BaseNueva(dir));
        cn.Properties()(QLatin1String(ado::kPasswordProperty)).SetValue(QString());
        cn.Open();
    }
    void Correr() {
        for (int i = 1; i <= kComprobantes; ++i) qolta::GuardarComprobanteEnBase(prueba::ComprobanteDeTresFilas(i));
    }
    ~Rutina() {
        ado::Connection& cn = qolta::adocntEmpresaActual();
        if (cn.State() == ado::adStateOpen) cn.Close();
    }
};

// The raw side: the same statements prepared on a fresh file before each run.
struct Crudo {
    QTemporaryDir dir;
    sqlite3* db = nullptr;
    sqlite3_stmt *cabecera = nullptr, *fila = nullptr, *comenzar = nullptr, *confirmar = nullptr;

    void Cerrar() {
        for (sqlite3_stmt* st : {cabecera, fila, comenzar, confirmar}) sqlite3_finalize(st);
        cabecera = fila = comenzar = confirmar = nullptr;
        if (db) sqlite3_close(db);
        db = nullptr;
    }
    void Preparar() {
        Cerrar();
        sqlite3_open_v2(QFile::encodeName(BaseNueva(dir)).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        ado::detail::RegisterJetFunctions(db);
        sqlite3_exec(db, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO FacturasCompras (IdComprobante,Fecha,NroComprobante,IdProveedor,ImpuestoInterno,"
                           "IdImpInterno,IvaPercepcion,IdImpIvaPercepcion,Periodo,NroDespachoImportacion) "
                           "VALUES (1,'2024-03-15',?,5,1.25,'2',0,'','03-2024','')",
                           -1, &cabecera, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO ImportesCompras (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,"
                           "IdFacturaCompra) VALUES (?,?,?,0,?,?)",
                           -1, &fila, nullptr);
        sqlite3_prepare_v2(db, "BEGIN", -1, &comenzar, nullptr);
        sqlite3_prepare_v2(db, "COMMIT", -1, &confirmar, nullptr);
    }
    void Correr() {
        const bench::FilaImporte filas[] = {{100, "1", 21, "NG"}, {50.5, "4", 0, "EX"}, {3.1, "2", 0, "RET"}};
        for (int i = 1; i <= kComprobantes; ++i) {
            Paso(comenzar);
            const QByteArray numero = QStringLiteral("A0001%1").arg(i, 8, 10, QLatin1Char('0')).toUtf8();
            sqlite3_bind_text(cabecera, 1, numero.constData(), numero.size(), SQLITE_TRANSIENT);
            Paso(cabecera);
            const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
            if (!bench::InsertarImportes(fila, filas, id)) std::abort();
            Paso(confirmar);
        }
    }
    ~Crudo() { Cerrar(); }
};

}  // namespace

int main() {
    Rutina rutina;
    Crudo crudo;
    const auto r = bench::Comparar(bench::Cantidad("QOLTA_BENCH_VECES", 3), {{"rutina", [&] { rutina.Correr(); }, [&] { rutina.Preparar(); }},
                                       {"crudo", [&] { crudo.Correr(); }, [&] { crudo.Preparar(); }}});
    bench::Informar(qPrintable(QStringLiteral("guardar %1 comprobantes").arg(kComprobantes)), r);
    std::printf("comprobantes/s: rutina %.0f, crudo %.0f\n", kComprobantes / r[0].mediana, kComprobantes / r[1].mediana);
    return 0;
}
