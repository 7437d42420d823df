// The VAT book window on a company made current in the main window (open
// period 03-2024): the books of a period and the drafts queried from the
// stored vouchers, the per-rate placement, the totals to the cent, the
// captions and hidden columns by kind, the column hiding, the checks before
// a query and the abbreviations.
#include "ado/connection.h"
#include "ado/recordset.h"
#include "app/frmprincipal.h"
#include "books/frminformes.h"
#include "books/frmlibroiva.h"
#include "com/redondeo.h"
#include "grid/grilla.h"
#include "locale/separadores.h"
#include "qolta/books/libro_prueba.h"
#include "shell/variables.h"
#include "ui/guion.h"
#include "ui/mensajes.h"
#include "ui/ventana.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

using qolta::frmLibroIva;

namespace {

using prueba::Libro;

// The amount cells of a row that hold a value, as "column=value"; a value
// that is not a whole number of cents (binary noise of a sum) is marked "~".
QString Montos(grid::Grilla& g, int fila) {
    QStringList celdas;
    // Columns 1 to 5 hold the voucher number, its abbreviation, the counterpart and the position
    // text, which the tests check on their own, so the scan starts at the first amount column and
    // runs to the last data column inclusive.
    for (int col = 6; col <= g.DataColCount(); ++col) {
        const com::Variant v = g.CellAt(fila, col).Value();
        // Only empty cells are skipped: a zero the form wrote stays in the result as "col=0.00",
        // so a column that must be blank and one that must read zero are told apart.
        if (v.IsEmpty()) continue;
        const double d = v.CDbl();
        // The text shows two decimals either way, so only the flag reveals an unrounded sum: a
        // cell holding 0.1 + 0.2 added in binary would still print 0.30, but unless it equals its
        // rounded value the text becomes "0.30~" and the expectation fails.
        celdas << QStringLiteral("%1=%2%3").arg(col).arg(QString::number(d, 'f', 2), d == com::Redondear(d) ? "" : "~");
    }
    return celdas.join(QLatin1Char('|'));
}

// The hidden data columns of a grid as their numbers, counted from 1; column 1 is hidden in every
// case these tests check.
QStringList Ocultas(grid::Grilla& g) {
    QStringList ocultas;
    for (int col = 1; col <= g.DataColCount(); ++col)
        if (g.Columns().At(col).Hidden()) ocultas << QString::number(col);
    return ocultas;
}

// The caption labels carry their caption and the formatted figure in one text, so the expectations
// build that same concatenation.
QString Etiqueta(int indice) { return Libro().lblVisualizacion[indice]->text(); }

// Formats with the current locale's currency format, so the expected captions follow the
// separators the form itself uses.
QString Moneda(double importe) { return loc::FormatCurrency(importe); }

using prueba::LibroIva;

TEST_F(LibroIva, CadaNetoVaAlParDeSuAlicuotaYLasDemasAlParVarios) {
    Compra("10,1,#2024/03/05#,'A000100000010',5,0,0,'03-2024'");
    ImportesDeCompra({"100,'1',21,0,'NG',10", "200,'7',21,0,'NG',10", "50,'8',0,0,'NG',10"});
    Compra("11,2,#2024/03/06#,'A000100000011',5,0,0,'03-2024'");
    ImportesDeCompra({"40,'9',2,0,'NG',11", "80,'10',2,0,'NG',11", "10,'11',2.7,0,'NG',11"});
    // Type 3 is the purchase book of the period, and the second argument asks for the VAT in
    // columns, which makes the discriminated grid the active one and hides the single-column grid.
    Mostrar(3, true);

    frmLibroIva& f = Libro();
    grid::Grilla& g = *f.grdDiscriminado;
    EXPECT_EQ(&f.GrillaActiva(), &g);
    EXPECT_TRUE(g.isVisibleTo(&f));
    EXPECT_FALSE(f.grdVisualizacion->isVisibleTo(&f));
    ASSERT_EQ(g.DataRowCount(), 2);
    EXPECT_EQ(g.CellAt(1, 1).Value().CLng(), 10);
    EXPECT_EQ(g.CellAt(1, 3).Value().ToText(), QStringLiteral("FAC-A000100000010"));
    EXPECT_EQ(g.CellAt(2, 3).Value().ToText(), QStringLiteral("ND-A000100000011"));
    EXPECT_EQ(g.CellAt(1, 5).Value().ToText(), QStringLiteral("INS-30712345678"));
    // 21 and 10,5 in their pairs, the account without a rate in "Vs."; 5 and
    // 2,5 together in "Vs.", 27 in its own pair.
    EXPECT_EQ(Montos(g, 1), QStringLiteral("6=100.00|7=21.00|8=200.00|9=21.00|12=50.00|13=0.00|15=0.00|16=0.00|17=392.00"));
    // Voucher 11 puts 40 + 80 at rate 2 into the "Vs." pair as 120 with 4.00 of VAT, and the 10 at
    // 2,7 into the 27 pair; its total 136.70 is 10 + 2.70 + 120 + 4.
    EXPECT_EQ(Montos(g, 2), QStringLiteral("10=10.00|11=2.70|12=120.00|13=4.00|15=0.00|16=0.00|17=136.70"));
    // The net 480 counts every net row, the 50 with no rate included: 100 + 200 + 50 from voucher
    // 10 and 40 + 80 + 10 from voucher 11. The VAT 48.7 is 21 + 21 + 2 + 2 + 2.7.
    EXPECT_EQ(Etiqueta(3), QStringLiteral("Neto Gravado:") + Moneda(480));
    EXPECT_EQ(Etiqueta(4), QStringLiteral("IVA Inscripto:") + Moneda(48.7));
    EXPECT_EQ(Etiqueta(5), QStringLiteral("Total:") + Moneda(528.7));
}

TEST_F(LibroIva, CadaTipoDeImporteEnSuColumnaYLosTotalesAlCentavo) {
    // Sums that binary fractions and single precision get wrong: 0,1 + 0,2,
    // and amounts beyond a million.
    Compra("20,1,#2024/03/02#,'A000100000020',6,12.34,5.01,'03-2024'");
    // The 0,1 and 0,2 rows add to a net of 0.30 and their 0,02 and 0,04 VAT to 0.06; the 999 of
    // kind 'OTR' lands in no column and in no total.
    ImportesDeCompra({"0.1,'1',0.02,0,'NG',20", "0.2,'1',0.04,0,'NG',20", "1234567.89,'4',0,0,'EX',20",
                      "7.5,'1',0,0,'RET',20", "2.49,'1',0,0,'PIV',20", "3.33,'1',0,0,'PER',20", "999,'1',0,0,'OTR',20"});
    Compra("21,1,#2024/03/09#,'A000100000021',5,0,0,'03-2024'");
    ImportesDeCompra({"1000000.01,'2',210000,0,'NG',21"});
    // Stored in period 02-2024, so the purchase book of the open period 03-2024 leaves it out and
    // shows two rows.
    Compra("22,1,#2024/03/09#,'A000100000022',5,0,0,'02-2024'");
    ImportesDeCompra({"500,'1',105,0,'NG',22"});
    Mostrar(3);

    grid::Grilla& g = *Libro().grdVisualizacion;
    ASSERT_EQ(g.DataRowCount(), 2);
    EXPECT_EQ(g.CellAt(1, 4).Value().ToText(), QStringLiteral("Juan Pérez"));
    EXPECT_EQ(g.CellAt(1, 5).Value().ToText(), QStringLiteral("-"));
    // Voucher 20's total 1234598.92 is 0.30 + 1234567.89 + 3.33 + 7.50 + 7.50 + 0.06 + 12.34; the
    // 999 of kind 'OTR' is not part of it.
    EXPECT_EQ(Montos(g, 1), QStringLiteral("6=0.30|7=1234567.89|8=3.33|9=7.50|10=7.50|11=0.06|12=12.34|"
                                           "13=1234598.92"));
    EXPECT_EQ(Montos(g, 2), QStringLiteral("6=1000000.01|9=0.00|11=210000.00|12=0.00|13=1210000.01"));

    // Neto Gravado 1000000.31 is 0.30 + 1000000.01; Percepción IVA 7.50 is the 2.49 row plus the
    // 5.01 of voucher 20's header; Total 2444598.93 is 1234598.92 + 1210000.01.
    const std::pair<int, QString> totales[] = {
        {3, QStringLiteral("Neto Gravado:") + Moneda(1000000.31)}, {2, QStringLiteral("Exento:") + Moneda(1234567.89)},
        {4, QStringLiteral("IVA Inscripto:") + Moneda(210000.06)}, {9, QStringLiteral("Percepción IVA:") + Moneda(7.5)},
        {6, QStringLiteral("Percepción IB:") + Moneda(3.33)},      {7, QStringLiteral("Retención:") + Moneda(7.5)},
        {8, QStringLiteral("Imp. Interno:") + Moneda(12.34)},      {5, QStringLiteral("Total:") + Moneda(2444598.93)},
    };
    for (const auto& [indice, texto] : totales) EXPECT_EQ(Etiqueta(indice), texto) << indice;
    // "Total:" is also the sum of the "Monto Total" column, to the cent.
    std::int64_t columna = 0;
    // Each cell is turned into whole cents before it is added, so the check does not depend on
    // double addition: 123459892 + 121000001 = 244459893.
    for (int fila = 1; fila <= g.DataRowCount(); ++fila) columna += com::Centavos(g.CellAt(fila, 13).Value().CDbl());
    EXPECT_EQ(columna, 244459893);
}

TEST_F(LibroIva, SinImportesOConCodigosAjenosSoloImpuestoInternoYPercepcion) {
    // A voucher with no amount rows still gets a line from its header alone: the 5 in column 12
    // and the 3 in column 9, a total of 8.00.
    Compra("30,4,#2024/03/01#,'0001-00000030',5,5,3,'03-2024'");
    Compra("31,5,#2024/03/02#,'0001-00000031',5,1.5,0,'03-2024'");
    // Only voucher 31's header 1.5 reaches its line: the 'OTR' and 'XX' rows count nowhere, so the
    // book's total is 8 + 1.5 = 9.5.
    ImportesDeCompra({"80,'1',16.8,0,'OTR',31", "20,'1',0,0,'XX',31"});
    Mostrar(3);

    grid::Grilla& g = *Libro().grdVisualizacion;
    ASSERT_EQ(g.DataRowCount(), 2);
    EXPECT_EQ(g.CellAt(1, 3).Value().ToText(), QStringLiteral("REC-0001-00000030"));
    EXPECT_EQ(g.CellAt(2, 3).Value().ToText(), QStringLiteral("OT-0001-00000031"));
    EXPECT_EQ(Montos(g, 1), QStringLiteral("9=3.00|12=5.00|13=8.00"));
    EXPECT_EQ(Montos(g, 2), QStringLiteral("9=0.00|12=1.50|13=1.50"));
    EXPECT_EQ(Etiqueta(5), QStringLiteral("Total:") + Moneda(9.5));
}

TEST_F(LibroIva, LasVentasOcultanLosParesDe27YVariosYLasComprasLosMuestranOtraVez) {
    Venta("40,1,#2024/03/04#,'A000200000040',7,0,0,'03-2024'");
    ImportesDeVenta({"100,'5',21,0,'NG',40", "10,'12',2.7,0,'NG',40"});
    Compra("41,1,#2024/03/04#,'A000100000041',5,0,0,'03-2024'");
    ImportesDeCompra({"10,'11',2.7,0,'NG',41"});
    frmLibroIva& f = Libro();

    Mostrar(4, true);
    grid::Grilla& g = *f.grdDiscriminado;
    // The sales book hides the 27 and "Vs." pairs, columns 10 to 13, on top of column 1.
    EXPECT_EQ(Ocultas(g), (QStringList{"1", "10", "11", "12", "13"}));
    EXPECT_EQ(g.Columns().At(4).Caption(), QStringLiteral("Cliente"));
    EXPECT_EQ(f.grdVisualizacion->Columns().At(4).Caption(), QStringLiteral("Cliente"));
    ASSERT_EQ(g.DataRowCount(), 1);
    EXPECT_EQ(g.CellAt(1, 4).Value().ToText(), QStringLiteral("Almacén Norte"));
    EXPECT_EQ(g.CellAt(1, 5).Value().ToText(), QStringLiteral("CF-20123456786"));
    // The hidden 27% amounts still count in the voucher's total and the totals.
    EXPECT_EQ(Montos(g, 1), QStringLiteral("6=100.00|7=21.00|10=10.00|11=2.70|15=0.00|16=0.00|17=133.70"));
    EXPECT_EQ(Etiqueta(5), QStringLiteral("Total:") + Moneda(133.7));

    // Switching back to the purchase book unhides the pairs and turns both grids' caption back to
    // "Proveedor"; its only row is voucher 41's 10 at 27.
    Mostrar(3, true);
    EXPECT_EQ(Ocultas(g), QStringList{"1"});
    EXPECT_EQ(g.Columns().At(4).Caption(), QStringLiteral("Proveedor"));
    EXPECT_EQ(f.grdVisualizacion->Columns().At(4).Caption(), QStringLiteral("Proveedor"));
    EXPECT_EQ(Montos(g, 1), QStringLiteral("10=10.00|11=2.70|15=0.00|16=0.00|17=12.70"));

    // Showing every column also brings back the pairs a sales book hid.
    f.TipoDeInforme(4);
    f.MostrarTodasLasColumnas();
    EXPECT_EQ(Ocultas(g), QStringList{"1"});
}

TEST_F(LibroIva, LosBorradoresVanDeLaFechaInicialALaFinalYUnIntervaloInvertidoNoConsulta) {
    Compra("50,1,#2024/03/15#,'A000100000050',5,0,0,'03-2024'");
    Compra("51,1,#2024/03/16#,'A000100000051',5,0,0,'03-2024'");
    ImportesDeCompra({"100,'1',21,0,'NG',50", "300,'1',63,0,'NG',51"});
    Venta("52,1,#2024/03/15#,'A000200000052',7,0,0,'03-2024'");
    Venta("53,1,#2024/03/14#,'A000200000053',7,0,0,'03-2024'");
    ImportesDeVenta({"200,'5',42,0,'NG',52", "900,'5',189,0,'NG',53"});

    struct Caso {
        int tipo;
        const char* inicial;
        const char* final_;
        // Cases 3 and 4 give an initial date after the final one, which the form must refuse with
        // a notice and without a query.
        long comprobante;  // 0: refused, no query
        double total;
    };
    const Caso casos[] = {
        {1, "15/03/2024", "15/03/2024", 50, 121},
        {2, "15/03/2024", "15/03/2024", 52, 242},
        {1, "16/03/2024", "15/03/2024", 0, 0},
        {2, "16/03/2024", "15/03/2024", 0, 0},
    };
    frmLibroIva& f = Libro();
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.tipo << " " << c.inicial);
        ui::Guion guion;
        // A notice is expected only for a refused case, so the script is told to accept one box
        // only then; in the other cases any box shown fails the empty check.
        if (!c.comprobante) guion.Aceptar();
        f.TipoDeInforme(c.tipo);
        f.FechaInicial(QString::fromUtf8(c.inicial));
        f.FechaFinal(QString::fromUtf8(c.final_));
        f.FechaInicial(QString());  // an empty text keeps the date
        f.MostrarInforme();
        // The heading with both dates is written even for a refused interval, so it is set before
        // the dates are compared.
        EXPECT_EQ(Etiqueta(1), QStringLiteral("Fecha Inicial:%1 - Fecha Final:%2").arg(c.inicial, c.final_));
        grid::Grilla& g = *f.grdVisualizacion;
        if (c.comprobante) {
            EXPECT_TRUE(guion.Mostrados().empty());
            ASSERT_EQ(g.DataRowCount(), 1);
            EXPECT_EQ(g.CellAt(1, 1).Value().CLng(), c.comprobante);
            EXPECT_EQ(Etiqueta(5), QStringLiteral("Total:") + Moneda(c.total));
        } else {
            ASSERT_EQ(guion.Mostrados().size(), 1u);
            EXPECT_EQ(guion.Mostrados()[0].titulo, QStringLiteral("Intervalo de fechas incorrectas"));
            EXPECT_EQ(guion.Mostrados()[0].texto,
                      QStringLiteral("La fecha inicial tomada para buscar los comprobantes\r\nno puede ser mayor a la final. "
                                     "Vuelva a ingresar el intervalo\r\nde fechas en el formulario de informes"));
            EXPECT_EQ(guion.Mostrados()[0].icono, ui::vbInformation);
            // The blank row the heading step left, nothing queried.
            ASSERT_EQ(g.DataRowCount(), 1);
            EXPECT_TRUE(g.CellAt(1, 1).Value().IsEmpty());
        }
    }
}

