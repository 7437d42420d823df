// The reports hub on a company made current in the main window (open period
// 03-2024): how each option sets the toolbar and the pickers, what each
// enabled button does for each option, what "Mostrar" hands the VAT book,
// the totals by letter printed from the hub, the period checks, and the hub's own template listings
// printed from the preview into a PDF, with their rows and totals, and their
// answer when the period has nothing to list.
#include "app/frmprincipal.h"
#include "books/frminformes.h"
#include "books/frmingbrutos.h"
#include "books/frmivaporcliente.h"
#include "books/frmlibroiva.h"
#include "books/frmtotalesxletra.h"
#include "grid/grilla.h"
#include "printer/printer.h"
#include "qolta/books/libro_prueba.h"
#include "report/reportengine.h"
#include "shell/variables.h"
#include "ui/dtpicker.h"
#include "ui/guion.h"
#include "ui/ventana.h"
#include "support/teclado.h"
#include "vouchers/frmnrocomprobante.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolBar>

using qolta::frmInformes;
using qolta::frmLibroIva;

namespace {

frmInformes& Hub() { return ui::Ventana<frmInformes>::Instancia(); }
using prueba::Libro;

QString ErrorLog() {
    QFile registro(qolta::CarpetaPrograma() + QStringLiteral("/Error.log"));
    if (!registro.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(registro.readAll());
}

// The one box a click showed: a notice with that text and title.
void UnAviso(const ui::Guion& g, const QString& texto, const QString& titulo) {
    ASSERT_EQ(g.Mostrados().size(), 1u);
    EXPECT_EQ(g.Mostrados()[0].texto, texto);
    EXPECT_EQ(g.Mostrados()[0].titulo, titulo);
    EXPECT_EQ(g.Mostrados()[0].icono, ui::vbInformation);
}

class Informes : public prueba::LibroIva {
protected:
    void TearDown() override {
        ui::Ventana<qolta::frmIngBrutos>::Descargar();
        ui::Ventana<qolta::frmIVAPorCliente>::Descargar();
        ui::Ventana<qolta::frmTotalesXLetra>::Descargar();
        LibroIva::TearDown();
    }
    // The book's fixture puts every template in the program folder.
    void Opcion(int indice) {
        ASSERT_TRUE(Hub().optInformes[indice]->isEnabled()) << indice;
        Hub().optInformes[indice]->click();
    }
    void Mostrar() { Hub().Boton(2)->trigger(); }
    void Imprimir() { Hub().Boton(3)->trigger(); }

    // The user prints the preview into a PDF file, then closes it.
    void ImprimirVistaPreviaEnPdf(ui::Guion& g) { g.VistaPrevia(prueba::ImprimirEnPdf(pdf)); }

    // Purchases of 03-2024 from both suppliers, one of 02-2024, and a sale.
    void SembrarComprobantes() {
        Sembrar("cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa)",
                {"'20','Percepción IIBB Córdoba','Compra',NULL", "'21','Percepción IVA','Compra',NULL",
                 "'22','Percepción IIBB Bs.As.','Compra',NULL"});
        Compra("10,1,#2024/03/05#,'A000100000010',5,0,12.5,'03-2024'");
        ImportesDeCompra({"1000,'1',210,0,'NG',10", "200,'7',21,0,'NG',10", "30.25,'20',0,0,'PER',10", "15,'21',0,0,'PIV',10"});
        Compra("11,3,#2024/03/10#,'A000100000011',5,0,0,'03-2024'");
        ImportesDeCompra({"-100,'1',-21,0,'NG',11", "-3.02,'20',0,0,'PER',11"});
        Compra("12,1,#2024/03/12#,'B000200000012',6,0,0,'03-2024'");
        ImportesDeCompra({"50,'8',0,0,'NG',12", "80,'4',0,0,'EX',12", "7.77,'22',0,0,'PER',12"});
        Compra("13,1,#2024/02/20#,'A000100000013',6,0,0,'02-2024'");
        ImportesDeCompra({"5000,'1',1050,0,'NG',13", "99.99,'20',0,0,'PER',13"});
        Venta("40,1,#2024/03/04#,'A000200000040',7,0,0,'03-2024'");
        ImportesDeVenta({"300,'5',63,0,'NG',40", "10,'12',2.7,0,'NG',40"});
    }

    ui::Guion guion;
    const QString pdf = carpeta.Ruta(QStringLiteral("listado.pdf"));
};

TEST_F(Informes, LaVentanaPrincipalLoAbreConLaEmpresaYSuPeriodo) {
    ui::Ventana<qolta::frmPrincipal>::Instancia().tlb_ButtonClick(5);
    frmInformes* f = ui::Ventana<frmInformes>::SiCargada();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Informes - Empresa: Empresa de Prueba SA"));
    EXPECT_EQ(f->Periodo(), QStringLiteral("03-2024"));
    // The pickers start on the open period's first and last day.
    EXPECT_EQ(f->FechaInicial().Date(), QDate(2024, 3, 1));
    EXPECT_EQ(f->FechaFinal().Date(), QDate(2024, 3, 31));
    EXPECT_EQ(f->dteInformes[0]->Text(), QStringLiteral("01/03/2024"));
    for (QRadioButton* opcion : f->optInformes) EXPECT_FALSE(opcion->isChecked());
    EXPECT_TRUE(f->Boton(2)->isEnabled());
    EXPECT_TRUE(f->Boton(3)->isEnabled());
    EXPECT_FALSE(f->chkInformes[0]->isChecked());
    EXPECT_TRUE(f->ImpresionEnMatricial());
    EXPECT_FALSE(f->chkInformes[2]->isChecked());
    EXPECT_EQ(f->FuenteInforme(), QString());
    EXPECT_TRUE(guion.Mostrados().empty());
}

// Each click after the one before it: "Mostrar", "Imprimir", each picker
// (enabled and its format) and "Discriminar el IVA". A button is enabled
// exactly when the option has that action, whatever was chosen before: after
// the sworn statement (no "Mostrar") the per-province reports and the ranking
// can be shown, and after the missing numbers or an export (no "Imprimir")
// the books can be printed.
TEST_F(Informes, CadaOpcionHabilitaSusBotonesSusFechasYElDiscriminado) {
    struct Caso {
        int opcion;
        bool mostrar, imprimir;
        const char* fecha0;  // nullptr: disabled (its format back at "dd/MM/yyyy")
        const char* fecha1;
        bool discriminar;
    };
    const Caso casos[] = {
        {0, true, true, "dd/MM/yyyy", "dd/MM/yyyy", true},
        {4, false, true, "yyyy", nullptr, false},
        {3, true, true, "MM/yyyy", "MM/yyyy", false},
        {4, false, true, "yyyy", nullptr, false},
        {13, true, true, "MM/yyyy", "MM/yyyy", false},
        {4, false, true, "yyyy", nullptr, false},
        {2, true, true, "MM/yyyy", "MM/yyyy", false},
        {1, true, true, "dd/MM/yyyy", "dd/MM/yyyy", true},
        {7, true, false, nullptr, nullptr, false},
        {5, true, true, nullptr, nullptr, true},
        {9, true, false, nullptr, nullptr, false},
        {6, true, true, nullptr, nullptr, true},
        {10, true, false, nullptr, nullptr, false},
        {14, true, true, nullptr, nullptr, false},
        {7, true, false, nullptr, nullptr, false},
        {16, true, true, nullptr, nullptr, false},
        {9, true, false, nullptr, nullptr, false},
        {8, true, true, nullptr, nullptr, false},
        {10, true, false, nullptr, nullptr, false},
        {11, true, true, nullptr, nullptr, false},
        {12, true, true, nullptr, nullptr, false},
        {15, true, true, nullptr, nullptr, false},
        {17, true, true, nullptr, nullptr, false},
    };
    frmInformes& f = Hub();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.opcion);
        f.optInformes_Click(c.opcion);
        EXPECT_EQ(f.Boton(2)->isEnabled(), c.mostrar);
        EXPECT_EQ(f.Boton(3)->isEnabled(), c.imprimir);
        const char* formatos[] = {c.fecha0, c.fecha1};
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(f.dteInformes[i]->isEnabled(), formatos[i] != nullptr) << i;
            EXPECT_EQ(f.dteInformes[i]->CustomFormat(), QString::fromLatin1(formatos[i] ? formatos[i] : "dd/MM/yyyy")) << i;
        }
        EXPECT_EQ(f.chkInformes[2]->isEnabled(), c.discriminar);
    }
    // Every option's window is in the program.
    for (int i = 0; i < frmInformes::kOpciones; ++i) EXPECT_TRUE(f.optInformes[i]->isEnabled()) << i;
    // A click on a button runs the same step.
    f.optInformes[0]->click();
    EXPECT_TRUE(f.dteInformes[0]->isEnabled());
    EXPECT_TRUE(f.chkInformes[2]->isEnabled());
    EXPECT_TRUE(guion.Mostrados().empty());
}

