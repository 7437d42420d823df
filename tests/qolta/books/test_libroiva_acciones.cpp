// What the VAT book window does besides showing a book: its caption and help,
// the drafts' menu (delete, modify, move to another period), the export read
// back, the printed books with their page totals and folio numbers, the folio
// counter advanced only after a book has printed, the listing by account and
// one counterpart's vouchers.
#include "ado/connection.h"
#include "ado/recordset.h"
#include "app/frmprincipal.h"
#include "books/frmlibroiva.h"
#include "com/redondeo.h"
#include "grid/grilla.h"
#include "locale/separadores.h"
#include "printer/printer.h"
#include "qolta/books/libro_prueba.h"
#include "report/reportengine.h"
#include "shell/consultasql.h"
#include "shell/variables.h"
#include "ui/guion.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"
#include "ui/ventana.h"
#include "vouchers/frmcomprobantes.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QXmlStreamReader>
#include <optional>

using prueba::Libro;
using qolta::frmLibroIva;

namespace {

// Reads a figure as the window or the paper shows it, with the locale's separators, and turns it
// into whole cents, so totals are compared exactly rather than as doubles.
std::int64_t Centavos(const QString& texto) { return com::Centavos(loc::ParseNumber(texto).value()); }

// What the company database holds: a sum in cents, or a count.
std::int64_t Guardado(const QString& sql) {
    const com::Variant v = qolta::PrimerCampo(sql, qolta::adocntEmpresaActual());
    // A SQL SUM over no rows yields NULL, which is counted here as zero cents rather than
    // converted.
    return v.IsNull() ? 0 : com::Centavos(v.CDbl());
}
// For COUNT queries, which always return a number, so no NULL check is needed.
long Cuenta(const QString& sql) { return qolta::PrimerCampo(sql, qolta::adocntEmpresaActual()).CLng(); }

// The cells of the first sheet of a workbook, by reference ("B2"), shared
// strings resolved.
QMap<QString, QString> Celdas(const QString& xlsx) {
    // Extracts one part of the workbook's zip archive through the external unzip tool, which
    // writes it to standard output. If the part or the tool is missing, the output is empty, and
    // the XML reader below stops at once with an error instead of looping.
    const auto parte = [&](const char* nombre) {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QString::fromLatin1(nombre)});
        unzip.waitForFinished();
        return unzip.readAllStandardOutput();
    };
    QStringList textos;
    // Each <t> text is appended in document order, so a shared-string cell's numeric value indexes
    // straight into this list.
    QXmlStreamReader compartidos(parte("xl/sharedStrings.xml"));
    while (!compartidos.atEnd())
        if (compartidos.readNext() == QXmlStreamReader::StartElement && compartidos.name() == QLatin1String("t"))
            textos << compartidos.readElementText();
    QMap<QString, QString> celdas;
    QXmlStreamReader hoja(parte("xl/worksheets/sheet1.xml"));
    QString ref, tipo;
    // A <c> element only records its reference and type; the <v> that follows inside it supplies
    // the value, stored under that last reference.
    while (!hoja.atEnd()) {
        hoja.readNext();
        if (hoja.isStartElement() && hoja.name() == QLatin1String("c")) {
            ref = hoja.attributes().value(QLatin1String("r")).toString();
            tipo = hoja.attributes().value(QLatin1String("t")).toString();
        } else if (hoja.isStartElement() && hoja.name() == QLatin1String("v")) {
            const QString v = hoja.readElementText();
            // Type "s" marks a shared-string index. For example, <c r="A1" t="s"><v>3</v></c>
            // stores textos[3] under "A1". An index out of range gives an empty string. Any other
            // type keeps the raw text, so numbers stay as the sheet wrote them.
            celdas[ref] = tipo == QLatin1String("s") ? textos.value(v.toInt()) : v;
        }
    }
    return celdas;
}

class LibroAcciones : public prueba::LibroIva {
protected:
    void SetUp() override {
        LibroIva::SetUp();
        // Points the help lookup at the test's help folder, so the help test can resolve its page.
        ui::SetCarpetaAyuda(QStringLiteral(QOLTA_AYUDA_DIR));
    }
    void TearDown() override {
        // The voucher window is unloaded here because the modify tests open it, and it would
        // otherwise carry over into the next test. The base TearDown runs last, undoing SetUp in
        // reverse order.
        ui::Ventana<qolta::frmComprobantes>::Descargar();
        ui::SetCarpetaAyuda(QString());
        LibroIva::TearDown();
    }

    // Purchase vouchers 10 (NG at 21 and 10,5, exempt, internal tax and VAT
    // perception), 11 (NG, IB perception, retention) and 12 of another
    // period; sales voucher 20.
    void SembrarLibros() {
        // Voucher 10's header carries 1.1 of internal tax and 2.2 of VAT perception. The export
        // and listing tests add these to the amount rows.
        Compra("10,1,#2024/03/05#,'A000100000010',5,1.1,2.2,'03-2024'");
        ImportesDeCompra({"100.1,'1',21.02,0,'NG',10", "0.2,'7',0.02,0,'NG',10", "30.3,'4',0,0,'EX',10"});
        Compra("11,1,#2024/03/06#,'B000100000011',6,0,0,'03-2024'");
        ImportesDeCompra({"1000000.01,'2',210000,0,'NG',11", "3.33,'1',0,0,'PER',11", "7.5,'1',0,0,'RET',11",
                          "2.49,'1',0,0,'PIV',11"});
        Compra("12,1,#2024/02/06#,'A000100000012',5,0,0,'02-2024'");
        ImportesDeCompra({"500,'1',105,0,'NG',12"});
        Venta("20,1,#2024/03/04#,'A000200000020',7,0,0,'03-2024'");
        ImportesDeVenta({"200,'5',42,0,'NG',20", "10,'12',2.7,0,'NG',20"});
    }

    // The window on screen; a right click on a row of the active grid, then
    // the menu item.
    void Menu(int fila, int item) {
        // fila is the grid's 1-based row, hence fila - 1 for the model index. item indexes
        // mnuLibro: the tests use 0 to delete, 1 to modify and 2 to move to another period.
        frmLibroIva& f = Libro();
        f.Mostrar();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        QTableView* vista = f.GrillaActiva().findChild<QTableView*>();
        QTest::mouseClick(vista->viewport(), Qt::RightButton, {}, vista->visualRect(vista->model()->index(fila - 1, 2)).center());
        // The assertion fails the test early if the click did not open the menu, for example on a
        // book that is not a draft.
        ASSERT_TRUE(f.mnuLibroIVA->isVisible());
        f.mnuLibro[item]->trigger();
        // The menu is hidden after the action, so a later right click is judged on its own.
        f.mnuLibroIVA->hide();
    }

