// Every kind of printout through a real print service: a scheduler of the
// test's own whose default queue keeps what it receives. Each printout is made
// by the program's own routine, and what reached the queue is read back: its
// pages and the text of its first page. The final book asks for its folio only
// when the print reached the queue; the printer, the copies and the file
// chosen in the set-up dialog are those of the printouts that follow.
#include "app/frmprincipal.h"
#include "books/frminformes.h"
#include "books/frmlibroiva.h"
#include "books/frmtotalesxletra.h"
#include "locale/separadores.h"
#include "masterdata/panelgasoil.h"
#include "printer/printer.h"
#include "qolta/books/libro_prueba.h"
#include "qolta/books/servicio_impresion.h"
#include "shell/variables.h"
#include "support/fixtures.h"
#include "ui/dtpicker.h"
#include "ui/guion.h"
#include "ui/ventana.h"
#include "vouchers/frmivacompras.h"
#include "vouchers/frmnrocomprobante.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

using prueba::Libro;
using prueba::ServicioDeImpresion;

namespace {

qolta::frmInformes& Hub() { return ui::Ventana<qolta::frmInformes>::Instancia(); }

class ServicioImpresion : public prueba::LibroIva {
protected:
    static void SetUpTestSuite() { servicio = new ServicioDeImpresion; }
    static void TearDownTestSuite() {
        delete servicio;
        servicio = nullptr;
    }

    void SetUp() override {
        if (!servicio->EnMarcha()) GTEST_SKIP() << "No private CUPS scheduler can run here: " << servicio->Motivo().toStdString();
        LibroIva::SetUp();
        preparado = true;
        // The system's default printer: the queue of the test's scheduler.
        printer::Printer::Instance().SetDestinationDefault();
        ASSERT_EQ(printer::Printer::Printers(), QStringList{ServicioDeImpresion::Cola()});
        ASSERT_EQ(printer::Printer::Instance().DeviceName(), ServicioDeImpresion::Cola());
        recibidos = int(servicio->Trabajos().size());
    }
    void TearDown() override {
        if (!preparado) return;
        ui::Ventana<qolta::frmNroComprobante>::Descargar();
        ui::Ventana<qolta::frmIvaCompras>::Descargar();
        ui::Ventana<qolta::frmTotalesXLetra>::Descargar();
        LibroIva::TearDown();
    }

    // The one job the printout sent, once the queue has handed it on.
    QString ElTrabajo() {
        const QStringList trabajos = servicio->EsperarTrabajos(recibidos + 1);
        EXPECT_EQ(trabajos.size(), recibidos + 1) << servicio->Registro().toStdString();
        if (trabajos.size() <= recibidos) return {};
        recibidos = int(trabajos.size());
        return trabajos.last();
    }

    // What arrived: a PDF document of that many pages whose first page
    // shows every pattern.
    void Llego(const QString& trabajo, int paginas, const QStringList& patrones) {
        ASSERT_FALSE(trabajo.isEmpty());
        EXPECT_EQ(prueba::PaginasDePdf(trabajo), paginas);
        const QString primera = prueba::TextoDePdf(trabajo).section(QLatin1Char('\f'), 0, 0);
        for (const QString& patron : patrones)
            EXPECT_TRUE(primera.contains(QRegularExpression(patron))) << patron.toStdString() << "\n" << primera.toStdString();
    }

    long Folio() { return Contar(QStringLiteral("SELECT UltFolioCpas FROM Empresas WHERE IdEmpresa = 1")); }
    void PonerFolio(int folio) {
        prueba::AbrirBase(carpeta.Ruta(QStringLiteral("prog/empresas.mdb")))
            ->Execute(QStringLiteral("UPDATE Empresas SET UltFolioCpas = %1").arg(folio));
    }

    // Purchases of 03-2024: one of a supplier in Buenos Aires, one of a
    // supplier in Córdoba.
    void SembrarCompras() {
        Ejecutar(QStringLiteral("UPDATE Proveedores SET IdProvincia = 2 WHERE IdProveedor = 5"));
        Ejecutar(QStringLiteral("UPDATE Proveedores SET IdProvincia = 6 WHERE IdProveedor = 6"));
        Compra("10,1,#2024/03/05#,'A000100000010',5,0,0,'03-2024'");
        ImportesDeCompra({"100,'7',10.5,0,'NG',10", "300,'11',81,0,'NG',10"});
        Compra("11,1,#2024/03/07#,'B000100000011',6,0,0,'03-2024'");
        ImportesDeCompra({"550,'8',0,0,'EX',11"});
    }