// "Mostrar" on a book option: the kind, the drafts' dates as "dd/mm/yyyy",
// the per-rate choice, the book filled and shown.
TEST_F(Informes, MostrarUnLibroLePasaElTipoLasFechasYElDiscriminado) {
    SembrarComprobantes();
    struct Caso {
        int opcion;
        bool discriminar;
        int tipo;
        const char* fechaInicial;  // what the book holds afterwards
        QList<long> comprobantes;  // the rows of its active grid
    };
    const Caso casos[] = {
        {6, false, 3, "", {10, 11, 12}},
        {0, true, 1, "06/03/2024", {11}},
        {1, false, 2, "06/03/2024", {}},
        {5, true, 4, "06/03/2024", {40}},  // the book keeps dates that the hub does not hand over
    };
    frmInformes& f = Hub();
    f.dteInformes[0]->SetValue(com::DateTime(QDate(2024, 3, 6)));
    f.dteInformes[1]->SetValue(com::DateTime(QDate(2024, 3, 11)));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.opcion);
        if (c.comprobantes.isEmpty()) guion.Aceptar();  // "Comprobantes inexistente"
        Opcion(c.opcion);
        f.chkInformes[2]->setChecked(c.discriminar);
        Mostrar();
        frmLibroIva& libro = Libro();
        EXPECT_EQ(libro.TipoDeInforme(), c.tipo);
        EXPECT_EQ(libro.FechaInicial(), QString::fromUtf8(c.fechaInicial));
        if (*c.fechaInicial) {
            EXPECT_EQ(libro.FechaFinal(), QStringLiteral("11/03/2024"));
        }
        EXPECT_EQ(libro.DiscriminarIVAenColumnas(), c.discriminar);
        EXPECT_TRUE(libro.isVisible());
        grid::Grilla& g = libro.GrillaActiva();
        QList<long> filas;
        for (int fila = 1; fila <= g.DataRowCount(); ++fila) filas << g.CellAt(fila, 1).Value().CLng();
        EXPECT_EQ(filas, c.comprobantes);
    }
    EXPECT_EQ(guion.Pendientes(), 0);
}

