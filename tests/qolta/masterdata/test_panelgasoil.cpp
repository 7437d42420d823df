// The diesel-tax credit sheet in the purchase VAT window, driven as a user
// does: unrounded credits and their total, the rate box, the sheet saved
// and loaded through the window's toolbar, the refusals that keep a file's
// columns in place, and the listing printed into a PDF file.
#include "app/frmprincipal.h"
#include "grid/grilla.h"
#include "locale/separadores.h"
#include "masterdata/panelgasoil.h"
#include "printer/printer.h"
#include "qolta/vouchers/panel_prueba.h"
#include "support/fixtures.h"
#include "ui/guion.h"
#include "ui/mensajes.h"
#include "ui/ventana.h"
#include "vouchers/frmivacompras.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include "support/teclado.h"

#include <QTest>
#include <numeric>
#include <vector>

using qolta::PanelGasoil;
using qolta::VentanaIVA;

namespace {

// Toolbar buttons of the host.
enum { kGuardar = 3, kBuscar = 7 };

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

void Escribir(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class PanelGasoilPrueba : public prueba::EmpresaEnVentana {
protected:
    void SetUp() override {
        VentanaEmpresas::SetUp();
        ElegirEmpresa();  // its open period is 03-2024
        ui::Ventana<qolta::frmPrincipal>::Instancia().tlb_ButtonClick(4);
        v = ui::Ventana<qolta::frmIvaCompras>::SiCargada();
        ASSERT_NE(v, nullptr);
        v->Mostrar();
        ASSERT_TRUE(QTest::qWaitForWindowActive(v));
        v->lstbar_ItemClick(6);
        p = v->findChild<PanelGasoil*>(QStringLiteral("pnlGasoil"));
        ASSERT_NE(p, nullptr);
    }
    void TearDown() override {
        ui::Ventana<qolta::frmIvaCompras>::Descargar();
        VentanaEmpresas::TearDown();
    }

    grid::Grilla& G() const { return *p->grdGasoil; }
    // A row typed as the user does: the invoice number, then the litres.
    void Fila(int fila, const QString& factura, const QString& litros) {
        prueba::EscribirEnCelda(G(), fila, 1, factura);
        prueba::EscribirEnCelda(G(), fila, 2, litros);
    }
    QString Texto(int fila, int col) const { return G().CellAt(fila, col).Text(); }
    // The sheet as the cells show it, one "factura|litros|crédito" per row.
    QStringList Hoja() const {
        QStringList filas;
        for (int f = 1; f <= G().DataRowCount(); ++f) filas << Texto(f, 1) + '|' + Texto(f, 2) + '|' + Texto(f, 3);
        return filas;
    }
    QString Total() const { return p->lblGasoil[2]->text(); }
    // The rate box's text replaced by one typed or pasted.
    void Tasa(const QString& texto) { p->txtGasoil->setText(texto); }

    VentanaIVA* v = nullptr;
    PanelGasoil* p = nullptr;
};

}  // namespace

// The window's buttons while the sheet is shown: only save, search, help and exit.
TEST_F(PanelGasoilPrueba, LaVentanaOfreceSoloGuardarYBuscar) {
    EXPECT_EQ(v->PanelActivo(), p);
    QStringList encendidos;
    for (int i = 2; i <= 10; ++i)
        if (v->Boton(i)->isEnabled()) encendidos << QString::number(i);
    EXPECT_EQ(encendidos.join(' '), QStringLiteral("3 7 9 10"));
    EXPECT_EQ(v->Boton(3)->text(), QStringLiteral("Guardar"));
    EXPECT_EQ(p->txtGasoil->text(), QStringLiteral("0,15"));
    EXPECT_EQ(Total(), QString());
    EXPECT_FALSE(p->DatosCorrectos());
}

TEST_F(PanelGasoilPrueba, CreditoDeCadaFilaYTotal) {
    const struct {
        const char* factura;
        const char* litros;  // as typed: a point is the decimal comma
        const char* credito;
    } casos[] = {{"A-0001", "1000", "150"}, {"A-0002", "10", "1,5"}, {"A-0003", "12.5", "1,875"}};
    for (int i = 0; i < 3; ++i) {
        Fila(i + 1, QString::fromUtf8(casos[i].factura), QString::fromUtf8(casos[i].litros));
        EXPECT_EQ(G().CellAt(i + 1, 3).Value().CDbl(), QString::fromUtf8(casos[i].credito).replace(',', '.').toDouble())
            << casos[i].litros;
        if (i == 1) {
            p->btnGasoil[0]->click();
            EXPECT_EQ(Total(), QStringLiteral("151,50"));
        }
    }
    EXPECT_EQ(Hoja(), (QStringList{"A-0001|1000|150", "A-0002|10|1,5", "A-0003|12,5|1,875"}));
    p->btnGasoil[0]->click();
    EXPECT_EQ(Total(), QStringLiteral("153,38"));

    // The credit cannot be typed.
    prueba::EscribirEnCelda(G(), 1, 3, QStringLiteral("9"));
    EXPECT_EQ(Texto(1, 3), QStringLiteral("150"));

    // Litres without an invoice number compute nothing; the number typed
    // afterwards neither: the litres must be entered again.
    ui::Guion guion;
    guion.Aceptar();
    prueba::EscribirEnCelda(G(), 4, 2, QStringLiteral("50"));
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Omitió Nº Factura"));
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("Debe ingresar el número de factura correspondiente."));
    prueba::EscribirEnCelda(G(), 4, 1, QStringLiteral("A-0004"));
    EXPECT_EQ(Texto(4, 3), QString());
    prueba::EscribirEnCelda(G(), 4, 2, QStringLiteral("50"));
    EXPECT_EQ(Texto(4, 3), QStringLiteral("7,5"));

