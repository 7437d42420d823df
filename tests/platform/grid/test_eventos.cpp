#include "com/errors.h"
#include "grilla_prueba.h"
#include "support/teclado.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using com::Variant;

namespace {

// An editable amount grid on screen (offscreen), with a log of its events.
class Eventos : public prueba::ConSeparadores {
protected:
    void SetUp() override {
        ConSeparadores::SetUp();
        prueba::DefinirColumnas(g);
        g.SetDataRowCount(2);
        g.CellAt(1, 1).SetValue(1);
        g.CellAt(1, 3).SetValue(10.0);
        g.resize(700, 300);
        g.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
        vista = g.findChild<QTableView*>();
        vista->setFocus();
        QObject::connect(&g, &grid::Grilla::BeforeEdit, [this](grid::BeforeEditArgs& a) {
            log << QStringLiteral("BeforeEdit %1,%2").arg(a.row).arg(a.col);
            if (cancelarEdicion) a.cancel = true;
        });
        QObject::connect(&g, &grid::Grilla::ValidateEdit, [this](grid::ValidateEditArgs& a) {
            // The cell already holds the value being accepted.
            log << QStringLiteral("ValidateEdit %1,%2 %3->%4 celda=%5")
                       .arg(a.row)
                       .arg(a.col)
                       .arg(a.oldValue.ToText(), a.newValue.ToText(), g.CellAt(a.row, a.col).Value().ToText());
            if (cancelarValidacion) a.cancel = true;
        });
        QObject::connect(&g, &grid::Grilla::AfterColUpdate,
                         [this](int r, int c) { log << QStringLiteral("AfterColUpdate %1,%2").arg(r).arg(c); });
        QObject::connect(&g, &grid::Grilla::CellChanged,
                         [this](int r, int c) { log << QStringLiteral("CellChanged %1,%2").arg(r).arg(c); });
        QObject::connect(&g, &grid::Grilla::AfterEdit, [this] { log << QStringLiteral("AfterEdit"); });
        QObject::connect(&g, &grid::Grilla::RowsChanged, [this] { log << QStringLiteral("RowsChanged"); });
        QObject::connect(&g, &grid::Grilla::Change, [this] { log << QStringLiteral("Change"); });
    }

    // Moves to a cell and types a text, the first key opening the editor.
    void Escribir(int row, int col, const QString& texto) {
        g.SetRow(row);
        g.SetCol(col);
        for (const QChar c : texto) QTest::keyClick(g.IsEditing() ? Editor() : vista, c.toLatin1());
    }
    // The open cell editor (keys go to it, whether or not its window is active).
    QWidget* Editor() {
        for (QLineEdit* e : vista->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) return e;
        return vista;
    }

    grid::Grilla g;
    QTableView* vista = nullptr;
    QStringList log;
    bool cancelarEdicion = false;
    bool cancelarValidacion = false;
};

}  // namespace

TEST_F(Eventos, EdicionCompletaConSusEventosEnOrden) {
    QObject::connect(&g, &grid::Grilla::EditKeyPress, [](grid::EditKeyPressArgs& a) {
        if (a.keyAscii == '.') a.keyAscii = ',';                                  // a '.' becomes ','
        else if (!(QChar(a.keyAscii).isDigit() || a.keyAscii == ',')) a.keyAscii = 0;  // others dropped
    });
    Escribir(2, 3, QStringLiteral("1a2.5"));
    ASSERT_TRUE(g.IsEditing());
    EXPECT_EQ(g.CurrentCell().Text(), QStringLiteral("12,5"));  // the editor's text while edited
    g.EndEdit();
    EXPECT_FALSE(g.IsEditing());
    EXPECT_EQ(g.CellAt(2, 3).Value(), Variant(12.5));
    EXPECT_EQ(log, (QStringList{"BeforeEdit 2,3", "ValidateEdit 2,3 ->12,5 celda=12,5", "AfterColUpdate 2,3",
                                "CellChanged 2,3", "AfterEdit", "Change"}));
}

