// Windows as the program expects them: one instance per class, loaded on
// first use without showing, hide keeps and unload discards, modal show,
// first paint, Enter, focus and the window's keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QIntValidator>
#include <QMimeData>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "com/error.h"
#include "entorno.h"
#include "ui/filtrotexto.h"
#include "ui/formulario.h"
#include "ui/guion.h"
#include "ui/mensajes.h"
#include "ui/ventana.h"

namespace {

// A small window with the habits of the program's search prompt.
class frmPrueba : public ui::Formulario {
public:
    // Builds three single-line boxes, a multi-line memo and a button in one column. Qt's default
    // tab order follows creation order, so the Enter tests expect focus to go txt[0], txt[1],
    // txt[2]. The name given to Formulario is the one ui::FormularioCargado finds regardless of
    // case, and the one ui::Guion records as the shown window's text.
    frmPrueba() : Formulario(QStringLiteral("frmPrueba")) {
        auto* columna = new QVBoxLayout(this);
        // The loop takes each array slot by reference to a pointer, so the new box is stored in
        // txt itself and not in a copy.
        for (QLineEdit*& t : txt) {
            t = new QLineEdit(this);
            columna->addWidget(t);
        }
        memo = new QTextEdit(this);
        columna->addWidget(memo);
        cmdBuscar = new QPushButton(QStringLiteral("Buscar"), this);
        columna->addWidget(cmdBuscar);
        // Each click of the button adds one to clics, however it was pressed, so the tests can
        // tell whether Enter or an Alt letter pressed it.
        connect(cmdBuscar, &QPushButton::clicked, this, [this] { ++clics; });
        // creadas rises in the constructor and destruidas in the destructor. Tests compare
        // destruidas before and after an action to see whether a window object was really deleted.
        ++creadas;
    }
    ~frmPrueba() override { ++destruidas; }

    // Reads the first box, so a test can tell through Prueba::Instancia() whether it got the same
    // window back or a freshly loaded, empty one.
    QString Descripcion() const { return txt[0]->text(); }

    QLineEdit* txt[3];
    QTextEdit* memo;
    QPushButton* cmdBuscar;
    // Per-instance counters: cargas counts Load calls, pintados counts Paint calls and clics
    // counts button clicks. They start at zero with every new window.
    int cargas = 0, pintados = 0, clics = 0;
    QList<int> teclasArriba;
    // Read by QueryUnload; while true, closing the window is refused and it stays loaded.
    bool negarDescarga = false;

    // The statics outlive every instance and every test, so tests compare them against a value
    // saved beforehand instead of against zero.
    static inline int creadas = 0;
    static inline int destruidas = 0;
    // When true, Load throws; SetUp clears it before each test.
    static inline bool fallarCarga = false;

protected:
    // Load throws com::Error 3709 when fallarCarga is set; the test at 158 expects the error to
    // reach the caller of Instancia. The title set here is what the Guion records as titulo.
    void Load() override {
        if (fallarCarga)
            throw com::Error(3709, QStringLiteral("sin conexión"), QStringLiteral("frmPrueba_Load"));
        ++cargas;
        setWindowTitle(QStringLiteral("Buscar Empresa por descripción"));
    }
    void Paint() override { ++pintados; }
    // Setting cancelar to true makes close() return false and keeps the window visible and loaded.
    void QueryUnload(bool& cancelar) override { cancelar = negarDescarga; }
    // The window keeps '*' from its boxes.
    bool KeyDown(QKeyEvent& e) override { return e.key() == Qt::Key_Asterisk; }
    // Records every released key that reaches the window. Alt+V unloads the window from inside its
    // own key handler, and returning true marks the key as handled.
    bool KeyUp(QKeyEvent& e) override {
        teclasArriba << e.key();
        if (ui::TeclaAlt(e) == QLatin1Char('V')) {
            Descargar();
            return true;
        }
        return false;
    }
};

using Prueba = ui::Ventana<frmPrueba>;

// A fixture that keeps windows from carrying over between tests: each test starts with fallarCarga
// cleared and ends with no frmPrueba loaded or pending deletion.
class Ventanas : public ::testing::Test {
protected:
    void SetUp() override { frmPrueba::fallarCarga = false; }
    // negarDescarga is cleared first so that a test which left the refusal on cannot keep the
    // window loaded into the next test.
    void TearDown() override {
        if (Prueba::Cargada()) {
            Prueba::Instancia().negarDescarga = false;
            Prueba::Descargar();
        }
        // Descargar defers the deletion, as the test at 135 shows. Flushing the posted deletes
        // here makes the window really gone before the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Shown and active, so that focus moves as a user sees it.
    frmPrueba& Activa() {
        // Waits until the window is the active one, because keyboard focus and the simulated keys
        // only behave as a user sees them in an active window.
        frmPrueba& f = Prueba::Instancia();
        f.Mostrar();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }
};

}  // namespace

TEST_F(Ventanas, LeerUnaPropiedadCargaLaVentanaSinMostrarla) {
    EXPECT_FALSE(Prueba::Cargada());
    // The lookup ignores case: "frmprueba" here and "FRMPRUEBA" at 111 both name the window built
    // as "frmPrueba".
    EXPECT_FALSE(ui::FormularioCargado(QStringLiteral("frmprueba")));
    // Reading a property through Instancia loads the window on first use: Load runs once, and the
    // window is neither shown nor painted.
    EXPECT_EQ(Prueba::Instancia().Descripcion(), QString());
    EXPECT_TRUE(Prueba::Cargada());
    EXPECT_TRUE(ui::FormularioCargado(QStringLiteral("FRMPRUEBA")));
    frmPrueba& f = Prueba::Instancia();
    EXPECT_EQ(f.cargas, 1);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.pintados, 0);
    EXPECT_EQ(&Prueba::Instancia(), &f);
}

