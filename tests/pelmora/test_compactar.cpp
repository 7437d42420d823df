// Compactar: the caller's folder gets its backslash, the library's own errors
// and sources, a smaller file under the old name, and a failed replacement
// that leaves the source as it was.
#include "ado/recordset.h"
#include "com/error.h"
#include "pelmora/compactar.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFileInfo>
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

class CompactarQueNoPuedeRenombrar : public Compactar {
protected:
    void Reemplazar(const QString&, const QString&) override { com::Raise(com::err::PermissionDenied); }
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
        EXPECT_EQ(e.Number(), com::err::PermissionDenied);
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

TEST(CadenaEscape, ApostrofesYBarras) {
    pelmora::CadenaEscapeMySQL e;
    EXPECT_EQ(e.ReemplazarTilde(QString()), QString());
    EXPECT_EQ(e.ReemplazarTilde(QStringLiteral("O''Higgins")), QStringLiteral("O\\'\\'Higgins"));
    EXPECT_EQ(e.ReemplazarTilde(QStringLiteral("C:\\")), QStringLiteral("C:\\\\"));
    EXPECT_EQ(e.ReemplazarTilde(QStringLiteral("sin nada")), QStringLiteral("sin nada"));
}