TEST_F(Eventos, CancelarAntesDeEditarYAlValidar) {
    cancelarEdicion = true;
    Escribir(1, 3, QStringLiteral("5"));
    EXPECT_FALSE(g.IsEditing());
    EXPECT_EQ(g.CellAt(1, 3).Value(), Variant(10.0));

    cancelarEdicion = false;
    cancelarValidacion = true;
    log.clear();
    Escribir(1, 3, QStringLiteral("7"));
    EXPECT_FALSE(g.EndEdit());
    EXPECT_EQ(g.CellAt(1, 3).Value(), Variant(10.0));  // the old value comes back
    EXPECT_EQ(log, (QStringList{"BeforeEdit 1,3", "ValidateEdit 1,3 10->7 celda=7"}));
    EXPECT_TRUE(g.IsEditing());  // open for a correction
    g.CancelEdit();

    // Editing switched off by the handler refuses the edit too.
    cancelarValidacion = false;
    QObject::connect(&g, &grid::Grilla::BeforeEdit, [this](grid::BeforeEditArgs&) { g.SetAllowEdit(false); });
    Escribir(1, 2, QStringLiteral("x"));
    EXPECT_FALSE(g.IsEditing());
}

TEST_F(Eventos, CodigoDeTeclaCeroDescartaLaTecla) {
    QObject::connect(&g, &grid::Grilla::KeyPress, [](grid::KeyPressArgs& a) {
        if (a.keyAscii == 'x') a.keyAscii = 0;
    });
    Escribir(1, 2, QStringLiteral("x"));
    EXPECT_FALSE(g.IsEditing());  // the key never reached the grid
    EXPECT_TRUE(log.isEmpty());
    Escribir(1, 2, QStringLiteral("y"));
    EXPECT_TRUE(g.IsEditing());
    g.CancelEdit();
    EXPECT_TRUE(g.CellAt(1, 2).Value().IsEmpty());  // Esc keeps nothing
}

TEST_F(Eventos, TeclaSoltadaYBorradoDeFila) {
    QList<int> soltadas;
    QObject::connect(&g, &grid::Grilla::KeyUp, [&](grid::KeyArgs& a) { soltadas << a.keyCode; });
    bool cancelarBorrado = true;
    int filaABorrar = 0;
    QObject::connect(&g, &grid::Grilla::BeforeDelete, [&](grid::BeforeDeleteArgs& a) {
        filaABorrar = a.row;
        a.cancel = cancelarBorrado;
    });
    g.SetAllowDelete(true);
    g.SetRow(1);
    QTest::keyClick(vista, Qt::Key_Delete);
    EXPECT_EQ(g.DataRowCount(), 2);
    EXPECT_EQ(filaABorrar, 1);
    cancelarBorrado = false;
    QTest::keyClick(vista, Qt::Key_Delete);
    EXPECT_EQ(g.DataRowCount(), 1);
    EXPECT_TRUE(g.CellAt(1, 1).Value().IsEmpty());  // the second row moved up
    EXPECT_EQ(log, (QStringList{"RowsChanged", "Change"}));
    QTest::keyClick(vista, Qt::Key_F2);
    g.CancelEdit();
    EXPECT_EQ(soltadas, (QList<int>{46, 46, 113}));
}

