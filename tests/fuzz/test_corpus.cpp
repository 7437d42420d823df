// Every input of the fuzz targets' corpora, run through the same entry point
// the target uses: the inputs that once broke a routine stay fixed, without a
// fuzzer in the plain suite.
#include "entradas.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(CorpusDeFuzz, EveryInputPassesItsTargetsEntryPoint) {
    const struct {
        const char* carpeta;
        int (*entrada)(const std::uint8_t*, std::size_t);
    } objetivos[] = {
        {"respaldo", fuzz::ProbarRespaldo},
        {"armado", fuzz::ProbarArmado},
        {"busqueda", fuzz::ProbarBusqueda},
        {"conversiones", fuzz::ProbarConversiones},
        {"formas", fuzz::ProbarFormas},
        {"numero", fuzz::ProbarNumero},
    };
    for (const auto& objetivo : objetivos) {
        const QDir corpus(QStringLiteral(QOLTA_CORPUS_DIR "/") + QLatin1String(objetivo.carpeta));
        const QStringList archivos = corpus.entryList(QDir::Files | QDir::Hidden, QDir::Name);
        EXPECT_FALSE(archivos.isEmpty()) << objetivo.carpeta;
        for (const QString& nombre : archivos) {
            SCOPED_TRACE(objetivo.carpeta + ("/" + nombre.toStdString()));
            QFile archivo(corpus.filePath(nombre));
            ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
            const QByteArray datos = archivo.readAll();
            EXPECT_EQ(objetivo.entrada(reinterpret_cast<const std::uint8_t*>(datos.constData()), std::size_t(datos.size())), 0);
        }
    }
}

}  // namespace
