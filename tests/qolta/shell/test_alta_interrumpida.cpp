// A process creating companies in a loop, killed while it works: after every
// kill each company in the master has its own database under its name, and
// the next creations go on; whatever a creation cut short left is set aside
// (once per name) or cleared by the start-up pass or the next creation of
// that company, never lost nor reused.
#include "ado/connection.h"
#include "ado/recordset.h"
#include "shell/archivosempresa.h"
#include "shell/esquema.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMap>
#include <QProcess>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

struct Fila {
    long codigo;
    QString nombreBD;
};

std::vector<Fila> Empresas(const QString& maestra) {
    auto cn = prueba::AbrirBase(maestra);
    ado::Recordset rs = cn->Execute(QStringLiteral("SELECT IdEmpresa, NombreBD FROM Empresas ORDER BY IdEmpresa"));
    std::vector<Fila> filas;
    for (; !rs.Eof(); rs.MoveNext()) filas.push_back({rs(0).Value().CLng(), rs(1).Value().ToText()});
    cn->Close();
    return filas;
}

// Every company has its file, a whole copy of the template under its own
// name; the number of the last company.
long Verificar(const QString& maestra, const QString& bases, const QByteArray& plantilla) {
    long ultima = 0;
    for (const Fila& f : Empresas(maestra)) {
        SCOPED_TRACE(f.codigo);
        EXPECT_TRUE(f.nombreBD.endsWith(QLatin1String(".mdb")) && !f.nombreBD.startsWith(QLatin1Char('.'))) << f.nombreBD.toStdString();
        EXPECT_EQ(prueba::SumaDeArchivo(QDir(bases).filePath(f.nombreBD)), plantilla) << f.nombreBD.toStdString();
        ultima = f.codigo;
    }
    return ultima;
}

}  // namespace

