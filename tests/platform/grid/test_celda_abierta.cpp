// The cell being typed comes before any other action: it is taken as Enter
// takes it, and a value it refuses stops the action, said aloud, with the
// cell still open for a correction.

#include "grilla_prueba.h"
#include "support/teclado.h"
#include "ui/guion.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using com::Variant;

namespace {

// A window with an amount grid and two buttons, one with an Alt letter, each
// click recording what the grid's cell (1, 3) held when the click ran.
class CeldaAbierta : public prueba::ConSeparadores {
protected:
    void SetUp() override {
        ConSeparadores::SetUp();
        ventana = std::make_unique<QWidget>();
        g = new grid::Grilla(ventana.get());
        prueba::DefinirColumnas(*g);
        g->SetDataRowCount(2);
        g->CellAt(1, 3).SetValue(10.0);
        g->Rows().At(2).SetHeading(QStringLiteral("Junio"));
        conLetra = new QPushButton(QStringLiteral("&Totalizar"), ventana.get());
        sinLetra = new QPushButton(QStringLiteral("Imprimir"), ventana.get());
        auto* columna = new QVBoxLayout(ventana.get());
        columna->addWidget(g);
        columna->addWidget(conLetra);
        columna->addWidget(sinLetra);
        for (QPushButton* b : {conLetra, sinLetra})
            QObject::connect(b, &QPushButton::clicked, [this, b] { vistos << b->text() + '=' + g->CellAt(1, 3).Value().ToText(); });
        ventana->resize(700, 400);
        ventana->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
        vista = g->findChild<QTableView*>();
        vista->setFocus();
    }
    void TearDown() override {
        ventana.reset();
        ConSeparadores::TearDown();
    }

    // The cell (1, 3) opened by its first key and typed, with no Enter.
    void Teclear(const QString& texto, int fila = 1) {
        vista->setFocus();
        g->SetRow(fila);
        g->SetCol(3);
        prueba::Teclear(texto);
        ASSERT_TRUE(g->IsEditing());
    }
    QString TextoDelEditor() const {
        auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return e ? e->text() : QStringLiteral("(sin editor con el foco)");
    }

public:
    std::unique_ptr<QWidget> ventana;
    grid::Grilla* g = nullptr;
    QPushButton* conLetra = nullptr;
    QPushButton* sinLetra = nullptr;
    QTableView* vista = nullptr;
    QStringList vistos;
};

}  // namespace

// Figures as an accountant types them; the keypad's point arrives as the
// comma in the program's cells, thousands included.
TEST_F(CeldaAbierta, UnaCifraSeLeeComoSeQuisoOSeRechazaEnVozAlta) {
    const struct {
        const char* tecleado;
        bool leida;
        double valor;
    } casos[] = {
        {"1234,56", true, 1234.56},   {"1.234,56", true, 1234.56},  {"1,234,56", true, 1234.56},
        {"1,234,5", true, 1234.5},    {"12,345,678,9", true, 12345678.9}, {"-1,234,56", true, -1234.56},
        {"1,2,3", false, 0},          {"1,234,567", false, 0},     {"12,34,56", false, 0},
        {"1234,", true, 1234},        {"abc", false, 0},           {"1,,5", false, 0},
        // An amount carries cents: a keypad point typed for thousands comes
        // in as the comma, and three figures after it are no amount.
        {"1,000", false, 0},          {"1.000", true, 1000},       {"1234,567", false, 0},
        {"1,50", true, 1.5},          {"1000", true, 1000},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        g->CellAt(1, 3).SetValue(10.0);
        ui::Guion guion;
        if (!c.leida) guion.Aceptar();
        Teclear(QString::fromUtf8(c.tecleado));
        EXPECT_EQ(g->EndEdit(), c.leida);
        if (c.leida) {
            EXPECT_FALSE(g->IsEditing());
            EXPECT_DOUBLE_EQ(g->CellAt(1, 3).Value().CDbl(), c.valor);
            EXPECT_TRUE(guion.Mostrados().empty());
            continue;
        }
        // Refused aloud: the box names the column, the row and the text; the
        // cell keeps its value and stays open with what was typed.
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Valor incorrecto"));
        EXPECT_TRUE(guion.Ultimo().texto.startsWith(
            QStringLiteral("Lo escrito en la columna \"Importe\" de la fila 1 no es un importe: \"%1\".")
                .arg(QString::fromUtf8(c.tecleado))))
            << guion.Ultimo().texto.toStdString();
        EXPECT_TRUE(g->IsEditing());
        EXPECT_EQ(TextoDelEditor(), QString::fromUtf8(c.tecleado));
        EXPECT_EQ(g->CellAt(1, 3).Value(), Variant(10.0));
        // Esc leaves the cell as it was.
        prueba::Tecla(Qt::Key_Escape);
        EXPECT_FALSE(g->IsEditing());
    }
}

