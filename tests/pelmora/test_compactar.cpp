// Compactar: the caller's folder gets its backslash, the library's own errors
// and sources, a smaller file under the old name, a failed replacement that
// leaves the source as it was, the copies of compactions cut short, and a
// database that another program has open.
#include "ado/bloqueos.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "com/sistema.h"
#include "pelmora/compactar.h"
#include "support/fixtures.h"
#include "support/otroprograma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>

using pelmora::Compactar;

namespace {

QString BaseConBorrados(const prueba::Carpeta& carpeta, const QString& clave) {
    const QString ruta = carpeta.Ruta(QStringLiteral("empresa.mdb"));
    auto cn = prueba::NuevaBase(ruta, clave);
    cn->Execute(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, texto TEXT(200))"));
    cn->BeginTrans();
    for (int i = 0; i < 3000; ++i)
        cn->Execute(QStringLiteral("INSERT INTO t VALUES (%1,'%2')").arg(i).arg(QString(150, QLatin1Char('x'))));
    cn->CommitTrans();
    cn->Execute(QStringLiteral("DELETE * FROM t WHERE id>=10"));
    cn->Close();
    return ruta;
}

int Filas(const QString& ruta, const QString& clave) {
    auto cn = prueba::AbrirBase(ruta, clave);
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT count(*) FROM t"), *cn);
    return rs(0).Value().CLng();
}

// The system refuses the rename of the copy.
class CompactarQueNoPuedeRenombrar : public Compactar {
protected:
    void Reemplazar(const QString& copia, const QString&) override { com::RaiseSistema(EROFS, copia); }
};

}  // namespace

TEST(Compactar, AchicaLaBaseBajoSuNombreYConSuClave) {
    prueba::Carpeta carpeta;
    const QString ruta = BaseConBorrados(carpeta, QStringLiteral("clave"));
    const qint64 antes = QFileInfo(ruta).size();
    auto c = com::CreateObject<Compactar>(Compactar::kClassId);
    QString camino = carpeta.Raiz();
    c->CompactarBaseDeDatosMDB(camino, QStringLiteral("empresa.mdb"), QStringLiteral("clave"));
    EXPECT_TRUE(camino.endsWith(QLatin1Char('\\')));
    EXPECT_LT(QFileInfo(ruta).size(), antes);
    EXPECT_EQ(Filas(ruta, QStringLiteral("clave")), 10);
    EXPECT_EQ(QDir(carpeta.Raiz()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("empresa.mdb")});
}

TEST(Compactar, SiElReemplazoFallaLaBaseQuedaComoEstaba) {
    prueba::Carpeta carpeta;
    const QString ruta = BaseConBorrados(carpeta, QString());
    const qint64 antes = QFileInfo(ruta).size();
    CompactarQueNoPuedeRenombrar c;
    QString camino = carpeta.Raiz() + QLatin1Char('\\');
    try {
        c.CompactarBaseDeDatosMDB(camino, QStringLiteral("empresa.mdb"));
        FAIL();
    } catch (const com::Error& e) {
        // Told of the database, never of its copy, and that it stayed.
        EXPECT_EQ(e.Number(), com::err::PermissionDenied);
        EXPECT_EQ(e.Description(), QStringLiteral("No se pudo compactar '%1': el disco o la carpeta es de sólo lectura. "
                                                  "La base de datos quedó como estaba antes de compactar.")
                                       .arg(ruta));
        EXPECT_TRUE(e.Source().startsWith(QStringLiteral("Pelmora_Compactar ")));
    }
    EXPECT_EQ(QFileInfo(ruta).size(), antes);
    EXPECT_EQ(Filas(ruta, QString()), 10);
    EXPECT_EQ(QDir(carpeta.Raiz()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("empresa.mdb")});
}

