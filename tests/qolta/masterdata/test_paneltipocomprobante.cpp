// The voucher type panel hosted in the VAT windows, driven through their
// toolbars: the proposed numbers, the types added and renamed as stored, the
// entry panel's type list after each write, the refusals, and the searches
// through the shared prompt.
#include "grid/grilla.h"
#include "masterdata/paneltipocomprobante.h"
#include "qolta/vouchers/panel_prueba.h"
#include "support/teclado.h"
#include "shell/consultasql.h"
#include "shell/frmbuscardesc.h"
#include "shell/variables.h"
#include "ui/guion.h"
#include "ui/mensajes.h"
#include "ui/ventana.h"
#include "vouchers/frmivacompras.h"
#include "vouchers/frmivaventas.h"
#include "vouchers/panelivacompras.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

using qolta::PanelTipoComprobante;
using qolta::VentanaIVA;

using prueba::Pedir;

namespace {

// Toolbar buttons of the host.
enum { kNuevo = 2, kGuardar = 3, kModificar = 4, kEliminar = 5, kCancelar = 6, kBuscar = 7, kImprimir = 8 };


class PanelTipoComprobantePrueba : public prueba::EmpresaEnVentana {
protected:
    void SetUp() override {
        VentanaEmpresas::SetUp();
        // The template's types: 1 "Factura" ... 66 "Despacho de importación".
        ElegirEmpresa();
    }
    void TearDown() override {
        CerrarVentanasIVA();
        VentanaEmpresas::TearDown();
    }

