// LlenarCombo: code and text fills of combo boxes, the selected code, the
// value lists of grid columns, typing completion and the printers list.
#include "ado/recordset.h"
#include "com/error.h"
#include "grid/grilla.h"
#include "pelmora/llenarcombo.h"
#include "printer/printer.h"
#include "support/fixtures.h"
#include "ui/puntero.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

using pelmora::LlenarCombo;

namespace {

class Combo : public ::testing::Test {
protected:
    // Ids 7, 9 and 12 have names in the same alphabetical order, so ORDER BY id and ORDER BY
    // nombre list the rows identically.
    void SetUp() override {
        ruta = carpeta.Ruta(QStringLiteral("c.mdb"));
        auto cn = prueba::NuevaBase(ruta);
        cn->Execute(QStringLiteral("CREATE TABLE rubros (id INTEGER PRIMARY KEY, nombre TEXT(30))"));
        cn->Execute(QStringLiteral("INSERT INTO rubros VALUES (7,'Alquileres')"));
        cn->Execute(QStringLiteral("INSERT INTO rubros VALUES (9,'Bienes de uso')"));
        cn->Execute(QStringLiteral("INSERT INTO rubros VALUES (12,'Combustibles')"));
        cn->Close();
        conexion = prueba::AbrirBase(ruta);
        llenar = com::CreateObject<LlenarCombo>(QStringLiteral("Pelmora.LlenarCombo"));
        llenar->SetConexionBase(*conexion);
    }
    static QStringList Items(const QComboBox& cbo) {
        QStringList r;
        for (int i = 0; i < cbo.count(); ++i) r << cbo.itemText(i);
        return r;
    }

    prueba::Carpeta carpeta;
    QString ruta;
    std::unique_ptr<ado::Connection> conexion;
    // llenar is destroyed before conexion, in reverse order of declaration.
    std::unique_ptr<LlenarCombo> llenar;
};

}  // namespace

TEST_F(Combo, ElCodigoDelTextoElegidoEsElDeSuFila) {
    QComboBox cbo;
    // The first column becomes each item's code and the second its text. The first item is
    // selected, so the code read back is 7.
    llenar->LlenarComboConIDSQL(cbo, QStringLiteral("SELECT id, nombre FROM rubros ORDER BY nombre"));
    EXPECT_EQ(Items(cbo), QStringList({"Alquileres", "Bienes de uso", "Combustibles"}));
    EXPECT_EQ(cbo.currentIndex(), 0);
    EXPECT_EQ(llenar->CodigoElementoSeleccionadoCBO(cbo), 7);
    for (auto [texto, id] : {std::pair{"Combustibles", 12}, {"Bienes de uso", 9}, {"Alquileres", 7}}) {
        cbo.setCurrentIndex(cbo.findText(QString::fromUtf8(texto)));
        EXPECT_EQ(llenar->CodigoElementoSeleccionadoCBO(cbo), id) << texto;
        EXPECT_EQ(llenar->IdSeleccionadoCbo(cbo), id) << texto;
    }
    cbo.setCurrentIndex(-1);
    // With no selection the code read is 0.
    EXPECT_EQ(llenar->CodigoElementoSeleccionadoCBO(cbo), 0);
    // The same fill without error handling of its own.
    QComboBox otro;
    llenar->LlenarComboID_Descripcion_SQL(otro, QStringLiteral("SELECT id, nombre FROM rubros WHERE id=12"));
    EXPECT_EQ(llenar->CodigoElementoSeleccionadoCBO(otro), 12);
    // This variant has no error handling of its own, so an empty statement raises.
    EXPECT_THROW(llenar->LlenarComboID_Descripcion_SQL(otro, QString()), com::Error);
    EXPECT_NE(com::CreateObject<LlenarCombo>(LlenarCombo::kClassId), nullptr);
}