TEST(AltaInterrumpida, CadaEmpresaTieneSuBaseYLaAltaSigue) {
    prueba::Carpeta carpeta;
    const QString maestra = carpeta.Ruta(QStringLiteral("empresas.mdb"));
    const QString plantilla = carpeta.Ruta(QStringLiteral("QOLTA.mdb"));
    const QString bases = carpeta.Ruta(QStringLiteral("bases"));
    qolta::esquema::CrearMaestra(maestra, QString());
    qolta::esquema::CrearPlantilla(plantilla, QString());
    const QByteArray sumaPlantilla = prueba::SumaDeArchivo(plantilla);

    const int kMuertes = 24;
    for (int vez = 0; vez < kMuertes; ++vez) {
        SCOPED_TRACE(vez);
        const long siguiente = Verificar(maestra, bases, sumaPlantilla) + 1;
        QProcess hijo;
        hijo.start(QStringLiteral(QOLTA_CREAR_EMPRESAS_EN_BUCLE), {maestra, bases, plantilla, QString::number(siguiente)});
        ASSERT_TRUE(hijo.waitForStarted(5000));
        // Half the kills land as a creation begins, after the ones the child
        // reported whole; the other half right after a row was inserted, while
        // the file takes its name and the row is committed.
        const bool trasLaFila = vez % 2 == 1;
        for (int lineas = 0; lineas < 1 + vez % 3;) {
            if (hijo.canReadLine()) {
                if (hijo.readLine().startsWith("fila") == trasLaFila) ++lineas;
            } else {
                ASSERT_TRUE(hijo.waitForReadyRead(10000)) << hijo.readAllStandardError().toStdString();
            }
        }
        hijo.kill();  // SIGKILL: no handler runs, no rollback, no clean-up
        ASSERT_TRUE(hijo.waitForFinished(5000));
    }

    // Then one company's creation is cut short again and again once its file
    // has its name: a read of the master kept open here holds each creation
    // at its commit, and it is killed there.
    const int kSeguidas = 4;
    for (int vez = 0; vez < kSeguidas; ++vez) {
        SCOPED_TRACE(kMuertes + vez);
        const long siguiente = Verificar(maestra, bases, sumaPlantilla) + 1;
        auto lector = prueba::AbrirBase(maestra);
        lector->BeginTrans();
        lector->Execute(QStringLiteral("SELECT count(*) FROM Empresas"));
        QFileSystemWatcher vigia({bases});
        QSignalSpy cambios(&vigia, &QFileSystemWatcher::directoryChanged);
        QProcess hijo;
        hijo.start(QStringLiteral(QOLTA_CREAR_EMPRESAS_EN_BUCLE), {maestra, bases, plantilla, QString::number(siguiente)});
        ASSERT_TRUE(hijo.waitForStarted(5000));
        while (!hijo.canReadLine()) ASSERT_TRUE(hijo.waitForReadyRead(10000)) << hijo.readAllStandardError().toStdString();
        const QList<QByteArray> fila = hijo.readLine().trimmed().split(' ');  // "fila <code> <file>"
        ASSERT_EQ(fila.size(), 3);
        ASSERT_EQ(fila[1].toLong(), siguiente);
        const QString nombre = QDir(bases).filePath(QString::fromUtf8(fila[2]));
        while (!QFileInfo::exists(nombre)) ASSERT_TRUE(cambios.wait(10000));
        hijo.kill();
        ASSERT_TRUE(hijo.waitForFinished(5000));
        lector->RollbackTrans();
        lector->Close();
        EXPECT_EQ(prueba::SumaDeArchivo(nombre), sumaPlantilla);
    }

    // The start-up pass clears the temporary copies the kills left; a file a
    // kill left under a CUIT's name waits for that CUIT's next creation.
    {
        auto cn = prueba::AbrirBase(maestra);
        qolta::OrdenarCarpetaDeBases(*cn, bases);
        cn->Close();
        for (const QString& archivo : QDir(bases).entryList(QDir::Files | QDir::Hidden))
            EXPECT_FALSE(archivo.endsWith(QLatin1String(".nueva"))) << archivo.toStdString();
    }

    // A last run to its end: every company interrupted before is made again.
    const long siguiente = Verificar(maestra, bases, sumaPlantilla) + 1;
    QProcess ultimo;
    ultimo.start(QStringLiteral(QOLTA_CREAR_EMPRESAS_EN_BUCLE), {maestra, bases, plantilla, QString::number(siguiente), QStringLiteral("3")});
    ASSERT_TRUE(ultimo.waitForFinished(30000));
    ASSERT_EQ(ultimo.exitCode(), 0) << ultimo.readAllStandardError().toStdString();
    const std::vector<Fila> empresas = Empresas(maestra);
    EXPECT_EQ(Verificar(maestra, bases, sumaPlantilla), siguiente + 2);
    EXPECT_GT(long(empresas.size()), long(kMuertes));

    // Each file in the folder is a company's, or one set aside; nothing half
    // made is left, and nothing is named like a company that has none.
    QStringList deEmpresas;
    for (const Fila& f : empresas) deEmpresas << f.nombreBD;
    const QStringList archivos = QDir(bases).entryList(QDir::Files | QDir::Hidden);
    int apartados = 0;
    for (const QString& archivo : archivos) {
        if (archivo.contains(QLatin1String("-apartado-"))) {
            ++apartados;
            EXPECT_EQ(prueba::SumaDeArchivo(QDir(bases).filePath(archivo)), sumaPlantilla) << archivo.toStdString();
            continue;
        }
        EXPECT_TRUE(deEmpresas.contains(archivo)) << archivo.toStdString();
    }
    EXPECT_LE(apartados, kMuertes + kSeguidas);
    EXPECT_EQ(archivos.size(), deEmpresas.size() + apartados);
    // Each name is set aside once, however often its creation was cut short.
    QMap<QString, int> porNombre;
    for (const QString& archivo : archivos) {
        const qsizetype corte = archivo.indexOf(QLatin1String("-apartado-"));
        if (corte > 0) ++porNombre[archivo.left(corte)];
    }
    EXPECT_FALSE(porNombre.isEmpty());
    for (auto it = porNombre.cbegin(); it != porNombre.cend(); ++it) EXPECT_EQ(it.value(), 1) << it.key().toStdString();
}