    // The window of the book opened from the main window, with the panel shown.
    VentanaIVA& Abrir(bool compras) { return AbrirLibro(compras, compras ? 7 : 6); }
    static PanelTipoComprobante& Panel(const VentanaIVA& v) {
        auto* p = v.findChild<PanelTipoComprobante*>(QStringLiteral("pnlTipoComp"));
        EXPECT_NE(p, nullptr);
        return *p;
    }
    static QStringList TiposDeEntrada(const VentanaIVA& v) {
        QStringList tipos;
        const QComboBox& c = *v.PanelEntrada().cboIvaCompras;
        for (int i = 0; i < c.count(); ++i) tipos << c.itemText(i);
        return tipos;
    }
    // The stored description of that number; "" when none.
    QString Tipo(int id) {
        return qolta::PrimerCampo(QStringLiteral("SELECT Descripcion FROM TiposDeComprobantes WHERE IdComprobante = %1").arg(id),
                                  qolta::adocntEmpresaActual())
            .ToText();
    }
    static void Buscar(VentanaIVA& v, ui::Guion& guion, const QString& texto, int tipo) {
        guion.Modal(Pedir(texto, tipo));
        v.tlb_ButtonClick(kBuscar);
    }
    static QStringList Filas(const PanelTipoComprobante& p) { return prueba::FilasDeBusqueda(*p.grd); }
};

TEST_F(PanelTipoComprobantePrueba, AgregaConElNumeroPropuestoYLaEntradaLoLista) {
    VentanaIVA& v = Abrir(true);
    PanelTipoComprobante& p = Panel(v);
    EXPECT_EQ(v.PanelActivo(), &p);
    EXPECT_EQ(p.lbl[2]->text(), QString());
    EXPECT_TRUE(p.fraImputacion[0]->isEnabled());
    EXPECT_FALSE(p.DatosCorrectos());

    ui::Guion guion;
    Buscar(v, guion, QStringLiteral("Nota"), qolta::frmBuscarDesc::EmpiezaCon);
    const QStringList buscadas = Filas(p);
    ASSERT_EQ(buscadas.size(), 2);
    v.tlb_ButtonClick(kNuevo);
    EXPECT_EQ(p.lbl[2]->text(), QStringLiteral("67"));
    EXPECT_EQ(p.txt->text(), QString());
    // Blanks and an apostrophe are stored as typed.
    p.txt->setText(QStringLiteral(" Nota d'ajuste "));
    v.tlb_ButtonClick(kGuardar);
    EXPECT_TRUE(p.DatosCorrectos());
    EXPECT_FALSE(p.fraImputacion[0]->isEnabled());
    EXPECT_EQ(Tipo(67), QStringLiteral(" Nota d'ajuste "));
    EXPECT_TRUE(TiposDeEntrada(v).contains(QStringLiteral(" Nota d'ajuste ")));
    EXPECT_EQ(Filas(p), buscadas);  // no search after an insert
    EXPECT_EQ(guion.Mostrados().size(), 1u);  // the prompt only

    // Types deleted (another desk) leave their ids given: none is proposed again.
    Ejecutar(QStringLiteral("DELETE FROM TiposDeComprobantes"));
    v.tlb_ButtonClick(kNuevo);
    EXPECT_EQ(p.lbl[2]->text(), QStringLiteral("68"));
}

// The captions show their access letters underlined, not an ampersand: each
// has a box to go to, and Alt with its letter puts the focus there.
TEST_F(PanelTipoComprobantePrueba, LasLetrasDeAccesoLlevanALaCaja) {
    VentanaIVA& v = Abrir(true);
    PanelTipoComprobante& p = Panel(v);
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    v.tlb_ButtonClick(kNuevo);
    for (const auto& [rotulo, letra] : {std::pair{p.lbl[0], Qt::Key_D}, std::pair{p.lbl[1], Qt::Key_P}}) {
        SCOPED_TRACE(rotulo->text().toStdString());
        EXPECT_EQ(rotulo->buddy(), p.txt);
        p.grd->setFocus();
        ASSERT_FALSE(p.txt->hasFocus());
        prueba::Tecla(letra, Qt::AltModifier);
        EXPECT_TRUE(p.txt->hasFocus());
    }
}

TEST_F(PanelTipoComprobantePrueba, ModificaYLasEntradasDeAmbasVentanasRecarganLosTipos) {
    for (const bool compras : {true, false}) {
        SCOPED_TRACE(compras ? "compras" : "ventas");
        VentanaIVA& otra = Abrir(!compras);
        VentanaIVA& v = Abrir(compras);
        PanelTipoComprobante& p = Panel(v);
        const QString antes = compras ? QStringLiteral("Recibo") : QStringLiteral("Recibo X");
        const QString despues = antes + QStringLiteral(" X");
        ui::Guion guion;
        Buscar(v, guion, antes.toLower(), qolta::frmBuscarDesc::Exacta);
        ASSERT_EQ(Filas(p), QStringList{QStringLiteral("4|") + antes});
        p.grd->SetRow(1);
        p.grd_DblClick();
        EXPECT_EQ(p.lbl[2]->text(), QStringLiteral("4"));
        v.tlb_ButtonClick(kModificar);
        p.txt->setText(despues);
        v.tlb_ButtonClick(kGuardar);
        EXPECT_TRUE(p.DatosCorrectos());
        EXPECT_FALSE(p.fraImputacion[0]->isEnabled());
        EXPECT_EQ(Tipo(4), despues);
        EXPECT_TRUE(TiposDeEntrada(v).contains(despues));
        EXPECT_FALSE(TiposDeEntrada(v).contains(antes));
        // The types are both books': the other window's entry lists them again.
        EXPECT_FALSE(TiposDeEntrada(otra).contains(antes));
        EXPECT_TRUE(TiposDeEntrada(otra).contains(despues));
        // The exact search repeated finds the old name no more: one blank row, no message.
        EXPECT_EQ(Filas(p), QStringList{QStringLiteral("|")});
        EXPECT_EQ(guion.Mostrados().size(), 1u);

        // Cancel shows the table's last type.
        v.tlb_ButtonClick(kModificar);
        v.tlb_ButtonClick(kCancelar);
        EXPECT_EQ(p.lbl[2]->text(), QStringLiteral("66"));
        EXPECT_EQ(p.txt->text(), QStringLiteral("Despacho de importación"));
        EXPECT_FALSE(p.fraImputacion[0]->isEnabled());
        ui::Ventana<qolta::frmIvaCompras>::Descargar();
        ui::Ventana<qolta::frmIVAVentas>::Descargar();
    }
}

TEST_F(PanelTipoComprobantePrueba, RechazosConSuMensajeSinCambiarNada) {
    VentanaIVA& v = Abrir(false);
    PanelTipoComprobante& p = Panel(v);
    const struct {
        int boton;
        const char* descripcion;
        QString texto;
        const char* titulo;
    } casos[] = {
        {kEliminar, "Factura", QStringLiteral("No se pueden eliminar los tipos de comprobantes"), "Eliminar comprobante"},
        {kGuardar, "",
         QStringLiteral("La descripción del tipo de comprobante no puede estar en blanco.\nIngrese una descripción para el mismo."),
         "Descripción incorrecta"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.titulo);
        ui::Guion guion;
        guion.Aceptar();
        v.tlb_ButtonClick(kNuevo);
        p.txt->setText(QString::fromUtf8(c.descripcion));
        v.tlb_ButtonClick(c.boton);
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Ultimo().texto, c.texto);
        EXPECT_EQ(guion.Ultimo().titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
        EXPECT_FALSE(p.DatosCorrectos());
        EXPECT_TRUE(p.fraImputacion[0]->isEnabled());
        EXPECT_EQ(Tipo(1), QStringLiteral("Factura"));
        EXPECT_EQ(Tipo(67), QString());
        v.tlb_ButtonClick(kCancelar);
    }

    // Print does nothing; a description of blanks only is stored.
    ui::Guion guion;
    v.tlb_ButtonClick(kImprimir);
    v.tlb_ButtonClick(kNuevo);
    p.txt->setText(QStringLiteral("   "));
    v.tlb_ButtonClick(kGuardar);
    EXPECT_TRUE(p.DatosCorrectos());
    EXPECT_EQ(Tipo(67), QStringLiteral("   "));
    EXPECT_TRUE(guion.Mostrados().empty());
}

TEST_F(PanelTipoComprobantePrueba, ModificarSinTipoMostradoVuelveLaBarraAlReposo) {
    VentanaIVA& v = Abrir(true);
    PanelTipoComprobante& p = Panel(v);
    v.tlb_ButtonClick(kModificar);
    EXPECT_FALSE(v.Boton(kGuardar)->isEnabled());
    EXPECT_TRUE(v.Boton(kNuevo)->isEnabled());
    EXPECT_TRUE(p.fraImputacion[0]->isEnabled());
    // New then starts a normal addition.
    v.tlb_ButtonClick(kNuevo);
    EXPECT_TRUE(v.Boton(kGuardar)->isEnabled());
    p.txt->setText(QStringLiteral("Ticket factura"));
    v.tlb_ButtonClick(kGuardar);
    EXPECT_EQ(Tipo(67), QStringLiteral("Ticket factura"));
}

TEST_F(PanelTipoComprobantePrueba, LaBusquedaExactaComparaSinComodines) {
    Ejecutar(QStringLiteral("INSERT INTO TiposDeComprobantes (IdComprobante,Descripcion,formato) VALUES (70,'Factura_A','')"));
    Ejecutar(QStringLiteral("INSERT INTO TiposDeComprobantes (IdComprobante,Descripcion,formato) VALUES (71,'FacturaBA','')"));
    VentanaIVA& v = Abrir(true);
    PanelTipoComprobante& p = Panel(v);
    prueba::ComprobarBusquedas(
        {
            {"factura_a", 0, {QStringLiteral("70|Factura_A")}},
            {"Factura", 1, {QStringLiteral("1|Factura"), QStringLiteral("70|Factura_A"), QStringLiteral("71|FacturaBA")}},
            {"ura_A", 2, {QStringLiteral("70|Factura_A")}},
            {"Crédito", 3, {QStringLiteral("3|Nota de Crédito")}},
        },
        QStringLiteral("Buscar por descripción"), QStringLiteral("Factura%"), [&v] { v.tlb_ButtonClick(kBuscar); },
        [&p] { return Filas(p); });
}

}  // namespace