// Only the grid in front holds the book: shown with VAT by rate, the
// single-column grid behind it is left without rows, and shown again
// without, the per-rate grid. The user clicks the book, the box and the
// toolbar's "Mostrar".
namespace {
// A click on the mark of an option or a check box, where a user aims.
void ClicEnMarca(QAbstractButton* boton, QStyle::SubElement marca) {
    QStyleOptionButton opcion;
    opcion.initFrom(boton);
    QTest::mouseClick(boton, Qt::LeftButton, Qt::NoModifier, boton->style()->subElementRect(marca, &opcion, boton).center());
}
}  // namespace

TEST_F(Informes, LaGrillaDeAtrasDelLibroQuedaSinFilas) {
    SembrarComprobantes();
    frmInformes& f = Hub();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ClicEnMarca(f.optInformes[6], QStyle::SE_RadioButtonIndicator);
    ASSERT_TRUE(f.optInformes[6]->isChecked());
    QWidget* mostrar = f.tlb->widgetForAction(f.Boton(2));
    ASSERT_NE(mostrar, nullptr);
    for (const bool discriminar : {true, false, true}) {
        SCOPED_TRACE(discriminar);
        if (f.chkInformes[2]->isChecked() != discriminar) ClicEnMarca(f.chkInformes[2], QStyle::SE_CheckBoxIndicator);
        ASSERT_EQ(f.chkInformes[2]->isChecked(), discriminar);
        QTest::mouseClick(mostrar, Qt::LeftButton);
        frmLibroIva& libro = Libro();
        ASSERT_TRUE(libro.isVisible());
        EXPECT_EQ(libro.DiscriminarIVAenColumnas(), discriminar);
        EXPECT_EQ(libro.GrillaActiva().DataRowCount(), 3);
        EXPECT_EQ((discriminar ? libro.grdVisualizacion : libro.grdDiscriminado)->DataRowCount(), 0);
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }
    EXPECT_TRUE(guion.Mostrados().empty());
}

// "Ocultar columnas sin valores o con todos ceros" ticked stays ticked while
// the same book window shows another book: the columns hidden are those
// empty in the book on screen. The purchase book has an IB perception and no
// exempt amount, the sales book the other way round. The user clicks the
// hub's options, its "Mostrar" and the book's box.
TEST_F(Informes, LasColumnasOcultasSonLasVaciasDelLibroEnPantalla) {
    Compra("60,1,#2024/03/05#,'A000100000060',5,0,0,'03-2024'");
    ImportesDeCompra({"100,'1',21,0,'NG',60", "3,'1',0,0,'PER',60"});
    Venta("61,1,#2024/03/06#,'A000200000061',7,0,0,'03-2024'");
    ImportesDeVenta({"200,'5',42,0,'NG',61", "50,'6',0,0,'EX',61"});
    frmInformes& f = Hub();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QWidget* mostrar = f.tlb->widgetForAction(f.Boton(2));
    ASSERT_NE(mostrar, nullptr);
    const auto mostrarLibro = [&](int opcion) {
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        ClicEnMarca(f.optInformes[opcion], QStyle::SE_RadioButtonIndicator);
        ASSERT_TRUE(f.optInformes[opcion]->isChecked());
        QTest::mouseClick(mostrar, Qt::LeftButton);
        ASSERT_TRUE(Libro().isVisible());
    };
    const auto ocultas = [] {
        QStringList columnas;
        grid::Grilla& g = *Libro().grdVisualizacion;
        for (int col = 1; col <= g.DataColCount(); ++col)
            if (g.Columns().At(col).Hidden()) columnas << g.Columns().At(col).Caption();
        return columnas;
    };
    const QStringList exentoYPercepciones{"", "Exento", "Percep.IVA", "Retenc", "Imp.Interno"};
    const QStringList percepcionesSinIB{"", "Percep.IB", "Percep.IVA", "Retenc", "Imp.Interno"};

    mostrarLibro(6);  // "Libro de IVA Compras"
    frmLibroIva& libro = Libro();
    ClicEnMarca(libro.chk, QStyle::SE_CheckBoxIndicator);
    ASSERT_TRUE(libro.chk->isChecked());
    EXPECT_EQ(ocultas(), exentoYPercepciones);

    mostrarLibro(5);  // "Libro de IVA Ventas", in the same window
    ASSERT_EQ(&Libro(), &libro);
    EXPECT_TRUE(libro.chk->isChecked());
    ASSERT_EQ(libro.grdVisualizacion->DataRowCount(), 1);
    EXPECT_EQ(libro.grdVisualizacion->CellAt(1, 7).Value().CDbl(), 50.0);
    EXPECT_EQ(ocultas(), percepcionesSinIB);

    mostrarLibro(6);
    EXPECT_EQ(ocultas(), exentoYPercepciones);

    // Unticked, every column shows again.
    libro.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&libro));
    ClicEnMarca(libro.chk, QStyle::SE_CheckBoxIndicator);
    EXPECT_FALSE(libro.chk->isChecked());
    EXPECT_EQ(ocultas(), QStringList{""});
    EXPECT_TRUE(guion.Mostrados().empty());
}