TEST_F(LibroIva, ElPeriodoEsElDelPanelDeInformesAbiertoOElDeLaEmpresa) {
    Compra("60,1,#2024/03/05#,'A000100000060',5,0,0,'03-2024'");
    Compra("61,1,#2024/02/05#,'A000100000061',5,0,0,'02-2024'");
    ImportesDeCompra({"100,'1',21,0,'NG',60", "50,'1',10.5,0,'NG',61"});
    frmLibroIva& f = Libro();

    Mostrar(3);
    // With no reports window open, the period is the company's, 03-2024, and only voucher 60
    // shows.
    EXPECT_EQ(Etiqueta(1), QStringLiteral("Período:03-2024"));
    ASSERT_EQ(f.grdVisualizacion->DataRowCount(), 1);
    EXPECT_EQ(f.grdVisualizacion->CellAt(1, 1).Value().CLng(), 60);

    auto* periodo = ui::Ventana<qolta::frmInformes>::Instancia().findChild<QLineEdit*>(QStringLiteral("txtInformes"));
    ASSERT_NE(periodo, nullptr);
    // Once the reports window exists and its period box holds 02-2024, the book takes that period
    // over the company's and finds voucher 61 instead.
    periodo->setText(QStringLiteral("02-2024"));
    Mostrar(3);
    EXPECT_EQ(Etiqueta(1), QStringLiteral("Período:02-2024"));
    ASSERT_EQ(f.grdVisualizacion->DataRowCount(), 1);
    EXPECT_EQ(f.grdVisualizacion->CellAt(1, 1).Value().CLng(), 61);
}