// Enter on a text the cell cannot read: the box, and the cell stays open;
// a row with a caption is named by it.
TEST_F(CeldaAbierta, EnterSobreUnTextoIlegibleNoCierraLaCelda) {
    ui::Guion guion;
    guion.Aceptar();
    Teclear(QStringLiteral("7,7,7"), 2);
    prueba::Tecla(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&guion] { return !guion.Mostrados().empty(); }));
    EXPECT_TRUE(guion.Ultimo().texto.startsWith(QStringLiteral("Lo escrito en la columna \"Importe\" de \"Junio\"")));
    EXPECT_TRUE(g->IsEditing());
    EXPECT_EQ(TextoDelEditor(), QStringLiteral("7,7,7"));
    // Corrected, it is taken.
    prueba::Teclear(QStringLiteral("77"));
    prueba::Tecla(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !g->IsEditing(); }));
    EXPECT_DOUBLE_EQ(g->CellAt(2, 3).Value().CDbl(), 77.0);
}

// Every way to an action takes the open cell first: the Alt letter, a click
// on a button, closing the window.
TEST_F(CeldaAbierta, CadaAccionTomaPrimeroLaCeldaAbierta) {
    ui::Guion guion;
    Teclear(QStringLiteral("1234,5"));
    prueba::Tecla(Qt::Key_T, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !vistos.isEmpty(); }));
    EXPECT_EQ(vistos, QStringList{QStringLiteral("&Totalizar=1234,5")});
    EXPECT_FALSE(g->IsEditing());

    vistos.clear();
    Teclear(QStringLiteral("4321"));
    QTest::mouseClick(sinLetra, Qt::LeftButton);
    EXPECT_EQ(vistos, QStringList{QStringLiteral("Imprimir=4321")});

    Teclear(QStringLiteral("77"));
    EXPECT_TRUE(ventana->close());
    EXPECT_DOUBLE_EQ(g->CellAt(1, 3).Value().CDbl(), 77.0);
    EXPECT_TRUE(guion.Mostrados().empty());
}

// A value the cell refuses stops the action: no click runs, the window
// stays, one box each time, the cell open; once corrected the action runs.
TEST_F(CeldaAbierta, UnValorRechazadoDetieneLaAccion) {
    const struct {
        const char* nombre;
        std::function<void(CeldaAbierta&)> accion;
    } acciones[] = {
        {"Alt+T", [](CeldaAbierta&) { prueba::Tecla(Qt::Key_T, Qt::AltModifier); }},
        {"clic", [](CeldaAbierta& f) { QTest::mouseClick(f.sinLetra, Qt::LeftButton); }},
        {"cerrar", [](CeldaAbierta& f) { EXPECT_FALSE(f.ventana->close()); }},
    };
    for (const auto& a : acciones) {
        SCOPED_TRACE(a.nombre);
        ui::Guion guion;
        guion.Aceptar();
        Teclear(QStringLiteral("1,2,3"));
        a.accion(*this);
        QCoreApplication::processEvents();
        EXPECT_TRUE(vistos.isEmpty());
        EXPECT_TRUE(ventana->isVisible());
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Valor incorrecto"));
        EXPECT_TRUE(g->IsEditing());
        EXPECT_EQ(g->CellAt(1, 3).Value(), Variant(10.0));
        prueba::Tecla(Qt::Key_Escape);
    }

    // A handler's refusal stops the action the same way; its own box speaks.
    bool rechazar = true;
    QObject::connect(g, &grid::Grilla::ValidateEdit, [&rechazar](grid::ValidateEditArgs& a) { a.cancel = rechazar; });
    {
        ui::Guion guion;
        Teclear(QStringLiteral("99"));
        QTest::mouseClick(sinLetra, Qt::LeftButton);
        EXPECT_TRUE(vistos.isEmpty());
        EXPECT_TRUE(g->IsEditing());
        rechazar = false;
        QTest::mouseClick(sinLetra, Qt::LeftButton);
        EXPECT_EQ(vistos, QStringList{QStringLiteral("Imprimir=99")});
    }
}