TEST_F(Ventanas, OcultarConservaElEstadoYDescargarLoDescarta) {
    frmPrueba* primera = &Prueba::Instancia();
    primera->Mostrar();
    primera->txt[0]->setText(QStringLiteral("Bue"));
    // Hiding does not unload the window, so the text typed into the box and the single Load call
    // both survive.
    primera->hide();

    EXPECT_EQ(&Prueba::Instancia(), primera);
    EXPECT_EQ(Prueba::Instancia().Descripcion(), QStringLiteral("Bue"));
    EXPECT_EQ(primera->cargas, 1);

    // destruidas is static and accumulates across tests, so the count is saved before the unload.
    const int destruidas = frmPrueba::destruidas;
    // A QPointer turns null once its object is deleted, which lets the test see exactly when the
    // deferred deletion happens.
    QPointer<frmPrueba> vieja(primera);
    EXPECT_TRUE(Prueba::Descargar());
    EXPECT_FALSE(Prueba::Cargada());
    EXPECT_EQ(Prueba::SiCargada(), nullptr);
    // Right after Descargar the object still exists, only hidden; it is deleted once the posted
    // DeferredDelete events are processed.
    EXPECT_FALSE(vieja->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vieja.isNull());
    EXPECT_EQ(frmPrueba::destruidas, destruidas + 1);

    // The next use loads a fresh window.
    EXPECT_EQ(Prueba::Instancia().Descripcion(), QString());
    // The reloaded window is a new object with its own counter, so cargas is 1 again, not 2.
    EXPECT_EQ(Prueba::Instancia().cargas, 1);
}

TEST_F(Ventanas, ElCuadroDeCierreDescargaSalvoQueQueryUnloadSeNiegue) {
    frmPrueba& f = Prueba::Instancia();
    f.Mostrar();
    f.negarDescarga = true;
    // With QueryUnload refusing, close() returns false and leaves the window shown and loaded.
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(Prueba::Cargada());

    f.negarDescarga = false;
    // Once the refusal is lifted, closing by the close box unloads the window, just as Descargar
    // does.
    EXPECT_TRUE(f.close());
    EXPECT_FALSE(Prueba::Cargada());
    EXPECT_FALSE(ui::FormularioCargado(QStringLiteral("frmPrueba")));
}

