// Backs up a database file again and again into a folder, as the
// maintenance window backs up each database, until it is killed. Writes
// "empieza <n>" as backup n begins and "<n>" once "<prefix>-<n>.mdb.zip" is
// written, each on a line of its own.
//   respaldar_en_bucle <database> <folder> <prefix>
#include "maintenance/respaldo.h"

#include <QDir>
#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "uso: respaldar_en_bucle <base> <carpeta> <prefijo>\n");
        return 2;
    }
    const QString base = QString::fromLocal8Bit(argv[1]);
    const QDir carpeta(QString::fromLocal8Bit(argv[2]));
    const QString prefijo = QString::fromLocal8Bit(argv[3]);
    for (long n = 1;; ++n) {
        std::printf("empieza %ld\n", n);
        std::fflush(stdout);
        qolta::ErrorCompresion error;
        if (!qolta::RespaldarBaseDeDatos(base, carpeta.filePath(QStringLiteral("%1-%2.mdb.zip").arg(prefijo).arg(n)), QString(), error)) {
            std::fprintf(stderr, "%d %s\n", error.Numero, qPrintable(error.Descripcion));
            return 1;
        }
        std::printf("%ld\n", n);
        std::fflush(stdout);
    }
}