    // The draft of kind 1 over March 2024.
    void Borrador(int tipo = 1) {
        Libro().FechaInicial(QStringLiteral("01/03/2024"));
        Libro().FechaFinal(QStringLiteral("31/03/2024"));
        Mostrar(tipo);
    }

    long Folio(const char* columna) {
        // Reads the company's last-used folio counter, either purchases or sales, straight from
        // the Empresas table.
        return Contar(QStringLiteral("SELECT %1 FROM Empresas WHERE IdEmpresa = 1").arg(QLatin1String(columna)));
    }
    QString Periodo(int factura) {
        return qolta::PrimerCampo(QStringLiteral("SELECT Periodo FROM FacturasCompras WHERE IdFacturaCompra = %1").arg(factura),
                                  qolta::adocntEmpresaActual())
            .ToText();
    }
    // The document the report engine produced last, whether it was printed or only previewed.
    const printer::Document& Impreso() { return ui::Ventana<qolta::frmPrincipal>::Instancia().reporte().LastDocument(); }
    QString Pdf() const { return carpeta.Ruta(QStringLiteral("libro.pdf")); }
    // The user prints the preview into Pdf(), then closes it.
    static std::function<void(const ui::PedidoVistaPrevia&)> ImprimirEn(const QString& ruta) { return prueba::ImprimirEnPdf(ruta); }
};

TEST_F(LibroAcciones, ElTituloNombraLaEmpresaCortadaA35LetrasYElPeriodo) {
    const QString treintaYCinco = QStringLiteral("Distribuidora Mayorista del Sur SRL");
    // The 35-character name is the boundary: it shows whole, while one more letter cuts it to 35
    // and appends "...".
    ASSERT_EQ(treintaYCinco.size(), 35);
    const std::pair<QString, QString> casos[] = {
        {treintaYCinco, treintaYCinco},
        {treintaYCinco + QStringLiteral("X"), treintaYCinco + QStringLiteral("...")},
    };
    int codigo = 2;
    for (const auto& [nombre, mostrado] : casos) {
        // Each case gets its own code, CUIT and database file, so the two companies never collide.
        const QString cuit = prueba::CuitValido(QStringLiteral("307123456%1").arg(codigo));
        Empresa(codigo, nombre, cuit, cuit + QStringLiteral(".mdb"));
        ui::Ventana<qolta::frmPrincipal>::Instancia().BuscarEmpresas();
        Elegir(codigo++);
        // Unloading forces Libro() to build a fresh window for the newly chosen company, and the
        // title is computed for that company.
        ui::Ventana<frmLibroIva>::Descargar();
        EXPECT_EQ(Libro().windowTitle(),
                  QStringLiteral("Previsualización Libro IVA- Empresa: ") + mostrado + QStringLiteral("-Periodo: 03-2024"));
    }
}

TEST_F(LibroAcciones, F1YElBotonDeAyudaAbrenSuPaginaYSalirCierra) {
    frmLibroIva& f = Libro();
    f.Mostrar();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ui::Guion guion;
    // Focus is cleared so the F1 key reaches the window itself rather than a child widget.
    if (QWidget* foco = f.focusWidget()) foco->clearFocus();
    QTest::keyClick(&f, Qt::Key_F1);
    f.Boton(4)->trigger();
    // One help page comes from F1 and one from the help button. Both must name the preview
    // window's page.
    ASSERT_EQ(guion.De(ui::Clase::Ayuda).size(), 2u);
    for (const ui::Mostrado& m : guion.De(ui::Clase::Ayuda)) EXPECT_EQ(m.texto, QStringLiteral("ventanaprevisualización.html"));
    f.Boton(5)->trigger();
    EXPECT_FALSE(ui::Ventana<frmLibroIva>::Cargada());
}

TEST_F(LibroAcciones, ElMenuSoloSeAbreSobreLosBorradores) {
    SembrarLibros();
    frmLibroIva& f = Libro();
    f.Mostrar();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    Borrador(1);
    // The types tested here include the drafts, 1 and 2, and the other book kinds. The menu must
    // appear only for types up to 2.
    for (int tipo : {1, 2, 3, 4, 7, 8}) {
        SCOPED_TRACE(tipo);
        f.TipoDeInforme(tipo);
        QTableView* vista = f.GrillaActiva().findChild<QTableView*>();
        QTest::mouseClick(vista->viewport(), Qt::RightButton, {}, vista->visualRect(vista->model()->index(0, 2)).center());
        EXPECT_EQ(f.mnuLibroIVA->isVisible(), tipo <= 2);
        f.mnuLibroIVA->hide();
    }
}

// Below the last row there is no voucher to act on: no menu, and the
// current row stays as it was.
TEST_F(LibroAcciones, ElMenuNoSeAbreDebajoDeLaUltimaFila) {
    SembrarLibros();
    frmLibroIva& f = Libro();
    f.Mostrar();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    Borrador(1);
    QTableView* vista = f.GrillaActiva().findChild<QTableView*>();
    const int ultima = f.GrillaActiva().DataRowCount();
    ASSERT_GT(ultima, 0);
    const QRect fila = vista->visualRect(vista->model()->index(ultima - 1, 2));
    // The test aims three row-heights below the last row's bottom. The assertions that follow
    // check that this point is still inside the viewport and hits no cell.
    const QPoint debajo(fila.center().x(), fila.bottom() + 3 * fila.height());
    ASSERT_LT(debajo.y(), vista->viewport()->height()) << "the book must leave room below its last row";
    ASSERT_FALSE(vista->indexAt(debajo).isValid());
    // The current row is set first, so the test can see that a click below the rows leaves it
    // alone.
    f.GrillaActiva().SetRow(1);
    QTest::mouseClick(vista->viewport(), Qt::RightButton, {}, debajo);
    EXPECT_FALSE(f.mnuLibroIVA->isVisible());
    EXPECT_EQ(f.GrillaActiva().Row(), 1);
    // Over a row it opens, on that row.
    QTest::mouseClick(vista->viewport(), Qt::RightButton, {}, fila.center());
    EXPECT_TRUE(f.mnuLibroIVA->isVisible());
    // Grid rows are 1-based, so model index ultima - 1 is grid row ultima.
    EXPECT_EQ(f.GrillaActiva().Row(), ultima);
    f.mnuLibroIVA->hide();
}