TEST_F(Ventanas, UnErrorAlCargarLlegaAlQueUsaLaVentanaYNoDejaVentana) {
    frmPrueba::fallarCarga = true;
    const int destruidas = frmPrueba::destruidas;
    try {
        // Instancia is expected to throw; ADD_FAILURE only runs if it returns instead.
        Prueba::Instancia();
        ADD_FAILURE() << "no error";
    } catch (const com::Error& e) {
        EXPECT_EQ(e.Number(), 3709);
        EXPECT_EQ(e.Source(), QStringLiteral("frmPrueba_Load"));
    }
    EXPECT_FALSE(Prueba::Cargada());
    // The window whose Load failed is already destroyed here, without flushing posted events, and
    // nothing stays loaded. The next Instancia call loads a new window that runs Load once.
    EXPECT_EQ(frmPrueba::destruidas, destruidas + 1);
    frmPrueba::fallarCarga = false;
    EXPECT_EQ(Prueba::Instancia().cargas, 1);
}

// Paint runs on the first show only: show, hide and show again leave pintados at 1.
TEST_F(Ventanas, ElPrimerPintadoCorreUnaVezOEnCadaMuestraSiSePide) {
    frmPrueba& f = Prueba::Instancia();
    f.Mostrar();
    f.hide();
    f.Mostrar();
    EXPECT_EQ(f.pintados, 1);

    f.hide();
    f.SetPintarEnCadaMuestra(true);
    f.Mostrar();
    // With SetPintarEnCadaMuestra(true) this show paints too, so the count reaches 2: the first
    // show plus this one.
    EXPECT_EQ(f.pintados, 2);

    // A window loaded afresh paints afresh.
    Prueba::Descargar();
    Prueba::Instancia().Mostrar();
    // Unloading and loading again starts a new object, so its first show paints once more and
    // pintados reads 1.
    EXPECT_EQ(Prueba::Instancia().pintados, 1);
}

TEST_F(Ventanas, LaMuestraModalVuelveCuandoLaVentanaSeOculta) {
    frmPrueba& f = Prueba::Instancia();
    // MostrarModal blocks in its own event loop, so this zero-delay timer runs inside that loop
    // while the window is showing. Using f as the context drops the timer if f is deleted first.
    QTimer::singleShot(0, &f, [&f] {
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.isModal());
        f.txt[0]->setText(QStringLiteral("Zárate"));
        f.SetResultado(ui::vbOK);
        f.hide();
    });
    // MostrarModal returns the value set with SetResultado once the window hides, and leaves it
    // hidden and no longer modal. The text typed meanwhile is still there.
    EXPECT_EQ(ui::MostrarModal(f), ui::vbOK);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.isModal());
    EXPECT_EQ(Prueba::Instancia().Descripcion(), QStringLiteral("Zárate"));
}

TEST_F(Ventanas, LaMuestraModalVuelveCuandoLaVentanaSeDescarga) {
    frmPrueba& f = Prueba::Instancia();
    QTimer::singleShot(0, &f, [&f] {
        f.txt[0]->setText(QStringLiteral("perdido"));
        f.close();
    });
    // Closing the window inside the modal loop ends MostrarModal with 0, since no result was set,
    // and unloads the window.
    EXPECT_EQ(ui::MostrarModal(f), 0);
    EXPECT_FALSE(Prueba::Cargada());
    // Read after an unload: a freshly loaded, empty window.
    EXPECT_EQ(Prueba::Instancia().Descripcion(), QString());
}

TEST_F(Ventanas, ElGuionContestaUnaMuestraModalManejandoLaVentana) {
    ui::Guion guion;
    // The Guion runs this step on the window in place of a user, after its first Paint, which is
    // why pintados is already 1.
    guion.Modal([](QWidget& w) {
        auto& f = static_cast<frmPrueba&>(w);
        EXPECT_EQ(f.pintados, 1);
        f.txt[0]->setText(QStringLiteral("Bue"));
        f.hide();
    });
    ui::MostrarModal(Prueba::Instancia());
    EXPECT_EQ(Prueba::Instancia().Descripcion(), QStringLiteral("Bue"));
    // The Guion records each modal show: its kind, the name the window was built with and the
    // title set in Load.
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Ultimo().clase, ui::Clase::Modal);
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("frmPrueba"));
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Buscar Empresa por descripción"));
}