TEST_F(LibroIva, UnPeriodoConApostrofoNoEncuentraComprobantesEnLugarDeFallar) {
    Compra("70,1,#2024/03/05#,'A000100000070',5,0,0,'03-2024'");
    ImportesDeCompra({"100,'1',21,0,'NG',70"});
    auto* periodo = ui::Ventana<qolta::frmInformes>::Instancia().findChild<QLineEdit*>(QStringLiteral("txtInformes"));
    ASSERT_NE(periodo, nullptr);
    for (const char* texto : {"03-2024' OR 'x'='x", "03'2024"}) {
        // The quote is part of the period the query looks for: it runs, matches nothing, shows the
        // "Comprobantes inexistente" box, fills no row and writes nothing to Error.log.
        periodo->setText(QString::fromUtf8(texto));
        ui::Guion guion;
        guion.Aceptar();
        Libro().TipoDeInforme(3);
        Libro().MostrarInforme();
        ASSERT_EQ(guion.Mostrados().size(), 1u) << texto;
        EXPECT_EQ(guion.Mostrados()[0].titulo, QStringLiteral("Comprobantes inexistente")) << texto;
        EXPECT_EQ(Libro().grdVisualizacion->DataRowCount(), 0) << texto;
    }
    EXPECT_FALSE(QFile::exists(qolta::CarpetaPrograma() + QStringLiteral("/Error.log")));
}

