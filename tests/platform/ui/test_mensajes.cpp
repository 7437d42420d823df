// Message and input boxes, the common dialog, help pages and the pointer, all
// answered and recorded by a script.
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <map>

#include <QApplication>
#include <QCursor>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QInputDialog>
#include <QMessageBox>
#include <QPainter>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "com/error.h"
#include "com/errors.h"
#include "entorno.h"
#include "ui/commondialog.h"
#include "ui/guion.h"
#include "ui/mensajes.h"
#include "ui/presentador.h"
#include "ui/puntero.h"
#include "ui/vistaprevia.h"

using ui::Clase;
using ui::Guion;

namespace {

// A caller as the program writes them: asks, and acts only on Yes.
int borrados = 0;
// Asks with a Yes/No question box and returns false for any answer other than vbYes, so No, Cancel
// or an unscripted answer leave borrados untouched. Only Yes bumps the counter, which each test
// that uses it resets first.
bool BorrarRegistro() {
    const int r = ui::MsgBox(QStringLiteral("¿Está seguro que desea eliminar los datos seleccionados?\nNo podrá deshacerse."),
                             ui::vbYesNo + ui::vbQuestion, QStringLiteral("Borrar registro"));
    if (r != ui::vbYes)
        return false;
    ++borrados;
    return true;
}


}  // namespace

// The script's answers are used in the order they were queued: the first call gets No and returns
// false with borrados still 0, and the second gets Yes. Both boxes are recorded, and Pendientes
// reaching 0 shows that no step was left over.
TEST(MsgBox, UnNoDelGuionCambiaElCaminoDelLlamadorYQuedaRegistrado) {
    borrados = 0;
    Guion guion;
    guion.Responder(ui::vbNo).Responder(ui::vbYes);

    EXPECT_FALSE(BorrarRegistro());
    EXPECT_EQ(borrados, 0);
    EXPECT_TRUE(BorrarRegistro());
    EXPECT_EQ(borrados, 1);

    ASSERT_EQ(guion.Mostrados().size(), 2u);
    const ui::Mostrado& m = guion.Mostrados()[0];
    EXPECT_EQ(m.clase, Clase::Mensaje);
    EXPECT_EQ(m.texto, QStringLiteral("¿Está seguro que desea eliminar los datos seleccionados?\nNo podrá deshacerse."));
    EXPECT_EQ(m.titulo, QStringLiteral("Borrar registro"));
    EXPECT_EQ(m.icono, ui::vbQuestion);
    EXPECT_EQ(m.botones, ui::vbYesNo);
    // The style carries no vbDefaultButtonN flag, so the first button, index 0, is the default.
    EXPECT_EQ(m.predeterminado, 0);
    EXPECT_EQ(guion.Pendientes(), 0);
}

TEST(MsgBox, ElEstiloSeLeeEnBotonesIconoYBotonPredeterminado) {
    // Each case gives the style passed to MsgBox, the buttons, icon and default button it should
    // be read as, and the answer the script gives back.
    struct Caso {
        int estilo, botones, icono, predeterminado, respuesta;
    };
    // The default button is recorded zero-based: vbDefaultButton3 reads as 2 and vbDefaultButton2
    // as 1. The last case adds two icon flags and expects the plain value 112 as the icon, not
    // either named icon.
    const Caso casos[] = {
        {ui::vbOKOnly, ui::vbOKOnly, 0, 0, ui::vbOK},
        {ui::vbInformation, ui::vbOKOnly, ui::vbInformation, 0, ui::vbOK},
        {ui::vbOKCancel + ui::vbCritical, ui::vbOKCancel, ui::vbCritical, 0, ui::vbCancel},
        {ui::vbAbortRetryIgnore + ui::vbExclamation + ui::vbDefaultButton3, ui::vbAbortRetryIgnore, ui::vbExclamation, 2, ui::vbIgnore},
        {ui::vbYesNoCancel + ui::vbQuestion + ui::vbDefaultButton2, ui::vbYesNoCancel, ui::vbQuestion, 1, ui::vbCancel},
        {ui::vbRetryCancel + ui::vbDefaultButton2, ui::vbRetryCancel, 0, 1, ui::vbRetry},
        {ui::vbInformation + ui::vbExclamation, ui::vbOKOnly, 112, 0, ui::vbOK},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estilo);
        // A new Guion for each case keeps one case's single answer from reaching the next, and
        // Ultimo reads the box that was just shown.
        Guion guion;
        guion.Responder(c.respuesta);
        EXPECT_EQ(ui::MsgBox(QStringLiteral("x"), c.estilo, QStringLiteral("t")), c.respuesta);
        const ui::Mostrado& m = guion.Ultimo();
        EXPECT_EQ(m.botones, c.botones);
        EXPECT_EQ(m.icono, c.icono);
        EXPECT_EQ(m.predeterminado, c.predeterminado);
    }
}

// Neither box is given a title, so both record the program's title. Aceptar answers the message
// box and Escribir answers the input box, in the order the boxes appear.
TEST(MsgBox, SinTituloMuestraElDelPrograma) {
    Guion guion;
    guion.Aceptar().Escribir(QStringLiteral("x"));
    ui::MsgBox(QStringLiteral("Hola"));
    ui::InputBox(QStringLiteral("Dato"));
    EXPECT_EQ(guion.Mostrados()[0].titulo, QStringLiteral("QOLTA"));
    EXPECT_EQ(guion.Mostrados()[1].titulo, QStringLiteral("QOLTA"));
}

