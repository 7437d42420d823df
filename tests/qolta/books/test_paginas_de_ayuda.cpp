// The help pages tell what their windows do today: each sentence about a
// behaviour that changed is held here, beside the text it replaced.
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

namespace {

// The page's text without its markup, its blanks and line ends made one.
QString TextoDeLaPagina(const QString& pagina) {
    QFile f(QStringLiteral(QOLTA_AYUDA_DIR "/") + pagina);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QString texto = QString::fromUtf8(f.readAll());
    texto.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return texto.simplified();
}

TEST(PaginasDeAyuda, DicenLoQueLaVentanaHaceHoy) {
    const struct {
        const char* pagina;
        const char* dice;     // what the window does
        const char* yaNo;     // what it no longer does
    } casos[] = {
        // A final book takes its folios when the job is sent, and asks nothing.
        {"ventanaprevisualización.html", "Al enviar el libro a la impresora el programa toma, sin preguntar nada, un folio por cada página impresa",
         "Cuando el libro se imprimió, el programa pregunta si desea actualizar el número de folio"},
        {"ventanaprevisualización.html", "ningún folio se imprime dos veces", "indique la cantidad de páginas impresas (un número entero) y se suma"},
        // A row deleted with Supr in the modification window goes at once.
        {"funcion_comprobante.html", "la fila se elimina en ese momento, sin pedir confirmación, y queda eliminada aunque salga de la ventana sin guardar",
         "se pide confirmación y la fila se elimina del comprobante al guardarlo"},
        // A second backup in the same minute is made beside the first.
        {"respaldos.html", "el respaldo se hace igual, en una carpeta con el mismo nombre seguido de -2", "el respaldo no se hace"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pagina);
        const QString texto = TextoDeLaPagina(QString::fromUtf8(c.pagina));
        ASSERT_FALSE(texto.isEmpty());
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.dice))) << c.dice;
        EXPECT_FALSE(texto.contains(QString::fromUtf8(c.yaNo))) << c.yaNo;
    }
}

}  // namespace
