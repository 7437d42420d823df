// The purchases per province and account: the grid grouped by province with
// the internal-tax rows and the totals, the drill-down into the VAT book, the
// export, and the printout with each province's share, also over two pages,
// with a total of zero and for a range without vouchers; the printout tells
// the read on screen, a refused or failed read leaves nothing to show or
// print, and no printed line reaches a page's footer.
#include "books/frmingbrutos.h"
#include "books/frminformes.h"
#include "books/frmlibroiva.h"
#include "books/imprimiringbrutos.h"
#include "books/informeingbrutos.h"
#include "grid/grilla.h"
#include "locale/separadores.h"
#include "printer/printer.h"
#include "qolta/books/libro_prueba.h"
#include "shell/avisos.h"
#include "shell/variables.h"
#include "support/ayuda.h"
#include "support/fixtures.h"
#include "ui/guion.h"
#include "ui/mensajes.h"
#include "ui/dtpicker.h"
#include "ui/ventana.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <map>

using qolta::frmIngBrutos;

namespace {

frmIngBrutos& Ventana() { return ui::Ventana<frmIngBrutos>::Instancia(); }

QString Moneda(double valor) { return loc::FormatCurrency(valor); }

class IngBrutos : public prueba::LibroIva {
protected:
    void SetUp() override {
        LibroIva::SetUp();
        // Supplier 5 in Buenos Aires (2), supplier 6 in Córdoba (6).
        Ejecutar(QStringLiteral("UPDATE Proveedores SET IdProvincia = 2 WHERE IdProveedor = 5"));
        Ejecutar(QStringLiteral("UPDATE Proveedores SET IdProvincia = 6 WHERE IdProveedor = 6"));
        Sembrar("cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa)", {"'13','Imp. internos','Compra',NULL", "'O''1','Otra','Compra',1"});
    }
    void TearDown() override {
        ui::Ventana<frmIngBrutos>::Descargar();
        LibroIva::TearDown();
    }

    // Buenos Aires: 100/21 and 300/63 plus 50 of internal tax; Córdoba 550/0.
    // A voucher of February and one with retentions only count where they should.
    void SembrarMuestra() {
        Compra("10,1,#2024/03/05#,'A000100000010',5,50,0,'03-2024'");
        Ejecutar(QStringLiteral("UPDATE FacturasCompras SET IdImpInterno = '13' WHERE IdFacturaCompra = 10"));
        ImportesDeCompra({"100,'7',21,0,'NG',10", "300,'11',63,0,'NG',10"});
        Compra("11,1,#2024/03/07#,'A000100000011',6,0,0,'03-2024'");
        ImportesDeCompra({"550,'8',0,0,'EX',11"});
        Compra("12,1,#2024/02/07#,'A000100000012',6,0,0,'02-2024'");
        ImportesDeCompra({"999,'8',0,0,'EX',12"});
    }

    void Mostrar(int tipo = 5, const char* desde = "01/03/2024", const char* hasta = "31/03/2024") {
        frmIngBrutos& f = Ventana();
        f.TipoDeInforme(tipo);
        f.FechaInicial(QString::fromLatin1(desde));
        f.FechaFinal(QString::fromLatin1(hasta));
        f.MostrarInforme();
    }

    // Column 1 to 5 of every body row, "|"-joined; group rows show their text.
    QStringList Filas() {
        grid::Grilla& g = *Ventana().grdIngBruto;
        QStringList filas;
        for (int r = 1; r < g.RowCount(); ++r) {
            QStringList celdas;
            for (int c = 1; c <= 5; ++c) celdas << g.CellAt(r, c).Text();
            filas << celdas.join(QLatin1Char('|'));
        }
        return filas;
    }

