// QOLTA: the program starts with its main window; closing it ends the program.
#include "shell/ayudantes.h"
#include "shell/frmprincipal.h"
#include "shell/volcados.h"
#include "printer/printer.h"
#include "ui/mensajes.h"
#include "ui/ventana.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Before the password is read or any company's data is loaded.
    qolta::DesactivarVolcadosDeMemoria();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QOLTA"));
    QApplication::setApplicationVersion(QStringLiteral(QOLTA_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);  // the main window's unload ends the program
    qolta::CargarTraduccionesQt();
    ui::SetTituloPrograma(QStringLiteral("QOLTA"));
    // Without an installed printer a printout becomes a PDF file; say where,
    // or the user would look for paper that never comes.
    printer::Printer::Instance().SetPdfWrittenNotice([](const QString& pdf) {
        ui::MsgBox(QStringLiteral("No hay ninguna impresora instalada en el sistema.") + ui::vbCrLf +
                       QStringLiteral("La impresión se guardó en el archivo ") + pdf,
                   ui::vbInformation, QStringLiteral("Impresión"));
    });
    qolta::frmPrincipal& principal = ui::Ventana<qolta::frmPrincipal>::Instancia();
    if (principal.ProgramaTerminado()) return 0;  // its load step said why
    principal.Mostrar();
    return app.exec();
}
