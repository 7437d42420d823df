// Another program on the same folder, for the two-program tests: holds a
// database file as a running program does.
//   tener_base abierta|exclusiva <database file>
// "abierta" opens a connection to the file; "exclusiva" takes the file for
// itself as a compaction does. Then it writes "listo" on a line, or "en uso"
// when the file was refused, and reads lines from standard input: "soltar"
// closes the connection or lets go of the file and answers "suelto"; the end
// of input ends the program.
#include "ado/bloqueos.h"
#include "ado/connection.h"
#include "com/error.h"
#include "com/errors.h"

#include <QString>
#include <cstdio>
#include <cstring>
#include <optional>

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "abierta") != 0 && std::strcmp(argv[1], "exclusiva") != 0)) {
        std::fprintf(stderr, "uso: tener_base abierta|exclusiva <base>\n");
        return 2;
    }
    const QString ruta = QString::fromLocal8Bit(argv[2]);
    std::optional<ado::Connection> cn;
    ado::DatabaseLock exclusiva;
    try {
        if (std::strcmp(argv[1], "abierta") == 0) {
            cn.emplace();
            cn->Properties()(QLatin1String(ado::kPasswordProperty)).SetValue(qEnvironmentVariable("QOLTA_CLAVE_BD"));
            cn->Open(ruta);
        } else {
            exclusiva = ado::DatabaseLock::Exclusive(ruta);
        }
    } catch (const com::Error& e) {
        if (e.Number() != ado::kFileInUse) {
            std::fprintf(stderr, "%d %s\n", e.Number(), qPrintable(e.Description()));
            return 1;
        }
        std::printf("en uso\n");
        return 0;
    }
    std::printf("listo\n");
    std::fflush(stdout);
    char linea[64];
    while (std::fgets(linea, sizeof linea, stdin)) {
        if (std::strncmp(linea, "soltar", 6) != 0) continue;
        if (cn) cn->Close();
        exclusiva.Release();
        std::printf("suelto\n");
        std::fflush(stdout);
    }
    return 0;
}