namespace {

// A type another desk deleted while it is modified here: the save stores
// nothing, says the data is gone, and the list is read again without it.
TEST_F(PanelTipoComprobantePrueba, UnTipoBorradoPorOtroNoSeGuardaYSeDice) {
    VentanaIVA& v = Abrir(true);
    PanelTipoComprobante& p = Panel(v);
    ui::Guion guion;
    Buscar(v, guion, QStringLiteral("planilla"), qolta::frmBuscarDesc::Exacta);
    ASSERT_EQ(Filas(p), QStringList{QStringLiteral("9|Planilla")});
    p.grd->SetRow(1);
    p.grd_DblClick();
    v.tlb_ButtonClick(kModificar);
    p.txt->setText(QStringLiteral("Planilla de gastos"));
    EnOtroEscritorio(QStringLiteral("DELETE FROM TiposDeComprobantes WHERE IdComprobante = 9"));
    guion.Aceptar();
    v.tlb_ButtonClick(kGuardar);
    ASSERT_EQ(guion.Mostrados().size(), 2u);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Registro inexistente"));
    EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
    EXPECT_FALSE(p.DatosCorrectos());
    EXPECT_EQ(Tipo(9), QString());
    EXPECT_EQ(qolta::PrimerCampo(QStringLiteral("SELECT count(*) FROM TiposDeComprobantes WHERE Descripcion = 'Planilla de gastos'"),
                                 qolta::adocntEmpresaActual())
                  .CLng(),
              0);
    EXPECT_EQ(Filas(p), QStringList{QStringLiteral("|")});
}

}  // namespace

namespace {

// The description box's text replaced as a user does: into the box, which
// selects its text, then the text put over the selection (as a paste).
void Escribir(QLineEdit& caja, const QString& texto) {
    caja.setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    caja.selectAll();
    caja.insert(texto);
}

const QString kTipoDuplicado =
    QStringLiteral("No puede haber 2 tipos de comprobantes con la misma descripción.\nPor favor modifique la descripción ingresada.");

}  // namespace

