// The sales of a period by the customers' VAT category and the net taxed and
// VAT totals by voucher letter, both opened from the reports hub: the grid's
// groups and footers, the runs of letters, the sums to the cent, the period
// reaching SQL as a quoted value, and the text of each printout.
#include "books/frminformes.h"
#include "books/frmivaporcliente.h"
#include "books/frmtotalesxletra.h"
#include "grid/grilla.h"
#include "printer/printer.h"
#include "qolta/books/libro_prueba.h"
#include "support/fixtures.h"
#include "ui/guion.h"
#include "ui/ventana.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <vector>

using qolta::frmInformes;
using qolta::frmIVAPorCliente;
using qolta::frmTotalesXLetra;

namespace {

frmInformes& Hub() { return ui::Ventana<frmInformes>::Instancia(); }

// Every body row of a grid, its data columns' texts joined by "|".
QStringList Filas(grid::Grilla& g) {
    QStringList filas;
    for (int fila = 1; fila < g.RowCount(); ++fila) {
        QStringList celdas;
        for (int col = 1; col <= g.DataColCount(); ++col) celdas << g.CellAt(fila, col).Text();
        filas << celdas.join(QLatin1Char('|'));
    }
    return filas;
}

class CategoriasYLetras : public prueba::LibroIva {
protected:
    void TearDown() override {
        ui::Ventana<frmIVAPorCliente>::Descargar();
        ui::Ventana<frmTotalesXLetra>::Descargar();
        LibroIva::TearDown();
    }

    // The hub's option with "Mostrar" (2) or "Imprimir" (3), the period box as given.
    void Pedir(int opcion, int boton, const QString& periodo = QStringLiteral("03-2024")) {
        Hub().txtInformes->setText(periodo);
        ASSERT_TRUE(Hub().optInformes[opcion]->isEnabled()) << opcion;
        Hub().optInformes[opcion]->click();
        Hub().Boton(boton)->trigger();
    }

    // Customers of two categories and one whose position has no category;
    // sales of 03-2024 on two accounts, a credit note, an exempt row and a
    // sale of another period.
    void SembrarVentas() {
        Sembrar("Clientes (idcliente,razonsocial,CUIT,PosicionIVA)",
                {"8,'Estudio Gómez','30712345678',4", "9,'Sin Categoría','',99"});
        Sembrar("cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa)", {"'13','Ventas al 21','Venta',1"});
        Venta("1,1,#2024/03/02#,'A000100000001',8,0,0,'03-2024'");
        ImportesDeVenta({"1000.1,'13',210.02,0,'NG',1", "500,'12',135,0,'NG',1"});
        Venta("2,3,#2024/03/03#,'A000100000002',8,0,0,'03-2024'");
        ImportesDeVenta({"-100.05,'13',-21.01,0,'NG',2"});
        Venta("3,1,#2024/03/04#,'B000100000003',7,0,0,'03-2024'");
        ImportesDeVenta({"200.33,'13',42.07,0,'NG',3", "50,'13',0,0,'EX',3"});
        Venta("4,1,#2024/03/05#,'B000100000004',9,0,0,'03-2024'");
        ImportesDeVenta({"999,'13',209.79,0,'NG',4"});
        Venta("6,1,#2024/02/06#,'A000100000006',8,0,0,'02-2024'");
        ImportesDeVenta({"5000,'13',1050,0,'NG',6"});
    }