TEST_F(Ventanas, UnPasoModalQueDejaLaVentanaEnPantallaEsUnFallo) {
    prueba::CapturaFallos captura;
    {
        ui::Guion guion;
        // This step leaves the window on screen. CapturaFallos is expected to collect exactly one
        // failure naming the window, and the window is expected to end up hidden.
        guion.Modal([](QWidget&) {});
        ui::MostrarModal(Prueba::Instancia());
    }
    // The failures are checked after the inner block closes, once the Guion has been destroyed.
    ASSERT_EQ(captura.Fallos().size(), 1);
    EXPECT_TRUE(captura.Fallos()[0].contains(QStringLiteral("frmPrueba")));
    EXPECT_FALSE(Prueba::Instancia().isVisible());
}

TEST_F(Ventanas, EnterPasaAlCampoSiguienteSalvoDondeSeLoQuiere) {
    frmPrueba& f = Activa();
    f.txt[0]->setFocus();
    // Return and keypad Enter, which carries KeypadModifier, both move the focus to the next box
    // in tab order.
    QTest::keyClick(f.txt[0], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.txt[1]);
    QTest::keyClick(f.txt[1], Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(QApplication::focusWidget(), f.txt[2]);

    // Multi-line text keeps Enter.
    f.memo->setFocus();
    QTest::keyClicks(f.memo, QStringLiteral("a"));
    // In the memo, Return inserts a newline instead of moving the focus, giving "a\nb".
    QTest::keyClick(f.memo, Qt::Key_Return);
    QTest::keyClicks(f.memo, QStringLiteral("b"));
    EXPECT_EQ(QApplication::focusWidget(), f.memo);
    EXPECT_EQ(f.memo->toPlainText(), QStringLiteral("a\nb"));

    // A focused button is pressed.
    f.cmdBuscar->setFocus();
    // Return on a focused button clicks it once.
    QTest::keyClick(f.cmdBuscar, Qt::Key_Return);
    EXPECT_EQ(f.clics, 1);

    // A box marked to keep Enter keeps it.
    ui::Formulario::AceptaEnter(*f.txt[0]);
    f.txt[0]->setFocus();
    QTest::keyClick(f.txt[0], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.txt[0]);
}

TEST_F(Ventanas, ConBotonPredeterminadoEnterLoPulsa) {
    frmPrueba& f = Activa();
    // Once a default button is set, Enter in any box clicks that button and the focus stays in the
    // box.
    f.SetBotonPredeterminado(f.cmdBuscar);
    f.txt[1]->setFocus();
    QTest::keyClick(f.txt[1], Qt::Key_Return);
    EXPECT_EQ(f.clics, 1);
    EXPECT_EQ(QApplication::focusWidget(), f.txt[1]);
}

TEST_F(Ventanas, ElFocoSeleccionaTodoElTextoDeLaCaja) {
    frmPrueba& f = Activa();
    f.txt[1]->setText(QStringLiteral("Córdoba"));
    // The caret is put at 2, so a plain focus would leave nothing selected; the full selection
    // therefore comes from the window.
    f.txt[1]->setCursorPosition(2);
    f.txt[0]->setFocus();
    f.txt[1]->setFocus();
    EXPECT_EQ(f.txt[1]->selectedText(), QStringLiteral("Córdoba"));
    // Typing replaces the whole text.
    QTest::keyClicks(f.txt[1], QStringLiteral("Salta"));
    EXPECT_EQ(f.txt[1]->text(), QStringLiteral("Salta"));

    // With select-on-focus turned off, the box keeps its caret and shows no selection.
    f.SetSeleccionarAlEnfocar(false);
    f.txt[0]->setFocus();
    f.txt[1]->setCursorPosition(0);
    f.txt[1]->setFocus();
    EXPECT_EQ(f.txt[1]->selectedText(), QString());
}

// What a paste or a drop brings into a text box arrives without control
// characters (a NUL would cut short the SQL text the box ends up in); the
// caret stays after what was pasted.
TEST_F(Ventanas, LasCajasNoTomanCaracteresDeControlPegadosNiSoltados) {
    frmPrueba& f = Activa();
    QLineEdit* caja = f.txt[0];
    const QChar nulo(0);
    const struct {
        QString antes;
        int cursor;
        QString pegado;
        QString despues;
        int cursorDespues;
    } casos[] = {
        {QString(), 0, QStringLiteral("ab") + nulo + QStringLiteral("cd"), QStringLiteral("abcd"), 4},
        {QString(), 0, QStringLiteral("Juan\tPérez\r\n"), QStringLiteral("JuanPérez"), 9},
        {QString(), 0, QStringLiteral("x\u007Fy\u0085z"), QStringLiteral("xyz"), 3},
        {QStringLiteral("ad"), 1, nulo + QStringLiteral("bc") + nulo, QStringLiteral("abcd"), 3},
        {QString(), 0, QStringLiteral("Nuñez y Cía 50%_"), QStringLiteral("Nuñez y Cía 50%_"), 16},
    };
    for (const auto& c : casos) {
        caja->setText(c.antes);
        caja->setFocus();
        caja->setCursorPosition(c.cursor);
        QGuiApplication::clipboard()->setText(c.pegado);
        // QKeySequence::Paste is the platform's standard paste key, so this test does not depend
        // on a particular chord.
        QTest::keySequence(caja, QKeySequence::Paste);
        EXPECT_EQ(caja->text(), c.despues) << c.despues.toStdString();
        EXPECT_EQ(caja->cursorPosition(), c.cursorDespues) << c.despues.toStdString();
    }

    caja->clear();
    QMimeData datos;
    datos.setText(QStringLiteral("Alfa") + nulo + QStringLiteral("\n"));
    // The drop is preceded by a drag-enter, as in a real drag. "Alfa", a NUL and a newline are
    // dropped, and the test expects "Alfa".
    QDragEnterEvent entrada(QPoint(5, 5), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(caja, &entrada);
    QDropEvent soltar(QPointF(5, 5), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(caja, &soltar);
    EXPECT_EQ(caja->text(), QStringLiteral("Alfa"));

    // A box with a validator of its own keeps it: that one decides.
    auto* codigo = new QLineEdit(&f);
    auto* propio = new QIntValidator(codigo);
    // The test expects validator() still to return the program's own validator, so the window's
    // filtering must not replace it.
    codigo->setValidator(propio);
    codigo->show();
    EXPECT_EQ(codigo->validator(), propio);
}

// A box that takes digits alone: a paste by the keys or by the box's menu
// brings in the clipboard's digits where the caret is, before the length
// limit cuts anything; what the program puts in stays as it is.
TEST_F(Ventanas, UnaCajaDeCifrasTomaLasCifrasDeLoPegado) {
    frmPrueba& f = Activa();
    QLineEdit* caja = f.txt[2];
    // Limit of 13 characters. PegarSoloCifras is applied after it.
    caja->setMaxLength(13);
    ui::PegarSoloCifras(*caja);
    const struct {
        const char* antes;
        int cursor;
        const char* pegado;
        const char* despues;
        int cursorDespues;
    } casos[] = {
        {"", 0, "20-28765432-5", "20287654325", 11},
        {"", 0, "  CUIT: 20-28765432-5\r\n", "20287654325", 11},  // longer than the box
        {"", 0, "20.287.654.325", "20287654325", 11},
        {"2025", 2, "-876-", "2087625", 5},
        {"", 0, "sin cifras", "", 0},
        {"", 0, "20-28765432-5-99999", "2028765432599", 13},  // the limit cuts the digits
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pegado);
        // Both Ctrl+V and Shift+Insert paste, and every case is checked with each of them.
        for (const QKeySequence tecla : {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}) {
            caja->setText(QString::fromUtf8(c.antes));
            caja->setFocus();
            caja->setCursorPosition(c.cursor);
            QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pegado));
            QTest::keySequence(caja, tecla);
            EXPECT_EQ(caja->text(), QString::fromUtf8(c.despues));
            EXPECT_EQ(caja->cursorPosition(), c.cursorDespues);
        }
    }

    // "Pegar" of the box's own menu.
    caja->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral(" 27-34567890-1 "));
    // Sends a context-menu event so that the box opens its own menu; the test then polls until
    // that menu is the active popup.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), caja->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(caja, &menu);
    QMenu* abierto = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (abierto = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }));
    QAction* pegar = nullptr;
    for (QAction* accion : abierto->actions())
        if (accion->text().startsWith(QCoreApplication::translate("QLineEdit", "&Paste"))) pegar = accion;
    ASSERT_NE(pegar, nullptr);
    pegar->trigger();
    // The menu is closed so that it does not stay up as a popup once the test ends.
    abierto->close();
    EXPECT_EQ(caja->text(), QStringLiteral("27345678901"));

    // Typed keys and the program's own text are the window's to filter.
    caja->setText(QStringLiteral("20-28765432-5"));
    EXPECT_EQ(caja->text(), QStringLiteral("20-28765432-5"));
}

