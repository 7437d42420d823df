// The postal-code window on the tests' master database (its shipped codes:
// 5000 Córdoba, 2000 Rosario, ...): every refusal of the save, new, modified
// and deleted codes as stored, the search through the shared prompt, the
// grid's double click, the keys, and the company window's F3.
#include "ado/recordset.h"
#include "app/frmabmempresa.h"
#include "app/frmprincipal.h"
#include "grid/grilla.h"
#include "masterdata/frmlocalidad.h"
#include "qolta/vouchers/panel_prueba.h"
#include "shell/frmbuscardesc.h"
#include "shell/variables.h"
#include "ui/guion.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"
#include "ui/ventana.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using qolta::frmLocalidad;
using prueba::Pedir;

namespace {

// Drives the postal-code window through its toolbar handler, text boxes and grid, and checks each
// outcome in three places: the boxes, the grid rows, and the stored table read back with a fresh
// recordset. Every test reaches the window through V(), which first loads the main window so the
// master database is open. TearDown unloads the postal-code window and the search prompt before
// the base fixture's own teardown, so each test gets a newly loaded window. Message boxes and
// modal prompts are scripted with a ui::Guion set up before the action that raises them, and the
// Guion records what was shown for later checks.
class Localidad : public prueba::VentanaEmpresas {
protected:
    void TearDown() override {
        // Unloading comes before the base teardown, so neither this window nor the search prompt
        // carries its boxes, grid or mode into the next test.
        ui::Ventana<frmLocalidad>::Descargar();
        ui::Ventana<qolta::frmBuscarDesc>::Descargar();
        VentanaEmpresas::TearDown();
    }

