// The start-up pass over the company folder: the temporary template copies
// of creations cut short go, and nothing else, whatever the master in use
// names; a name a creation cut short left is set aside once, when its CUIT
// is created; and while a creation holds the master in another program
// nothing is touched.
#include "ado/connection.h"
#include "shell/archivosempresa.h"
#include "shell/esquema.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class CarpetaDeBases : public ::testing::Test {
protected:
    void SetUp() override {
        qolta::esquema::CrearMaestra(maestra, QString());
        qolta::esquema::CrearPlantilla(plantilla, QString());
        ASSERT_TRUE(QDir().mkpath(bases));
    }
    void Copiar(const QString& nombre) const { ASSERT_TRUE(QFile::copy(plantilla, Ruta(nombre))); }
    void Escribir(const QString& nombre, const QByteArray& bytes) const {
        QFile f(Ruta(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void Empresa(ado::Connection& cn, int codigo, const QString& nombreBD) const {
        cn.Execute(QStringLiteral("INSERT INTO Empresas VALUES (%1,'Empresa %1','Calle 1','5000',21,10.5,3,4,'03-2024','20%1','',False,0,0,'','','%2')")
                       .arg(codigo)
                       .arg(nombreBD));
    }
    QString Ruta(const QString& nombre) const { return QDir(bases).filePath(nombre); }
    QStringList Archivos() const { return QDir(bases).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    prueba::Carpeta carpeta;
    const QString maestra = carpeta.Ruta(QStringLiteral("empresas.mdb"));
    const QString plantilla = carpeta.Ruta(QStringLiteral("QOLTA.mdb"));
    const QString bases = carpeta.Ruta(QStringLiteral("bases"));
};

const QString kTemporal = QStringLiteral(".20666666667.mdb.0b7e3a52-6f1d-4c2e-9a8b-1c2d3e4f5a6b.nueva");

}  // namespace

TEST_F(CarpetaDeBases, SoloSeVanLasCopiasTemporalesDeLasAltasCortadas) {
    struct Caso {
        const char* nombre;
        bool copiaDePlantilla;  // else a file with data of its own
        bool queda;
    };
    // A master that names none of them (the program started on another
    // master, an empty one, or a wrong one chosen when it asked): the company
    // files stay as they are, whatever they hold.
    const Caso casos[] = {
        {"20111111112.mdb", true, true},           // a company's, still as created
        {"20888888889.mdb", true, true},           // named by a company in capitals
        {"20222222223.mdb", true, true},           // a company of another master, or a creation cut short
        {"202222222231.mdb", true, true},          // the same under the second name
        {"20-33333333-4.mdb", true, true},         // a CUIT stored with dashes
        {"20444444445.mdb", false, true},          // no company names it, and it holds data
        {"copia.mdb", true, true},                 // the user's own file
        {"20555555556-apartado-20240101-000000.mdb", true, true},
        {".20666666667.mdb.0b7e3a52-6f1d-4c2e-9a8b-1c2d3e4f5a6b.nueva", true, false},
        {".20666666667.mdb.9c1d2e3f-0000-4c2e-9a8b-1c2d3e4f5a6b.nueva", false, false},  // cut during its copy
    };
    {
        auto cn = prueba::AbrirBase(maestra);
        Empresa(*cn, 1, QStringLiteral("20111111112.mdb"));
        Empresa(*cn, 2, QStringLiteral("20888888889.MDB"));
        cn->Close();
    }
    for (const Caso& c : casos) {
        if (c.copiaDePlantilla) Copiar(QString::fromUtf8(c.nombre));
        else Escribir(QString::fromUtf8(c.nombre), "datos de una empresa");
    }
    Escribir(QStringLiteral("20222222223.mdb-journal"), "su diario");

    auto cn = prueba::AbrirBase(maestra);
    const qolta::CarpetaOrdenada hecho = qolta::OrdenarCarpetaDeBases(*cn, bases);
    EXPECT_EQ(hecho.temporalesEliminados, 2);
    const QStringList archivos = Archivos();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(archivos.contains(QString::fromUtf8(c.nombre)), c.queda);
    }
    EXPECT_TRUE(archivos.contains(QStringLiteral("20222222223.mdb-journal")));
    EXPECT_EQ(prueba::SumaDeArchivo(Ruta(QStringLiteral("20222222223.mdb"))), prueba::SumaDeArchivo(plantilla));

    // A second pass finds nothing more to do.
    const qolta::CarpetaOrdenada otra = qolta::OrdenarCarpetaDeBases(*cn, bases);
    EXPECT_EQ(otra.temporalesEliminados, 0);
    EXPECT_EQ(Archivos(), archivos);
}

// Another program between the insert of its company and the commit, its
// file already under its name: the pass cannot take the master and touches
// nothing; once the creation is committed, only its temporary copy goes.
TEST_F(CarpetaDeBases, MientrasOtraAltaTieneLaMaestraNoSeTocaNada) {
    auto otra = prueba::AbrirBase(maestra);
    otra->BeginTrans();
    Empresa(*otra, 1, QStringLiteral("20222222223.mdb"));
    Copiar(QStringLiteral("20222222223.mdb"));
    Copiar(kTemporal);
    const QStringList antes = Archivos();

    auto cn = prueba::AbrirBase(maestra);
    cn->SetCommandTimeout(0);  // no waiting for the lock
    EXPECT_NE(prueba::NumeroDeError([&] { qolta::OrdenarCarpetaDeBases(*cn, bases); }), 0);
    EXPECT_EQ(Archivos(), antes);

    otra->CommitTrans();
    qolta::OrdenarCarpetaDeBases(*cn, bases);
    EXPECT_EQ(Archivos(), QStringList{QStringLiteral("20222222223.mdb")});
}

// A name is set aside once, when a creation takes it: a bare copy of the
// template left again under a name that was set aside before goes; anything
// else there (data, a journal beside the copy) is set aside as ever.
TEST_F(CarpetaDeBases, UnNombreSeApartaUnaSolaVez) {
    const QString antes = QStringLiteral("-apartado-20240101-000000.mdb");
    const struct Caso {
        const char* cuit;
        bool copiaDePlantilla;  // else a file with data of its own
        bool conDiario;
        bool apartadoAntes;
        int apartadosAlFinal;   // set-aside files of the name, its own journal's not counted
    } casos[] = {
        {"20222222223", true, false, true, 1},   // goes
        {"20333333334", true, true, true, 2},    // a journal beside it: set aside
        {"20444444445", true, false, false, 1},  // first time: set aside
        {"20555555556", false, false, true, 2},  // data: set aside
    };
    for (const Caso& c : casos) {
        const QString cuit = QLatin1String(c.cuit);
        if (c.copiaDePlantilla) Copiar(cuit + QStringLiteral(".mdb"));
        else Escribir(cuit + QStringLiteral(".mdb"), "datos de una empresa");
        if (c.conDiario) Escribir(cuit + QStringLiteral(".mdb-journal"), "su diario");
        if (c.apartadoAntes) Escribir(cuit + antes, "apartado antes");
    }
    auto cn = prueba::AbrirBase(maestra);
    int codigo = 0;
    for (const Caso& c : casos)
        qolta::CrearBaseConEmpresa(*cn, bases, plantilla, QString(), QLatin1String(c.cuit),
                                   [&](const QString& nombreBD) { Empresa(*cn, ++codigo, nombreBD); });
    const QStringList archivos = Archivos();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cuit);
        const QString cuit = QLatin1String(c.cuit);
        const QStringList apartados =
            archivos.filter(QRegularExpression(QStringLiteral("^") + cuit + QStringLiteral("-apartado-[0-9-]+\\.mdb$")));
        EXPECT_EQ(apartados.size(), c.apartadosAlFinal) << archivos.join(' ').toStdString();
        EXPECT_TRUE(apartados.contains(cuit + antes) == c.apartadoAntes);
        // The creation has its file under the name.
        EXPECT_EQ(prueba::SumaDeArchivo(Ruta(cuit + QStringLiteral(".mdb"))), prueba::SumaDeArchivo(plantilla));
    }
}