TEST_F(LibroIva, SinComprobantesAvisaYDejaLaGrillaVaciaYLosTotalesEnCero) {
    Compra("80,1,#2024/03/05#,'A000100000080',5,7,1,'03-2024'");
    ImportesDeCompra({"100,'1',21,0,'NG',80"});
    Mostrar(3);
    ASSERT_EQ(Libro().grdVisualizacion->DataRowCount(), 1);

    ui::Guion guion;
    guion.Aceptar();
    // The sales book of a period that has only purchases: one notice, zero rows, and every total
    // caption followed by the formatted zero.
    Libro().TipoDeInforme(4);
    Libro().MostrarInforme();
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Mostrados()[0].texto, QStringLiteral("La empresa en el período ingresado no tiene comprobantes cargados"));
    EXPECT_EQ(guion.Mostrados()[0].icono, ui::vbInformation);
    EXPECT_EQ(Libro().grdVisualizacion->DataRowCount(), 0);
    const std::pair<int, const char*> etiquetas[] = {{3, "Neto Gravado:"}, {2, "Exento:"},     {4, "IVA Inscripto:"},
                                                     {9, "Percepción IVA:"}, {6, "Percepción IB:"}, {7, "Retención:"},
                                                     {8, "Imp. Interno:"},  {5, "Total:"}};
    for (const auto& [indice, texto] : etiquetas) EXPECT_EQ(Etiqueta(indice), QString::fromUtf8(texto) + Moneda(0));
}