    prueba::Carpeta carpeta;
    const QString pdf = carpeta.Ruta(QStringLiteral("impresion.pdf"));
};

// One header and one footer per category, the accounts inside it; a credit
// note reduces its category; each row's total is net plus VAT.
TEST_F(CategoriasYLetras, VentasAgrupadasPorCategoriaConSusPies) {
    SembrarVentas();
    ui::Guion guion;
    Pedir(8, 2);
    EXPECT_TRUE(guion.Mostrados().empty());
    frmIVAPorCliente& v = ui::Ventana<frmIVAPorCliente>::Instancia();
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Ventas por responsabilidad de los clientes"));
    EXPECT_EQ(v.lblIVA[0]->text(), QStringLiteral("Empresa de Prueba SA"));
    EXPECT_EQ(v.lblIVA[1]->text(), QStringLiteral("03-2024"));
    EXPECT_EQ(Filas(*v.grdIVA), QStringList({
                                    "Consumidor Final||||",
                                    "Consumidor Final|Ventas al 21|$ 250,33|$ 42,07|$ 292,40",
                                    "Total NG: $ 250,33 Total IVA Inscripto: $ 42,07||||",
                                    "Responsable Inscripto||||",
                                    "Responsable Inscripto|Ventas al 21|$ 900,05|$ 189,01|$ 1.089,06",
                                    "Responsable Inscripto|Ventas al 27|$ 500,00|$ 135,00|$ 635,00",
                                    "Total NG: $ 1.400,05 Total IVA Inscripto: $ 324,01||||",
                                }));
    EXPECT_TRUE(v.grdIVA->Columns().At(QStringLiteral("Responsabilidad")).Hidden());
}

// A period without sales, after one with sales, and a period text that tries
// to widen the condition: the notice, and an empty grid.
TEST_F(CategoriasYLetras, PeriodoSinVentasDejaLaGrillaVacia) {
    SembrarVentas();
    for (const char* periodo : {"04-2024", "03-2024' OR ''='", "%-2024"}) {
        SCOPED_TRACE(periodo);
        {
            ui::Guion guion;
            Pedir(8, 2);
        }
        ui::Guion guion;
        guion.Aceptar();
        Pedir(8, 2, QString::fromUtf8(periodo));
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Mostrados()[0].texto, QStringLiteral("No se han encontrado datos para visualizar en la grilla."));
        EXPECT_EQ(guion.Mostrados()[0].titulo, QStringLiteral("Sin registros a visualizar"));
        EXPECT_EQ(ui::Ventana<frmIVAPorCliente>::Instancia().grdIVA->DataRowCount(), 0);
    }
}