// Tab and Shift+Tab go from one cell that takes a value to the next: past a
// read-only column and the hidden one, from a row's last such cell to the
// first of the next row, the new-row line included; a key typed after Tab
// lands in the cell Tab reached.
TEST_F(Eventos, TabVaDeUnaCeldaEditableALaSiguiente) {
    g.SetAllowAddNew(true);
    g.Columns().At(4).SetReadOnly(true);
    g.SetRow(1);
    g.SetCol(3);
    struct Paso {
        Qt::Key tecla;
        int fila, col;
    };
    const Paso pasos[] = {
        {Qt::Key_Tab, 1, 5},      // past the read-only date
        {Qt::Key_Tab, 2, 1},      // past the hidden rate, not onto the heading
        {Qt::Key_Backtab, 1, 5},  //
        {Qt::Key_Tab, 2, 1},     {Qt::Key_Tab, 2, 2}, {Qt::Key_Tab, 2, 3},
        {Qt::Key_Tab, 2, 5},     {Qt::Key_Tab, 3, 1},  // the new-row line
    };
    for (const Paso& p : pasos) {
        QTest::keyClick(vista, p.tecla, p.tecla == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(g.Row(), p.fila);
        EXPECT_EQ(g.Col(), p.col);
    }
    QTest::keyClick(vista, '7');
    ASSERT_TRUE(g.IsEditing());
    g.EndEdit();
    ASSERT_EQ(g.DataRowCount(), 3);
    EXPECT_EQ(g.CellAt(3, 1).Value().ToText(), QStringLiteral("7"));
}

TEST_F(Eventos, LineaNuevaAgregaUnaFila) {
    g.SetAllowAddNew(true);
    g.Columns().At(1).SetDefaultValue(Variant(7));  // a new row starts with it; the typed column keeps what was typed
    g.Columns().At(2).SetDefaultValue(Variant("no"));
    EXPECT_EQ(vista->model()->rowCount(), 3);  // two rows and the new-row line
    EXPECT_EQ(g.RowCount(), 3);                // the new-row line is not counted
    Escribir(3, 2, QStringLiteral("nueva"));
    g.EndEdit();
    EXPECT_EQ(g.DataRowCount(), 3);
    EXPECT_EQ(g.CellAt(3, 2).Value(), Variant("nueva"));
    EXPECT_EQ(g.CellAt(3, 1).Value(), Variant(7));
    EXPECT_TRUE(g.CellAt(3, 3).Value().IsEmpty());
    EXPECT_TRUE(g.CellAt(2, 1).Value().IsEmpty());  // rows there before are not touched
    EXPECT_TRUE(log.contains(QStringLiteral("RowsChanged")));

    cancelarValidacion = true;  // a refused first value takes the row away again
    Escribir(4, 2, QStringLiteral("z"));
    g.EndEdit();
    EXPECT_EQ(g.DataRowCount(), 3);
}

TEST_F(Eventos, ListaDesplegableGuardaElValor) {
    grid::Column& col = g.Columns().At(QStringLiteral("nombre"));
    col.SetDropDownList(6);
    col.ValueItems().SetTranslate(true);
    col.ValueItems().SetLimitToList(true);
    col.ValueItems().Add(Variant(1), QStringLiteral("Exento"));
    col.ValueItems().Add(Variant(0), QStringLiteral("Neto Gravado"));
    g.SetRow(1);
    g.SetCol(2);
    QTest::keyClick(vista, Qt::Key_F2);
    auto* combo = vista->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->maxVisibleItems(), 6);
    EXPECT_FALSE(combo->isEditable());
    combo->setCurrentIndex(1);
    g.EndEdit();
    EXPECT_EQ(g.CellAt(1, 2).Value(), Variant(0));
    EXPECT_EQ(g.CellAt(1, 2).Text(), QStringLiteral("Neto Gravado"));
}

// A choice made in the dropped-down list: with the closing setting 1 it is
// accepted at once; with 0, and for choices made with the list closed, it
// waits in the editor until the cell is left.
TEST_F(Eventos, CerrarLaListaConUnaEleccionTerminaLaEdicionSegunLaLista) {
    grid::Column& col = g.Columns().At(QStringLiteral("nombre"));
    col.SetDropDownList(9);
    col.ValueItems().SetTranslate(true);
    col.ValueItems().SetLimitToList(true);
    col.ValueItems().Add(Variant("7"), QStringLiteral("Mercaderías"));
    col.ValueItems().Add(Variant("007"), QStringLiteral("Servicios"));
    col.ValueItems().Add(Variant("A1"), QStringLiteral("Sueldos"));
    const auto abrir = [&] {
        g.SetRow(1);
        g.SetCol(2);
        QTest::keyClick(vista, Qt::Key_F2);
        // The editor of an earlier edit may still wait for its deletion.
        QComboBox* abierto = nullptr;
        for (QComboBox* c : vista->findChildren<QComboBox*>())
            if (c->isVisible()) abierto = c;
        EXPECT_NE(abierto, nullptr);
        return abierto;
    };
    // From the list: the second entry, with Enter in the list.
    const auto elegirEnLaLista = [](QComboBox* combo) {
        combo->showPopup();
        QTest::keyClick(combo->view(), Qt::Key_Down);
        QTest::keyClick(combo->view(), Qt::Key_Return);
    };

    QComboBox* combo = abrir();
    ASSERT_NE(combo, nullptr);
    elegirEnLaLista(combo);
    EXPECT_TRUE(g.IsEditing());  // closing setting 0: the choice waits
    EXPECT_TRUE(g.CellAt(1, 2).Value().IsEmpty());
    g.EndEdit();
    EXPECT_EQ(g.CellAt(1, 2).Value(), Variant("007"));

    col.ValueItems().SetCloseAction(1);
    log.clear();
    combo = abrir();
    ASSERT_NE(combo, nullptr);
    QTest::keyClick(combo, Qt::Key_Down);  // with the list closed: still waits
    EXPECT_TRUE(g.IsEditing());
    EXPECT_EQ(g.CellAt(1, 2).Value(), Variant("007"));
    combo->showPopup();
    QTest::keyClick(combo->view(), Qt::Key_Up);
    QTest::keyClick(combo->view(), Qt::Key_Up);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    EXPECT_FALSE(g.IsEditing());
    EXPECT_EQ(g.CellAt(1, 2).Value(), Variant("7"));
    EXPECT_EQ(g.CellAt(1, 2).Text(), QStringLiteral("Mercaderías"));
    EXPECT_EQ(log.mid(0, 2), (QStringList{"BeforeEdit 1,2", "ValidateEdit 1,2 007->7 celda=7"}));

    // A list closed without a choice (Esc) ends nothing.
    combo = abrir();
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    EXPECT_TRUE(g.IsEditing());
    g.CancelEdit();
}

