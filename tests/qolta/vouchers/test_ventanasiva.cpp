// The purchase and sales VAT windows: caption, list bar, toolbar states, the
// actions sent to the active panel, keys, help, and the company they belong to.
#include "../shell/ventana_empresas.h"
#include "app/frmprincipal.h"
#include "books/paneltotal.h"
#include "masterdata/panelcliente.h"
#include "masterdata/panelgasoil.h"
#include "masterdata/panelimputaciones.h"
#include "qolta/vouchers/panel_prueba.h"
#include "support/teclado.h"
#include "ui/dtpicker.h"
#include "grid/grilla.h"
#include "ui/guion.h"
#include "ui/listbar.h"
#include "ui/mensajes.h"
#include "ui/ventana.h"
#include "vouchers/frmivacompras.h"
#include "vouchers/frmivaventas.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QCoreApplication>
#include <QTest>

using qolta::frmIvaCompras;
using qolta::frmIVAVentas;
using qolta::frmPrincipal;
using qolta::VentanaIVA;

namespace {

const QString kCuit1 = prueba::CuitValido(QStringLiteral("3071234567"));
const QString kCuit2 = prueba::CuitValido(QStringLiteral("2011122233"));

// Enabled buttons 2 to 10 as a text: "2 7 9 10".
QString Encendidos(const VentanaIVA& v) {
    QStringList on;
    for (int i = 2; i <= 10; ++i)
        if (v.Boton(i)->isEnabled()) on << QString::number(i);
    return on.join(QLatin1Char(' '));
}

class VentanasIVA : public prueba::VentanaEmpresas {
protected:
    void SetUp() override {
        VentanaEmpresas::SetUp();
        ui::SetCarpetaAyuda(QStringLiteral(QOLTA_AYUDA_DIR));
    }
    void TearDown() override {
        ui::Ventana<frmIvaCompras>::Descargar();
        ui::Ventana<frmIVAVentas>::Descargar();
        ui::SetCarpetaAyuda(QString());
        VentanaEmpresas::TearDown();
    }

    // The main window with a company current.
    frmPrincipal& ConEmpresa(const QString& nombre) {
        Empresa(1, nombre, kCuit1, kCuit1 + QStringLiteral(".mdb"));
        Empresa(2, QStringLiteral("Segunda SA"), kCuit2, kCuit2 + QStringLiteral(".mdb"));
        frmPrincipal& p = ui::Ventana<frmPrincipal>::Instancia();
        Elegir(1);
        return p;
    }
    template <class V>
    V& Abrir(int boton) {
        ui::Ventana<frmPrincipal>::Instancia().tlb_ButtonClick(boton);
        V* v = ui::Ventana<V>::SiCargada();
        EXPECT_NE(v, nullptr);
        return *v;
    }
};

}  // namespace

