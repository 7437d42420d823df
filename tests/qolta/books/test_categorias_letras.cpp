// The sales of a period by the customers' VAT category, opened from the
// reports hub: the grid's groups and footers, the sums to the cent, the period
// reaching SQL as a quoted value, and the text of the printout.
#include "books/frminformes.h"
#include "books/frmivaporcliente.h"
#include "grid/grilla.h"
#include "printer/printer.h"
#include "qolta/books/libro_prueba.h"
#include "support/fixtures.h"
#include "ui/guion.h"
#include "ui/ventana.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using qolta::frmInformes;
using qolta::frmIVAPorCliente;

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

}  // namespace
