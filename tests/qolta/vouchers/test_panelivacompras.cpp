// The voucher entry panel driven through its controls, on a company database
// made from the schema: the key rules of the header and the amount cells, the
// padding of the number boxes, the voucher type and calculation mode choices,
// the grid's events, the protocol's actions, Alt+S and Alt+L, the pre-fill
// from a supplier's last voucher, the value lists of both books and the
// dollar conversion.
#include "grid/grilla.h"
#include "qolta/shell/empresa_prueba.h"
#include "qolta/vouchers/panel_prueba.h"
#include "ui/dtpicker.h"
#include "ui/formulario.h"
#include "ui/guion.h"
#include "vouchers/panelivacompras.h"
#include "vouchers/panelivacompras_guardar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using com::Variant;
using qolta::PanelIVACompras;

namespace qolta {
// The dollar conversion runs inside the save only; the tests reach it here.
class PruebaPanelIVACompras {
public:
    static bool ConvertirImportesDolar(PanelIVACompras& panel) { return panel.ConvertirImportesDolar(); }
};
}  // namespace qolta

namespace {

class Panel : public prueba::EmpresaDePrueba, public prueba::PanelDePrueba {
protected:
    void SetUp() override {
        EmpresaDePrueba::SetUp();
        // Purchase accounts beside the template's: codes that read as numbers
        // and codes that do not ("007" and "7" are two accounts), and one
        // without a rate. Rates: 1 is 21 %, 2 is 10,5 %, 3 is 27 %.
        const char* cuentas[] = {
            "('007','Fletes','Compra',2)",
            "('7','Alquileres','Compra',1)",
            "('A1','Combustibles','Compra',3)",
            "('9','Donaciones','Compra',0)",
        };
        for (const char* c : cuentas)
            Ejecutar(QStringLiteral("INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ") + QLatin1String(c));
    }
    void TearDown() override {
        panel.reset();
        EmpresaDePrueba::TearDown();
    }
};

TEST_F(Panel, CabeceraYFilasConLasReglasDeTeclas) {
    PanelIVACompras& p = Abrir(true);
    ui::Guion guion;
    ASSERT_EQ(Foco(), p.cboIvaCompras);
    Teclear(QStringLiteral("F"));
    EXPECT_EQ(p.cboIvaCompras->currentText(), QStringLiteral("Factura"));

    // Enter moves on and types nothing; leaving pads and upper-cases.
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Foco(), p.txtIVA[11]);
    EXPECT_EQ(p.cboIvaCompras->currentText(), QStringLiteral("Factura"));
    Teclear(QStringLiteral("a"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Foco(), p.txtIVA[12]);
    EXPECT_EQ(p.txtIVA[11]->text(), QStringLiteral("A"));
    Teclear(QStringLiteral("1"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Foco(), p.txtIVA[13]);
    EXPECT_EQ(p.txtIVA[12]->text(), QStringLiteral("0001"));
    Teclear(QStringLiteral("123"));
    Tecla(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Foco(), p.dteIVACompras);
    EXPECT_EQ(p.txtIVA[13]->text(), QStringLiteral("00000123"));

    // The code box refuses letters and signs.
    p.txtIVA[2]->setFocus();
    Teclear(QStringLiteral("1a2-3b"));
    EXPECT_EQ(p.txtIVA[2]->text(), QStringLiteral("123"));
    Tecla(Qt::Key_Backspace);
    EXPECT_EQ(p.txtIVA[2]->text(), QStringLiteral("12"));
    Tecla(Qt::Key_Return);
    EXPECT_NE(Foco(), p.txtIVA[2]);
    EXPECT_EQ(p.txtIVA[2]->text(), QStringLiteral("12"));

    // The percentage box turns '.' into ',' and takes digits only.
    QTest::mouseClick(p.opt[2], Qt::LeftButton);
    p.txtIVA[0]->setFocus();
    Teclear(QStringLiteral("10.5x"));
    EXPECT_EQ(p.txtIVA[0]->text(), QStringLiteral("10,5"));

    // Amount cells: '.' is the decimal comma; letters and, in purchases, '-' are refused.
    EscribirCelda(1, 1, QStringLiteral("-1a00.5"));
    EXPECT_EQ(Valor(1, 1), Variant(100.5));
    EscribirCelda(1, 5, QStringLiteral("21.1-"));
    EXPECT_EQ(Valor(1, 5), Variant(21.1));
    EXPECT_TRUE(guion.Mostrados().empty());
}

TEST_F(Panel, ElMenosSoloEnVentasQueNoSonNotasDeCredito) {
    struct Caso {
        bool compra;
        const char* tipo;  // the start of the type's description
        double importe;    // what "-12.5" typed into the cell gives
    };
    const Caso casos[] = {
        {true, "F", 12.5},         // purchase invoice
        {true, "Nota de C", 12.5}, // purchase credit note
        {false, "F", -12.5},       // sales invoice
        {false, "Nota de C", 12.5},// sales credit note: stored negated, typed positive
        {false, "Nota de D", -12.5},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.compra ? "compras " : "ventas ") + c.tipo);
        PanelIVACompras& p = Abrir(c.compra);
        ElegirTipo(QString::fromUtf8(c.tipo));
        ASSERT_TRUE(p.cboIvaCompras->currentText().startsWith(QString::fromUtf8(c.tipo)));
        EscribirCelda(1, 1, QStringLiteral("-12.5"));
        EXPECT_EQ(Valor(1, 1), Variant(c.importe));
        EscribirCelda(1, 4, QStringLiteral("-21"));
        EXPECT_EQ(Valor(1, 4), Variant(c.importe < 0 ? -21.0 : 21.0));
    }
}