    // The window, once the main window has opened the master database.
    frmLocalidad& V() {
        // The main window is created only when it is not loaded yet; loading it shows a notice,
        // which the Guion accepts so construction can finish.
        if (!ui::Ventana<qolta::frmPrincipal>::Cargada()) {
            ui::Guion carga;
            carga.Aceptar();  // the main window's notice: no companies yet
            ui::Ventana<qolta::frmPrincipal>::Instancia();
        }
        return ui::Ventana<frmLocalidad>::Instancia();
    }
    // Calls the toolbar handler directly with a button constant, without going through the button
    // widget.
    void Pulsar(int boton) { V().tlbLocalidad_ButtonClick(boton); }
    void Escribir(const QString& cp, const QString& ciudad, const QString& provincia) {
        // txtLocalidad is indexed 1 for the code, 0 for the city and 2 for the province, the same
        // indices the focus checks below use.
        V().txtLocalidad[1]->setText(cp);
        V().txtLocalidad[0]->setText(ciudad);
        V().txtLocalidad[2]->setText(provincia);
    }
    QString Cajas() {
        // Joins the boxes in code, city, province order, so an empty window reads "||".
        return V().txtLocalidad[1]->text() + QLatin1Char('|') + V().txtLocalidad[0]->text() + QLatin1Char('|') +
               V().txtLocalidad[2]->text();
    }
    // The stored row as "cp|ciudad|provincia"; "" when there is none.
    QString Fila(int cp) {
        // A new client-side static recordset per call, so the read shows the table as stored at
        // that moment rather than anything the window holds.
        ado::Recordset rs;
        rs.SetCursorLocation(ado::adUseClient);
        rs.Open(QStringLiteral("SELECT cp, ciudad, provincia FROM [codigos postales] WHERE cp = %1").arg(cp), qolta::adocntEmpresas(),
                ado::adOpenStatic);
        // Eof right after opening means no row has this key, e.g. Fila(2170) before any test step
        // adds 2170 gives the empty string.
        if (rs.Eof()) return {};
        // Fields are read by position in the SELECT's order, giving for example
        // "2000|Rosario|Santa Fe".
        return rs(0).Value().ToText() + QLatin1Char('|') + rs(1).Value().ToText() + QLatin1Char('|') + rs(2).Value().ToText();
    }
    // The grid's rows as "cp|ciudad|provincia".
    QStringList Filas() {
        QStringList filas;
        grid::Grilla& g = *V().grdLocalidad;
        // Grid rows are numbered from 1, so the loop runs up to DataRowCount inclusive; cells 1 to
        // 3 of each row are read as code, city and province.
        for (int f = 1; f <= g.DataRowCount(); ++f)
            filas << g.CellAt(f, 1).Value().ToText() + QLatin1Char('|') + g.CellAt(f, 2).Value().ToText() + QLatin1Char('|') +
                         g.CellAt(f, 3).Value().ToText();
        return filas;
    }
    void Buscar(ui::Guion& guion, const QString& texto, int tipo) {
        // The prompt's answer, built by Pedir from the text and the search kind, is queued on the
        // Guion before the search button opens the prompt.
        guion.Modal(Pedir(texto, tipo));
        Pulsar(frmLocalidad::kBuscar);
    }
    void DobleClic(int fila) {
        // The row is selected first because the double-click handler takes no row and reads the
        // grid's current one.
        V().grdLocalidad->SetRow(fila);
        V().grdLocalidad_DblClick();
    }
    bool Habilitado(int boton) { return V().BotonDe(boton)->isEnabled(); }
    bool EnReposo() {
        // Idle means Nuevo on, Guardar off and the frame disabled, with the code box enabled
        // relative to the frame; isEnabledTo ignores the frame's own disabled state, so it tells
        // whether the code box itself is locked.
        return Habilitado(frmLocalidad::kNuevo) && !Habilitado(frmLocalidad::kGuardar) && !V().fraLocalidad->isEnabled() &&
               V().txtLocalidad[1]->isEnabledTo(V().fraLocalidad);
    }
    // Editing is the reverse of idle; the code box's own state is left to each test, since
    // Modificar locks it and Nuevo unlocks it.
    bool EnEdicion() { return !Habilitado(frmLocalidad::kNuevo) && Habilitado(frmLocalidad::kGuardar) && V().fraLocalidad->isEnabled(); }
    void Teclear(Qt::Key tecla, Qt::KeyboardModifiers mods = {}) {
        // The key goes to the focused widget, falling back to the window when none has focus, so
        // shortcuts arrive where a user's key would.
        QWidget* foco = V().focusWidget();
        QTest::keyClick(foco ? foco : &V(), tecla, mods);
    }
};

TEST_F(Localidad, AbreEnReposoConLaGrillaVacia) {
    frmLocalidad& v = V();
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Ventana Localidad"));
    EXPECT_TRUE(EnReposo());
    // One expected enabled state per button from kNuevo through kVolver, read at b - 1; the second
    // and fifth buttons start off, and b is streamed to name the failing button.
    const bool reposo[] = {true, false, true, true, false, true, true, true};
    for (int b = frmLocalidad::kNuevo; b <= frmLocalidad::kVolver; ++b) EXPECT_EQ(Habilitado(b), reposo[b - 1]) << b;
    EXPECT_EQ(Cajas(), QStringLiteral("||"));
    EXPECT_EQ(v.grdLocalidad->DataRowCount(), 0);
    EXPECT_TRUE(v.grdLocalidad->Columns().At(1).Hidden());
    EXPECT_EQ(v.lblLocalidad[1]->text(), QStringLiteral("Código Postal:"));
    EXPECT_TRUE(v.lblLocalidad[0]->font().bold());
    EXPECT_EQ(v.BotonDe(frmLocalidad::kVolver)->iconText(), QStringLiteral("&Volver"));
    // The pointer is back to default, so loading left no busy cursor.
    EXPECT_EQ(ui::MousePointer(), ui::vbDefault);
}

TEST_F(Localidad, CadaRechazoDelGuardadoConSuMensaje) {
    const QString sinLocalidad = QStringLiteral(
        "La localidad no puede estar en blanco ya que es un campo requerido.\nPor favor ingrese la localidad del código postal.");
    // Each case holds the three box texts, the index of the box that must get focus, and the
    // expected message. City blanks fail like an empty city. The third case has an empty code yet
    // is refused for the province, so the province is checked before the code.
    const struct {
        const char *cp, *ciudad, *provincia;
        int foco;
        QString texto;
        const char* titulo;
    } casos[] = {
        {"1234", "", "Santa Fe", 0, sinLocalidad, "Localidad incorrecta"},
        {"1234", "   ", "Santa Fe", 0, sinLocalidad, "Localidad incorrecta"},
        {"", "Casilda", "", 2,
         QStringLiteral("La provincia no puede estar en blanco ya que es un campo requerido.\nPor favor ingrese la provincia del código postal."),
         "Provincia incorrecta"},
        {"", "Casilda", "Santa Fe", 1,
         QStringLiteral("El código postal no puede estar en blanco ya que es un campo requerido.\nPor favor ingrese el código postal."),
         "Código postal incorrecto"},
        {"99999999999", "Casilda", "Santa Fe", 1,
         QStringLiteral("El código postal debe ser un número entero.\nPor favor ingrese un código postal de hasta 9 dígitos."),
         "Código postal incorrecto"},
    };
    // Shown and active so that QApplication::focusWidget reports the box the refusal focused.
    V().Mostrar();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&V()));
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.cp) + "/" + c.ciudad + "/" + c.provincia);
        // Row count before each case, compared afterwards to prove the refusal stored nothing.
        const long antes = Contar(QStringLiteral("SELECT count(*) FROM [codigos postales]"));
        ui::Guion guion;
        // One accept is queued for the single message box each refusal is expected to raise.
        guion.Aceptar();
        Pulsar(frmLocalidad::kNuevo);
        Escribir(QString::fromUtf8(c.cp), QString::fromUtf8(c.ciudad), QString::fromUtf8(c.provincia));
        Pulsar(frmLocalidad::kGuardar);
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Ultimo().texto, c.texto);
        EXPECT_EQ(guion.Ultimo().titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
        EXPECT_EQ(QApplication::focusWidget(), V().txtLocalidad[c.foco]);
        EXPECT_TRUE(EnEdicion());
        EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM [codigos postales]")), antes);
        EXPECT_EQ(ui::MousePointer(), ui::vbDefault);
    }
}

