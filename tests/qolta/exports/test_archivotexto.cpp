// The tax files are their owner's alone: both ways of writing one (line by
// line for CITI, whole for SIAP / SIFERE) leave a file only its owner can read,
// whether it is new or replaces one that others could read.
#include "exports/archivotexto.h"
#include "support/fixtures.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(ArchivoTexto, SoloElDuenoLeeElArchivoEscrito) {
    const struct Escritura {
        const char* nombre;
        std::function<void(const QString&)> escribir;
    } escrituras[] = {
        {"renglón a renglón",
         [](const QString& ruta) {
             qolta::ArchivoTexto a;
             a.Crear(ruta);
             a.EscribirRenglon("renglon");
             a.Confirmar();
         }},
        {"de una vez", [](const QString& ruta) { qolta::GuardarArchivoTexto(ruta, {QStringLiteral("renglon")}, QStringLiteral("prueba")); }},
    };
    prueba::Carpeta carpeta;
    for (const Escritura& e : escrituras) {
        for (const bool habia : {false, true}) {
            SCOPED_TRACE(std::string(e.nombre) + (habia ? ", sobre uno legible por todos" : ", nuevo"));
            const QString ruta = carpeta.Ruta(QStringLiteral("salida.txt"));
            QFile::remove(ruta);
            if (habia) {
                QFile viejo(ruta);
                ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
                ASSERT_EQ(::fchmod(viejo.handle(), 0644), 0);
            }
            e.escribir(ruta);
            EXPECT_EQ(prueba::PermisosDe(ruta), 0600);
            QFile escrito(ruta);
            ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
            EXPECT_EQ(escrito.readAll(), QByteArray("renglon\r\n"));
        }
    }
}