TEST_F(Panel, RellenoDeLetraPuntoDeVentaYNumeroAlSalir) {
    PanelIVACompras& p = Abrir(true);
    struct Caso {
        const char* tipo;  // start of the type chosen before, or nullptr to keep it
        int caja;
        const char* tecleado;
        const char* queda;
    };
    const Caso casos[] = {
        // Typed before any type is chosen: eight digits.
        {nullptr, 13, "123", "00000123"},
        {nullptr, 11, "a", "A"},
        {nullptr, 11, "", ""},
        {nullptr, 12, "1", "0001"},
        {nullptr, 12, "7B", "7B"},
        {nullptr, 12, "12345", "1234"},  // the box holds four characters
        {"F", 13, "123", "00000123"},
        // A range of sales numbers: its first number padded as a single one,
        // when the box can hold it; anything else that is no number as typed.
        {nullptr, 13, "1/50", "00000001/50"},
        {nullptr, 13, "57/59", "00000057/59"},
        {nullptr, 13, "00000057/59", "00000057/59"},
        {nullptr, 13, "1234/1299", "00001234/1299"},
        {nullptr, 13, "12345/12399", "12345/12399"},
        {nullptr, 13, "57/", "57/"},
        {nullptr, 13, "/59", "/59"},
        {nullptr, 13, "57/5a", "57/5a"},
        {nullptr, 13, "5 7/59", "5 7/59"},
        {nullptr, 13, "1/2/3", "1/2/3"},
        {nullptr, 13, "7B", "7B"},
        {nullptr, 13, "123456789", "123456789"},  // padded, never cut
        {"Ci", 13, "123", "000123"},              // Z closing: six digits
        {nullptr, 13, "57/59", "000057/59"},
        {nullptr, 13, "1234567", "1234567"},
        {"Ti", 13, "45", "00000045"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tecleado) + " en " + std::to_string(c.caja));
        if (c.tipo) ElegirTipo(QString::fromUtf8(c.tipo));
        Reemplazar(p.txtIVA[c.caja], QString::fromUtf8(c.tecleado));
        EXPECT_EQ(p.txtIVA[c.caja]->text(), QString::fromUtf8(c.queda));
    }
    // Choosing the type later does not pad again: the number is padded as it is left.
    ElegirTipo(QStringLiteral("Ci"));
    EXPECT_EQ(p.txtIVA[13]->text(), QStringLiteral("00000045"));
}