TEST_F(LibroAcciones, EliminarPreguntaYConSiBorraElComprobanteConSusImportes) {
    SembrarLibros();
    Borrador();
    const QString total = Libro().lblVisualizacion[5]->text();
    {
        ui::Guion guion;
        guion.Responder(ui::vbNo);
        Menu(1, 0);
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Mostrados()[0].texto, QStringLiteral("¿Está seguro que desea eliminar los datos seleccionados?"));
        EXPECT_EQ(guion.Mostrados()[0].titulo, QStringLiteral("Borrar registro"));
    }
    // The "No" answer leaves both March purchases, 10 and 11, in place, along with the total.
    EXPECT_EQ(Libro().grdVisualizacion->DataRowCount(), 2);
    EXPECT_EQ(Libro().lblVisualizacion[5]->text(), total);
    {
        ui::Guion guion;
        guion.Responder(ui::vbYes);
        Menu(1, 0);
    }
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM FacturasCompras WHERE IdFacturaCompra = 10")), 0);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM ImportesCompras WHERE IdFacturaCompra = 10")), 0);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM ImportesCompras WHERE IdFacturaCompra = 11")), 4);
    // The book is shown again without it, with new totals.
    grid::Grilla& g = *Libro().grdVisualizacion;
    ASSERT_EQ(g.DataRowCount(), 1);
    EXPECT_EQ(g.CellAt(1, 1).Value().CLng(), 11);
    // With voucher 10 gone, the total is voucher 11's four rows plus its VAT: 1000000.01 + 210000
    // + 3.33 + 7.5 + 2.49 = 1210013.33.
    EXPECT_EQ(Libro().lblVisualizacion[5]->text(), QStringLiteral("Total:") + loc::FormatCurrency(1210013.33));
}

TEST_F(LibroAcciones, MoverDePeriodoAceptaSoloMesYAnioConGuion) {
    struct Caso {
        // An empty message means no error is expected. In that case no acknowledgement is queued,
        // because the queued answers must match the dialogs shown.
        std::optional<const char*> respuesta;  // nothing: Cancel
        const char* mensaje;                   // "" when none
        const char* guardado;                  // the voucher's period afterwards
    };
    const char* formato = "El período ingresado no tiene el formato mm-aaaa. Vuelva a ingresarlo.";
    const char* guion_ = "La separación entre el mes y el año se debe hacer con el guión medio (-). Vuelva a ingresarlo.";
    // The refused cases are: a month over 12, a slash, a one-digit month, a two-digit year, a full
    // date, month zero, and a valid period followed by further text. Each one leaves the stored
    // period unchanged.
    const Caso casos[] = {
        {std::nullopt, "", "03-2024"},
        {"", "", "03-2024"},
        {"13-2024", formato, "03-2024"},
        {"04/2024", guion_, "03-2024"},
        {"4-2024", formato, "03-2024"},
        {"04-24", formato, "03-2024"},
        {"01-04-2024", formato, "03-2024"},
        {"00-2024", formato, "03-2024"},
        {"04-2024' WHERE 1=1 --", formato, "03-2024"},
        {"04-2024", "", "04-2024"},
    };
    SembrarLibros();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta.value_or("(cancel)"));
        // Voucher 10 is reset to March and the draft reshown on every pass, so each case starts
        // from the same two rows.
        Ejecutar(QStringLiteral("UPDATE FacturasCompras SET Periodo = '03-2024' WHERE IdFacturaCompra = 10"));
        Borrador();
        const QString total = Libro().lblVisualizacion[5]->text();
        ui::Guion guion;
        if (c.respuesta) guion.Escribir(QString::fromUtf8(*c.respuesta));
        else guion.CancelarEntrada();
        // The acknowledgement is queued after the typed answer because the error message only
        // follows the input box.
        if (*c.mensaje) guion.Aceptar();
        Menu(1, 2);
        ASSERT_GE(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Mostrados()[0].texto, QStringLiteral("Ingrese el nuevo período con el formato mm-aaaa"));
        EXPECT_EQ(guion.Mostrados()[0].titulo, QStringLiteral("Nuevo período"));
        if (*c.mensaje) {
            ASSERT_EQ(guion.Mostrados().size(), 2u);
            EXPECT_EQ(guion.Ultimo().texto, QString::fromUtf8(c.mensaje));
            EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Período incorrecto"));
            EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
        }
        EXPECT_EQ(Periodo(10), QString::fromUtf8(c.guardado));
        EXPECT_EQ(Periodo(11), QStringLiteral("03-2024"));
        // A moved voucher leaves the grid; the totals keep it until the book
        // is shown again.
        grid::Grilla& g = *Libro().grdVisualizacion;
        const bool movido = QString::fromUtf8(c.guardado) != QLatin1String("03-2024");
        // Row 1 is voucher 10. Once it has moved, voucher 11 becomes row 1, but the total label
        // keeps the old figure.
        ASSERT_EQ(g.DataRowCount(), movido ? 1 : 2);
        EXPECT_EQ(g.CellAt(1, 1).Value().CLng(), movido ? 11 : 10);
        EXPECT_EQ(Libro().lblVisualizacion[5]->text(), total);
    }
}

TEST_F(LibroAcciones, ModificarAbreElComprobanteEnSuVentanaDeCompraOVenta) {
    SembrarLibros();
    Borrador(1);
    // Row 2 of the March purchases draft is voucher 11, dated a day after voucher 10.
    Menu(2, 1);
    qolta::frmComprobantes* compras = ui::Ventana<qolta::frmComprobantes>::SiCargada();
    ASSERT_NE(compras, nullptr);
    EXPECT_TRUE(compras->isVisible());
    EXPECT_TRUE(compras->COMPRAS());
    EXPECT_EQ(compras->CodigoComprobante(), 11);

    Borrador(2);
    // Draft kind 2 lists sales, so row 1 is voucher 20.
    Menu(1, 1);
    qolta::frmComprobantes* ventas = ui::Ventana<qolta::frmComprobantes>::SiCargada();
    ASSERT_NE(ventas, nullptr);
    EXPECT_FALSE(ventas->COMPRAS());
    EXPECT_EQ(ventas->CodigoComprobante(), 20);
    // The busy pointer must be restored after the voucher window opens.
    EXPECT_EQ(ui::MousePointer(), ui::vbDefault);
}

// A voucher another desk deleted after the book listed it: the window is not
// opened on an empty form, the user is told, and the book shows what is
// stored now.
TEST_F(LibroAcciones, ModificarUnComprobanteBorradoPorOtroLoDice) {
    SembrarLibros();
    Borrador(1);
    const int filas = Libro().grdVisualizacion->DataRowCount();
    // The deletion goes through another desk's connection, so this window's grid still lists
    // voucher 11 when the menu acts on it.
    EnOtroEscritorio(QStringLiteral("DELETE FROM FacturasCompras WHERE IdFacturaCompra=11"));
    ui::Guion guion;
    guion.Aceptar();
    Menu(2, 1);
    prueba::UnAviso(guion,
                    QStringLiteral("El comprobante ya no existe: fue eliminado, quizás desde otra computadora.\r\n"
                                   "No se guardó ningún cambio."),
                    QStringLiteral("Comprobante inexistente"));
    EXPECT_EQ(ui::Ventana<qolta::frmComprobantes>::SiCargada(), nullptr);
    // The book is reloaded after the warning, so it drops the vanished row.
    EXPECT_EQ(Libro().grdVisualizacion->DataRowCount(), filas - 1);
    EXPECT_EQ(ui::MousePointer(), ui::vbDefault);
}