TEST_F(VentanasIVA, TituloListaDePanelesYPanelDeComprobantes) {
    struct Caso {
        const char* nombre;
        const char* compras;
        const char* ventas;
    };
    const Caso casos[] = {
        {"Veinticinco caracteres SA", "IVA Compras - Empresa: Veinticinco caracteres SA-Periodo: 03-2024",
         "IVA Ventas- Empresa: Veinticinco caracteres SA-Periodo: 03-2024"},
        {"Veintiséis caracteres SACI", "IVA Compras - Empresa: Veintiséis caracteres SAC...-Periodo: 03-2024",
         "IVA Ventas- Empresa: Veintiséis caracteres SAC...-Periodo: 03-2024"},
    };
    ui::Guion guion;
    for (const Caso& c : casos) {
        ASSERT_EQ(QString::fromUtf8(c.nombre).size(), c.nombre == casos[0].nombre ? 25 : 26);
        {
            auto cn = prueba::AbrirBase(carpeta.Ruta(QStringLiteral("prog/empresas.mdb")));
            cn->Execute(QStringLiteral("DELETE * FROM Empresas"));
        }
        ConEmpresa(QString::fromUtf8(c.nombre));
        auto& compras = Abrir<frmIvaCompras>(4);
        auto& ventas = Abrir<frmIVAVentas>(3);
        EXPECT_EQ(compras.windowTitle(), QString::fromUtf8(c.compras));
        EXPECT_EQ(ventas.windowTitle(), QString::fromUtf8(c.ventas));
        ui::Ventana<frmIvaCompras>::Descargar();
        ui::Ventana<frmIVAVentas>::Descargar();
        guion.Responder(ui::vbYes);
        ui::Ventana<frmPrincipal>::Descargar();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        {
            auto cn = prueba::AbrirBase(carpeta.Ruta(QStringLiteral("prog/empresas.mdb")));
            cn->Execute(QStringLiteral("DELETE * FROM Empresas"));
        }
    }

    ConEmpresa(QStringLiteral("Una SA"));
    auto& compras = Abrir<frmIvaCompras>(4);
    auto& ventas = Abrir<frmIVAVentas>(3);
    const struct {
        VentanaIVA* v;
        const char* grupo;
        QStringList items;
        const char* entrada;
        QList<int> ofrecidos;  // the items whose panels are offered so far
    } libros[] = {
        {&compras, "IVA Compras",
         {"Comprobantes de compra", "Proveedores", "Tasas", "Imputaciones", "Cargar Totales", "Gasoil", "Tipo comprobantes"},
         "pnlIvaCompras", {1, 2, 3, 4, 5, 6, 7}},
        {&ventas, "IVA Ventas", {"Comprobantes de venta", "Clientes", "Tasas", "Imputaciones", "Cargar Totales", "Tipos comprobantes"},
         "pnlIvaVentas", {1, 2, 3, 4, 5, 6}},
    };
    for (const auto& l : libros) {
        const ui::ListBar& barra = l.v->ListaPaneles();
        EXPECT_EQ(barra.GroupCaption(1), QString::fromUtf8(l.grupo));
        QStringList items;
        for (int i = 1; i <= barra.ItemCount(1); ++i) items << barra.ItemCaption(1, i);
        EXPECT_EQ(items, l.items);
        // The panels still to come keep their places, greyed.
        for (int i = 1; i <= barra.ItemCount(1); ++i) EXPECT_EQ(barra.ItemEnabled(1, i), l.ofrecidos.contains(i)) << i;
        ASSERT_NE(l.v->PanelActivo(), nullptr);
        EXPECT_EQ(l.v->PanelActivo()->objectName(), QString::fromUtf8(l.entrada));
        EXPECT_EQ(l.v->Boton(3)->text(), QStringLiteral("Listo"));
        EXPECT_EQ(Encendidos(*l.v), QStringLiteral("2 7 9 10"));
        EXPECT_FALSE(l.v->BuscarConMenu());
    }
    EXPECT_TRUE(compras.pnlIvaCompras().Compra());
    EXPECT_FALSE(ventas.pnlIvaVentas().Compra());
}