TEST_F(Localidad, AgregaUnCodigoComoSeEscribioYRechazaUnoRepetido) {
    Pulsar(frmLocalidad::kNuevo);
    EXPECT_TRUE(EnEdicion());
    // A province of blanks passes; the texts are stored as typed.
    Escribir(QStringLiteral("2170"), QStringLiteral(" D'Orbigny "), QStringLiteral("   "));
    {
        ui::Guion guion;
        Pulsar(frmLocalidad::kGuardar);
        // No answer is queued, so any unexpected message lands in Mostrados and Describir prints
        // it on failure.
        EXPECT_TRUE(guion.Mostrados().empty()) << ui::Describir(guion.Ultimo()).toStdString();
    }
    EXPECT_EQ(Fila(2170), QStringLiteral("2170| D'Orbigny |   "));
    EXPECT_TRUE(EnReposo());
    // After the save the boxes keep the saved texts, blanks included, and the window is idle
    // again.
    EXPECT_EQ(Cajas(), QStringLiteral("2170| D'Orbigny |   "));
    EXPECT_EQ(ui::MousePointer(), ui::vbDefault);

    // A code the table holds: refused by the key and told as such; the edit stays.
    Pulsar(frmLocalidad::kNuevo);
    Escribir(QStringLiteral("5000"), QStringLiteral("Otra"), QStringLiteral("Otra"));
    ui::Guion guion;
    guion.Aceptar();
    Pulsar(frmLocalidad::kGuardar);
    prueba::UnAviso(guion, QStringLiteral("El código postal 5000 ya existe.\nBúsquelo para modificarlo, o ingrese otro código."),
                    QStringLiteral("Código postal existente"));
    // The stored 5000 row is untouched by the refused insert.
    EXPECT_EQ(Fila(5000), QStringLiteral("5000|Córdoba|Córdoba"));
    EXPECT_TRUE(EnEdicion());
    EXPECT_EQ(Cajas(), QStringLiteral("5000|Otra|Otra"));
}

