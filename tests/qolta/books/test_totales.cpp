// The year's accumulations of both books, the yearly totals panel and the
// printed sworn statement.
#include "app/frmprincipal.h"
#include "books/declaracionjurada.h"
#include "books/frminformes.h"
#include "books/paneltotal.h"
#include "shell/consultasql.h"
#include "shell/variables.h"
#include "ui/guion.h"
#include "grid/grilla.h"
#include "printer/printer.h"
#include "qolta/books/libro_prueba.h"
#include "support/fixtures.h"
#include "support/teclado.h"
#include "ui/dtpicker.h"
#include "ui/ventana.h"

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QDate>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QTableView>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>

namespace {

using qolta::DeclaracionJurada;
using Matriz = DeclaracionJurada::Matriz;

class Totales : public prueba::LibroIva {
protected:
    static Matriz Acumulados(bool compras, std::int32_t año = 2024) {
        DeclaracionJurada dj;
        dj.SetAñoComprobantes(año);
        return compras ? dj.AcumuladosCompras() : dj.AcumuladosVentas();
    }
};

TEST_F(Totales, UnAñoSinComprobantesNiMontosGuardadosDaCeros) {
    Venta("1,1,#2023/03/05#,'B000100000001',7,0,0,'03-2023'");
    ImportesDeVenta({"100,'12',27,0,'NG',1"});
    for (bool compras : {true, false}) {
        const Matriz m = Acumulados(compras);
        for (const auto& fila : m)
            for (double v : fila) EXPECT_EQ(v, 0.0) << compras;
    }
}

// Stored figures stay where the vouchers have none; the vouchers' sums
// replace the others, and the stored total comes back untouched.
TEST_F(Totales, MontosGuardadosYComprobantesDelAño) {
    Sembrar("MontosTotales (Mes,año,TipoComprobante,NetoGravado,Exento,ImpuestoInterno,IvaInscripto,IvaNoInscripto,Percepciones,"
            "Retenciones,Total)",
            {"3,2024,'COM',1,2,3,4,5,6,7,8", "5,2024,'COM',10,0,0,2.1,0,0,0,0", "3,2024,'VEN',9,9,9,9,9,9,9,9"});
    Compra("10,1,#2024/03/05#,'A000100000010',5,12.5,0,'03-2024'");
    ImportesDeCompra({"100,'7',10.5,0,'NG',10", "200,'7',21,1,'NG',10"});
    // The period, not the date, places a voucher in its month.
    Compra("11,1,#2024/04/28#,'A000100000011',5,0,0,'06-2024'");
    ImportesDeCompra({"30,'8',0,0,'EX',11", "4,'8',0,0,'RET',11"});

    // By category: neto, exento, IVA inscripto, IVA no inscripto, interno, retenciones, percepciones, total.
    const Matriz m = Acumulados(true);
    EXPECT_EQ(m[3], (std::array<double, 8>{300, 2, 31.5, 1, 12.5, 7, 6, 8}));
    EXPECT_EQ(m[5], (std::array<double, 8>{10, 0, 2.1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(m[6], (std::array<double, 8>{0, 30, 0, 0, 0, 4, 0, 0}));
    EXPECT_EQ(m[0], (std::array<double, 8>{}));
    // The row total adds categories 0 to 6 only, in cents.
    EXPECT_EQ(DeclaracionJurada::TotalDelMes(m, 3), 36000);
    EXPECT_EQ(Acumulados(false)[3], (std::array<double, 8>{9, 9, 9, 9, 9, 9, 9, 9}));
}

// Gross-income and VAT perceptions of a month add up, together with the
// headers' perceptions, and replace a stored figure.
TEST_F(Totales, PercepcionesDeAmbosTiposSeSuman) {
    Sembrar("MontosTotales (Mes,año,TipoComprobante,Percepciones)", {"3,2024,'VEN',999", "4,2024,'VEN',999"});
    Venta("1,1,#2024/03/05#,'B000100000001',7,0,0,'03-2024'");
    ImportesDeVenta({"50,'12',0,0,'PIV',1", "100,'12',0,0,'PER',1"});
    Venta("2,1,#2024/04/05#,'B000100000002',7,0,5,'04-2024'");
    ImportesDeVenta({"50,'12',0,0,'PIV',2"});
    const Matriz m = Acumulados(false);
    EXPECT_EQ(m[3][DeclaracionJurada::kPercepciones], 150);
    EXPECT_EQ(m[4][DeclaracionJurada::kPercepciones], 55);
}

// The sales book holds its sums with two decimals; the purchases book as the
// database gives them. Row totals are exact to the cent either way.
TEST_F(Totales, LasVentasSeRedondeanACentavos) {
    Venta("1,1,#2024/03/05#,'B000100000001',7,0,0,'03-2024'");
    ImportesDeVenta({"10.456,'12',0.1,0.2,'NG',1"});
    Compra("10,1,#2024/03/05#,'A000100000010',5,0,0,'03-2024'");
    ImportesDeCompra({"10.456,'7',0.1,0.2,'NG',10"});
    const Matriz ventas = Acumulados(false);
    EXPECT_DOUBLE_EQ(ventas[3][DeclaracionJurada::kNetoGravado], 10.46);
    const Matriz compras = Acumulados(true);
    EXPECT_DOUBLE_EQ(compras[3][DeclaracionJurada::kNetoGravado], 10.456);
    EXPECT_EQ(DeclaracionJurada::TotalDelMes(ventas, 3), 1076);
    EXPECT_EQ(DeclaracionJurada::TotalDelMes(compras, 3), 1076);
    // Year 0: the year of the open period (03-2024).
    DeclaracionJurada dj;
    dj.SetAñoComprobantes(0);
    EXPECT_EQ(dj.AñoComprobantes(), 2024);
}

// The panel on screen for one book, searched in one year.
class Panel : public Totales {
protected:
    void Buscar(int libro, int año) {
        panel.SetCompras_Ventas(libro);
        panel.dteTotal->SetValue(com::DateTime(QDate(año, 1, 1)));
        panel.btnTotal[0]->click();
    }
    com::Variant Guardado(const char* columna, int mes, const char* libro) {
        return qolta::PrimerCampo(QStringLiteral("SELECT %1 FROM MontosTotales WHERE Mes=%2 AND año=2024 AND TipoComprobante='%3'")
                                      .arg(QLatin1String(columna), QString::number(mes), QLatin1String(libro)),
                                  qolta::adocntEmpresaActual());
    }
    void SetUp() override {
        Totales::SetUp();
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }
    qolta::PanelTotal panel;
};

TEST_F(Panel, UnAñoVacioMuestraCerosEnLas96Celdas) {
    ui::Guion guion;
    Buscar(1, 2023);
    ASSERT_EQ(panel.grdTotal->DataRowCount(), 12);
    for (int f = 1; f <= 12; ++f)
        for (int c = 1; c <= 8; ++c) EXPECT_EQ(panel.grdTotal->Array().Value(f - 1, c - 1).CDbl(), 0.0) << f << ' ' << c;
    EXPECT_TRUE(guion.Mostrados().empty());
}

// Each row says its month; the marker of the current row stays beside it.
TEST_F(Panel, CadaFilaLlevaElNombreDeSuMes) {
    auto* vista = panel.grdTotal->findChild<QTableView*>();
    ASSERT_NE(vista, nullptr);
    const QStringList meses = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                               "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    for (int mes = 1; mes <= 12; ++mes) {
        EXPECT_EQ(panel.grdTotal->Rows().At(mes).Heading(), meses[mes - 1]);
        EXPECT_TRUE(vista->model()->index(mes - 1, 0).data().toString().endsWith(meses[mes - 1])) << mes;
    }
    ui::Guion guion;
    Buscar(1, 2023);  // a search fills the cells and leaves the headings
    EXPECT_EQ(panel.grdTotal->Rows().At(12).Heading(), QStringLiteral("Diciembre"));
}

// A file that cannot be written is reported and not offered to be opened.
TEST_F(Panel, UnaExportacionFallidaSeInformaYNoOfreceAbrirElArchivo) {
    ui::Guion guion;
    Buscar(0, 2024);
    guion.ElegirArchivo(QStringLiteral("/no/existe/esta/carpeta/totales.xls")).Aceptar();
    panel.btnTotal[2]->click();
    ASSERT_EQ(guion.Mostrados().size(), 2u);  // the save dialog, then the error
    EXPECT_EQ(guion.Mostrados()[0].clase, ui::Clase::Guardar);
    EXPECT_EQ(guion.Mostrados()[1].titulo, QStringLiteral("Carpeta no disponible"));
    EXPECT_TRUE(guion.Mostrados()[1].texto.contains(QStringLiteral("'/no/existe/esta/carpeta'")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/no/existe/esta/carpeta/totales.xls")));

    // The same export into a folder that exists writes the file and asks.
    QTemporaryDir dir;
    guion.ElegirArchivo(dir.filePath(QStringLiteral("totales.xls")));
    guion.Responder(ui::vbNo);
    panel.btnTotal[2]->click();
    ASSERT_EQ(guion.Mostrados().size(), 4u);
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("¿Desea visualizar la información exportada?"));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("totales.xls"))).size() > 0);
}

// Each column goes to its own column of the stored totals; the first value
// of a month creates its row, with the other amounts at zero.
TEST_F(Panel, CadaColumnaSeGuardaEnSuColumna) {
    ui::Guion guion;
    Buscar(0, 2024);
    const char* columnas[] = {"NetoGravado", "Exento", "ImpuestoInterno", "IvaInscripto", "IvaNoInscripto", "Retenciones", "Percepciones", "Total"};
    for (int c = 1; c <= 8; ++c) {
        SCOPED_TRACE(c);
        prueba::EscribirEnCelda(*panel.grdTotal, c, c, QStringLiteral("1000.0") + QString::number(c));  // '.' types ','
        for (int otra = 0; otra < 8; ++otra)
            EXPECT_DOUBLE_EQ(Guardado(columnas[otra], c, "VEN").CDbl(), otra == c - 1 ? 1000.0 + c / 100.0 : 0.0) << columnas[otra];
    }
    EXPECT_EQ(qolta::PrimerCampo(QStringLiteral("SELECT COUNT(*) FROM MontosTotales"), qolta::adocntEmpresaActual()).CLng(), 8);
    // A cleared cell stores nothing; the next search shows the stored value
    // again, and the computed row total rather than the typed one.
    prueba::EscribirEnCelda(*panel.grdTotal, 1, 1, QStringLiteral("1\b"));
    EXPECT_DOUBLE_EQ(Guardado("NetoGravado", 1, "VEN").CDbl(), 1000.01);
    Buscar(0, 2024);
    EXPECT_DOUBLE_EQ(panel.grdTotal->Array().Value(0, 0).CDbl(), 1000.01);
    EXPECT_DOUBLE_EQ(panel.grdTotal->Array().Value(7, 7).CDbl(), 0.0);
    EXPECT_TRUE(guion.Mostrados().empty());
}

// A month computed from the vouchers refuses edits and stores nothing.
TEST_F(Panel, UnMesDeComprobantesNoSeModifica) {
    Compra("10,1,#2024/03/05#,'A000100000010',5,0,0,'03-2024'");
    ImportesDeCompra({"100,'7',10.5,0,'NG',10"});
    ui::Guion guion;
    Buscar(1, 2024);
    EXPECT_DOUBLE_EQ(panel.grdTotal->Array().Value(2, 7).CDbl(), 110.5);
    guion.Aceptar();
    prueba::EscribirEnCelda(*panel.grdTotal, 3, 2, QStringLiteral("7"));
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Mostrados()[0].texto, QStringLiteral("Este valor no puede ser modificado porque se calculo en base a los comprobantes\r\n"
                                                         "que se encontraban cargados en la base de datos."));
    EXPECT_EQ(guion.Mostrados()[0].titulo, QStringLiteral("No se puede modificar"));
    EXPECT_DOUBLE_EQ(panel.grdTotal->Array().Value(2, 1).CDbl(), 0.0);
    EXPECT_EQ(qolta::PrimerCampo(QStringLiteral("SELECT COUNT(*) FROM MontosTotales"), qolta::adocntEmpresaActual()).CLng(), 0);
}