// The voucher number text the save stores and the duplicate test compares,
// also when a box was not left before the voucher is stored.
TEST_F(Panel, TextoDelNumeroDeComprobante) {
    PanelIVACompras& p = Abrir(false);
    struct Caso {
        const char* tipo;
        const char *letra, *punto, *numero;
        const char* texto;
    };
    const Caso casos[] = {
        {"F", "a", "1", "123", "A000100000123"},
        {"Ci", "B", "2", "45", "B0002000045"},
        {"F", "B", "3", "1/50", "B000300000001/50"},
        {"F", "B", "3", "57/59", "B000300000057/59"},
        {"F", "B", "3", "12345/12399", "B000312345/12399"},
        {"Ci", "B", "3", "57/59", "B0003000057/59"},
        {"F", "C", "7B", "12", "C7B00000012"},
        {"F", "", "", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        ElegirTipo(QString::fromUtf8(c.tipo));
        p.txtIVA[11]->setText(QString::fromUtf8(c.letra));
        p.txtIVA[12]->setText(QString::fromUtf8(c.punto));
        p.txtIVA[13]->setText(QString::fromUtf8(c.numero));
        EXPECT_EQ(p.NumeroComprobante(), QString::fromUtf8(c.texto));
    }
}

TEST_F(Panel, ElegirUnTipoDeComprobanteVaciaLaGrilla) {
    PanelIVACompras& p = Abrir(true);
    EscribirCelda(1, 1, QStringLiteral("100"));
    ElegirEnCelda(1, 2, QStringLiteral("Exento"));
    ElegirEnCelda(1, 3, QStringLiteral("Gastos exentos"));
    EscribirCelda(2, 1, QStringLiteral("50"));
    ClicEnCelda(2, 5);
    Teclear(QStringLiteral("10"));  // an edit in progress goes too
    ASSERT_EQ(Grilla().DataRowCount(), 2);
    ASSERT_EQ(p.txtIVA[10]->text(), QStringLiteral("$ 100,00"));
    ElegirTipo(QStringLiteral("Nota de D"));
    EXPECT_EQ(p.cboIvaCompras->currentText(), QStringLiteral("Nota de Débito"));
    EXPECT_EQ(Grilla().DataRowCount(), 0);
    EXPECT_FALSE(Grilla().IsEditing());
    // The totals are those of an empty grid, not of the rows that went.
    for (int i = 3; i <= 10; ++i) EXPECT_EQ(p.txtIVA[i]->text(), QStringLiteral("$ 0,00")) << "caja " << i;
}

// The whole word typed as a user types it, accent or not, capitals or not,
// chooses the type.
TEST_F(Panel, UnTipoConAcentoSeEligeTecleandoLaPalabraEntera) {
    PanelIVACompras& p = Abrir(true);
    for (const char* tecleado : {"Liquidación", "liquidacion", "LIQUIDACIÓN A"}) {
        SCOPED_TRACE(tecleado);
        ElegirTipo(QStringLiteral("Factura"));
        ElegirTipo(QString::fromUtf8(tecleado));
        EXPECT_EQ(p.cboIvaCompras->currentText(), QStringLiteral("Liquidación agropecuaria"));
    }
}

TEST_F(Panel, UnSoloImpuestoInternoPorComprobante) {
    PanelIVACompras& p = Abrir(true);
    ui::Guion guion;
    EscribirCelda(1, 1, QStringLiteral("5"));
    ElegirEnCelda(1, 2, QStringLiteral("Impuesto Interno"));
    ElegirEnCelda(1, 3, QStringLiteral("Servicios"));
    EXPECT_TRUE(guion.Mostrados().empty());

    EscribirCelda(2, 1, QStringLiteral("100"));
    ElegirEnCelda(2, 2, QStringLiteral("Neto Gravado"));
    guion.Aceptar();
    prueba::ElegirRechazadoEnCelda(Grilla(), 2, 2, QStringLiteral("Impuesto Interno"));
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("Por comprobante solo se puede cargar un monto de impuesto interno."));
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Impuesto interno"));
    EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
    EXPECT_EQ(Valor(2, 2), Variant(0));  // the cell keeps its value
    EXPECT_EQ(Grilla().CellAt(2, 2).Text(), QStringLiteral("Neto Gravado"));

    // "Limpiar" starts the amounts afresh: an internal tax is taken again.
    QTest::mouseClick(p.btnIVACompras[1], Qt::LeftButton);
    EXPECT_EQ(Grilla().DataRowCount(), 1);
    EXPECT_TRUE(Valor(1, 1).IsEmpty());
    EscribirCelda(1, 1, QStringLiteral("7"));
    ElegirEnCelda(1, 2, QStringLiteral("Impuesto Interno"));
    EXPECT_EQ(Valor(1, 2), Variant(3));
    EXPECT_EQ(guion.Mostrados().size(), 1u);
}

TEST_F(Panel, LaCuentaElegidaPoneSuTasa) {
    Abrir(true);
    ui::Guion guion;
    struct Caso {
        const char* cuenta;
        const char* codigo;
        double tasa;
    };
    const Caso casos[] = {
        {"Mercaderías", "1", 21},  {"Fletes", "007", 10.5}, {"Combustibles", "A1", 27},
        {"Alquileres", "7", 21},   {"Donaciones", "9", 0},  {"Gastos exentos", "4", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cuenta);
        ElegirEnCelda(1, 3, QString::fromUtf8(c.cuenta));
        EXPECT_EQ(Valor(1, 3), Variant(c.codigo));
        EXPECT_EQ(Grilla().CellAt(1, 3).Text(), QString::fromUtf8(c.cuenta));
        EXPECT_EQ(Valor(1, 4), Variant(c.tasa));
    }
    EXPECT_TRUE(guion.Mostrados().empty());
}