TEST_F(Localidad, ModificaElCodigoMostradoSinCambiarSuClave) {
    // Modify and delete with an empty code box do nothing.
    {
        ui::Guion guion;
        Pulsar(frmLocalidad::kModificar);
        Pulsar(frmLocalidad::kEliminar);
        EXPECT_TRUE(guion.Mostrados().empty());
        EXPECT_TRUE(EnReposo());
    }
    V().Mostrar();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&V()));
    // Loads stored code 2000 into the boxes by its key.
    V().MostrarLocalidad(2000);
    EXPECT_EQ(Cajas(), QStringLiteral("2000|Rosario|Santa Fe"));
    Pulsar(frmLocalidad::kModificar);
    EXPECT_TRUE(EnEdicion());
    // Modificar locks the code box, which holds the row's key, and moves focus to the city.
    EXPECT_FALSE(V().txtLocalidad[1]->isEnabledTo(V().fraLocalidad));
    EXPECT_EQ(QApplication::focusWidget(), V().txtLocalidad[0]);
    // Apostrophes in both new texts must reach the table intact, as the next reads show.
    V().txtLocalidad[0]->setText(QStringLiteral("Rosario O'Higgins"));
    V().txtLocalidad[2]->setText(QStringLiteral("Santa Fe'"));
    ui::Guion guion;
    Pulsar(frmLocalidad::kGuardar);
    EXPECT_TRUE(guion.Mostrados().empty()) << ui::Describir(guion.Ultimo()).toStdString();
    EXPECT_EQ(Fila(2000), QStringLiteral("2000|Rosario O'Higgins|Santa Fe'"));
    // Row 5000 is unchanged, so the update touched only code 2000.
    EXPECT_EQ(Fila(5000), QStringLiteral("5000|Córdoba|Córdoba"));
    EXPECT_TRUE(EnReposo());

    // Then "Nuevo" enters a new code.
    Pulsar(frmLocalidad::kNuevo);
    EXPECT_TRUE(V().txtLocalidad[1]->isEnabledTo(V().fraLocalidad));
    EXPECT_EQ(QApplication::focusWidget(), V().txtLocalidad[1]);
}

TEST_F(Localidad, NoDaPorGuardadoElCambioDeUnCodigoQueNoEsta) {
    // A new entry abandoned leaves its code in the box (no code 0 in the
    // table), and "Modificar" takes it.
    Pulsar(frmLocalidad::kNuevo);
    Escribir(QStringLiteral("2170"), QStringLiteral("Casilda"), QStringLiteral("Santa Fe"));
    Pulsar(frmLocalidad::kCancelar);
    EXPECT_TRUE(EnReposo());
    EXPECT_EQ(Cajas(), QStringLiteral("2170|Casilda|Santa Fe"));
    Pulsar(frmLocalidad::kModificar);
    ui::Guion guion;
    guion.Aceptar();
    // Under Modificar the save looks for 2170, finds no row, and refuses with its own notice while
    // staying in edit; no row is inserted.
    Pulsar(frmLocalidad::kGuardar);
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Código postal inexistente"));
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("El código postal 2170 no existe, no hay nada que modificar.\n"
                                                   "Para agregarlo cancele y use el botón Nuevo."));
    EXPECT_TRUE(EnEdicion());
    EXPECT_EQ(Fila(2170), QString());
}

TEST_F(Localidad, EliminaSoloConfirmandoYLaGrillaConservaLaFila) {
    ui::Guion guion;
    // The exact search for Rosario fills the grid, and the double click loads its row 1 into the
    // boxes.
    Buscar(guion, QStringLiteral("Rosario"), qolta::frmBuscarDesc::Exacta);
    DobleClic(1);
    EXPECT_EQ(Cajas(), QStringLiteral("2000|Rosario|Santa Fe"));

    // With a No answer both the table and the boxes stay as they were.
    guion.Responder(ui::vbNo);
    Pulsar(frmLocalidad::kEliminar);
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("¿Está seguro que desea eliminar los datos seleccionados?"));
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Borrar registro"));
    EXPECT_EQ(Fila(2000), QStringLiteral("2000|Rosario|Santa Fe"));
    EXPECT_EQ(Cajas(), QStringLiteral("2000|Rosario|Santa Fe"));

    guion.Responder(ui::vbYes);
    Pulsar(frmLocalidad::kEliminar);
    EXPECT_EQ(Fila(2000), QString());
    EXPECT_EQ(Fila(5000), QStringLiteral("5000|Córdoba|Córdoba"));
    EXPECT_EQ(Cajas(), QStringLiteral("||"));
    // The grid is not refreshed after the delete, so it still lists 2000.
    EXPECT_EQ(Filas(), QStringList{QStringLiteral("2000|Rosario|Santa Fe")});
}