TEST_F(Combo, SeleccionarPorCodigoSoloCambiaConUnCodigoListado) {
    QComboBox cbo;
    // Only ids 7 and 9 are loaded. That makes 8 a code that is not in the list.
    llenar->LlenarComboConIDSQL(cbo, QStringLiteral("SELECT id, nombre FROM rubros WHERE id IN (7,9) ORDER BY id"));
    llenar->SeleccionarCboItemData(9, cbo);
    EXPECT_EQ(cbo.currentText(), QStringLiteral("Bienes de uso"));
    // An unlisted code, negative or zero, leaves "Bienes de uso" selected instead of clearing the
    // selection.
    for (int codigo : {-1, 8, 0}) {
        llenar->SeleccionarCboItemData(codigo, cbo);
        EXPECT_EQ(cbo.currentText(), QStringLiteral("Bienes de uso")) << codigo;
    }
    llenar->SeleccionarIdCbo(7, cbo);
    EXPECT_EQ(cbo.currentText(), QStringLiteral("Alquileres"));
}

TEST_F(Combo, LosItemsNuevosVanDelanteDeLosQueHabiaYSeEligeElPrimero) {
    QComboBox cbo;
    cbo.addItem(QStringLiteral("(ninguno)"));
    cbo.setCurrentIndex(0);
    QSignalSpy clics(&cbo, &QComboBox::activated);
    llenar->LlenarComboSQL(cbo, QStringLiteral("SELECT nombre FROM rubros WHERE id > 8 ORDER BY id"));
    // New rows are inserted ahead of the existing "(ninguno)". Index 0 is then the first new row,
    // and activated fires once.
    EXPECT_EQ(Items(cbo), QStringList({"Bienes de uso", "Combustibles", "(ninguno)"}));
    EXPECT_EQ(cbo.currentIndex(), 0);
    EXPECT_EQ(clics.count(), 1);
    // A text fill leaves no codes; a query without rows leaves the combo as
    // it was, and raises no click.
    EXPECT_EQ(llenar->CodigoElementoSeleccionadoCBO(cbo), 0);
    cbo.setCurrentIndex(2);
    llenar->LlenarComboConIDSQL(cbo, QStringLiteral("SELECT id, nombre FROM rubros WHERE id = 99"));
    // An empty statement makes the text fill do nothing without raising. The ID fill raises in the
    // same situation.
    llenar->LlenarComboSQL(cbo, QString());
    EXPECT_EQ(cbo.count(), 3);
    EXPECT_EQ(cbo.currentIndex(), 2);
    EXPECT_EQ(clics.count(), 1);
}

