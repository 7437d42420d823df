// The month and date picker, the list bar, the drive and folder lists and
// the combo box's click.
#include "support/fixtures.h"
#include "support/teclado.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QDir>
#include <QListWidget>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

#include "com/error.h"
#include "com/errors.h"
#include "ui/combo.h"
#include "ui/dirlistbox.h"
#include "ui/drivelistbox.h"
#include "ui/dtpicker.h"
#include "ui/listbar.h"

// Test failures show dates as dates.
void PrintTo(const QDate& fecha, std::ostream* os) { *os << fecha.toString(Qt::ISODate).toStdString(); }

TEST(Combo, ElegirUnElementoHaceClicUnaVezAunqueYaEstuvieraElegido) {
    QComboBox cbo;
    cbo.addItems({QStringLiteral("uno"), QStringLiteral("dos")});
    QSignalSpy clics(&cbo, &QComboBox::activated);
    QSignalSpy textos(&cbo, &QComboBox::textActivated);
    // The click sees the selection already made.
    QList<int> elegidoAlHacerClic;
    QObject::connect(&cbo, &QComboBox::activated, [&] { elegidoAlHacerClic << cbo.currentIndex(); });
    ui::ElegirElementoCombo(cbo, 1);
    ui::ElegirElementoCombo(cbo, 1);
    EXPECT_EQ(elegidoAlHacerClic, QList<int>({1, 1}));
    ASSERT_EQ(clics.count(), 2);
    EXPECT_EQ(clics.at(0).at(0).toInt(), 1);
    ASSERT_EQ(textos.count(), 2);
    EXPECT_EQ(textos.at(1).at(0).toString(), QStringLiteral("dos"));
}

// The item a whole text names, capitals and accents aside; ñ stays a letter
// of its own, and the beginning of an item names none.
TEST(Combo, UnTextoNombraElElementoSinMirarMayusculasNiAcentos) {
    QComboBox cbo;
    cbo.addItems({QStringLiteral("Córdoba"), QStringLiteral("Corrientes"), QStringLiteral("Ñandú")});
    const struct {
        const char* texto;
        int elemento;
    } casos[] = {
        {"Córdoba", 0}, {"cordoba", 0}, {"CÓRDOBA", 0}, {"corrientes", 1}, {"ñandu", 2},
        {"Crdoba", -1}, {"Cor", -1},    {"nandu", -1},  {"", -1},          {"Córdoba ", -1},
    };
    for (const auto& c : casos) EXPECT_EQ(ui::ElementoNombrado(cbo, QString::fromUtf8(c.texto)), c.elemento) << c.texto;
}

TEST(DTPicker, MuestraElValorConSuFormato) {
    struct Caso {
        QString formato, texto;
    };
    const Caso casos[] = {
        {QStringLiteral("MM/yyyy"), QStringLiteral("03/2010")},
        {QStringLiteral("MM-yyyy"), QStringLiteral("03-2010")},
        {QStringLiteral("yyyy"), QStringLiteral("2010")},
        {QString(), QStringLiteral("15/03/2010")},
    };
    for (const Caso& c : casos) {
        ui::DTPicker dte;
        dte.SetCustomFormat(c.formato);
        dte.SetValue(com::DateTime(QDate(2010, 3, 15)));
        EXPECT_EQ(dte.Text(), c.texto) << c.formato.toStdString();
        // The day stays in the value, whatever the picker shows.
        EXPECT_EQ(dte.Value().Date(), QDate(2010, 3, 15));
        EXPECT_EQ(dte.Format(QStringLiteral("MM-yyyy")), QStringLiteral("03-2010"));
    }
}