TEST_F(Panel, ModosDeCalculoYSuPorcentaje) {
    PanelIVACompras& p = Abrir(true);
    EXPECT_TRUE(p.opt[0]->isChecked());
    EXPECT_FALSE(p.txtIVA[0]->isEnabled());
    QTest::mouseClick(p.opt[3], Qt::LeftButton);
    EXPECT_TRUE(p.txtIVA[0]->isEnabled());
    EXPECT_EQ(p.txtIVA[0]->text(), QStringLiteral("27,36"));
    Reemplazar(p.txtIVA[0], QStringLiteral("10"));
    QTest::mouseClick(p.opt[1], Qt::LeftButton);
    EXPECT_FALSE(p.txtIVA[0]->isEnabled());
    EXPECT_EQ(p.txtIVA[0]->text(), QStringLiteral("10"));
    QTest::mouseClick(p.opt[3], Qt::LeftButton);  // every time
    EXPECT_EQ(p.txtIVA[0]->text(), QStringLiteral("27,36"));
    QTest::mouseClick(p.opt[0], Qt::LeftButton);
    EXPECT_FALSE(p.txtIVA[0]->isEnabled());
    EXPECT_EQ(p.txtIVA[0]->text(), QStringLiteral("27,36"));
    QTest::mouseClick(p.opt[2], Qt::LeftButton);
    EXPECT_TRUE(p.opt[2]->isChecked());
    EXPECT_TRUE(p.txtIVA[0]->isEnabled());

    // Sales split no totals in "Totales especiales": it is not offered.
    PanelIVACompras& v = Abrir(false);
    EXPECT_FALSE(v.opt[2]->isEnabled());
    EXPECT_TRUE(v.opt[3]->isEnabled());
}

TEST_F(Panel, AccionesDelProtocolo) {
    PanelIVACompras& p = Abrir(true);
    ui::Guion guion;
    // Opened: the frames, buttons, check boxes and grid enabled, the focus on the type.
    for (QWidget* w : {static_cast<QWidget*>(p.fraIVACompra[0]), static_cast<QWidget*>(p.fraIVACompra[3]),
                       static_cast<QWidget*>(p.btnIVACompras[0]), static_cast<QWidget*>(p.chkIVA[1]),
                       static_cast<QWidget*>(p.grdImporte)})
        EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(Foco(), p.cboIvaCompras);

    // Action 1 right after action 0: closes, asks and stores nothing.
    p.RealizarAccion(1);
    EXPECT_FALSE(p.fraIVACompra[0]->isEnabled());
    EXPECT_FALSE(p.fraIVACompra[2]->isEnabled());
    EXPECT_FALSE(p.btnIVACompras[0]->isEnabled());
    EXPECT_FALSE(p.chkIVA[0]->isEnabled());
    EXPECT_FALSE(p.grdImporte->isEnabled());
    EXPECT_FALSE(p.DatosCorrectos());
    EXPECT_TRUE(guion.Mostrados().empty());

    // Cancel: both check boxes unticked, the amounts cleared, the entry closed.
    p.RealizarAccion(0);
    QTest::mouseClick(p.chkIVA[0], Qt::LeftButton);
    ASSERT_TRUE(p.chkIVA[0]->isChecked());
    EscribirCelda(1, 1, QStringLiteral("250"));
    p.RealizarAccion(6);
    EXPECT_FALSE(p.chkIVA[0]->isChecked());
    EXPECT_FALSE(p.chkIVA[1]->isChecked());
    EXPECT_EQ(Grilla().DataRowCount(), 1);
    EXPECT_TRUE(Valor(1, 1).IsEmpty());
    EXPECT_TRUE(p.DatosCorrectos());
    EXPECT_FALSE(p.fraIVACompra[0]->isEnabled());
    EXPECT_TRUE(guion.Mostrados().empty());
}

TEST_F(Panel, LimpiarRespetaMantenerImportes) {
    PanelIVACompras& p = Abrir(true);
    EscribirCelda(1, 1, QStringLiteral("250"));
    QTest::mouseClick(p.chkIVA[0], Qt::LeftButton);
    QTest::mouseClick(p.btnIVACompras[1], Qt::LeftButton);
    EXPECT_EQ(Valor(1, 1), Variant(250.0));
    EXPECT_EQ(Foco(), p.txtIVA[11]);
    QTest::mouseClick(p.chkIVA[0], Qt::LeftButton);
    QTest::mouseClick(p.btnIVACompras[1], Qt::LeftButton);
    EXPECT_EQ(Grilla().DataRowCount(), 1);
    EXPECT_TRUE(Valor(1, 1).IsEmpty());
    for (int i = 3; i <= 10; ++i) EXPECT_EQ(p.txtIVA[i]->text(), QStringLiteral("0"));
}

