// Every way out of the program with the company and the master database open
// (the company's inside a transaction that has written a row), taken by a
// child process of its own: it ends with the status it was meant to, without
// a crash or a sanitizer's report, and both files were closed on the way out:
// the transaction rolled back (no journal left for the next open to play
// back) and the lock files gone, as after a Salir.
#include "ado/bloqueos.h"
#include "ado/connection.h"
#include "ado/recordset.h"
#include "support/fixtures.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <csignal>
#include <gtest/gtest.h>

namespace {

const QString kClave = QStringLiteral("clave de prueba");

// A bound for a stuck child, not a pace.
constexpr int kEsperaMaxima = 120000;

// The environment of a child that the GUI library ends by exit(): the leak
// checker of a sanitizer build is told what that library keeps on this way
// out (the file says what and why); nothing else is left out.
QProcessEnvironment EntornoDeExit(QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment()) {
    const QString antes = entorno.value(QStringLiteral("LSAN_OPTIONS"));
    entorno.insert(QStringLiteral("LSAN_OPTIONS"), (antes.isEmpty() ? QString() : antes + QLatin1Char(':')) +
                                                       QStringLiteral("suppressions=\"" QOLTA_SUPRESIONES_EXIT "\""));
    return entorno;
}

// The first line of the output that is a report of a sanitizer or of the C
// library's heap checks, "" when none is. Only a line that starts as such a
// report counts: a warning that prints a path holding one of their words
// (a temporary folder named "sanitizer", say) is no report.
QString InformeDeFallo(const QString& salida) {
    static const QRegularExpression informe(
        QStringLiteral("^(==\\d+==\\s*(ERROR|WARNING): \\w+Sanitizer\\b"
                       "|SUMMARY: \\w+Sanitizer\\b"
                       "|\\S+:\\d+(:\\d+)?: runtime error: "
                       "|(malloc|free|realloc|calloc|malloc_consolidate)\\(\\): "
                       "|double free or corruption"
                       "|corrupted (size|double-linked)"
                       "|Fatal glibc error: )"),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = informe.match(salida);
    if (!m.hasMatch()) return {};
    const qsizetype fin = salida.indexOf(QLatin1Char('\n'), m.capturedStart());
    return salida.mid(m.capturedStart(), fin < 0 ? -1 : fin - m.capturedStart());
}

TEST(InformeDeFallo, SoloUnaLineaDeInforme) {
    const struct {
        const char* salida;
        const char* informe;
    } casos[] = {
        {"QStandardPaths: wrong permissions on runtime directory /tmp/sanitizer-malloc-abort, 0755 instead of 0700\n", ""},
        {"aviso: /tmp/free(): x/runtime error: y\n", ""},
        {"=================================================================\n"
         "==4242==ERROR: AddressSanitizer: heap-use-after-free on address 0x6020\n",
         "==4242==ERROR: AddressSanitizer: heap-use-after-free on address 0x6020"},
        {"==17==WARNING: MemorySanitizer: use-of-uninitialized-value\n", "==17==WARNING: MemorySanitizer: use-of-uninitialized-value"},
        {"\n==9==ERROR: LeakSanitizer: detected memory leaks\n", "==9==ERROR: LeakSanitizer: detected memory leaks"},
        {"qolta/shell/x.cpp:12:5: runtime error: signed integer overflow\n", "qolta/shell/x.cpp:12:5: runtime error: signed integer overflow"},
        {"free(): double free detected in tcache 2\n", "free(): double free detected in tcache 2"},
        {"double free or corruption (out)\n", "double free or corruption (out)"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(InformeDeFallo(QString::fromUtf8(caso.salida)), QString::fromUtf8(caso.informe)) << caso.salida;
}

class FinDelPrograma : public ::testing::Test {
protected:
    void SetUp() override {
        for (const QString& ruta : {maestra_, empresa_}) {
            auto cn = prueba::NuevaBase(ruta, kClave);
            cn->Execute(QStringLiteral("CREATE TABLE t (x TEXT(20))"));
            cn->Close();
        }
    }

    // Starts the child; true once it said it is about to leave or runs its loop.
    bool Iniciar(QProcess& hijo, const char* modo, QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment()) {
        entorno.insert(QStringLiteral("QOLTA_CLAVE_BD"), kClave);
        hijo.setProcessEnvironment(entorno);
        // Whatever the test itself was started with, the child starts with
        // the signals' default actions.
        hijo.setChildProcessModifier([] {
            for (const int senal : {SIGTERM, SIGINT, SIGHUP}) std::signal(senal, SIG_DFL);
        });
        hijo.start(QStringLiteral(QOLTA_SALIR_CON_BASES_ABIERTAS), {QString::fromLatin1(modo), maestra_, empresa_});
        while (!hijo.canReadLine())
            if (!hijo.waitForReadyRead(kEsperaMaxima)) return false;
        return hijo.readLine() == "listo\n";
    }

    // The child has ended with that status, cleanly and with both files closed.
    void ComprobarFin(QProcess& hijo, int estado) {
        ASSERT_TRUE(hijo.waitForFinished(kEsperaMaxima));
        const QString error = QString::fromLocal8Bit(hijo.readAllStandardError());
        EXPECT_EQ(hijo.exitStatus(), QProcess::NormalExit) << error.toStdString();
        EXPECT_EQ(hijo.exitCode(), estado) << error.toStdString();
        EXPECT_EQ(InformeDeFallo(error), QString()) << error.toStdString();
        for (const QString& ruta : {maestra_, empresa_}) {
            SCOPED_TRACE(ruta.toStdString());
            EXPECT_FALSE(QFile::exists(ado::LockFilePath(ruta)));
            EXPECT_FALSE(QFile::exists(ruta + QStringLiteral("-journal")));
        }
        auto cn = prueba::AbrirBase(empresa_, kClave);
        EXPECT_EQ(prueba::Filas(*cn, QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("0"));
    }

    prueba::Carpeta carpeta_;
    const QString maestra_ = carpeta_.Ruta(QStringLiteral("empresas.mdb"));
    const QString empresa_ = carpeta_.Ruta(QStringLiteral("empresa.mdb"));
};

// Leaving main with the files open, and exit() called inside the event loop
// (the way the GUI library ends the program when its display is lost).
TEST_F(FinDelPrograma, RetornoYExitConLasBasesAbiertas) {
    const struct {
        const char* modo;
        int estado;
        QProcessEnvironment entorno;
    } casos[] = {{"retorno", 0, QProcessEnvironment::systemEnvironment()}, {"exit", 1, EntornoDeExit()}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.modo);
        QProcess hijo;
        ASSERT_TRUE(Iniciar(hijo, caso.modo, caso.entorno)) << hijo.readAllStandardError().toStdString();
        ComprobarFin(hijo, caso.estado);
    }
}

// A signal ends the event loop as Salir does: status 0.
TEST_F(FinDelPrograma, UnaSenalTerminaElBucleEnOrden) {
    for (const int senal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(senal);
        QProcess hijo;
        ASSERT_TRUE(Iniciar(hijo, "bucle")) << hijo.readAllStandardError().toStdString();
        ASSERT_EQ(::kill(pid_t(hijo.processId()), senal), 0);
        ComprobarFin(hijo, 0);
    }
}

// The X server goes away under the program: the GUI library ends it with its
// own status 1, and the files are closed on the way out all the same.
TEST_F(FinDelPrograma, LaPantallaPerdida) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) GTEST_SKIP() << "no Xvfb here";
    QProcess servidor;
    // It writes the display number it took once it accepts connections.
    servidor.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                          QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("640x480x24")});
    while (!servidor.canReadLine())
        ASSERT_TRUE(servidor.waitForReadyRead(kEsperaMaxima)) << servidor.readAllStandardError().toStdString();
    const QString pantalla = QStringLiteral(":") + QString::fromLatin1(servidor.readLine()).trimmed();

    QProcessEnvironment entorno = EntornoDeExit();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    entorno.insert(QStringLiteral("DISPLAY"), pantalla);
    QProcess hijo;
    ASSERT_TRUE(Iniciar(hijo, "bucle", entorno)) << hijo.readAllStandardError().toStdString();
    servidor.kill();
    ASSERT_TRUE(servidor.waitForFinished(kEsperaMaxima));
    ComprobarFin(hijo, 1);
}

}  // namespace