// The dates typed into the pickers are the ones the book receives: a whole
// date typed over another after a click in it, also a day that the month
// shown lacks. "Mostrar" takes no focus from the picker; a date that does
// not exist stops it with a notice, the picker back at its date.
TEST_F(Informes, LasFechasTecleadasSonLasQueRecibeElLibro) {
    SembrarComprobantes();
    frmInformes& f = Hub();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    Opcion(0);
    f.dteInformes[1]->SetValue(com::DateTime(QDate(2026, 11, 30)));
    prueba::ClicEnCaracter(f.dteInformes[1], 1);
    ASSERT_TRUE(f.dteInformes[1]->hasFocus());
    prueba::Teclear(QStringLiteral("31122026"));
    Mostrar();
    EXPECT_TRUE(guion.Mostrados().empty());
    EXPECT_EQ(Libro().FechaInicial(), QStringLiteral("01/03/2024"));
    EXPECT_EQ(Libro().FechaFinal(), QStringLiteral("31/12/2026"));

    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    prueba::ClicEnCaracter(f.dteInformes[1], 4);
    prueba::Teclear(QStringLiteral("31/11/2026"));
    guion.Aceptar();
    Mostrar();
    UnAviso(guion, QStringLiteral("La fecha ingresada no existe.") + ui::vbCrLf + QStringLiteral("Por favor ingrese nuevamente la fecha."),
            QStringLiteral("Fecha incorrecta"));
    EXPECT_EQ(f.dteInformes[1]->Text(), QStringLiteral("31/12/2026"));
    EXPECT_EQ(Libro().FechaFinal(), QStringLiteral("31/12/2026"));
}

// "Imprimir" on a book prints it through the book's own preview without
// showing the book window.
TEST_F(Informes, ImprimirUnLibroLoPasaALaVistaPreviaSinMostrarlo) {
    SembrarComprobantes();
    Opcion(6);
    guion.VistaPrevia([](const ui::PedidoVistaPrevia&) {});  // closed without printing: no folio question
    Imprimir();
    ASSERT_EQ(guion.De(ui::Clase::VistaPrevia).size(), 1u);
    EXPECT_EQ(guion.De(ui::Clase::VistaPrevia)[0].titulo, QStringLiteral("Libro IVA Compras"));
    EXPECT_EQ(Libro().TipoDeInforme(), 3);
    EXPECT_FALSE(Libro().isVisible());
    EXPECT_EQ(guion.Pendientes(), 0);
}

TEST_F(Informes, SinPeriodoAvisaParaCualquierOpcionYNoHaceNadaMas) {
    frmInformes& f = Hub();
    // No option first: a chosen option cannot be unchosen.
    for (int opcion : {-1, 0, 6, 13, 14, 16}) {
        if (opcion >= 0) Opcion(opcion);
        for (const char* periodo : {""}) {
            for (int boton : {2, 3}) {
                SCOPED_TRACE(testing::Message() << '"' << periodo << "\" " << opcion << " " << boton);
                f.txtInformes->setText(QString::fromUtf8(periodo));
                f.chkInformes[0]->setChecked(true);  // not even the printer set-up
                ui::Guion g;
                g.Aceptar();
                f.tlb_ButtonClick(boton);
                UnAviso(g, QStringLiteral("Ingrese el período del cual desea consultar los datos"), QStringLiteral("Período inexistente"));
            }
        }
    }
    EXPECT_EQ(ui::Ventana<frmLibroIva>::SiCargada(), nullptr);
    // Blanks are a period, if not a good one: the option runs with it.
    Opcion(14);
    f.txtInformes->setText(QStringLiteral("   "));
    f.chkInformes[0]->setChecked(false);
    ui::Guion g;
    g.Aceptar();
    f.tlb_ButtonClick(2);
    ASSERT_EQ(g.Mostrados().size(), 1u);
    EXPECT_NE(g.Ultimo().titulo, QStringLiteral("Período inexistente"));
    EXPECT_TRUE(ErrorLog().contains(QStringLiteral("\"frmImformes-btnInformes_Click\""))) << ErrorLog().toStdString();
}

TEST_F(Informes, SinOpcionSoloSeConfiguraLaImpresoraYCancelarlaNoImprimeNada) {
    SembrarComprobantes();
    frmInformes& f = Hub();
    Mostrar();
    Imprimir();
    EXPECT_TRUE(guion.Mostrados().empty());

    f.chkInformes[0]->setChecked(true);
    guion.AceptarImpresora();
    Imprimir();
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Mostrados()[0].clase, ui::Clase::Impresora);

    // A cancelled set-up ends the click quietly; the shared dialog is left
    // as the other windows expect it.
    Opcion(14);
    guion.CancelarImpresora();
    Imprimir();
    EXPECT_EQ(guion.Mostrados().size(), 2u);
    EXPECT_EQ(guion.Ultimo().clase, ui::Clase::Impresora);
    EXPECT_FALSE(ui::Ventana<qolta::frmPrincipal>::Instancia().cmdImportar().CancelError());
    EXPECT_EQ(ErrorLog(), QString());
}