// CapturaFallos collects the failures the script reports. The checks come after the inner scope so
// that they also cover anything reported when the Guion is destroyed. An unscripted box is a
// failure but still gets an answer: vbNo for a Yes/No box and an empty string for an input box,
// the answers under which a caller goes no further.
TEST(Guion, UnaCajaSinRespuestaEsUnFalloYRecibeLaRespuestaQueDetiene) {
    prueba::CapturaFallos captura;
    {
        Guion guion;
        EXPECT_EQ(ui::MsgBox(QStringLiteral("¿Borrar?"), ui::vbYesNo), ui::vbNo);
        EXPECT_EQ(ui::InputBox(QStringLiteral("Período")), QString());
    }
    ASSERT_EQ(captura.Fallos().size(), 2);
    EXPECT_TRUE(captura.Fallos()[0].contains(QStringLiteral("¿Borrar?")));
    EXPECT_TRUE(captura.Fallos()[1].contains(QStringLiteral("Período")));
}

// A step meant for another kind of box is reported and stays queued for its own kind. A message
// answer that is not among the box's buttons is reported too, and the box gets the button it does
// offer.
TEST(Guion, RespuestasDeOtraClaseOQueLaCajaNoOfreceSonFallos) {
    prueba::CapturaFallos captura;
    {
        Guion guion;
        guion.Escribir(QStringLiteral("texto")).Responder(ui::vbYes);
        // A message box where the script expects an input box.
        EXPECT_EQ(ui::MsgBox(QStringLiteral("a"), ui::vbOKCancel), ui::vbCancel);
        EXPECT_EQ(captura.Fallos().size(), 1);
        // The step is kept for the box it was meant for.
        EXPECT_EQ(ui::InputBox(QStringLiteral("b")), QStringLiteral("texto"));
        // Yes is no answer to an OK-only box.
        EXPECT_EQ(ui::MsgBox(QStringLiteral("c")), ui::vbOK);
        EXPECT_EQ(captura.Fallos().size(), 2);
    }
    // No further failure when the Guion ends: the rejected Yes step was still used up by the
    // OK-only box, so nothing was left unused.
    EXPECT_EQ(captura.Fallos().size(), 2);
}

// Steps still queued when the Guion is destroyed make up one failure whose text counts them. Here
// only the CancelarArchivo step is left, hence "1 step".
TEST(Guion, PasosSinUsarAlTerminarSonUnFallo) {
    prueba::CapturaFallos captura;
    {
        Guion guion;
        guion.Responder(ui::vbYes).CancelarArchivo();
        ui::MsgBox(QStringLiteral("a"), ui::vbYesNo);
    }
    ASSERT_EQ(captura.Fallos().size(), 1);
    EXPECT_TRUE(captura.Fallos()[0].contains(QStringLiteral("1 step")));
}

// Guion objects nest. While the inner one lives it answers every box. Once it is destroyed the
// outer one answers again, so the outer one records only "externo".
TEST(Guion, DevuelveElPresentadorAnteriorAlTerminar) {
    Guion externo;
    externo.Aceptar();
    {
        Guion interno;
        interno.Responder(ui::vbNo);
        ui::MsgBox(QStringLiteral("interno"), ui::vbYesNo);
    }
    ui::MsgBox(QStringLiteral("externo"));
    ASSERT_EQ(externo.Mostrados().size(), 1u);
    EXPECT_EQ(externo.Mostrados()[0].texto, QStringLiteral("externo"));
}

// VistaPrevia with no argument closes the preview without drawing. The overload that takes a
// function receives the request and can draw through it; here it draws page 1 onto a 10x10 image,
// so dibujar runs exactly once. De filters the record by class.
TEST(Guion, LaVistaPreviaQuedaRegistradaYElPasoRecibeSusPaginas) {
    int dibujadas = 0;
    ui::PedidoVistaPrevia pedido;
    pedido.titulo = QStringLiteral("Listado de empresas");
    pedido.paginas = 3;
    // Counts calls only; the page number and painter are ignored.
    pedido.dibujar = [&dibujadas](int, QPainter&) { ++dibujadas; };
    Guion guion;
    guion.VistaPrevia().VistaPrevia([](const ui::PedidoVistaPrevia& p) {
        QImage hoja(10, 10, QImage::Format_RGB32);
        QPainter pintor(&hoja);
        p.dibujar(1, pintor);
    });
    ui::PresentadorActual().VistaPrevia(pedido);
    EXPECT_EQ(dibujadas, 0);  // closed unseen
    ui::PresentadorActual().VistaPrevia(pedido);
    EXPECT_EQ(dibujadas, 1);
    ASSERT_EQ(guion.De(Clase::VistaPrevia).size(), 2u);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Listado de empresas"));
    EXPECT_EQ(guion.Ultimo().paginas, 3);

    // A preview nobody scripted is a fault of the test, never a wait.
    prueba::CapturaFallos captura;
    {
        Guion otro;
        // This Guion has no steps, so the preview is reported as a failure naming its title, and
        // nothing is drawn: dibujadas stays at 1.
        ui::PresentadorActual().VistaPrevia(pedido);
    }
    ASSERT_EQ(captura.Fallos().size(), 1);
    EXPECT_TRUE(captura.Fallos()[0].contains(QStringLiteral("print preview \"Listado de empresas\"")));
    EXPECT_EQ(dibujadas, 1);
}

