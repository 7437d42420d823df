// A restore killed while it works, again and again: the database is always
// the file it was or a restored one, whole; and the start-up pass clears what
// the kills left beside it, but not while another program holds the
// database, and nothing named otherwise.
#include "maintenance/modcompress.h"
#include "maintenance/restosrestauracion.h"
#include "support/fixtures.h"
#include "support/otroprograma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// A bound for a stuck child, not a pace.
constexpr int kEsperaMaxima = 120000;

void Escribir(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The hidden files beside the database whose names begin with its own.
QStringList Restos(const QString& carpeta, const QString& base) {
    return QDir(carpeta).entryList({QLatin1Char('.') + base + QStringLiteral(".*")}, QDir::Files | QDir::Hidden, QDir::Name);
}

}  // namespace

TEST(RestauracionInterrumpida, LaBaseQuedaEnteraYAlIniciarSeVanLosRestos) {
    prueba::Carpeta carpeta;
    const QString base = carpeta.Ruta(QStringLiteral("empresas.mdb"));
    QByteArray sumas[2];
    QString respaldos[2];
    for (int i = 0; i < 2; ++i) {
        // A database of 4 MB that hardly compresses, so that a restore takes
        // long enough to be cut.
        const QString origen = carpeta.Ruta(QStringLiteral("origen%1.mdb").arg(i));
        {
            auto cn = prueba::NuevaBase(origen);
            cn->Execute(QStringLiteral("CREATE TABLE azar (texto MEMO)"));
            cn->BeginTrans();
            for (int fila = 0; fila < 1024; ++fila) {
                QByteArray datos(3000, Qt::Uninitialized);
                QRandomGenerator(i * 4096 + fila + 1).fillRange(reinterpret_cast<quint32*>(datos.data()), datos.size() / 4);
                cn->Execute(QStringLiteral("INSERT INTO azar VALUES ('%1')").arg(QString::fromLatin1(datos.toBase64())));
            }
            cn->CommitTrans();
            cn->Close();
        }
        sumas[i] = prueba::SumaDeArchivo(origen);
        respaldos[i] = carpeta.Ruta(QStringLiteral("respaldo%1.mdb.zip").arg(i));
        qolta::ErrorCompresion error;
        ASSERT_TRUE(qolta::ZCompressFile(origen, respaldos[i], 1, true, error)) << error.Descripcion.toStdString();
    }
    ASSERT_TRUE(QFile::copy(carpeta.Ruta(QStringLiteral("origen0.mdb")), base));

    const int kMuertes = 12;
    QFileSystemWatcher vigia({carpeta.Raiz()});
    QSignalSpy cambios(&vigia, &QFileSystemWatcher::directoryChanged);
    for (int vez = 0; vez < kMuertes; ++vez) {
        SCOPED_TRACE(vez);
        const qsizetype antes = Restos(carpeta.Raiz(), QStringLiteral("empresas.mdb")).size();
        QProcess hijo;
        hijo.start(QStringLiteral(QOLTA_RESTAURAR_EN_BUCLE), {base, respaldos[0], respaldos[1]});
        ASSERT_TRUE(hijo.waitForStarted(kEsperaMaxima));
        for (int empezadas = 0; empezadas < 1 + vez % 3;) {
            if (hijo.canReadLine()) {
                if (hijo.readLine().startsWith("empieza")) ++empezadas;
            } else {
                ASSERT_TRUE(hijo.waitForReadyRead(kEsperaMaxima)) << hijo.readAllStandardError().toStdString();
            }
        }
        // Killed once that restore has put a file of its own beside the database.
        while (Restos(carpeta.Raiz(), QStringLiteral("empresas.mdb")).size() <= antes) ASSERT_TRUE(cambios.wait(kEsperaMaxima));
        hijo.kill();  // SIGKILL: no handler runs, no clean-up
        ASSERT_TRUE(hijo.waitForFinished(kEsperaMaxima));
        const QByteArray suma = prueba::SumaDeArchivo(base);
        EXPECT_TRUE(suma == sumas[0] || suma == sumas[1]);
    }
    const QStringList restos = Restos(carpeta.Raiz(), QStringLiteral("empresas.mdb"));
    ASSERT_FALSE(restos.isEmpty());

    // Another program holding the database may be restoring it right now.
    {
        prueba::OtroPrograma otro;
        ASSERT_EQ(otro.Tener(QStringLiteral("exclusiva"), base), QStringLiteral("listo"));
        EXPECT_EQ(qolta::EliminarRestosDeRestauracion(carpeta.Raiz()), 0);
        EXPECT_EQ(Restos(carpeta.Raiz(), QStringLiteral("empresas.mdb")), restos);
    }
    EXPECT_EQ(qolta::EliminarRestosDeRestauracion(carpeta.Raiz()), restos.size());
    EXPECT_EQ(Restos(carpeta.Raiz(), QStringLiteral("empresas.mdb")), QStringList());
    const QByteArray suma = prueba::SumaDeArchivo(base);
    EXPECT_TRUE(suma == sumas[0] || suma == sumas[1]);
}