// What is typed in a month and left open is stored before any button's
// work, by its Alt letter or a click: the search shows it, the export and
// the statement read it. Thousands typed with the keypad's point are read
// as the figure meant; a text that is no figure stops the button, said
// aloud, with nothing stored and the cell open.
TEST_F(Panel, LoTecleadoSinEnterSeGuardaAntesDeCadaBoton) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    struct Caso {
        const char* nombre;
        int mes, col;
        const char* tecleado;  // '.' types ','
        std::function<void(ui::Guion&)> boton;
        const char* columna;
        double guardado;  // -1: nothing stored
        bool busca;       // the button searches: the grid shows what was stored
    };
    const auto vacio = [](const com::Variant& v) { return v.IsNull() || v.IsEmpty(); };
    const auto alt = [](Qt::Key letra) { return [letra](ui::Guion&) { prueba::Tecla(letra, Qt::AltModifier); }; };
    const Caso casos[] = {
        {"Alt+B", 6, 2, "77", alt(Qt::Key_B), "Exento", 77, true},
        {"Alt+X", 5, 1, "1234.5", [](ui::Guion& g) {
             g.CancelarArchivo();
             prueba::Tecla(Qt::Key_X, Qt::AltModifier);
             EXPECT_TRUE(QTest::qWaitFor([&g] { return !g.Mostrados().empty(); }));  // the save dialog, cancelled
         },
         "NetoGravado", 1234.5, false},
        {"clic en Buscar", 7, 3, "1.234.56", [this](ui::Guion&) { QTest::mouseClick(panel.btnTotal[0], Qt::LeftButton); },
         "ImpuestoInterno", 1234.56, true},
        {"miles con Enter", 8, 4, "1.234.56\r", [](ui::Guion&) {}, "IvaInscripto", 1234.56, false},
        {"no es una cifra", 9, 5, "1.2.3", [](ui::Guion& g) { g.Aceptar(); prueba::Tecla(Qt::Key_B, Qt::AltModifier); },
         "IvaNoInscripto", -1, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        {
            ui::Guion guion;
            Buscar(0, 2024);
        }
        prueba::ClicEnCelda(*panel.grdTotal, c.mes, c.col);
        ui::Guion guion;
        QString tecleado = QString::fromUtf8(c.tecleado);
        const bool enter = tecleado.endsWith('\r');
        prueba::Teclear(tecleado.remove('\r'));
        if (enter) prueba::Tecla(Qt::Key_Return);
        c.boton(guion);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.guardado < 0 || !vacio(Guardado(c.columna, c.mes, "VEN")); }));
        if (c.guardado < 0) {
            ASSERT_EQ(guion.Mostrados().size(), 1u);
            EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Valor incorrecto"));
            EXPECT_TRUE(vacio(Guardado(c.columna, c.mes, "VEN")));
            EXPECT_TRUE(panel.grdTotal->IsEditing());
            prueba::Tecla(Qt::Key_Escape);
            continue;
        }
        EXPECT_DOUBLE_EQ(Guardado(c.columna, c.mes, "VEN").CDbl(), c.guardado);
        EXPECT_FALSE(panel.grdTotal->IsEditing());
        if (c.busca)  // the search shows it
            EXPECT_TRUE(QTest::qWaitFor([&] { return panel.grdTotal->Array().Value(c.mes - 1, c.col - 1).CDbl() == c.guardado; }));
    }
}