    // A new rate leaves the credits computed; a row without its invoice
    // number, or without its litres, counts for nothing.
    Tasa(QStringLiteral("0,2"));
    G().CellAt(2, 1).SetValue(com::Variant());
    prueba::EscribirEnCelda(G(), 3, 2, QStringLiteral("1\b"));  // the litres taken away
    EXPECT_EQ(Texto(3, 3), QString());
    p->btnGasoil[0]->click();
    EXPECT_EQ(Total(), QStringLiteral("157,50"));

    // Clearing leaves one empty row and no total; the rate stays.
    p->btnGasoil[1]->click();
    EXPECT_EQ(Hoja(), QStringList{"||"});
    EXPECT_EQ(Total(), QString());
    EXPECT_EQ(p->txtGasoil->text(), QStringLiteral("0,2"));
    p->btnGasoil[0]->click();
    EXPECT_EQ(Total(), QStringLiteral("0,00"));
}

// Litres typed and left open count for the total and the listing: Alt+T
// and a click on "Totalizar" take them first. Litres that are no number
// stop the button, said aloud, with the cell open.
TEST_F(PanelGasoilPrueba, LosLitrosSinEnterCuentanParaElTotal) {
    Fila(1, QStringLiteral("A-0001"), QStringLiteral("1000"));
    prueba::EscribirEnCelda(G(), 2, 1, QStringLiteral("A-0002"));
    struct Caso {
        const char* nombre;
        const char* litros;
        std::function<void()> totalizar;
        const char* total;  // nullptr: refused
    };
    const Caso casos[] = {
        {"Alt+T", "10", [] { prueba::Tecla(Qt::Key_T, Qt::AltModifier); }, "151,50"},
        {"clic", "20", [this] { QTest::mouseClick(p->btnGasoil[0], Qt::LeftButton); }, "153,00"},
        {"miles", "1.000.4", [] { prueba::Tecla(Qt::Key_T, Qt::AltModifier); }, "300,06"},
        {"no es un número", "1.2.3", [] { prueba::Tecla(Qt::Key_T, Qt::AltModifier); }, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        prueba::ClicEnCelda(G(), 2, 2);
        prueba::Teclear(QString::fromUtf8(c.litros));
        ASSERT_TRUE(G().IsEditing());
        ui::Guion guion;
        if (!c.total) guion.Aceptar();
        c.totalizar();
        if (!c.total) {
            ASSERT_EQ(guion.Mostrados().size(), 1u);
            EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Valor incorrecto"));
            EXPECT_TRUE(G().IsEditing());
            prueba::Tecla(Qt::Key_Escape);
            EXPECT_EQ(Total(), QStringLiteral("300,06"));
            continue;
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return Total() == QString::fromUtf8(c.total); })) << Total().toStdString();
        EXPECT_TRUE(guion.Mostrados().empty());
    }
}

