// Build step: writes the template company database "QOLTA.mdb" and, when the
// folder has none yet, an empty master database "empresas.mdb" and the
// company folder "bases", under the installation's password, each readable
// by its owner only. An existing master database is never replaced: it may
// hold a user's companies.
#include "ado/archivos.h"
#include "com/error.h"
#include "shell/esquema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "uso: qolta-bases <carpeta del programa>\n";
        return 2;
    }
    const QDir carpeta(QString::fromLocal8Bit(argv[1]));
    const QString clave = qolta::esquema::ClaveBD();
    try {
        // The company databases' folder is its owner's alone, like the files;
        // so is one that an earlier build made.
        const QString bases = carpeta.filePath(QStringLiteral("bases"));
        QDir().mkpath(carpeta.absolutePath());
        ado::MakePrivateFolder(bases);
        QFile::setPermissions(bases, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString plantilla = carpeta.filePath(QStringLiteral("QOLTA.mdb"));
        const QString nueva = plantilla + QStringLiteral(".nueva");
        QFile::remove(nueva);
        qolta::esquema::CrearPlantilla(nueva, clave);
        QFile::remove(plantilla);
        if (!QFile::rename(nueva, plantilla)) {
            err << "no se pudo escribir " << plantilla << "\n";
            return 1;
        }
        const QString maestra = carpeta.filePath(QStringLiteral("empresas.mdb"));
        if (!QFile::exists(maestra)) qolta::esquema::CrearMaestra(maestra, clave);
        ado::MakePrivateFile(maestra);
    } catch (const com::Error& e) {
        err << e.Description() << "\n";
        return 1;
    }
    return 0;
}