    QString Pdf() const { return carpeta.Ruta(QStringLiteral("ingbrutos.pdf")); }
};

TEST_F(IngBrutos, AgrupaPorProvinciaConImpuestosInternosYTotales) {
    SembrarMuestra();
    ui::Guion guion;
    Mostrar();
    EXPECT_TRUE(guion.Mostrados().empty());
    const QString pie = QStringLiteral("Total NG: %1 Total IVA Inscripto: %2");
    EXPECT_EQ(Filas(), (QStringList{
                           QStringLiteral("Buenos Aires||||"),
                           QStringLiteral("Buenos Aires|Al 27|%1|%2|%3").arg(Moneda(300), Moneda(63), Moneda(363)),
                           QStringLiteral("Buenos Aires|Insumos|%1|%2|%3").arg(Moneda(100), Moneda(21), Moneda(121)),
                           QStringLiteral("Buenos Aires|Imp. internos|%1||").arg(Moneda(50)),
                           pie.arg(Moneda(450), Moneda(84)) + QStringLiteral("||||"),
                           QStringLiteral("Córdoba||||"),
                           QStringLiteral("Córdoba|Sin tasa|%1|%2|%3").arg(Moneda(550), Moneda(0), Moneda(550)),
                           pie.arg(Moneda(550), Moneda(0)) + QStringLiteral("||||"),
                       }));
    EXPECT_EQ(Ventana().staPanel1->text(), QStringLiteral("Total de gastos por provincia: ") + Moneda(1084));
    EXPECT_EQ(Ventana().TotalProvincias(), 1000.0);
    EXPECT_EQ(Ventana().lblIngBruto[1]->text(), QStringLiteral("Período:03-2024 - 03-2024"));
    EXPECT_EQ(Ventana().grdIngBruto->Columns().At(1).Hidden(), true);
}

// The hub's option "Compras por Provincias..." hands over kind 5 and its
// pickers' dates, then shows the window.
TEST_F(IngBrutos, ElCentroDeInformesLaAbreConSusFechas) {
    SembrarMuestra();
    qolta::frmInformes& hub = ui::Ventana<qolta::frmInformes>::Instancia();
    hub.dteInformes[0]->SetValue(com::DateTime(QDate(2024, 3, 1)));
    hub.dteInformes[1]->SetValue(com::DateTime(QDate(2024, 3, 31)));
    ASSERT_TRUE(hub.optInformes[3]->isEnabled());
    hub.optInformes[3]->click();
    ui::Guion guion;
    hub.tlb_ButtonClick(2);
    EXPECT_TRUE(guion.Mostrados().empty());
    frmIngBrutos* f = ui::Ventana<frmIngBrutos>::SiCargada();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->TipoDeInforme(), 5);
    EXPECT_EQ(f->TotalProvincias(), 1000.0);
}

TEST_F(IngBrutos, SinComprobantesOFechasInvertidasAvisa) {
    SembrarMuestra();
    Mostrar();
    struct Caso {
        const char* desde;
        const char* hasta;
        const char* titulo;
    } casos[] = {
        {"01/05/2024", "31/05/2024", "Comprobantes inexistente"},
        {"15/03/2024", "01/03/2024", "Intervalo de fechas incorrectas"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.desde);
        ui::Guion guion;
        guion.Aceptar();
        Mostrar(5, c.desde, c.hasta);
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Ultimo().titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(Ventana().grdIngBruto->DataRowCount(), 1);
    }
    // The empty range left a zero total.
    EXPECT_EQ(Ventana().TotalProvincias(), 0.0);
}