// The entry finds a voucher's type by its description: one that another type
// holds, in any letter case and with blanks around or not, would make a type
// unreachable, and is refused; a type keeps its own in another case.
TEST_F(PanelTipoComprobantePrueba, UnaDescripcionDeOtroTipoSeRechazaSinImportarMayusculasNiBlancos) {
    Ejecutar(QStringLiteral("INSERT INTO TiposDeComprobantes (IdComprobante,Descripcion,formato) VALUES (20,' Nota interna ','')"));
    VentanaIVA& v = Abrir(true);
    PanelTipoComprobante& p = Panel(v);
    const struct {
        const char* tecleado;
        bool rechazado;
    } casos[] = {
        {"factura", true},      {"FACTURA", true},        {" Factura  ", true}, {"nota de crédito", true},
        {"NOTA INTERNA", true}, {"nota interna ", true},  {"Facturas", false}, {"Nota de credito", false},
    };
    int numero = 67;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        ui::Guion guion;
        if (c.rechazado) guion.Aceptar();
        v.tlb_ButtonClick(kNuevo);
        Escribir(*p.txt, QString::fromUtf8(c.tecleado));
        v.tlb_ButtonClick(kGuardar);
        if (c.rechazado) {
            prueba::UnAviso(guion, kTipoDuplicado, QStringLiteral("Descripción duplicada"));
            EXPECT_FALSE(p.DatosCorrectos());
            EXPECT_TRUE(p.fraImputacion[0]->isEnabled());
            EXPECT_EQ(Tipo(numero), QString());
            v.tlb_ButtonClick(kCancelar);
        } else {
            EXPECT_TRUE(guion.Mostrados().empty());
            EXPECT_EQ(Tipo(numero), QString::fromUtf8(c.tecleado));
            ++numero;
        }
    }
    EXPECT_EQ(qolta::PrimerCampo(QStringLiteral("SELECT count(*) FROM TiposDeComprobantes WHERE UCase(Trim(Descripcion)) = 'FACTURA'"),
                                 qolta::adocntEmpresaActual())
                  .CLng(),
              1);

    // A rename to another type's description is refused; to its own in
    // capitals it is stored.
    for (const auto& [tecleado, rechazado] : {std::pair{"recibo", true}, std::pair{"NOTA DE DÉBITO", false}}) {
        SCOPED_TRACE(tecleado);
        ui::Guion guion;
        guion.Modal(Pedir(QStringLiteral("Nota de Débito"), qolta::frmBuscarDesc::Exacta));
        if (rechazado) guion.Aceptar();
        v.tlb_ButtonClick(kBuscar);
        p.grd->SetRow(1);
        p.grd_DblClick();
        v.tlb_ButtonClick(kModificar);
        Escribir(*p.txt, QString::fromUtf8(tecleado));
        v.tlb_ButtonClick(kGuardar);
        if (rechazado) {
            ASSERT_EQ(guion.Mostrados().size(), 2u);
            EXPECT_EQ(guion.Ultimo().texto, kTipoDuplicado);
            EXPECT_EQ(Tipo(2), QStringLiteral("Nota de Débito"));
            v.tlb_ButtonClick(kCancelar);
        } else {
            EXPECT_TRUE(p.DatosCorrectos());
            EXPECT_EQ(Tipo(2), QStringLiteral("NOTA DE DÉBITO"));
        }
    }
}

// A save while another desk writes to the company's file is told as that,
// not as a fault of the description, and the same save succeeds after.
TEST_F(PanelTipoComprobantePrueba, OtroEscritorioEscribiendoNoEsUnaDescripcionDuplicada) {
    VentanaIVA& v = Abrir(true);
    PanelTipoComprobante& p = Panel(v);
    v.tlb_ButtonClick(kNuevo);
    Escribir(*p.txt, QStringLiteral("Liquidación de servicios"));
    {
        const auto escritura = OtroEscritorioEscribiendo();
        ui::Guion guion;
        guion.Aceptar();
        v.tlb_ButtonClick(kGuardar);
        prueba::UnAviso(guion, prueba::EmpresaEnUso(), QStringLiteral("Empresa en uso"));
        EXPECT_FALSE(p.DatosCorrectos());
        EXPECT_TRUE(p.fraImputacion[0]->isEnabled());
    }
    EXPECT_EQ(Tipo(67), QString());
    ui::Guion guion;
    v.tlb_ButtonClick(kGuardar);
    EXPECT_TRUE(guion.Mostrados().empty());
    EXPECT_EQ(Tipo(67), QStringLiteral("Liquidación de servicios"));
}