// Only what a restore names its files goes: each of its kinds, made by the
// routine that names them; a name that merely resembles one stays, and so do
// a folder and a link under such a name.
TEST(RestauracionInterrumpida, SoloSeVanLosNombresQueDaUnaRestauracion) {
    prueba::Carpeta carpeta;
    const QString base = carpeta.Ruta(QStringLiteral("20111111112.mdb"));
    Escribir(base, "la base");
    QStringList propios;
    for (const QString& sufijo : {QStringLiteral(".restaurando"), QStringLiteral("-journal.anterior"), QStringLiteral("-wal.anterior"),
                                  QStringLiteral("-shm.anterior")})
        propios << QFileInfo(qolta::NombreApartadoDeRestauracion(base, sufijo)).fileName();
    propios << propios[0] + QStringLiteral(".Ab3xZ9");  // the copy as it is written
    propios << propios[0] + QStringLiteral(".lock");    // the copy's lock while it is checked
    const QString id = QStringLiteral("0b7e3a52-6f1d-4c2e-9a8b-1c2d3e4f5a6b");
    const QStringList ajenos = {
        QStringLiteral("20111111112.mdb.") + id + QStringLiteral(".restaurando"),   // not hidden
        QStringLiteral(".20111111112.mdb.") + id + QStringLiteral(".restaurando.txt"),
        QStringLiteral(".20111111112.mdb.") + id + QStringLiteral(".restaurando.Ab3xZ"),
        QStringLiteral(".20111111112.mdb.") + id + QStringLiteral("-journal.anterior.lock"),
        QStringLiteral(".20111111112.mdb.") + id.toUpper() + QStringLiteral(".restaurando"),
        QStringLiteral(".20111111112.mdb.no-es-un-id.restaurando"),
        QStringLiteral(".20111111112.mdb.") + id + QStringLiteral(".anterior"),
        QStringLiteral(".20111111112.mdb.") + id + QStringLiteral(".compactando"),  // a compaction's
    };
    for (const QString& nombre : propios + ajenos) Escribir(carpeta.Ruta(nombre), "datos");
    const QString carpetaAjena = QStringLiteral(".20111111112.mdb.") + id + QStringLiteral("-wal.anterior");
    ASSERT_TRUE(QDir(carpeta.Raiz()).mkdir(carpetaAjena));
    const QString enlace = QStringLiteral(".20111111112.mdb.") + id + QStringLiteral("-shm.anterior");
    ASSERT_TRUE(QFile::link(carpeta.Ruta(QStringLiteral("destino")), carpeta.Ruta(enlace)));
    Escribir(carpeta.Ruta(QStringLiteral("destino")), "destino");

    EXPECT_EQ(qolta::EliminarRestosDeRestauracion(carpeta.Raiz()), propios.size());
    const QStringList quedan = QDir(carpeta.Raiz()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& nombre : propios) EXPECT_FALSE(quedan.contains(nombre)) << nombre.toStdString();
    for (const QString& nombre : ajenos + QStringList{carpetaAjena, enlace, QStringLiteral("destino"), QStringLiteral("20111111112.mdb")})
        EXPECT_TRUE(quedan.contains(nombre)) << nombre.toStdString();
}