// A range without vouchers in any province still prints, from the hub after
// its notice: the headings, a first province heading without a name, the
// totals per account of the range (which count a supplier without a
// province, left out of the grid) and a grand total of zero.
TEST_F(IngBrutos, UnRangoSinComprobantesImprimeEncabezadosYTotalCero) {
    SembrarMuestra();
    Sembrar("Proveedores (idproveedor,razonsocial,CUIT,PosicionIVA)", {"8,'Sin Provincia SRL','30700000001',4"});
    Compra("14,1,#2024/04/05#,'A000100000014',8,0,0,'04-2024'");
    ImportesDeCompra({"200,'7',21,0,'NG',14", "5,'7',0,0,'RET',14"});
    struct Caso {
        int opcion;  // of the hub: 3 purchases, 2 sales per province
        int mes;
        const char* titulo;
        QStringList cuentas;  // name and amounts of each account line, then the section's totals
    } casos[] = {
        {3, 4, "GASTOS POR PROVINCIA", {"Insumos", "$ 200,00", "$ 21,00", "$ 221,00", "$ 200,00", "$ 21,00", "$ 221,00"}},
        {3, 5, "GASTOS POR PROVINCIA", {"$ 0,00", "$ 0,00", "$ 0,00"}},
        {2, 5, "VENTAS POR PROVINCIA", {"$ 0,00", "$ 0,00", "$ 0,00"}},
    };
    qolta::frmInformes& hub = ui::Ventana<qolta::frmInformes>::Instancia();
    printer::Printer& impresora = printer::Printer::Instance();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.opcion * 100 + c.mes);
        const QDate desde(2024, c.mes, 1);
        hub.dteInformes[0]->SetValue(com::DateTime(desde));
        hub.dteInformes[1]->SetValue(com::DateTime(desde.addMonths(1).addDays(-1)));
        hub.optInformes[c.opcion]->click();
        impresora.KillDoc();
        ui::Guion guion;
        guion.Aceptar();
        hub.tlb_ButtonClick(3);
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("La empresa en el período ingresado no tiene comprobantes cargados"));
        EXPECT_EQ(Ventana().TotalProvincias(), 0.0);

        const printer::Document& doc = impresora.LastDocument();
        ASSERT_EQ(doc.PageCount(), 1);
        QStringList textos = doc.pages[0].Texts();
        ASSERT_GE(textos.size(), 3);
        textos.removeAt(textos.size() - 3);  // the footer's date and time
        const QString periodo = desde.toString(QStringLiteral("MM-yyyy"));
        QStringList esperados{QString::fromUtf8(c.titulo),
                              QStringLiteral("Empresa: Empresa de Prueba SA"),
                              QStringLiteral("Período:%1 - %1").arg(periodo),
                              QStringLiteral("Cuenta de Imputación"),
                              QStringLiteral("Neto Gravado"),
                              QStringLiteral("IVA Inscripto"),
                              QStringLiteral("Total"),
                              QStringLiteral("PROVINCIA: "),
                              QStringLiteral("Totales por cuenta de imputación")};
        esperados << c.cuentas
                  << QStringList{QStringLiteral("Total de todas las provincias: $ 0,00"), QStringLiteral("Página N° 1"),
                                 QStringLiteral("QOLTA - Libros de IVA")};
        EXPECT_EQ(textos, esperados);
    }
}

// The VAT book receives the kind, the months and the account of the row, and
// lists only that province's vouchers with that account's amounts (an
// account code with an apostrophe included).
TEST_F(IngBrutos, ElDobleClicAbreElLibroConLaProvinciaYLaCuenta) {
    SembrarMuestra();
    // Another Buenos Aires voucher: the account "Insumos" only as a retention.
    Compra("13,1,#2024/03/08#,'A000100000013',5,0,0,'03-2024'");
    ImportesDeCompra({"7,'7',0,0,'RET',13", "5,'O''1',1.05,0,'NG',13"});
    Mostrar();
    frmIngBrutos& f = Ventana();
    ASSERT_EQ(f.grdIngBruto->CellAt(3, 2).Text(), QStringLiteral("Insumos"));
    ASSERT_EQ(f.grdIngBruto->CellAt(4, 2).Text(), QStringLiteral("Otra"));
    struct Caso {
        int fila;
        const char* cuenta;
        int comprobante;
        double neto, iva;
    } casos[] = {{3, "Insumos", 10, 100, 21}, {4, "Otra", 13, 5, 1.05}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cuenta);
        f.grdIngBruto->SetRow(c.fila);
        f.grdIngBruto_DblClick();
        qolta::frmLibroIva* libro = ui::Ventana<qolta::frmLibroIva>::SiCargada();
        ASSERT_NE(libro, nullptr);
        EXPECT_TRUE(libro->isVisible());
        EXPECT_EQ(libro->TipoDeInforme(), 5);
        EXPECT_EQ(libro->FechaInicial(), QStringLiteral("03/2024"));
        EXPECT_EQ(libro->FechaFinal(), QStringLiteral("03/2024"));
        EXPECT_EQ(libro->ImputacionMostrar(), QString::fromUtf8(c.cuenta));
        grid::Grilla& g = *libro->grdVisualizacion;
        ASSERT_EQ(g.DataRowCount(), 1);
        EXPECT_EQ(g.Array().Value(0, 0).CLng(), c.comprobante);
        EXPECT_EQ(g.CellAt(1, 6).Text(), Moneda(c.neto));
        EXPECT_EQ(g.CellAt(1, 11).Text(), Moneda(c.iva));
    }

    // A group row does nothing; the internal-tax row finds no amount rows.
    ui::Guion guion;
    guion.Aceptar();
    f.grdIngBruto->SetRow(1);
    f.grdIngBruto_DblClick();
    EXPECT_TRUE(guion.Mostrados().empty());
    f.grdIngBruto->SetRow(5);
    ASSERT_EQ(f.grdIngBruto->CellAt(5, 2).Text(), QStringLiteral("Imp. internos"));
    f.grdIngBruto_DblClick();
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("No se han encontrado comprobantes dentro de la provincia y ") + ui::vbCrLf +
                                        QStringLiteral("cuenta de imputación seleccionada"));
}