TEST_F(LibroIva, UnErrorDeLaConsultaVaAlReporteroConLaEtiquetaDelLibro) {
    // With the company's connection closed, each query fails; each book shows one box and logs
    // under its own label, which the file checked below must hold for both.
    qolta::adocntEmpresaActual().Close();
    for (int tipo : {3, 4}) {
        ui::Guion guion;
        guion.Aceptar();
        Libro().TipoDeInforme(tipo);
        Libro().MostrarInforme();
        EXPECT_EQ(guion.Mostrados().size(), 1u) << tipo;
    }
    QFile registro(qolta::CarpetaPrograma() + QStringLiteral("/Error.log"));
    ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
    const QString lineas = QString::fromUtf8(registro.readAll());
    EXPECT_TRUE(lineas.contains(QStringLiteral("frmLibroIVA_BuscarComprobantesDeCompra"))) << lineas.toStdString();
    EXPECT_TRUE(lineas.contains(QStringLiteral("frmLibroIVA_BuscarComprobantesDeVentas"))) << lineas.toStdString();
}

// A read that fails after a book was shown leaves none of that book on
// screen: no rows in either grid, no figure beside the totals' captions.
TEST_F(LibroIva, UnaLecturaFallidaNoDejaElLibroAnterior) {
    Compra("85,1,#2024/03/05#,'A000100000085',5,7,1,'03-2024'");
    ImportesDeCompra({"100,'1',21,0,'NG',85"});
    for (const bool discriminar : {false, true}) {
        SCOPED_TRACE(discriminar ? "discriminado" : "una columna");
        // The previous round closed the connection, so it is opened again before the book is shown
        // for the next grid.
        if (qolta::adocntEmpresaActual().State() != ado::adStateOpen) qolta::adocntEmpresaActual().Open();
        Mostrar(3, discriminar);
        grid::Grilla& activa = discriminar ? *Libro().grdDiscriminado : *Libro().grdVisualizacion;
        ASSERT_EQ(activa.DataRowCount(), 1);
        ASSERT_EQ(Etiqueta(3), QStringLiteral("Neto Gravado:") + Moneda(100));
        qolta::adocntEmpresaActual().Close();
        ui::Guion guion;
        guion.Aceptar();
        // The failed read must clear the earlier book from both grids and leave the captions bare,
        // with no figure; an empty book instead shows a zero beside each caption.
        Libro().MostrarInforme();
        EXPECT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(Libro().grdVisualizacion->DataRowCount(), 0);
        EXPECT_EQ(Libro().grdDiscriminado->DataRowCount(), 0);
        EXPECT_EQ(Etiqueta(3), QStringLiteral("Neto Gravado:"));
        EXPECT_EQ(Etiqueta(5), QStringLiteral("Total:"));
    }
}