// The spreadsheet holds the shown columns of the active grid, and its
// figures add up to what the database holds, to the cent.
TEST_F(LibroAcciones, LaPlanillaExportadaSumaLoGuardadoAlCentavo) {
    SembrarLibros();
    Mostrar(3);
    ui::Guion guion;
    // Toolbar button 2 exports the active grid. Exactly one document must be opened, named after
    // the file written to the program folder.
    Libro().tlb_ButtonClick(2);
    const QString ruta = qolta::CarpetaPrograma() + QStringLiteral("/libroiva.xls");
    ASSERT_EQ(guion.De(ui::Clase::Documento).size(), 1u);
    EXPECT_EQ(guion.De(ui::Clase::Documento)[0].texto, QStringLiteral("libroiva.xls"));

    const QMap<QString, QString> celdas = Celdas(ruta);
    const QString columnas = QStringLiteral("ABCDEFGHIJKL");
    QMap<QString, QChar> columna;
    // Row 1 holds the headers, so this maps each title to its column letter. Twelve distinct
    // non-empty titles in A to L mean every shown column was exported and the hidden one was not.
    for (QChar c : columnas) columna[celdas.value(QString(c) + QLatin1Char('1'))] = c;
    ASSERT_EQ(columna.size(), 12) << QStringList(columna.keys()).join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(columna.contains(QString()));  // the hidden id column is left out
    EXPECT_EQ(celdas.value(QString(columna.value(QStringLiteral("Tipo y Nro Comp."))) + QLatin1Char('2')),
              QStringLiteral("FAC-A000100000010"));
    const auto suma = [&](const char* titulo) {
        std::int64_t centavos = 0;
        // Rows 2 and 3 are the two March purchases, 10 and 11; voucher 12 belongs to February.
        // Empty cells are skipped rather than counted as zero.
        for (int fila = 2; fila <= 3; ++fila) {
            const QString v = celdas.value(QString(columna.value(QString::fromUtf8(titulo))) + QString::number(fila));
            if (!v.isEmpty()) centavos += com::Centavos(v.toDouble());
        }
        return centavos;
    };
    const QString periodo = QStringLiteral(" FROM ImportesCompras WHERE IdFacturaCompra IN (10, 11) AND TipoImporte = ");
    // For example, net taxed must be 100.1 + 0.2 + 1000000.01 = 1000100.31, that is 100010031
    // cents.
    EXPECT_EQ(suma("Neto Gravado"), Guardado(QStringLiteral("SELECT SUM(Importe)") + periodo + QStringLiteral("'NG'")));
    EXPECT_EQ(suma("IVA Insc."), Guardado(QStringLiteral("SELECT SUM(ValorIvaInscr)") + periodo + QStringLiteral("'NG'")));
    EXPECT_EQ(suma("Exento"), Guardado(QStringLiteral("SELECT SUM(Importe)") + periodo + QStringLiteral("'EX'")));
    EXPECT_EQ(suma("Percep.IB"), Guardado(QStringLiteral("SELECT SUM(Importe)") + periodo + QStringLiteral("'PER'")));
    EXPECT_EQ(suma("Retenc"), Guardado(QStringLiteral("SELECT SUM(Importe)") + periodo + QStringLiteral("'RET'")));
    // The 220 cents come from voucher 10's header of 2.2, and the 249 cents from voucher 11's VAT
    // perception row of 2.49.
    EXPECT_EQ(suma("Percep.IVA"), 220 + 249);
    EXPECT_EQ(suma("Imp.Interno"), 110);
    // Every amount row of vouchers 10 and 11 plus their VAT gives 1210164.97. Adding 330 cents for
    // voucher 10's header figures of 1.1 and 2.2 gives 1210168.27.
    EXPECT_EQ(suma("Monto Total"), Guardado(QStringLiteral("SELECT SUM(Importe + ValorIvaInscr) FROM ImportesCompras "
                                                          "WHERE IdFacturaCompra IN (10, 11)")) +
                                       330);
    // And to the totals under the grid.
    EXPECT_EQ(Libro().lblVisualizacion[5]->text(), QStringLiteral("Total:") + loc::FormatCurrency(com::DeCentavos(suma("Monto Total"))));
}