// Escribir supplies the typed text and CancelarEntrada makes the box return an empty QString. The
// third argument of InputBox is the default text, which is recorded in valor.
TEST(InputBox, DevuelveLoEscritoYCancelarDaVacio) {
    Guion guion;
    guion.Escribir(QStringLiteral("03-2024")).CancelarEntrada();
    EXPECT_EQ(ui::InputBox(QStringLiteral("Ingrese el nuevo período con el formato mm-aaaa"), QStringLiteral("Nuevo período"),
                           QStringLiteral("01-2024")),
              QStringLiteral("03-2024"));
    EXPECT_EQ(ui::InputBox(QStringLiteral("Ingrese la cantidad de páginas impresas"), QStringLiteral("Páginas impresas")), QString());
    const ui::Mostrado& m = guion.Mostrados()[0];
    EXPECT_EQ(m.clase, Clase::Entrada);
    EXPECT_EQ(m.texto, QStringLiteral("Ingrese el nuevo período con el formato mm-aaaa"));
    EXPECT_EQ(m.titulo, QStringLiteral("Nuevo período"));
    EXPECT_EQ(m.valor, QStringLiteral("01-2024"));
}

// One dialog object across three shows. A chosen file fills FileName. A cancel without CancelError
// raises no error (NumeroDeError gives 0) but clears FileName and FileTitle. After
// SetCancelError(true) a cancel raises com::err::CancelError and still leaves the name empty.
TEST(CommonDialog, CancelarDaError32755SoloConCancelErrorYVaciaElNombre) {
    ui::CommonDialog dlg;
    Guion guion;
    guion.ElegirArchivo(QStringLiteral("/datos/empresas.mdb")).CancelarArchivo().CancelarArchivo();

    dlg.ShowOpen();
    EXPECT_EQ(dlg.FileName(), QStringLiteral("/datos/empresas.mdb"));
    // Without CancelError a cancel is no error, and the earlier name is not handed back.
    EXPECT_EQ(prueba::NumeroDeError([&] { dlg.ShowOpen(); }), 0);
    EXPECT_EQ(dlg.FileName(), QString());
    EXPECT_EQ(dlg.FileTitle(), QString());

    dlg.SetCancelError(true);
    EXPECT_EQ(prueba::NumeroDeError([&] { dlg.ShowSave(); }), com::err::CancelError);
    EXPECT_EQ(dlg.FileName(), QString());
}

// The title, default extension and filter are set once and kept for both ShowSave and ShowOpen. A
// chosen name with no extension gets DefaultExt: "/tmp/salida/totales" becomes
// "/tmp/salida/totales.xls", with FileTitle "totales.xls". The second dialog is offered that
// earlier FileName as its starting value.
TEST(CommonDialog, ConservaFiltroTituloExtensionYNombreEntreUsos) {
    ui::CommonDialog dlg;
    dlg.SetDialogTitle(QStringLiteral("Exportar totales como archivo de excel"));
    dlg.SetDefaultExt(QStringLiteral(".xls"));
    dlg.SetFilter(QStringLiteral("Archivo de excel | *.xls"));
    Guion guion;
    guion.ElegirArchivo(QStringLiteral("/tmp/salida/totales")).ElegirArchivo(QStringLiteral("/tmp/salida/otro.txt"));

    dlg.ShowSave();
    EXPECT_EQ(dlg.FileName(), QStringLiteral("/tmp/salida/totales.xls"));
    EXPECT_EQ(dlg.FileTitle(), QStringLiteral("totales.xls"));

    dlg.ShowOpen();
    // A name with its own extension keeps it.
    EXPECT_EQ(dlg.FileName(), QStringLiteral("/tmp/salida/otro.txt"));

    ASSERT_EQ(guion.Mostrados().size(), 2u);
    EXPECT_EQ(guion.Mostrados()[0].clase, Clase::Guardar);
    const ui::Mostrado& segundo = guion.Mostrados()[1];
    EXPECT_EQ(segundo.clase, Clase::Abrir);
    EXPECT_EQ(segundo.titulo, QStringLiteral("Exportar totales como archivo de excel"));
    EXPECT_EQ(segundo.filtro, QStringLiteral("Archivo de excel | *.xls"));
    EXPECT_EQ(segundo.valor, QStringLiteral("/tmp/salida/totales.xls"));
    EXPECT_EQ(dlg.DefaultExt(), QStringLiteral(".xls"));
}

// SetImpresoraSistema takes a pair: a factory that makes a new QPrinter each time the dialog
// opens, and a callback that receives the printer once it is accepted. All three ShowPrinter calls
// ask the factory, so ofrecidas reaches 3. Only the accepted one reaches the callback, carrying
// the landscape orientation its step set.
TEST(CommonDialog, ElDialogoDeImpresoraEligeLaImpresoraDelSistema) {
    // The system printer as the printer layer registers it: the dialog
    // starts from its current choice and hands back only an accepted one.
    int ofrecidas = 0;
    std::vector<QPageLayout::Orientation> elegidas;
    ui::SetImpresoraSistema({[&] {
                                 ++ofrecidas;
                                 return std::make_unique<QPrinter>();
                             },
                             [&](const QPrinter& p) { elegidas.push_back(p.pageLayout().orientation()); }});
    ui::CommonDialog dlg;
    dlg.SetCancelError(true);
    Guion guion;
    // AceptarImpresora gets the offered printer to change before accepting, as a user would in the
    // dialog.
    guion.AceptarImpresora([](QPrinter& p) { p.setPageOrientation(QPageLayout::Landscape); })
        .CancelarImpresora()
        .CancelarImpresora();

    dlg.ShowPrinter();
    EXPECT_EQ(elegidas, std::vector<QPageLayout::Orientation>{QPageLayout::Landscape});
    EXPECT_EQ(prueba::NumeroDeError([&] { dlg.ShowPrinter(); }), com::err::CancelError);
    EXPECT_EQ(guion.Ultimo().clase, Clase::Impresora);
    dlg.SetCancelError(false);
    EXPECT_EQ(prueba::NumeroDeError([&] { dlg.ShowPrinter(); }), 0);
    EXPECT_EQ(ofrecidas, 3);
    EXPECT_EQ(elegidas.size(), 1u);  // a cancel changes nothing
    // An empty pair removes the registration made at the start of this test.
    ui::SetImpresoraSistema({});
}

