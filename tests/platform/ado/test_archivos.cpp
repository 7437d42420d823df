// Database files that are damaged or no database at all are refused at the
// open, and nothing is written into them; the files and folders made for
// databases are their owner's alone, and copies never replace a file.
#include "ado/archivos.h"
#include "ado/catalog.h"
#include "ado/connection.h"
#include "base_prueba.h"
#include "com/errors.h"
#include "support/error_de.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <optional>

namespace {

void Escribir(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A database of the small schema spoiled in one way, under each password.
struct Dano {
    const char* nombre;
    std::function<QByteArray(const QByteArray&)> aplicar;
    bool alAbrir;  // refused by the open itself; otherwise by the integrity check
};

class ArchivoDanado : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(ArchivoDanado, SeRechazaYNoSeEscribe) {
    const QString clave = QString::fromUtf8(GetParam());
    const Dano danos[] = {
        {"vacío", [](const QByteArray&) { return QByteArray(); }, true},
        {"cortado a la mitad", [](const QByteArray& b) { return b.left(b.size() / 2 / 1024 * 1024); }, true},
        {"cortado dentro de la última página", [](const QByteArray& b) { return b.left(b.size() - 100); }, true},
        {"cortado dentro de la primera página", [](const QByteArray& b) { return b.left(100); }, true},
        {"texto", [](const QByteArray&) { return QByteArray("esto no es una base de datos\n"); }, true},
        {"páginas de más al final", [](const QByteArray& b) { return b + QByteArray(8192, '\x5A'); }, true},
        {"páginas pisadas en el medio",
         [](const QByteArray& b) {
             QByteArray c = b;
             const qsizetype desde = c.size() / 2;
             for (qsizetype i = desde; i < desde + 1024 && i < c.size(); ++i) c[i] = char(0x5A ^ i);
             return c;
         },
         false},
    };
    prueba::Carpeta carpeta;
    const QString original = carpeta.Ruta(QStringLiteral("original.mdb"));
    {
        auto cn = prueba::NuevaBase(original, clave);
        for (const QString& s : prueba::EsquemaChico()) cn->Execute(s);
        // Enough rows for pages that the first ones do not reach.
        cn->BeginTrans();
        for (int i = 0; i < 300; ++i)
            cn->Execute(QStringLiteral("INSERT INTO Tasas (Descripcion,Alicuota) VALUES ('Tasa %1 con un nombre largo',%1)").arg(i));
        cn->CommitTrans();
        ado::CheckIntegrity(*cn);  // the file before the damage is sound
    }
    const QByteArray sano = Leer(original);
    for (const Dano& d : danos) {
        SCOPED_TRACE(d.nombre);
        const QString ruta = carpeta.Ruta(QStringLiteral("danada.mdb"));
        Escribir(ruta, d.aplicar(sano));
        const QByteArray antes = prueba::SumaDeArchivo(ruta);

        const com::Error e = prueba::ErrorDe([&] {
            auto cn = prueba::AbrirBase(ruta, clave);
            EXPECT_FALSE(d.alAbrir) << "opened";
            ado::CheckIntegrity(*cn);
        }).value();
        EXPECT_EQ(e.Number(), com::err::DatabaseDamaged) << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains(ruta));
        EXPECT_TRUE(e.Description().contains(QStringLiteral("dañado")));
        EXPECT_EQ(prueba::SumaDeArchivo(ruta), antes);
        EXPECT_FALSE(QFileInfo::exists(ruta + QStringLiteral("-journal")));
        QFile::remove(ruta);
    }
}

// A page damaged deep inside is not looked for at the open (that would read
// the whole file): the file opens and reads where it is sound, and the first
// read that meets the damage refuses it with the same error, naming the
// file; a transaction that met it writes nothing.
TEST_P(ArchivoDanado, ElDanoProfundoLoRechazaLaPrimeraLecturaQueLoEncuentra) {
    const QString clave = QString::fromUtf8(GetParam());
    prueba::Carpeta carpeta;
    const QString ruta = carpeta.Ruta(QStringLiteral("profunda.mdb"));
    {
        auto cn = prueba::NuevaBase(ruta, clave);
        for (const QString& s : prueba::EsquemaChico()) cn->Execute(s);
        cn->Execute(QStringLiteral("INSERT INTO Tasas (Descripcion,Alicuota) VALUES ('General',21)"));
        // The vouchers come last, so the file's last pages are theirs.
        cn->BeginTrans();
        for (int i = 0; i < 3000; ++i)
            cn->Execute(QStringLiteral("INSERT INTO FacturasCompras (IdComprobante,Fecha,NroComprobante,IdProveedor,Periodo) "
                                       "VALUES (1,#2024/03/01#,'A0001%1',5,'03-2024')")
                            .arg(i, 8, 10, QLatin1Char('0')));
        cn->CommitTrans();
    }
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // A whole page (of any size the engine uses) three quarters in.
        const qint64 desde = f.size() * 3 / 4 / 4096 * 4096;
        ASSERT_TRUE(f.seek(desde));
        QByteArray basura(4096, '\0');
        for (int i = 0; i < basura.size(); ++i) basura[i] = char(0x5A ^ i);
        f.write(basura);
    }
    const QByteArray antes = prueba::SumaDeArchivo(ruta);