// Nuevo and Modificar enter the edit state, a save that fails stays in it,
// Cancelar leaves it; each button's action reaches the active panel.
TEST_F(VentanasIVA, EstadosDeLaBarraYAccionesAlPanelActivo) {
    ConEmpresa(QStringLiteral("Una SA"));
    auto& v = Abrir<frmIvaCompras>(4);

    // A panel of the test's own, as the host sees every panel.
    struct Panel : qolta::PanelHospedado {
        QList<int> acciones;
        bool guarda = false;
        void RealizarAccion(std::int32_t accion) override {
            acciones << accion;
            if (accion == kGuardar) datosCorrectos_ = guarda;
        }
    } panel;
    panel.setObjectName(QStringLiteral("pnlTasas"));
    v.MostrarPanel(panel);
    v.HabilitarNuevo();
    EXPECT_EQ(Encendidos(v), QStringLiteral("2 4 5 7 8 9 10"));

    v.tlb_ButtonClick(2);
    EXPECT_EQ(Encendidos(v), QStringLiteral("3 6 9"));
    EXPECT_FALSE(v.ListaPaneles().isEnabled());
    v.tlb_ButtonClick(3);  // the panel's checks fail: still editing
    EXPECT_EQ(Encendidos(v), QStringLiteral("3 6 9"));
    v.tlb_ButtonClick(6);
    EXPECT_EQ(Encendidos(v), QStringLiteral("2 4 5 7 8 9 10"));
    EXPECT_TRUE(v.ListaPaneles().isEnabled());
    v.tlb_ButtonClick(4);
    panel.guarda = true;
    v.tlb_ButtonClick(3);
    EXPECT_EQ(Encendidos(v), QStringLiteral("2 4 5 7 8 9 10"));
    for (int boton : {5, 7, 8}) v.tlb_ButtonClick(boton);
    v.tlb_ButtonMenuClick();
    EXPECT_EQ(panel.acciones, (QList<int>{0, 1, 6, 2, 1, 3, 5, 4, 8}));

    v.DeshabilitarBtn();
    EXPECT_EQ(Encendidos(v), QStringLiteral("7 9 10"));
    v.tlb_ButtonClick(2);
    v.DeshabilitarBtn();  // Nuevo off: nothing changes
    EXPECT_EQ(Encendidos(v), QStringLiteral("3 6 9"));
    v.tlb_ButtonClick(6);

    // Only Ayuda and Salir with the totals panel, and it learns its book every time.
    v.lstbar_ItemClick(5);
    EXPECT_EQ(v.PanelActivo(), &v.Totales());
    EXPECT_EQ(Encendidos(v), QStringLiteral("9 10"));
    EXPECT_EQ(v.Totales().Compras_Ventas(), 1);
    EXPECT_EQ(v.Boton(3)->text(), QStringLiteral("Guardar"));
    panel.setObjectName(QStringLiteral("pnlGasoil"));
    v.MostrarPanel(panel);
    v.HabilitarNuevo();
    EXPECT_EQ(Encendidos(v), QStringLiteral("3 7 9 10"));

    auto& ventas = Abrir<frmIVAVentas>(3);
    ventas.Totales().SetCompras_Ventas(7);
    ventas.lstbar_ItemClick(5);
    EXPECT_EQ(ventas.Totales().Compras_Ventas(), 0);
    ventas.lstbar_ItemClick(1);
    EXPECT_EQ(ventas.Boton(3)->text(), QStringLiteral("Listo"));
    EXPECT_EQ(ventas.PanelActivo(), &ventas.PanelEntrada());

    // An item with no panel shows none: the active panel stays.
    ventas.lstbar_ItemClick(9);
    EXPECT_EQ(ventas.PanelActivo(), &ventas.PanelEntrada());
}

// An Alt chord that no window or button takes types nothing into the
// panels' boxes and cells; the Alt letters of the panels' buttons press them.
TEST_F(VentanasIVA, UnAcordeConAltSoloPulsaLosBotonesDeSuLetra) {
    ConEmpresa(QStringLiteral("Una SA"));
    auto& v = Abrir<frmIvaCompras>(4);
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    ui::Guion guion;
    struct Caja {
        const char* panel;
        int item;
        std::function<QLineEdit*()> caja;
    };
    const Caja cajas[] = {
        {"proveedores", 2, [&v] { return v.findChild<qolta::PanelCliente*>()->txtCliente[1]; }},
        {"imputaciones", 4, [&v] { return v.findChild<qolta::PanelImputaciones*>()->txtImputacion[1]; }},
    };
    for (const Caja& c : cajas) {
        SCOPED_TRACE(c.panel);
        v.lstbar_ItemClick(c.item);
        v.tlb_ButtonClick(2);  // Nuevo
        QLineEdit* caja = c.caja();
        caja->setFocus();
        ASSERT_TRUE(caja->hasFocus());
        prueba::Teclear(QStringLiteral("Ab"));
        const QString tecleado = caja->text();
        ASSERT_FALSE(tecleado.isEmpty());
        prueba::Tecla(Qt::Key_G, Qt::AltModifier);
        EXPECT_EQ(caja->text(), tecleado);
        v.tlb_ButtonClick(6);  // Cancelar
    }

    // An invoice number being typed in the gasoil panel: Alt+G types nothing, Alt+T
    // presses "&Totalizar".
    v.lstbar_ItemClick(6);
    auto* gasoil = v.findChild<qolta::PanelGasoil*>();
    ASSERT_NE(gasoil, nullptr);
    QSignalSpy totalizar(gasoil->btnGasoil[0], &QPushButton::clicked);
    prueba::ClicEnCelda(*gasoil->grdGasoil, 1, 1);
    prueba::Teclear(QStringLiteral("12"));
    ASSERT_TRUE(gasoil->grdGasoil->IsEditing());
    prueba::Tecla(Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(gasoil->grdGasoil->EditText(), QStringLiteral("12"));
    prueba::Tecla(Qt::Key_T, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return totalizar.count() == 1; }));

    // The totals panel: Alt+B presses "&Buscar Totales".
    v.lstbar_ItemClick(5);
    auto* totales = v.findChild<qolta::PanelTotal*>();
    ASSERT_NE(totales, nullptr);
    QSignalSpy buscar(totales->btnTotal[0], &QPushButton::clicked);
    totales->dteTotal->setFocus();
    prueba::Tecla(Qt::Key_B, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return buscar.count() == 1; }));
}