TEST(Compactar, ErroresPropios) {
    prueba::Carpeta carpeta;
    struct Caso {
        QString camino;
        QString nombre;
        const char* descripcion;
        QString caminoDespues;  // the caller's folder text after the failure
    };
    // Empty arguments leave the folder text as it was; a missing file is
    // looked for once the backslash is in place.
    const Caso casos[] = {
        {QString(), QStringLiteral("x.mdb"), "No se ha especificado el camino o el nombre de la base de datos", QString()},
        {carpeta.Raiz(), QString(), "No se ha especificado el camino o el nombre de la base de datos", carpeta.Raiz()},
        {QString(), QString(), "No se ha especificado el camino o el nombre de la base de datos", QString()},
        {carpeta.Raiz(), QStringLiteral("noexiste.mdb"), "No se ha encontrado la base de datos en el camino especificado",
         carpeta.Raiz() + QLatin1Char('\\')},
    };
    for (const Caso& caso : casos) {
        Compactar c;
        QString camino = caso.camino;
        try {
            c.CompactarBaseDeDatosMDB(camino, caso.nombre);
            ADD_FAILURE();
        } catch (const com::Error& e) {
            EXPECT_EQ(e.Number(), -2147218892);
            EXPECT_EQ(e.Description(), QString::fromUtf8(caso.descripcion));
            EXPECT_EQ(e.Source(), QStringLiteral("Pelmora_Compactar Pelmora_Compactar"));
        }
        EXPECT_EQ(camino, caso.caminoDespues) << caso.nombre.toStdString();
    }
    EXPECT_TRUE(QDir(carpeta.Raiz()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // A wrong password leaves the file untouched.
    const QString ruta = BaseConBorrados(carpeta, QStringLiteral("buena"));
    Compactar c;
    QString camino = carpeta.Raiz();
    EXPECT_THROW(c.CompactarBaseDeDatosMDB(camino, QStringLiteral("empresa.mdb"), QStringLiteral("mala")), com::Error);
    EXPECT_EQ(Filas(ruta, QStringLiteral("buena")), 10);
}

namespace {

// What a compaction killed half-way leaves beside the database: its copy, the
// copy's journal and the copy's lock file.
QStringList DejarRestos(const prueba::Carpeta& carpeta, const QString& base) {
    QStringList restos;
    for (const char* id : {"0b7e3a52-6f1d-4c2e-9a8b-1c2d3e4f5a6b", "9c1d2e3f-4a5b-4c6d-8e7f-a0b1c2d3e4f5"})
        for (const char* sufijo : {"", "-journal", ".lock"}) {
            const QString nombre = QStringLiteral(".%1.%2.compactando%3").arg(base, QLatin1String(id), QLatin1String(sufijo));
            QFile f(carpeta.Ruta(nombre));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("copia de los datos");
            restos << nombre;
        }
    return restos;
}

QStringList Archivos(const prueba::Carpeta& carpeta) {
    return QDir(carpeta.Raiz()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}  // namespace

TEST(Compactar, LosRestosDeUnaCompactacionCortadaSeVanAntesDeLaSiguiente) {
    prueba::Carpeta carpeta;
    const QString ruta = BaseConBorrados(carpeta, QString());
    DejarRestos(carpeta, QStringLiteral("empresa.mdb"));
    const QStringList deOtra = DejarRestos(carpeta, QStringLiteral("otra.mdb"));
    auto c = com::CreateObject<Compactar>(Compactar::kClassId);
    QString camino = carpeta.Raiz();
    c->CompactarBaseDeDatosMDB(camino, QStringLiteral("empresa.mdb"));
    EXPECT_EQ(Filas(ruta, QString()), 10);
    EXPECT_EQ(prueba::PermisosDe(ruta), 0600);
    // Another database's leftovers are that database's matter.
    EXPECT_EQ(Archivos(carpeta), QStringList(deOtra) << QStringLiteral("empresa.mdb"));
}

// A damaged database is not compacted, and its leftovers, perhaps the only
// whole copy of its data, stay.
TEST(Compactar, UnaBaseDanadaNoSeCompactaYConservaSusRestos) {
    prueba::Carpeta carpeta;
    const QString ruta = BaseConBorrados(carpeta, QString());
    ASSERT_TRUE(QFile::resize(ruta, QFileInfo(ruta).size() / 2));
    const QByteArray antes = prueba::SumaDeArchivo(ruta);
    const QStringList restos = DejarRestos(carpeta, QStringLiteral("empresa.mdb"));
    auto c = com::CreateObject<Compactar>(Compactar::kClassId);
    QString camino = carpeta.Raiz();
    EXPECT_EQ(prueba::NumeroDeError([&] { c->CompactarBaseDeDatosMDB(camino, QStringLiteral("empresa.mdb")); }), com::err::DatabaseDamaged);
    EXPECT_EQ(prueba::SumaDeArchivo(ruta), antes);
    EXPECT_EQ(Archivos(carpeta), QStringList(restos) << QStringLiteral("empresa.mdb"));
}

// At start: the leftovers of each intact database go; those of a damaged or
// missing one stay, and nothing else is touched.
TEST(Compactar, AlIniciarSeVanLosRestosDeLasBasesSanas) {
    prueba::Carpeta carpeta;
    BaseConBorrados(carpeta, QStringLiteral("clave"));
    const QString danada = carpeta.Ruta(QStringLiteral("danada.mdb"));
    ASSERT_TRUE(QFile::copy(carpeta.Ruta(QStringLiteral("empresa.mdb")), danada));
    ASSERT_TRUE(QFile::resize(danada, QFileInfo(danada).size() - 100));
    DejarRestos(carpeta, QStringLiteral("empresa.mdb"));
    QStringList quedan = DejarRestos(carpeta, QStringLiteral("danada.mdb")) + DejarRestos(carpeta, QStringLiteral("falta.mdb"));
    QFile ajeno(carpeta.Ruta(QStringLiteral(".empresa.mdb.compactando")));  // not a compaction's name
    ASSERT_TRUE(ajeno.open(QIODevice::WriteOnly));
    ajeno.close();
    quedan << QStringLiteral(".empresa.mdb.compactando") << QStringLiteral("danada.mdb") << QStringLiteral("empresa.mdb");

    EXPECT_EQ(pelmora::EliminarRestosDeCompactacion(carpeta.Raiz(), QStringLiteral("clave")), 6);
    quedan.sort();
    EXPECT_EQ(Archivos(carpeta), quedan);
    // Under another password the database is not known to be intact.
    DejarRestos(carpeta, QStringLiteral("empresa.mdb"));
    EXPECT_EQ(pelmora::EliminarRestosDeCompactacion(carpeta.Raiz(), QString()), 0);
}

// Another program has the database open: its later saves would go to the
// file replaced. The compaction is refused and touches nothing; once that
// program is killed, the next one goes through.
TEST(Compactar, NoSeCompactaLaBaseQueOtroProgramaTieneAbierta) {
    prueba::Carpeta carpeta;
    const QString ruta = BaseConBorrados(carpeta, QString());
    const QByteArray antes = prueba::SumaDeArchivo(ruta);
    prueba::OtroPrograma otro;
    ASSERT_EQ(otro.Tener(QStringLiteral("abierta"), ruta), QStringLiteral("listo"));
    auto c = com::CreateObject<Compactar>(Compactar::kClassId);
    QString camino = carpeta.Raiz();
    try {
        c->CompactarBaseDeDatosMDB(camino, QStringLiteral("empresa.mdb"));
        ADD_FAILURE() << "compacted under another program";
    } catch (const com::Error& e) {
        EXPECT_EQ(e.Number(), ado::kFileInUse);
        EXPECT_TRUE(e.Source().startsWith(QStringLiteral("Pelmora_Compactar "))) << e.Source().toStdString();
    }
    EXPECT_EQ(prueba::SumaDeArchivo(ruta), antes);
    EXPECT_EQ(Archivos(carpeta), QStringList({QStringLiteral("empresa.mdb"), QStringLiteral("empresa.mdb.lock")}));

    otro.Matar();
    const qint64 tamano = QFileInfo(ruta).size();
    c->CompactarBaseDeDatosMDB(camino, QStringLiteral("empresa.mdb"));
    EXPECT_LT(QFileInfo(ruta).size(), tamano);
    EXPECT_EQ(Filas(ruta, QString()), 10);
    EXPECT_EQ(Archivos(carpeta), QStringList{QStringLiteral("empresa.mdb")});
}

TEST(CadenaEscape, ApostrofesYBarras) {
    pelmora::CadenaEscapeMySQL e;
    EXPECT_EQ(e.ReemplazarTilde(QString()), QString());
    EXPECT_EQ(e.ReemplazarTilde(QStringLiteral("O''Higgins")), QStringLiteral("O\\'\\'Higgins"));
    EXPECT_EQ(e.ReemplazarTilde(QStringLiteral("C:\\")), QStringLiteral("C:\\\\"));
    EXPECT_EQ(e.ReemplazarTilde(QStringLiteral("sin nada")), QStringLiteral("sin nada"));
}
