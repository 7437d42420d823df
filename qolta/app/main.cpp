// QOLTA: the program starts with its main window; closing it ends the program.
#include "app/frmprincipal.h"
#include "app/registrarventanas.h"
#include "com/memoria.h"
#include "shell/ayudantes.h"
#include "shell/esquema.h"
#include "shell/finprograma.h"
#include "shell/listados.h"
#include "shell/volcados.h"
#include "ui/mensajes.h"
#include "ui/ventana.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Before the password is read or any company's data is loaded.
    qolta::DesactivarVolcadosDeMemoria();
    qolta::esquema::TomarClaveDelEntorno();
    com::ConservarMemoriaLiberada();
    QApplication app(argc, argv);
    qolta::PrepararFinDelPrograma(app);
    const com::DevolucionDeMemoria devolucion;
    QApplication::setApplicationName(QStringLiteral("QOLTA"));
    QApplication::setApplicationVersion(QStringLiteral(QOLTA_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);  // the main window's unload ends the program
    qolta::CargarTraduccionesQt();
    ui::SetTituloPrograma(QStringLiteral("QOLTA"));
    qolta::InstalarAvisoDeImpresionEnArchivo();
    qolta::RegistrarVentanas();
    qolta::frmPrincipal& principal = ui::Ventana<qolta::frmPrincipal>::Instancia();
    if (principal.ProgramaTerminado()) return 0;  // its load step said why
    principal.Mostrar();
    return app.exec();
}