// A final book of many pages: every page carries its folio, following the
// company's last one, and its own totals; the book's total agrees to the cent
// with the stored rows and with the totals on screen.
TEST_F(LibroAcciones, ElLibroImpresoLlevaFoliosTotalesPorHojaYElTotalDeLoGuardado) {
    for (int i = 0; i < 150; ++i) {
        // The net grows by 13.13 per voucher, and its VAT is rounded to cents before being stored.
        // This makes the stored rows the reference, rather than a recomputed 21%.
        const double neto = 100.07 + i * 13.13;
        // For i = 0, this seeds voucher 100, dated 2024/03/01, numbered 'A000100000100', for
        // supplier 6. Days cycle through 1 to 28, and suppliers alternate between 5 and 6.
        Compra(QStringLiteral("%1,1,#2024/03/%2#,'A0001%3',%4,0.1,0,'03-2024'")
                   .arg(100 + i)
                   .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                   .arg(100 + i, 8, 10, QLatin1Char('0'))
                   .arg(i % 2 ? 5 : 6)
                   .toUtf8()
                   .constData());
        ImportesDeCompra({QStringLiteral("%1,'1',%2,0,'NG',%3").arg(neto, 0, 'f', 2).arg(com::Redondear(neto * 0.21), 0, 'f', 2).arg(100 + i)
                              .toUtf8()
                              .constData(),
                          QStringLiteral("0.1,'4',0,0,'EX',%1").arg(100 + i).toUtf8().constData()});
    }
    Mostrar(3);
    ui::Guion guion;
    // The preview is printed into the PDF, so this is a final book that takes folios.
    guion.VistaPrevia(ImprimirEn(Pdf()));
    Libro().ImprimirInforme();
    ASSERT_EQ(guion.De(ui::Clase::VistaPrevia).size(), 1u);
    EXPECT_EQ(guion.De(ui::Clase::VistaPrevia)[0].titulo, QStringLiteral("Libro IVA Compras"));

    const printer::Document& libro = Impreso();
    // At least three pages are required, so that per-page totals and consecutive folios are
    // actually exercised.
    ASSERT_GE(libro.PageCount(), 3);
    std::int64_t hojas = 0;
    for (int p = 0; p < libro.PageCount(); ++p) {
        const QStringList textos = libro.pages[p].Texts();
        EXPECT_TRUE(textos.contains(QStringLiteral("Folio N° %1").arg(10 + p))) << p;  // the last folio was 9
        EXPECT_FALSE(textos.contains(QStringLiteral("BORRADOR - sin valor como libro")));
        const int hoja = int(textos.indexOf(QStringLiteral("Total de la hoja")));
        ASSERT_GE(hoja, 0) << p;
        // Summing each page's own total must give the whole book's total, so no row is lost or
        // counted twice across page breaks.
        hojas += Centavos(textos[hoja + 8]);  // the eighth figure: "Total"
    }
    const QStringList ultima = libro.pages.back().Texts();
    const int total = int(ultima.indexOf(QStringLiteral("Total del período (150 comprobantes)")));
    ASSERT_GE(total, 0) << ultima.join(QLatin1Char('|')).toStdString();
    const std::int64_t neto = Guardado(QStringLiteral("SELECT SUM(Importe) FROM ImportesCompras WHERE TipoImporte = 'NG'"));
    const std::int64_t iva = Guardado(QStringLiteral("SELECT SUM(ValorIvaInscr) FROM ImportesCompras"));
    EXPECT_EQ(Centavos(ultima[total + 1]), neto);
    EXPECT_EQ(Centavos(ultima[total + 2]), iva);
    // Each of the 150 vouchers has an exempt row of 0.1 and a header of 0.1, which gives 1500
    // cents each. Together they add the 3000 cents in the total.
    EXPECT_EQ(Centavos(ultima[total + 3]), 1500);   // exento
    EXPECT_EQ(Centavos(ultima[total + 7]), 1500);   // internal taxes
    EXPECT_EQ(Centavos(ultima[total + 8]), neto + iva + 3000);
    EXPECT_EQ(hojas, neto + iva + 3000);
    EXPECT_EQ(Libro().lblVisualizacion[5]->text(), QStringLiteral("Total:") + loc::FormatCurrency(com::DeCentavos(neto + iva + 3000)));

    // The PDF the user printed says the same.
    const QString pdf = prueba::TextoDePdf(Pdf());
    const QString cuit = prueba::CuitValido(QStringLiteral("3071234567"));
    for (const QString& texto :
         {QStringLiteral("Empresa de Prueba SA"), QStringLiteral("C.U.I.T.: ") + cuit.left(2) + QLatin1Char('-') + cuit.mid(2, 8) + QLatin1Char('-') + cuit.right(1),
          QStringLiteral("LIBRO IVA COMPRAS"), QStringLiteral("Período: 03-2024"), QStringLiteral("Folio N° 10"), QStringLiteral("Folio N° 12"),
          QStringLiteral("Distribuidora Sur SA"), QStringLiteral("INS"), QStringLiteral("30-71234567-8"),
          loc::FormatNumber(com::DeCentavos(neto + iva + 3000), 2, true)})
        EXPECT_TRUE(pdf.contains(texto)) << texto.toStdString();
    // The pages printed took their folios from the purchases' counter.
    EXPECT_EQ(Folio("UltFolioCpas"), 9 + libro.PageCount());
    EXPECT_EQ(Folio("UltFolioVtas"), 7);
}

