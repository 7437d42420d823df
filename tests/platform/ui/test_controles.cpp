// The month and date picker, the list bar, the drive and folder lists and
// the combo box's click.
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <QApplication>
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

// A click on a part of the date picks that part: what is typed next replaces it.
TEST(DTPicker, UnClicEnUnaParteLaReemplazaAlEscribir) {
    VentanaConFecha v;
    ui::DTPicker* dte = v.dte;
    QLineEdit* linea = dte->findChild<QLineEdit*>();
    ASSERT_NE(linea, nullptr);
    const QFontMetrics m(linea->font());
    // Inside the year, past "14/12/2".
    const int x = linea->contentsRect().left() + 2 + m.horizontalAdvance(QStringLiteral("14/12/20"));
    QTest::mouseClick(linea, Qt::LeftButton, {}, QPoint(x, linea->height() / 2));
    ASSERT_TRUE(dte->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2024"));
    EXPECT_EQ(dte->Text(), QStringLiteral("14/12/2024"));
    // The month, clicked at its start.
    const int xMes = linea->contentsRect().left() + 2 + m.horizontalAdvance(QStringLiteral("14/1"));
    QTest::mouseClick(linea, Qt::LeftButton, {}, QPoint(xMes, linea->height() / 2));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("03"));
    EXPECT_EQ(dte->Text(), QStringLiteral("14/03/2024"));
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

TEST(DriveListBox, EligeElVolumenQueContieneLaRuta) {
    QTemporaryDir raiz;
    ui::DriveListBox drv;
    EXPECT_GT(drv.count(), 0);
    EXPECT_EQ(drv.Drive(), QStorageInfo(QDir::currentPath()).rootPath());
    drv.SetDrive(raiz.path());
    EXPECT_EQ(drv.Drive(), QStorageInfo(raiz.path()).rootPath());
    EXPECT_EQ(prueba::NumeroDeError([&] { drv.SetDrive(raiz.path() + QStringLiteral("/no-existe")); }), com::err::PathNotFound);
}
