// Test entry: a QApplication on the offscreen platform and a settings folder
// that lives only as long as the run, so no test touches a user's settings.
#include <gtest/gtest.h>

#include "printer/printer.h"
#include "ui/guion.h"

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A scripted box that finds no answer fails the test that showed it.
    ui::Guion::AlFallar([](const QString& mensaje) { ADD_FAILURE() << mensaje.toStdString(); });
    // Tests read what each printout drew: its pages are kept whole, which a
    // printout of the program never does.
    printer::Printer::SetKeepDocuments(true);
    // Underneath every test's own script: a box nobody scripted fails the test
    // and is answered at once, so no test ever waits for a user.
    ui::Guion base;
    return RUN_ALL_TESTS();
}
