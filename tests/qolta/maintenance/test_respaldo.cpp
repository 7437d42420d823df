// Backup folders and the restore of one database file, without windows.
#include "com/errors.h"
#include "maintenance/modcompress.h"
#include "maintenance/respaldo.h"
#include "shell/esquema.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void Escribir(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(datos);
}

QStringList Contenido(const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(RespaldoSinTerminar, OnlyAFolderUnderTheRunsOwnNameIsUnfinished) {
    EXPECT_EQ(qolta::CarpetaEnCurso(QStringLiteral("/r/QOLTA-20240301-1010")), QStringLiteral("/r/QOLTA-20240301-1010.incompleto"));
    EXPECT_EQ(qolta::CarpetaEnCurso(QStringLiteral("/r/QOLTA-20240301-1010/")), QStringLiteral("/r/QOLTA-20240301-1010.incompleto"));
    const struct {
        const char* carpeta;
        bool sinTerminar;
    } casos[] = {
        {"/r/QOLTA-20240301-1010", false},
        {"/r/QOLTA-20240301-1010.incompleto", true},
        {"/r/QOLTA-20240301-1010.incompleto/", true},
        {"/r/QOLTA-20240301-1010.INCOMPLETO", true},
        {"/r/incompleto", false},
        {"/r/QOLTA-20240301-1010.incompleto/sub", false},
    };
    for (const auto& c : casos) EXPECT_EQ(qolta::RespaldoSinTerminar(QLatin1String(c.carpeta)), c.sinTerminar) << c.carpeta;
}

// A restore that fails leaves the database and what lies beside it as they
// were; one that succeeds replaces the database and leaves no journal.
TEST(RestaurarBaseDeDatos, TheDatabaseIsReplacedWithItsJournalOrNotAtAll) {
    prueba::Carpeta carpeta;
    const QString fuente = carpeta.Ruta(QStringLiteral("fuente.mdb")), respaldo = carpeta.Ruta(QStringLiteral("fuente.mdb.zip"));
    qolta::esquema::CrearPlantilla(fuente, QString());
    qolta::ErrorCompresion error;
    ASSERT_TRUE(qolta::ZCompressFile(fuente, respaldo, 9, true, error));
    const QString danado = carpeta.Ruta(QStringLiteral("danado.mdb.zip"));
    Escribir(danado, Leer(respaldo).left(200) + Leer(respaldo).right(16));

    QDir().mkpath(carpeta.Ruta(QStringLiteral("bases")));
    const QString base = carpeta.Ruta(QStringLiteral("bases/20123456786.mdb"));
    const QStringList companeros{base + QStringLiteral("-journal"), base + QStringLiteral("-wal"), base + QStringLiteral("-shm")};
    auto preparar = [&] {
        Escribir(base, "base anterior");
        for (const QString& c : companeros) Escribir(c, "diario de la base anterior");
    };

    preparar();
    EXPECT_FALSE(qolta::RestaurarBaseDeDatos(danado, base, QString(), error));
    EXPECT_EQ(error.Descripcion, QStringLiteral("Input data was corrupted"));
    EXPECT_EQ(Leer(base), QByteArray("base anterior"));
    for (const QString& c : companeros) EXPECT_EQ(Leer(c), QByteArray("diario de la base anterior")) << c.toStdString();
    EXPECT_EQ(Contenido(carpeta.Ruta(QStringLiteral("bases"))).size(), 4);

    EXPECT_TRUE(qolta::RestaurarBaseDeDatos(respaldo, base, QString(), error)) << error.Descripcion.toStdString();
    EXPECT_EQ(Leer(base), Leer(fuente));
    EXPECT_EQ(prueba::PermisosDe(base), 0600);
    EXPECT_EQ(Contenido(carpeta.Ruta(QStringLiteral("bases"))), QStringList{QStringLiteral("20123456786.mdb")});
}

// A company file damaged deep inside opens as the program opens it, but its
// backup is checked whole: none is written, and the damage is named.
// A backup of it taken as raw bytes (as an earlier program took them) is
// refused by the restore, which leaves the database there as it was; so is a
// backup of another installation's database.
TEST(RespaldarBaseDeDatos, ADatabaseDamagedDeepInsideIsNeitherBackedUpNorRestored) {
    prueba::Carpeta carpeta;
    const QString base = carpeta.Ruta(QStringLiteral("20123456786.mdb"));
    qolta::esquema::CrearPlantilla(base, QString());
    prueba::LlenarCompras(*prueba::AbrirBase(base), 300);
    const QString sana = carpeta.Ruta(QStringLiteral("sana.mdb"));
    ASSERT_TRUE(QFile::copy(base, sana));
    prueba::DanarUltimaPagina(base);
    ASSERT_NO_THROW(prueba::AbrirBase(base)->Close());
    const QByteArray antes = Leer(base);

    QDir().mkpath(carpeta.Ruta(QStringLiteral("respaldo")));
    const QString zip = carpeta.Ruta(QStringLiteral("respaldo/20123456786.mdb.zip"));
    qolta::ErrorCompresion error;
    EXPECT_FALSE(qolta::RespaldarBaseDeDatos(base, zip, QString(), error));
    EXPECT_EQ(error.Numero, com::err::DatabaseDamaged);
    EXPECT_EQ(error.Descripcion, QStringLiteral("Base de datos dañada"));
    EXPECT_EQ(Contenido(carpeta.Ruta(QStringLiteral("respaldo"))), QStringList());
    EXPECT_EQ(Leer(base), antes);

    // The same file taken raw, and the sound one under another password.
    ASSERT_TRUE(qolta::ZCompressFile(base, zip, 9, true, error));
    const QString otraClave = carpeta.Ruta(QStringLiteral("respaldo/otra.mdb.zip"));
    const QString cifrada = carpeta.Ruta(QStringLiteral("cifrada.mdb"));
    qolta::esquema::CrearPlantilla(cifrada, QStringLiteral("otra clave"));
    ASSERT_TRUE(qolta::ZCompressFile(cifrada, otraClave, 9, true, error));
    const QString destino = carpeta.Ruta(QStringLiteral("destino.mdb"));
    ASSERT_TRUE(QFile::copy(sana, destino));
    const struct {
        QString respaldo;
        int numero;
        QString descripcion;
    } casos[] = {
        {zip, com::err::DatabaseDamaged,
         QStringLiteral("El respaldo '20123456786.mdb.zip' no contiene una base de datos sana (Base de datos dañada); no se ha restaurado.")},
        {otraClave, com::err::DB_SEC_E_AUTH_FAILED,
         QStringLiteral("El respaldo 'otra.mdb.zip' no se abre con la contraseña de esta instalación; no se ha restaurado.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.descripcion.toStdString());
        EXPECT_FALSE(qolta::RestaurarBaseDeDatos(c.respaldo, destino, QString(), error));
        EXPECT_EQ(error.Numero, c.numero);
        EXPECT_EQ(error.Descripcion, c.descripcion);
        EXPECT_EQ(Leer(destino), Leer(sana));
        EXPECT_EQ(Contenido(carpeta.Raiz()),
                  QStringList({QStringLiteral("20123456786.mdb"), QStringLiteral("cifrada.mdb"), QStringLiteral("destino.mdb"),
                               QStringLiteral("respaldo"), QStringLiteral("sana.mdb")}));
    }

    // The sound file backs up, and its backup restores byte for byte.
    QFile::remove(zip);
    EXPECT_TRUE(qolta::RespaldarBaseDeDatos(sana, zip, QString(), error)) << error.Descripcion.toStdString();
    EXPECT_TRUE(qolta::RestaurarBaseDeDatos(zip, destino, QString(), error)) << error.Descripcion.toStdString();
    EXPECT_EQ(Leer(destino), Leer(sana));
    EXPECT_EQ(Contenido(carpeta.Ruta(QStringLiteral("respaldo"))),
              QStringList({QStringLiteral("20123456786.mdb.zip"), QStringLiteral("otra.mdb.zip")}));
}

// The restore test in a new location: the database folder holds the master
// database but no "bases" yet. A good backup passes and leaves "bases" for the
// restore; a bad one leaves the folder as it was.
TEST(MaestraRestaurable, ANewLocationWithoutCompanyFolderPassesTheTest) {
    auto abrir = [](const QString& ruta) { prueba::AbrirBase(ruta)->Close(); };
    prueba::Carpeta carpeta;
    const QString fuente = carpeta.Ruta(QStringLiteral("empresas.mdb"));
    qolta::esquema::CrearMaestra(fuente, QString());
    qolta::ErrorCompresion error;
    const QString bueno = carpeta.Ruta(QStringLiteral("empresas.mdb.zip"));
    ASSERT_TRUE(qolta::ZCompressFile(fuente, bueno, 9, true, error));
    const QString malo = carpeta.Ruta(QStringLiteral("malo.mdb.zip"));
    Escribir(malo, "no es un respaldo");

    for (const QString& bases : {carpeta.Ruta(QStringLiteral("nueva/bases")), carpeta.Ruta(QStringLiteral("nueva/bases/"))}) {
        SCOPED_TRACE(bases.toStdString());
        QDir(carpeta.Ruta(QStringLiteral("nueva"))).removeRecursively();
        QDir().mkpath(carpeta.Ruta(QStringLiteral("nueva")));
        Escribir(carpeta.Ruta(QStringLiteral("nueva/empresas.mdb")), Leer(fuente));

        EXPECT_FALSE(qolta::MaestraRestaurable(malo, bases, abrir));
        EXPECT_EQ(Contenido(carpeta.Ruta(QStringLiteral("nueva"))), QStringList{QStringLiteral("empresas.mdb")});
        EXPECT_TRUE(qolta::MaestraRestaurable(bueno, bases, abrir));
        EXPECT_EQ(Contenido(carpeta.Ruta(QStringLiteral("nueva"))), QStringList({QStringLiteral("bases"), QStringLiteral("empresas.mdb")}));
        EXPECT_EQ(Contenido(carpeta.Ruta(QStringLiteral("nueva/bases"))), QStringList());
        EXPECT_EQ(prueba::PermisosDe(carpeta.Ruta(QStringLiteral("nueva/bases"))), 0700);
    }
}

// A restore that failed, as the user reads it: a damaged backup says so
// whatever the reader found, a backup gone is its folder's condition, and a
// write that failed in the destination folder is the disk's, never the
// backup's.
TEST(FalloDeRestauracion, DamageIsTheBackupsAndAFullDiskIsTheFolders) {
    prueba::Carpeta carpeta;
    const QString respaldo = carpeta.Ruta(QStringLiteral("empresas.mdb.zip"));
    const QString destino = carpeta.Ruta(QStringLiteral("datos/empresas.mdb"));
    Escribir(respaldo, "algo");
    QDir().mkpath(carpeta.Ruta(QStringLiteral("datos")));
    struct Caso {
        qolta::ErrorCompresion error;
        bool quitado;
        std::int32_t numero;
        QString texto;
    };
    const QString danado = QStringLiteral("El archivo de respaldo '") + respaldo + QStringLiteral("' está dañado o incompleto");
    const Caso casos[] = {
        {{99, QStringLiteral("ZDecompressByteArray"), QStringLiteral("Compressed file appears to be invalid or corrupted")}, false, 99, danado},
        {{-3, QStringLiteral("ZDecompressByteArray >> ZLIB.Uncompress()"), QStringLiteral("Input data was corrupted")}, false, -3, danado},
        {{61, QStringLiteral("ZDecompressFile >> SaveToBinaryFile  []"), QStringLiteral("No queda espacio en el disco.")}, false, 61,
         QStringLiteral("No se pudo escribir en la carpeta '") + carpeta.Ruta(QStringLiteral("datos")) +
             QStringLiteral("': no queda espacio en el disco. La falla es del disco, no del respaldo 'empresas.mdb.zip': consérvelo.")},
        {{99, QStringLiteral("ZDecompressFile"), QStringLiteral("El archivo de respaldo no contiene datos")}, false, 99,
         QStringLiteral("El archivo de respaldo no contiene datos")},
        {{99, QStringLiteral("ZDecompressFile"), QStringLiteral("No se ha encontrado el archivo de respaldo")}, true, 76,
         QStringLiteral("No se pudo leer '") + respaldo + QStringLiteral("': la carpeta no existe o la unidad ya no está conectada.")},
    };
    // The backup gone last.
    for (const Caso& c : casos) {
        if (c.quitado) QFile::remove(respaldo);
        const com::Error e = qolta::FalloDeRestauracion(c.error, respaldo, destino);
        EXPECT_EQ(e.Number(), c.numero) << c.error.Descripcion.toStdString();
        EXPECT_TRUE(e.Description().startsWith(c.texto)) << e.Description().toStdString();
    }
}

// A full disk: a backup, a restore and a SIAP file (a long one, and a short
// one once the disk is full) written where a small file system has no room
// for them each say "No queda espacio en el disco." (the SIAP file naming
// itself) and leave nothing partial; the database the restore would replace
// stays. The small file
// system is mounted in a mount namespace of the child's own (unshare); a
// system that allows none skips the test.
TEST(DiscoLleno, EveryWriterNamesTheFullDiskAndLeavesNothingPartial) {
    prueba::Carpeta carpeta;
    const QString origen = carpeta.Ruta(QStringLiteral("grande.mdb")), respaldo = carpeta.Ruta(QStringLiteral("grande.mdb.zip"));
    QByteArray azar(400 * 1024, Qt::Uninitialized);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(azar.data()), azar.size() / 4);
    Escribir(origen, azar);
    qolta::ErrorCompresion error;
    ASSERT_TRUE(qolta::ZCompressFile(origen, respaldo, 9, true, error));
    const QString disco = carpeta.Ruta(QStringLiteral("disco"));
    QDir().mkpath(disco);

    QProcess hijo;
    hijo.start(QStringLiteral("unshare"),
               {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                QStringLiteral("mount -t tmpfs -o size=128k tmpfs \"$1\" || exit 77; exec \"$2\" \"$1\" \"$3\" \"$4\""), QStringLiteral("sh"), disco,
                QStringLiteral(QOLTA_ESCRIBIR_SIN_ESPACIO), origen, respaldo});
    ASSERT_TRUE(hijo.waitForFinished(120000));
    if (hijo.exitStatus() != QProcess::NormalExit || hijo.exitCode() != 0) {
        const QByteArray salida = hijo.readAllStandardError();
        if (hijo.exitCode() == 77 || salida.contains("unshare")) GTEST_SKIP() << "no mount namespace here: " << salida.toStdString();
        FAIL() << salida.toStdString();
    }
    const QStringList lineas = QString::fromUtf8(hijo.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString lleno = QStringLiteral("|61|No queda espacio en el disco.");
    // A SIAP file names itself.
    const QString siapLleno = QStringLiteral("|61|No se pudo escribir '%1/%2': no queda espacio en el disco.");
    EXPECT_EQ(lineas, QStringList({QStringLiteral("respaldo") + lleno, QStringLiteral("restauracion") + lleno,
                                   QStringLiteral("siap") + siapLleno.arg(disco, QStringLiteral("percepciones.txt")),
                                   QStringLiteral("siap corto") + siapLleno.arg(disco, QStringLiteral("corto.txt")),
                                   QStringLiteral("base|base anterior"), QStringLiteral("archivos|base.mdb")}));
}

}  // namespace