TEST(DTPicker, EmpiezaHoyYAceptaDe1900A2100) {
    ui::DTPicker dte;
    EXPECT_EQ(dte.Value().Date(), QDate::currentDate());
    EXPECT_EQ(dte.minimumDate(), QDate(1900, 1, 1));
    EXPECT_EQ(dte.maximumDate(), QDate(2100, 12, 31));

    dte.SetCustomFormat(QStringLiteral("MM/yyyy"));
    struct Caso {
        QString texto;
        bool acepta;
        QDate fecha;
    };
    const Caso casos[] = {
        {QStringLiteral("01-2010"), true, QDate(2010, 1, 1)},
        {QStringLiteral("12/2100"), true, QDate(2100, 12, 1)},
        {QStringLiteral("01/01/1900"), true, QDate(1900, 1, 1)},
        {QStringLiteral("12-1899"), false, {}},
        {QStringLiteral("01/2101"), false, {}},
        {QStringLiteral("13-2010"), false, {}},
        {QStringLiteral("marzo"), false, {}},
    };
    for (const Caso& c : casos) {
        dte.SetValue(com::DateTime(QDate(2000, 6, 15)));
        EXPECT_EQ(dte.SetText(c.texto), c.acepta) << c.texto.toStdString();
        EXPECT_EQ(dte.Value().Date(), c.acepta ? c.fecha : QDate(2000, 6, 15)) << c.texto.toStdString();
    }
    // A value outside the range stops at its end.
    dte.SetValue(com::DateTime(QDate(1850, 5, 5)));
    EXPECT_EQ(dte.Value().Date(), QDate(1900, 1, 1));
}

TEST(DTPicker, ElMesSeCambiaConElTeclado) {
    ui::DTPicker dte;
    dte.SetCustomFormat(QStringLiteral("MM/yyyy"));
    dte.SetValue(com::DateTime(QDate(2010, 1, 20)));
    dte.show();
    dte.setFocus();
    dte.setCurrentSection(QDateTimeEdit::MonthSection);
    QTest::keyClick(&dte, Qt::Key_Up);
    QTest::keyClick(&dte, Qt::Key_Up);
    EXPECT_EQ(dte.Text(), QStringLiteral("03/2010"));
    dte.setCurrentSection(QDateTimeEdit::YearSection);
    QTest::keyClick(&dte, Qt::Key_Down);
    EXPECT_EQ(dte.Format(QStringLiteral("MM-yyyy")), QStringLiteral("03-2009"));
}

// A shown, active window with a box before a date picker holding
// 14/12/2026, the focus in the box: the picker is reached as a user reaches it.
struct VentanaConFecha {
    explicit VentanaConFecha(const QString& formato = {}) {
        antes = new QLineEdit(&ventana);
        dte = new ui::DTPicker(&ventana);
        dte->SetCustomFormat(formato);
        dte->SetValue(com::DateTime(QDate(2026, 12, 14)));
        auto* layout = new QVBoxLayout(&ventana);
        layout->addWidget(antes);
        layout->addWidget(dte);
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        antes->setFocus();
    }
    QWidget ventana;
    QLineEdit* antes;
    ui::DTPicker* dte;
};

// A date typed as the user writes it, separators included, reached with Tab
// as from the field before it: a separator after a part that filled itself
// is the move already made, not one more.
TEST(DTPicker, UnaFechaSeEscribeConOSinSeparadores) {
    struct Caso {
        const char* formato;
        const char* tecleado;
        const char* esperado;
    };
    const Caso casos[] = {
        {"", "15/03/2024", "15/03/2024"},
        {"", "15032024", "15/03/2024"},
        {"", "1/3/2024", "01/03/2024"},
        {"", "01-02-2024", "01/02/2024"},
        {"", "5/11/2023", "05/11/2023"},
        {"MM/yyyy", "03/2024", "03/2024"},
        {"MM/yyyy", "3/2024", "03/2024"},
        {"yyyy", "2024", "2024"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecleado);
        VentanaConFecha v(QString::fromLatin1(c.formato));
        ui::DTPicker* dte = v.dte;
        QTest::keyClick(v.antes, Qt::Key_Tab);
        ASSERT_TRUE(dte->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.tecleado));
        EXPECT_EQ(dte->Text(), QString::fromLatin1(c.esperado));
    }
}