// A rate that is not a number says so and leaves the credit as it was; the
// box types only digits and the decimal comma.
TEST_F(PanelGasoilPrueba, TasaQueNoEsUnNumero) {
    Fila(1, QStringLiteral("A-0001"), QStringLiteral("1000"));
    ui::Guion guion;
    for (const char* tasa : {"", "1,2,3", "0.15", "abc"}) {
        Tasa(QString::fromUtf8(tasa));
        guion.Aceptar();
        prueba::EscribirEnCelda(G(), 1, 2, QStringLiteral("2000"));
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Tasa incorrecta")) << tasa;
        EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("La tasa por litro debe ser un número con coma decimal, por ejemplo 0,15.\n"
                                                       "El crédito de la fila no se calculó."));
        EXPECT_EQ(Texto(1, 3), QStringLiteral("150")) << tasa;
    }
    EXPECT_EQ(guion.Mostrados().size(), 4u);

    p->txtGasoil->clear();
    p->txtGasoil->setFocus();
    QCoreApplication::processEvents();
    for (const char c : QByteArray("1.2x,5")) QTest::keyClick(p->txtGasoil, c);
    EXPECT_EQ(p->txtGasoil->text(), QStringLiteral("12,5"));
    prueba::EscribirEnCelda(G(), 1, 2, QStringLiteral("10"));
    EXPECT_EQ(Texto(1, 3), QStringLiteral("125"));
}

// The window's save writes the sheet to a file, its search loads it back;
// a cancelled dialog does nothing and says nothing.
TEST_F(PanelGasoilPrueba, LaPlanillaVaAUnArchivoYVuelve) {
    Fila(1, QStringLiteral("A-0001"), QStringLiteral("1000"));
    Fila(2, QStringLiteral("B\\2 x"), QStringLiteral("10"));
    const QStringList hoja = Hoja();
    const QString ruta = carpeta.Ruta(QStringLiteral("planilla.txt"));

    ui::Guion guion;
    guion.ElegirArchivo(ruta);
    v->tlb_ButtonClick(kGuardar);
    EXPECT_TRUE(p->DatosCorrectos());
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Ultimo().clase, ui::Clase::Guardar);
    EXPECT_EQ(guion.Ultimo().filtro, QStringLiteral("Archivo de texto |*.txt"));
    EXPECT_EQ(Leer(ruta), QByteArray("A-0001|1000|150\r\nB\\\\2 x|10|1,5\r\n"));

    p->btnGasoil[0]->click();
    p->btnGasoil[1]->click();
    guion.ElegirArchivo(ruta);
    v->tlb_ButtonClick(kBuscar);
    EXPECT_EQ(guion.Ultimo().clase, ui::Clase::Abrir);
    EXPECT_EQ(Hoja(), hoja);
    EXPECT_EQ(Total(), QString());  // a load does not total

    // Cancelled: nothing written, nothing loaded, no message.
    Escribir(ruta, "C-1|1|0,15\r\n");
    guion.CancelarArchivo().CancelarArchivo();
    v->tlb_ButtonClick(kGuardar);
    v->tlb_ButtonClick(kBuscar);
    EXPECT_EQ(Leer(ruta), QByteArray("C-1|1|0,15\r\n"));
    EXPECT_EQ(Hoja(), hoja);
    EXPECT_TRUE(guion.De(ui::Clase::Mensaje).empty());
}

