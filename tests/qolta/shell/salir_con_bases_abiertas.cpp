// A program that leaves one way with both process-wide connections open: the
// master database, and the company database inside a transaction that has
// written a row of table t. The printer has measured a text, so that its
// measuring device exists too.
//   salir_con_bases_abiertas retorno|exit|bucle <master database> <company database>
// The databases' password is QOLTA_CLAVE_BD. "retorno" returns 0 from main;
// "exit" calls exit(1) from inside the event loop, as the GUI library does
// when it loses the display; "bucle" runs the event loop as the program does
// until something from outside ends it (a signal, the display lost) and
// returns what the loop returned. Each writes "listo" on a line before it
// leaves or runs its loop.
#include "ado/connection.h"
#include "com/error.h"
#include "printer/printer.h"
#include "shell/esquema.h"
#include "shell/finprograma.h"
#include "shell/variables.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const bool modoValido = argc == 4 && (std::strcmp(argv[1], "retorno") == 0 || std::strcmp(argv[1], "exit") == 0 ||
                                          std::strcmp(argv[1], "bucle") == 0);
    if (!modoValido) {
        std::fprintf(stderr, "uso: salir_con_bases_abiertas retorno|exit|bucle <maestra> <empresa>\n");
        return 2;
    }
    const QByteArray modo = argv[1];
    qolta::esquema::TomarClaveDelEntorno();
    QApplication app(argc, argv);
    qolta::PrepararFinDelPrograma(app);
    try {
        const auto abrir = [](ado::Connection& cn, const char* ruta) {
            cn.Open(ado::BuildConnectionString(QLatin1String(ado::kJetProvider), QString::fromLocal8Bit(ruta),
                                               qolta::esquema::ClaveBD()));
        };
        abrir(qolta::adocntEmpresas(), argv[2]);
        abrir(qolta::adocntEmpresaActual(), argv[3]);
        qolta::adocntEmpresaActual().BeginTrans();
        qolta::adocntEmpresaActual().Execute(QStringLiteral("INSERT INTO t (x) VALUES ('sin terminar')"));
        printer::Printer::Instance().TextWidth(QStringLiteral("QOLTA"));
    } catch (const com::Error& e) {
        std::fprintf(stderr, "%d %s\n", e.Number(), qPrintable(e.Description()));
        return 3;
    }
    std::printf("listo\n");
    std::fflush(stdout);
    if (modo == "retorno") return 0;
    if (modo == "exit") QTimer::singleShot(0, [] { std::exit(1); });
    return app.exec();
}
