// Two programs on one folder: a database open in one program cannot be taken
// for itself by another (compaction, restore), nor opened while another has
// taken it; the program's own connections never stand in its way; a killed
// program blocks nothing; lock files are their owner's and do not stay.
#include "ado/bloqueos.h"
#include "ado/catalog.h"
#include "ado/connection.h"
#include "com/errors.h"
#include "support/fixtures.h"
#include "support/otroprograma.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using prueba::IntentoExclusivo;
using prueba::NumeroDeError;
using prueba::OtroPrograma;

class Bloqueos : public ::testing::Test {
protected:
    void SetUp() override {
        ruta = carpeta.Ruta(QStringLiteral("empresa.mdb"));
        auto cn = prueba::NuevaBase(ruta);
        cn->Execute(QStringLiteral("CREATE TABLE t (n LONG)"));
        cn->Execute(QStringLiteral("INSERT INTO t VALUES (1)"));
    }
    // The folder's files, sorted.
    QStringList Archivos() const { return QDir(carpeta.Raiz()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    prueba::Carpeta carpeta;
    QString ruta;
};

TEST_F(Bloqueos, UnaBaseAbiertaEnOtroProgramaNoSeTomaNiSeCompacta) {
    OtroPrograma otro;
    ASSERT_EQ(otro.Tener(QStringLiteral("abierta"), ruta), QStringLiteral("listo"));
    const QByteArray antes = prueba::SumaDeArchivo(ruta);

    EXPECT_EQ(NumeroDeError([&] { ado::DatabaseLock::Exclusive(ruta); }), ado::kFileInUse);
    const QString copia = carpeta.Ruta(QStringLiteral("copia.mdb"));
    EXPECT_EQ(NumeroDeError([&] { ado::CompactDatabase(ruta, copia, QString()); }), ado::kFileInUse);
    EXPECT_FALSE(QFileInfo::exists(copia));
    EXPECT_EQ(prueba::SumaDeArchivo(ruta), antes);
    // Shared holds of two programs stand together.
    EXPECT_EQ(prueba::AbrirBase(ruta)->State(), ado::adStateOpen);

    // Closed there, the file is free while that program goes on running.
    ASSERT_TRUE(otro.Soltar());
    ado::DatabaseLock exclusiva = ado::DatabaseLock::Exclusive(ruta);
    EXPECT_TRUE(exclusiva.Holds());
}

TEST_F(Bloqueos, UnProgramaMatadoNoBloquea) {
    for (const char* modo : {"abierta", "exclusiva"}) {
        SCOPED_TRACE(modo);
        OtroPrograma otro;
        ASSERT_EQ(otro.Tener(QLatin1String(modo), ruta), QStringLiteral("listo"));
        otro.Matar();
        // Its lock file stays behind, and is no obstacle.
        EXPECT_TRUE(QFileInfo::exists(ado::LockFilePath(ruta)));
        {
            auto cn = prueba::AbrirBase(ruta);
            ado::DatabaseLock exclusiva = ado::DatabaseLock::Exclusive(ruta);
            ASSERT_TRUE(exclusiva.Holds());
        }
        ado::CompactDatabase(ruta, carpeta.Ruta(QStringLiteral("copia.mdb")), QString());
        EXPECT_EQ(Archivos(), QStringList({QStringLiteral("copia.mdb"), QStringLiteral("empresa.mdb")}));
        QFile::remove(carpeta.Ruta(QStringLiteral("copia.mdb")));
    }
}

TEST_F(Bloqueos, UnaBaseTomadaPorOtroProgramaNoSeAbreHastaQueLaSuelta) {
    OtroPrograma otro;
    ASSERT_EQ(otro.Tener(QStringLiteral("exclusiva"), ruta), QStringLiteral("listo"));
    ado::Connection cn;
    cn.SetCommandTimeout(0);
    EXPECT_EQ(NumeroDeError([&] { cn.Open(ruta); }), ado::kFileInUse);
    EXPECT_EQ(cn.State(), ado::adStateClosed);
    ASSERT_TRUE(otro.Soltar());
    cn.Open(ruta);
    EXPECT_EQ(cn.Execute(QStringLiteral("SELECT n FROM t"))(0).Value().CLng(), 1);
}

// The program's own connections (reports, lookups) never refuse its own
// exclusive work; while it holds the file, its own connections open, and
// when it lets go they keep the file from other programs.
TEST_F(Bloqueos, LasConexionesDelProgramaNoLoDetienen) {
    auto una = prueba::AbrirBase(ruta);
    // The same file under another spelling of its path.
    auto otra = prueba::AbrirBase(carpeta.Raiz() + QStringLiteral("/./empresa.mdb"));
    {
        ado::DatabaseLock exclusiva = ado::DatabaseLock::Exclusive(ruta);
        ASSERT_TRUE(exclusiva.Holds());
        ado::DatabaseLock anidada = ado::DatabaseLock::Exclusive(ruta);
        EXPECT_EQ(prueba::AbrirBase(ruta)->State(), ado::adStateOpen);
        EXPECT_EQ(IntentoExclusivo(ruta), QStringLiteral("en uso"));
    }
    EXPECT_EQ(IntentoExclusivo(ruta), QStringLiteral("en uso"));
    una->Close();
    EXPECT_EQ(IntentoExclusivo(ruta), QStringLiteral("en uso"));
    otra->Close();
    EXPECT_EQ(IntentoExclusivo(ruta), QStringLiteral("listo"));
}

TEST_F(Bloqueos, ElArchivoDeBloqueoEsDelDuenoYSeVaConLaUltimaConexion) {
    const QString bloqueo = ado::LockFilePath(ruta);
    EXPECT_EQ(bloqueo, ruta + QStringLiteral(".lock"));
    EXPECT_FALSE(QFileInfo::exists(bloqueo));
    {
        auto cn = prueba::AbrirBase(ruta);
        EXPECT_EQ(prueba::PermisosDe(bloqueo), 0600);
        OtroPrograma otro;
        ASSERT_EQ(otro.Tener(QStringLiteral("abierta"), ruta), QStringLiteral("listo"));
        cn->Close();
        // Still open in the other program.
        EXPECT_TRUE(QFileInfo::exists(bloqueo));
        EXPECT_EQ(IntentoExclusivo(ruta), QStringLiteral("en uso"));
        ASSERT_TRUE(otro.Soltar());
        EXPECT_FALSE(QFileInfo::exists(bloqueo));
    }
    EXPECT_EQ(Archivos(), QStringList({QStringLiteral("empresa.mdb")}));
    // A folder that is not there holds nothing anyone could have open.
    EXPECT_FALSE(ado::DatabaseLock::Exclusive(carpeta.Ruta(QStringLiteral("no/hay.mdb"))).Holds());
}

}  // namespace