// A click of the mouse on the picker's text, the caret left before its
// character `caracter` (past "14/1" is 4): the picker takes the focus.
void ClicEnCaracter(ui::DTPicker* dte, int caracter) {
    prueba::ClicEnCaracter(dte, caracter);
    ASSERT_TRUE(dte->hasFocus());
}

// A click on a part of the date picks that part: what is typed next replaces it.
TEST(DTPicker, UnClicEnUnaParteLaReemplazaAlEscribir) {
    VentanaConFecha v;
    ui::DTPicker* dte = v.dte;
    // Inside the year, past "14/12/20".
    ClicEnCaracter(dte, 8);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2024"));
    EXPECT_EQ(dte->Text(), QStringLiteral("14/12/2024"));
    // The month, clicked at its start.
    ClicEnCaracter(dte, 3);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("03"));
    EXPECT_EQ(dte->Text(), QStringLiteral("14/03/2024"));
}

// A whole date typed with or without separators gives exactly that date,
// wherever the caret was left: reached with Tab (the day) or Shift+Tab (the
// year), or a click at the start of the box, in the middle of the day, at
// the month or in the year. A day the shown month lacks waits for the
// month typed after it; a part typed after a click replaces that part; a
// date that does not exist leaves the date the box held.
TEST(DTPicker, UnaFechaEnteraDesdeCualquierLugarDaEsaFecha) {
    enum Entrada { Tab, TabAtras, Clic };
    struct Caso {
        QDate antes;
        Entrada entrada;
        int caracter;  // where the click leaves the caret
        const char* tecleado;
        QDate esperada;
    };
    const QDate noviembre(2026, 11, 30);
    const QDate diciembre(2026, 12, 14);
    const Caso casos[] = {
        {noviembre, Tab, 0, "31122026", QDate(2026, 12, 31)},
        {noviembre, Tab, 0, "31/12/2026", QDate(2026, 12, 31)},
        {noviembre, Clic, 0, "31122026", QDate(2026, 12, 31)},
        {diciembre, Clic, 1, "15/12/2026", QDate(2026, 12, 15)},
        {diciembre, Clic, 1, "15122026", QDate(2026, 12, 15)},
        {diciembre, Clic, 3, "15/12/2026", QDate(2026, 12, 15)},
        {diciembre, Clic, 4, "15122026", QDate(2026, 12, 15)},
        {diciembre, Clic, 4, "05/01/2026", QDate(2026, 1, 5)},
        {diciembre, Clic, 8, "15/12/2026", QDate(2026, 12, 15)},
        {diciembre, Clic, 8, "15122026", QDate(2026, 12, 15)},
        {diciembre, Clic, 10, "1/3/2024", QDate(2024, 3, 1)},
        {diciembre, TabAtras, 0, "15122026", QDate(2026, 12, 15)},
        {diciembre, Clic, 6, "12122026", QDate(2026, 12, 12)},
        // A day that the month shown lacks but the typed month has.
        {QDate(2025, 3, 15), Tab, 0, "29022028", QDate(2028, 2, 29)},
        {QDate(2025, 3, 15), Clic, 7, "29/02/2028", QDate(2028, 2, 29)},
        {QDate(2026, 4, 30), Tab, 0, "31/05/2026", QDate(2026, 5, 31)},
        {QDate(2026, 4, 30), Clic, 4, "31052026", QDate(2026, 5, 31)},
        // Parts typed after a click on them.
        {diciembre, Clic, 8, "2024", QDate(2024, 12, 14)},
        {diciembre, Clic, 3, "03", QDate(2026, 3, 14)},
        {diciembre, Clic, 3, "3/2027", QDate(2027, 3, 14)},
        {diciembre, Clic, 0, "9", QDate(2026, 12, 9)},
        // A key more than the date takes is refused.
        {diciembre, Tab, 0, "151220269", QDate(2026, 12, 15)},
        // Dates that do not exist, or lie outside the range.
        {noviembre, Tab, 0, "31112026", noviembre},
        {noviembre, Clic, 4, "31/11/2026", noviembre},
        {QDate(2024, 3, 15), Tab, 0, "29022025", QDate(2024, 3, 15)},
        {QDate(2026, 4, 30), Tab, 0, "31042026", QDate(2026, 4, 30)},
        {diciembre, Tab, 0, "01011899", diciembre},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tecleado) + " entrando " + std::to_string(int(c.entrada)) + " en " +
                     std::to_string(c.caracter) + " sobre " + c.antes.toString(Qt::ISODate).toStdString());
        VentanaConFecha v;
        ui::DTPicker* dte = v.dte;
        dte->SetValue(com::DateTime(c.antes));
        if (c.entrada == Clic)
            ClicEnCaracter(dte, c.caracter);
        else
            QTest::keyClick(v.antes, Qt::Key_Tab, c.entrada == TabAtras ? Qt::ShiftModifier : Qt::NoModifier);
        ASSERT_TRUE(dte->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.tecleado));
        // Leaving the box for another: the date stays, and it is the box's value.
        QTest::mouseClick(v.antes, Qt::LeftButton);
        ASSERT_TRUE(v.antes->hasFocus());
        EXPECT_EQ(dte->Text(), c.esperada.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(dte->Value().Date(), c.esperada);
    }
}