// A voucher saved in the modification window while the listing by account
// is shown: the listing is read again, its rows and its totals together; a
// voucher no longer of that account leaves neither rows nor totals.
TEST_F(IngBrutos, ElListadoPorCuentaSeLeeDeNuevoTrasGuardarUnComprobante) {
    SembrarMuestra();
    Mostrar();
    frmIngBrutos& f = Ventana();
    ASSERT_EQ(f.grdIngBruto->CellAt(3, 2).Text(), QStringLiteral("Insumos"));
    f.grdIngBruto->SetRow(3);
    f.grdIngBruto_DblClick();
    qolta::frmLibroIva* libro = ui::Ventana<qolta::frmLibroIva>::SiCargada();
    ASSERT_NE(libro, nullptr);
    grid::Grilla& g = *libro->grdVisualizacion;
    ASSERT_EQ(g.DataRowCount(), 1);
    EXPECT_EQ(libro->lblVisualizacion[5]->text(), QStringLiteral("Total:") + Moneda(171));  // the voucher's internal tax 50 included

    Ejecutar(QStringLiteral("UPDATE ImportesCompras SET Importe = 150, ValorIvaInscr = 31.5 WHERE IdFacturaCompra = 10 AND IdImputacion = '7'"));
    emit qolta::AvisosDelPrograma().ComprobanteModificado();
    ASSERT_EQ(g.DataRowCount(), 1);
    EXPECT_EQ(g.CellAt(1, 6).Text(), Moneda(150));
    EXPECT_EQ(libro->lblVisualizacion[3]->text(), QStringLiteral("Neto Gravado:") + Moneda(150));
    EXPECT_EQ(libro->lblVisualizacion[5]->text(), QStringLiteral("Total:") + Moneda(231.5));

    Ejecutar(QStringLiteral("UPDATE ImportesCompras SET IdImputacion = '11' WHERE IdFacturaCompra = 10 AND IdImputacion = '7'"));
    emit qolta::AvisosDelPrograma().ComprobanteModificado();
    EXPECT_EQ(g.DataRowCount(), 0);
    EXPECT_EQ(libro->lblVisualizacion[3]->text(), QStringLiteral("Neto Gravado:"));
    EXPECT_EQ(libro->lblVisualizacion[5]->text(), QStringLiteral("Total:"));
}

TEST_F(IngBrutos, ExportaLaGrillaAIngbrutos) {
    SembrarMuestra();
    Mostrar();
    ui::Guion guion;
    Ventana().tlb_ButtonClick(2);
    ASSERT_EQ(guion.De(ui::Clase::Documento).size(), 1u);
    EXPECT_EQ(guion.De(ui::Clase::Documento)[0].texto, QStringLiteral("ingbrutos.xls"));
    EXPECT_TRUE(QFile::exists(qolta::CarpetaPrograma() + QStringLiteral("/ingbrutos.xls")));
}