// A "|" or a line break inside an invoice number would split its line of the
// file: refused as typed, and at the save for one that a file brought in.
TEST_F(PanelGasoilPrueba, UnaBarraEnLaFacturaSeRechaza) {
    ui::Guion guion;
    guion.Aceptar();
    prueba::EscribirRechazadoEnCelda(G(), 1, 1, QStringLiteral("A|B"));
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Nº Factura incorrecto"));
    EXPECT_EQ(guion.Ultimo().texto,
              QStringLiteral("El número de factura no puede contener el carácter \"|\" ni saltos de línea.\nPor favor corríjalo."));
    EXPECT_EQ(Hoja(), QStringList{"||"});

    const QString ruta = carpeta.Ruta(QStringLiteral("ajena.txt"));
    Escribir(ruta, "A-1|10|1,5\r\nA\\|B|10|1,5\r\n");
    guion.ElegirArchivo(ruta);
    v->tlb_ButtonClick(kBuscar);
    ASSERT_EQ(Hoja(), (QStringList{"A-1|10|1,5", "A|B|10|1,5"}));
    guion.Aceptar();
    v->tlb_ButtonClick(kGuardar);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Guardar planilla"));
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("El número de factura de la fila 2 contiene el carácter \"|\" o un salto de línea.\n"
                                                   "Corríjalo antes de guardar la planilla; no se guardó nada."));
    EXPECT_TRUE(guion.De(ui::Clase::Guardar).empty());  // no file asked for
    EXPECT_EQ(Leer(ruta), QByteArray("A-1|10|1,5\r\nA\\|B|10|1,5\r\n"));
}

// A file that is not a sheet is refused, naming its first wrong line, and
// the sheet stays as it was.
TEST_F(PanelGasoilPrueba, UnArchivoQueNoEsUnaPlanillaNoSeCarga) {
    Fila(1, QStringLiteral("A-0001"), QStringLiteral("1000"));
    const QStringList hoja = Hoja();
    const struct {
        const char* bytes;
        const char* linea;
    } casos[] = {
        {"A-1|10|1,5\r\nA-2|10\r\n", "La línea 2 del archivo tiene 2 campos y debe tener 3."},
        {"A-1;10;1,5\r\n", "La línea 1 del archivo tiene 1 campo y debe tener 3."},
        {"A-1|10|1,5|x\r\n", "La línea 1 del archivo tiene 4 campos y debe tener 3."},
        {"A-1|diez|1,5\r\n",
         "La línea 1 del archivo tiene en la columna \"Litros Gasoil\" el valor \"diez\", que no es válido para esa columna."},
    };
    const QString ruta = carpeta.Ruta(QStringLiteral("otra.txt"));
    ui::Guion guion;
    for (const auto& c : casos) {
        Escribir(ruta, c.bytes);
        guion.ElegirArchivo(ruta).Aceptar();
        v->tlb_ButtonClick(kBuscar);
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Abrir planilla"));
        EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("El archivo elegido no es una planilla de gasoil y no se cargó:\n") +
                                            QString::fromUtf8(c.linea));
        EXPECT_EQ(Hoja(), hoja) << c.bytes;
    }
}

class ListadoGasoil : public PanelGasoilPrueba {
protected:
    void SetUp() override {
        PanelGasoilPrueba::SetUp();
        pr.KillDoc();
        pr.SetPaperSize(QPageSize::A4);
        pr.SetOrientation(printer::vbPRORPortrait);
        pr.SetMargins(QMarginsF(10, 10, 10, 10));
        pr.SetDestinationPdf(pdf);
    }
    void TearDown() override {
        pr.SetDestinationDefault();
        PanelGasoilPrueba::TearDown();
    }
    printer::Printer& pr = printer::Printer::Instance();
    const QString pdf = carpeta.Ruta(QStringLiteral("listado.pdf"));
};

