// Exports the five CITI files of a period twice into one folder and prints
// what the second export answered and what the folder held before and after
// it:
//   guardar_citi_sin_espacio <folder> lleno|ocupado
// "lleno": the folder is a small file system (the test mounts it there) with
// room for the sales files of the second export but not for its purchase
// files. "ocupado": the second export is as small as the first, but the first
// export's purchase voucher file is made a mount point of itself, so that it
// cannot be moved, and its sales voucher file is removed.
// Lines: "antes|<file>:<checksum>,...", "guardar|<error number>|<description>"
// and "despues|<file>:<checksum>,...", every file of the folder, hidden ones
// too, by name.
#include "com/error.h"
#include "qolta/exports/exportacion_de_prueba.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <sys/mount.h>

int main(int argc, char** argv) {
    const QString modo = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (modo != QLatin1String("lleno") && modo != QLatin1String("ocupado")) {
        std::fprintf(stderr, "uso: guardar_citi_sin_espacio <carpeta> lleno|ocupado\n");
        return 2;
    }
    const QString carpeta = QString::fromLocal8Bit(argv[1]);
    const QString prefijo = carpeta + QStringLiteral("/202403_30712345671");
    try {
        prueba::ExportarCITIDePrueba(prefijo, 1, 1, 1);
    } catch (const com::Error& e) {
        std::fprintf(stderr, "la primera exportación falló: %d %s\n", e.Number(), qPrintable(e.Description()));
        return 1;
    }
    const bool lleno = modo == QLatin1String("lleno");
    if (!lleno) {
        const QByteArray compras = QFile::encodeName(prefijo + QStringLiteral("_CV_COMPRAS_CBTE.txt"));
        if (::mount(compras.constData(), compras.constData(), nullptr, MS_BIND, nullptr) != 0) {
            std::perror("mount");
            return 1;
        }
        QFile::remove(prefijo + QStringLiteral("_CV_VENTAS_CBTE.txt"));
    }
    std::printf("antes|%s\n", prueba::ContenidoDeCarpeta(carpeta).toUtf8().constData());
    try {
        prueba::ExportarCITIDePrueba(prefijo, 10, lleno ? 1000 : 1, 2);
        std::printf("guardar|0|\n");
    } catch (const com::Error& e) {
        std::printf("guardar|%d|%s\n", e.Number(), e.Description().toUtf8().constData());
    }
    std::printf("despues|%s\n", prueba::ContenidoDeCarpeta(carpeta).toUtf8().constData());
    return 0;
}