TEST_F(Eventos, CasillaBooleanaYDobleClic) {
    int dobles = 0;
    QObject::connect(&g, &grid::Grilla::DblClick, [&] { ++dobles; });
    QList<int> botones;
    QObject::connect(&g, &grid::Grilla::MouseUp, [&](grid::MouseArgs& a) { botones << a.button; });
    g.SetAllowEdit(false);  // a read-only list: double click chooses the row
    const QRect celda = vista->visualRect(vista->model()->index(1, 2));
    QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {}, celda.center());
    EXPECT_EQ(dobles, 1);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_FALSE(g.IsEditing());
    QTest::mouseClick(vista->viewport(), Qt::RightButton, {}, vista->visualRect(vista->model()->index(0, 2)).center());
    EXPECT_EQ(g.Row(), 1);
    EXPECT_TRUE(botones.contains(2));

    g.SetAllowEdit(true);
    log.clear();
    const QModelIndex tilde = vista->model()->index(0, 5);
    EXPECT_TRUE(vista->model()->setData(tilde, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(g.CellAt(1, 5).Value(), Variant(true));
    EXPECT_EQ(log.first(), QStringLiteral("BeforeEdit 1,5"));
}

TEST_F(Eventos, LasLlamadasDelProgramaNoDisparanEventos) {
    g.SetDataRowCount(5);
    g.CellAt(3, 2).SetValue("x");
    g.Array().SetValue(0, 0, Variant(2));
    g.Rows().Remove(5);
    EXPECT_TRUE(log.isEmpty());
}

// A window closed while one of its grid's cells is being typed in: the grid,
// its view and the cell editor, focus and all, go with it.
TEST(GrillaDestruida, ConUnaCeldaEnEdicion) {
    struct Caso {
        const char* nombre;
        bool lista;  // an editable drop-down list instead of a text box
    };
    for (const Caso& caso : {Caso{"texto", false}, Caso{"lista editable", true}}) {
        SCOPED_TRACE(caso.nombre);
        auto ventana = std::make_unique<QWidget>();
        auto* g = new grid::Grilla(ventana.get());
        (new QVBoxLayout(ventana.get()))->addWidget(g);
        prueba::DefinirColumnas(*g);
        g->SetDataRowCount(1);
        if (caso.lista) {
            grid::Column& col = g->Columns().At(QStringLiteral("nombre"));
            col.SetDropDownList(5);
            col.ValueItems().SetLimitToList(false);
            col.ValueItems().Add(Variant("1"), QStringLiteral("Uno"));
        }
        ventana->resize(700, 300);
        ventana->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
        auto* vista = g->findChild<QTableView*>();
        vista->setFocus();
        g->SetRow(1);
        g->SetCol(2);
        prueba::Teclear(QStringLiteral("ab"));
        ASSERT_TRUE(g->IsEditing());
        QPointer<QWidget> editor = QApplication::focusWidget();
        ASSERT_TRUE(editor);
        ASSERT_NE(editor.data(), vista);

        ventana.reset();
        EXPECT_TRUE(editor.isNull());
    }
}