// What the user chose in "Configurar Impresora" is where the printouts go
// from then on: a file chosen in the set-up dialog gets the sworn statement,
// on the paper and in the orientation chosen, and the next printout, asked
// for without the set-up, goes there too.
TEST_F(Informes, LaImpresoraElegidaEsLaDeLasImpresionesQueSiguen) {
    SembrarComprobantes();
    prueba::ImpresoraGuardada impresora;
    const QString elegido = carpeta.Ruta(QStringLiteral("elegido.pdf"));
    frmInformes& f = Hub();
    f.chkInformes[0]->setChecked(true);
    Opcion(4);
    guion.AceptarImpresora([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(elegido);
        p.setPageSize(QPageSize(QPageSize::Legal));
        p.setPageOrientation(QPageLayout::Landscape);
    });
    Imprimir();
    EXPECT_EQ(guion.Pendientes(), 0);
    EXPECT_EQ(prueba::PaginasDePdf(elegido), 1);
    EXPECT_EQ(prueba::TamanoDePdf(elegido), QStringLiteral("1008 x 612"));  // legal, landscape
    EXPECT_TRUE(prueba::TextoDePdf(elegido).contains(QStringLiteral("Totales Declaración Jurada Anual")));

    QFile::remove(elegido);
    f.chkInformes[0]->setChecked(false);
    Opcion(16);
    guion.VistaPrevia([](const ui::PedidoVistaPrevia& vista) { vista.imprimir(); });
    Imprimir();
    EXPECT_EQ(guion.Pendientes(), 0);
    EXPECT_EQ(prueba::PaginasDePdf(elegido), 1);
    EXPECT_TRUE(prueba::TextoDePdf(elegido).contains(QStringLiteral("Total de neto gravado e IVA de compras por tasa de IVA")));
    EXPECT_EQ(ErrorLog(), QString());
}

// The rows and totals that an accountant checks on each listing, printed
// from the preview; the figures agree with the VAT book of the same data.
TEST_F(Informes, CadaListadoImprimeSusFilasYTotalesConLaEmpresaYElPeriodo) {
    SembrarComprobantes();
    const QString cuit = ui::Ventana<qolta::frmPrincipal>::Instancia().CuitEmpresa();
    struct Caso {
        int opcion;
        int boton;
        const char* titulo;  // of the preview
        QStringList patrones;
        QStringList ausentes = {};
    };
    const Caso casos[] = {
        {13, 2, "Ranking de proveedores",
         {"Ranking de proveedores", "Compras de los períodos 02/2024 a 03/2024",
          "Proveedor\\s+CUIT\\s+Comprob.\\s+Neto gravado\\s+IVA\\s+Total",
          // Juan Pérez first: his February purchase puts him ahead.
          "Juan Pérez\\s+2\\s+5.050,00\\s+1.050,00\\s+6.287,76\\n[\\s\\S]*Distribuidora Sur SA\\s+30-71234567-8\\s+2\\s+"
          "1.100,00\\s+210,00\\s+1.364,73",
          "Total \\(2 proveedores\\)\\s+4\\s+6.150,00\\s+1.260,00\\s+7.652,49"}},
        {14, 3, "Listado de percepciones de ingresos brutos",
         {"Listado de percepciones de ingresos brutos", "Percepciones sufridas en compras - Período: 03-2024",
          "Cuenta: Percepción IIBB Bs.As.\\s*\\n\\s*12/03/2024\\s+B000200000012\\s+Juan Pérez\\s+7,77",
          "Total Percepción IIBB Bs.As.\\s+7,77[\\s\\S]*Cuenta: Percepción IIBB Córdoba",
          "05/03/2024\\s+A000100000010\\s+Distribuidora Sur SA\\s+30-71234567-8\\s+30,25",
          "10/03/2024\\s+A000100000011\\s+Distribuidora Sur SA\\s+30-71234567-8\\s+-3,02",
          "Total Percepción IIBB Córdoba\\s+27,23", "Total de percepciones de ingresos brutos\\s+35,00"},
         {"99,99", "A000100000013"}},
        {15, 2, "Listado de percepciones de IVA",
         {"Listado de percepciones de IVA", "Período: 03-2024", "Cuenta: Percepción IVA",
          "05/03/2024\\s+A000100000010\\s+Distribuidora Sur SA\\s+30-71234567-8\\s+15,00", "Cuenta: Sin cuenta",
          "05/03/2024\\s+A000100000010\\s+Distribuidora Sur SA\\s+30-71234567-8\\s+12,50",
          "Total de percepciones de IVA\\s+27,50"}},
        {16, 2, "Compras por tasa de IVA",
         {"Total de neto gravado e IVA de compras por tasa de IVA", "Período: 03-2024",
          "Alícuota %\\s+Neto gravado\\s+IVA\\s+Total", "21,00\\s+900,00\\s+189,00\\s+1.089,00\\n",
          "10,50\\s+200,00\\s+21,00\\s+221,00\\n", "Sin tasa\\s+50,00\\s+0,00\\s+50,00\\n",
          "Total del período\\s+1.150,00\\s+210,00\\s+1.360,00"}},
        {17, 3, "Ventas por tasa de IVA",
         {"Total de neto gravado e IVA de ventas por tasa de IVA", "27,00\\s+10,00\\s+2,70\\s+12,70\\n[\\s\\S]*21,00\\s+300,00\\s+63,00\\s+363,00",
          "Total del período\\s+310,00\\s+65,70\\s+375,70"}},
    };
    frmInformes& f = Hub();
    f.dteInformes[0]->SetValue(com::DateTime(QDate(2024, 2, 15)));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.opcion);
        QFile::remove(pdf);
        Opcion(c.opcion);
        ui::Guion g;
        ImprimirVistaPreviaEnPdf(g);
        f.tlb_ButtonClick(c.boton);
        ASSERT_EQ(g.Mostrados().size(), 1u);
        EXPECT_EQ(g.Ultimo().clase, ui::Clase::VistaPrevia);
        EXPECT_EQ(g.Ultimo().texto, QString::fromUtf8(c.titulo));
        const QString texto = prueba::TextoDePdf(pdf);
        QStringList patrones = c.patrones;
        patrones << QStringLiteral("Empresa de Prueba SA") << QStringLiteral("Página N° 1");
        // The perceptions read the company from the master database; the
        // others get its name alone.
        const bool conCuit = c.opcion == 14 || c.opcion == 15;
        if (conCuit) patrones << QStringLiteral("CUIT: ") + cuit;
        for (const QString& patron : patrones)
            EXPECT_TRUE(texto.contains(QRegularExpression(patron))) << patron.toStdString() << "\n" << texto.toStdString();
        for (const QString& ausente : c.ausentes) EXPECT_FALSE(texto.contains(ausente)) << ausente.toStdString();
        if (!conCuit) EXPECT_FALSE(texto.contains(QStringLiteral("CUIT: "))) << texto.toStdString();
    }
    EXPECT_EQ(ErrorLog(), QString());
}