// A window its owner deletes while one of its boxes has the focus: the focus
// leaves with its boxes and nothing of the window runs once it is going.
TEST_F(Ventanas, DestruidaConElFocoEnUnaCaja) {
    frmPrueba& f = Activa();
    f.txt[1]->setFocus();
    ASSERT_TRUE(f.txt[1]->hasFocus());
    const int destruidas = frmPrueba::destruidas;
    // The window is deleted directly instead of through Descargar; Ventana is expected to see it
    // as no longer loaded, and no widget is left with the focus.
    delete &f;
    EXPECT_FALSE(Prueba::Cargada());
    EXPECT_EQ(frmPrueba::destruidas, destruidas + 1);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

TEST_F(Ventanas, ConKeyPreviewLaVentanaVeLasTeclasAntesQueElControl) {
    frmPrueba& f = Activa();
    f.txt[0]->setFocus();
    // Without KeyPreview the box gets '*' and shows "a*b". With KeyPreview, KeyDown sees each key
    // first and keeps '*', leaving "ab".
    QTest::keyClicks(f.txt[0], QStringLiteral("a*b"));
    EXPECT_EQ(f.txt[0]->text(), QStringLiteral("a*b"));

    f.SetKeyPreview(true);
    f.txt[0]->clear();
    QTest::keyClicks(f.txt[0], QStringLiteral("a*b"));
    EXPECT_EQ(f.txt[0]->text(), QStringLiteral("ab"));
    f.teclasArriba.clear();
    // With KeyPreview, KeyUp also sees keys let go in a box, recorded in teclasArriba.
    QTest::keyRelease(f.txt[0], Qt::Key_F1);
    ASSERT_EQ(f.teclasArriba.size(), 1);
    EXPECT_EQ(f.teclasArriba[0], Qt::Key_F1);

    // Alt+V closes the window from any of its controls.
    f.txt[1]->setFocus();
    // Releasing Alt+V in a box reaches KeyUp, which unloads the window.
    QTest::keyRelease(f.txt[1], Qt::Key_V, Qt::AltModifier);
    EXPECT_FALSE(Prueba::Cargada());
}

TEST_F(Ventanas, SinKeyPreviewVeSoloLasTeclasQueLleganALaVentana) {
    frmPrueba& f = Activa();
    f.txt[0]->setFocus();
    // Without KeyPreview, a key let go in a box does not reach KeyUp.
    QTest::keyRelease(f.txt[0], Qt::Key_F1);
    EXPECT_TRUE(f.teclasArriba.isEmpty());
    // Nothing in the window has the focus: the key reaches the window.
    f.txt[0]->clearFocus();
    // With no focused child, the key goes to the window itself, and KeyUp records it.
    ASSERT_EQ(f.focusWidget(), nullptr);
    QTest::keyRelease(&f, Qt::Key_F1);
    EXPECT_EQ(f.teclasArriba, QList<int>{Qt::Key_F1});
}

// An Alt chord types nothing where the focus is, in a box, a memo or a box
// of a window of another kind; a chord a button's letter names presses it,
// and the keys without Alt type as ever.
TEST_F(Ventanas, UnAcordeConAltNoEscribe) {
    frmPrueba& f = Activa();
    f.cmdBuscar->setText(QStringLiteral("&Buscar"));
    QWidget otra;
    auto* ajena = new QLineEdit(&otra);
    struct Caso {
        QWidget* control;
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
        QString escrito;
        int clics;
    };
    // In the Alt+B case the button's "&Buscar" letter names the chord, so it presses the button
    // once. Alt+Shift and Alt with a digit type nothing either.
    const Caso casos[] = {
        {f.txt[0], Qt::Key_G, Qt::AltModifier, QString(), 0},
        {f.txt[0], Qt::Key_G, Qt::AltModifier | Qt::ShiftModifier, QString(), 0},
        {f.txt[0], Qt::Key_7, Qt::AltModifier, QString(), 0},
        {f.memo, Qt::Key_G, Qt::AltModifier, QString(), 0},
        {f.txt[1], Qt::Key_B, Qt::AltModifier, QString(), 1},
        {f.txt[0], Qt::Key_G, Qt::NoModifier, QStringLiteral("g"), 0},
        {ajena, Qt::Key_G, Qt::AltModifier, QString(), 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.tecla << " " << c.mods << " en " << c.control->metaObject()->className());
        // The other window is shown only for its own case, which comes last, so all the earlier
        // cases run with f active.
        if (c.control == ajena) {
            otra.show();
            otra.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
        }
        c.control->setFocus();
        ASSERT_TRUE(c.control->hasFocus());
        if (auto* caja = qobject_cast<QLineEdit*>(c.control)) caja->clear();
        f.memo->clear();
        f.clics = 0;
        QTest::keyClick(QApplication::focusWidget(), c.tecla, c.mods);
        const QString escrito = c.control == f.memo ? f.memo->toPlainText() : static_cast<QLineEdit*>(c.control)->text();
        EXPECT_EQ(escrito, c.escrito);
        // A button's letter presses it as a click seen pressed.
        if (c.clics > 0) QTest::qWaitFor([&] { return f.clics == c.clics; });
        EXPECT_EQ(f.clics, c.clics);
    }
}

// The window's own Alt letters see the chord, pressed and let go.
TEST_F(Ventanas, LaVentanaRecibeElAcordeConAlt) {
    frmPrueba& f = Activa();
    f.SetKeyPreview(true);
    f.txt[1]->setFocus();
    // keyClick presses and lets go; the release of Alt+V has to reach KeyUp despite the rule that
    // Alt chords type nothing, and it unloads the window.
    QTest::keyClick(f.txt[1], Qt::Key_V, Qt::AltModifier);
    EXPECT_FALSE(Prueba::Cargada());
}

// TeclaAlt gives the letter only for a letter key with Alt alone. Adding Ctrl, leaving out Alt, a
// digit key or a function key each give an empty QChar.
TEST(TeclaAlt, DaLaLetraSoloConAltSola) {
    struct Caso {
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
        QChar esperado;
    };
    const Caso casos[] = {
        {Qt::Key_G, Qt::AltModifier, QLatin1Char('G')},
        {Qt::Key_V, Qt::AltModifier, QLatin1Char('V')},
        {Qt::Key_G, Qt::AltModifier | Qt::ControlModifier, QChar()},
        {Qt::Key_G, Qt::NoModifier, QChar()},
        {Qt::Key_1, Qt::AltModifier, QChar()},
        {Qt::Key_F1, Qt::AltModifier, QChar()},
    };
    for (const Caso& c : casos) {
        const QKeyEvent e(QEvent::KeyRelease, c.tecla, c.mods);
        EXPECT_EQ(ui::TeclaAlt(e), c.esperado) << c.tecla;
    }
}

TEST(Centrar, CentraLaVentanaEnElAreaDeTrabajo) {
    QWidget w;
    w.resize(300, 200);
    ui::CentrarEnAreaDeTrabajo(w);
    const QRect area = w.screen()->availableGeometry();
    ASSERT_FALSE(area.isEmpty());
    // frameGeometry includes the window frame; a one-pixel tolerance allows for halving odd sizes.
    EXPECT_LE(std::abs(w.frameGeometry().center().x() - area.center().x()), 1);
    EXPECT_LE(std::abs(w.frameGeometry().center().y() - area.center().y()), 1);

    // Larger than the area: its top left corner stays inside.
    w.resize(area.width() + 400, area.height() + 400);
    ui::CentrarEnAreaDeTrabajo(w);
    EXPECT_EQ(w.frameGeometry().topLeft(), area.topLeft());
}