TEST_F(LibroIva, OcultarColumnasSinValoresYMostrarlasOtraVez) {
    Compra("90,1,#2024/03/05#,'A000100000090',6,0,0,'03-2024'");
    ImportesDeCompra({"100,'1',21,0,'NG',90"});
    Mostrar(3);
    frmLibroIva& f = Libro();
    grid::Grilla& g = *f.grdVisualizacion;

    // "-" (no position, no CUIT) is a text: its column stays; the zero
    // perception and internal tax go with the empty columns.
    f.chk->click();
    EXPECT_EQ(Ocultas(g), (QStringList{"1", "7", "8", "9", "10", "12"}));
    f.chk->click();
    EXPECT_EQ(Ocultas(g), QStringList{"1"});

    // A book without rows keeps nothing from "Pos.IVA - CUIT" on.
    ui::Guion guion;
    guion.Aceptar();
    f.TipoDeInforme(4);
    f.MostrarInforme();
    f.OcultarColumnasVacias();
    EXPECT_EQ(Ocultas(g), (QStringList{"1", "5", "6", "7", "8", "9", "10", "11", "12", "13"}));
    f.MostrarTodasLasColumnas();
    EXPECT_EQ(Ocultas(g), QStringList{"1"});
}

TEST_F(LibroIva, LosListadosDeUnaContraparteSeLlenanEnLaGrillaDeUnaColumnaDeIVA) {
    Compra("95,1,#2024/03/05#,'A000100000095',5,2,0,'03-2024'");
    ImportesDeCompra({"100,'7',10.5,0,'NG',95", "30,'4',0,0,'EX',95"});
    frmLibroIva& f = Libro();
    // Set to columns on purpose: filling a counterpart listing (type 8) turns the split off and
    // uses the single-column grid.
    f.DiscriminarIVAenColumnas(true);
    f.TipoDeInforme(8);

    ado::Recordset comprobantes;
    comprobantes.SetCursorLocation(ado::adUseClient);
    comprobantes.Open(QStringLiteral("SELECT FacturasCompras.*,razonsocial,cuit,posicionIVA FROM Proveedores INNER JOIN "
                                     "FacturasCompras ON Proveedores.IdProveedor = FacturasCompras.IdProveedor "
                                     "WHERE FacturasCompras.IdProveedor = 5 ORDER BY fecha"),
                      qolta::adocntEmpresaActual(), ado::adOpenStatic, ado::adLockReadOnly);
    ado::Recordset importes;
    importes.SetCursorLocation(ado::adUseClient);
    importes.Open(QStringLiteral("SELECT SUM(importe),SUM(ValorIVAInscr),tipoImporte,idFacturaCompra FROM ImportesCompras "
                                 "GROUP BY idFacturaCompra,tipoImporte"),
                  qolta::adocntEmpresaActual(), ado::adOpenStatic, ado::adLockReadOnly);
    // The fill consumes both recordsets and leaves them closed; the line it writes is voucher 95's
    // 100 net, 30 exempt, 10.50 VAT and 2 internal tax, 142.50 in all.
    f.LlenarGrillaConComprobantes(comprobantes, importes);

    EXPECT_FALSE(f.DiscriminarIVAenColumnas());
    EXPECT_TRUE(f.grdVisualizacion->isVisibleTo(&f));
    ASSERT_EQ(f.grdVisualizacion->DataRowCount(), 1);
    EXPECT_EQ(Montos(*f.grdVisualizacion, 1), QStringLiteral("6=100.00|7=30.00|9=0.00|11=10.50|12=2.00|13=142.50"));
    EXPECT_EQ(comprobantes.State(), ado::adStateClosed);
    EXPECT_EQ(importes.State(), ado::adStateClosed);
}

