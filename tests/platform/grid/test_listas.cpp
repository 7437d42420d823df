// A value-list cell chosen as a user chooses it: by typing the start of an
// entry (with the list closed or dropped down), or by clicking an entry in
// the dropped-down list and leaving the cell with Tab or Enter. And a column
// widened to show its entries whole.
#include "grilla_prueba.h"
#include "support/fixtures.h"
#include "support/teclado.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QTest>

using com::Variant;
using prueba::Tecla;

namespace {

// A cell's value as a text for the failures to show; "(vacía)" for Empty.
QString Texto(const Variant& v) { return v.IsEmpty() ? QStringLiteral("(vacía)") : v.ToText(); }

// Qt's warnings while the object lives.
class Advertencias {
public:
    Advertencias() {
        Anotadas().clear();
        anterior_ = qInstallMessageHandler(&Advertencias::Anotar);
    }
    ~Advertencias() { qInstallMessageHandler(anterior_); }
    static QStringList& Anotadas() {
        static QStringList anotadas;
        return anotadas;
    }

private:
    static void Anotar(QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
        if (tipo == QtWarningMsg) Anotadas() << texto;
    }
    QtMessageHandler anterior_;
};

// An editable grid on screen whose column 2 offers accounts in a drop-down
// list, in name order as the program fills it.
class ListaTecleada : public prueba::ConSeparadores {
protected:
    void SetUp() override {
        ConSeparadores::SetUp();
        prueba::DefinirColumnas(g);
        g.SetDataRowCount(2);
        grid::Column& col = g.Columns().At(QStringLiteral("nombre"));
        col.SetDropDownList(9);
        col.ValueItems().SetTranslate(true);
        col.ValueItems().SetLimitToList(true);
        const char* cuentas[][2] = {
            {"11", "Café"},           {"12", "Cafetería"},          {"5", "Ventas exentas"},
            {"6", "Ventas gravadas"}, {"7", "Ventas gravadas al 10,5 %"}, {"8", "Ñandú SA"},
        };
        for (const auto& c : cuentas) col.ValueItems().Add(Variant(c[0]), QString::fromUtf8(c[1]));
        QObject::connect(&g, &grid::Grilla::ValidateEdit, [this](grid::ValidateEditArgs& a) {
            validadas << QStringLiteral("%1,%2 %3").arg(a.row).arg(a.col).arg(a.newValue.ToText());
        });
        g.resize(700, 300);
        g.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
        vista = g.findChild<QTableView*>();
    }
    void TearDown() override {
        QApplication::setKeyboardInputInterval(-1);
        ConSeparadores::TearDown();
    }

    grid::Column& Columna() { return g.Columns().At(QStringLiteral("nombre")); }
    void ClicEnCelda(int fila, int col) {
        const QModelIndex celda = vista->model()->index(fila - 1, col);
        QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(celda).center());
    }
    // Enter where the focus is, and the cell's edit over.
    void Aceptar() {
        prueba::Tecla(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !g.IsEditing(); }));
    }
    QComboBox* ListaAbierta() const { return qobject_cast<QComboBox*>(vista->focusWidget()); }

    grid::Grilla g;
    QTableView* vista = nullptr;
    QStringList validadas;
};

}  // namespace

// Each key adds to the text of the edit; Enter takes the first entry that
// begins with all of it. Qt's own search starts again after a pause of the
// keyboard interval: the choice is the same with every key a pause (0) and
// with no pause at all.
TEST_F(ListaTecleada, EligeLaPrimeraEntradaQueEmpiezaConTodoLoTecleado) {
    struct Caso {
        const char* antes;  // the cell's value before, nullptr empty
        const char* tecleado;
        const char* elegida;  // the entry's value; nullptr: none begins so, the cell stays as it was
    };
    const Caso casos[] = {
        {nullptr, "Ventas grav", "6"},
        {nullptr, "ventas grav", "6"},
        {nullptr, "VENTAS GRAV", "6"},
        {nullptr, "Ventas gravadas al", "7"},
        {"6", "Ventas ", "5"},                // the blank is part of the text
        {nullptr, "v", "5"},
        {nullptr, "ventas ex\b\bgrav", "6"},  // Backspace takes characters back
        {nullptr, "caf", "11"},
        {nullptr, "CAFÉ", "11"},              // accented capitals are the same letters
        {nullptr, "Cafe", "12"},              // e is not é: not the café
        {nullptr, "Cafe\u0301", "11"},        // é typed as e and a combining accent
        {nullptr, "ñandú", "8"},
        {"11", "Ventas x", nullptr},
        {"7", "Ventas gravadas al 21", nullptr},
        {nullptr, "x", nullptr},
    };
    for (const int intervalo : {0, 3600000}) {
        QApplication::setKeyboardInputInterval(intervalo);
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.tecleado) + " intervalo " + std::to_string(intervalo));
            const Variant antes = c.antes ? Variant(c.antes) : Variant();
            g.CellAt(1, 2).SetValue(antes);
            validadas.clear();
            ClicEnCelda(1, 2);
            prueba::Teclear(QString::fromUtf8(c.tecleado));  // the first key opens the cell's editor
            ASSERT_TRUE(g.IsEditing());
            ASSERT_NO_FATAL_FAILURE(Aceptar());
            if (c.elegida) {
                EXPECT_EQ(Texto(g.CellAt(1, 2).Value()), QString::fromUtf8(c.elegida));
                EXPECT_EQ(validadas, QStringList{QStringLiteral("1,2 ") + QString::fromUtf8(c.elegida)});
            } else {
                EXPECT_EQ(Texto(g.CellAt(1, 2).Value()), Texto(antes));
                EXPECT_TRUE(validadas.isEmpty());  // no edit was accepted
            }
        }
    }
}