// "Imprimir" in the hub prints the grid without showing the window.
TEST_F(CategoriasYLetras, ImpresionDeCategoriasDesdeElHub) {
    SembrarVentas();
    printer::Printer::Instance().SetDestinationPdf(pdf);
    ui::Guion guion;
    Pedir(8, 3);
    EXPECT_TRUE(guion.Mostrados().empty());
    EXPECT_FALSE(ui::Ventana<frmIVAPorCliente>::Instancia().isVisible());
    const QString texto = prueba::TextoDePdf(pdf);
    for (const char* esperado :
         {"Ventas por responsabilidad de los clientes", "Empresa: Empresa de Prueba SA", "Periodo: 03-2024", "Imputación",
          "Total NG", "Responsable Inscripto", "Ventas al 27", "$ 1.089,06", "Total NG: $ 1.400,05 Total IVA Inscripto: $ 324,01",
          "Total NG: $ 250,33 Total IVA Inscripto: $ 42,07", "Página N° 1"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Sin Categoría")));
}

// Runs of letters: "A" and "a" make one run captioned with the first
// voucher's letter, "B" another; exempt and perception rows and a letter with
// no net taxed row give nothing; sums are exact to the cent above the range
// where single precision keeps them.
TEST_F(CategoriasYLetras, TotalesPorCorridasDeLetra) {
    Compra("11,1,#2024/03/02#,'A000100000001',5,0,0,'03-2024'");
    ImportesDeCompra({"123456.78,'7',12962.96,0,'NG',11", "50,'8',0,0,'EX',11"});
    Compra("12,1,#2024/03/03#,'a000100000002',5,0,0,'03-2024'");
    ImportesDeCompra({"200000.05,'7',21000.01,0,'NG',12"});
    Compra("13,1,#2024/03/04#,'B000100000003',6,0,0,'03-2024'");
    ImportesDeCompra({"300.3,'8',0,0,'NG',13", "10,'8',0,0,'PER',13"});
    Compra("14,1,#2024/03/05#,'C000100000004',6,0,0,'03-2024'");
    ImportesDeCompra({"70,'8',0,0,'EX',14"});
    Compra("15,1,#2024/02/05#,'A000100000005',5,0,0,'02-2024'");
    ImportesDeCompra({"1000,'7',105,0,'NG',15"});
    Venta("21,1,#2024/03/02#,'B000200000001',7,0,0,'03-2024'");
    ImportesDeVenta({"99.99,'12',27,0,'NG',21"});

    struct Caso {
        int opcion;
        const char* periodo;
        const char* titulo;
        const char* neto;
        const char* iva;
        QStringList netos;
        QStringList ivas;
    };
    const Caso casos[] = {
        {11, "03-2024", "Totales de compras por letra de comprobante", "$ 323.757,13", "$ 33.962,97",
         {"Total Factura A|$ 323.456,83", "Total Factura B|$ 300,30"}, {"Total Factura A|$ 33.962,97", "Total Factura B|$ 0,00"}},
        {12, "03-2024", "Totales de ventas por letra de comprobante", "$ 99,99", "$ 27,00", {"Total Factura B|$ 99,99"},
         {"Total Factura B|$ 27,00"}},
        // No net taxed rows: the sums are Null, the boxes empty.
        {11, "04-2024", "Totales de compras por letra de comprobante", "", "", {}, {}},
        {11, "03-2024' OR ''='", "Totales de compras por letra de comprobante", "", "", {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.periodo);
        ui::Guion guion;
        Pedir(c.opcion, 2, QString::fromUtf8(c.periodo));
        EXPECT_TRUE(guion.Mostrados().empty());
        frmTotalesXLetra& v = ui::Ventana<frmTotalesXLetra>::Instancia();
        EXPECT_TRUE(v.isVisible());
        EXPECT_EQ(v.windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(v.txtIVA[1]->text(), QString::fromUtf8(c.neto));
        EXPECT_EQ(v.txtIVA[0]->text(), QString::fromUtf8(c.iva));
        QStringList netos;
        for (const QString& fila : Filas(*v.grd[0])) netos << fila.section(QLatin1Char('|'), 0, 1);
        EXPECT_EQ(netos, c.netos);
        EXPECT_EQ(Filas(*v.grd[1]), c.ivas);
    }
}

// Amounts stored finer than a cent are added as stored and each sum is
// rounded once, as the boxes' sums are: the letter rows add up to the box
// above them, where rows rounded one by one would not (0,68 against 0,67;
// 40,52 against 40,50; 8,52 against 8,51).
TEST_F(CategoriasYLetras, FraccionesDeCentavoSeSumanComoEnLaCaja) {
    struct Caso {
        const char* periodo;
        std::vector<const char*> filas;  // voucher number, net, VAT
        const char* neto;
        const char* iva;
        QStringList netos;
        QStringList ivas;
    } casos[] = {
        {"04-2024", {"A000100000001|0.335|0.075", "A000100000002|0.335|0.075"}, "$ 0,67", "$ 0,15", {"Total Factura A|$ 0,67"},
         {"Total Factura A|$ 0,15"}},
        {"05-2024",
         {"A000100000001|1000.335|210.07035", "a000100000002|500.335|105.07035", "B000100000003|0.33|0.0693"},
         "$ 1.501,00", "$ 315,21", {"Total Factura A|$ 1.500,67", "Total Factura B|$ 0,33"},
         {"Total Factura A|$ 315,14", "Total Factura B|$ 0,07"}},
        {"06-2024",
         {"B000100000001|10.125|2.12625", "B000100000002|10.125|2.12625", "B000100000003|10.125|2.12625",
          "B000100000004|10.125|2.12625"},
         "$ 40,50", "$ 8,51", {"Total Factura B|$ 40,50"}, {"Total Factura B|$ 8,51"}},
    };
    int id = 100;
    for (const Caso& c : casos) {
        for (const char* fila : c.filas) {
            const QStringList campos = QString::fromLatin1(fila).split(QLatin1Char('|'));
            ++id;
            Compra(QStringLiteral("%1,1,#2024/03/02#,'%2',5,0,0,'%3'").arg(id).arg(campos[0], QString::fromLatin1(c.periodo)).toUtf8().constData());
            ImportesDeCompra({QStringLiteral("%1,'7',%2,0,'NG',%3").arg(campos[1], campos[2]).arg(id).toUtf8().constData()});
        }
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.periodo);
        ui::Guion guion;
        Pedir(11, 2, QString::fromLatin1(c.periodo));
        EXPECT_TRUE(guion.Mostrados().empty());
        frmTotalesXLetra& v = ui::Ventana<frmTotalesXLetra>::Instancia();
        EXPECT_EQ(v.txtIVA[1]->text(), QString::fromUtf8(c.neto));
        EXPECT_EQ(v.txtIVA[0]->text(), QString::fromUtf8(c.iva));
        QStringList netos;
        for (const QString& fila : Filas(*v.grd[0])) netos << fila.section(QLatin1Char('|'), 0, 1);
        EXPECT_EQ(netos, c.netos);
        EXPECT_EQ(Filas(*v.grd[1]), c.ivas);
    }
}

// The page as laid out from the boxes and grids; an emptied box prints nothing.
TEST_F(CategoriasYLetras, ImpresionDeTotalesPorLetra) {
    Compra("11,1,#2024/03/02#,'A000100000001',5,0,0,'03-2024'");
    ImportesDeCompra({"1000,'7',105,0,'NG',11"});
    Compra("12,1,#2024/03/03#,'B000100000002',6,0,0,'03-2024'");
    ImportesDeCompra({"200.5,'8',0,0,'NG',12"});
    ui::Guion guion;
    Pedir(11, 2);
    frmTotalesXLetra& v = ui::Ventana<frmTotalesXLetra>::Instancia();
    printer::Printer::Instance().SetDestinationPdf(pdf);
    v.tlb_ButtonClick(2);
    EXPECT_TRUE(guion.Mostrados().empty());
    const QString texto = prueba::TextoDePdf(pdf);
    const char* lineas[] = {"Totales de compras por letra de comprobante", "Empresa: Empresa de Prueba SA", "Período: 03-2024",
                            "Total neto gravado: $ 1.200,50", "Total Factura A: $ 1.000,00", "Total Factura B: $ 200,50",
                            "Total IVA inscripto: $ 105,00", "Total Factura A: $ 105,00", "Total Factura B: $ 0,00"};
    qsizetype desde = 0;
    for (const char* linea : lineas) {
        const qsizetype en = texto.indexOf(QString::fromUtf8(linea), desde);
        EXPECT_GE(en, 0) << linea << "\n" << texto.toStdString();
        if (en >= 0) desde = en;
    }

    ASSERT_TRUE(QFile::remove(pdf));
    v.txtIVA[0]->clear();
    v.tlb_ButtonClick(2);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(guion.Mostrados().empty());

    // A period without net taxed rows: empty boxes, nothing printed.
    Pedir(11, 2, QStringLiteral("04-2024"));
    EXPECT_EQ(v.txtIVA[0]->text(), QString());
    EXPECT_EQ(v.txtIVA[1]->text(), QString());
    v.tlb_ButtonClick(2);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(guion.Mostrados().empty());
}

// A read that fails on a file another desk holds: the totals by letter keep
// no figure of the purchases shown before under the caption of the sales
// asked for, and print nothing; VAT by category prints nothing for a period
// it could not read (a period without sales still prints its empty grid).
TEST_F(CategoriasYLetras, UnaLecturaFallidaNoDejaCifrasNiSeImprime) {
    Compra("11,1,#2024/03/02#,'A000100000001',5,0,0,'03-2024'");
    ImportesDeCompra({"320,'7',33.6,0,'NG',11"});
    {
        ui::Guion guion;
        Pedir(11, 2);
    }
    frmTotalesXLetra& v = ui::Ventana<frmTotalesXLetra>::Instancia();
    ASSERT_EQ(v.txtIVA[1]->text(), QStringLiteral("$ 320,00"));
    ASSERT_EQ(v.grd[0]->DataRowCount(), 1);
    {
        ui::Guion guion;
        guion.Aceptar();
        const std::shared_ptr<void> bloqueo = ArchivoBloqueado();
        Pedir(12, 2, QStringLiteral("04-2024"));
        EXPECT_EQ(guion.Mostrados().size(), 1u);
    }
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Totales de ventas por letra de comprobante"));
    EXPECT_EQ(v.txtIVA[0]->text(), QString());
    EXPECT_EQ(v.txtIVA[1]->text(), QString());
    EXPECT_EQ(v.grd[0]->DataRowCount(), 0);
    EXPECT_EQ(v.grd[1]->DataRowCount(), 0);
    printer::Printer::Instance().SetDestinationPdf(pdf);
    ui::Guion guion;
    v.tlb_ButtonClick(2);
    EXPECT_FALSE(QFile::exists(pdf));

    guion.Aceptar();
    {
        const std::shared_ptr<void> bloqueo = ArchivoBloqueado();
        Pedir(8, 3);
    }
    EXPECT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(ui::Ventana<frmIVAPorCliente>::Instancia().grdIVA->DataRowCount(), 0);
    EXPECT_FALSE(QFile::exists(pdf));
    guion.Aceptar();
    Pedir(8, 3);
    EXPECT_EQ(guion.Mostrados().size(), 2u);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Sin registros a visualizar"));
    EXPECT_TRUE(QFile::exists(pdf));
}

}  // namespace