// Every amount type the grid offers shows whole in its column.
TEST_F(Panel, LosTiposDeImporteSeVenEnteros) {
    for (bool compra : {true, false}) {
        SCOPED_TRACE(compra ? "compras" : "ventas");
        Abrir(compra);
        const grid::ValueList& lista = Grilla().Columns().At(PanelIVACompras::kTipoImporte).ValueItems();
        ASSERT_EQ(lista.Count(), 7);
        Grilla().SetDataRowCount(lista.Count());
        for (int i = 0; i < lista.Count(); ++i) Grilla().CellAt(i + 1, PanelIVACompras::kTipoImporte).SetValue(lista.Value(i));
        QCoreApplication::processEvents();
        for (int fila = 1; fila <= lista.Count(); ++fila) {
            const QModelIndex celda = Vista()->model()->index(fila - 1, PanelIVACompras::kTipoImporte);
            ASSERT_EQ(celda.data().toString(), lista.Text(fila - 1));
            EXPECT_LE(Vista()->sizeHintForIndex(celda).width() + (Vista()->showGrid() ? 1 : 0),
                      Vista()->columnWidth(PanelIVACompras::kTipoImporte))
                << lista.Text(fila - 1).toStdString();
        }
    }
}

TEST_F(Panel, AltSYAltLActuanUnaVezDesdeCualquierControl) {
    PanelIVACompras& p = Abrir(true);
    ui::Guion guion;
    QSignalSpy siguiente(p.btnIVACompras[0], &QPushButton::clicked);
    // The keys are what counts here: the save itself has tests of its own.
    QObject::disconnect(p.btnIVACompras[0], &QPushButton::clicked, &p, nullptr);
    QSignalSpy limpiar(p.btnIVACompras[1], &QPushButton::clicked);
    QWidget* controles[] = {p.cboIvaCompras, p.txtIVA[11], p.txtIVA[13], p.txtIVA[2],
                            p.dteIVACompras, p.chkDolar,   p.opt[0],     p.chkIVA[1]};
    int veces = 0;
    for (QWidget* control : controles) {
        SCOPED_TRACE(control->objectName().toStdString());
        control->setFocus();
        ASSERT_EQ(Foco(), control);
        auto* caja = qobject_cast<QLineEdit*>(control);
        const QString antes = caja ? caja->text() : QString();
        Tecla(Qt::Key_S, Qt::AltModifier);
        Tecla(Qt::Key_L, Qt::AltModifier);
        ++veces;
        EXPECT_EQ(siguiente.count(), veces);
        EXPECT_EQ(limpiar.count(), veces);
        if (caja) {
            EXPECT_EQ(caja->text(), antes);  // the letter is not typed
        }
    }
    // From the grid, with a cell being typed: Alt+L clears the amounts.
    ClicEnCelda(1, 1);
    Teclear(QStringLiteral("75"));
    ASSERT_TRUE(Grilla().IsEditing());
    Tecla(Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(limpiar.count(), veces + 1);
    EXPECT_EQ(Grilla().DataRowCount(), 1);
    EXPECT_TRUE(Valor(1, 1).IsEmpty());
    ClicEnCelda(1, 1);
    Tecla(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(siguiente.count(), veces + 1);
    // Alt let go before the letter: still Alt+S.
    QTest::keyPress(Foco(), Qt::Key_S, Qt::AltModifier);
    QTest::keyRelease(Foco(), Qt::Key_S, Qt::NoModifier);
    EXPECT_EQ(siguiente.count(), veces + 2);
    // Nothing acts a second time later: a button's own shortcut would, after
    // its pressed look, which no button shows.
    for (const QAbstractButton* boton : p.findChildren<QAbstractButton*>()) EXPECT_FALSE(boton->isDown()) << boton->objectName().toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(siguiente.count(), veces + 2);
    EXPECT_EQ(limpiar.count(), veces + 1);
    EXPECT_TRUE(guion.Mostrados().empty());
}

// In a window that sees its controls' keys first, as the purchase window
// does, a key still acts once: Enter moves one field, Alt+S one click.
TEST_F(Panel, EnUnaVentanaLasTeclasActuanUnaVez) {
    ui::Formulario ventana(QStringLiteral("frmPrueba"));
    ventana.SetKeyPreview(true);
    auto* p = new PanelIVACompras(&ventana);
    auto* layout = new QVBoxLayout(&ventana);
    layout->addWidget(p);
    p->SetCompra(true);
    ventana.resize(1000, 640);
    ventana.Mostrar();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    p->RealizarAccion(0);
    QSignalSpy siguiente(p->btnIVACompras[0], &QPushButton::clicked);
    QObject::disconnect(p->btnIVACompras[0], &QPushButton::clicked, p, nullptr);
    p->txtIVA[11]->setFocus();
    QTest::keyClick(p->txtIVA[11], Qt::Key_Return);
    EXPECT_EQ(ventana.focusWidget(), p->txtIVA[12]);
    ui::Guion guion;
    QTest::keyClick(p->txtIVA[12], Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(siguiente.count(), 1);
    EXPECT_EQ(p->txtIVA[12]->text(), QString());
}

TEST_F(Panel, AyudasDeLaBarraDeEstado) {
    struct Caso {
        bool compra;
        const char* ayuda;
    };
    const Caso casos[] = {
        {true, "F2 Buscar proveedor por descripcion | F3 Agregar proveedor |F4 Buscar proveedor por CUIT"},
        {false, "F2 Buscar cliente por descripcion | F3 Agregar cliente |F4 Buscar cliente por CUIT"},
    };
    for (const Caso& c : casos) {
        PanelIVACompras& p = Abrir(c.compra);
        p.txtIVA[13]->setFocus();
        Teclear(QStringLiteral("42"));
        for (QWidget* otro : {static_cast<QWidget*>(p.txtIVA[13]), static_cast<QWidget*>(p.cboIvaCompras),
                              static_cast<QWidget*>(p.dteIVACompras), static_cast<QWidget*>(p.btnIVACompras[1])}) {
            p.txtIVA[2]->setFocus();
            EXPECT_EQ(p.staIVACompras->currentMessage(), QString::fromUtf8(c.ayuda));
            otro->setFocus();
            EXPECT_EQ(p.staIVACompras->currentMessage(), QString()) << otro->objectName().toStdString();
        }
        // Entering a box selects its whole text.
        p.txtIVA[13]->setFocus();
        EXPECT_EQ(p.txtIVA[13]->selectedText(), p.txtIVA[13]->text());
    }
}

TEST_F(Panel, CasillasDeDolarEImportacion) {
    PanelIVACompras& p = Abrir(true);
    EXPECT_FALSE(p.txtIVA[1]->isEnabled());
    QTest::mouseClick(p.chkDolar, Qt::LeftButton);
    EXPECT_TRUE(p.txtIVA[1]->isEnabled());
    EXPECT_EQ(Foco(), p.txtIVA[1]);
    Teclear(QStringLiteral("1.250"));
    QTest::mouseClick(p.chkDolar, Qt::LeftButton);
    EXPECT_FALSE(p.txtIVA[1]->isEnabled());
    EXPECT_EQ(p.txtIVA[1]->text(), QStringLiteral("1.250"));

    EXPECT_TRUE(p.chkImportacion->isVisible());
    EXPECT_FALSE(p.txtIVA[14]->isVisible());
    QTest::mouseClick(p.chkImportacion, Qt::LeftButton);
    EXPECT_TRUE(p.txtIVA[14]->isVisible());
    EXPECT_TRUE(p.txtIVA[14]->isEnabled());
    EXPECT_TRUE(p.lblIva[12]->isVisible());
    EXPECT_EQ(Foco(), p.txtIVA[14]);
    Teclear(QStringLiteral("24001IC04000123X"));
    EXPECT_EQ(p.txtIVA[14]->text(), QStringLiteral("24001IC04000123X"));
    QTest::mouseClick(p.chkImportacion, Qt::LeftButton);
    EXPECT_FALSE(p.txtIVA[14]->isVisible());
    EXPECT_FALSE(p.lblIva[12]->isVisible());
    EXPECT_EQ(p.txtIVA[14]->text(), QString());

    PanelIVACompras& v = Abrir(false);
    EXPECT_FALSE(v.chkImportacion->isVisible());
}

class PreCarga : public Panel {
protected:
    void SetUp() override {
        Panel::SetUp();
        for (int codigo : {10, 11, 12, 20})
            Ejecutar(QStringLiteral("INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA) "
                                    "VALUES (%1,'Proveedor %1','20123456786',1,4)")
                         .arg(codigo));
        // Supplier 10: an older voucher, then the newest with three amount
        // rows and an internal tax; supplier 20's voucher comes after both.
        Factura(1, 10, 0, "", 0, "");
        Importe(1, "NG", "3");
        Factura(2, 10, 5, "2", 0, "");
        Importe(2, "NG", "1");
        Importe(2, "EX", "4");
        Importe(2, "PER", "007");
        Factura(3, 20, 0, "", 0, "");
        Importe(3, "RET", "A1");
        // Supplier 12: a VAT perception kept in the header, and a row of an unknown type.
        Factura(4, 12, 0, "", 3, "9");
        Importe(4, "PIV", "A1");
        Importe(4, "XX", "1");
    }
    void Factura(int id, int proveedor, double impuestoInterno, const char* cuentaInterno, double percepcion,
                 const char* cuentaPercepcion) {
        Ejecutar(QStringLiteral("INSERT INTO FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,"
                                "ImpuestoInterno,IdImpInterno,IvaPercepcion,IdImpIvaPercepcion,Periodo) "
                                "VALUES (%1,1,#2024/03/05#,'A00010000000%1',%2,%3,'%4',%5,'%6','03-2024')")
                     .arg(id)
                     .arg(proveedor)
                     .arg(impuestoInterno)
                     .arg(QLatin1String(cuentaInterno))
                     .arg(percepcion)
                     .arg(QLatin1String(cuentaPercepcion)));
    }
    void Importe(int factura, const char* tipo, const char* cuenta) {
        Ejecutar(QStringLiteral("INSERT INTO ImportesCompras (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,"
                                "IdFacturaCompra) VALUES (100,'%1',21,0,'%2',%3)")
                     .arg(QLatin1String(cuenta), QLatin1String(tipo))
                     .arg(factura));
    }
    // The grid's rows as "amount|type|account|rate" texts.
    QStringList Filas() const { return FilasComoTexto(4); }
};

TEST_F(PreCarga, LaUltimaFacturaDelProveedorDaLasFilasConImporteCero) {
    PanelIVACompras& p = Abrir(true);
    ui::Guion guion;
    QTest::mouseClick(p.chkIVA[0], Qt::LeftButton);  // keeping amounts does not keep them from the pre-fill
    EscribirCelda(1, 1, QStringLiteral("999"));
    Reemplazar(p.txtIVA[2], QStringLiteral("10"));
    EXPECT_EQ(Filas(), (QStringList{"0|0|1|21", "0|3|2|0", "0|1|4|0", "0|4|007|10,5"}));
    EXPECT_EQ(Grilla().CellAt(2, 2).Text(), QStringLiteral("Impuesto Interno"));
    EXPECT_EQ(Grilla().CellAt(4, 3).Text(), QStringLiteral("Fletes"));

    // Leaving the box again with the same supplier keeps the amounts typed
    // since; before any amount is typed it fills again.
    Reemplazar(p.txtIVA[2], QStringLiteral("10"));
    EXPECT_EQ(Grilla().DataRowCount(), 4);
    EscribirCelda(1, 1, QStringLiteral("500"));
    Reemplazar(p.txtIVA[2], QStringLiteral("10"));
    EXPECT_EQ(Filas(), (QStringList{"500|0|1|21", "0|3|2|0", "0|1|4|0", "0|4|007|10,5"}));

    // The header's perception comes as a VAT perception row (type 6, as the
    // modification window shows it too), never as a gross-income one; an
    // unknown stored type leaves the type empty.
    Reemplazar(p.txtIVA[2], QStringLiteral("12"));
    EXPECT_EQ(Filas(), (QStringList{"0|6|A1|27", "0|6|9|0", "0||1|21"}));

    // A supplier without vouchers: the grid is left empty.
    Reemplazar(p.txtIVA[2], QStringLiteral("11"));
    EXPECT_EQ(Grilla().DataRowCount(), 0);
    EXPECT_TRUE(guion.Mostrados().empty());

    // The sales book has no pre-fill.
    Abrir(false);
    EscribirCelda(1, 1, QStringLiteral("999"));
    Reemplazar(panel->txtIVA[2], QStringLiteral("10"));
    EXPECT_EQ(Filas(), (QStringList{"999|||"}));
}

TEST_F(Panel, ListasDeValoresDeAmbosLibros) {
    struct Caso {
        bool compra;
        const char* marco;
        QStringList cuentas;  // "code=name" in the list's order
    };
    const Caso casos[] = {
        {true,
         "Proveedor",
         {"7=Alquileres", "3=Bienes de uso", "A1=Combustibles", "9=Donaciones", "007=Fletes", "4=Gastos exentos",
          "1=Mercaderías", "2=Servicios"}},
        {false, "Cliente", {"6=Ventas exentas", "5=Ventas gravadas"}},
    };
    const QStringList tipos{"1=Exento",         "3=Impuesto Interno", "0=Neto Gravado",    "4=Percepción IB",
                            "6=Percepción IVA", "2=Retención",        "5=Total comprobante"};
    const auto lista = [](const grid::ValueList& l) {
        QStringList s;
        for (int i = 0; i < l.Count(); ++i) s << l.Value(i).ToText() + QLatin1Char('=') + l.Text(i);
        return s;
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.marco);
        PanelIVACompras& p = Abrir(c.compra);
        EXPECT_EQ(p.fraIVACompra[1]->title(), QString::fromUtf8(c.marco));
        const grid::Column& tipo = Grilla().Columns().At(2);
        EXPECT_EQ(lista(tipo.ValueItems()), tipos);
        EXPECT_EQ(tipo.DropDownRows(), 6);
        EXPECT_TRUE(tipo.ValueItems().Translate());
        EXPECT_TRUE(tipo.ValueItems().LimitToList());
        const grid::Column& cuenta = Grilla().Columns().At(3);
        EXPECT_EQ(lista(cuenta.ValueItems()), c.cuentas);
        EXPECT_EQ(cuenta.DropDownRows(), 9);
        EXPECT_TRUE(cuenta.ValueItems().Translate());
        EXPECT_TRUE(cuenta.ValueItems().LimitToList());
        EXPECT_EQ(cuenta.ValueItems().CloseAction(), 1);
        ASSERT_EQ(p.cboIvaCompras->count(), 11);
        EXPECT_EQ(p.cboIvaCompras->itemText(0), QStringLiteral("Factura"));
        EXPECT_EQ(p.cboIvaCompras->itemText(10), QStringLiteral("Despacho de importación"));
    }

    // A sales panel given the purchase mode takes the purchase lists and captions.
    panel->SetCompra(true);
    EXPECT_EQ(panel->fraIVACompra[1]->title(), QStringLiteral("Proveedor"));
    EXPECT_TRUE(panel->chkImportacion->isVisible());
    EXPECT_TRUE(panel->opt[2]->isEnabled());
    EXPECT_EQ(lista(Grilla().Columns().At(3).ValueItems()), casos[0].cuentas);

    // A book without accounts: an empty list and no message.
    Ejecutar(QStringLiteral("DELETE FROM cuentasimputacion WHERE tipo='Venta'"));
    ui::Guion guion;
    Abrir(false);
    EXPECT_EQ(Grilla().Columns().At(3).ValueItems().Count(), 0);
    EXPECT_TRUE(guion.Mostrados().empty());
}

TEST_F(Panel, ConversionDeDolaresAPesos) {
    PanelIVACompras& p = Abrir(true);
    QTest::mouseClick(p.chkDolar, Qt::LeftButton);
    struct Caso {
        const char* cotizacion;
        const char* importe;
        const char* iva;
        bool convierte;      // false: refused with the message
        double importeFinal;
        double ivaFinal;
    };
    const Caso casos[] = {
        {"2", "100", "21", true, 200, 42},
        {"1,5", "33.33", "7", true, 50, 10.5},  // 49,995: rounded to cents
        {"1.250", "100", "21", true, 125000, 26250},
        {"1.250,5", "2", "0", true, 2501, 0},
        {"", "100", "21", true, 100, 21},  // no rate: nothing converted
        {"350.50", "100", "21", false, 100, 21},  // a point that is no thousands point
        {"abc", "100", "21", false, 100, 21},
        {"0", "100", "21", false, 100, 21},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cotizacion);
        QTest::mouseClick(p.btnIVACompras[1], Qt::LeftButton);
        EscribirCelda(1, 1, QString::fromUtf8(c.importe));
        EscribirCelda(1, 5, QString::fromUtf8(c.iva));
        Reemplazar(p.txtIVA[1], QString::fromUtf8(c.cotizacion));
        ui::Guion guion;
        if (!c.convierte) guion.Aceptar();
        EXPECT_EQ(qolta::PruebaPanelIVACompras::ConvertirImportesDolar(p), c.convierte);
        // Converted in the grid, or left as typed when the rate is refused;
        // a cell not typed stays empty.
        EXPECT_DOUBLE_EQ(Valor(1, 1).CDbl(), c.importeFinal);
        EXPECT_DOUBLE_EQ(Valor(1, 5).CDbl(), c.ivaFinal);
        EXPECT_TRUE(Valor(1, 6).IsEmpty());
        if (c.convierte) {
            EXPECT_TRUE(guion.Mostrados().empty());
        } else {
            ASSERT_EQ(guion.Mostrados().size(), 1u);
            EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("La cotización del dólar ingresada no es válida.\r\n"
                                                           "Por favor ingrese un número mayor a cero, por ejemplo 1.250,50."));
            EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Cotización del dólar"));
            EXPECT_EQ(Foco(), p.txtIVA[1]);
        }
    }

    // A row converted once is in pesos: converting again leaves it; an amount
    // and VAT typed into it again are dollars, converted once more.
    QTest::mouseClick(p.btnIVACompras[1], Qt::LeftButton);
    Reemplazar(p.txtIVA[1], QStringLiteral("2"));
    EscribirCelda(1, 1, QStringLiteral("100"));
    EscribirCelda(1, 5, QStringLiteral("21"));
    EscribirCelda(2, 1, QStringLiteral("10"));
    struct Paso {
        const char* importe;  // typed into row 2 with its VAT; nullptr: nothing typed
        const char* iva;
        QStringList filas;    // "amount|VAT" after the conversion
    };
    const Paso pasos[] = {
        {nullptr, nullptr, {"200|42", "20|"}},
        {nullptr, nullptr, {"200|42", "20|"}},
        {"15", "3", {"200|42", "30|6"}},
    };
    for (const Paso& paso : pasos) {
        if (paso.importe) {
            EscribirCelda(2, 1, QString::fromLatin1(paso.importe));
            EscribirCelda(2, 5, QString::fromLatin1(paso.iva));
        }
        ASSERT_TRUE(qolta::PruebaPanelIVACompras::ConvertirImportesDolar(p));
        QStringList filas;
        for (int f = 1; f <= 2; ++f) filas << Valor(f, 1).ToText() + QLatin1Char('|') + Valor(f, 5).ToText();
        EXPECT_EQ(filas, paso.filas);
    }
}

}  // namespace
