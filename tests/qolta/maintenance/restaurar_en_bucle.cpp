// Restores a database file from two backups in turn, as the maintenance
// window restores one (the file taken for this program alone for the whole
// run), until it is killed. Before each restore the database gets a journal
// beside it, as one left by a program that stopped while writing, which the
// restore sets aside. Writes "empieza <n>" as restore n begins and "<n>" once
// it has ended, each on a line of its own.
//   restaurar_en_bucle <database> <backup a> <backup b>
#include "ado/bloqueos.h"
#include "com/error.h"
#include "maintenance/respaldo.h"

#include <QFile>
#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "uso: restaurar_en_bucle <base> <respaldo a> <respaldo b>\n");
        return 2;
    }
    const QString base = QString::fromLocal8Bit(argv[1]);
    const QString respaldos[] = {QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])};
    ado::DatabaseLock propia;
    try {
        propia = ado::DatabaseLock::Exclusive(base);
    } catch (const com::Error& e) {
        std::fprintf(stderr, "%d %s\n", e.Number(), qPrintable(e.Description()));
        return 1;
    }
    for (long n = 1;; ++n) {
        QFile diario(base + QStringLiteral("-journal"));
        if (!diario.open(QIODevice::WriteOnly) || diario.write("diario") != 6) return 1;
        diario.close();
        std::printf("empieza %ld\n", n);
        std::fflush(stdout);
        qolta::ErrorCompresion error;
        if (!qolta::RestaurarBaseDeDatos(respaldos[n % 2], base, QString(), error)) {
            std::fprintf(stderr, "%d %s\n", error.Numero, qPrintable(error.Descripcion));
            return 1;
        }
        std::printf("%ld\n", n);
        std::fflush(stdout);
    }
}