TEST_F(ListadoGasoil, ElListadoLlevaLasFilasYElTotal) {
    Fila(1, QStringLiteral("A-0001"), QStringLiteral("1000"));
    Fila(2, QStringLiteral("A-0002"), QStringLiteral("10"));
    prueba::EscribirEnCelda(G(), 3, 1, QStringLiteral("A-0003"));  // no litres yet
    p->btnGasoil[2]->click();
    EXPECT_EQ(Total(), QStringLiteral("151,50"));  // totalled first

    const QString texto = prueba::TextoDePdf(pdf);
    for (const char* patron : {"Listado Gasoil", "Valor Tasa: 0,15", "Período: 03-2024", "Nº Factura\\s+Litros Gasoil\\s+Crédito",
                               "A-0001\\s+1000\\s+150\\n", "A-0002\\s+10\\s+1,5\\n", "A-0003\\n", "Total:151,50", "Página N° 1"})
        EXPECT_TRUE(texto.contains(QRegularExpression(QString::fromUtf8(patron)))) << patron << "\n" << texto.toStdString();
    EXPECT_EQ(texto.count(QChar(u'\f')), 1);
}

// A credit keeps every decimal of its product, shown in the grid's number
// form; the total rounds the sum of the credits once. The saved sheet and the
// listing carry the credits as the screen shows them.
TEST_F(ListadoGasoil, LosCreditosSinRedondearYSuTotalEnPantallaArchivoYListado) {
    const struct {
        const char* litros;  // as typed: a point is the decimal comma
        int filas;
        const char* credito;
        const char* total;
    } casos[] = {{"12.5", 1, "1,875", "1,88"}, {"12.5", 10, "1,875", "18,75"}, {"10.1", 3, "1,515", "4,55"}};
    const QString ruta = carpeta.Ruta(QStringLiteral("planilla.txt"));
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.filas) + " x " + c.litros);
        p->btnGasoil[1]->click();
        const QString litros = QString::fromLatin1(c.litros).replace('.', ',');
        const QString credito = QString::fromLatin1(c.credito);
        QString archivo;
        for (int f = 1; f <= c.filas; ++f) {
            const QString factura = QStringLiteral("F-%1").arg(f);
            Fila(f, factura, QString::fromLatin1(c.litros));
            EXPECT_EQ(Texto(f, 3), credito) << f;
            archivo += factura + '|' + litros + '|' + credito + QStringLiteral("\r\n");
        }
        p->btnGasoil[0]->click();
        EXPECT_EQ(Total(), QString::fromLatin1(c.total));

        ui::Guion guion;
        // The sheet saved by the case before is replaced after a Yes.
        const bool anterior = QFile::exists(ruta);
        guion.ElegirArchivo(ruta);
        if (anterior) guion.Responder(ui::vbYes);
        v->tlb_ButtonClick(kGuardar);
        EXPECT_EQ(Leer(ruta), archivo.toUtf8());

        p->btnGasoil[2]->click();
        ASSERT_EQ(pr.LastDocument().PageCount(), 1);
        const QStringList impresos = pr.LastDocument().pages[0].Texts();
        EXPECT_EQ(impresos.count(credito), c.filas);
        EXPECT_TRUE(impresos.contains(QStringLiteral("Total:") + QString::fromLatin1(c.total)));
        EXPECT_EQ(guion.De(ui::Clase::Mensaje).size(), anterior ? 1u : 0u);
    }
}