// A period, or a range, with nothing to list; a period text that tries to be
// SQL is a value that matches nothing.
// A template without rows goes to the error reporter, which logs it with
// the hub's tag and says there is nothing to print (no program fault); no
// preview is shown.
TEST_F(Informes, UnListadoSinFilasVaAlReporteroConLaEtiquetaDelHub) {
    SembrarComprobantes();
    struct Caso {
        int opcion;
        const char* periodo;
    };
    const Caso casos[] = {
        {13, "03-2024"}, {14, "04-2024"}, {15, "04-2024"}, {16, "04-2024"}, {17, "02-2024"},
        {14, "03-2024' OR 'x'='x"}, {15, "03-2024' OR 'x'='x"},
    };
    frmInformes& f = Hub();
    // The ranking's months: 2020.
    f.dteInformes[0]->SetValue(com::DateTime(QDate(2020, 1, 1)));
    f.dteInformes[1]->SetValue(com::DateTime(QDate(2020, 12, 31)));
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.opcion << " " << c.periodo);
        Opcion(c.opcion);
        f.txtInformes->setText(QString::fromUtf8(c.periodo));
        ui::Guion g;
        g.Aceptar();
        Mostrar();
        ASSERT_EQ(g.Mostrados().size(), 1u);
        EXPECT_NE(g.Ultimo().clase, ui::Clase::VistaPrevia);
        EXPECT_EQ(g.Ultimo().texto, QStringLiteral("No hay datos para imprimir en el informe."));
        EXPECT_EQ(g.Ultimo().titulo, QStringLiteral("Imprimir informe"));
    }
    const QStringList lineas = ErrorLog().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(std::size_t(lineas.size()), std::size(casos));
    for (const QString& linea : lineas) {
        EXPECT_TRUE(linea.contains(QStringLiteral("\"frmImformes-btnInformes_Click\""))) << linea.toStdString();
        EXPECT_TRUE(linea.contains(QString::number(std::int32_t(0x8000FFFFu)))) << linea.toStdString();
    }
}

// The per-rate listings take the period as a month "mm-yyyy": other ways of
// writing one are read as that month; a text that names none is refused.
// The ranking runs on whatever months the pickers show: backwards, it lists
// nothing, which the error reporter says with the hub's tag.
TEST_F(Informes, ElPeriodoDeLosTotalesPorTasaYElIntervaloDelRanking) {
    SembrarComprobantes();
    struct Caso {
        int opcion;
        const char* periodo;
        const char* leido;  // nullptr: refused
    };
    const Caso casos[] = {
        {16, "03-2024", "03-2024"}, {16, "3-2024", "03-2024"},   {17, "15/03/2024", "03-2024"},
        {16, "13-2024", nullptr},   {17, "marzo 2024", nullptr}, {16, "%-2024", nullptr},
        {16, "03-2024' OR 'x'='x", nullptr},
    };
    frmInformes& f = Hub();
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.opcion << " " << c.periodo);
        Opcion(c.opcion);
        f.txtInformes->setText(QString::fromUtf8(c.periodo));
        ui::Guion g;
        if (c.leido) {
            g.VistaPrevia();
        } else {
            g.Aceptar();
        }
        Mostrar();
        ASSERT_EQ(g.Mostrados().size(), 1u);
        if (c.leido) {
            const QStringList textos = ui::Ventana<qolta::frmPrincipal>::Instancia().reporte().LastDocument().pages.at(0).Texts();
            EXPECT_TRUE(textos.contains(QStringLiteral("Período: ") + QLatin1String(c.leido))) << textos.join('|').toStdString();
        } else {
            UnAviso(g, QStringLiteral("El período ingresado no es un mes válido.\r\nIngréselo como mm-aaaa, por ejemplo 03-2024."),
                    QStringLiteral("Período incorrecto"));
        }
    }

    Opcion(13);
    f.txtInformes->setText(QStringLiteral("03-2024"));
    f.dteInformes[0]->SetValue(com::DateTime(QDate(2024, 4, 1)));
    f.dteInformes[1]->SetValue(com::DateTime(QDate(2024, 3, 31)));
    ui::Guion g;
    g.Aceptar();
    Mostrar();
    ASSERT_EQ(g.Mostrados().size(), 1u);
    EXPECT_NE(g.Ultimo().clase, ui::Clase::VistaPrevia);
    const QString log = ErrorLog();
    EXPECT_TRUE(log.contains(QStringLiteral("\"frmImformes-btnInformes_Click\""))) << log.toStdString();
    EXPECT_TRUE(log.contains(QString::number(std::int32_t(0x8000FFFFu)))) << log.toStdString();
    // The same month at both ends lists it.
    f.dteInformes[0]->SetValue(com::DateTime(QDate(2024, 3, 31)));
    g.VistaPrevia();
    Mostrar();
    EXPECT_EQ(g.Ultimo().clase, ui::Clase::VistaPrevia);
}