// A handler that cancels the edit itself (no correction can make the value
// stored) closes the cell with its old value; the action still stops.
TEST_F(CeldaAbierta, UnaEdicionCanceladaCierraLaCeldaYDetieneLaAccion) {
    QObject::connect(g, &grid::Grilla::ValidateEdit, [](grid::ValidateEditArgs& a) {
        a.cancel = true;
        a.dropEdit = true;
    });
    Teclear(QStringLiteral("5"));
    QTest::mouseClick(sinLetra, Qt::LeftButton);
    EXPECT_TRUE(vistos.isEmpty());
    EXPECT_FALSE(g->IsEditing());
    EXPECT_EQ(g->CellAt(1, 3).Value(), Variant(10.0));
    QTest::mouseClick(sinLetra, Qt::LeftButton);
    EXPECT_EQ(vistos, QStringList{QStringLiteral("Imprimir=10")});
}

// A hidden column holds what the program keeps: no key opens it.
TEST_F(CeldaAbierta, UnaColumnaOcultaNoTomaTeclas) {
    g->SetRow(1);
    g->SetCol(6);
    prueba::Teclear(QStringLiteral("5"));
    EXPECT_FALSE(g->IsEditing());
    EXPECT_TRUE(g->CellAt(1, 6).Value().IsEmpty());
}

// A refused first value of the new-row line: no row is added, and the line
// stays open with what was typed, for a correction.
TEST_F(CeldaAbierta, UnPrimerValorRechazadoDeLaLineaNuevaQuedaEscrito) {
    g->SetAllowAddNew(true);
    bool rechazar = true;
    QObject::connect(g, &grid::Grilla::ValidateEdit, [&rechazar](grid::ValidateEditArgs& a) { a.cancel = rechazar; });
    vista->setFocus();
    g->SetRow(3);
    g->SetCol(3);
    prueba::Teclear(QStringLiteral("55"));
    ASSERT_TRUE(g->IsEditing());
    prueba::Tecla(Qt::Key_Return);
    EXPECT_EQ(g->DataRowCount(), 2);
    ASSERT_TRUE(g->IsEditing());
    EXPECT_EQ(TextoDelEditor(), QStringLiteral("55"));
    rechazar = false;
    prueba::Tecla(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return g->DataRowCount() == 3; }));
    EXPECT_DOUBLE_EQ(g->CellAt(3, 3).Value().CDbl(), 55.0);
}

// F2 and Enter with nothing typed give the cell its own value back, also one
// stored with more figures than a user types (an amount an old file kept in
// single precision), which the cell would refuse if typed.
TEST_F(CeldaAbierta, F2YEnterSinTeclearDejaElValorComoEsta) {
    const double guardado = double(1234.56f);
    g->CellAt(1, 3).SetValue(guardado);
    int validaciones = 0;
    QObject::connect(g, &grid::Grilla::ValidateEdit, [&validaciones](grid::ValidateEditArgs&) { ++validaciones; });
    ui::Guion guion;
    vista->setFocus();
    g->SetRow(1);
    g->SetCol(3);
    prueba::Tecla(Qt::Key_F2);
    ASSERT_TRUE(g->IsEditing());
    prueba::Tecla(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !g->IsEditing(); }));
    EXPECT_EQ(g->CellAt(1, 3).Value(), Variant(guardado));
    EXPECT_EQ(validaciones, 1);  // read again, as the same value typed again is
    EXPECT_TRUE(guion.Mostrados().empty());
}
