// Backup files come by mail or from failing disks: whatever their bytes, the
// reader answers with a result and never more than the file can hold, and a
// restore test leaves nothing behind.
#include "entradas.h"

#include "ado/connection.h"
#include "ado/copia.h"
#include "com/error.h"
#include "maintenance/modcompress.h"
#include "maintenance/respaldo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace fuzz {

int ProbarRespaldo(const std::uint8_t* datos, std::size_t largo) {
    using qolta::Bytes;
    using qolta::ErrorCompresion;
    const Bytes original(datos, datos + largo);

    Bytes entrada = original, salida;
    ErrorCompresion error;
    const bool leido = qolta::ZDecompressByteArray(entrada, salida, -1, error);
    if (largo == 0) FUZZ_EXIGIR(leido && salida.empty());
    if (leido && largo > 0) {
        // The trailer was cut off and the stream gave exactly what it states.
        FUZZ_EXIGIR(entrada.size() + std::size_t(qolta::kLargoTrailer) == largo);
        Bytes otra, vuelta;
        FUZZ_EXIGIR(qolta::ZCompressByteArray(salida, otra, 9, true, error));
        FUZZ_EXIGIR(qolta::ZDecompressByteArray(otra, vuelta, -1, error));
        FUZZ_EXIGIR(vuelta == salida);
    }
    if (!leido) FUZZ_EXIGIR(salida.empty() && !error.Descripcion.isEmpty());

    // The same bytes as a backup file: restored over a database, and tried
    // as the master database's backup of a new location.
    static QTemporaryDir carpeta;
    FUZZ_EXIGIR(carpeta.isValid());
    const QString respaldo = carpeta.filePath(QStringLiteral("empresas.mdb.zip"));
    {
        QFile f(respaldo);
        FUZZ_EXIGIR(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_EXIGIR(f.write(reinterpret_cast<const char*>(datos), qint64(largo)) == qint64(largo));
    }
    // The file reader streams what the byte-level reader holds whole: the
    // same outcome, to the error's number, source and text, and the same bytes.
    if (largo > 0) {
        const QString leida = carpeta.filePath(QStringLiteral("leida.mdb"));
        {
            QFile f(leida);
            FUZZ_EXIGIR(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("anterior");
        }
        ErrorCompresion errorArchivo;
        const bool leidoArchivo = qolta::ZDecompressFile(respaldo, leida, true, errorArchivo);
        FUZZ_EXIGIR(leidoArchivo == leido);
        FUZZ_EXIGIR(errorArchivo.Numero == error.Numero && errorArchivo.Fuente == error.Fuente && errorArchivo.Descripcion == error.Descripcion);
        QFile f(leida);
        FUZZ_EXIGIR(f.open(QIODevice::ReadOnly));
        const QByteArray hay = f.readAll();
        if (leido)
            FUZZ_EXIGIR(hay == QByteArray(reinterpret_cast<const char*>(salida.data()), qsizetype(salida.size())));
        else
            FUZZ_EXIGIR(hay == QByteArray("anterior"));
        f.close();
        QFile::remove(leida);
    }

    const QString destino = carpeta.filePath(QStringLiteral("destino"));
    QDir(destino).removeRecursively();
    FUZZ_EXIGIR(QDir().mkpath(destino));
    const QString base = destino + QStringLiteral("/empresas.mdb");
    {
        QFile f(base);
        FUZZ_EXIGIR(f.open(QIODevice::WriteOnly));
        f.write("base anterior");
    }
    // Only a database that is whole replaces the one there.
    const bool restaurado = qolta::RestaurarBaseDeDatos(respaldo, base, QString(), error);
    if (restaurado) FUZZ_EXIGIR(leido && largo > 0);
    if (!restaurado) FUZZ_EXIGIR(!error.Descripcion.isEmpty());
    {
        QFile f(base);
        FUZZ_EXIGIR(f.open(QIODevice::ReadOnly));
        const QByteArray hay = f.readAll();
        if (restaurado)
            FUZZ_EXIGIR(hay == QByteArray(reinterpret_cast<const char*>(salida.data()), qsizetype(salida.size())));
        else
            FUZZ_EXIGIR(hay == QByteArray("base anterior"));
    }
    FUZZ_EXIGIR(QDir(destino).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) == QStringList{QStringLiteral("empresas.mdb")});
    if (restaurado) {
        try {
            ado::CheckDatabaseFile(base, QString());
        } catch (const com::Error&) {
            FUZZ_EXIGIR(!"a restored database passes the check");
        }
    }

    // Opened as the restore test opens it, with no password.
    const bool valido = qolta::MaestraRestaurable(respaldo, destino + QStringLiteral("/bases"), [](const QString& ruta) {
        ado::Connection cn;
        cn.SetProvider(QLatin1String(ado::kJetProvider));
        cn.Open(ruta);
        cn.Close();
    });
    if (valido) FUZZ_EXIGIR(restaurado);
    // The test folder went away; "bases" stays only for a restore to use.
    const QStringList quedan = QDir(destino).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    FUZZ_EXIGIR(quedan == (valido ? QStringList{QStringLiteral("bases"), QStringLiteral("empresas.mdb")} : QStringList{QStringLiteral("empresas.mdb")}));
    if (valido) FUZZ_EXIGIR(QDir(destino + QStringLiteral("/bases")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    return 0;
}

}  // namespace fuzz