// A window reacts to the click (activated) by reading the selected code: it
// must come once, when the items and their codes are in place. Whatever Qt
// signals on the way must already see the code of the item it selects.
TEST_F(Combo, ElClicLlegaUnaVezConElCodigoDelElementoElegido) {
    // Each click is recorded as "items:index:code". sinCodigo is set when an index change sees an
    // item whose code is present or absent against what conCodigo expects, which means codes were
    // assigned too late.
    struct Escucha {
        explicit Escucha(QComboBox& cbo) {
            QObject::connect(&cbo, &QComboBox::activated, [this, &cbo](int i) {
                clics << QStringLiteral("%1:%2:%3").arg(cbo.count()).arg(i).arg(cbo.currentData().toInt());
            });
            QObject::connect(&cbo, &QComboBox::currentIndexChanged, [this, &cbo](int i) {
                if (i >= 0 && cbo.itemData(i).isValid() != conCodigo) sinCodigo = true;
            });
        }
        QStringList clics;
        bool conCodigo = true;
        bool sinCodigo = false;
    };
    const QString consulta = QStringLiteral("SELECT id, nombre FROM rubros ORDER BY nombre");
    struct Caso {
        const char* nombre;
        std::function<void(QComboBox&)> llenarCombo;
        const char* clic;
    };
    const Caso casos[] = {
        {"LlenarComboConIDSQL", [&](QComboBox& c) { llenar->LlenarComboConIDSQL(c, consulta); }, "3:0:7"},
        {"LlenarComboID_Descripcion_SQL", [&](QComboBox& c) { llenar->LlenarComboID_Descripcion_SQL(c, consulta); }, "3:0:7"},
        {"LlenarComboSQL", [&](QComboBox& c) { llenar->LlenarComboSQL(c, QStringLiteral("SELECT nombre FROM rubros")); }, "3:0:0"},
    };
    for (const Caso& c : casos) {
        QComboBox cbo;
        Escucha escucha(cbo);
        escucha.conCodigo = std::string(c.nombre) != "LlenarComboSQL";
        c.llenarCombo(cbo);
        EXPECT_EQ(escucha.clics, QStringList{QString::fromUtf8(c.clic)}) << c.nombre;
        EXPECT_FALSE(escucha.sinCodigo) << c.nombre;
    }

    // Selecting an item sets the platform's ListIndex, which clicks as well;
    // no match changes nothing and does not click.
    QComboBox cbo;
    // An editable combo lets SeleccionarContenidoEnCombo and AutoFind work on its edit text.
    cbo.setEditable(true);
    llenar->LlenarComboConIDSQL(cbo, consulta);
    // The listener is attached after the fill, so the fill's own click is not recorded.
    Escucha escucha(cbo);
    llenar->SeleccionarCboItemData(12, cbo);
    llenar->SeleccionarCboItemData(8, cbo);
    llenar->SeleccionarIdCbo(9, cbo);
    llenar->SeleccionarContenidoEnCombo(cbo, QStringLiteral("alq"));
    llenar->SeleccionarContenidoEnCombo(cbo, QStringLiteral("zzz"));
    cbo.setEditText(QString());
    llenar->AutoFind(cbo, 'c');
    // Code 12, code 9, "alq" and the completed 'c' each click once. Code 8 and "zzz" click
    // nothing, which makes four clicks in all.
    EXPECT_EQ(escucha.clics, QStringList({"3:2:12", "3:1:9", "3:0:7", "3:2:12"}));
}

TEST_F(Combo, ConexionCerradaSeCallaYOtrosErroresLlevanElMiembro) {
    QComboBox cbo;
    conexion->Close();
    // With the connection closed, both fills return without raising and add nothing.
    llenar->LlenarComboSQL(cbo, QStringLiteral("SELECT nombre FROM rubros"));
    llenar->LlenarComboConIDSQL(cbo, QStringLiteral("SELECT id, nombre FROM rubros"));
    EXPECT_EQ(cbo.count(), 0);
    conexion->Open();
    struct Caso {
        const char* sql;
        bool conCodigo;
        std::int32_t numero;
        const char* sufijo;
    };
    // A missing table gives a provider error whose number is not checked. Swapped columns put text
    // where the code goes (TypeMismatch), and a Null text gives InvalidUseOfNull.
    const Caso casos[] = {
        {"SELECT nombre FROM noexiste", false, 0, " - LlenarComboSQL"},
        {"SELECT nombre, id FROM rubros", true, com::err::TypeMismatch, " - LlenarComboConIDSQL"},
        {"SELECT id, NULL FROM rubros", true, com::err::InvalidUseOfNull, " - LlenarComboConIDSQL"},
    };
    for (const Caso& c : casos) {
        try {
            if (c.conCodigo)
                llenar->LlenarComboConIDSQL(cbo, QString::fromUtf8(c.sql));
            else
                llenar->LlenarComboSQL(cbo, QString::fromUtf8(c.sql));
            ADD_FAILURE() << c.sql;
        } catch (const com::Error& e) {
            // A number of 0 means only the Source suffix is checked.
            if (c.numero) {
                EXPECT_EQ(e.Number(), c.numero) << c.sql;
            }
            // Source ends with " - " and the name of the member that failed, so the caller can see
            // which fill raised.
            EXPECT_TRUE(e.Source().endsWith(QLatin1String(c.sufijo))) << e.Source().toStdString();
        }
    }
}