// While typed, a day the month shown lacks is shown as typed and is not the
// box's date yet; the month typed after it makes the date. Left there, the
// box goes back to the date it held, and a reading of the value while it is
// shown ends it the same way: the box never gives another date than it shows.
TEST(DTPicker, UnDiaQueElMesNoTieneEsperaAlMes) {
    VentanaConFecha v;
    ui::DTPicker* dte = v.dte;
    dte->SetValue(com::DateTime(QDate(2026, 11, 30)));
    QTest::keyClick(v.antes, Qt::Key_Tab);
    QTest::keyClicks(dte, QStringLiteral("31"));
    EXPECT_EQ(dte->Text(), QStringLiteral("31/11/2026"));
    EXPECT_TRUE(dte->TecleoPendiente());
    QTest::keyClicks(dte, QStringLiteral("12"));
    EXPECT_EQ(dte->Text(), QStringLiteral("31/12/2026"));
    EXPECT_FALSE(dte->TecleoPendiente());
    EXPECT_EQ(dte->date(), QDate(2026, 12, 31));

    // Left with only the day typed: the date from before, not a day cut.
    dte->SetValue(com::DateTime(QDate(2026, 11, 30)));
    QTest::mouseClick(v.antes, Qt::LeftButton);
    ASSERT_TRUE(v.antes->hasFocus());
    QTest::keyClick(v.antes, Qt::Key_Tab);
    QTest::keyClicks(dte, QStringLiteral("31"));
    // Shift+Tab goes back over the day, then out of the box.
    QTest::keyClick(dte, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(dte->hasFocus());
    EXPECT_EQ(dte->Text(), QStringLiteral("31/11/2026"));
    QTest::keyClick(dte, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(v.antes->hasFocus());
    EXPECT_EQ(dte->Text(), QStringLiteral("30/11/2026"));
    EXPECT_EQ(dte->date(), QDate(2026, 11, 30));

    // The value read while such a day is shown, as a button that takes no
    // focus reads it.
    QTest::keyClick(v.antes, Qt::Key_Tab);
    QTest::keyClicks(dte, QStringLiteral("31"));
    ASSERT_TRUE(dte->TecleoPendiente());
    EXPECT_EQ(dte->Value().Date(), QDate(2026, 11, 30));
    EXPECT_EQ(dte->Text(), QStringLiteral("30/11/2026"));
    EXPECT_FALSE(dte->TecleoPendiente());
    EXPECT_TRUE(dte->TerminarTecleo());

    // TerminarTecleo says whether the typed date was taken.
    QTest::keyClicks(dte, QStringLiteral("31"));
    EXPECT_FALSE(dte->TerminarTecleo());
    QTest::keyClicks(dte, QStringLiteral("29"));
    EXPECT_TRUE(dte->TerminarTecleo());
    EXPECT_EQ(dte->date(), QDate(2026, 11, 29));
}

// After a day typed, a click on the month keeps the day and takes the month:
// the date is the typed one, also when the day waited for that month.
TEST(DTPicker, ParteAParteConClicsSeConservaLoTecleado) {
    VentanaConFecha v;
    ui::DTPicker* dte = v.dte;
    dte->SetValue(com::DateTime(QDate(2026, 11, 30)));
    ClicEnCaracter(dte, 1);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("31"));
    ClicEnCaracter(dte, 7);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2027"));
    EXPECT_EQ(dte->Text(), QStringLiteral("31/11/2027"));
    ClicEnCaracter(dte, 3);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
    EXPECT_EQ(dte->Value().Date(), QDate(2027, 12, 31));
    EXPECT_EQ(dte->Text(), QStringLiteral("31/12/2027"));

    // The arrows move between the parts the same way.
    dte->SetValue(com::DateTime(QDate(2026, 4, 30)));
    ClicEnCaracter(dte, 0);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("31"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    EXPECT_EQ(dte->Value().Date(), QDate(2026, 7, 31));

    // Up and Down step the part the caret is in (the year, after a month
    // that filled itself), as in any date box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(dte->Value().Date(), QDate(2027, 7, 31));
}

// A date pasted over the box's text is taken when it exists; one that does
// not is refused whole, not corrected into another date.
TEST(DTPicker, UnaFechaPegadaQueNoExisteNoSeToma) {
    VentanaConFecha v;
    ui::DTPicker* dte = v.dte;
    dte->SetValue(com::DateTime(QDate(2026, 11, 14)));
    const std::pair<const char*, QDate> pegadas[] = {
        {"31/11/2026", QDate(2026, 11, 14)},
        {"15/12/2026", QDate(2026, 12, 15)},
        {"31/11/2026", QDate(2026, 12, 15)},
    };
    for (const auto& [pegada, esperada] : pegadas) {
        SCOPED_TRACE(pegada);
        QTest::keyClick(v.antes, Qt::Key_Tab);
        QApplication::clipboard()->setText(QString::fromLatin1(pegada));
        dte->selectAll();
        QTest::keyClick(dte, Qt::Key_V, Qt::ControlModifier);
        QTest::mouseClick(v.antes, Qt::LeftButton);
        EXPECT_EQ(dte->Text(), esperada.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(dte->Value().Date(), esperada);
    }
}

// A month picker keeps its day where the typed month has it.
TEST(DTPicker, UnMesTecleadoConservaElDiaQueTiene) {
    VentanaConFecha v(QStringLiteral("MM/yyyy"));
    ui::DTPicker* dte = v.dte;
    dte->SetValue(com::DateTime(QDate(2026, 1, 31)));
    QTest::keyClick(v.antes, Qt::Key_Tab);
    QTest::keyClicks(dte, QStringLiteral("02/2028"));
    QTest::keyClick(dte, Qt::Key_Tab);
    EXPECT_EQ(dte->Text(), QStringLiteral("02/2028"));
    EXPECT_EQ(dte->Value().Date(), QDate(2028, 2, 29));
    // A month that is none is refused as typed.
    QTest::keyClick(v.antes, Qt::Key_Tab);
    QTest::keyClicks(dte, QStringLiteral("13"));
    QTest::keyClick(dte, Qt::Key_Tab);
    EXPECT_EQ(dte->Value().Date(), QDate(2028, 1, 29));
}

namespace {

ui::ListBar* BarraDeCompras(QWidget* padre) {
    auto* barra = new ui::ListBar(padre);
    const int g = barra->AddGroup(QStringLiteral("IVA Compras"));
    for (const char* item : {"Comprobantes de compra", "Proveedores", "Tasas", "Imputaciones", "Cargar Totales", "Gasoil",
                             "Tipo comprobantes"})
        barra->AddItem(g, QString::fromUtf8(item), QIcon(), QString::fromUtf8(item).toLower());
    return barra;
}

QListWidget* ListaDe(ui::ListBar* barra) {
    for (QListWidget* l : barra->findChildren<QListWidget*>())
        if (l->isVisible())
            return l;
    return nullptr;
}

}  // namespace

TEST(ListBar, LosItemsSeNumeranDesdeUnoYSeBuscanPorClave) {
    QWidget ventana;
    ui::ListBar* barra = BarraDeCompras(&ventana);
    EXPECT_EQ(barra->GroupCount(), 1);
    EXPECT_EQ(barra->CurrentGroup(), 1);
    EXPECT_EQ(barra->GroupCaption(1), QStringLiteral("IVA Compras"));
    EXPECT_EQ(barra->ItemCount(1), 7);
    EXPECT_EQ(barra->ItemCaption(1, 1), QStringLiteral("Comprobantes de compra"));
    EXPECT_EQ(barra->ItemCaption(1, 7), QStringLiteral("Tipo comprobantes"));
    EXPECT_EQ(barra->ItemIndex(1, QStringLiteral("cargar totales")), 5);
    EXPECT_EQ(barra->ItemIndex(1, QStringLiteral("clientes")), 0);
    EXPECT_EQ(barra->ItemCaption(1, 8), QString());
    EXPECT_EQ(barra->SelectedItem(), 0);
}

TEST(ListBar, ElegirUnItemEmiteSuNumeroYSuClave) {
    QWidget ventana;
    ui::ListBar* barra = BarraDeCompras(&ventana);
    ventana.resize(140, 600);
    ventana.show();
    QSignalSpy clics(barra, &ui::ListBar::ItemClick);

    barra->ClickItem(1);
    ASSERT_EQ(clics.size(), 1);
    EXPECT_EQ(clics[0][0].toInt(), 1);
    EXPECT_EQ(clics[0][1].toString(), QStringLiteral("comprobantes de compra"));
    EXPECT_EQ(barra->SelectedItem(), 1);

    // A click of the mouse on the third item.
    QListWidget* lista = ListaDe(barra);
    ASSERT_NE(lista, nullptr);
    const QRect rect = lista->visualItemRect(lista->item(2));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, rect.center());
    ASSERT_EQ(clics.size(), 2);
    EXPECT_EQ(clics[1][0].toInt(), 3);
    EXPECT_EQ(barra->SelectedItem(), 3);

    // A disabled item is not chosen, by the mouse or by the program.
    barra->SetItemEnabled(1, 6, false);
    EXPECT_FALSE(barra->ItemEnabled(1, 6));
    EXPECT_TRUE(barra->ItemEnabled(1, 5));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->item(5)).center());
    barra->ClickItem(6);
    EXPECT_EQ(clics.size(), 2);
    EXPECT_EQ(barra->SelectedItem(), 3);

    // Disabled (a window in its edit state), it takes no clicks.
    barra->setEnabled(false);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->item(4)).center());
    EXPECT_EQ(clics.size(), 2);
}