// An entry equal to what was typed is taken before one that merely begins
// with it, wherever the list holds it (here last, after the entries its text
// begins): else it could never be chosen by typing.
TEST_F(ListaTecleada, PrefiereLaEntradaIgualALoTecleado) {
    Columna().ValueItems().Add(Variant("13"), QStringLiteral("Caf"));
    const char* casos[][2] = {{"Caf", "13"}, {"cAF", "13"}, {"ca", "11"}, {"Café", "11"}, {"Cafe", "12"}, {"Cafet", "12"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c[0]);
        g.CellAt(1, 2).SetValue(Variant());
        ClicEnCelda(1, 2);
        prueba::Teclear(QString::fromUtf8(c[0]));
        ASSERT_TRUE(g.IsEditing());
        ASSERT_NO_FATAL_FAILURE(Aceptar());
        EXPECT_EQ(Texto(g.CellAt(1, 2).Value()), QString::fromUtf8(c[1]));
    }
}

// F2 opens the cell's editor with its list closed; Alt+Down drops the list
// down and what was typed goes on there. Space drops it down only before
// anything is typed. With the closing setting 1 the entry Enter takes in the
// list is the cell's at once.
TEST_F(ListaTecleada, TecleadoConLaListaDesplegada) {
    Columna().ValueItems().SetCloseAction(1);
    ClicEnCelda(1, 2);
    Tecla(Qt::Key_F2);
    ASSERT_TRUE(g.IsEditing());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    prueba::Teclear(QStringLiteral("Ventas"));
    Tecla(Qt::Key_Down, Qt::AltModifier);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    QComboBox* lista = ListaAbierta();
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->view()->currentIndex().data().toString(), QStringLiteral("Ventas exentas"));
    prueba::Teclear(QStringLiteral(" grav"));
    EXPECT_EQ(lista->view()->currentIndex().data().toString(), QStringLiteral("Ventas gravadas"));
    Tecla(Qt::Key_Return);
    prueba::ListaCerrada(&g);
    EXPECT_FALSE(g.IsEditing());
    EXPECT_EQ(Texto(g.CellAt(1, 2).Value()), QStringLiteral("6"));

    // Space first: the list drops down and takes the text typed next.
    ClicEnCelda(2, 2);
    prueba::Teclear(QStringLiteral(" "));
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    prueba::Teclear(QStringLiteral("cafet"));
    Tecla(Qt::Key_Return);
    prueba::ListaCerrada(&g);
    EXPECT_EQ(Texto(g.CellAt(2, 2).Value()), QStringLiteral("12"));
}