TEST(CommonDialog, FiltrosDeLaPlataformaComoFiltrosDeQt) {
    const std::pair<QString, QStringList> casos[] = {
        {QStringLiteral("Base de datos Access |*.mdb"), {QStringLiteral("Base de datos Access (*.mdb)")}},
        {QStringLiteral("Archivo de excel | *.xls"), {QStringLiteral("Archivo de excel (*.xls)")}},
        {QStringLiteral("Imágenes (*.GIF,*.JPG,*.BMP)|*.gif;*.jpg;*.bmp"),
         {QStringLiteral("Imágenes (*.GIF,*.JPG,*.BMP) (*.gif *.jpg *.bmp)")}},
        {QStringLiteral("Texto|*.txt|Todos|*.*"), {QStringLiteral("Texto (*.txt)"), QStringLiteral("Todos (*.*)")}},
        {QString(), {}},
    };
    for (const auto& [filtro, esperado] : casos)
        EXPECT_EQ(ui::FiltrosQt(filtro), esperado) << filtro.toStdString();
}

// ElegirCarpeta returns the scripted folder, or an empty string on cancel. The start folder passed
// as the second argument is recorded in valor.
TEST(Carpeta, DevuelveLaElegidaOVacioAlCancelar) {
    Guion guion;
    guion.ElegirCarpeta(QStringLiteral("/respaldos")).CancelarCarpeta();
    EXPECT_EQ(ui::ElegirCarpeta(QStringLiteral("Destino"), QStringLiteral("/")), QStringLiteral("/respaldos"));
    EXPECT_EQ(ui::ElegirCarpeta(QStringLiteral("Destino")), QString());
    EXPECT_EQ(guion.Mostrados()[0].valor, QStringLiteral("/"));
}

// MostrarAyuda finds the page in the help folder. A name without an extension gets ".html", the
// anchor may be passed apart or after '#' in the page, a leading '#' in the anchor is dropped, and
// an empty page opens index.html. The record holds the file name in texto, the fragment in valor
// and the full path in titulo.
TEST(Ayuda, AbreLaPaginaDeLaCarpetaDeAyudaEnSuAncla) {
    struct Caso {
        QString pagina, ancla, archivo, fragmento;
    };
    const Caso casos[] = {
        {QStringLiteral("funcion_comprobante"), QStringLiteral("modificar"), QStringLiteral("funcion_comprobante.html"), QStringLiteral("modificar")},
        {QStringLiteral("funcion_comprobante.html#modificar"), {}, QStringLiteral("funcion_comprobante.html"), QStringLiteral("modificar")},
        {QStringLiteral("ventanaprevisualización.html"), {}, QStringLiteral("ventanaprevisualización.html"), {}},
        {QStringLiteral("informes"), QStringLiteral("#totales"), QStringLiteral("informes.html"), QStringLiteral("totales")},
        {QString(), {}, QStringLiteral("index.html"), {}},
    };
    // Before any override the help folder is one named "ayuda".
    EXPECT_TRUE(ui::CarpetaAyuda().endsWith(QStringLiteral("/ayuda")));
    QTemporaryDir ayuda;
    ui::SetCarpetaAyuda(ayuda.path());
    // Each expected page is created empty because it only has to exist; a missing page is handled
    // differently, as the next test shows.
    for (const Caso& c : casos) {
        QFile pagina(QDir(ayuda.path()).filePath(c.archivo));
        ASSERT_TRUE(pagina.open(QIODevice::WriteOnly));
    }
    Guion guion;
    for (const Caso& c : casos) {
        ui::MostrarAyuda(c.pagina, c.ancla);
        const ui::Mostrado& m = guion.Ultimo();
        EXPECT_EQ(m.clase, Clase::Ayuda);
        EXPECT_EQ(m.texto, c.archivo);
        EXPECT_EQ(m.valor, c.fragmento);
        EXPECT_EQ(m.titulo, QDir(ayuda.path()).filePath(c.archivo));
    }
    // Resets the help folder with an empty path once the temporary folder is done with.
    ui::SetCarpetaAyuda(QString());
}

// The user is told when the page cannot be shown, and where it is.
TEST(Ayuda, SinPaginaOSinNavegadorLoDiceYDondeEstaLaPagina) {
    // In the first block index.html does not exist yet, so instead of the page a message box,
    // answered by Aceptar, names the missing file and its full path. In the second block the file
    // exists but SinNavegador makes opening it fail: the help attempt is recorded first, then an
    // information box gives the page's location.
    QTemporaryDir ayuda;
    ui::SetCarpetaAyuda(ayuda.path());
    const QString index = QDir(ayuda.path()).filePath(QStringLiteral("index.html"));
    {
        Guion guion;
        guion.Aceptar();
        ui::MostrarAyuda(QString());
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("No se encontró la página de ayuda:\r\n") + index);
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Ayuda"));
    }
    QFile pagina(index);
    ASSERT_TRUE(pagina.open(QIODevice::WriteOnly));
    pagina.close();
    {
        Guion guion;
        guion.SinNavegador().Aceptar();
        ui::MostrarAyuda(QString());
        ASSERT_EQ(guion.Mostrados().size(), 2u);
        EXPECT_EQ(guion.Mostrados()[0].clase, Clase::Ayuda);
        EXPECT_EQ(guion.Ultimo().texto,
                  QStringLiteral("No hay un navegador que pueda mostrar la ayuda.\r\nLa página se encuentra en:\r\n") + index);
        EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
    }
    ui::SetCarpetaAyuda(QString());
}

