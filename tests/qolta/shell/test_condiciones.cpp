// The machine's conditions as the user is told them: a full disk, a
// read-only disk and a folder removed under the program, met by a voucher
// save, a customer save, the compaction, the CITI and SIAP exports, the
// diesel sheet and a grid's spreadsheet. Each is the condition's box naming
// the file or folder (never "Error inesperado", never a temporary file's
// name nor the system's English text), and nothing is lost: the company's
// rows, the company file and the earlier files of each export stay as they
// were, and nothing is left half-written. The small file systems are
// mounted in a mount namespace of the child's own (unshare); a system that
// allows none skips the test.
#include "support/fixtures.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

TEST(CondicionesDelEquipo, CadaAccionDiceLaCondicionNombraElArchivoYNoPierdeNada) {
    prueba::Carpeta carpeta;
    const QString raiz = carpeta.Raiz();
    ASSERT_TRUE(QDir().mkpath(raiz + QStringLiteral("/lleno")));
    ASSERT_TRUE(QDir().mkpath(raiz + QStringLiteral("/lectura")));
    QProcess hijo;
    hijo.start(QStringLiteral("unshare"),
               {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                QStringLiteral("mount -t tmpfs -o size=1024k tmpfs \"$1/lleno\" && mount -t tmpfs -o size=1024k tmpfs \"$1/lectura\" "
                               "|| exit 77; exec \"$2\" \"$1\""),
                QStringLiteral("sh"), raiz, QStringLiteral(QOLTA_CONDICIONES_DEL_EQUIPO)});
    ASSERT_TRUE(hijo.waitForFinished(120000));
    const QByteArray error = hijo.readAllStandardError();
    if (hijo.exitCode() == 77 || error.contains("unshare")) GTEST_SKIP() << "no mount namespace here: " << error.toStdString();
    ASSERT_EQ(hijo.exitStatus(), QProcess::NormalExit) << error.toStdString();
    ASSERT_EQ(hijo.exitCode(), 0) << error.toStdString();

    QMap<QString, QStringList> vistos;  // "action|condition" -> the rest of its line
    for (const QString& linea : QString::fromUtf8(hijo.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QStringList campos = linea.split(QLatin1Char('|'));
        ASSERT_EQ(campos.size(), 6) << linea.toStdString();
        vistos.insert(campos[0] + QLatin1Char('|') + campos[1], campos.mid(2));
    }

    const QString base = QStringLiteral("/empresa.mdb'");
    const QString citi = QStringLiteral("/202403_30712345671_CV_");
    const struct {
        const char* condicion;
        int numero;
        const char* titulo;
    } condiciones[] = {{"lleno", 61, "Disco lleno"}, {"lectura", 70, "Sin permiso de escritura"}, {"ida", 76, "Carpeta no disponible"}};
    // What each box names after the condition's folder. With the folder
    // gone, an export names the folder; the open company still names its
    // file, and the compaction of a company whose folder is gone is its own
    // "not found" (not in this table).
    const struct {
        const char* accion;
        QString nombrado;
        bool esExportacion;
    } acciones[] = {
        {"comprobante", base, false},
        {"cliente", base, false},
        {"compactacion", base, false},
        {"citi", citi, true},
        {"siap", QStringLiteral("/percepciones.txt'"), true},
        {"gasoil", QStringLiteral("/gasoil.txt'"), true},
        {"planilla", QStringLiteral("/totales.xls'"), true},
    };
    // The system's own words in English, or a temporary file's name.
    static const QRegularExpression ajeno(
        QStringLiteral("space|file system|[Pp]ermission|such file|directory|\\.compactando|\\.[A-Za-z0-9]{6}'"));
    for (const auto& c : condiciones) {
        const QString carpetaDeLaCondicion = raiz + QLatin1Char('/') + QLatin1String(c.condicion);
        const bool ida = QLatin1String(c.condicion) == QLatin1String("ida");
        for (const auto& a : acciones) {
            SCOPED_TRACE(std::string(a.accion) + " " + c.condicion);
            const QString clave = QLatin1String(a.accion) + QLatin1Char('|') + QLatin1String(c.condicion);
            const bool compactacion = QLatin1String(a.accion) == QLatin1String("compactacion");
            if (ida && compactacion) {
                EXPECT_FALSE(vistos.contains(clave));
                continue;
            }
            const QStringList v = vistos.value(clave);
            ASSERT_EQ(v.size(), 4);
            EXPECT_EQ(v[0].toInt(), c.numero);
            EXPECT_EQ(v[1], QString::fromUtf8(c.titulo));
            const QString nombrado = QStringLiteral("'") + carpetaDeLaCondicion + (ida && a.esExportacion ? QStringLiteral("'") : a.nombrado);
            EXPECT_TRUE(v[2].contains(nombrado)) << v[2].toStdString();
            EXPECT_FALSE(v[2].contains(ajeno)) << v[2].toStdString();
            if (compactacion)
                EXPECT_TRUE(v[2].contains(QStringLiteral("La base de datos quedó como estaba antes de compactar."))) << v[2].toStdString();
            EXPECT_EQ(v[3], QStringLiteral("si"));
        }
    }
    EXPECT_EQ(vistos.size(), int(std::size(condiciones) * std::size(acciones)) - 1);
}

}  // namespace