// "Ayuda" and F1 open the window's help page.
TEST_F(IngBrutos, AyudaYF1AbrenSuPagina) {
    SembrarMuestra();
    Mostrar();
    ui::SetCarpetaAyuda(QStringLiteral(QOLTA_AYUDA_DIR));
    frmIngBrutos& f = Ventana();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    {
        ui::Guion guion;
        f.Boton(4)->trigger();
        prueba::AyudaAbierta(guion, QStringLiteral("ingresosbrutos.html"));
    }
    {
        ui::Guion guion;
        f.grdIngBruto->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        prueba::AyudaAbierta(guion, QStringLiteral("ingresosbrutos.html"));
    }
    ui::SetCarpetaAyuda(QString());
}

// Two pages: the sample plus forty accounts of zero in Córdoba, which leave
// the totals and the shares as they were.
TEST_F(IngBrutos, ImprimeProvinciasConSuParticipacionEnDosPaginas) {
    SembrarMuestra();
    for (int i = 0; i < 40; ++i) {
        Ejecutar(QStringLiteral("INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo) VALUES ('%1','Varios %1','Compra')").arg(100 + i));
        Ejecutar(QStringLiteral("INSERT INTO ImportesCompras (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,IdFacturaCompra) "
                                "VALUES (0,'%1',0,0,'NG',11)")
                     .arg(100 + i));
    }
    Mostrar();
    printer::Printer::Instance().SetDestinationPdf(Pdf());
    ui::Guion guion;
    Ventana().tlb_ButtonClick(3);
    EXPECT_TRUE(guion.Mostrados().empty());
    const QString texto = prueba::TextoDePdf(Pdf());
    const QStringList paginas = texto.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(paginas.size(), 2) << texto.toStdString();
    // The provinces end on the first page; the totals per account go on to
    // the second, under the page header again.
    const QString primera[] = {
        QStringLiteral("GASTOS POR PROVINCIA"),
        QStringLiteral("Empresa: Empresa de Prueba SA"),
        QStringLiteral("Período:03-2024 - 03-2024"),
        QStringLiteral("Cuenta de Imputación\\s+Neto Gravado\\s+IVA Inscripto\\s+Total"),
        QStringLiteral("PROVINCIA: Buenos Aires"),
        QStringLiteral("Insumos\\s+\\$ 100,00\\s+\\$ 21,00\\s+\\$ 121,00"),
        QStringLiteral("Imp. internos\\s+\\$ 50,00\\n"),
        QStringLiteral("Total: \\$ 450,00 - 45,00%"),
        QStringLiteral("PROVINCIA: Córdoba"),
        QStringLiteral("Total: \\$ 550,00 - 55,00%"),
        QStringLiteral("Totales por cuenta de imputación"),
        QStringLiteral("Página N° 1"),
    };
    for (const QString& p : primera) EXPECT_TRUE(paginas[0].contains(QRegularExpression(p))) << p.toStdString() << texto.toStdString();
    const QString segunda[] = {
        QStringLiteral("GASTOS POR PROVINCIA"),
        QStringLiteral("Varios 139"),
        // Retentions, perceptions and internal taxes are not in the account totals.
        QStringLiteral("\\$ 950,00\\s+\\$ 84,00\\s+\\$ 1.034,00"),
        QStringLiteral("Total de todas las provincias: \\$ 1.000,00"),
        QStringLiteral("Página N° 2"),
    };
    for (const QString& p : segunda) EXPECT_TRUE(paginas[1].contains(QRegularExpression(p))) << p.toStdString() << texto.toStdString();
}

