// The shared search prompt, result list and period prompt, driven as a user
// would through the script of the user-interface seam.
#include "grid/grilla.h"
#include "support/fixtures.h"
#include "shell/frmbuscardesc.h"
#include "shell/frmresultadobusqueda.h"
#include "shell/frmseleccionfecha.h"
#include "ui/dtpicker.h"
#include "ui/guion.h"
#include "ui/mensajes.h"
#include "ui/ventana.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using qolta::frmBuscarDesc;
using qolta::frmResultadoBusqueda;
using qolta::frmSeleccionFecha;

namespace {

class Dialogos : public ::testing::Test {
protected:
    // Unloads all three windows after each test, so the next test loads each form afresh instead
    // of inheriting its text, options or rows.
    void TearDown() override {
        ui::Ventana<frmBuscarDesc>::Descargar();
        ui::Ventana<frmResultadoBusqueda>::Descargar();
        ui::Ventana<frmSeleccionFecha>::Descargar();
        // Runs any deferred deletions still posted, so nothing left over from this test is
        // destroyed while the next one runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The cast is unchecked. It is only valid on the window a script step receives while the search
// prompt is the modal window being shown.
frmBuscarDesc& Prompt(QWidget& w) { return static_cast<frmBuscarDesc&>(w); }

// Types into the search box as a user does and presses Enter.
void EscribirYAceptar(QWidget& w, const QString& texto) {
    frmBuscarDesc& f = Prompt(w);
    QTest::keyClicks(f.txtBuscar, texto);
    QTest::keyClick(f.txtBuscar, Qt::Key_Return);
}

// The next widget that Tab reaches after w (w's own inner widgets skipped).
QWidget* SiguienteEnTab(QWidget* w) {
    // Walks the focus chain onward from w. It skips w's own descendants and any widget whose focus
    // policy lacks TabFocus.
    QWidget* n = w->nextInFocusChain();
    while (n != w && (w->isAncestorOf(n) || !(n->focusPolicy() & Qt::TabFocus))) n = n->nextInFocusChain();
    // If the chain wraps back to w without finding another Tab stop, w itself is returned.
    return n;
}

}  // namespace

// A fresh prompt opens empty, with option 3 checked and focus in the box. Switching to option 1
// after typing keeps the text, so Enter returns text "Bue" with kind 1.
TEST_F(Dialogos, PrimeraBusquedaElegirEmpiezaConYEscribir) {
    ui::Guion guion;
    // Queues a step that plays the user's part on the next modal window shown; here PedirBusqueda
    // is what shows it.
    guion.Modal([](QWidget& w) {
        frmBuscarDesc& f = Prompt(w);
        EXPECT_EQ(f.txtBuscar->text(), QString());
        EXPECT_TRUE(f.optBuscar[3]->isChecked());
        EXPECT_EQ(f.TipoConsulta(), 3);
        EXPECT_EQ(f.focusWidget(), f.txtBuscar);
        QTest::keyClicks(f.txtBuscar, QStringLiteral("Bue"));
        f.optBuscar[1]->click();
        f.txtBuscar->setFocus();
        QTest::keyClick(f.txtBuscar, Qt::Key_Return);
    });
    const auto b = qolta::PedirBusqueda(QStringLiteral("Buscar Empresa por descripción"));
    // Each modal showing is recorded: texto holds the form's class name and titulo the caption
    // passed to PedirBusqueda.
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("frmBuscarDesc"));
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Buscar Empresa por descripción"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->texto, QStringLiteral("Bue"));
    EXPECT_EQ(b->tipo, 1);
    // Kind 1 appends a single %, giving a prefix match; with no % or _ in the text, no ESCAPE
    // clause is added.
    EXPECT_EQ(b->Condicion(QStringLiteral("razonsocial")), QStringLiteral("razonsocial LIKE 'Bue%'"));
    // Hidden, not unloaded: any window still reads the search.
    EXPECT_TRUE(ui::Ventana<frmBuscarDesc>::Cargada());
    EXPECT_EQ(ui::Ventana<frmBuscarDesc>::Instancia().Descripcion(), QStringLiteral("Bue"));
    EXPECT_EQ(ui::Ventana<frmBuscarDesc>::Instancia().TipoConsulta(), 1);
}

// The second showing keeps the first showing's option 0 and its text, selected, so the typed keys
// replace it rather than append.
TEST_F(Dialogos, LaSegundaBusquedaMuestraElTextoAnteriorSeleccionado) {
    ui::Guion guion;
    guion.Modal([](QWidget& w) {
        Prompt(w).optBuscar[0]->click();
        Prompt(w).txtBuscar->setFocus();
        EscribirYAceptar(w, QStringLiteral("San Juan"));
    });
    guion.Modal([](QWidget& w) {
        frmBuscarDesc& f = Prompt(w);
        EXPECT_EQ(f.txtBuscar->selectedText(), QStringLiteral("San Juan"));
        EXPECT_TRUE(f.optBuscar[0]->isChecked());
        // Typing replaces the selected text; the search button accepts.
        QTest::keyClicks(f.txtBuscar, QStringLiteral("Salta"));
        f.cmdBuscar->click();
    });
    // This first call consumes the first queued step, which accepts "San Juan" with option 0.
    ASSERT_TRUE(qolta::PedirBusqueda(QStringLiteral("Buscar por nombre")));
    const auto b = qolta::PedirBusqueda(QStringLiteral("Buscar por nombre"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->texto, QStringLiteral("Salta"));
    EXPECT_EQ(b->tipo, 0);
    // Kind 0 in the default mode compares with = rather than LIKE.
    EXPECT_EQ(b->Condicion(QStringLiteral("razonsocial")), QStringLiteral("razonsocial = 'Salta'"));
}

// Escape unloads the prompt: PedirBusqueda returns nothing, and the typed text and option 2 are
// lost.
TEST_F(Dialogos, EscDescargaElPedidoYSePierdeLoEscrito) {
    ui::Guion guion;
    guion.Modal([](QWidget& w) {
        frmBuscarDesc& f = Prompt(w);
        f.optBuscar[2]->click();
        f.txtBuscar->setFocus();
        QTest::keyClicks(f.txtBuscar, QStringLiteral("perdido"));
        QTest::keyClick(f.txtBuscar, Qt::Key_Escape);
    });
    EXPECT_FALSE(qolta::PedirBusqueda(QStringLiteral("Buscar por nombre")));
    // Read afterwards: a fresh prompt.
    const qolta::Busqueda b = qolta::UltimaBusqueda();
    EXPECT_EQ(b.texto, QString());
    EXPECT_EQ(b.tipo, 3);

    // The next showing is a fresh load. Closing it through close() also yields no search.
    guion.Modal([](QWidget& w) {
        EXPECT_EQ(Prompt(w).txtBuscar->text(), QString());
        EXPECT_TRUE(Prompt(w).optBuscar[3]->isChecked());
        Prompt(w).close();
    });
    EXPECT_FALSE(qolta::PedirBusqueda(QStringLiteral("Buscar por nombre")));
    // Zero pending steps shows that both queued steps were consumed by the two showings.
    EXPECT_EQ(guion.Pendientes(), 0);
}

// The clipboard text has a NUL inside and a trailing line feed. The accepted text has neither, and
// the fresh prompt's kind 3 wraps it in % on both sides.
TEST_F(Dialogos, UnNuloPegadoEnElPedidoNoLlegaALaBusqueda) {
    ui::Guion guion;
    guion.Modal([](QWidget& w) {
        frmBuscarDesc& f = Prompt(w);
        QGuiApplication::clipboard()->setText(QStringLiteral("D'Am") + QChar(0) + QStringLiteral("ico\n"));
        QTest::keySequence(f.txtBuscar, QKeySequence::Paste);
        QTest::keyClick(f.txtBuscar, Qt::Key_Return);
    });
    const auto b = qolta::PedirBusqueda(QStringLiteral("Buscar por nombre"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->texto, QStringLiteral("D'Amico"));
    // The apostrophe in D'Amico is doubled inside the SQL literal.
    EXPECT_EQ(b->Condicion(QStringLiteral("razonsocial")), QStringLiteral("razonsocial LIKE '%D''Amico%'"));
}

// Accepting an empty box returns nothing but leaves the prompt loaded, unlike Escape. Typed text
// is cut at the box's 150-character limit: 160 keys give 150 x's.
TEST_F(Dialogos, AceptarSinTextoNoBuscaYElTextoSeCortaEn150) {
    ui::Guion guion;
    guion.Modal([](QWidget& w) { Prompt(w).cmdBuscar->click(); });
    EXPECT_FALSE(qolta::PedirBusqueda(QStringLiteral("Buscar por descripción")));
    EXPECT_TRUE(ui::Ventana<frmBuscarDesc>::Cargada());

    guion.Modal([](QWidget& w) { EscribirYAceptar(w, QString(160, QLatin1Char('x'))); });
    const auto b = qolta::PedirBusqueda(QStringLiteral("Buscar por descripción"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->texto, QString(150, QLatin1Char('x')));
}

// Checks the prompt's fixed captions with their & mnemonics, its single label and frame, the
// absence of minimize and maximize buttons, and its Tab order.
TEST_F(Dialogos, LosTextosYLasTeclasDelPedido) {
    frmBuscarDesc& f = ui::Ventana<frmBuscarDesc>::Instancia();
    const char* textos[] = {"E&xacta", "E&mpieza con", "&Termina en", "&Que contenga"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f.optBuscar[i]->text(), QString::fromUtf8(textos[i]));
    EXPECT_EQ(f.txtBuscar->maxLength(), 150);
    EXPECT_TRUE(f.KeyPreview());
    QStringList etiquetas;
    for (const QLabel* l : f.findChildren<QLabel*>()) etiquetas << l->text();
    EXPECT_EQ(etiquetas, QStringList{QStringLiteral("Descripción:")});
    QStringList marcos;
    for (const QGroupBox* g : f.findChildren<QGroupBox*>()) marcos << g->title();
    EXPECT_EQ(marcos, QStringList{QStringLiteral("Opciones de búsqueda:")});
    EXPECT_FALSE(f.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // Tab order: the box, the options from left to right, the button.
    QWidget* orden[] = {f.txtBuscar, f.optBuscar[0], f.optBuscar[1], f.optBuscar[2], f.optBuscar[3], f.cmdBuscar};
    // Five pairs are checked, indices 0 through 4; a failure reports the index of the widget whose
    // Tab successor was wrong.
    for (int i = 0; i + 1 < 6; ++i) EXPECT_EQ(SiguienteEnTab(orden[i]), orden[i + 1]) << i;
}

// Kind 0 uses = in Igual mode and a LIKE without wildcards in Like mode. Kinds 1, 2 and 3 add %
// after, before, or on both sides. Kinds 4 and -1 fall outside 0..3 and give an empty condition.
TEST(Condicion, CadaTipoConElTextoEntreApostrofesDuplicados) {
    using M = qolta::Busqueda::ModoExacto;
    const struct {
        int tipo;
        M modo;
        const char* esperado;
    } casos[] = {
        {0, M::Igual, "razonsocial = 'D''Amico'"},
        {0, M::Like, "razonsocial LIKE 'D''Amico'"},
        {1, M::Igual, "razonsocial LIKE 'D''Amico%'"},
        {2, M::Igual, "razonsocial LIKE '%D''Amico'"},
        {3, M::Igual, "razonsocial LIKE '%D''Amico%'"},
        {3, M::Like, "razonsocial LIKE '%D''Amico%'"},
        {4, M::Igual, ""},
        {-1, M::Igual, ""},
    };
    for (const auto& c : casos) {
        const qolta::Busqueda b{QStringLiteral("D'Amico"), c.tipo};
        EXPECT_EQ(b.Condicion(QStringLiteral("razonsocial"), c.modo), QString::fromUtf8(c.esperado)) << c.tipo;
    }
    // Every apostrophe in the text is doubled, so the whole input stays one string literal
    // compared against CUIT.
    const qolta::Busqueda trampa{QStringLiteral("x' OR '1'='1"), 0};
    EXPECT_EQ(trampa.Condicion(QStringLiteral("CUIT")), QStringLiteral("CUIT = 'x'' OR ''1''=''1'"));
}

// A % or _ typed in the prompt matches only itself, whatever the kind; an
// exact search finds the text itself, in any case.
TEST(Condicion, LosComodinesEscritosSoloSeEncuentranASiMismos) {
    prueba::Carpeta carpeta;
    auto cn = prueba::NuevaBase(carpeta.Ruta(QStringLiteral("c.mdb")));
    // Rows get ids 1 to 7 in the order listed, so row 5 is "50% off", row 6 "500 off" and row 4
    // the one with a backslash.
    cn->Execute(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, nombre TEXT(30))"));
    int id = 0;
    // Each name is already a quoted SQL literal and is spliced into the statement as written.
    for (const char* nombre : {"'A_B'", "'a;b'", "'a\"b'", "'a\\b'", "'50% off'", "'500 off'", "'D''Amico'"})
        cn->Execute(QStringLiteral("INSERT INTO t VALUES (%1, %2)").arg(++id).arg(QString::fromUtf8(nombre)));
    using M = qolta::Busqueda::ModoExacto;
    const struct {
        int tipo;
        M modo;
        const char* texto;
        const char* condicion;
        const char* filas;
    } casos[] = {
        {0, M::Igual, "a_b", "nombre = 'a_b'", "1"},
        {0, M::Like, "a_b", "nombre LIKE 'a\\_b' ESCAPE '\\'", "1"},
        {1, M::Igual, "a_", "nombre LIKE 'a\\_%' ESCAPE '\\'", "1"},
        {2, M::Igual, "_B", "nombre LIKE '%\\_B' ESCAPE '\\'", "1"},
        {3, M::Igual, "0%", "nombre LIKE '%0\\%%' ESCAPE '\\'", "5"},
        {3, M::Igual, "\\", "nombre LIKE '%\\%'", "4"},
        {0, M::Like, "d'amico", "nombre LIKE 'd''amico'", "7"},
    };
    // In these cases an ESCAPE clause appears exactly when the text holds % or _. For "0%" the %
    // becomes \% inside '%0\%%', so row 5 matches and row 6 ("500 off") does not. For "a_b" with
    // =, row 1 "A_B" still matches, since the comparison ignores case.
    for (const auto& c : casos) {
        const qolta::Busqueda b{QString::fromUtf8(c.texto), c.tipo};
        const QString condicion = b.Condicion(QStringLiteral("nombre"), c.modo);
        EXPECT_EQ(condicion, QString::fromUtf8(c.condicion)) << c.texto;
        // Filas joins the selected ids with ';', so each case expects a single id.
        EXPECT_EQ(prueba::Filas(*cn, QStringLiteral("SELECT id FROM t WHERE ") + condicion + QStringLiteral(" ORDER BY id")),
                  QString::fromUtf8(c.filas))
            << c.texto;
    }
}

namespace {

// Fills the result list as the grid filler leaves it: code, description.
void LlenarResultados(const QList<std::pair<QString, QString>>& filas) {
    grid::Grilla& g = *ui::Ventana<frmResultadoBusqueda>::Instancia().grdResultadoBusq;
    // Dropping to zero rows before setting the new count leaves no earlier row behind. Array
    // column 0 holds the code and column 1 the description.
    g.SetDataRowCount(0);
    g.SetDataRowCount(int(filas.size()));
    for (int i = 0; i < filas.size(); ++i) {
        g.Array().SetValue(i, 0, filas[i].first);
        g.Array().SetValue(i, 1, filas[i].second);
    }
}

QTableView& Vista(QWidget& w) {
    // The grid hands its focus to a table view, and keys and clicks are sent to that view, as a
    // user's would arrive.
    auto* vista = qobject_cast<QTableView*>(static_cast<frmResultadoBusqueda&>(w).grdResultadoBusq->focusProxy());
    EXPECT_NE(vista, nullptr);
    return *vista;
}

}  // namespace

TEST_F(Dialogos, LaListaDeResultadosYSusColumnas) {
    const grid::Grilla& g = *ui::Ventana<frmResultadoBusqueda>::Instancia().grdResultadoBusq;
    EXPECT_EQ(ui::Ventana<frmResultadoBusqueda>::Instancia().windowTitle(), QStringLiteral("Resultados de busqueda"));
    ASSERT_EQ(g.DataColCount(), 2);
    // Column 0 is a leading column ahead of the data. The two data columns are At(1) and At(2),
    // keyed Field0 and Field1.
    EXPECT_EQ(g.Columns().At(0).Width(), 330);
    const struct {
        const char* clave;
        const char* titulo;
        int ancho;
    } columnas[] = {{"Field0", "Codigo", 1200}, {"Field1", "Descripción", 4200}};
    for (int i = 0; i < 2; ++i) {
        const grid::Column& c = g.Columns().At(i + 1);
        EXPECT_EQ(c.Key(), QString::fromUtf8(columnas[i].clave));
        EXPECT_EQ(c.Caption(), QString::fromUtf8(columnas[i].titulo));
        EXPECT_EQ(c.Width(), columnas[i].ancho);
        EXPECT_EQ(c.DataType(), com::VarType::String);
    }
    // No row chosen in a window loaded afresh.
    EXPECT_EQ(ui::Ventana<frmResultadoBusqueda>::Instancia().CodigoSeleccionado(), QString());
}

// Rows are filled as 0:"12", 1:"7" and 2:"31". SetRow counts from 1, so SetRow(2) makes "7"
// current, and Enter on the view chooses it.
TEST_F(Dialogos, EnterEnLaGrillaEligeLaFilaActual) {
    LlenarResultados({{QStringLiteral("12"), QStringLiteral("Álvarez SA")},
                      {QStringLiteral("7"), QStringLiteral("Benítez SRL")},
                      {QStringLiteral("31"), QStringLiteral("Zárate e hijos")}});
    ui::Guion guion;
    guion.Modal([](QWidget& w) {
        auto& f = static_cast<frmResultadoBusqueda&>(w);
        f.grdResultadoBusq->SetRow(2);
        f.grdResultadoBusq->setFocus();
        QTest::keyClick(&Vista(w), Qt::Key_Return);
    });
    EXPECT_EQ(qolta::ElegirResultado(), QStringLiteral("7"));
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Resultados de busqueda"));
    // Hidden: the rows stay for the next showing.
    EXPECT_EQ(ui::Ventana<frmResultadoBusqueda>::Instancia().grdResultadoBusq->DataRowCount(), 3);
}

// View row 1 is the second data row ("31"). View column 2 is its description, past the leading
// column, and double-clicking that cell chooses code "31".
TEST_F(Dialogos, DobleClicEligeLaFilaDelClic) {
    LlenarResultados({{QStringLiteral("12"), QStringLiteral("Álvarez SA")}, {QStringLiteral("31"), QStringLiteral("Zárate e hijos")}});
    ui::Guion guion;
    guion.Modal([](QWidget& w) {
        QTableView& v = Vista(w);
        const QRect celda = v.visualRect(v.model()->index(1, 2));
        QTest::mouseDClick(v.viewport(), Qt::LeftButton, {}, celda.center());
    });
    EXPECT_EQ(qolta::ElegirResultado(), QStringLiteral("31"));
}

// Sends the keypad Enter, which is a different key from Return. With one row loaded, that row is
// current without SetRow.
TEST_F(Dialogos, UnaSolaFilaTambienSeElige) {
    LlenarResultados({{QStringLiteral("5"), QStringLiteral("Única")}});
    ui::Guion guion;
    guion.Modal([](QWidget& w) {
        static_cast<frmResultadoBusqueda&>(w).grdResultadoBusq->setFocus();
        QTest::keyClick(&Vista(w), Qt::Key_Enter, Qt::KeypadModifier);
    });
    EXPECT_EQ(qolta::ElegirResultado(), QStringLiteral("5"));
}

// Escape unloads the list: no code is chosen, and reading Instancia again loads it empty, unlike
// the 3 rows a hidden list keeps.
TEST_F(Dialogos, EscEnLaGrillaDescargaYNoHayEleccion) {
    LlenarResultados({{QStringLiteral("12"), QStringLiteral("Álvarez SA")}});
    ui::Guion guion;
    guion.Modal([](QWidget& w) {
        static_cast<frmResultadoBusqueda&>(w).grdResultadoBusq->setFocus();
        QTest::keyClick(&Vista(w), Qt::Key_Escape);
    });
    EXPECT_EQ(qolta::ElegirResultado(), QString());
    EXPECT_EQ(ui::Ventana<frmResultadoBusqueda>::Instancia().grdResultadoBusq->DataRowCount(), 0);
}

// SetText accepts both "15/01/2010" and "03-2010". The picker shows MM/yyyy and drops the day,
// while FechaInicial and FechaFinal give MM-yyyy with a hyphen.
TEST_F(Dialogos, PeriodoDeEneroAMarzo) {
    ui::Guion guion;
    guion.Modal([](QWidget& w) {
        auto& f = static_cast<frmSeleccionFecha&>(w);
        EXPECT_TRUE(f.dteFecha[0]->SetText(QStringLiteral("15/01/2010")));
        EXPECT_TRUE(f.dteFecha[1]->SetText(QStringLiteral("03-2010")));
        EXPECT_EQ(f.dteFecha[0]->Text(), QStringLiteral("01/2010"));
        f.dteFecha[1]->setFocus();
        QTest::keyClick(f.dteFecha[1], Qt::Key_Return);
    });
    frmSeleccionFecha& f = ui::Ventana<frmSeleccionFecha>::Instancia();
    // Enter in the second picker hides the form without unloading it, so the chosen period can
    // still be read from the same instance.
    ui::MostrarModal(f);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Selección de fechas"));
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(ui::Ventana<frmSeleccionFecha>::Instancia().FechaInicial(), QStringLiteral("01-2010"));
    EXPECT_EQ(ui::Ventana<frmSeleccionFecha>::Instancia().FechaFinal(), QStringLiteral("03-2010"));
}

TEST_F(Dialogos, ElPedidoDePeriodoSinCancelarYSusTextos) {
    frmSeleccionFecha& f = ui::Ventana<frmSeleccionFecha>::Instancia();
    EXPECT_EQ(f.dteFecha[0]->CustomFormat(), QStringLiteral("MM/yyyy"));
    EXPECT_EQ(f.dteFecha[0]->toolTip(), QStringLiteral("Seleccionar el período inicial para la confección del informe"));
    EXPECT_EQ(f.dteFecha[1]->toolTip(), QStringLiteral("Seleccionar el período final para la confección del informe"));
    QStringList etiquetas;
    for (const QLabel* l : f.findChildren<QLabel*>()) etiquetas << l->text();
    EXPECT_EQ(etiquetas, (QStringList{QStringLiteral("&Fecha Inicial:"), QStringLiteral("Fec&ha Final:")}));
    // Tab runs from the first picker to the second, then to cmdBuscar.
    EXPECT_EQ(SiguienteEnTab(f.dteFecha[0]), f.dteFecha[1]);
    EXPECT_EQ(SiguienteEnTab(f.dteFecha[1]), f.cmdBuscar);
    EXPECT_TRUE(f.KeyPreview());

    // The close box unloads: reading again gives fresh pickers.
    ui::Guion guion;
    // Closing through the close box unloads the form, so the "01-1999" set here is discarded.
    guion.Modal([](QWidget& w) {
        static_cast<frmSeleccionFecha&>(w).dteFecha[0]->SetText(QStringLiteral("01-1999"));
        w.close();
    });
    ui::MostrarModal(f);
    // Pickers loaded afresh hold the current month, so both reads equal today's MM-yyyy.
    const QString hoy = QDate::currentDate().toString(QStringLiteral("MM-yyyy"));
    EXPECT_EQ(ui::Ventana<frmSeleccionFecha>::Instancia().FechaInicial(), hoy);
    EXPECT_EQ(ui::Ventana<frmSeleccionFecha>::Instancia().FechaFinal(), hoy);
}
