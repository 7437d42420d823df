/*
 * Checks that a scripted run showed exactly one help request for the given page and anchor. It
 * then confirms that the page exists in the help folder, has a title, and holds an element with
 * that anchor's id, reading the file as UTF-8.
 */
#include "support/ayuda.h"

#include "ui/guion.h"
#include "ui/mensajes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace prueba {

void AyudaAbierta(const ui::Guion& guion, const QString& pagina, const QString& ancla) {
    // ASSERT stops the check when the count is wrong, so entry 0 is never read from an empty list.
    ASSERT_EQ(guion.Mostrados().size(), 1u)
        << (guion.Mostrados().empty() ? std::string("nothing shown") : ui::Describir(guion.Ultimo()).toStdString());
    const ui::Mostrado& m = guion.Mostrados()[0];
    EXPECT_EQ(m.clase, ui::Clase::Ayuda) << ui::Describir(m).toStdString();
    EXPECT_EQ(m.texto, pagina);
    EXPECT_EQ(m.valor, ancla);
    QFile archivo(QDir(ui::CarpetaAyuda()).filePath(pagina));
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly)) << archivo.fileName().toStdString();
    const QString html = QString::fromUtf8(archivo.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("<title>"))) << pagina.toStdString();
    if (!ancla.isEmpty())
        EXPECT_TRUE(html.contains(QStringLiteral("id=\"%1\"").arg(ancla))) << pagina.toStdString() << "#" << ancla.toStdString();
}

}  // namespace prueba