// Credit notes can leave the total at zero or below: no share can be told,
// and the print goes on instead of failing on a division.
TEST_F(IngBrutos, UnTotalNuloONegativoNoDivide) {
    struct Caso {
        std::int64_t provincia, total;
        const char* texto;
    } casos[] = {{45000, 100000, "45,00%"}, {100000, 100000, "100,00%"}, {0, 100000, "0,00%"}, {-450, 0, "—"}, {-450, -1000, "—"}};
    for (const Caso& c : casos)
        EXPECT_EQ(qolta::ImprimirIngBrutos::Participacion(c.provincia, c.total), QString::fromUtf8(c.texto)) << c.provincia;

    Compra("10,3,#2024/03/05#,'A000100000010',5,0,0,'03-2024'");
    ImportesDeCompra({"-100,'7',-21,0,'NG',10"});
    Mostrar();
    EXPECT_EQ(Ventana().TotalProvincias(), -100.0);
    printer::Printer::Instance().SetDestinationPdf(Pdf());
    ui::Guion guion;
    Ventana().tlb_ButtonClick(3);
    EXPECT_TRUE(guion.Mostrados().empty());
    const QString texto = prueba::TextoDePdf(Pdf());
    EXPECT_TRUE(texto.contains(QStringLiteral("Total: ") + Moneda(-100) + QStringLiteral(" - —"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Total de todas las provincias: ") + Moneda(-100))) << texto.toStdString();
}

// The page's texts of the last printout, every page one after the other.
QStringList TextosImpresos() {
    QStringList textos;
    for (const printer::Page& pagina : printer::Printer::Instance().LastDocument().pages) textos << pagina.Texts();
    return textos;
}

// The printout is the read on screen: another desk deletes Córdoba's voucher
// after the grid was filled, and the provinces, the totals per account and
// the grand total still all tell the read shown. A new read replaces the
// screen and the paper together.
TEST_F(IngBrutos, ImprimeLaLecturaQueMuestra) {
    SembrarMuestra();
    Mostrar();
    EnOtroEscritorio(QStringLiteral("DELETE FROM FacturasCompras WHERE IdFacturaCompra = 11"));
    struct Caso {
        bool leerDeNuevo;
        QStringList impresos;
        QString ausente;
    } casos[] = {
        {false,
         {QStringLiteral("Total: $ 450,00 - 45,00%"), QStringLiteral("PROVINCIA: Córdoba"), QStringLiteral("Total: $ 550,00 - 55,00%"),
          QStringLiteral("Sin tasa"), QStringLiteral("$ 950,00"), QStringLiteral("Total de todas las provincias: $ 1.000,00")},
         QString()},
        {true,
         {QStringLiteral("Total: $ 450,00 - 100,00%"), QStringLiteral("$ 400,00"), QStringLiteral("Total de todas las provincias: $ 450,00")},
         QStringLiteral("PROVINCIA: Córdoba")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.leerDeNuevo);
        if (c.leerDeNuevo) Mostrar();
        ui::Guion guion;
        Ventana().tlb_ButtonClick(3);
        EXPECT_TRUE(guion.Mostrados().empty());
        const QStringList textos = TextosImpresos();
        for (const QString& t : c.impresos) EXPECT_TRUE(textos.contains(t)) << t.toStdString() << "\n" << textos.join('\n').toStdString();
        if (!c.ausente.isEmpty()) {
            EXPECT_FALSE(textos.contains(c.ausente));
        }
        // The screen tells the same read.
        EXPECT_EQ(Ventana().staPanel1->text(),
                  QStringLiteral("Total de gastos por provincia: ") + Moneda(c.leerDeNuevo ? 534 : 1084));
    }
}

// After March on screen: a range refused, a range without vouchers and a
// read that fails on a file another desk holds leave no figure of March
// behind, in the grid, the status bar or the printout. A refused or failed
// read leaves no period caption either, and then nothing is printed; the
// range without vouchers prints its own period with no rows and zero.
TEST_F(IngBrutos, UnaLecturaRechazadaFallidaOVaciaNoDejaCifrasDeOtra) {
    SembrarMuestra();
    struct Caso {
        const char* nombre;
        const char* desde;
        const char* hasta;
        bool bloqueado;
        const char* periodo;  // the caption left; "" prints nothing
    } casos[] = {
        {"rechazado", "15/03/2024", "01/03/2024", false, ""},
        {"sin comprobantes", "01/05/2024", "31/05/2024", false, "Período:05-2024 - 05-2024"},
        {"archivo tomado", "01/03/2024", "31/03/2024", true, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Mostrar();
        ASSERT_EQ(Ventana().TotalProvincias(), 1000.0);
        {
            ui::Guion guion;
            guion.Aceptar();
            std::shared_ptr<void> bloqueo;
            if (c.bloqueado) bloqueo = ArchivoBloqueado();
            Mostrar(5, c.desde, c.hasta);
            EXPECT_EQ(guion.Mostrados().size(), 1u);
        }
        frmIngBrutos& f = Ventana();
        EXPECT_EQ(Filas(), QStringList{QStringLiteral("||||")});
        EXPECT_EQ(f.staPanel1->text(), QString());
        EXPECT_EQ(f.TotalProvincias(), 0.0);
        EXPECT_EQ(f.lblIngBruto[1]->text(), QString::fromUtf8(c.periodo));

        QFile::remove(Pdf());
        printer::Printer::Instance().SetDestinationPdf(Pdf());
        ui::Guion guion;
        f.tlb_ButtonClick(3);
        printer::Printer::Instance().SetDestinationRecordOnly();
        EXPECT_TRUE(guion.Mostrados().empty());
        if (!*c.periodo) {
            EXPECT_FALSE(QFile::exists(Pdf()));
            continue;
        }
        const QString texto = prueba::TextoDePdf(Pdf());
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.periodo))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Total de todas las provincias: $ 0,00"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("Córdoba"))) << texto.toStdString();
    }
}

// The drill-down finds the row's account by its code: a purchase account and
// a sales account of one name, and two purchase accounts of one name, each
// list only their own vouchers.
TEST_F(IngBrutos, ElDobleClicBuscaLaCuentaPorSuCodigo) {
    Ejecutar(QStringLiteral("UPDATE Clientes SET IdProvincia = 2 WHERE IdCliente = 7"));
    Sembrar("cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa)",
            {"'30','Varios','Compra',NULL", "'31','Varios','Venta',NULL", "'32','Varios','Compra',NULL"});
    Compra("20,1,#2024/03/05#,'A000100000020',5,0,0,'03-2024'");
    ImportesDeCompra({"100,'30',0,0,'NG',20"});
    Compra("21,1,#2024/03/06#,'A000100000021',5,0,0,'03-2024'");
    ImportesDeCompra({"200,'32',0,0,'NG',21"});
    Venta("22,1,#2024/03/07#,'B000100000022',7,0,0,'03-2024'");
    ImportesDeVenta({"300,'31',0,0,'NG',22"});
    struct Caso {
        int tipo;
        int fila;  // of the grid: 1 is the province's header
        int comprobante;
        double neto;
    } casos[] = {{6, 2, 22, 300}, {5, 2, 20, 100}, {5, 3, 21, 200}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.comprobante);
        ui::Guion guion;
        Mostrar(c.tipo);
        frmIngBrutos& f = Ventana();
        ASSERT_EQ(f.grdIngBruto->CellAt(c.fila, 2).Text(), QStringLiteral("Varios"));
        f.grdIngBruto->SetRow(c.fila);
        f.grdIngBruto_DblClick();
        EXPECT_TRUE(guion.Mostrados().empty());
        grid::Grilla& g = *ui::Ventana<qolta::frmLibroIva>::Instancia().grdVisualizacion;
        ASSERT_EQ(g.DataRowCount(), 1);
        EXPECT_EQ(g.Array().Value(0, 0).CLng(), c.comprobante);
        EXPECT_EQ(g.CellAt(1, 6).Text(), Moneda(c.neto));
    }
}

// Every line of the printout stands above its page's footer, and no line
// over another: the sample's two provinces with 0 to 69 accounts of zero
// added to Córdoba (each also in the totals per account), which sweeps every
// block of the printout across the end of the first page, and two provinces
// of 75 and 150 accounts, over several pages.
TEST_F(IngBrutos, NingunaLineaImpresaAlcanzaElPie) {
    using Informe = qolta::InformeIngBrutos;
    const auto fila = [](const QString& cuenta, std::int64_t importe, std::int64_t iva) {
        return Informe::Fila{cuenta, cuenta, qolta::cifras::Calcular(qolta::cifras::Fila{importe, iva}), false};
    };
    struct Caso {
        int cordoba;   // accounts of zero added to Córdoba
        int segunda;   // and to a third province
    };
    std::vector<Caso> casos;
    for (int n = 0; n < 70; ++n) casos.push_back({n, 0});
    casos.push_back({75, 75});
    casos.push_back({150, 150});

    printer::Printer& pr = printer::Printer::Instance();
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 + %2").arg(c.cordoba).arg(c.segunda).toStdString());
        Informe informe(true, QDate(2024, 3, 1), QDate(2024, 3, 31));
        informe.AgregarFila(QStringLiteral("Buenos Aires"), fila(QStringLiteral("Al 27"), 30000, 6300));
        informe.AgregarFila(QStringLiteral("Buenos Aires"), fila(QStringLiteral("Insumos"), 10000, 2100));
        informe.AgregarFila(QStringLiteral("Buenos Aires"),
                            {QStringLiteral("Imp. internos"), QStringLiteral("13"), qolta::cifras::Calcular({}, {5000, 0}), true});
        informe.AgregarFila(QStringLiteral("Córdoba"), fila(QStringLiteral("Sin tasa"), 55000, 0));
        QStringList cuentas{QStringLiteral("Al 27"), QStringLiteral("Insumos"), QStringLiteral("Sin tasa")};
        for (int i = 0; i < c.cordoba; ++i) {
            informe.AgregarFila(QStringLiteral("Córdoba"), fila(QStringLiteral("Varios %1").arg(100 + i), 0, 0));
            cuentas << QStringLiteral("Varios %1").arg(100 + i);
        }
        for (int i = 0; i < c.segunda; ++i) {
            informe.AgregarFila(QStringLiteral("Santa Fe"), fila(QStringLiteral("Otros %1").arg(100 + i), 0, 0));
            cuentas << QStringLiteral("Otros %1").arg(100 + i);
        }
        for (const QString& cuenta : cuentas) informe.AgregarTotalDeCuenta({cuenta, {}});

        qolta::ImprimirIngBrutos imp;
        imp.Empresa(QStringLiteral("Empresa de Prueba SA"));
        imp.periodo(QStringLiteral("Período:03-2024 - 03-2024"));
        imp.COMPRAS(true);
        imp.ImprimirIngresosBrutos(informe);

        const printer::Document& doc = pr.LastDocument();
        ASSERT_GE(doc.PageCount(), 1);
        ASSERT_EQ(int(doc.pages.size()), doc.PageCount());
        std::map<QString, int> veces;
        for (int p = 0; p < doc.PageCount(); ++p) {
            SCOPED_TRACE(p + 1);
            const printer::Page& pagina = doc.pages[std::size_t(p)];
            const double pie = pagina.setup.PrintableHeight() - 10;
            ASSERT_NE(pagina.FindText(QStringLiteral("Página N° %1").arg(p + 1)), nullptr);
            int reglasDePie = 0;
            for (const printer::Item* regla : pagina.Items(printer::Item::Line)) {
                if (std::abs(regla->y - pie) < 1e-6) ++reglasDePie;
                else EXPECT_LT(regla->y, pie);
            }
            EXPECT_EQ(reglasDePie, 1);
            // The body's texts (the footer's are the italic ones), line by line.
            double finDeLinea = 0;
            double yDeLinea = -1;
            for (const printer::Item& t : pagina.items) {
                if (t.kind != printer::Item::Text || t.italic) continue;
                pr.SetScaleMode(printer::vbMillimeters);
                pr.SetFontName(t.fontName);
                pr.SetFontSize(t.fontSize);
                pr.SetFontBold(t.bold);
                pr.SetFontItalic(false);
                const double alto = pr.TextHeight(t.text);
                EXPECT_LT(t.y + alto, pie) << t.text.toStdString();
                if (t.y != yDeLinea) {
                    EXPECT_GE(t.y + 1e-6, finDeLinea) << t.text.toStdString();
                    yDeLinea = t.y;
                }
                finDeLinea = std::max(finDeLinea, t.y + alto);
                ++veces[t.text];
            }
        }
        // Nothing left out: each account in its province and in the totals.
        for (const QString& cuenta : cuentas) EXPECT_EQ(veces[cuenta], 2) << cuenta.toStdString();
        EXPECT_EQ(veces[QStringLiteral("Total de todas las provincias: $ 1.000,00")], 1);
        if (HasFailure()) break;
    }
}

}  // namespace