TEST(AbreviaturasDelLibro, TiposDeComprobanteYPosicionesDeIVA) {
    const std::pair<int, const char*> comprobantes[] = {
        {1, "FAC"}, {2, "ND"}, {3, "NC"}, {4, "REC"}, {5, "OT"}, {6, "OT"}, {7, "TIC"}, {8, "Z"},
        {9, "PLA"}, {10, "CRE"}, {11, "LAG"}, {12, "OT"}, {66, "OT"}, {0, ""}, {-1, ""},
    };
    for (const auto& [id, texto] : comprobantes) EXPECT_EQ(qolta::AbreviaturaComprobante(id), QString::fromUtf8(texto)) << id;
    const std::pair<int, const char*> posiciones[] = {
        {1, "EX"}, {2, "CF"}, {3, "NI"}, {4, "INS"}, {5, ""}, {6, "MON"}, {0, ""}, {7, ""},
    };
    for (const auto& [id, texto] : posiciones) EXPECT_EQ(qolta::AbreviaturaPosicionIVA(id), QString::fromUtf8(texto)) << id;
}

// A company in the list but none selected.
class LibroSinEmpresa : public prueba::VentanaEmpresas {
protected:
    void TearDown() override {
        // The book window is unloaded before the base teardown, so the next test starts with a new
        // one.
        ui::Ventana<frmLibroIva>::Descargar();
        VentanaEmpresas::TearDown();
    }
};

