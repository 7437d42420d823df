// A database copied as one state of it, and the whole check of a file.
#include "ado/copia.h"
#include "ado/archivos.h"
#include "ado/connection.h"
#include "com/errors.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {

using prueba::NumeroDeError;

class Copia : public ::testing::Test {
protected:
    void SetUp() override {
        ruta = carpeta.Ruta(QStringLiteral("empresa.mdb"));
        auto cn = prueba::NuevaBase(ruta, clave);
        cn->Execute(QStringLiteral("CREATE TABLE t (n LONG, texto TEXT(50))"));
        cn->Execute(QStringLiteral("CREATE INDEX t_texto ON t (texto)"));
        cn->BeginTrans();
        for (int i = 0; i < 3000; ++i) cn->Execute(QStringLiteral("INSERT INTO t VALUES (%1, 'fila número %1')").arg(i));
        cn->CommitTrans();
    }
    QByteArray Bytes(const QString& r) const {
        QFile f(r);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    prueba::Carpeta carpeta;
    const QString clave = QStringLiteral("clave de prueba");
    QString ruta;
};

// The copy is the file's bytes, its owner's alone, and opens under the
// password; it stands beside a connection of the program's own, which it
// leaves working.
TEST_F(Copia, EsElArchivoByteAByteYSoloDeSuDueno) {
    auto abierta = prueba::AbrirBase(ruta, clave);
    const QString copia = carpeta.Ruta(QStringLiteral("copia.mdb"));
    ado::CopyDatabaseFile(ruta, clave, copia, 5);
    EXPECT_EQ(Bytes(copia), Bytes(ruta));
    EXPECT_EQ(prueba::PermisosDe(copia), 0600);
    EXPECT_NO_THROW(ado::CheckDatabaseFile(copia, clave));
    EXPECT_EQ(prueba::Filas(*prueba::AbrirBase(copia, clave), QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("3000"));
    abierta->Execute(QStringLiteral("INSERT INTO t VALUES (-1, 'después')"));
    EXPECT_EQ(prueba::Filas(*abierta, QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("3001"));
    EXPECT_FALSE(QFileInfo::exists(copia + QStringLiteral(".lock")));
}

// What cannot be copied leaves no copy, and a copy never replaces a file.
TEST_F(Copia, LoQueNoSeCopiaNoDejaNada) {
    const QString copia = carpeta.Ruta(QStringLiteral("copia.mdb"));
    const struct {
        const char* caso;
        QString origen, clave;
        int numero;
    } casos[] = {
        {"no existe", carpeta.Ruta(QStringLiteral("falta.mdb")), clave, int(com::err::E_FAIL)},
        {"otra contraseña", ruta, QStringLiteral("otra"), int(com::err::DB_SEC_E_AUTH_FAILED)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(NumeroDeError([&] { ado::CopyDatabaseFile(c.origen, c.clave, copia, 5); }), c.numero);
        EXPECT_FALSE(QFileInfo::exists(copia));
    }
    QFile f(copia);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ya estaba");
    f.close();
    EXPECT_EQ(NumeroDeError([&] { ado::CopyDatabaseFile(ruta, clave, copia, 5); }), com::err::FileAlreadyExists);
    EXPECT_EQ(Bytes(copia), QByteArray("ya estaba"));
}

// Damage deep in a file, past what opening it reads, is found by the whole
// check only; a sound file passes it.
TEST_F(Copia, ElChequeoEnteroEncuentraElDanoQueLaAperturaNoVe) {
    const QString plana = carpeta.Ruta(QStringLiteral("plana.mdb"));
    {
        auto cn = prueba::NuevaBase(plana);
        cn->Execute(QStringLiteral("CREATE TABLE t (n LONG, texto TEXT(50))"));
        cn->BeginTrans();
        for (int i = 0; i < 3000; ++i) cn->Execute(QStringLiteral("INSERT INTO t VALUES (%1, 'fila número %1')").arg(i));
        cn->CommitTrans();
    }
    EXPECT_NO_THROW(ado::CheckDatabaseFile(plana, QString()));
    prueba::DanarUltimaPagina(plana);
    EXPECT_NO_THROW(prueba::AbrirBase(plana)->Close());
    EXPECT_EQ(NumeroDeError([&] { ado::CheckDatabaseFile(plana, QString()); }), com::err::DatabaseDamaged);
    // The check holds the file as a reader does, and lets go.
    EXPECT_FALSE(QFileInfo::exists(plana + QStringLiteral(".lock")));
}

// A copy into a file without a name is the file's bytes and checks whole
// through its descriptor's path, damage included; its folder never shows it,
// nor a lock file of it.
TEST_F(Copia, UnaCopiaSinNombreSeRevisaYNoDejaNadaEnSuCarpeta) {
    const QString destino = carpeta.Ruta(QStringLiteral("destino"));
    ASSERT_TRUE(QDir().mkpath(destino));
    auto entradas = [&] { return QDir(destino).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot); };
    const int fd = ado::OpenUnnamedFile(destino);
    ASSERT_GE(fd, 0);
    ado::CopyDatabaseFile(ruta, clave, fd, destino, 5);
    const QString copia = ado::DescriptorPath(fd);
    EXPECT_EQ(Bytes(copia), Bytes(ruta));
    EXPECT_NO_THROW(ado::CheckDatabaseFile(copia, clave));
    EXPECT_EQ(entradas(), QStringList());
    // Damage deep inside, where opening it does not look.
    ASSERT_EQ(::pwrite(fd, "dañada", 7, QFileInfo(ruta).size() - 4096 + 100), 7);
    EXPECT_NE(NumeroDeError([&] { ado::CheckDatabaseFile(copia, clave); }), 0);
    ::close(fd);
    EXPECT_EQ(entradas(), QStringList());
}

}  // namespace