// A long sheet breaks into pages, every row above the page's footer, each
// page with its header and footer.
TEST_F(ListadoGasoil, UnaHojaLargaOcupaVariasPaginasSinPisarElPie) {
    const int filas = 120;
    G().SetDataRowCount(filas);
    for (int f = 1; f <= filas; ++f) {
        G().CellAt(f, 1).SetValue(QStringLiteral("F-%1").arg(f, 4, 10, QLatin1Char('0')));
        if (f % 2) G().CellAt(f, 2).SetValue(10.0);  // every other row without litres nor credit
        if (f % 2) G().CellAt(f, 3).SetValue(1.5);
    }
    p->btnGasoil[2]->click();
    const printer::Document& doc = pr.LastDocument();
    ASSERT_GE(doc.PageCount(), 3);
    int impresas = 0;
    for (int i = 0; i < doc.PageCount(); ++i) {
        const printer::Page& pagina = doc.pages[std::size_t(i)];
        EXPECT_NE(pagina.FindText(QStringLiteral("Listado Gasoil")), nullptr) << i;
        EXPECT_NE(pagina.FindText(QStringLiteral("Página N° %1").arg(i + 1)), nullptr) << i;
        const double pie = pagina.setup.PrintableHeight() - 10;  // mm
        for (const printer::Item* t : pagina.Items(printer::Item::Text)) {
            if (t->italic) continue;  // the header's title and the footer
            EXPECT_LT(t->y + 4, pie) << t->text.toStdString() << " p" << i + 1;
            if (t->text.startsWith(QStringLiteral("F-"))) ++impresas;
        }
    }
    EXPECT_EQ(impresas, filas);
    EXPECT_NE(doc.pages.back().FindText(QStringLiteral("Total:90,00")), nullptr);
}

// The last rows of a page and the total, for sheets whose end falls near the
// foot of a page (A4, 10 mm margins: 56 rows fit above the footer's line, and
// after the 54th the total goes to the next page), with and without rows
// that have no credit. Checked after every row, with or without a credit,
// against the footer's line, and once more before the total, nothing is
// printed across the footer nor below the printable area. A break taken only
// after rows with a credit, against the bottom of the page, would print two
// more rows of every full page and the total of a 54- to 56-row sheet through
// the footer's line and texts, and the total of a 57- or 58-row sheet partly
// or wholly off the page.
TEST_F(ListadoGasoil, LasUltimasFilasYElTotalQuedanSobreElPie) {
    const struct {
        int filas;
        int sinCredito;  // the last rows with an invoice number alone
        int paginas;
        int enLaPrimera;  // rows on the first page
    } casos[] = {{53, 0, 1, 53}, {54, 0, 2, 54}, {56, 0, 2, 56}, {57, 0, 2, 56},
                 {58, 0, 2, 56}, {58, 3, 2, 56}, {114, 0, 3, 56}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.filas << " filas, " << c.sinCredito << " sin crédito");
        G().SetDataRowCount(c.filas);
        for (int f = 1; f <= c.filas; ++f) {
            G().CellAt(f, 1).SetValue(QStringLiteral("F-%1").arg(f, 4, 10, QLatin1Char('0')));
            const bool credito = f <= c.filas - c.sinCredito;
            G().CellAt(f, 2).SetValue(credito ? com::Variant(10.0) : com::Variant());
            G().CellAt(f, 3).SetValue(credito ? com::Variant(1.5) : com::Variant());
        }
        p->btnGasoil[2]->click();
        const printer::Document& doc = pr.LastDocument();
        EXPECT_EQ(doc.PageCount(), c.paginas);
        std::vector<int> impresas(std::size_t(doc.PageCount()), 0);
        for (int i = 0; i < doc.PageCount(); ++i) {
            const printer::Page& pagina = doc.pages[std::size_t(i)];
            const double pie = pagina.setup.PrintableHeight() - 10;  // the footer's line, mm
            for (const printer::Item* t : pagina.Items(printer::Item::Text)) {
                if (t->italic) continue;  // the header's title and the footer
                EXPECT_LT(t->y + 4, pie) << t->text.toStdString() << " p" << i + 1;
                if (t->text.startsWith(QStringLiteral("F-"))) ++impresas[std::size_t(i)];
            }
        }
        ASSERT_FALSE(impresas.empty());
        EXPECT_EQ(impresas[0], c.enLaPrimera);
        EXPECT_EQ(std::accumulate(impresas.begin(), impresas.end(), 0), c.filas);
        const printer::Page& ultima = doc.pages.back();
        const QString total = QStringLiteral("Total:") + loc::FormatNumber(1.5 * (c.filas - c.sinCredito), 2, false);
        ASSERT_NE(ultima.FindText(total), nullptr) << total.toStdString();
        EXPECT_NE(ultima.FindText(QStringLiteral("Página N° %1").arg(doc.PageCount())), nullptr);
    }
}