// Wide figures make their whole line smaller, never one figure alone: every
// line is in one size with at least two blanks between its columns, and the
// lines keep the table's spacing.
TEST_F(Totales, CadaRenglonVaEnUnSoloTamañoConDosBlancosEntreColumnas) {
    Venta("1,1,#2024/03/05#,'A000100000001',7,0,0,'03-2024'");
    ImportesDeVenta({"12345678.9,'12',2592592.57,0,'NG',1", "1234567.89,'12',0,0,'EX',1"});
    printer::Printer& pr = printer::Printer::Instance();
    pr.SetDestinationRecordOnly();
    DeclaracionJurada dj;
    dj.SetAñoComprobantes(2024);
    dj.SetEmpresa(QStringLiteral("Prueba"));
    dj.ImprimirDeclaracionJurada();
    ASSERT_EQ(pr.LastDocument().PageCount(), 1);

    std::map<double, std::vector<const printer::Item*>> renglones;  // by top
    for (const auto& i : pr.LastDocument().pages[0].items)
        if (i.kind == printer::Item::Text) renglones[i.y].push_back(&i);
    printer::Printer medidas;
    medidas.SetDestinationRecordOnly();
    medidas.SetScaleMode(printer::vbMillimeters);
    for (auto& [y, textos] : renglones) {
        std::sort(textos.begin(), textos.end(), [](const printer::Item* a, const printer::Item* b) { return a->x < b->x; });
        medidas.SetFontName(textos[0]->fontName);
        medidas.SetFontSize(textos[0]->fontSize);
        medidas.SetFontBold(textos[0]->bold);
        const double blancos = medidas.TextWidth(QStringLiteral("  "));
        for (std::size_t k = 1; k < textos.size(); ++k) {
            SCOPED_TRACE(textos[k]->text.toStdString());
            EXPECT_EQ(textos[k]->fontSize, textos[0]->fontSize);
            EXPECT_GE(textos[k]->x + 1e-9, textos[k - 1]->x + medidas.TextWidth(textos[k - 1]->text) + blancos);
        }
    }
    const auto renglon = [&](const char* mes) -> const printer::Item* {
        for (const auto& i : pr.LastDocument().pages[0].items)
            if (i.text == QLatin1String(mes)) return &i;  // the sales book's, the first
        return nullptr;
    };
    const printer::Item *feb = renglon("Feb"), *mar = renglon("Mar"), *abr = renglon("Abr");
    ASSERT_TRUE(feb && mar && abr);
    EXPECT_LT(mar->fontSize, 10);
    EXPECT_EQ(feb->fontSize, 10);
    EXPECT_EQ(abr->fontSize, 10);
    EXPECT_NEAR(abr->y - mar->y, mar->y - feb->y, 0.01);
    EXPECT_EQ(renglones[mar->y].size(), 9u);
}