TEST_F(LibroAcciones, ElLibroDeVentasPorAlicuotaYElBorradorConSusFechas) {
    SembrarLibros();
    Venta("21,3,#2024/03/20#,'A000200000021',7,0,0,'03-2024'");
    ImportesDeVenta({"-50,'5',-10.5,0,'NG',21"});
    // The true argument selects the per-rate layout, whose headers "Neto 21%" and "Neto 27%" are
    // checked below.
    Mostrar(4, true);
    {
        ui::Guion guion;
        // The first preview closes without printing, and the counter must stay at 7. Only the
        // second preview prints.
        guion.VistaPrevia();  // closed unprinted: no folio taken
        guion.VistaPrevia(ImprimirEn(Pdf()));
        Libro().tlb_ButtonClick(3);
        EXPECT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(Folio("UltFolioVtas"), 7);
        Libro().tlb_ButtonClick(3);
        EXPECT_EQ(guion.Mostrados().size(), 2u);
    }
    const printer::Document& libro = Impreso();
    ASSERT_EQ(libro.PageCount(), 1);
    EXPECT_EQ(libro.pages[0].setup.size, QPageSize::Legal);
    const QStringList textos = libro.pages[0].Texts();
    for (const char* t : {"LIBRO IVA VENTAS", "Folio N° 8", "Neto 21%", "Neto 27%", "Almacén Norte", "NC-A000200000021"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
    const int total = int(textos.indexOf(QStringLiteral("Total del período (2 comprobantes)")));
    ASSERT_GE(total, 0);
    EXPECT_EQ(textos.mid(total + 1, 12),
              (QStringList{"150,00", "31,50", "0,00", "0,00", "10,00", "2,70", "0,00", "0,00", "0,00", "0,00", "0,00", "194,20"}));
    EXPECT_EQ(Folio("UltFolioVtas"), 8);  // the page printed took folio 8

    // The draft prints only the vouchers of its dates, with no folio.
    Libro().FechaInicial(QStringLiteral("06/03/2024"));
    Libro().FechaFinal(QStringLiteral("06/03/2024"));
    Mostrar(1);
    ui::Guion guion;
    // Answering "No" to the folio question keeps the draft from touching any counter.
    guion.VistaPrevia(ImprimirEn(Pdf())).Responder(ui::vbNo);
    Libro().tlb_ButtonClick(3);
    const QStringList borrador = Impreso().pages.at(0).Texts();
    EXPECT_TRUE(borrador.contains(QStringLiteral("BORRADOR - sin valor como libro")));
    EXPECT_TRUE(borrador.contains(QStringLiteral("Comprobantes del 06/03/2024 al 06/03/2024")));
    // Only voucher 11 is dated 06/03/2024, so voucher 10, dated the 5th, must be absent.
    EXPECT_TRUE(borrador.contains(QStringLiteral("FAC-B000100000011")));
    EXPECT_FALSE(borrador.contains(QStringLiteral("FAC-A000100000010")));
    EXPECT_TRUE(borrador.filter(QStringLiteral("Folio")).isEmpty());
}

// Each book's template, drafts and books, one VAT column or per rate: its
// total is the screen's "Total:" to the cent.
TEST_F(LibroAcciones, CadaPlantillaDeLibroTotalizaLoMismoQueLaPantalla) {
    SembrarLibros();
    for (int tipo : {1, 2, 3, 4})
        for (bool discriminar : {false, true}) {
            SCOPED_TRACE(testing::Message() << tipo << " " << discriminar);
            Libro().FechaInicial(QStringLiteral("01/03/2024"));
            Libro().FechaFinal(QStringLiteral("31/03/2024"));
            Mostrar(tipo, discriminar);
            ui::Guion guion;
            guion.VistaPrevia();
            Libro().tlb_ButtonClick(3);
            const QStringList textos = Impreso().pages.at(0).Texts();
            const int total = int(textos.indexOf(QRegularExpression(QStringLiteral("^Total del período \\(\\d+ comprobantes\\)$"))));
            ASSERT_GE(total, 0) << textos.join(QLatin1Char('|')).toStdString();
            // The period total sits 8 cells after its label in the single-column layout and 12
            // cells after it in the per-rate layout.
            EXPECT_EQ(QStringLiteral("Total:") + loc::FormatCurrency(com::DeCentavos(Centavos(textos.at(total + (discriminar ? 12 : 8))))),
                      Libro().lblVisualizacion[5]->text());
        }
}

// The position column of every book template holds its widest value whole.
TEST_F(LibroAcciones, CadaPlantillaDeLibroImprimeLaPosicionEntera) {
    // A supplier and a customer in position 6 print as "MON". The test checks that the text fits
    // the column in every purchases and sales template.
    Sembrar("Proveedores (idproveedor,razonsocial,CUIT,PosicionIVA)", {"8,'Monotributo Sur','20111111112',6"});
    Sembrar("Clientes (idcliente,razonsocial,CUIT,PosicionIVA)", {"9,'Monotributo Norte','20111111112',6"});
    Compra("13,1,#2024/03/07#,'C000100000013',8,0,0,'03-2024'");
    ImportesDeCompra({"100,'7',10.5,0,'NG',13"});
    Venta("22,1,#2024/03/07#,'B000200000022',9,0,0,'03-2024'");
    ImportesDeVenta({"100,'5',21,0,'NG',22"});
    for (int tipo : {3, 4})
        for (bool discriminar : {false, true}) {
            SCOPED_TRACE(testing::Message() << tipo << " " << discriminar);
            Mostrar(tipo, discriminar);
            ui::Guion guion;
            guion.VistaPrevia();
            Libro().tlb_ButtonClick(3);
            const QStringList textos = Impreso().pages.at(0).Texts();
            EXPECT_TRUE(textos.contains(QStringLiteral("MON"))) << textos.join(QLatin1Char('|')).toStdString();
        }
}

// A final book's print takes its folios from the counter as it is sent, and
// asks nothing; a draft's print asks the folio question, refuses a count
// that is no whole number of pages and asks again, and adds nothing; a
// preview closed unprinted or a print that failed takes no folio.
TEST_F(LibroAcciones, ElFolioAvanzaSoloConLasPaginasDeUnLibroImpreso) {
    enum Vista { Imprime, Cierra, Falla };
    struct Caso {
        int tipo;
        Vista vista;
        // Answers are queued in the order the dialogs appear: the preview, the yes/no folio
        // question, the page count, then, on a refused count, its acknowledgement and a second
        // entry, and finally the wrong-count acknowledgement.
        int respuesta;                        // to the draft's folio question; 0: not asked
        std::optional<const char*> paginas;   // nothing: Cancel
        bool incorrecto;                      // the wrong-count message
        long compras, ventas;                 // the counters afterwards (9 and 7 before)
        std::optional<const char*> otraVez = std::nullopt;  // the answer to the question asked again
    };
    const Caso casos[] = {
        {3, Imprime, 0, std::nullopt, false, 10, 7},
        {4, Imprime, 0, std::nullopt, false, 9, 8},
        {1, Imprime, ui::vbYes, "12", false, 9, 7},
        {2, Imprime, ui::vbNo, std::nullopt, false, 9, 7},
        {1, Imprime, ui::vbYes, "doce", true, 9, 7},
        {1, Imprime, ui::vbYes, std::nullopt, true, 9, 7},
        {1, Imprime, ui::vbYes, "-3", true, 9, 7},
        {1, Imprime, ui::vbYes, "2,5", true, 9, 7},
        {1, Imprime, ui::vbYes, "0", true, 9, 7},
        {1, Imprime, ui::vbYes, "2147483648", false, 9, 7, "12"},
        {3, Cierra, 0, std::nullopt, false, 9, 7},
        {3, Falla, 0, std::nullopt, false, 9, 7},
    };
    SembrarLibros();
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.tipo << " " << c.vista << " " << c.paginas.value_or("(cancel)"));
        auto cn = prueba::AbrirBase(carpeta.Ruta(QStringLiteral("prog/empresas.mdb")));
        // The counters are reset on the company file itself before each case, so every case starts
        // from 9 and 7.
        cn->Execute(QStringLiteral("UPDATE Empresas SET UltFolioCpas = 9, UltFolioVtas = 7"));
        if (c.tipo <= 2) Borrador(c.tipo);
        else Mostrar(c.tipo);
        ui::Guion guion;
        switch (c.vista) {
            case Imprime: guion.VistaPrevia(ImprimirEn(Pdf())); break;
            case Cierra: guion.VistaPrevia(); break;
            // Printing into a folder that does not exist makes the print fail. The queued
            // acknowledgement answers its message.
            case Falla: guion.VistaPrevia(ImprimirEn(carpeta.Ruta(QStringLiteral("no/hay/carpeta.pdf")))).Aceptar(); break;
        }
        if (c.respuesta) guion.Responder(c.respuesta);
        // A wrong count is refused and asked for again: there, Cancel ends.
        const bool reintento = c.paginas && (c.incorrecto || c.otraVez);
        if (c.respuesta == ui::vbYes) {
            if (c.paginas) guion.Escribir(QString::fromUtf8(*c.paginas));
            else guion.CancelarEntrada();
        }
        if (reintento) {
            guion.Aceptar();
            if (c.otraVez) guion.Escribir(QString::fromUtf8(*c.otraVez));
            else guion.CancelarEntrada();
        }
        if (c.incorrecto) guion.Aceptar();
        Libro().tlb_ButtonClick(3);
        // No queued answer may be left unused, which proves that no expected dialog was skipped.
        EXPECT_EQ(guion.Pendientes(), 0);
        if (c.respuesta) {
            const std::vector<ui::Mostrado> mensajes = guion.De(ui::Clase::Mensaje);
            ASSERT_GE(mensajes.size(), 1u);
            EXPECT_EQ(mensajes[0].texto, QStringLiteral("¿Desea actualizar el número de folio de la empresa?"));
            EXPECT_EQ(mensajes[0].titulo, QStringLiteral("Actualizar folio"));
            EXPECT_EQ(mensajes[0].botones, ui::vbYesNo);
        } else if (c.vista != Falla) {
            EXPECT_TRUE(guion.De(ui::Clase::Mensaje).empty());
        }
        if (c.respuesta == ui::vbYes) {
            EXPECT_EQ(guion.De(ui::Clase::Entrada).size(), reintento ? 2u : 1u);
            EXPECT_EQ(guion.De(ui::Clase::Entrada).at(0).texto, QStringLiteral("Ingrese la cantidad de páginas impresas"));
            EXPECT_EQ(guion.De(ui::Clase::Entrada).at(0).titulo, QStringLiteral("Páginas impresas"));
        }
        if (reintento) {
            const std::vector<ui::Mostrado> mensajes = guion.De(ui::Clase::Mensaje);
            ASSERT_GE(mensajes.size(), 2u);
            EXPECT_TRUE(mensajes[1].texto.startsWith(QStringLiteral("El valor ingresado no es una cantidad de páginas válida.")));
            EXPECT_EQ(mensajes[1].titulo, QStringLiteral("Actualizar folio."));
        }
        if (c.incorrecto) {
            EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("El valor ingresado es incorrecto. El número de folio no se actualizó"));
            EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Actualizar folio."));
        }
        if (c.vista == Falla) {
            // The failed print is said (its folder is not there), and the
            // folios it took went back.
            ASSERT_EQ(guion.De(ui::Clase::Mensaje).size(), 1u);
            EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Carpeta no disponible"));
        }
        // A final purchase book printed on one page moves 9 to 10, and a sales book moves 7 to 8.
        // A draft, a closed preview or a failed print leaves both counters unchanged.
        EXPECT_EQ(Folio("UltFolioCpas"), c.compras);
        EXPECT_EQ(Folio("UltFolioVtas"), c.ventas);
    }
    // The company window served unseen and is gone again.
    EXPECT_FALSE(ui::Ventana<qolta::frmABMEmpresa>::Cargada());
}