TEST_F(LibroSinEmpresa, PideElegirUnaEmpresaYNoConsulta) {
    Empresa(1, QStringLiteral("Empresa de Prueba SA"), prueba::CuitValido(QStringLiteral("3071234567")), QString());
    // The company exists in the list, but the main window has none selected, so its company name
    // is empty.
    ASSERT_TRUE(ui::Ventana<qolta::frmPrincipal>::Instancia().RazonSocialEmpresa().isEmpty());
    for (int tipo : {3, 2}) {
        ui::Guion guion;
        guion.Aceptar();
        Libro().TipoDeInforme(tipo);
        Libro().FechaInicial(QStringLiteral("01/03/2024"));
        Libro().FechaFinal(QStringLiteral("31/03/2024"));
        Libro().MostrarInforme();
        ASSERT_EQ(guion.Mostrados().size(), 1u) << tipo;
        EXPECT_EQ(guion.Mostrados()[0].titulo, QStringLiteral("Seleccionar Empresa"));
        EXPECT_EQ(guion.Mostrados()[0].texto, QStringLiteral("Antes de visualizar los comprobantes, se debe\r\n"
                                                             "seleccionar una empresa en el formulario de empresas."));
        EXPECT_EQ(guion.Mostrados()[0].icono, ui::vbInformation);
        // The check comes before the heading: label 0 stays empty, and the grid keeps only its
        // single blank row.
        EXPECT_EQ(Libro().lblVisualizacion[0]->text(), QString());
        ASSERT_EQ(Libro().grdVisualizacion->DataRowCount(), 1);
        EXPECT_TRUE(Libro().grdVisualizacion->CellAt(1, 1).Value().IsEmpty());
    }
}

}  // namespace