// An entry clicked in the dropped-down list stays the cell's when the cell
// is left with Tab or Enter: with either closing setting, on a data row and
// on the new-row line (whose first value adds the row). Tab goes on to the
// next cell. The list is dropped down from the keyboard: after a click on
// the editor Qt ignores a release on the list for a double-click interval.
TEST_F(ListaTecleada, EntradaElegidaConElRatonQuedaAlSalirConTabOEnter) {
    g.SetAllowAddNew(true);
    struct Caso {
        int cierre;
        Qt::Key tecla;
        bool filaNueva;
    };
    const Caso casos[] = {
        {0, Qt::Key_Tab, false},    {0, Qt::Key_Return, false}, {1, Qt::Key_Tab, false},
        {1, Qt::Key_Return, false}, {0, Qt::Key_Tab, true},     {0, Qt::Key_Return, true},
        {1, Qt::Key_Tab, true},     {1, Qt::Key_Return, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("cierre %1 %2 %3")
                         .arg(c.cierre)
                         .arg(c.tecla == Qt::Key_Tab ? "Tab" : "Enter", c.filaNueva ? "fila nueva" : "fila 1")
                         .toStdString());
        Advertencias advertencias;
        Columna().ValueItems().SetCloseAction(c.cierre);
        const int fila = c.filaNueva ? g.DataRowCount() + 1 : 1;
        g.CellAt(1, 2).SetValue(Variant("11"));
        ClicEnCelda(fila, 2);
        Tecla(Qt::Key_F2);
        Tecla(Qt::Key_Down, Qt::AltModifier);
        QComboBox* lista = ListaAbierta();
        ASSERT_NE(lista, nullptr);
        QAbstractItemView* entradas = lista->view();
        const QRect gravadas = entradas->visualRect(entradas->model()->index(3, 0));
        QTest::mouseClick(entradas->viewport(), Qt::LeftButton, {}, gravadas.center());
        QCoreApplication::processEvents();
        prueba::ListaCerrada(&g);
        EXPECT_EQ(g.IsEditing(), c.cierre == 0);  // setting 0: the choice waits in the editor
        Tecla(c.tecla);
        if (c.tecla == Qt::Key_Return) {
            ASSERT_TRUE(QTest::qWaitFor([this] { return !g.IsEditing(); }));
        }
        ASSERT_GE(g.DataRowCount(), fila);
        EXPECT_EQ(Texto(g.CellAt(fila, 2).Value()), QStringLiteral("6"));
        EXPECT_EQ(g.Row(), fila);
        EXPECT_EQ(g.Col(), c.tecla == Qt::Key_Tab ? 3 : 2);
        EXPECT_TRUE(g.isAncestorOf(QApplication::focusWidget()));
        EXPECT_TRUE(Advertencias::Anotadas().filter(QStringLiteral("closeEditor")).isEmpty())
            << Advertencias::Anotadas().join(QLatin1Char('\n')).toStdString();
        g.CancelEdit();
    }
}

// A list that takes texts of its own is typed into as a line: what was typed
// replaces the cell's text and stays, completed to the first entry that
// begins with it; a text that names an entry stores that entry's value.
TEST_F(ListaTecleada, ListaEditableGuardaLoTecleado) {
    Columna().ValueItems().SetLimitToList(false);
    const char* casos[][2] = {{"Ventas x", "Ventas x"}, {"ventas grav", "6"}, {"Otra", "Otra"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c[0]);
        ClicEnCelda(1, 2);
        prueba::Teclear(QString::fromUtf8(c[0]));
        ASSERT_NO_FATAL_FAILURE(Aceptar());
        EXPECT_EQ(Texto(g.CellAt(1, 2).Value()), QString::fromUtf8(c[1]));
    }
}

// A column widened to its value list shows each entry whole in the grid's
// letter, as the view measures a cell; a column already wide enough, and a
// hidden one, keep their widths.
TEST(AnchoDeLista, LaColumnaSeEnsanchaHastaMostrarCadaEntradaEntera) {
    const struct {
        const char* clave;
        int anchoAntes;
        bool oculta;
        bool seEnsancha;
    } casos[] = {
        {"nombre", 300, false, true},
        {"codigo", 6000, false, false},
        {"tasa", 300, true, false},
    };
    const QStringList entradas = {QStringLiteral("Percepción IB"), QStringLiteral("Percepción IVA"),
                                  QStringLiteral("Total comprobante")};
    grid::Grilla g;
    prueba::DefinirColumnas(g);
    g.resize(900, 300);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    auto* vista = g.findChild<QTableView*>();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clave);
        grid::Column& col = g.Columns().At(QString::fromLatin1(c.clave));
        col.SetWidth(c.anchoAntes);
        col.SetHidden(c.oculta);
        col.ValueItems().Clear();
        col.ValueItems().SetTranslate(true);
        for (int i = 0; i < entradas.size(); ++i) col.ValueItems().Add(Variant(i + 1), entradas[i]);
        col.WidenToValueList();
        EXPECT_EQ(col.Width() > c.anchoAntes, c.seEnsancha);
        if (c.oculta) continue;
        // Each entry in a cell of the column, measured as the view draws it.
        g.SetDataRowCount(int(entradas.size()));
        QCoreApplication::processEvents();
        for (int fila = 1; fila <= g.DataRowCount(); ++fila) {
            g.CellAt(fila, col.Position()).SetValue(Variant(fila));
            const QModelIndex celda = vista->model()->index(fila - 1, col.Position());
            ASSERT_EQ(celda.data().toString(), entradas[fila - 1]);
            EXPECT_LE(vista->sizeHintForIndex(celda).width() + (vista->showGrid() ? 1 : 0), vista->columnWidth(col.Position()))
                << entradas[fila - 1].toStdString();
        }
    }
}