// RelojArena sets the pointer when built and puts back the previous one when destroyed, including
// during unwinding from the thrown com::Error. The default one is the hourglass (WaitCursor), and
// vbArrowHourglass gives BusyCursor. The nested one restores the outer hourglass, not the default
// pointer. The opening ASSERTs require that no earlier test left a cursor behind.
TEST(Puntero, ElRelojDeArenaVuelveAlPunteroAnteriorEnTodoCamino) {
    ASSERT_EQ(ui::MousePointer(), ui::vbDefault);
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    try {
        ui::RelojArena reloj;
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            ui::RelojArena flecha(ui::vbArrowHourglass);
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
        }
        EXPECT_EQ(ui::MousePointer(), ui::vbHourglass);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        throw com::Error(13, QStringLiteral("x"));
    } catch (const com::Error&) {
    }
    EXPECT_EQ(ui::MousePointer(), ui::vbDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Each non-default pointer stacks another override cursor. vbDefault removes every one of them,
// here three, leaving no override at all.
TEST(Puntero, UnDefaultDeshaceCualquierCantidadDeRelojes) {
    ui::SetMousePointer(ui::vbHourglass);
    ui::SetMousePointer(ui::vbHourglass);
    ui::SetMousePointer(ui::vbArrowHourglass);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    ui::SetMousePointer(ui::vbDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

namespace {

// Runs the step on the modal box the call below opens, once it is open.
void AlAbrirse(std::function<void(QWidget*)> paso) {
    // A zero timeout fires only once the event loop runs again, which is inside the modal box's
    // own loop, so activeModalWidget is the box the following call opened. paso is captured by
    // value because AlAbrirse has already returned when the timer fires.
    QTimer::singleShot(0, qApp, [paso] {
        QWidget* caja = QApplication::activeModalWidget();
        EXPECT_NE(caja, nullptr);
        if (caja)
            paso(caja);
    });
}

// Reads the buttons through the box's QDialogButtonBox, whose order the tests compare with the
// expected on-screen order. The box must contain a button box.
QStringList TextosDe(const QMessageBox* caja) {
    QStringList textos;
    for (QAbstractButton* b : caja->findChild<QDialogButtonBox*>()->buttons())
        textos << b->text();
    return textos;
}

}  // namespace

// Runs the real Qt presenter with no Guion. For each style it checks the Spanish button texts in
// order, the default button chosen by vbDefaultButtonN, and the "\r\n" in the message shown as
// "\n". Clicking the button with the given text must produce the matching result code.
TEST(PresentadorQt, LaCajaMuestraLosBotonesEnSuOrdenYDevuelveElResultado) {
    struct Caso {
        int estilo;
        QStringList botones;
        QString predeterminado, pulsado;
        int resultado;
    };
    const Caso casos[] = {
        {ui::vbYesNo + ui::vbQuestion, {QStringLiteral("&Sí"), QStringLiteral("&No")}, QStringLiteral("&Sí"), QStringLiteral("&No"), ui::vbNo},
        {ui::vbYesNoCancel + ui::vbDefaultButton2, {QStringLiteral("&Sí"), QStringLiteral("&No"), QStringLiteral("Cancelar")},
         QStringLiteral("&No"), QStringLiteral("Cancelar"), ui::vbCancel},
        {ui::vbAbortRetryIgnore + ui::vbDefaultButton3, {QStringLiteral("&Anular"), QStringLiteral("&Reintentar"), QStringLiteral("&Omitir")},
         QStringLiteral("&Omitir"), QStringLiteral("&Reintentar"), ui::vbRetry},
        {ui::vbOKOnly + ui::vbInformation, {QStringLiteral("Aceptar")}, QStringLiteral("Aceptar"), QStringLiteral("Aceptar"), ui::vbOK},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estilo);
        AlAbrirse([&c](QWidget* w) {
            auto* caja = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(caja, nullptr);
            EXPECT_EQ(caja->windowTitle(), QStringLiteral("Título"));
            EXPECT_EQ(caja->text(), QStringLiteral("Primera\nSegunda"));
            EXPECT_EQ(TextosDe(caja), c.botones);
            EXPECT_EQ(caja->defaultButton()->text(), c.predeterminado);
            for (QAbstractButton* b : caja->buttons())
                if (b->text() == c.pulsado)
                    b->click();
        });
        // MsgBox blocks in the box's modal loop, so capturing c by reference in the step is valid:
        // the step runs before this call returns.
        EXPECT_EQ(ui::MsgBox(QStringLiteral("Primera\r\nSegunda"), c.estilo, QStringLiteral("Título")), c.resultado);
    }
}

// Esc on an OK/Cancel box answers Cancel. A Yes/No box has no Cancel, so Esc leaves it open and
// the step has to click its last button, No.
TEST(PresentadorQt, EscCancelaDondeHayCancelar) {
    AlAbrirse([](QWidget* caja) { QTest::keyClick(caja, Qt::Key_Escape); });
    EXPECT_EQ(ui::MsgBox(QStringLiteral("x"), ui::vbOKCancel), ui::vbCancel);

    // Yes/No has no Esc: the box waits for an answer.
    AlAbrirse([](QWidget* w) {
        auto* caja = qobject_cast<QMessageBox*>(w);
        QTest::keyClick(caja, Qt::Key_Escape);
        EXPECT_TRUE(caja->isVisible());
        caja->buttons().constLast()->click();
    });
    EXPECT_EQ(ui::MsgBox(QStringLiteral("x"), ui::vbYesNo), ui::vbNo);
}

// The title bar shows the title in a bold font beside the window's icon and
// buttons: a title longer than the text widens the box so it reads whole; a
// short one leaves the box as its text makes it.
TEST(PresentadorQt, UnTituloLargoEnsanchaLaCajaHastaLeerseEntero) {
    // Compares the width of the same box under a short and a long title, keyed by title. For the
    // long one the width must cover the bold title plus four line heights of room for the icon and
    // the title-bar buttons.
    const QString largo = QStringLiteral("Exportación compras y ventas");
    std::map<QString, int> anchos;
    for (const QString& titulo : {QStringLiteral("Fin"), largo}) {
        AlAbrirse([&](QWidget* w) {
            auto* caja = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(caja, nullptr);
            anchos[titulo] = caja->width();
            QFont negrita = caja->font();
            negrita.setBold(true);
            const QFontMetrics medidas(negrita);
            if (titulo == largo)
                EXPECT_GE(caja->width(), medidas.horizontalAdvance(titulo) + 4 * medidas.height());
            caja->buttons().constFirst()->click();
        });
        ui::MsgBox(QStringLiteral("Listo."), ui::vbInformation, titulo);
    }
    EXPECT_LT(anchos[QStringLiteral("Fin")], anchos[largo]);
}

// The input dialog opens showing the default text. Accepting returns the edited text, and
// rejecting returns an empty string even though a default was given.
TEST(PresentadorQt, LaCajaDeEntradaDevuelveLoEscrito) {
    AlAbrirse([](QWidget* w) {
        auto* dialogo = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(dialogo, nullptr);
        EXPECT_EQ(dialogo->textValue(), QStringLiteral("01-2024"));
        dialogo->setTextValue(QStringLiteral("02-2024"));
        dialogo->accept();
    });
    EXPECT_EQ(ui::InputBox(QStringLiteral("Período"), {}, QStringLiteral("01-2024")), QStringLiteral("02-2024"));
    AlAbrirse([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(ui::InputBox(QStringLiteral("Período"), {}, QStringLiteral("01-2024")), QString());
}

// MostrarModal returns the dialog's result code. Each timer is tied to the dialog and fires inside
// the modal loop, closing it with accept or reject, and the same dialog is shown twice.
TEST(PresentadorQt, LaMuestraModalDeUnDialogoDevuelveSuResultado) {
    QDialog dialogo;
    QTimer::singleShot(0, &dialogo, &QDialog::accept);
    EXPECT_EQ(ui::MostrarModal(dialogo), QDialog::Accepted);
    QTimer::singleShot(0, &dialogo, &QDialog::reject);
    EXPECT_EQ(ui::MostrarModal(dialogo), QDialog::Rejected);
}

namespace {

// A main window of the test's own, registered for as long as it lives.
class ConVentanaPrincipal : public ::testing::Test {
protected:
    // The member widget is the main window for the length of each test, and TearDown clears the
    // registration so it does not outlast the fixture.
    void SetUp() override { ui::SetVentanaPrincipal(&principal); }
    void TearDown() override { ui::SetVentanaPrincipal(nullptr); }
    QWidget principal;
};

// The parent of the modal dialog that the call opens; the dialog is closed.
QWidget* PadreDelDialogo(const std::function<void()>& llamada) {
    // padre is captured by reference, which is valid because llamada blocks until the step has
    // run. The step rejects the dialog it found, and a QMessageBox is a QDialog too, so every kind
    // of box is closed.
    QWidget* padre = nullptr;
    AlAbrirse([&padre](QWidget* w) {
        padre = w->parentWidget();
        if (auto* dialogo = qobject_cast<QDialog*>(w))
            dialogo->reject();
    });
    llamada();
    return padre;
}

}  // namespace

// Each kind of box or dialog the presenter opens is checked for the registered main window as its
// parent.
TEST_F(ConVentanaPrincipal, CajasYDialogosSeAbrenSobreLaVentanaPrincipal) {
    EXPECT_EQ(ui::VentanaPrincipal(), &principal);
    const std::pair<const char*, std::function<void()>> casos[] = {
        {"message box", [] { ui::MsgBox(QStringLiteral("x")); }},
        {"input box", [] { ui::InputBox(QStringLiteral("x")); }},
        {"file dialog", [] { ui::CommonDialog().ShowOpen(); }},
        {"printer dialog", [] { ui::CommonDialog().ShowPrinter(); }},
        {"print preview", [] {
             ui::PedidoVistaPrevia pedido;
             pedido.titulo = QStringLiteral("x");
             ui::PresentadorActual().VistaPrevia(pedido);
         }},
    };
    for (const auto& [que, llamada] : casos)
        EXPECT_EQ(PadreDelDialogo(llamada), &principal) << que;
}

// The timer is tied to modal, so it fires inside MostrarModal's loop. The box asked for there
// opens over the modal dialog, not over the main window.
TEST_F(ConVentanaPrincipal, UnaCajaPedidaDesdeUnDialogoModalSeAbreSobreEl) {
    QDialog modal(&principal);
    QWidget* padre = nullptr;
    QTimer::singleShot(0, &modal, [&] {
        padre = PadreDelDialogo([] { ui::MsgBox(QStringLiteral("x")); });
        modal.accept();
    });
    ui::MostrarModal(modal);
    EXPECT_EQ(padre, &modal);
}

// A box asked for from another window opens over that window, which so stays
// above the main one.
TEST_F(ConVentanaPrincipal, UnaCajaPedidaDesdeOtraVentanaSeAbreSobreElla) {
    // The main window is shown so that it competes with otra. otra is the active window when the
    // box is asked for, so the box takes it as its parent.
    principal.show();
    QWidget otra;
    otra.show();
    otra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
    EXPECT_EQ(PadreDelDialogo([] { ui::MsgBox(QStringLiteral("x")); }), &otra);
    principal.hide();
}

// The boxes of one task, asked one right after the other (the folio
// question and the page count after a print, the notice after a
// confirmation), all open over the window the user works in, and once they
// are closed that window is the active one: the main window never comes in
// front of it.
TEST_F(ConVentanaPrincipal, LasCajasDeUnaTareaQuedanSobreLaVentanaDeTrabajo) {
    principal.show();
    QWidget trabajo;
    trabajo.show();
    trabajo.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&trabajo));
    const std::pair<const char*, std::function<void()>> pasos[] = {
        {"print preview", [] {
             ui::PedidoVistaPrevia pedido;
             pedido.titulo = QStringLiteral("Libro IVA Compras");
             ui::PresentadorActual().VistaPrevia(pedido);
         }},
        {"question", [] { ui::MsgBox(QStringLiteral("¿Desea actualizar el número de folio de la empresa?"), ui::vbYesNo); }},
        {"input box", [] { ui::InputBox(QStringLiteral("Ingrese la cantidad de páginas impresas")); }},
        {"notice", [] { ui::MsgBox(QStringLiteral("Los comprobantes se han eliminado con éxito."), ui::vbInformation); }},
    };
    std::vector<QWidget*> padres;
    // Each step opens its dialog and closes it before the next one starts.
    for (const auto& paso : pasos)
        padres.push_back(PadreDelDialogo(paso.second));
    for (size_t i = 0; i < padres.size(); ++i)
        EXPECT_EQ(padres[i], &trabajo) << pasos[i].first;
    // Window activation is asynchronous, so QTRY_COMPARE waits for trabajo to become active again.
    QTRY_COMPARE(QApplication::activeWindow(), &trabajo);
    principal.hide();
}

// efimera is registered and then destroyed when its scope ends. From then on VentanaPrincipal no
// longer returns it and falls back to the active window.
TEST(VentanaPrincipal, SinVentanaRegistradaOYaDestruidaEsLaVentanaActiva) {
    {
        QWidget efimera;
        ui::SetVentanaPrincipal(&efimera);
        EXPECT_EQ(ui::VentanaPrincipal(), &efimera);
    }
    QWidget activa;
    activa.show();
    activa.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&activa));
    EXPECT_EQ(ui::VentanaPrincipal(), &activa);
}