TEST_F(Combo, UnaConexionAbiertaAquiSeCierraAlFinal) {
    auto cn = prueba::AbrirBase(ruta);
    cn->Close();
    {
        // These are the same ownership rules as FuncionesABM: a connection opened here is closed
        // at destruction, and one handed over already open stays open.
        LlenarCombo propio;
        propio.SetConexionBase(*cn);
        EXPECT_EQ(cn->State(), ado::adStateOpen);
    }
    EXPECT_EQ(cn->State(), ado::adStateClosed);
    cn->Open();
    {
        LlenarCombo ajeno;
        ajeno.SetConexionBase(*cn);
    }
    EXPECT_EQ(cn->State(), ado::adStateOpen);
}

// The client destroys its connection first and another one takes its place,
// at the same address: the object neither reads from it nor closes it.
TEST_F(Combo, UnaConexionDestruidaAntesQueElObjetoNoSeVuelveATocar) {
    prueba::ConexionReemplazable cn(ruta);
    cn->Close();
    {
        LlenarCombo propio;
        propio.SetConexionBase(*cn);
        ASSERT_EQ(cn->State(), ado::adStateOpen);
        cn.Reemplazar();
        // Without a connection the fill passes over 3709 and leaves the combo as it was.
        QComboBox cbo;
        // After the swap the fill neither reads the new connection nor raises, and the combo stays
        // empty.
        propio.LlenarComboSQL(cbo, QStringLiteral("SELECT nombre FROM rubros"));
        EXPECT_EQ(cbo.count(), 0);
    }
    EXPECT_EQ(cn->State(), ado::adStateOpen);
}

TEST_F(Combo, ListaDeValoresDeUnaColumnaDeLaGrilla) {
    grid::Grilla grilla;
    grilla.SetDataColCount(2);
    grid::ValueList& lista = grilla.Columns().At(2).ValueItems();
    // This old entry must be gone after the fill, which clears the list first.
    lista.Add(com::Variant(99), QStringLiteral("viejo"));
    // The list becomes a blank entry with code 0 and empty text, then the three rows by id, for 4
    // entries. The 6 reaches the column's DropDownRows.
    llenar->LlenarComboBeeGrid(grilla, 2, QStringLiteral("SELECT id, nombre FROM rubros ORDER BY id"), true, true, 6, true);
    ASSERT_EQ(lista.Count(), 4);
    EXPECT_EQ(lista.Value(0), com::Variant(0));
    EXPECT_EQ(lista.Text(0), QString());
    EXPECT_EQ(lista.Value(1).CLng(), 7);
    EXPECT_EQ(lista.Text(3), QStringLiteral("Combustibles"));
    EXPECT_TRUE(lista.LimitToList());
    EXPECT_TRUE(lista.Translate());
    EXPECT_EQ(lista.AutoComplete(), 0);
    EXPECT_EQ(grilla.Columns().At(2).DropDownRows(), 6);
    // The mouse pointer is back to default after the fill.
    EXPECT_EQ(ui::MousePointer(), ui::vbDefault);
}

TEST_F(Combo, UnValorRepetidoDetieneLaListaSinErrorYConservaLoAgregado) {
    grid::Grilla grilla;
    grilla.SetDataColCount(1);
    // The blank entry's code 0 comes back from the query: the fill stops there.
    llenar->LlenarComboBeeGrid(grilla, 1,
                               QStringLiteral("SELECT id, nombre FROM rubros WHERE id=7 UNION ALL SELECT 0, 'cero' "
                                              "UNION ALL SELECT 9, 'nueve'"),
                               false, true, 4, true);
    const grid::ValueList& lista = grilla.Columns().At(1).ValueItems();
    EXPECT_EQ(lista.Count(), 2);
    EXPECT_EQ(ui::MousePointer(), ui::vbDefault);
    // Without rows the list is empty; any other error passes unchanged.
    llenar->LlenarComboBeeGrid(grilla, 1, QStringLiteral("SELECT id, nombre FROM rubros WHERE id=0"), false, true, 4, false);
    EXPECT_EQ(lista.Count(), 0);
    // Column 5 does not exist, since the grid has one data column, so this raises. The pointer
    // check that follows shows the default is restored on failure too.
    EXPECT_THROW(llenar->LlenarComboBeeGrid(grilla, 5, QStringLiteral("SELECT id, nombre FROM rubros"), false, true, 4, false),
                 com::Error);
    EXPECT_EQ(ui::MousePointer(), ui::vbDefault);
}