TEST_F(Localidad, BuscaPorLocalidadSegunLaClaseDeBusqueda) {
    V().MostrarLocalidad(0);  // nothing: the table has no code 0
    Pulsar(frmLocalidad::kNuevo);
    // The two extra rows hold an apostrophe, and underscore and percent, which are special in SQL
    // LIKE patterns; the exact search for "San_Luis%" must return only that literal row.
    Escribir(QStringLiteral("6000"), QStringLiteral("Villa D'Ana"), QStringLiteral("Santa Fe"));
    Pulsar(frmLocalidad::kGuardar);
    Pulsar(frmLocalidad::kNuevo);
    Escribir(QStringLiteral("6001"), QStringLiteral("San_Luis%"), QStringLiteral("X"));
    Pulsar(frmLocalidad::kGuardar);
    const struct {
        const char* texto;
        int tipo;
        QStringList filas;
    } casos[] = {
        {"córdoba", qolta::frmBuscarDesc::Exacta, {QStringLiteral("5000|Córdoba|Córdoba")}},
        {"villa d'ana", qolta::frmBuscarDesc::Exacta, {QStringLiteral("6000|Villa D'Ana|Santa Fe")}},
        {"San_Luis%", qolta::frmBuscarDesc::Exacta, {QStringLiteral("6001|San_Luis%|X")}},
        {"Villa", qolta::frmBuscarDesc::EmpiezaCon,
         {QStringLiteral("6000|Villa D'Ana|Santa Fe"), QStringLiteral("5900|Villa María|Córdoba")}},
        {"'ana", qolta::frmBuscarDesc::TerminaEn, {QStringLiteral("6000|Villa D'Ana|Santa Fe")}},
        {"del", qolta::frmBuscarDesc::QueContenga,
         {QStringLiteral("7600|Mar del Plata|Buenos Aires"), QStringLiteral("4200|Santiago del Estero|Santiago del Estero")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        ui::Guion guion;
        Buscar(guion, QString::fromUtf8(c.texto), c.tipo);
        EXPECT_EQ(guion.Mostrados().size(), 1u);  // the prompt only
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Buscar código postal por localidad"));
        EXPECT_EQ(Filas(), c.filas);
        EXPECT_EQ(ui::MousePointer(), ui::vbDefault);
    }

    // No row: the notice, and the grid keeps the last rows; Esc changes nothing.
    const QStringList antes = Filas();
    ui::Guion guion;
    // The not-found notice is accepted; Mostrados grows to two, the prompt and then the notice.
    guion.Modal(Pedir(QStringLiteral("Atlantis"), qolta::frmBuscarDesc::QueContenga)).Aceptar();
    Pulsar(frmLocalidad::kBuscar);
    ASSERT_EQ(guion.Mostrados().size(), 2u);
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("No se ha encontrado el código postal buscado."));
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Código postal no encontrado"));
    EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
    EXPECT_EQ(Filas(), antes);
    // An empty text with kind 0 dismisses the prompt: the count grows by the prompt alone, to
    // three, and the grid is unchanged.
    Buscar(guion, QString(), 0);
    EXPECT_EQ(guion.Mostrados().size(), 3u);
    EXPECT_EQ(Filas(), antes);
    EXPECT_EQ(ui::MousePointer(), ui::vbDefault);
}

TEST_F(Localidad, ElDobleClicMuestraLaFilaSalvoAlModificar) {
    ui::Guion guion;
    Buscar(guion, QStringLiteral("Río"), qolta::frmBuscarDesc::EmpiezaCon);
    ASSERT_EQ(Filas(), (QStringList{QStringLiteral("5800|Río Cuarto|Córdoba"), QStringLiteral("9400|Río Gallegos|Santa Cruz")}));
    DobleClic(2);
    EXPECT_EQ(Cajas(), QStringLiteral("9400|Río Gallegos|Santa Cruz"));

    // While modifying, the double click leaves the boxes as they were.
    Pulsar(frmLocalidad::kModificar);
    DobleClic(1);
    EXPECT_EQ(Cajas(), QStringLiteral("9400|Río Gallegos|Santa Cruz"));

    // After a cancel, and while adding, the double click fills the boxes.
    Pulsar(frmLocalidad::kCancelar);
    EXPECT_TRUE(EnReposo());
    DobleClic(1);
    EXPECT_EQ(Cajas(), QStringLiteral("5800|Río Cuarto|Córdoba"));
    // While adding, the double click fills the boxes, yet the window stays in edit.
    Pulsar(frmLocalidad::kNuevo);
    DobleClic(2);
    EXPECT_EQ(Cajas(), QStringLiteral("9400|Río Gallegos|Santa Cruz"));
    EXPECT_TRUE(EnEdicion());
}

TEST_F(Localidad, TeclasDeLaVentana) {
    V().Mostrar();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&V()));
    // Alt+G is refused while idle; Alt+N opens a new entry.
    Teclear(Qt::Key_G, Qt::AltModifier);
    EXPECT_TRUE(EnReposo());
    Teclear(Qt::Key_N, Qt::AltModifier);
    ASSERT_TRUE(EnEdicion());
    EXPECT_EQ(QApplication::focusWidget(), V().txtLocalidad[1]);

    // The code box takes digits alone, typed or pasted; Enter walks on.
    QTest::keyClicks(V().txtLocalidad[1], QStringLiteral("2a1x7-0"));
    EXPECT_EQ(V().txtLocalidad[1]->text(), QStringLiteral("2170"));
    V().txtLocalidad[1]->selectAll();
    // A paste that contains non-digits is refused whole rather than filtered, so the box keeps
    // 2170 instead of turning into 12.
    V().txtLocalidad[1]->insert(QStringLiteral("12; DROP"));
    EXPECT_EQ(V().txtLocalidad[1]->text(), QStringLiteral("2170"));
    // Enter moves focus from the code to the city, then to the province.
    Teclear(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), V().txtLocalidad[0]);
    QTest::keyClicks(V().txtLocalidad[0], QStringLiteral("Casilda"));
    Teclear(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), V().txtLocalidad[2]);
    QTest::keyClicks(V().txtLocalidad[2], QStringLiteral("Santa Fe"));

    // Alt+I does nothing; Alt+V closes, dropping the edit.
    Teclear(Qt::Key_I, Qt::AltModifier);
    EXPECT_TRUE(EnEdicion());
    Teclear(Qt::Key_V, Qt::AltModifier);
    // Processing events lets the close raised by Alt+V finish before the window is checked as
    // unloaded.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ui::Ventana<frmLocalidad>::Cargada());
    // Closing stores nothing: 2170 was never saved.
    EXPECT_EQ(Fila(2170), QString());
}

