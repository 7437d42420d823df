// The duplicate test of a save in a purchase book of 10,000 vouchers (or as
// many as QOLTA_BENCH_COMPROBANTES says; 3,000,000 is an office's largest):
// 1,000 numbers, each typed in another form than the stored one, through
// Comprobantes::ComprobanteDuplicado, against the raw prepared lookup of the
// same rows by their key. The time should not grow with the book. Also
// prints how long the schema step takes to write the key of a book made
// without it (once, on the first selection). QOLTA_BENCH_BASE as for the
// export benchmarks; QOLTA_BENCH_VECES sets the number of timed runs (5).
#include "ado/connection.h"
#include "ado/funciones.h"
#include "com/error.h"
#include "shell/numerocomprobante.h"
#include "shell/pasosesquema.h"
#include "shell/variables.h"
#include "vouchers/comprobantes.h"

#define SQLITE_HAS_CODEC 1
#include "base_bench.h"
#include "comparar.h"
#include "renglones.h"

#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kConsultas = 1000;

// The stored voucher i ("A0001" and eight digits, suppliers 5 and 6 in turn),
// typed with dashes and in lower case.
QString Tecleado(int i) { return QStringLiteral("a-0001-%1").arg(i); }
int Proveedor(int i) { return i % 2 ? 5 : 6; }

}  // namespace

int main() {
    const int comprobantes = bench::Cantidad("QOLTA_BENCH_COMPROBANTES", 10000);
    QTemporaryDir dir;
    const QString archivo =
        bench::BaseReutilizable(dir, comprobantes, [&](sqlite3* db) { bench::InsertarComprasDeMarzo(db, comprobantes); });
    ado::Connection& cn = bench::AbrirEmpresaActual(archivo);
    const qolta::PasosPendientes pendientes = qolta::PasosPendientesEmpresa(cn);
    if (pendientes.claveNumero || pendientes.clavesFaltantes) {
        const auto inicio = std::chrono::steady_clock::now();
        qolta::AplicarPasoClaveDelNumero();
        std::printf("clave de %d comprobantes escrita en %.2f s\n", comprobantes,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
    }
    const int paso = std::max(1, comprobantes / kConsultas);

    auto rutina = [&] {
        for (int i = 1; i <= comprobantes; i += paso) {
            qolta::Comprobantes reglas;
            reglas.SetCompra(true);
            QString periodo;
            try {
                if (!reglas.ComprobanteDuplicado(Tecleado(i), 1, Proveedor(i), periodo)) {
                    std::fprintf(stderr, "bench_duplicado: %d no se halló\n", i);
                    std::exit(1);
                }
            } catch (const com::Error& e) {
                std::fprintf(stderr, "bench_duplicado: %s\n", qPrintable(e.Description()));
                std::exit(1);
            }
        }
    };

    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    ado::detail::RegisterJetFunctions(db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT NroComprobante,Periodo FROM FacturasCompras WHERE NroComprobanteClave=? AND IdComprobante=1 "
                       "AND IdProveedor=?",
                       -1, &st, nullptr);
    if (!st) {
        std::fprintf(stderr, "bench_duplicado: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    auto crudo = [&] {
        for (int i = 1; i <= comprobantes; i += paso) {
            const QByteArray clave = qolta::ClaveDelNumero(Tecleado(i)).toUtf8();
            sqlite3_bind_text(st, 1, clave.constData(), int(clave.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 2, Proveedor(i));
            int filas = 0;
            while (sqlite3_step(st) == SQLITE_ROW) {
                benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
                ++filas;
            }
            sqlite3_reset(st);
            if (filas != 1) {
                std::fprintf(stderr, "bench_duplicado: %d dio %d filas\n", i, filas);
                std::exit(1);
            }
        }
    };

    const auto r = bench::Comparar(bench::Cantidad("QOLTA_BENCH_VECES", 5), {{"ComprobanteDuplicado", rutina}, {"crudo", crudo}});
    sqlite3_finalize(st);
    sqlite3_close(db);
    cn.Close();
    bench::Informar(qPrintable(QStringLiteral("%1 pruebas de duplicado en %2 comprobantes").arg(comprobantes / paso).arg(comprobantes)), r);
    return 0;
}