// The hub prints both books and the year's differences, to the cent; a
// stored total is never printed, the row total adds the seven categories.
TEST_F(Totales, LaDeclaracionJuradaImpresaDesdeElCentroDeInformes) {
    Sembrar("MontosTotales (Mes,año,TipoComprobante,Total)", {"3,2024,'VEN',777"});
    Venta("1,1,#2024/03/05#,'B000100000001',7,0,0,'03-2024'");
    ImportesDeVenta({"100.1,'12',27.03,0,'NG',1", "0.2,'12',0,0,'EX',1"});
    Compra("10,1,#2024/03/05#,'A000100000010',5,1.25,0,'03-2024'");
    ImportesDeCompra({"10,'7',2.1,0,'NG',10"});

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("dj.pdf"));
    printer::Printer::Instance().SetDestinationPdf(pdf);
    auto& hub = ui::Ventana<qolta::frmInformes>::Instancia();
    hub.optInformes[4]->click();
    EXPECT_FALSE(hub.Boton(2)->isEnabled());
    hub.dteInformes[0]->SetValue(com::DateTime(QDate(2024, 6, 1)));
    hub.Boton(3)->trigger();

    const QString texto = prueba::TextoDePdf(pdf);
    const QString empresa = ui::Ventana<qolta::frmPrincipal>::Instancia().RazonSocialEmpresa();
    for (const QString& linea : {QStringLiteral("Empresa: ") + empresa, QStringLiteral("Año: 2024"),
                                 QStringLiteral("Acumulados Libro: I.V.A. Ventas"), QStringLiteral("Acumulados Libro: I.V.A. Compras"),
                                 QStringLiteral("$ 127,33"), QStringLiteral("$ 13,35"), QStringLiteral("Totales Declaración Jurada Anual"),
                                 QStringLiteral("Total Neto Gravado: 90,1"), QStringLiteral("Total Exento: 0,2"),
                                 QStringLiteral("Total IVA Inscripto: 24,93"), QStringLiteral("Total IVA no Inscripto: 0"),
                                 QStringLiteral("Total impuesto interno: -1,25"), QStringLiteral("Total IVA percepción: 0"),
                                 QStringLiteral("Total retenciones: 0"), QStringLiteral("Total general: 113,98")})
        EXPECT_TRUE(texto.contains(linea)) << linea.toStdString() << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("777")));
    EXPECT_LT(texto.indexOf(QStringLiteral("I.V.A. Ventas")), texto.indexOf(QStringLiteral("I.V.A. Compras")));
}

}  // namespace