TEST_F(Informes, UnaPlantillaQueFaltaVaAlReporteroConLaEtiquetaDelPanel) {
    SembrarComprobantes();
    ASSERT_TRUE(QFile::remove(qolta::CarpetaPrograma() + QStringLiteral("/reportes/percepcionesIVA.rep")));
    Opcion(15);
    guion.Aceptar();
    Mostrar();
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_NE(guion.Mostrados()[0].clase, ui::Clase::VistaPrevia);
    EXPECT_TRUE(ErrorLog().contains(QStringLiteral("\"frmImformes-btnInformes_Click\""))) << ErrorLog().toStdString();
}

// The missing numbers print from their own window: while the option is
// chosen the hub's "Imprimir" stays disabled, also once the window closed.
TEST_F(Informes, FaltantesSeAbreModalYImprimirSigueDeshabilitado) {
    Opcion(7);
    EXPECT_FALSE(Hub().Boton(3)->isEnabled());
    guion.Modal([](QWidget& ventana) {
        EXPECT_EQ(ventana.objectName(), QStringLiteral("frmNroComprobante"));
        static_cast<ui::Formulario&>(ventana).Descargar();
    });
    Mostrar();
    EXPECT_EQ(guion.Pendientes(), 0);
    EXPECT_TRUE(Hub().optInformes[7]->isChecked());
    EXPECT_FALSE(Hub().Boton(3)->isEnabled());
    Opcion(6);
    EXPECT_TRUE(Hub().Boton(3)->isEnabled());
}

