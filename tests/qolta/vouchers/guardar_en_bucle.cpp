// Stores purchase vouchers of three amount rows each into a company database,
// one after the other, through the routine the entry panel stores with.
//   guardar_en_bucle <database file> [count]
// Without a count it goes on until it is killed. After each voucher is
// committed it writes its number on a line of its own to standard output, so
// that a watcher knows what must survive a kill.
#include "ado/connection.h"
#include "com/error.h"
#include "shell/variables.h"
#include "vouchers/panelivacompras_guardar.h"
#include "comprobante_de_tres_filas.h"

#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "uso: guardar_en_bucle <base> [cantidad]\n");
        return 2;
    }
    const long cantidad = argc > 2 ? std::atol(argv[2]) : 0;
    try {
        ado::Connection& cn = qolta::adocntEmpresaActual();
        cn.SetProvider(QLatin1String(ado::kJetProvider));
        cn.SetConnectionString(QString::fromLocal8Bit(argv[1]));
        cn.Properties()(QLatin1String(ado::kPasswordProperty)).SetValue(QString());
        cn.Open();
        for (long i = 1; cantidad == 0 || i <= cantidad; ++i) {
            qolta::GuardarComprobanteEnBase(prueba::ComprobanteDeTresFilas(i));
            std::printf("%ld\n", i);
            std::fflush(stdout);
        }
        cn.Close();
    } catch (const com::Error& e) {
        std::fprintf(stderr, "%d %s\n", e.Number(), qPrintable(e.Description()));
        return 1;
    }
    return 0;
}