// Keys that reach the sales window itself work its toolbar; the purchase
// window's own handler does nothing with them.
TEST_F(VentanasIVA, TeclasDeLaVentanaDeVentas) {
    ConEmpresa(QStringLiteral("Una SA"));
    auto& ventas = Abrir<frmIVAVentas>(3);
    ventas.Mostrar();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventas));
    auto teclear = [](QWidget& w, Qt::Key tecla, Qt::KeyboardModifiers mods = {}) {
        if (QWidget* f = w.focusWidget()) f->clearFocus();
        QTest::keyPress(&w, tecla, mods);
        QTest::keyRelease(&w, tecla, mods);
    };
    ui::Guion guion;
    teclear(ventas, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(Encendidos(ventas), QStringLiteral("3 6 9"));
    teclear(ventas, Qt::Key_N, Qt::AltModifier);  // Nuevo is off while editing
    teclear(ventas, Qt::Key_F1);
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Ultimo().clase, ui::Clase::Ayuda);
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("ivaventas.html"));
    teclear(ventas, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(Encendidos(ventas), QStringLiteral("2 7 9 10"));
    teclear(ventas, Qt::Key_N, Qt::AltModifier);
    teclear(ventas, Qt::Key_V, Qt::AltModifier);  // closes even while editing
    EXPECT_FALSE(ui::Ventana<frmIVAVentas>::Cargada());

    auto& compras = Abrir<frmIvaCompras>(4);
    compras.Mostrar();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&compras));
    teclear(compras, Qt::Key_N, Qt::AltModifier);
    teclear(compras, Qt::Key_F1);
    EXPECT_EQ(Encendidos(compras), QStringLiteral("2 7 9 10"));
    EXPECT_EQ(guion.Mostrados().size(), 1u);
    compras.tlb_ButtonClick(9);
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("ivacompras.html"));
}

// A window belongs to the company it opened for: another company closes it;
// a new period of the same company shows in its caption.
TEST_F(VentanasIVA, OtraEmpresaCierraLaVentanaYUnPeriodoNuevoSeVeEnElTitulo) {
    frmPrincipal& p = ConEmpresa(QStringLiteral("Una SA"));
    auto& compras = Abrir<frmIvaCompras>(4);
    Abrir<frmIVAVentas>(3);

    grid::Grilla& g = p.grdEmpresas();
    int fila = 0;
    for (int r = 1; r <= g.DataRowCount(); ++r)
        if (g.CellAt(r, 1).Value().CLng() == 1) fila = r;
    ASSERT_GT(fila, 0);
    g.SetRow(fila);
    g.SetCol(3);
    g.CellAt(fila, 3).SetValue(QStringLiteral("04-2024"));
    emit g.AfterEdit();
    EXPECT_EQ(compras.windowTitle(), QStringLiteral("IVA Compras - Empresa: Una SA-Periodo: 04-2024"));

    Elegir(1);  // the same company again: the windows stay
    EXPECT_TRUE(ui::Ventana<frmIvaCompras>::Cargada());
    Elegir(2);
    ASSERT_EQ(p.CodigoEmpresa(), 2);
    EXPECT_FALSE(ui::Ventana<frmIvaCompras>::Cargada());
    EXPECT_FALSE(ui::Ventana<frmIVAVentas>::Cargada());
    // Opened again, it is the new company's.
    auto& otra = Abrir<frmIvaCompras>(4);
    EXPECT_EQ(otra.windowTitle(), QStringLiteral("IVA Compras - Empresa: Segunda SA-Periodo: 03-2024"));
}