    // The hub over March 2024 with an option chosen.
    void OpcionDelHub(int opcion) {
        qolta::frmInformes& hub = Hub();
        hub.dteInformes[0]->SetValue(com::DateTime(QDate(2024, 3, 1)));
        hub.dteInformes[1]->SetValue(com::DateTime(QDate(2024, 3, 31)));
        hub.optInformes[opcion]->click();
    }

    // The preview's print action, as the user presses it.
    static void Imprimir(const ui::PedidoVistaPrevia& vista) { vista.imprimir(); }

    inline static ServicioDeImpresion* servicio = nullptr;
    bool preparado = false;
    int recibidos = 0;
};

// Tessel's grid printout: the listing by imputation account of the book window.
TEST_F(ServicioImpresion, ElListadoDeUnaGrillaLlegaALaCola) {
    SembrarCompras();
    ListadoPorCuenta(QStringLiteral("Insumos"));
    ui::Guion guion;
    Libro().tlb_ButtonClick(3);
    EXPECT_TRUE(guion.Mostrados().empty());
    Llego(ElTrabajo(), 1,
          {QStringLiteral("Listado de comprobantes por cuenta de imputación"), QStringLiteral("Distribuidora Sur SA"),
           QStringLiteral("Total: "), QStringLiteral("Página N° 1")});
}

// The draft and the final book go through the preview's print. The final
// book's pages carry the folios its print took from the counter as it was
// sent: another desk's print while the preview was open moves them on. A
// queue that refuses the job gets the error instead, and the folios go back.
TEST_F(ServicioImpresion, ElBorradorYElLibroLleganYElFolioSigueSoloAUnaImpresionRecibida) {
    SembrarCompras();
    PonerFolio(9);
    Libro().FechaInicial(QStringLiteral("01/03/2024"));
    Libro().FechaFinal(QStringLiteral("31/03/2024"));
    Mostrar(1);
    {
        ui::Guion guion;
        guion.VistaPrevia(Imprimir).Responder(ui::vbNo);
        Libro().tlb_ButtonClick(3);
        EXPECT_EQ(guion.Pendientes(), 0);
    }
    Llego(ElTrabajo(), 1,
          {QStringLiteral("BORRADOR - sin valor como libro"), QStringLiteral("Comprobantes del 01/03/2024 al 31/03/2024"),
           QStringLiteral("FAC-A000100000010"), QStringLiteral("FAC-B000100000011")});

    Mostrar(3);
    {
        ui::Guion guion;
        guion.VistaPrevia([this](const ui::PedidoVistaPrevia& vista) {
            PonerFolio(12);  // another desk printed folios 10 to 12
            Imprimir(vista);
        });
        Libro().tlb_ButtonClick(3);
        EXPECT_EQ(guion.Pendientes(), 0);
        EXPECT_TRUE(guion.De(ui::Clase::Mensaje).empty());
    }
    Llego(ElTrabajo(), 1, {QStringLiteral("LIBRO IVA COMPRAS"), QStringLiteral("Período: 03-2024"), QStringLiteral("Folio N° 13"),
                           QStringLiteral("Total del período \\(2 comprobantes\\)")});
    EXPECT_EQ(Folio(), 13);

    ASSERT_TRUE(servicio->Rechazar());
    {
        ui::Guion guion;
        guion.VistaPrevia(Imprimir).Aceptar();
        Libro().tlb_ButtonClick(3);
        ASSERT_EQ(guion.De(ui::Clase::Mensaje).size(), 1u);
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Error de impresora"));
        // The printer and what its queue answered, in Spanish; never the
        // print service's own text.
        EXPECT_TRUE(guion.Ultimo().texto.startsWith(QStringLiteral("La impresora \"") + ServicioDeImpresion::Cola() +
                                                     QStringLiteral("\" no recibió la impresión: su cola no acepta trabajos. No se imprimió nada.")))
            << guion.Ultimo().texto.toStdString();
        EXPECT_FALSE(guion.Ultimo().texto.contains(QStringLiteral("accepting"))) << guion.Ultimo().texto.toStdString();
    }
    ASSERT_TRUE(servicio->Aceptar());
    EXPECT_EQ(Folio(), 13);
    EXPECT_EQ(servicio->Trabajos().size(), recibidos);
}

// The sworn statement prints straight on the printer chosen in the hub's
// set-up dialog, with the copies chosen there; so does the next printout.
TEST_F(ServicioImpresion, LaDeclaracionJuradaVaALaImpresoraElegidaConSusCopias) {
    SembrarCompras();
    prueba::ImpresoraGuardada impresora;
    OpcionDelHub(4);
    Hub().chkInformes[0]->setChecked(true);
    ui::Guion guion;
    guion.AceptarImpresora([](QPrinter& p) {
        EXPECT_EQ(p.printerName(), ServicioDeImpresion::Cola());
        p.setCopyCount(2);
    });
    Hub().Boton(3)->trigger();
    EXPECT_EQ(guion.Pendientes(), 0);
    const QString trabajo = ElTrabajo();
    Llego(trabajo, 1, {QStringLiteral("Acumulados Libro: I.V.A. Compras"), QStringLiteral("Totales Declaración Jurada Anual")});
    EXPECT_EQ(servicio->Copias(trabajo), 2);

    Hub().chkInformes[0]->setChecked(false);
    Hub().Boton(3)->trigger();
    EXPECT_EQ(servicio->Copias(ElTrabajo()), 2);
}

// A printer chosen in the set-up and then removed from the print service,
// which still runs: the box says it no longer exists and to choose another,
// nothing reaches any queue, and choosing another prints again.
TEST_F(ServicioImpresion, UnaImpresoraQuitadaDelServicioSePideElegirOtra) {
    const QString otra = QStringLiteral("Otra");
    ASSERT_TRUE(servicio->AgregarCola(otra)) << servicio->Registro().toStdString();
    SembrarCompras();
    prueba::ImpresoraGuardada impresora;
    OpcionDelHub(4);
    const auto elegir = [](const QString& cola) {
        Hub().chkInformes[0]->setChecked(true);
        ui::Guion guion;
        guion.AceptarImpresora([cola](QPrinter& p) { p.setPrinterName(cola); });
        Hub().Boton(3)->trigger();
        EXPECT_EQ(guion.Pendientes(), 0);
        EXPECT_TRUE(guion.De(ui::Clase::Mensaje).empty()) << guion.Ultimo().texto.toStdString();
        Hub().chkInformes[0]->setChecked(false);
    };
    elegir(otra);
    ASSERT_EQ(printer::Printer::Instance().DeviceName(), otra);
    ElTrabajo();

    ASSERT_TRUE(servicio->QuitarCola(otra)) << servicio->Registro().toStdString();
    {
        ui::Guion guion;
        guion.Aceptar();
        Hub().Boton(3)->trigger();
        ASSERT_EQ(guion.De(ui::Clase::Mensaje).size(), 1u);
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Impresora inexistente"));
        EXPECT_TRUE(guion.Ultimo().texto.startsWith(
            QStringLiteral("La impresora \"Otra\" ya no existe en el servicio de impresión: fue quitada o reemplazada. "
                           "Elija otra impresora con \"Configurar Impresora\". No se imprimió nada.")))
            << guion.Ultimo().texto.toStdString();
        EXPECT_FALSE(guion.Ultimo().texto.contains(QStringLiteral("no se pudo comunicar"))) << guion.Ultimo().texto.toStdString();
        EXPECT_FALSE(guion.Ultimo().texto.contains(QStringLiteral("encendida"))) << guion.Ultimo().texto.toStdString();
    }
    EXPECT_EQ(servicio->Trabajos().size(), recibidos);

    elegir(ServicioDeImpresion::Cola());
    Llego(ElTrabajo(), 1, {QStringLiteral("Totales Declaración Jurada Anual")});
}

TEST_F(ServicioImpresion, ElInformePorProvinciasLlegaALaCola) {
    SembrarCompras();
    OpcionDelHub(3);
    ui::Guion guion;
    Hub().Boton(3)->trigger();
    EXPECT_TRUE(guion.Mostrados().empty());
    Llego(ElTrabajo(), 1,
          {QStringLiteral("GASTOS POR PROVINCIA"), QStringLiteral("Empresa: Empresa de Prueba SA"), QStringLiteral("PROVINCIA: Buenos Aires"),
           QStringLiteral("PROVINCIA: Córdoba"), QStringLiteral("Página N° 1")});
}

// The hub's "Imprimir" on the totals by letter: the window's page, without the window.
TEST_F(ServicioImpresion, LosTotalesPorLetraDelHubLleganALaCola) {
    SembrarCompras();
    OpcionDelHub(11);
    ui::Guion guion;
    Hub().Boton(3)->trigger();
    EXPECT_TRUE(guion.Mostrados().empty());
    EXPECT_FALSE(ui::Ventana<qolta::frmTotalesXLetra>::Instancia().isVisible());
    Llego(ElTrabajo(), 1,
          {QStringLiteral("Totales de compras por letra de comprobante"), QStringLiteral("Empresa: Empresa de Prueba SA"),
           QStringLiteral("Total neto gravado: \\$ 400,00"), QStringLiteral("Total Factura A: \\$ 400,00"),
           QStringLiteral("Total IVA inscripto: \\$ 91,50")});
}

TEST_F(ServicioImpresion, ElListadoDeNumerosFaltantesLlegaALaCola) {
    for (const char* numero : {"A000100000001", "A000100000002", "A000100000005"})
        Ejecutar(QStringLiteral("INSERT INTO FacturasVentas (IdComprobante,Fecha,NroComprobante,IdCliente,Periodo) "
                                "VALUES (1,#2024/03/05#,'%1',7,'03-2024')")
                     .arg(QLatin1String(numero)));
    qolta::frmNroComprobante& f = ui::Ventana<qolta::frmNroComprobante>::Instancia();
    f.cboNumero->setCurrentIndex(f.cboNumero->findText(QStringLiteral("Factura")));
    ASSERT_EQ(f.cboNumero->currentText(), QStringLiteral("Factura"));
    f.txtNumero->setText(QStringLiteral("A"));
    ui::Guion guion;
    f.tlb_ButtonClick(qolta::frmNroComprobante::kBuscar);
    f.tlb_ButtonClick(qolta::frmNroComprobante::kImprimir);
    EXPECT_TRUE(guion.Mostrados().empty());
    Llego(ElTrabajo(), 1,
          {QStringLiteral("Listado de números faltantes"), QStringLiteral("Tipo comprobante: Factura"),
           QStringLiteral("Punto de venta: 0001\\s+Cantidad de números faltantes: 2"), QStringLiteral("\\n3\\n4\\n")});
}

TEST_F(ServicioImpresion, LaHojaDeGasoilLlegaALaCola) {
    ui::Ventana<qolta::frmPrincipal>::Instancia().tlb_ButtonClick(4);
    qolta::VentanaIVA* v = ui::Ventana<qolta::frmIvaCompras>::SiCargada();
    ASSERT_NE(v, nullptr);
    v->Mostrar();
    ASSERT_TRUE(QTest::qWaitForWindowActive(v));
    v->lstbar_ItemClick(6);
    auto* p = v->findChild<qolta::PanelGasoil*>(QStringLiteral("pnlGasoil"));
    ASSERT_NE(p, nullptr);
    prueba::EscribirEnCelda(*p->grdGasoil, 1, 1, QStringLiteral("A-0001"));
    prueba::EscribirEnCelda(*p->grdGasoil, 1, 2, QStringLiteral("1000"));
    ui::Guion guion;
    p->btnGasoil[2]->click();
    EXPECT_TRUE(guion.Mostrados().empty());
    Llego(ElTrabajo(), 1,
          {QStringLiteral("Listado Gasoil"), QStringLiteral("Valor Tasa: 0,15"), QStringLiteral("A-0001\\s+1000\\s+150\\n"),
           QStringLiteral("Total:150,00")});
}

}  // namespace