TEST(ListBar, CadaGrupoMuestraSusItems) {
    QWidget ventana;
    ui::ListBar barra(&ventana);
    const int g1 = barra.AddGroup(QStringLiteral("Uno"));
    const int g2 = barra.AddGroup(QStringLiteral("Dos"));
    barra.AddItem(g1, QStringLiteral("a"));
    barra.AddItem(g2, QStringLiteral("b"));
    barra.AddItem(g2, QStringLiteral("c"));
    ventana.show();
    EXPECT_EQ(barra.CurrentGroup(), 1);
    EXPECT_EQ(ListaDe(&barra)->count(), 1);
    barra.SetCurrentGroup(g2);
    EXPECT_EQ(ListaDe(&barra)->count(), 2);
    QSignalSpy clics(&barra, &ui::ListBar::ItemClick);
    barra.ClickItem(2);
    EXPECT_EQ(clics[0][0].toInt(), 2);
}

TEST(DirListBox, MuestraLaCadenaYLasSubcarpetasYAbreAlActivar) {
    QTemporaryDir raiz;
    QDir(raiz.path()).mkpath(QStringLiteral("beta/interior"));
    QDir(raiz.path()).mkpath(QStringLiteral("Alfa"));
    const QString base = QDir::cleanPath(raiz.path());

    ui::DirListBox dir;
    QSignalSpy cambios(&dir, &ui::DirListBox::Change);
    dir.SetPath(base);
    EXPECT_EQ(dir.Path(), base);
    EXPECT_EQ(cambios.size(), 1);
    // The open folder is the current item; its subfolders below, by name.
    QTreeWidgetItem* abierto = dir.currentItem();
    ASSERT_NE(abierto, nullptr);
    EXPECT_EQ(abierto->text(0), QFileInfo(base).fileName());
    ASSERT_EQ(abierto->childCount(), 2);
    EXPECT_EQ(abierto->child(0)->text(0), QStringLiteral("Alfa"));
    EXPECT_EQ(abierto->child(1)->text(0), QStringLiteral("beta"));
    EXPECT_EQ(dir.topLevelItem(0)->text(0), QStringLiteral("/"));

    emit dir.itemActivated(abierto->child(1), 0);
    EXPECT_EQ(dir.Path(), base + QStringLiteral("/beta"));
    EXPECT_EQ(cambios.size(), 2);
    EXPECT_EQ(cambios[1][0].toString(), base + QStringLiteral("/beta"));
    EXPECT_EQ(dir.currentItem()->child(0)->text(0), QStringLiteral("interior"));

    // A single click on a folder of the chain opens it too: what is
    // highlighted is where the files go.
    dir.resize(300, 300);
    dir.show();
    QTreeWidgetItem* padre = dir.currentItem()->parent();
    ASSERT_NE(padre, nullptr);
    QTest::mouseClick(dir.viewport(), Qt::LeftButton, {}, dir.visualItemRect(padre).center());
    EXPECT_EQ(dir.Path(), base);
    EXPECT_EQ(cambios.size(), 3);
    EXPECT_EQ(dir.currentItem()->text(0), QFileInfo(base).fileName());
    emit dir.itemActivated(dir.currentItem()->child(1), 0);
    ASSERT_EQ(dir.Path(), base + QStringLiteral("/beta"));

    // A folder made meanwhile shows after Refresh.
    QDir(base + QStringLiteral("/beta")).mkdir(QStringLiteral("nueva"));
    dir.Refresh();
    EXPECT_EQ(dir.currentItem()->childCount(), 2);

    dir.SetPath(QStringLiteral("/"));
    EXPECT_EQ(dir.Path(), QStringLiteral("/"));
    EXPECT_EQ(prueba::NumeroDeError([&] { dir.SetPath(base + QStringLiteral("/no-existe")); }), com::err::PathNotFound);
    EXPECT_EQ(dir.Path(), QStringLiteral("/"));
}