// Finds a toolbar button by the text of its default action. When none matches it records a failure
// and returns nullptr, which callers check.
QToolButton* BotonDeLaBarra(QWidget* ventana, const QString& texto) {
    for (QToolButton* boton : ventana->findChildren<QToolButton*>())
        if (boton->defaultAction() && boton->defaultAction()->text() == texto)
            return boton;
    ADD_FAILURE() << "no button " << texto.toStdString();
    return nullptr;
}

// The preview draws the page it shows when it is shown, and no other: the
// first at once, then the ones the user goes to with the toolbar and the
// page box; a page seen again a moment ago is not drawn again.
TEST_F(ConVentanaPrincipal, LaVistaPreviaDibujaSoloLasPaginasQueMuestra) {
    // A long preview on landscape A4 with 8 mm side and 10 mm top and bottom margins. dibujar
    // records each page number drawn and the device point to which the painter maps the logical
    // origin.
    ui::PedidoVistaPrevia pedido;
    pedido.titulo = QStringLiteral("Libro IVA Compras");
    pedido.paginas = 18519;
    pedido.pagina = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(8, 10, 8, 10), QPageLayout::Millimeter);
    std::vector<int> dibujadas;
    QPoint origen(-1, -1);
    pedido.dibujar = [&](int numero, QPainter& pintor) {
        dibujadas.push_back(numero);
        origen = pintor.transform().map(QPoint(0, 0));
        pintor.drawText(QPointF(10, 40), QStringLiteral("Hoja %1").arg(numero));
    };
    QString titulo, rotulo;
    std::vector<int> vistas;
    bool cerrada = false;
    AlAbrirse([&](QWidget* w) {
        titulo = w->windowTitle();
        auto* vista = w->findChild<ui::VistaPreviaPaginas*>();
        ASSERT_NE(vista, nullptr);
        w->show();
        // Only the first page is drawn on opening.
        QTRY_COMPARE(dibujadas, std::vector<int>{1});
        EXPECT_EQ(vista->Paginas(), 18519);
        // The printable area starts at the margins, whatever the zoom.
        EXPECT_NEAR(origen.x(), 8 * vista->Escala(), 1.5);
        EXPECT_NEAR(origen.y(), 10 * vista->Escala(), 1.5);
        auto* caja = w->findChild<QLineEdit*>(QStringLiteral("pagina"));
        ASSERT_NE(caja, nullptr);
        EXPECT_EQ(caja->text(), QStringLiteral("1"));
        QToolButton* anterior = BotonDeLaBarra(w, QStringLiteral("Página anterior"));
        QToolButton* siguiente = BotonDeLaBarra(w, QStringLiteral("Página siguiente"));
        ASSERT_TRUE(anterior && siguiente);
        // On page 1 the previous-page button is disabled.
        EXPECT_FALSE(anterior->isEnabled());
        QTest::mouseClick(siguiente, Qt::LeftButton);
        QTRY_COMPARE(dibujadas.size(), 2u);
        EXPECT_EQ(caja->text(), QStringLiteral("2"));
        // A page number typed in the box, then Enter.
        caja->setFocus();
        // Ctrl+A selects the box's text so that the typed number replaces it.
        QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(caja, QStringLiteral("9260"));
        QTest::keyClick(caja, Qt::Key_Return);
        QTRY_COMPARE(dibujadas.size(), 3u);
        EXPECT_EQ(vista->PaginaActual(), 9260);
        // Page Up and Page Down turn the pages, from the page box or from
        // the page itself.
        QTest::keyClick(caja, Qt::Key_PageDown);
        QTRY_COMPARE(dibujadas.size(), 4u);
        EXPECT_EQ(vista->PaginaActual(), 9261);
        auto* area = w->findChild<QScrollArea*>();
        ASSERT_NE(area, nullptr);
        area->setFocus();
        QTest::keyClick(area, Qt::Key_PageUp);
        // 9260 was drawn two steps earlier, so going back to it draws nothing; this waits on the
        // current page, not on the draw count.
        QTRY_COMPARE(vista->PaginaActual(), 9260);
        QTest::mouseClick(anterior, Qt::LeftButton);
        QTRY_COMPARE(dibujadas.size(), 5u);
        EXPECT_EQ(vista->PaginaActual(), 9259);
        // Back to a page drawn a moment ago: shown from what is kept.
        QTest::mouseClick(siguiente, Qt::LeftButton);
        // Back from 9259 to 9260, shown from what was kept, so the count of draws stays at 5.
        QTRY_COMPARE(vista->PaginaActual(), 9260);
        // The last page, typed; past it the box keeps to the last.
        QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(caja, QStringLiteral("18519"));
        QTest::keyClick(caja, Qt::Key_Return);
        QTRY_COMPARE(vista->PaginaActual(), 18519);
        // On the last page the next-page button is disabled.
        EXPECT_FALSE(siguiente->isEnabled());
        // What names no page goes back to the page on screen, on Enter or
        // when the box is left.
        for (const char* tecleado : {"0", "00", ""}) {
            SCOPED_TRACE(tecleado);
            caja->setFocus();
            QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(caja, Qt::Key_Delete);
            QTest::keyClicks(caja, QString::fromUtf8(tecleado));
            QTest::keyClick(caja, Qt::Key_Return);
            EXPECT_EQ(caja->text(), QStringLiteral("18519"));
            QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(caja, Qt::Key_Delete);
            QTest::keyClicks(caja, QString::fromUtf8(tecleado));
            area->setFocus();
            QTRY_VERIFY(!caja->hasFocus());
            EXPECT_EQ(caja->text(), QStringLiteral("18519"));
            EXPECT_EQ(vista->PaginaActual(), 18519);
        }
        // The label next to the page box shows the total, "de 18519".
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->text().startsWith(QStringLiteral("de ")))
                rotulo = l->text();
        // Zoom changes redraw the page on screen only.
        const double antes = vista->Escala();
        QTest::mouseClick(BotonDeLaBarra(w, QStringLiteral("Acercar")), Qt::LeftButton);
        EXPECT_GT(vista->Escala(), antes);
        QTest::mouseClick(BotonDeLaBarra(w, QStringLiteral("Página entera")), Qt::LeftButton);
        QTest::mouseClick(BotonDeLaBarra(w, QStringLiteral("Ajustar al ancho")), Qt::LeftButton);
        EXPECT_NEAR(vista->Escala(), antes, 1e-9);
        // Zoom changes redraw only the page on screen, so every draw after the sixth must be
        // 18519, as checked below.
        QTRY_VERIFY(dibujadas.size() >= 6u);
        // The view keeps its own record of the pages it drew, which must match the callback's
        // list.
        vistas = vista->Dibujadas();
        QTest::mouseClick(BotonDeLaBarra(w, QStringLiteral("Cerrar")), Qt::LeftButton);
        cerrada = true;
    });
    ui::PresentadorActual().VistaPrevia(pedido);
    // cerrada shows that the step ran to its end inside the preview's loop, with the Cerrar button
    // ending VistaPrevia.
    EXPECT_TRUE(cerrada);
    EXPECT_EQ(titulo, QStringLiteral("Vista previa - Libro IVA Compras"));
    EXPECT_EQ(rotulo, QStringLiteral("de 18519"));
    ASSERT_GE(dibujadas.size(), 6u);
    // The first six draws are the pages visited, in order. 9260 appears only once, since both
    // returns to it were served from what was kept.
    EXPECT_EQ(std::vector<int>(dibujadas.begin(), dibujadas.begin() + 6), (std::vector<int>{1, 2, 9260, 9261, 9259, 18519}));
    for (std::size_t i = 6; i < dibujadas.size(); ++i)
        EXPECT_EQ(dibujadas[i], 18519);
    EXPECT_EQ(vistas, dibujadas);
}