// The company window shows this window with F3 and reads nothing back; its
// next postal-code lookup finds what was added here.
TEST_F(Localidad, LaVentanaDeEmpresasLaAbreConF3YVeElCodigoAgregado) {
    qolta::frmABMEmpresa& f = Abrir();
    f.Mostrar();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.tlb_ButtonClick(2);
    // Box 3 takes the postal code and holds focus, so F3 pressed in it opens the postal-code
    // window.
    f.txtEmpresa[3]->setFocus();
    f.txtEmpresa[3]->setText(QStringLiteral("2170"));

    ui::Guion guion;
    // Runs while the postal-code window is open modally: it starts idle with an empty grid, adds
    // 2170, and closes with Volver.
    guion.Modal([this](QWidget& w) {
        auto& l = static_cast<frmLocalidad&>(w);
        EXPECT_TRUE(EnReposo());
        EXPECT_EQ(l.grdLocalidad->DataRowCount(), 0);
        l.tlbLocalidad_ButtonClick(frmLocalidad::kNuevo);
        Escribir(QStringLiteral("2170"), QStringLiteral("Casilda"), QStringLiteral("Santa Fe"));
        l.tlbLocalidad_ButtonClick(frmLocalidad::kGuardar);
        l.tlbLocalidad_ButtonClick(frmLocalidad::kVolver);
    });
    QTest::keyClick(f.txtEmpresa[3], Qt::Key_F3);
    // The Guion records the modal window with its class name as the text and its window title as
    // the title.
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("frmLocalidad"));
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Ventana Localidad"));
    // The company's box keeps what was typed there, untouched by the code saved in the other
    // window.
    EXPECT_EQ(f.txtEmpresa[3]->text(), QStringLiteral("2170"));
    EXPECT_EQ(Fila(2170), QStringLiteral("2170|Casilda|Santa Fe"));

    f.txtEmpresa[4]->setFocus();  // leaving the box looks the code up
    // The label beside the box shows "city - province" from the row just added.
    EXPECT_EQ(f.lblEmpresa[4]->text(), QStringLiteral("Casilda - Santa Fe"));
}

}  // namespace
