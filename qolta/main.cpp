// QOLTA: the program's entry point.
#include "settings/settings.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QOLTA"));
    const QString programa = QApplication::applicationDirPath();
    QString bases = settings::GetSetting(QStringLiteral("QOLTA"), QStringLiteral("Base"), QStringLiteral("CaminoCliente"));
    if (bases.isEmpty()) bases = QDir(programa).filePath(QStringLiteral("bases")) + QLatin1Char('/');

    QMainWindow ventana;
    ventana.setWindowTitle(QStringLiteral("QOLTA"));
    auto* texto = new QLabel(QStringLiteral("Carpeta de las bases de datos de las empresas:\n%1").arg(QDir::toNativeSeparators(bases)));
    texto->setMargin(24);
    ventana.setCentralWidget(texto);
    ventana.resize(560, 160);
    ventana.show();
    return app.exec();
}
