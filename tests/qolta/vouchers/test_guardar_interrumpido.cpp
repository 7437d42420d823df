// A process storing vouchers in a loop, killed while it goes on storing once it
// has reported a random number of committed vouchers: after each kill the
// company database opens, passes SQLite's integrity check, keeps every voucher
// that was reported committed, and holds every voucher whole (a header with all
// three of its amount rows) or not at all (no header without its rows, no row
// without its header).
#include "ado/connection.h"
#include "ado/funciones.h"
#include "ado/recordset.h"
#include "shell/esquema.h"
#include "support/fixtures.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

com::Variant Primero(ado::Connection& cn, const QString& sql) {
    ado::Recordset rs = cn.Execute(sql);
    return rs(0).Value();
}
long Numero(ado::Connection& cn, const QString& sql) { return Primero(cn, sql).CLng(); }

// How long a child may take to report its next voucher: a bound for a stuck
// child, not a pace; a slow build only waits longer.
constexpr int kEsperaMaxima = 120000;

// Reads the child's lines until it has reported `cuantos` committed vouchers;
// false when it stopped or went silent first.
bool EsperarGuardados(QProcess& hijo, int cuantos) {
    int vistos = 0;
    while (vistos < cuantos) {
        while (vistos < cuantos && hijo.canReadLine()) {
            hijo.readLine();
            ++vistos;
        }
        if (vistos < cuantos && !hijo.waitForReadyRead(kEsperaMaxima))
            return false;
    }
    return true;
}

// The checks after a kill; the number of vouchers stored so far.
long Verificar(const QString& ruta) {
    // SQLite's own check, on a connection of its own that knows the text
    // columns' collation.
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ado::detail::RegisterJetFunctions(db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
    sqlite3_finalize(st);
    sqlite3_close(db);

    ado::Connection cn;
    cn.Open(ruta);
    EXPECT_EQ(Numero(cn, QStringLiteral("SELECT count(*) FROM FacturasCompras f WHERE (SELECT count(*) FROM ImportesCompras i "
                                        "WHERE i.IdFacturaCompra=f.IdFacturaCompra)<>3")),
              0)
        << "vouchers without all their rows";
    EXPECT_EQ(Numero(cn, QStringLiteral("SELECT count(*) FROM ImportesCompras i WHERE NOT EXISTS (SELECT 1 FROM FacturasCompras f "
                                        "WHERE f.IdFacturaCompra=i.IdFacturaCompra)")),
              0)
        << "rows without their voucher";
    const long vouchers = Numero(cn, QStringLiteral("SELECT count(*) FROM FacturasCompras"));
    cn.Close();
    return vouchers;
}

TEST(GuardadoInterrumpido, UnComprobanteQuedaEnteroONoQueda) {
    prueba::Carpeta carpeta;
    const QString ruta = carpeta.Ruta(QStringLiteral("empresa.mdb"));
    qolta::esquema::CrearPlantilla(ruta, QString());

    // Left to finish, the loop stores what it was asked for.
    QProcess completo;
    completo.start(QStringLiteral(QOLTA_GUARDAR_EN_BUCLE), {ruta, QStringLiteral("5")});
    ASSERT_TRUE(completo.waitForFinished(kEsperaMaxima));
    ASSERT_EQ(completo.exitCode(), 0) << completo.readAllStandardError().toStdString();
    ASSERT_EQ(Verificar(ruta), 5);

    long antes = 5;
    for (int vez = 0; vez < 30; ++vez) {
        SCOPED_TRACE(vez);
        QProcess hijo;
        hijo.start(QStringLiteral(QOLTA_GUARDAR_EN_BUCLE), {ruta});
        ASSERT_TRUE(hijo.waitForStarted(kEsperaMaxima));
        // The child is past that many commits and busy with the next save.
        const int reportados = QRandomGenerator::global()->bounded(1, 4);
        ASSERT_TRUE(EsperarGuardados(hijo, reportados)) << hijo.readAllStandardError().toStdString();
        hijo.kill();  // SIGKILL: no handler runs, no rollback, no close
        ASSERT_TRUE(hijo.waitForFinished(kEsperaMaxima));
        const long ahora = Verificar(ruta);
        EXPECT_GE(ahora, antes + reportados) << "a committed voucher was lost";
        antes = ahora;
    }
}

// The disk fills up under the loop: the save that finds no room says so,
// naming the company's file, and the process ends with its error status, the company still open, without a
// crash on the way out. The small file system is mounted in a mount
// namespace of the child's own (unshare); a system that allows none skips
// the test.
TEST(GuardadoInterrumpido, UnDiscoLlenoTerminaConSuError) {
    prueba::Carpeta carpeta;
    const QString plantilla = carpeta.Ruta(QStringLiteral("empresa.mdb"));
    qolta::esquema::CrearPlantilla(plantilla, QString());
    const QString disco = carpeta.Ruta(QStringLiteral("disco"));
    QDir().mkpath(disco);
    // Room for the company and a few dozen vouchers.
    const qint64 kib = QFileInfo(plantilla).size() / 1024 + 64;

    QProcess hijo;
    hijo.start(QStringLiteral("unshare"),
               {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                QStringLiteral("mount -t tmpfs -o size=\"$1\"k tmpfs \"$2\" || exit 77; cp \"$3\" \"$2/empresa.mdb\" && "
                               "exec \"$4\" \"$2/empresa.mdb\""),
                QStringLiteral("sh"), QString::number(kib), disco, plantilla, QStringLiteral(QOLTA_GUARDAR_EN_BUCLE)});
    ASSERT_TRUE(hijo.waitForFinished(kEsperaMaxima));
    const QString error = QString::fromLocal8Bit(hijo.readAllStandardError());
    if (hijo.exitCode() == 77 || error.contains(QLatin1String("unshare"))) GTEST_SKIP() << "no mount namespace here: " << error.toStdString();
    EXPECT_EQ(hijo.exitStatus(), QProcess::NormalExit) << error.toStdString();
    EXPECT_EQ(hijo.exitCode(), 1) << error.toStdString();
    EXPECT_TRUE(hijo.readAllStandardOutput().startsWith("1\n"));
    // The full disk as such, naming the company's file.
    EXPECT_EQ(error, QStringLiteral("61 No se pudo escribir '%1/empresa.mdb': no queda espacio en el disco.\n").arg(disco));
}

}  // namespace