    auto cn = prueba::AbrirBase(ruta, clave);
    const QString tasas = prueba::Filas(*cn, QStringLiteral("SELECT Descripcion FROM Tasas"));
    EXPECT_TRUE(tasas.contains(QStringLiteral("General")));
    const auto esElDano = [&](const std::optional<com::Error>& e) {
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->Number(), com::err::DatabaseDamaged) << e->Description().toStdString();
        EXPECT_TRUE(e->Description().contains(ruta));
        EXPECT_TRUE(e->Description().contains(QStringLiteral("dañado")));
    };
    esElDano(prueba::ErrorDe([&] { prueba::Filas(*cn, QStringLiteral("SELECT * FROM FacturasCompras")); }));
    esElDano(prueba::ErrorDe([&] {
        ado::Transaccion t(*cn);
        cn->Execute(QStringLiteral("INSERT INTO Tasas (Descripcion,Alicuota) VALUES ('Reducida',10.5)"));
        cn->Execute(QStringLiteral("UPDATE FacturasCompras SET Periodo='04-2024'"));
        t.Commit();
    }));
    EXPECT_EQ(prueba::Filas(*cn, QStringLiteral("SELECT Descripcion FROM Tasas")), tasas);
    cn->Close();
    EXPECT_EQ(prueba::SumaDeArchivo(ruta), antes);
    EXPECT_FALSE(QFileInfo::exists(ruta + QStringLiteral("-journal")));
}

INSTANTIATE_TEST_SUITE_P(Claves, ArchivoDanado, ::testing::Values("", "s3cr3t"));

TEST(CabeceraDanada, LaClaveVaciaNoLaAbreYOtraClaveEsLaQueNoCorresponde) {
    prueba::Carpeta carpeta;
    const QString ruta = carpeta.Ruta(QStringLiteral("cabecera.mdb"));
    Escribir(ruta, QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\xFF'));
    const QByteArray antes = prueba::SumaDeArchivo(ruta);
    EXPECT_EQ(prueba::ErrorDe([&] { prueba::AbrirBase(ruta); }).value().Number(), com::err::DatabaseDamaged);
    // Under a password it may be a database with none: the password is what does not fit.
    EXPECT_EQ(prueba::ErrorDe([&] { prueba::AbrirBase(ruta, QStringLiteral("s3cr3t")); }).value().Number(), com::err::DB_SEC_E_AUTH_FAILED);
    EXPECT_EQ(prueba::SumaDeArchivo(ruta), antes);
}

TEST(ArchivosPrivados, SoloElDuenoLeeLoQueSeCreaParaUnaBase) {
    prueba::Carpeta carpeta;
    const QString carpetaBases = carpeta.Ruta(QStringLiteral("bases"));
    ASSERT_TRUE(ado::MakePrivateFolder(carpetaBases));
    EXPECT_EQ(prueba::PermisosDe(carpetaBases), 0700);
    EXPECT_TRUE(ado::MakePrivateFolder(carpetaBases));  // one that is there is fine
    EXPECT_FALSE(ado::MakePrivateFolder(carpeta.Ruta(QStringLiteral("no/hay"))));

    // A new database, a copy of it and its compacted copy; the source of the
    // copy readable by all, as a file from elsewhere may be.
    const QString base = carpeta.Ruta(QStringLiteral("bases/nueva.mdb"));
    prueba::NuevaBase(base, QStringLiteral("s3cr3t"))->Execute(QStringLiteral("CREATE TABLE t (a INTEGER)"));
    EXPECT_EQ(prueba::PermisosDe(base), 0600);
    ASSERT_TRUE(QFile::setPermissions(base, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ReadOther));
    const QString copia = carpeta.Ruta(QStringLiteral("bases/copia.mdb"));
    ado::CopyPrivateFile(base, copia);
    EXPECT_EQ(prueba::PermisosDe(copia), 0600);
    EXPECT_EQ(Leer(copia), Leer(base));
    const QString compactada = carpeta.Ruta(QStringLiteral("bases/compactada.mdb"));
    ado::CompactDatabase(base, compactada, QStringLiteral("s3cr3t"));
    EXPECT_EQ(prueba::PermisosDe(compactada), 0600);
}

TEST(ArchivosPrivados, CopiasYNombresNuncaReemplazanUnArchivo) {
    prueba::Carpeta carpeta;
    const QString origen = carpeta.Ruta(QStringLiteral("origen"));
    const QString ocupado = carpeta.Ruta(QStringLiteral("ocupado"));
    Escribir(origen, "datos");
    Escribir(ocupado, "ajeno");
    EXPECT_EQ(prueba::ErrorDe([&] { ado::CopyPrivateFile(origen, ocupado); }).value().Number(), com::err::FileAlreadyExists);
    EXPECT_EQ(prueba::ErrorDe([&] { ado::CopyPrivateFile(carpeta.Ruta(QStringLiteral("falta")), carpeta.Ruta(QStringLiteral("x"))); }).value().Number(),
              com::err::PathFileAccessError);
    EXPECT_FALSE(QFileInfo::exists(carpeta.Ruta(QStringLiteral("x"))));
    EXPECT_FALSE(ado::RenameNoReplace(origen, ocupado));
    EXPECT_EQ(Leer(ocupado), QByteArray("ajeno"));
    EXPECT_EQ(Leer(origen), QByteArray("datos"));
    EXPECT_TRUE(ado::RenameNoReplace(origen, carpeta.Ruta(QStringLiteral("libre"))));
    EXPECT_FALSE(QFileInfo::exists(origen));
    EXPECT_EQ(Leer(carpeta.Ruta(QStringLiteral("libre"))), QByteArray("datos"));
}