// Another desk prints the same final book while this desk's preview is
// open: the preview shows the folios that followed the counter as it read
// it, the paper those the print took as it was sent, after the other
// desk's; the counter ends past both.
TEST_F(LibroAcciones, ConOtroEscritorioImprimiendoNingunFolioSeImprimeDosVeces) {
    struct Caso {
        const char* caso;
        int tipo;
        const char* columna;
        int otro;          // the other desk's counter, set during the preview; 0: no other desk
        const char* vista;  // page 1 of the preview
        const char* papel;  // page 1 printed
        long queda;
    };
    const Caso casos[] = {
        {"compras, solo", 3, "UltFolioCpas", 0, "Folio N° 10", "Folio N° 10", 10},
        {"compras, otro imprimió hasta el 12", 3, "UltFolioCpas", 12, "Folio N° 10", "Folio N° 13", 13},
        {"ventas, otro imprimió hasta el 30", 4, "UltFolioVtas", 30, "Folio N° 10", "Folio N° 31", 31},
    };
    SembrarLibros();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        auto otro = prueba::AbrirBase(carpeta.Ruta(QStringLiteral("prog/empresas.mdb")));
        // The second connection resets both counters to 9, so the preview always shows folio 10.
        otro->Execute(QStringLiteral("UPDATE Empresas SET UltFolioCpas = 9, UltFolioVtas = 9"));
        Mostrar(c.tipo);
        const QString vista = carpeta.Ruta(QStringLiteral("vista.pdf"));
        ui::Guion guion;
        guion.VistaPrevia([&](const ui::PedidoVistaPrevia& pedido) {
            prueba::DibujarVistaEnPdf(pedido, vista);
            // The other desk's print is imitated by moving the counter after the preview is drawn
            // but before this desk prints.
            if (c.otro) otro->Execute(QStringLiteral("UPDATE Empresas SET %1 = %2").arg(QLatin1String(c.columna)).arg(c.otro));
            ImprimirEn(Pdf())(pedido);
        });
        Libro().tlb_ButtonClick(3);
        EXPECT_TRUE(guion.De(ui::Clase::Mensaje).empty());
        EXPECT_TRUE(prueba::TextoDePdf(vista).contains(QString::fromUtf8(c.vista))) << prueba::TextoDePdf(vista).toStdString();
        ASSERT_EQ(prueba::PaginasDePdf(Pdf()), 1);
        EXPECT_TRUE(prueba::TextoDePdf(Pdf()).contains(QString::fromUtf8(c.papel))) << prueba::TextoDePdf(Pdf()).toStdString();
        // With one page printed, the counter ends one past the other desk's. For example, the
        // other desk at 12 gives paper folio 13 and a counter of 13.
        EXPECT_EQ(Folio(c.columna), c.queda);
    }
}

TEST_F(LibroAcciones, UnLibroQueNoSePuedeImprimirVaAlReporteroYNoTocaElFolio) {
    Compra("10,1,#2024/03/05#,'A000100000010',5,0,0,'03-2024'");
    Mostrar(3);
    // The vouchers go away between showing the book and printing it.
    Ejecutar(QStringLiteral("DELETE * FROM FacturasCompras"));
    ui::Guion guion;
    guion.Aceptar();
    Libro().tlb_ButtonClick(3);
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Mostrados()[0].clase, ui::Clase::Mensaje);
    // The failure is reported in one message, the counter keeps its 9, and the log names the
    // routine that failed.
    EXPECT_EQ(Folio("UltFolioCpas"), 9);
    QFile registro(qolta::CarpetaPrograma() + QStringLiteral("/Error.log"));
    ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(registro.readAll()).contains(QStringLiteral("btnVisualizacion_Click")));
}

