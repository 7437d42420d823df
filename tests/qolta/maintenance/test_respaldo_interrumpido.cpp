// A backup killed while it works, again and again, at each stage of its run
// (opening and copying the database, checking and compressing the copy,
// between two databases): no copy of the database is left, beside the
// backups or anywhere else, the backups finished before stay whole, and the
// database stays as it was. The next run leaves nothing behind either.
#include "ado/bloqueos.h"
#include "maintenance/modcompress.h"
#include "maintenance/respaldo.h"
#include "support/fixtures.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A bound for a stuck child, not a pace.
constexpr int kEsperaMaxima = 120000;

// Lets the event loop run until `listo` holds, looking again whenever a
// watched folder changes or the child writes or ends; false when the bound
// passes first.
bool Esperar(QFileSystemWatcher& vigia, QProcess& hijo, const std::function<bool()>& listo) {
    QEventLoop bucle;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&vigia, &QFileSystemWatcher::directoryChanged, &bucle, &QEventLoop::quit);
    QObject::connect(&hijo, &QProcess::readyReadStandardOutput, &bucle, &QEventLoop::quit);
    QObject::connect(&hijo, &QProcess::finished, &bucle, &QEventLoop::quit);
    QObject::connect(&limite, &QTimer::timeout, &bucle, &QEventLoop::quit);
    limite.start(kEsperaMaxima);
    while (!listo()) {
        if (!limite.isActive() || hijo.state() == QProcess::NotRunning) return false;
        bucle.exec();
    }
    return true;
}

// Every entry of the folder, hidden ones included.
QStringList Entradas(const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

TEST(RespaldoInterrumpido, NoQuedaNingunaCopiaDeLaBaseYLosRespaldosTerminadosQuedan) {
    prueba::Carpeta carpeta;
    const QString datos = carpeta.Ruta(QStringLiteral("datos"));
    const QString respaldos = carpeta.Ruta(QStringLiteral("respaldos"));
    ASSERT_TRUE(QDir().mkpath(datos));
    ASSERT_TRUE(QDir().mkpath(respaldos));
    // A database of 4 MB that hardly compresses, so that each stage of a
    // backup lasts long enough to be cut.
    const QString base = datos + QStringLiteral("/20111111112.mdb");
    {
        auto cn = prueba::NuevaBase(base);
        cn->Execute(QStringLiteral("CREATE TABLE azar (texto MEMO)"));
        cn->BeginTrans();
        for (int fila = 0; fila < 1024; ++fila) {
            QByteArray bytes(3000, Qt::Uninitialized);
            QRandomGenerator(fila + 1).fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
            cn->Execute(QStringLiteral("INSERT INTO azar VALUES ('%1')").arg(QString::fromLatin1(bytes.toBase64())));
        }
        cn->CommitTrans();
        cn->Close();
    }
    const QByteArray suma = prueba::SumaDeArchivo(base);
    const QString bloqueo = ado::LockFilePath(base);

    // The names the runs give; a run's lock on the database lies beside it
    // while it copies.
    const QRegularExpression terminado(QStringLiteral("^\\d+-\\d+\\.mdb\\.zip$"));
    QStringList informados;
    QFileSystemWatcher vigia({datos, respaldos});
    const int kMuertes = 15;
    for (int vez = 0; vez < kMuertes; ++vez) {
        SCOPED_TRACE(vez);
        QProcess hijo;
        hijo.start(QStringLiteral(QOLTA_RESPALDAR_EN_BUCLE), {base, respaldos, QString::number(vez)});
        ASSERT_TRUE(hijo.waitForStarted(kEsperaMaxima));
        const int corrida = 1 + vez % 2;
        bool empezada = false, terminada = false;
        auto leer = [&] {
            while (hijo.canReadLine()) {
                const QByteArray linea = hijo.readLine().trimmed();
                if (linea == "empieza " + QByteArray::number(corrida)) empezada = true;
                if (linea == QByteArray::number(corrida)) terminada = true;
                bool numero = false;
                const int n = linea.toInt(&numero);
                if (numero) informados << QStringLiteral("%1-%2.mdb.zip").arg(vez).arg(n);
            }
        };
        ASSERT_TRUE(Esperar(vigia, hijo, [&] {
            leer();
            return empezada;
        })) << hijo.readAllStandardError().toStdString();
        switch (vez % 3) {
            case 0: break;  // as the run opens the database and copies it
            case 1: {
                // Once the copy is made (the run's lock on the database, seen,
                // is gone again): while the copy is checked and compressed.
                bool visto = false;
                ASSERT_TRUE(Esperar(vigia, hijo, [&] {
                    leer();
                    const bool esta = QFileInfo::exists(bloqueo);
                    visto = visto || esta;
                    return (visto && !esta) || terminada;
                })) << hijo.readAllStandardError().toStdString();
                break;
            }
            case 2:
                // Once the backup has its name: as the next one starts.
                ASSERT_TRUE(Esperar(vigia, hijo, [&] {
                    leer();
                    return terminada;
                })) << hijo.readAllStandardError().toStdString();
                break;
        }
        hijo.kill();  // SIGKILL: no handler runs, no clean-up
        ASSERT_TRUE(hijo.waitForFinished(kEsperaMaxima));
        for (const QString& nombre : Entradas(respaldos)) EXPECT_TRUE(terminado.match(nombre).hasMatch()) << nombre.toStdString();
        EXPECT_EQ(prueba::SumaDeArchivo(base), suma);
    }
    for (const QString& nombre : informados) EXPECT_TRUE(QFileInfo::exists(respaldos + QLatin1Char('/') + nombre)) << nombre.toStdString();

    // The next run works beside what the kills left and leaves only its
    // backup; the lock file a killed run held goes with it.
    qolta::ErrorCompresion error;
    ASSERT_TRUE(qolta::RespaldarBaseDeDatos(base, respaldos + QStringLiteral("/siguiente.mdb.zip"), QString(), error))
        << error.Descripcion.toStdString();
    EXPECT_EQ(Entradas(datos), QStringList{QStringLiteral("20111111112.mdb")});
    // Every backup left holds the database whole.
    const QString vuelta = carpeta.Ruta(QStringLiteral("vuelta.mdb"));
    for (const QString& nombre : Entradas(respaldos)) {
        SCOPED_TRACE(nombre.toStdString());
        EXPECT_TRUE(nombre == QStringLiteral("siguiente.mdb.zip") || terminado.match(nombre).hasMatch());
        ASSERT_TRUE(qolta::ZDecompressFile(respaldos + QLatin1Char('/') + nombre, vuelta, true, error)) << error.Descripcion.toStdString();
        EXPECT_EQ(prueba::SumaDeArchivo(vuelta), suma);
    }
}
