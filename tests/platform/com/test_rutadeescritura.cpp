// Where a write to a path lands: links followed and ".." taken after them,
// as the system walks a path, in a folder of the test's own.
#include "com/rutadeescritura.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(RutaDeEscritura, SigueLosEnlacesComoElSistema) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString raiz = QDir(tmp.path()).canonicalPath();
    const auto ruta = [&](const QString& r) { return raiz + u'/' + r; };
    for (const char* carpeta : {"datos/bases", "salida/sub"}) ASSERT_TRUE(QDir().mkpath(ruta(QLatin1String(carpeta))));
    QFile(ruta(QStringLiteral("datos/maestra.db"))).open(QIODevice::WriteOnly);
    const auto enlace = [&](const char* destino, const char* nombre) {
        ASSERT_TRUE(QFile::link(QLatin1String(destino), ruta(QLatin1String(nombre)))) << nombre;
    };
    enlace("../datos/bases", "salida/b");          // relative, read from "salida"
    enlace("b/../maestra.db", "salida/m.txt");     // through the folder link
    enlace("m.txt", "salida/cadena.txt");
    enlace("b/../nueva.db", "salida/colgante.txt");  // leads to nothing yet
    enlace("bucle2", "salida/bucle1");
    enlace("bucle1", "salida/bucle2");

    struct Caso {
        QString nombre;
        QString lugar;  // empty: given back as named
    };
    const std::vector<Caso> casos{
        {QStringLiteral("salida/b/../maestra.db"), QStringLiteral("datos/maestra.db")},
        {QStringLiteral("salida/b/./../maestra.db"), QStringLiteral("datos/maestra.db")},
        {QStringLiteral("salida/b/x.txt"), QStringLiteral("datos/bases/x.txt")},
        {QStringLiteral("salida/sub/../x.txt"), QStringLiteral("salida/x.txt")},
        {QStringLiteral("salida/m.txt"), QStringLiteral("datos/maestra.db")},
        {QStringLiteral("salida/cadena.txt"), QStringLiteral("datos/maestra.db")},
        {QStringLiteral("salida/colgante.txt"), QStringLiteral("datos/nueva.db")},
        {QStringLiteral("salida/b"), QStringLiteral("datos/bases")},
        {QStringLiteral("salida/b/.."), QStringLiteral("datos")},
        {QStringLiteral("salida/nada/../x.txt"), {}},  // the system refuses it: no "nada"
        {QStringLiteral("salida/bucle1"), {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre.toStdString());
        const QString nombre = ruta(c.nombre);
        EXPECT_EQ(com::RutaDeEscritura(nombre), c.lugar.isEmpty() ? nombre : ruta(c.lugar));
    }
    // A relative name is taken from the current folder.
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(ruta(QStringLiteral("salida"))));
    EXPECT_EQ(com::RutaDeEscritura(QStringLiteral("b/../maestra.db")), ruta(QStringLiteral("datos/maestra.db")));
    QDir::setCurrent(antes);
    EXPECT_EQ(com::RutaDeEscritura(QString()), QString());
}

}  // namespace