// Every option clicked as a user does, then each toolbar action: an enabled
// button does something the user sees (a window shown, a modal window, a
// preview, a page printed), and "Imprimir" shows no window; a button that
// would do nothing is disabled.
TEST_F(Informes, CadaBotonHabilitadoHaceAlgoVisibleEnCadaOpcion) {
    SembrarComprobantes();
    // The per-province reports need the counterparts' provinces.
    Ejecutar(QStringLiteral("UPDATE Proveedores SET IdProvincia = 2"));
    Ejecutar(QStringLiteral("UPDATE Clientes SET IdProvincia = 6"));
    enum class Efecto { Deshabilitado, Ventana, Modal, VistaPrevia, Impreso };
    struct Caso {
        int opcion;
        Efecto mostrar;
        const char* ventana;  // the window "Mostrar" shows
        Efecto imprimir;
    };
    const Caso casos[] = {
        {0, Efecto::Ventana, "frmLibroIva", Efecto::VistaPrevia},
        {1, Efecto::Ventana, "frmLibroIva", Efecto::VistaPrevia},
        {2, Efecto::Ventana, "frmIngBrutos", Efecto::Impreso},
        {3, Efecto::Ventana, "frmIngBrutos", Efecto::Impreso},
        {4, Efecto::Deshabilitado, nullptr, Efecto::Impreso},
        {5, Efecto::Ventana, "frmLibroIva", Efecto::VistaPrevia},
        {6, Efecto::Ventana, "frmLibroIva", Efecto::VistaPrevia},
        {7, Efecto::Modal, "frmNroComprobante", Efecto::Deshabilitado},
        {8, Efecto::Ventana, "frmIVAPorCliente", Efecto::Impreso},
        {9, Efecto::Modal, "frmExportCiti", Efecto::Deshabilitado},
        {10, Efecto::Modal, "frmExportPercep", Efecto::Deshabilitado},
        {11, Efecto::Ventana, "frmTotalesXLetra", Efecto::Impreso},
        {12, Efecto::Ventana, "frmTotalesXLetra", Efecto::Impreso},
        {13, Efecto::VistaPrevia, nullptr, Efecto::VistaPrevia},
        {14, Efecto::VistaPrevia, nullptr, Efecto::VistaPrevia},
        {15, Efecto::VistaPrevia, nullptr, Efecto::VistaPrevia},
        {16, Efecto::VistaPrevia, nullptr, Efecto::VistaPrevia},
        {17, Efecto::VistaPrevia, nullptr, Efecto::VistaPrevia},
    };
    printer::Printer::Instance().SetDestinationPdf(pdf);
    frmInformes& f = Hub();
    f.Mostrar();
    const auto visibles = [&f] {
        QStringList nombres;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &f && w->isVisible() && !w->objectName().isEmpty()) nombres << w->objectName();
        return nombres;
    };
    const QStringList antes = visibles();
    for (const Caso& c : casos) {
        for (const int boton : {2, 3}) {
            const Efecto efecto = boton == 2 ? c.mostrar : c.imprimir;
            SCOPED_TRACE(testing::Message() << "opción " << c.opcion << (boton == 2 ? " Mostrar" : " Imprimir"));
            f.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            ClicEnMarca(f.optInformes[c.opcion], QStyle::SE_RadioButtonIndicator);
            ASSERT_TRUE(f.optInformes[c.opcion]->isChecked());
            if (efecto == Efecto::Deshabilitado) {
                EXPECT_FALSE(f.Boton(boton)->isEnabled());
                continue;
            }
            ASSERT_TRUE(f.Boton(boton)->isEnabled());
            QFile::remove(pdf);
            ui::Guion g;
            if (efecto == Efecto::Modal) g.Modal([](QWidget& v) { static_cast<ui::Formulario&>(v).Descargar(); });
            if (efecto == Efecto::VistaPrevia) g.VistaPrevia();
            QTest::mouseClick(f.tlb->widgetForAction(f.Boton(boton)), Qt::LeftButton);
            EXPECT_EQ(g.Pendientes(), 0);
            const QStringList ahora = visibles();
            if (efecto == Efecto::Ventana) {
                EXPECT_EQ(ahora, antes + QStringList{QString::fromLatin1(c.ventana)});
            } else {
                EXPECT_EQ(ahora, antes);
            }
            if (efecto == Efecto::Modal) {
                ASSERT_EQ(g.Mostrados().size(), 1u);
                EXPECT_EQ(g.Ultimo().texto, QString::fromLatin1(c.ventana));
            } else if (efecto == Efecto::VistaPrevia) {
                ASSERT_EQ(g.Mostrados().size(), 1u);
                EXPECT_GE(g.Ultimo().paginas, 1);
            } else {
                EXPECT_TRUE(g.Mostrados().empty()) << ui::Describir(g.Ultimo()).toStdString();
            }
            if (efecto == Efecto::Impreso) {
                EXPECT_GE(prueba::PaginasDePdf(pdf), 1);
            } else {
                EXPECT_FALSE(QFile::exists(pdf));
            }
            // What a "Mostrar" showed is closed again.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* ventana = qobject_cast<ui::Formulario*>(w); ventana && w != &f && w->isVisible() && !antes.contains(w->objectName()))
                    ventana->Descargar();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    EXPECT_EQ(ErrorLog(), QString());
}

// "Imprimir" on the totals by letter prints the window's page without
// showing the window, for the book of the option and the period of the box;
// a period without net taxed amounts has nothing to print and says so.
TEST_F(Informes, ImprimirLosTotalesPorLetraImprimeSinMostrarLaVentana) {
    SembrarComprobantes();
    printer::Printer::Instance().SetDestinationPdf(pdf);
    frmInformes& f = Hub();
    f.Mostrar();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QWidget* imprimir = f.tlb->widgetForAction(f.Boton(3));
    struct Caso {
        int opcion;
        const char* periodo;
        QStringList lineas;  // in order; none: nothing to print
    };
    const Caso casos[] = {
        {11, "03-2024",
         {"Totales de compras por letra de comprobante", "Empresa: Empresa de Prueba SA", "Período: 03-2024",
          "Total neto gravado: $ 1.150,00", "Total Factura A: $ 1.100,00", "Total Factura B: $ 50,00", "Total IVA inscripto: $ 210,00",
          "Total Factura A: $ 210,00", "Total Factura B: $ 0,00"}},
        {12, "03-2024",
         {"Totales de ventas por letra de comprobante", "Período: 03-2024", "Total neto gravado: $ 310,00", "Total Factura A: $ 310,00",
          "Total IVA inscripto: $ 65,70", "Total Factura A: $ 65,70"}},
        {11, "02-2024", {"Totales de compras por letra de comprobante", "Período: 02-2024", "Total neto gravado: $ 5.000,00"}},
        {12, "04-2024", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.opcion << " " << c.periodo);
        QFile::remove(pdf);
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        ClicEnMarca(f.optInformes[c.opcion], QStyle::SE_RadioButtonIndicator);
        f.txtInformes->setFocus();
        f.txtInformes->selectAll();
        prueba::Teclear(QString::fromLatin1(c.periodo));
        ui::Guion g;
        if (c.lineas.isEmpty()) g.Aceptar();
        QTest::mouseClick(imprimir, Qt::LeftButton);
        EXPECT_FALSE(ui::Ventana<qolta::frmTotalesXLetra>::Instancia().isVisible());
        if (c.lineas.isEmpty()) {
            UnAviso(g, QStringLiteral("No hay datos para imprimir en el informe."), QStringLiteral("Imprimir informe"));
            EXPECT_FALSE(QFile::exists(pdf));
            continue;
        }
        EXPECT_TRUE(g.Mostrados().empty()) << ui::Describir(g.Ultimo()).toStdString();
        ASSERT_EQ(prueba::PaginasDePdf(pdf), 1);
        const QString texto = prueba::TextoDePdf(pdf);
        qsizetype desde = 0;
        for (const QString& linea : c.lineas) {
            const qsizetype en = texto.indexOf(linea, desde);
            EXPECT_GE(en, 0) << linea.toStdString() << "\n" << texto.toStdString();
            if (en >= 0) desde = en;
        }
    }
    EXPECT_EQ(ErrorLog(), QString());
}

TEST_F(Informes, AyudaConElBotonOConF1YSalirDejaAbiertoLoQueAbrio) {
    SembrarComprobantes();
    ui::SetCarpetaAyuda(QStringLiteral(QOLTA_AYUDA_DIR));
    frmInformes& f = Hub();
    f.Mostrar();
    f.Boton(4)->trigger();
    f.txtInformes->setFocus();
    QTest::keyClick(f.txtInformes, Qt::Key_F1);
    const std::vector<ui::Mostrado> ayudas = guion.De(ui::Clase::Ayuda);
    ASSERT_EQ(ayudas.size(), 2u);
    for (const ui::Mostrado& ayuda : ayudas) EXPECT_EQ(ayuda.texto, QStringLiteral("informes.html"));
    ui::SetCarpetaAyuda(QString());

    Opcion(6);
    Mostrar();
    f.Boton(5)->trigger();
    EXPECT_EQ(ui::Ventana<frmInformes>::SiCargada(), nullptr);
    ASSERT_NE(ui::Ventana<frmLibroIva>::SiCargada(), nullptr);
    EXPECT_TRUE(Libro().isVisible());
}

}  // namespace