// The keys of a tree choose the folder they highlight, as a click does, and
// the tree stays as it is, so that the next key reaches the next folder: the
// arrows move between folders, the right arrow and Enter open one, the left
// arrow closes it or goes up, letters find a folder by its name.
TEST(DirListBox, LasTeclasEligenLaCarpetaQueResaltan) {
    QTemporaryDir raiz;
    for (const char* sub : {"Alfa/dentro", "beta/interior", "gamma"}) QDir(raiz.path()).mkpath(QLatin1String(sub));
    const QString base = QDir::cleanPath(raiz.path());
    QWidget ventana;
    auto* dir = new ui::DirListBox(&ventana);
    auto* capa = new QVBoxLayout(&ventana);
    capa->addWidget(dir);
    ventana.resize(300, 400);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));

    const struct {
        const char* teclas;  // D down, U up, R right, L left, \n Enter; lower case letters typed
        const char* elegida;  // below base; "..": base's parent
    } casos[] = {
        {"D", "/Alfa"}, {"DD", "/beta"}, {"DDD", "/gamma"}, {"DU", ""},
        {"DDRD", "/beta/interior"}, {"DD\nD", "/beta/interior"}, {"DRDD", "/beta"},
        {"LL", ".."}, {"g", "/gamma"}, {"DDDUU", "/Alfa"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.teclas);
        dir->SetPath(base);
        dir->setFocus();
        QSignalSpy cambios(dir, &ui::DirListBox::Change);
        for (const char t : std::string(c.teclas)) {
            switch (t) {
                case 'D': prueba::Tecla(Qt::Key_Down); break;
                case 'U': prueba::Tecla(Qt::Key_Up); break;
                case 'R': prueba::Tecla(Qt::Key_Right); break;
                case 'L': prueba::Tecla(Qt::Key_Left); break;
                case '\n': prueba::Tecla(Qt::Key_Return); break;
                default: prueba::Teclear(QString(QLatin1Char(t))); break;
            }
        }
        const QString esperada =
            QByteArray(c.elegida) == ".." ? QFileInfo(base).absolutePath() : base + QString::fromUtf8(c.elegida);
        EXPECT_EQ(dir->Path(), esperada);
        // What is highlighted is what is chosen, and the last change says so.
        ASSERT_EQ(dir->selectedItems().size(), 1);
        EXPECT_EQ(dir->selectedItems().at(0), dir->currentItem());
        if (esperada != base) {
            ASSERT_FALSE(cambios.isEmpty());
            EXPECT_EQ(cambios.last().at(0).toString(), esperada);
        }
    }

    // A click with Ctrl leaves the chosen folder highlighted.
    dir->SetPath(base + QStringLiteral("/beta"));
    QTest::mouseClick(dir->viewport(), Qt::LeftButton, Qt::ControlModifier, dir->visualItemRect(dir->currentItem()).center());
    ASSERT_EQ(dir->selectedItems().size(), 1);
    EXPECT_EQ(dir->selectedItems().at(0)->text(0), QStringLiteral("beta"));
    EXPECT_EQ(dir->Path(), base + QStringLiteral("/beta"));
}

