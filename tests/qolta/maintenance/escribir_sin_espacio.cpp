// Writes into a folder whose disk has no room for what is written (the test
// mounts a small file system there) through the routines that write the
// program's files (a short one once the disk is full), and prints what each
// answered, then what the folder holds:
//   escribir_sin_espacio <folder> <large source file> <its backup file>
// Lines: "<routine>|<error number>|<description>" and "archivos|<names>".
#include "com/error.h"
#include "exports/archivotexto.h"
#include "maintenance/modcompress.h"
#include "maintenance/respaldo.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdio>

namespace {

void Decir(const char* rutina, std::int32_t numero, const QString& descripcion) {
    std::printf("%s|%d|%s\n", rutina, numero, descripcion.toUtf8().constData());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "uso: escribir_sin_espacio <carpeta> <origen> <respaldo>\n");
        return 2;
    }
    const QString carpeta = QString::fromLocal8Bit(argv[1]);
    const QString base = carpeta + QStringLiteral("/base.mdb");
    {
        QFile anterior(base);
        if (!anterior.open(QIODevice::WriteOnly) || anterior.write("base anterior") != 13) return 1;
    }
    qolta::ErrorCompresion error;
    qolta::ZCompressFile(QString::fromLocal8Bit(argv[2]), carpeta + QStringLiteral("/base.mdb.zip"), 9, true, error);
    Decir("respaldo", error.Numero, error.Descripcion);
    qolta::RestaurarBaseDeDatos(QString::fromLocal8Bit(argv[3]), base, QString(), error);
    Decir("restauracion", error.Numero, error.Descripcion);
    try {
        QStringList lineas;
        for (int i = 0; i < 20000; ++i) lineas << QStringLiteral("%1 renglón de un archivo de percepciones").arg(i, 10, 10, QLatin1Char('0'));
        qolta::GuardarArchivoTexto(carpeta + QStringLiteral("/percepciones.txt"), lineas, QStringLiteral("SIAP"));
        Decir("siap", 0, QString());
    } catch (const com::Error& e) {
        Decir("siap", e.Number(), e.Description());
    }
    {
        // A short file on a disk that is already full: its few bytes wait in
        // a buffer until the file is saved.
        const QString ruta = carpeta + QStringLiteral("/relleno");
        QFile relleno(ruta);
        relleno.open(QIODevice::WriteOnly);
        const QByteArray bloque(4096, 'x');
        while (relleno.write(bloque) == bloque.size() && relleno.flush()) {
        }
        try {
            qolta::GuardarArchivoTexto(carpeta + QStringLiteral("/corto.txt"), {QStringLiteral("un renglón")}, QStringLiteral("SIAP"));
            Decir("siap corto", 0, QString());
        } catch (const com::Error& e) {
            Decir("siap corto", e.Number(), e.Description());
        }
        relleno.close();
        QFile::remove(ruta);
    }
    QFile anterior(base);
    anterior.open(QIODevice::ReadOnly);
    std::printf("base|%s\n", anterior.readAll().constData());
    std::printf("archivos|%s\n",
                QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name).join(QLatin1Char(',')).toUtf8().constData());
    return 0;
}