TEST_F(Combo, AutoFindCompletaElTextoMientrasSeEscribe) {
    QComboBox cbo;
    cbo.setEditable(true);
    cbo.addItems({QStringLiteral("Alquileres"), QStringLiteral("Bienes de uso"), QStringLiteral("Combustibles")});
    cbo.setEditText(QString());
    // On an empty edit text, 'b' completes to "Bienes de uso". The caret stays after the typed key
    // and the rest is selected. Returning 0 tells the caller the key was consumed.
    EXPECT_EQ(llenar->AutoFind(cbo, 'b'), com::Variant(0));
    EXPECT_EQ(cbo.currentText(), QStringLiteral("Bienes de uso"));
    EXPECT_EQ(cbo.lineEdit()->selectionStart(), 1);
    EXPECT_EQ(cbo.lineEdit()->selectedText(), QStringLiteral("ienes de uso"));
    // With the completed part selected, the typed key replaces it.
    EXPECT_EQ(llenar->AutoFind(cbo, 'i'), com::Variant(0));
    // Typed text "Bi" still matches, so only "enes de uso" stays selected.
    EXPECT_EQ(cbo.lineEdit()->selectedText(), QStringLiteral("enes de uso"));
    // A key that matches nothing comes back, or 0 with LimitToList.
    EXPECT_EQ(llenar->AutoFind(cbo, 'x'), com::Variant(int('x')));
    EXPECT_EQ(llenar->AutoFind(cbo, 'x', true), com::Variant(0));
    // Enter and other control keys: Empty.
    EXPECT_TRUE(llenar->AutoFind(cbo, 13).IsEmpty());
    // Backspace at caret position 1 empties the text.
    cbo.setEditText(QStringLiteral("C"));
    cbo.lineEdit()->setCursorPosition(1);
    // Backspace at caret 1 removes the only character. The result is 0, so the key is consumed,
    // and the text is left empty.
    EXPECT_EQ(llenar->AutoFind(cbo, 8), com::Variant(0));
    EXPECT_EQ(cbo.currentText(), QString());
}

TEST_F(Combo, SeleccionarContenidoYAnchoDeLaLista) {
    QComboBox cbo;
    cbo.addItems({QStringLiteral("Alquileres"), QStringLiteral("Bienes de uso")});
    // "bien" selects item 1, which shows the match ignores case and needs only a prefix.
    llenar->SeleccionarContenidoEnCombo(cbo, QStringLiteral("bien"));
    EXPECT_EQ(cbo.currentIndex(), 1);
    llenar->SeleccionarContenidoEnCombo(cbo, QStringLiteral("zzz"));
    // Neither a non-matching text nor an empty text moves the selection.
    llenar->SeleccionarContenidoEnCombo(cbo, QString());
    EXPECT_EQ(cbo.currentIndex(), 1);
    // The combo's drop-down view gets a minimum width of at least 300. A widget that is not a
    // combo is refused with false.
    EXPECT_TRUE(llenar->EstablecerAnchoDropdown(&cbo, 300));
    EXPECT_GE(cbo.view()->minimumWidth(), 300);
    QLineEdit noCombo;
    EXPECT_FALSE(llenar->EstablecerAnchoDropdown(&noCombo, 300));
}

TEST_F(Combo, ImpresorasDelSistemaSinSeleccion) {
    QComboBox cbo;
    cbo.addItem(QStringLiteral("vieja"));
    // The old item is removed, the system printers are listed in Printers() order, and nothing is
    // selected.
    llenar->LlenarImpresorasDelSistema(cbo);
    EXPECT_EQ(Items(cbo), printer::Printer::Printers());
    EXPECT_EQ(cbo.currentIndex(), -1);
}