// A folder made in the chosen one shows after Refresh, the list scrolled to
// it however many folders stand before it.
TEST(DirListBox, RefreshMuestraLaCarpetaNueva) {
    QTemporaryDir raiz;
    const QString base = QDir::cleanPath(raiz.path());
    for (int i = 0; i < 40; ++i) QDir(base).mkpath(QStringLiteral("respaldos/QOLTA-2023%1-1010").arg(i, 4, 10, QLatin1Char('0')));
    ui::DirListBox dir;
    dir.resize(250, 120);
    dir.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dir));
    dir.SetPath(base + QStringLiteral("/respaldos"));
    QSignalSpy cambios(&dir, &ui::DirListBox::Change);
    ASSERT_TRUE(QDir(base + QStringLiteral("/respaldos")).mkdir(QStringLiteral("QOLTA-20261215-1154")));
    dir.Refresh();
    EXPECT_EQ(dir.Path(), base + QStringLiteral("/respaldos"));
    EXPECT_TRUE(cambios.isEmpty());
    const QList<QTreeWidgetItem*> nuevas = dir.findItems(QStringLiteral("QOLTA-20261215-1154"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(nuevas.size(), 1);
    EXPECT_TRUE(dir.viewport()->rect().contains(dir.visualItemRect(nuevas[0])));
    EXPECT_EQ(dir.currentItem()->childCount(), 41);
}

TEST(DriveListBox, EligeElVolumenQueContieneLaRuta) {
    QTemporaryDir raiz;
    ui::DriveListBox drv;
    EXPECT_GT(drv.count(), 0);
    EXPECT_EQ(drv.Drive(), QStorageInfo(QDir::currentPath()).rootPath());
    drv.SetDrive(raiz.path());
    EXPECT_EQ(drv.Drive(), QStorageInfo(raiz.path()).rootPath());
    EXPECT_EQ(prueba::NumeroDeError([&] { drv.SetDrive(raiz.path() + QStringLiteral("/no-existe")); }), com::err::PathNotFound);
}