// While another program holds the company file, each action of the book
// says so, naming the company and its file, never as a program fault:
// nothing changes, and once it lets go the same action works.
TEST_F(LibroAcciones, ConLaEmpresaEnUsoCadaAccionLoDiceYLuegoFunciona) {
    SembrarLibros();
    const QString base = Base(prueba::CuitValido(QStringLiteral("3071234567")) + QStringLiteral(".mdb"));
    const auto nada = [](ui::Guion&) {};
    const struct {
        const char* accion;
        std::function<void(ui::Guion&)> antes;  // the user's answers before the file is touched
        std::function<void(ui::Guion&)> luego;  // and those of a run that works
        std::function<void()> hacer;
        std::function<bool()> hecha;  // null: nothing stored to look at
    } casos[] = {
        {"mostrar el libro", nada, nada, [&] { Libro().MostrarInforme(); }, nullptr},
        {"imprimir el libro", nada,
         [&](ui::Guion& g) { g.VistaPrevia(ImprimirEn(Pdf())).Responder(ui::vbYes).Escribir(QStringLiteral("3")); },
         [&] { Libro().tlb_ButtonClick(3); }, [&] { return QFile::exists(Pdf()); }},
        // The two that change the book come last.
        {"eliminar", [](ui::Guion& g) { g.Responder(ui::vbYes); }, nada, [&] { Menu(1, 0); },
         [&] { return Cuenta(QStringLiteral("SELECT COUNT(*) FROM FacturasCompras WHERE IdFacturaCompra = 10")) == 0; }},
        {"mover de período", [](ui::Guion& g) { g.Escribir(QStringLiteral("04-2024")); }, nada, [&] { Menu(1, 2); },
         [&] { return Periodo(11) == QLatin1String("04-2024"); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.accion);
        Borrador();
        QFile::remove(Pdf());
        {
            // The lock lasts only for this block. Once the shared pointer is released at its end,
            // the same action runs again unlocked.
            const std::shared_ptr<void> bloqueo = ArchivoBloqueado();
            ui::Guion guion;
            c.antes(guion);
            // This acknowledges the "company in use" message that each locked action must show.
            guion.Aceptar();
            c.hacer();
            const std::vector<ui::Mostrado> mensajes = guion.De(ui::Clase::Mensaje);
            ASSERT_FALSE(mensajes.empty());
            const ui::Mostrado& m = mensajes.back();
            EXPECT_EQ(m.titulo, QStringLiteral("Empresa en uso"));
            EXPECT_TRUE(m.texto.startsWith(QStringLiteral("Otro programa está usando la empresa Empresa de Prueba SA.")))
                << m.texto.toStdString();
            EXPECT_TRUE(m.texto.contains(base)) << m.texto.toStdString();
            EXPECT_FALSE(m.texto.contains(QStringLiteral("servicio t"), Qt::CaseInsensitive)) << m.texto.toStdString();
        }
        // While the file was locked, nothing may have been stored or printed.
        if (c.hecha) EXPECT_FALSE(c.hecha());
        Borrador();
        ui::Guion guion;
        c.antes(guion);
        c.luego(guion);
        c.hacer();
        if (c.hecha) EXPECT_TRUE(c.hecha());
    }
}

TEST_F(LibroAcciones, ElListadoPorCuentaTerminaSuTrabajoYSumaLosTotalesDeLaVentana) {
    SembrarLibros();
    ListadoPorCuenta(QStringLiteral("Mercaderías"));
    frmLibroIva& f = Libro();

    printer::Printer& impresora = printer::Printer::Instance();
    for (int vez = 0; vez < 2; ++vez) {
        ui::Guion guion;
        // Printing twice checks that the first listing ended its print job, so the second starts a
        // new document on page 1.
        f.tlb_ButtonClick(3);
        EXPECT_TRUE(guion.Mostrados().empty());
        EXPECT_FALSE(impresora.JobStarted());  // ended after the footer: the next one is a document of its own
        const printer::Document& listado = impresora.LastDocument();
        ASSERT_EQ(listado.PageCount(), 1) << vez;
        const QStringList textos = listado.pages[0].Texts();
        for (const QString& t : {QStringLiteral("Listado de comprobantes por cuenta de imputación"),
                                 QStringLiteral("Empresa: Empresa de Prueba SA - Periodo: 03/2024 - 03/2024 - Imputación: Mercaderías"),
                                 QStringLiteral("Total Exento: ") + loc::FormatCurrency(30.3),
                                 QStringLiteral("Total Imp. Interno: ") + loc::FormatCurrency(1.1),
                                 QStringLiteral("Total IVA Inscripto: ") + loc::FormatCurrency(210021.04),
                                 QStringLiteral("Total Neto Gravado: ") + loc::FormatCurrency(1000100.31),
                                 QStringLiteral("Total Percepciónes: ") + loc::FormatCurrency(4.69),
                                 QStringLiteral("Total Retenciónes: ") + loc::FormatCurrency(0),
                                 QStringLiteral("Total: ") + loc::FormatCurrency(1210157.44), QStringLiteral("Página N° 1")})
            EXPECT_TRUE(textos.contains(t)) << t.toStdString() << "\n" << textos.join(QLatin1Char('|')).toStdString();
    }
    // The screen's "Total:" says the same.
    EXPECT_EQ(f.lblVisualizacion[5]->text(), QStringLiteral("Total:") + loc::FormatCurrency(1210157.44));
}

TEST_F(LibroAcciones, LosComprobantesDeUnProveedorSeImprimenPorSusPeriodosSinFolio) {
    SembrarLibros();
    Compra("13,1,#2024/04/02#,'A000100000013',5,0,0,'04-2024'");
    ImportesDeCompra({"70,'1',14.7,0,'NG',13"});
    frmLibroIva& f = Libro();
    f.lblVisualizacion[0]->setText(QStringLiteral("Distribuidora Sur SA"));
    f.TipoDeInforme(8);
    // For this report the dates are periods in mm-aaaa form rather than days.
    f.FechaInicial(QStringLiteral("02-2024"));
    f.FechaFinal(QStringLiteral("03-2024"));
    // The customer id 5 selects the supplier of vouchers 10 and 12. Voucher 11 belongs to supplier
    // 6, and voucher 13 falls in April, outside the range.
    f.IdCliente(5);
    ui::Guion guion;
    guion.VistaPrevia(ImprimirEn(Pdf()));
    f.tlb_ButtonClick(3);
    EXPECT_EQ(guion.Mostrados().size(), 1u);  // the preview alone: no folio question
    const QStringList textos = Impreso().pages.at(0).Texts();
    for (const char* t : {"Proveedor: Distribuidora Sur SA", "Períodos 02-2024 a 03-2024", "FAC-A000100000010", "FAC-A000100000012",
                          "Período 02-2024", "Período 03-2024", "Total (2 comprobantes)"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(textos.contains(QStringLiteral("FAC-A000100000013")));  // April
    EXPECT_FALSE(textos.contains(QStringLiteral("FAC-B000100000011")));  // another supplier
    const int total = int(textos.indexOf(QStringLiteral("Total (2 comprobantes)")));
    // The total is the two vouchers' rows and headers together: 154.94 for voucher 10 plus 605 for
    // voucher 12, which gives 760.94.
    EXPECT_EQ(textos.at(total + 8), loc::FormatNumber(100.1 + 21.02 + 0.2 + 0.02 + 30.3 + 1.1 + 2.2 + 500 + 105, 2, true));

    // A customer's, through the sales template.
    f.lblVisualizacion[0]->setText(QStringLiteral("Almacén Norte"));
    f.TipoDeInforme(7);
    f.IdCliente(7);
    // The same script takes a second preview answer for the customer's print.
    guion.VistaPrevia();
    f.tlb_ButtonClick(3);
    const QStringList ventas = Impreso().pages.at(0).Texts();
    // Customer 7 has only voucher 20, whose total is 200 + 42 + 10 + 2.7 = 254.70.
    for (const char* t : {"Comprobantes de ventas", "Cliente: Almacén Norte", "FAC-A000200000020", "Total (1 comprobantes)", "254,70"})
        EXPECT_TRUE(ventas.contains(QString::fromUtf8(t))) << t;
}

}  // namespace
