// The report engine end to end: template, connection by alias, parameters,
// layout, preview and printing, and its failures.
#include "report/reportengine.h"

#include "ado/connection.h"
#include "com/error.h"
#include "com/errors.h"
#include "locale/separadores.h"
#include "printer/printer.h"
#include "support/fixtures.h"
#include "ui/guion.h"
#include "ui/mensajes.h"
#include "ui/vistaprevia.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using report::ReportEngine;

namespace {

// Folder of the shipped templates, fixed at build time by QOLTA_REPORTES_DIR. Tests that use
// empresas.rep read it from here; templates written by a test go to its temporary folder instead.
const QString kPlantillas = QStringLiteral(QOLTA_REPORTES_DIR);

// Runs f and returns the number of the com::Error it raises, or 0 if it returns normally. Only
// com::Error is caught, so any other exception still fails the test. When description is given, it
// receives the error's text, and tests check that text for the template path or parameter name.
std::int32_t ErrorOf(const std::function<void()>& f, QString* description = nullptr) {
    try {
        f();
    } catch (const com::Error& e) {
        if (description) *description = e.Description();
        return e.Number();
    }
    return 0;
}

// Each test gets a fresh temporary folder holding a new database with an empty Empresas table,
// plus a guion that records the dialogs the engine shows. Tests queue the guion's answer, such as
// a preview that is printed or just closed, before the Execute that opens that dialog.
class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comma decimals and dot thousands make amounts come out as "21,00" or "925.927,50" in the
        // expected texts. TearDown restores the system separators so the next test starts clean.
        loc::SetDecimalSeparator(QStringLiteral(","));
        loc::SetThousandsSeparator(QStringLiteral("."));
        // The database is created with Clave(), which is empty here. ReportTestConClave overrides
        // it with a key, so the same tests can run against an encrypted file.
        cn = prueba::NuevaBase(carpeta.Ruta(QStringLiteral("empresas.mdb")), Clave());
        cn->Execute(QStringLiteral(
            "CREATE TABLE Empresas (IdEmpresa INTEGER PRIMARY KEY, RazonSocial TEXT(80), Domicilio TEXT(50), "
            "CodigoPostal TEXT(8), TasaIVAInscr DOUBLE, TasaIVANoInscr DOUBLE, TasaIVARetencion DOUBLE, PosicionIVA INTEGER, "
            "Periodo TEXT(7), CUIT TEXT(13), IngresosBrutos TEXT(15), LiquidaGanancia BIT, UltFolioVtas INTEGER, "
            "UltFolioCpas INTEGER, Email TEXT(50), Telefono TEXT(25), NombreBD TEXT(255))"));
    }
    void TearDown() override {
        // The printer is a single shared instance, so a PDF destination set by one test would
        // otherwise carry over into the next.
        printer::Printer::Instance().SetDestinationDefault();
        loc::ResetFromSystem();
    }
    virtual QString Clave() const { return {}; }

    // Inserts one company with only the columns the reports read. Single quotes in the name are
    // doubled so that a name containing a quote, or the injection-shaped name used below, is
    // stored as typed. cuit and periodo are put in unchanged.
    void Empresa(int id, const QString& nombre, const QString& cuit, const QString& periodo, double tasa = 21) {
        cn->Execute(QStringLiteral("INSERT INTO Empresas (IdEmpresa, RazonSocial, CUIT, Periodo, TasaIVAInscr) "
                                   "VALUES (%1, '%2', '%3', '%4', %5)")
                        .arg(id)
                        .arg(QString(nombre).replace(QLatin1Char('\''), QLatin1String("''")), cuit, periodo)
                        .arg(tasa));
    }

    // A template of the test's own, in the temporary folder.
    QString Plantilla(const QString& nombre, const QByteArray& json) {
        // Writes the JSON bytes as they are under the given name and returns the full path. That
        // path is what SetFileName takes, and what the error tests expect to find in the error
        // description.
        const QString path = carpeta.Ruta(nombre);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(json);
        return path;
    }

    // The company list's print, in its call order.
    void ImprimirListado(ReportEngine& r) {
        // The file name is set first: SettingTheFileNameForgetsTheParametersOfTheLastPrint shows
        // that a later SetFileName drops the parameters. The connection text for alias IVA
        // survives it, and the shipped template reads that alias.
        r.SetFileName(kPlantillas + QStringLiteral("/empresas.rep"));
        r.SetDatabaseConnectionString(QStringLiteral("IVA"), cn->ConnectionString());
        r.SetShowProgress(false);
        r.SetPreview(true);
        // With preview on, Execute shows the preview through the presenter and returns after the
        // preview closes. The tests queue the guion's answer before calling this.
        r.Execute();
    }

    // File that the scripted preview prints into, and that some tests also set as the printer's
    // destination.
    QString PreviewPdf() const { return carpeta.Ruta(QStringLiteral("vista.pdf")); }
    // The user prints the preview into PreviewPdf(), then closes it.
    void PrintThePreviewToPdf() { guion.VistaPrevia(prueba::ImprimirEnPdf(PreviewPdf())); }
    // Every preview the guion recorded, in the order shown; each entry carries the title and the
    // page count the engine gave it.
    std::vector<ui::Mostrado> Previews() const { return guion.De(ui::Clase::VistaPrevia); }

    // Temporary folder for the database, the templates and every PDF a test writes.
    prueba::Carpeta carpeta;
    // Connection to the test database, owned by the fixture. Its ConnectionString() is what each
    // test hands to the engine for an alias.
    std::unique_ptr<ado::Connection> cn;
    // Script that stands in for the presenter: it records what was shown and answers previews and
    // print dialogs as the test queued.
    ui::Guion guion;
};

// Ids 7, 2 and 15 are inserted out of name order. The PDF must still list the companies
// alphabetically, with the CUIT split 2-8-1 by dashes (30222222223 as 30-22222222-3) and the count
// in the footer.
TEST_F(ReportTest, TheCompanyListPrintsEveryCompanyInNameOrderWithItsFooter) {
    Empresa(7, QStringLiteral("Zárate SRL"), QStringLiteral("20111111112"), QStringLiteral("03-2024"));
    Empresa(2, QStringLiteral("Álvarez SA"), QStringLiteral("30222222223"), QStringLiteral("04-2024"));
    Empresa(15, QStringLiteral("O'Brien y Cía"), QStringLiteral("27333333334"), QStringLiteral("12-2023"));
    ReportEngine r;
    // Queued before Execute, so the one preview the report opens prints itself into PreviewPdf()
    // and then closes.
    PrintThePreviewToPdf();
    ImprimirListado(r);

    ASSERT_EQ(Previews().size(), 1u);
    EXPECT_EQ(Previews()[0].titulo, QStringLiteral("Listado de empresas"));
    EXPECT_EQ(Previews()[0].paginas, 1);
    const QString text = prueba::TextoDePdf(PreviewPdf());
    for (const char* s : {"Listado de empresas", "Álvarez SA", "O'Brien y Cía", "Zárate SRL", "30-22222222-3", "20-11111111-2",
                          "27-33333333-4", "12-2023", "Razón social", "Página N° 1", "Cantidad de empresas: 3"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // Position in the extracted text stands for position on the page: each name must come after
    // the one before it in the sort.
    EXPECT_LT(text.indexOf(QStringLiteral("Álvarez")), text.indexOf(QStringLiteral("O'Brien")));
    EXPECT_LT(text.indexOf(QStringLiteral("O'Brien")), text.indexOf(QStringLiteral("Zárate")));

    // The code is right-aligned in its column, the name starts at its left edge.
    const auto& page = r.LastDocument().pages.at(0);
    const auto* alvarez = page.FindText(QStringLiteral("Álvarez SA"));
    // The code of company 2 prints as "2". Finding it on the same y as the name confirms both
    // belong to one row.
    const auto* codigo = page.FindText(QStringLiteral("2"));
    ASSERT_TRUE(alvarez && codigo);
    EXPECT_DOUBLE_EQ(alvarez->y, codigo->y);
    EXPECT_GT(codigo->x, 10);
    EXPECT_NEAR(alvarez->x, 19, 1e-9);  // 18 mm code column + 1 mm padding
}

// 150 rows cannot fit on one page. Each page must repeat the column heading and its own page
// number, and the rows summed over all pages must come back to exactly 150, none lost or printed
// twice.
TEST_F(ReportTest, ALongListBreaksIntoPagesEachWithHeadsAndPageNumber) {
    for (int i = 1; i <= 150; ++i)
        Empresa(i, QStringLiteral("Empresa %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("30%1").arg(i, 9, 10, QLatin1Char('0')),
                QStringLiteral("01-2024"));
    ReportEngine r;
    PrintThePreviewToPdf();
    ImprimirListado(r);
    const auto& doc = r.LastDocument();
    ASSERT_GE(doc.PageCount(), 3);
    EXPECT_EQ(Previews().at(0).paginas, doc.PageCount());
    int lines = 0;
    for (int p = 0; p < doc.PageCount(); ++p) {
        const QStringList texts = doc.pages[p].Texts();
        EXPECT_TRUE(texts.contains(QStringLiteral("Razón social"))) << p;
        EXPECT_TRUE(texts.contains(QStringLiteral("Página N° %1").arg(p + 1))) << p;
        // The anchored pattern counts only row names such as "Empresa 042", the zero padding
        // coming from arg(i, 3, 10, '0'). Heading or footer lines are not counted.
        lines += int(texts.filter(QRegularExpression(QStringLiteral("^Empresa \\d{3}$"))).size());
        // Nothing runs into the footer.
        const double footer = doc.pages[p].FindText(QStringLiteral("Página N° %1").arg(p + 1))->y;
        for (const auto* item : doc.pages[p].Items(printer::Item::Text))
            if (item->text.startsWith(QStringLiteral("Empresa "))) {
                // Each row keeps a margin of over 2 units above the footer's y, so a page break is
                // taken before a row would touch the page number.
                EXPECT_LT(item->y, footer - 2) << item->text.toStdString();
            }
    }
    EXPECT_EQ(lines, 150);
    // The company count is printed once, after the last row, so it is checked on the last page
    // only.
    EXPECT_TRUE(doc.pages.back().Texts().contains(QStringLiteral("Cantidad de empresas: 150")));
    EXPECT_TRUE(prueba::TextoDePdf(PreviewPdf()).contains(QStringLiteral("Empresa 150")));
}

// No company is inserted, so the template's query returns no rows. The engine raises E_UNEXPECTED
// before any dialog: the guion records nothing.
TEST_F(ReportTest, ATemplateWhoseQueryGivesNoRowsRaisesEUnexpected) {
    ReportEngine r;
    EXPECT_EQ(ErrorOf([&] { ImprimirListado(r); }), com::err::E_UNEXPECTED);
    EXPECT_TRUE(guion.Mostrados().empty());
}

// One company is inserted so the query has rows. Each error therefore comes from the template
// itself, and every error's description must name the template path.
TEST_F(ReportTest, AMissingOrMalformedTemplateRaisesAnErrorThatNamesTheFile) {
    Empresa(1, QStringLiteral("Acme SA"), QStringLiteral("30111111118"), QStringLiteral("01-2024"));
    struct Case {
        const char* file;
        // An empty json means no file is written at all, which is how the noexiste.rep case yields
        // FileNotFound.
        QByteArray json;  // empty: no file
        std::int32_t number;
    };
    // The E_FAIL cases are a truncated JSON, a top-level array, a column without width, a template
    // without queries, an unknown format, a field missing from the result, and an unknown key in
    // braces in the title.
    const Case cases[] = {
        {"noexiste.rep", {}, com::err::FileNotFound},
        {"roto.rep", "{\"consultas\": {\"IVA\": \"SELECT * FROM Empresas\"", com::err::E_FAIL},
        {"lista.rep", "[1, 2]", com::err::E_FAIL},
        {"sinancho.rep", R"json({"consultas": {"IVA": "SELECT * FROM Empresas"}, "columnas": [{"campo": "RazonSocial"}]})json",
         com::err::E_FAIL},
        {"sinconsulta.rep", R"json({"columnas": [{"campo": "RazonSocial", "ancho": 50}]})json", com::err::E_FAIL},
        {"formato.rep",
         R"json({"consultas": {"IVA": "SELECT * FROM Empresas"}, "columnas": [{"campo": "CUIT", "ancho": 50, "formato": "raro"}]})json",
         com::err::E_FAIL},
        {"campo.rep", R"json({"consultas": {"IVA": "SELECT * FROM Empresas"}, "columnas": [{"campo": "NoHay", "ancho": 50}]})json",
         com::err::E_FAIL},
        {"llave.rep",
         R"json({"consultas": {"IVA": "SELECT * FROM Empresas"}, "columnas": [{"campo": "CUIT", "ancho": 50}], "titulo": [{"texto": "{DESCONOCIDO}"}]})json",
         com::err::E_FAIL},
    };
    for (const Case& c : cases) {
        // Missing-file cases only compute a path inside the temporary folder, so the path exists
        // in the error text even though no file does.
        const QString path = c.json.isEmpty() ? carpeta.Ruta(QString::fromUtf8(c.file)) : Plantilla(QString::fromUtf8(c.file), c.json);
        ReportEngine r;
        r.SetFileName(path);
        r.SetDatabaseConnectionString(QStringLiteral("IVA"), cn->ConnectionString());
        r.SetPreview(true);
        QString description;
        EXPECT_EQ(ErrorOf([&] { r.Execute(); }, &description), c.number) << c.file;
        EXPECT_TRUE(description.contains(path)) << c.file << ": " << description.toStdString();
    }
    // None of the failures reaches the preview: each is raised while the template or data is still
    // being read.
    EXPECT_TRUE(guion.Mostrados().empty());
}

// The first :NOMBRE is a parameter. The quoted ':NOMBRE' is a literal that must be left as text,
// so the company literally named ":NOMBRE" is found whatever value is passed.
const QByteArray kPorNombre = R"json({
  "parametros": {"NOMBRE": {"tipo": "texto"}},
  "consultas": {"IVA": "SELECT IdEmpresa, RazonSocial FROM Empresas WHERE RazonSocial = :NOMBRE OR RazonSocial = ':NOMBRE'"},
  "columnas": [{"campo": "RazonSocial", "ancho": 80}]
})json";

// Four companies include names holding a quote, a placeholder and quoted SQL. Whatever the
// parameter holds is compared as a value, and the final count shows that no statement in a value
// ever ran.
TEST_F(ReportTest, AParameterHoldingQuotesIsOnlyEverAValue) {
    Empresa(1, QStringLiteral("Acme SA"), QStringLiteral("30111111118"), QStringLiteral("01-2024"));
    Empresa(2, QStringLiteral("O'Brien SA"), QStringLiteral("30222222223"), QStringLiteral("01-2024"));
    Empresa(3, QStringLiteral(":NOMBRE"), QStringLiteral("30333333334"), QStringLiteral("01-2024"));
    Empresa(4, QStringLiteral("x' OR '1'='1"), QStringLiteral("30444444445"), QStringLiteral("01-2024"));
    const QString path = Plantilla(QStringLiteral("pornombre.rep"), kPorNombre);
    auto run = [&](const com::Variant& nombre) {
        ReportEngine r;
        r.SetFileName(path);
        r.SetDatabaseConnectionString(QStringLiteral("IVA"), cn->ConnectionString());
        // Set as "nombre" while the template declares NOMBRE, so the parameter name is matched
        // without regard to case.
        r.SetParamValue(QStringLiteral("nombre"), nombre);
        r.SetPreview(true);
        guion.VistaPrevia();
        r.Execute();
        QStringList names;
        // The column heading "RazonSocial" is dropped, leaving only the names of the companies
        // found.
        for (const auto& page : r.LastDocument().pages)
            for (const QString& t : page.Texts())
                if (t != QLatin1String("RazonSocial")) names << t;
        return names;
    };
    // The name asked for, then the companies listed: the one of that name (if
    // any) and the one that the template's literal ':NOMBRE' finds.
    struct Case {
        const char* nombre;
        QStringList found;
    } const cases[] = {
        {"O'Brien SA", {QStringLiteral("O'Brien SA"), QStringLiteral(":NOMBRE")}},
        {"o'brien sa", {QStringLiteral("O'Brien SA"), QStringLiteral(":NOMBRE")}},  // the Spanish collation: case ignored
        {"x' OR '1'='1", {QStringLiteral(":NOMBRE"), QStringLiteral("x' OR '1'='1")}},
        {"x' OR 1=1 --", {QStringLiteral(":NOMBRE")}},
        {"'; DELETE * FROM Empresas; --", {QStringLiteral(":NOMBRE")}},
        {":OTRO", {QStringLiteral(":NOMBRE")}},
        {"?", {QStringLiteral(":NOMBRE")}},
    };
    // Each case runs with a new engine and its own queued preview, so no parameter or document
    // carries over from the previous case.
    for (const Case& c : cases) EXPECT_EQ(run(QString::fromUtf8(c.nombre)), c.found) << c.nombre;
    // All four rows are still there after the case that passes a DELETE inside the name.
    EXPECT_EQ(cn->Execute(QStringLiteral("SELECT COUNT(*) FROM Empresas")).Fields().Item(0).Value().CLng(), 4);
}

// Typed parameters: two dates, a number and a boolean. The query ends with ORDER BY Fecha, so the
// found rows come back in date order.
const QByteArray kMovimientos = R"json({
  "parametros": {"DESDE": {"tipo": "fecha"}, "HASTA": {"tipo": "fecha"}, "MINIMO": {"tipo": "numero"},
                 "ANULADO": {"tipo": "logico"}},
  "consultas": {"IVA": "SELECT Detalle FROM Movimientos WHERE Fecha >= :DESDE AND Fecha < :HASTA AND Importe >= :MINIMO AND Anulado = :ANULADO ORDER BY Fecha"},
  "columnas": [{"campo": "Detalle", "titulo": "Movimiento", "ancho": 80}]
})json";

// Each parameter may arrive as a typed value or as locale text. The engine must convert it to the
// parameter's type before comparing, or dates and numbers would compare as strings.
TEST_F(ReportTest, DatesNumbersAndBooleansCompareWithTheColumnsAsValues) {
    cn->Execute(QStringLiteral("CREATE TABLE Movimientos (Id INTEGER PRIMARY KEY, Fecha DATETIME, Importe DOUBLE, Detalle TEXT(30), Anulado BIT)"));
    // Rows span 29 Feb to 1 Apr. Row 3 has a time of day, and row 4 is the only one marked
    // Anulado.
    for (const char* fila : {"1, #2024/02/29#, 99.5, 'Febrero', False", "2, #2024/03/01#, 100, 'Marzo', False",
                             "3, #2024/03/31 18:30:00#, 1000, 'Fin de marzo', False", "4, #2024/03/15#, 250, 'Anulado', True",
                             "5, #2024/04/01#, 5, 'Abril', False"})
        cn->Execute(QStringLiteral("INSERT INTO Movimientos VALUES (%1)").arg(QString::fromUtf8(fila)));
    const QString path = Plantilla(QStringLiteral("movimientos.rep"), kMovimientos);
    // The upper bound of 1 April is exclusive (Fecha < :HASTA), so the April row is left out
    // wherever this bound is used.
    const com::Variant abril(com::DateTime(QDate(2024, 4, 1)));
    struct Case {
        com::Variant desde, hasta, minimo, anulado;
        QStringList found;
    } const cases[] = {
        // 99.5 as a number: 100 and 1000 are above it, as text they would not be.
        {QStringLiteral("01/03/2024"), abril, 99.5, false, {QStringLiteral("Marzo"), QStringLiteral("Fin de marzo")}},
        // A date without a time is that day's midnight: 18:30 of the 31st is after it.
        {QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"), QStringLiteral("50"), false, {QStringLiteral("Marzo")}},
        {QStringLiteral("29/02/2024"), abril, 0, true, {QStringLiteral("Anulado")}},
        {QStringLiteral("29/02/2024"), abril, -1, QStringLiteral("Falso"),
         {QStringLiteral("Febrero"), QStringLiteral("Marzo"), QStringLiteral("Fin de marzo")}},
    };
    for (const Case& c : cases) {
        ReportEngine r;
        r.SetFileName(path);
        r.SetDatabaseConnectionString(QStringLiteral("IVA"), cn->ConnectionString());
        r.SetParamValue(QStringLiteral("DESDE"), c.desde);
        r.SetParamValue(QStringLiteral("HASTA"), c.hasta);
        r.SetParamValue(QStringLiteral("MINIMO"), c.minimo);
        r.SetParamValue(QStringLiteral("ANULADO"), c.anulado);
        r.SetPreview(true);
        guion.VistaPrevia();
        r.Execute();
        QStringList found = r.LastDocument().pages.at(0).Texts();
        // The column title "Movimiento" is removed so that only the detail texts of the found rows
        // are compared.
        found.removeAll(QStringLiteral("Movimiento"));
        EXPECT_EQ(found, c.found) << (c.desde.ToText() + QLatin1Char(' ') + c.hasta.ToText() + QLatin1Char(' ') + c.minimo.ToText()).toStdString();
    }
}

TEST_F(ReportTest, TheFilterIsAppendedAsAConditionAndAnotherStatementIsRefused) {
    Empresa(1, QStringLiteral("Acme SA"), QStringLiteral("30111111118"), QStringLiteral("01-2024"));
    Empresa(2, QStringLiteral("Beta SRL"), QStringLiteral("20222222223"), QStringLiteral("01-2024"));
    ReportEngine r;
    r.SetFileName(kPlantillas + QStringLiteral("/empresas.rep"));
    r.SetDatabaseConnectionString(QStringLiteral("IVA"), cn->ConnectionString());
    // FILTRO is text appended to the query of empresas.rep as a further condition: only the CUIT
    // beginning with 30 is listed.
    r.SetParamValue(QStringLiteral("FILTRO"), QStringLiteral("AND CUIT LIKE '30%'"));
    r.SetPreview(true);
    guion.VistaPrevia();
    r.Execute();
    QStringList texts = r.LastDocument().pages.at(0).Texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Acme SA")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Beta SRL")));

    // Another statement, or a placeholder that would take another value.
    for (const char* filtro : {"AND 1=1; DELETE * FROM Empresas", "AND RazonSocial = :OTRO"}) {
        r.SetParamValue(QStringLiteral("FILTRO"), QString::fromUtf8(filtro));
        // The same engine is reused: the filter is checked on each Execute, and a rejected one
        // raises InvalidProcedureCall.
        EXPECT_EQ(ErrorOf([&] { r.Execute(); }), com::err::InvalidProcedureCall) << filtro;
    }
    // Both rows remain, so the second statement in the filter never ran.
    EXPECT_EQ(cn->Execute(QStringLiteral("SELECT COUNT(*) FROM Empresas")).Fields().Item(0).Value().CLng(), 2);
}

// The same engine runs a template twice. The second SetFileName keeps the connection text but
// clears NOMBRE, so the next Execute fails with DB_E_PARAMNOTOPTIONAL and the description names
// the missing parameter.
TEST_F(ReportTest, SettingTheFileNameForgetsTheParametersOfTheLastPrint) {
    Empresa(1, QStringLiteral("Acme SA"), QStringLiteral("30111111118"), QStringLiteral("01-2024"));
    const QString path = Plantilla(QStringLiteral("pornombre.rep"), kPorNombre);
    ReportEngine r;
    r.SetDatabaseConnectionString(QStringLiteral("IVA"), cn->ConnectionString());
    r.SetFileName(path);
    r.SetParamValue(QStringLiteral("NOMBRE"), QStringLiteral("Acme SA"));
    r.SetPreview(true);
    guion.VistaPrevia();
    r.Execute();
    r.SetFileName(path);  // connection text kept, parameter gone
    QString description;
    EXPECT_EQ(ErrorOf([&] { r.Execute(); }, &description), com::err::DB_E_PARAMNOTOPTIONAL);
    EXPECT_TRUE(description.contains(QStringLiteral("NOMBRE")));
}

// Two aliases: GESTION gives the detail rows, and EMPRESA fills {EMPRESA.RazonSocial} in the
// title. TITULO is a plain value, not a typed parameter. The group by Periodo prints a heading and
// a subtotal line with a row count, then a grand total and "Hoja" in the footer.
const QByteArray kAgrupado = R"json({
  "nombre": "Tasas por período",
  "pagina": {"orientacion": "apaisada"},
  "parametros": {"DESDE": {"tipo": "fecha"}, "TITULO": "Tasas"},
  "consultas": {
    "GESTION": "SELECT Periodo, RazonSocial, TasaIVAInscr FROM Empresas WHERE cdate(Periodo) >= :DESDE ORDER BY Periodo, RazonSocial",
    "EMPRESA": "SELECT RazonSocial FROM Empresas WHERE IdEmpresa = :IDEMPRESA"
  },
  "detalle": "GESTION",
  "titulo": [{"texto": "{TITULO} de {EMPRESA.RazonSocial}", "negrita": true}],
  "columnas": [
    {"campo": "RazonSocial", "titulo": "Empresa", "ancho": 80},
    {"campo": "TasaIVAInscr", "titulo": "Tasa", "ancho": 30, "alineacion": "derecha", "formato": "numero", "decimales": 2}
  ],
  "grupos": [{"campo": "Periodo", "encabezado": "Período {VALOR}", "pie": "Subtotal {VALOR} ({CANTIDAD})", "sumas": ["TasaIVAInscr"]}],
  "totales": {"texto": "Total", "sumas": ["TasaIVAInscr"]},
  "pie": {"derecha": "Hoja {PAGINA}"}
})json";

// The 12-2023 company falls before DESDE and is left out. Worked out: 02-2024 holds 21 + 10.5 =
// 31,50 over 2 rows, 03-2024 holds 27,00, and the total is 58,50. IDEMPRESA 3 makes the title read
// Gama SA.
TEST_F(ReportTest, GroupsSumsTotalsAndHeaderFieldsOfASecondAlias) {
    Empresa(1, QStringLiteral("Acme SA"), QStringLiteral("30111111118"), QStringLiteral("02-2024"), 21);
    Empresa(2, QStringLiteral("Beta SRL"), QStringLiteral("30222222223"), QStringLiteral("02-2024"), 10.5);
    Empresa(3, QStringLiteral("Gama SA"), QStringLiteral("30333333334"), QStringLiteral("03-2024"), 27);
    Empresa(4, QStringLiteral("Vieja SA"), QStringLiteral("30444444445"), QStringLiteral("12-2023"), 99);
    ReportEngine r;
    r.SetFileName(Plantilla(QStringLiteral("agrupado.rep"), kAgrupado));
    r.SetDatabaseConnectionString(QStringLiteral("GESTION"), cn->ConnectionString());
    r.SetDatabaseConnectionString(QStringLiteral("EMPRESA"), cn->ConnectionString());
    // IDEMPRESA is not declared in the template yet is bound in the EMPRESA query, so a value set
    // by the caller reaches a query's placeholder without a declaration.
    r.SetParamValue(QStringLiteral("IDEMPRESA"), 3);
    r.SetParamValue(QStringLiteral("DESDE"), QStringLiteral("01/01/2024"));  // a date as text, read as a date
    r.SetPreview(true);
    guion.VistaPrevia();
    r.Execute();
    ASSERT_EQ(r.LastDocument().PageCount(), 1);
    const auto& page = r.LastDocument().pages[0];
    EXPECT_EQ(page.setup.orientation, printer::vbPRORLandscape);
    // The full text order on the page: title, headings, then each group's heading, rows, subtotal
    // caption and its sum, and last the total and the footer.
    EXPECT_EQ(page.Texts(), (QStringList{QStringLiteral("Tasas de Gama SA"), QStringLiteral("Empresa"), QStringLiteral("Tasa"),
                                         QStringLiteral("Período 02-2024"), QStringLiteral("Acme SA"), QStringLiteral("21,00"),
                                         QStringLiteral("Beta SRL"), QStringLiteral("10,50"), QStringLiteral("Subtotal 02-2024 (2)"),
                                         QStringLiteral("31,50"), QStringLiteral("Período 03-2024"), QStringLiteral("Gama SA"),
                                         QStringLiteral("27,00"), QStringLiteral("Subtotal 03-2024 (1)"), QStringLiteral("27,00"),
                                         QStringLiteral("Total"), QStringLiteral("58,50"), QStringLiteral("Hoja 1")}));
    // A sum ends on its column's right edge, like the amounts above it.
    const auto* amount = page.FindText(QStringLiteral("21,00"));
    const auto* sum = page.FindText(QStringLiteral("31,50"));
    ASSERT_TRUE(amount && sum);
    EXPECT_GT(sum->y, amount->y);
    // The subtotal is below the amount and within 1 unit on x, consistent with right alignment in
    // the same column.
    EXPECT_NEAR(sum->x, amount->x, 1.0);
}

// A book's pages: folio numbers that continue the company's count, a line
// that only drafts carry, the sums of each page at its foot and the total.
const QByteArray kFoliado = R"json({
  "parametros": {"BORRADOR": {"tipo": "logico"}, "IDEMPRESA": {"tipo": "entero"}},
  "consultas": {
    "GESTION": "SELECT IdEmpresa, RazonSocial, TasaIVAInscr FROM Empresas ORDER BY IdEmpresa",
    "EMPRESA": "SELECT UltFolioCpas FROM Empresas WHERE IdEmpresa = :IDEMPRESA"
  },
  "detalle": "GESTION",
  "titulo": [{"texto": "Folio {PAGINA+EMPRESA.UltFolioCpas}", "si": "!BORRADOR"},
             {"texto": "BORRADOR", "si": "BORRADOR"}],
  "columnas": [
    {"campo": "RazonSocial", "titulo": "Empresa", "ancho": 60},
    {"campo": "TasaIVAInscr", "titulo": "Importe", "ancho": 8, "alineacion": "derecha", "formato": "numero", "decimales": 2}
  ],
  "totales_pagina": {"texto": "Total de la hoja ({CANTIDAD})", "sumas": ["TasaIVAInscr"]},
  "totales": {"texto": "Total", "sumas": ["TasaIVAInscr"]}
})json";

// Odd ids get 0.1 and even ids 12345.6, so 75 of each: total cents are 75*10 + 75*1234560. The
// total 925.927,50 is wider than the 8-wide column and must still print in full. UltFolioCpas is
// 41, so page p prints folio 42 + p.
TEST_F(ReportTest, FoliosPageTotalsAndTheTotalAddUpTheFiguresAsPrinted) {
    // Amounts whose binary sums drift (0,10 seventy-five times) beside figures
    // wider than their column.
    for (int i = 1; i <= 150; ++i)
        Empresa(i, QStringLiteral("Empresa %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("30111111118"),
                QStringLiteral("01-2024"), i % 2 ? 0.1 : 12345.6);
    cn->Execute(QStringLiteral("UPDATE Empresas SET UltFolioCpas = 41"));
    const QString path = Plantilla(QStringLiteral("foliado.rep"), kFoliado);
    // The first run prints folios only. The second, with BORRADOR true, prints the draft line
    // instead, through the "si" conditions on the title lines.
    for (bool borrador : {false, true}) {
        SCOPED_TRACE(borrador);
        ReportEngine r;
        r.SetFileName(path);
        r.SetDatabaseConnectionString(QStringLiteral("GESTION"), cn->ConnectionString());
        r.SetDatabaseConnectionString(QStringLiteral("EMPRESA"), cn->ConnectionString());
        r.SetParamValue(QStringLiteral("IDEMPRESA"), 1);
        r.SetParamValue(QStringLiteral("BORRADOR"), borrador);
        r.SetPreview(true);
        guion.VistaPrevia();
        r.Execute();
        const auto& doc = r.LastDocument();
        ASSERT_GE(doc.PageCount(), 3);
        std::int64_t total = 0;
        for (int p = 0; p < doc.PageCount(); ++p) {
            const QStringList texts = doc.pages[p].Texts();
            EXPECT_EQ(texts.contains(QStringLiteral("Folio %1").arg(42 + p)), !borrador) << p;
            EXPECT_EQ(texts.contains(QStringLiteral("BORRADOR")), borrador) << p;
            // The page's figures, then its total: the line after the caption.
            std::int64_t page = 0;
            int lines = 0;
            for (int i = 0; i < texts.size(); ++i)
                if (texts[i].startsWith(QStringLiteral("Empresa "))) {
                    // Sums whole cents from the printed text, parsed with the comma locale. This
                    // keeps the check free of the binary drift of adding 0.1 as a double.
                    page += std::llround(loc::ParseNumber(texts[i + 1]).value() * 100);
                    ++lines;
                }
            // The caption carries the row count of that page, so finding it also confirms that
            // CANTIDAD counts the page's rows; the page's sum is the next text.
            const int caption = int(texts.indexOf(QStringLiteral("Total de la hoja (%1)").arg(lines)));
            ASSERT_GE(caption, 0) << texts.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(texts[caption + 1], loc::FormatNumber(page / 100.0, 2, true)) << p;
            total += page;
        }
        const QStringList last = doc.pages.back().Texts();
        // The grand total's caption and figure are the last two texts of the last page.
        ASSERT_EQ(last.at(last.size() - 2), QStringLiteral("Total"));
        EXPECT_EQ(last.back(), loc::FormatNumber(total / 100.0, 2, true));
        EXPECT_EQ(total, 75 * 10 + 75 * 1234560LL);
        // A figure wider than its column is printed whole, never cut.
        EXPECT_TRUE(last.contains(QStringLiteral("925.927,50")));
    }
}

TEST_F(ReportTest, OnlyAPrintFromThePreviewCountsAsPrinted) {
    Empresa(1, QStringLiteral("Acme SA"), QStringLiteral("30111111118"), QStringLiteral("01-2024"));
    ReportEngine r;
    guion.VistaPrevia();  // looked at and closed
    ImprimirListado(r);
    EXPECT_FALSE(r.Printed());

    PrintThePreviewToPdf();
    ImprimirListado(r);
    EXPECT_TRUE(r.Printed());

    // A print that cannot be written is no print, and the caller hears of it:
    // its folder is not there.
    guion.VistaPrevia(prueba::ImprimirEnPdf(carpeta.Ruta(QStringLiteral("no/hay/carpeta.pdf"))));
    EXPECT_EQ(ErrorOf([&] { ImprimirListado(r); }), com::err::PathNotFound);
    EXPECT_FALSE(r.Printed());
}

// A print guard runs around each print, from the preview or without it,
// with the number of pages before the first goes out: the values it sets
// are those of the printed pages (the preview keeps its own); one that
// raises first sends nothing; send's failure reaches it; the next
// template's print has none.
TEST_F(ReportTest, APrintGuardTellsThePagesAndSetsWhatThePrintedPagesRead) {
    for (int i = 1; i <= 150; ++i)
        Empresa(i, QStringLiteral("Empresa %1").arg(i), QStringLiteral("30111111118"), QStringLiteral("01-2024"));
    const QString path = Plantilla(QStringLiteral("guardia.rep"), R"json({
      "parametros": {"DESDE": {"tipo": "entero", "valor": 0}},
      "consultas": {"IVA": "SELECT RazonSocial FROM Empresas ORDER BY IdEmpresa"},
      "titulo": [{"texto": "Folio {PAGINA+DESDE}"}],
      "columnas": [{"campo": "RazonSocial", "titulo": "Empresa", "ancho": 60}]
    })json");
    enum Como { DesdeLaVista, SinVista, GuardiaQueFalla, EnvioQueFalla };
    // DesdeLaVista prints from a preview, SinVista prints straight away, GuardiaQueFalla raises in
    // the guard before sending, and EnvioQueFalla sends to a folder that does not exist.
    for (Como como : {DesdeLaVista, SinVista, GuardiaQueFalla, EnvioQueFalla}) {
        SCOPED_TRACE(como);
        // Removed first, so the file-exists check in GuardiaQueFalla cannot be satisfied by the
        // previous mode's output.
        QFile::remove(PreviewPdf());
        printer::Printer::Instance().SetDestinationPdf(PreviewPdf());
        const QString vista = carpeta.Ruta(QStringLiteral("dibujo.pdf"));
        ReportEngine r;
        r.SetFileName(path);
        r.SetDatabaseConnectionString(QStringLiteral("IVA"), cn->ConnectionString());
        r.SetParamValue(QStringLiteral("DESDE"), 9);
        r.SetPreview(como != SinVista);
        int paginas = 0;
        std::int32_t fallo = 0;
        // The guard receives the page count and the send function. It records the send's error and
        // rethrows it, so the test can see that the failure reached the guard as well as the
        // caller.
        r.SetPrintGuard([&](int n, const std::function<void()>& enviar) {
            paginas = n;
            if (como == GuardiaQueFalla) com::Raise(com::err::Overflow);
            r.SetParamValue(QStringLiteral("DESDE"), 100);
            try {
                enviar();
            } catch (const com::Error& e) {
                fallo = e.Number();
                throw;
            }
        });
        // Set after the guard, so the send runs against a destination whose folder is missing and
        // raises PathNotFound.
        if (como == EnvioQueFalla) printer::Printer::Instance().SetDestinationPdf(carpeta.Ruta(QStringLiteral("no/hay/x.pdf")));
        if (como != SinVista)
            guion.VistaPrevia([&](const ui::PedidoVistaPrevia& pedido) {
                // The preview's drawing is kept in its own PDF; pedido.imprimir() then triggers
                // the guarded print.
                prueba::DibujarVistaEnPdf(pedido, vista);
                pedido.imprimir();
            });
        const std::int32_t error = ErrorOf([&] { r.Execute(); });
        EXPECT_GE(paginas, 3);
        switch (como) {
            case DesdeLaVista:
                EXPECT_TRUE(prueba::TextoDePdf(vista).contains(QStringLiteral("Folio 10")));
                [[fallthrough]];
            case SinVista:
                EXPECT_EQ(error, 0);
                EXPECT_TRUE(r.Printed());
                // The printed PDF has as many pages as the count handed to the guard.
                EXPECT_EQ(prueba::PaginasDePdf(PreviewPdf()), paginas);
                EXPECT_TRUE(prueba::TextoDePdf(PreviewPdf()).contains(QStringLiteral("Folio 101")));
                EXPECT_TRUE(prueba::TextoDePdf(PreviewPdf()).contains(QStringLiteral("Folio %1").arg(100 + paginas)));
                break;
            case GuardiaQueFalla:
                EXPECT_EQ(error, com::err::Overflow);
                EXPECT_FALSE(r.Printed());
                // The guard raised before calling send, so no PDF was written.
                EXPECT_FALSE(QFile::exists(PreviewPdf()));
                break;
            case EnvioQueFalla:
                EXPECT_EQ(error, com::err::PathNotFound);
                EXPECT_EQ(fallo, com::err::PathNotFound);
                EXPECT_FALSE(r.Printed());
                break;
        }
        // A new template forgets the guard.
        r.SetFileName(path);
        r.SetDatabaseConnectionString(QStringLiteral("IVA"), cn->ConnectionString());
        r.SetPreview(false);
        printer::Printer::Instance().SetDestinationPdf(PreviewPdf());
        paginas = 0;
        r.Execute();
        EXPECT_EQ(paginas, 0);
    }
}

// The database has a password in its connection text. Whether the query fails on the missing table
// (alias IVA) or because the template's alias IVA has no connection (alias OTRO), neither the
// description nor the source of the error may contain it.
TEST_F(ReportTest, ConnectionTextsStayOutOfErrors) {
    auto secreta = prueba::NuevaBase(carpeta.Ruta(QStringLiteral("clave.mdb")), QStringLiteral("Secreto-123"));
    const QString path = Plantilla(QStringLiteral("tabla.rep"),
                                   R"json({"consultas": {"IVA": "SELECT * FROM NoExiste"}, "columnas": [{"campo": "A", "ancho": 9}]})json");
    for (const QString& alias : {QStringLiteral("IVA"), QStringLiteral("OTRO")}) {
        ReportEngine r;
        r.SetFileName(path);
        r.SetDatabaseConnectionString(alias, secreta->ConnectionString());
        r.SetPreview(true);
        try {
            r.Execute();
            ADD_FAILURE();
        } catch (const com::Error& e) {
            EXPECT_FALSE(e.Description().contains(QStringLiteral("Secreto-123"))) << e.Description().toStdString();
            EXPECT_FALSE(e.Source().contains(QStringLiteral("Secreto-123")));
            if (alias == QLatin1String("OTRO")) {
                // Only the template names IVA, so finding it in the description shows the error
                // names the alias without a connection.
                EXPECT_TRUE(e.Description().contains(QStringLiteral("IVA")));
            }
        }
    }
}

// With preview off and no dialog, the pages go to the printer's destination; here that destination
// is a PDF.
TEST_F(ReportTest, WithoutPreviewThePagesGoToTheSystemPrinter) {
    Empresa(1, QStringLiteral("Acme SA"), QStringLiteral("30111111118"), QStringLiteral("01-2024"));
    const QString pdf = carpeta.Ruta(QStringLiteral("impreso.pdf"));
    printer::Printer::Instance().SetDestinationPdf(pdf);
    ReportEngine r;
    r.SetFileName(kPlantillas + QStringLiteral("\\empresas.rep"));  // as the program writes the path
    r.SetDatabaseConnectionString(QStringLiteral("IVA"), cn->ConnectionString());
    r.SetPreview(false);
    r.Execute();
    EXPECT_TRUE(guion.Mostrados().empty());
    EXPECT_TRUE(prueba::TextoDePdf(pdf).contains(QStringLiteral("Acme SA")));
}

// Preview is never turned on and no preview is recorded. The first Execute's dialog is cancelled
// and nothing is written. The second dialog picks its own PDF, which takes the place of the system
// destination.
TEST_F(ReportTest, ThePrintDialogComesFirstWhenAskedForAndCancellingPrintsNothing) {
    Empresa(1, QStringLiteral("Acme SA"), QStringLiteral("30111111118"), QStringLiteral("01-2024"));
    const QString systemPdf = carpeta.Ruta(QStringLiteral("sistema.pdf"));
    const QString chosenPdf = carpeta.Ruta(QStringLiteral("elegido.pdf"));
    printer::Printer::Instance().SetDestinationPdf(systemPdf);
    ReportEngine r;
    r.SetFileName(kPlantillas + QStringLiteral("/empresas.rep"));
    r.SetDatabaseConnectionString(QStringLiteral("IVA"), cn->ConnectionString());
    r.SetShowPrintDialog(true);
    guion.CancelarImpresora();
    r.Execute();
    EXPECT_FALSE(QFile::exists(chosenPdf));
    // The accepted dialog's QPrinter is redirected to chosenPdf, and the print must go to the
    // target the dialog returns.
    guion.AceptarImpresora([&](QPrinter& target) {
        target.setOutputFormat(QPrinter::PdfFormat);
        target.setOutputFileName(chosenPdf);
    });
    r.Execute();
    EXPECT_EQ(guion.De(ui::Clase::Impresora).size(), 2u);
    EXPECT_TRUE(Previews().empty());
    EXPECT_TRUE(prueba::TextoDePdf(chosenPdf).contains(QStringLiteral("Acme SA")));
    EXPECT_FALSE(QFile::exists(systemPdf));
}

// In the program a printout keeps no page: the preview's drawing and its
// print lay the pages out again, page by page, with the same texts on the
// same pages as the record that tests keep; the record keeps the count.
TEST_F(ReportTest, WithoutKeptPagesThePreviewAndItsPrintLayThePagesOutAgain) {
    for (int i = 1; i <= 80; ++i)
        Empresa(i, QStringLiteral("Empresa %1").arg(i), QStringLiteral("30111111118"), QStringLiteral("01-2024"));
    ReportEngine kept;
    guion.VistaPrevia();
    ImprimirListado(kept);
    const printer::Document expected = kept.LastDocument();
    ASSERT_GE(expected.PageCount(), 2);

    // For its lifetime, engines keep no pages: LastDocument() keeps the page count but its pages
    // list is empty.
    const prueba::SinGuardarDocumentos sinGuardar;
    const QString drawn = carpeta.Ruta(QStringLiteral("dibujo.pdf"));
    guion.VistaPrevia([&](const ui::PedidoVistaPrevia& vista) {
        prueba::DibujarVistaEnPdf(vista, drawn);
        prueba::ImprimirEnPdf(PreviewPdf())(vista);
    });
    ReportEngine r;
    ImprimirListado(r);
    EXPECT_TRUE(r.Printed());
    EXPECT_TRUE(r.LastDocument().pages.empty());
    EXPECT_EQ(r.LastDocument().PageCount(), expected.PageCount());
    EXPECT_EQ(Previews().back().paginas, expected.PageCount());
    const QRegularExpression hour(QStringLiteral(R"(\d\d:\d\d)"));  // may have turned since
    for (const QString& pdf : {drawn, PreviewPdf()}) {
        SCOPED_TRACE(pdf.toStdString());
        EXPECT_EQ(prueba::PaginasDePdf(pdf), expected.PageCount());
        // The extracted PDF text separates pages with a form feed, so pages[p] is the text of page
        // p.
        const QStringList pages = prueba::TextoDePdf(pdf).split(QChar(u'\f'));
        ASSERT_GE(pages.size(), expected.PageCount());
        for (int p = 0; p < expected.PageCount(); ++p)
            for (const QString& text : expected.pages[p].Texts())
                if (!text.contains(hour)) EXPECT_TRUE(pages[p].contains(text)) << p << " " << text.toStdString();
    }
}

// After the preview has shown its pages, 120 more rows are inserted before printing. The print
// must have the same page count as the preview and none of the new rows.
TEST_F(ReportTest, AnotherProgramSavesWhileThePreviewIsOpenAndThePrintShowsTheRowsOfThePreview) {
    for (int i = 1; i <= 80; ++i)
        Empresa(i, QStringLiteral("Empresa %1").arg(i), QStringLiteral("30111111118"), QStringLiteral("01-2024"));
    const prueba::SinGuardarDocumentos sinGuardar;
    cn->SetCommandTimeout(0);  // a read still held would refuse the save at once
    int shown = -1;
    guion.VistaPrevia([&](const ui::PedidoVistaPrevia& vista) {
        shown = vista.paginas;
        // Runs inside the open preview, while the engine may still hold its read on the table.
        for (int i = 81; i <= 200; ++i)
            Empresa(i, QStringLiteral("Nueva %1").arg(i), QStringLiteral("30111111118"), QStringLiteral("01-2024"));
        prueba::ImprimirEnPdf(PreviewPdf())(vista);
    });
    ReportEngine r;
    ImprimirListado(r);
    EXPECT_TRUE(r.Printed());
    ASSERT_GT(shown, 0);
    EXPECT_EQ(prueba::PaginasDePdf(PreviewPdf()), shown);
    const QString text = prueba::TextoDePdf(PreviewPdf());
    EXPECT_TRUE(text.contains(QStringLiteral("Empresa 80")));
    // No row inserted during the preview appears, so the print used the rows the preview was built
    // from.
    EXPECT_FALSE(text.contains(QStringLiteral("Nueva")));
}

// For as long as it lives, boxes and previews are the real Qt ones over a
// main window of the test's own.
class RealDialogs {
public:
    // Installing a null presenter returns the one in place, which is kept for the destructor to
    // restore.
    RealDialogs() : before_(ui::InstalarPresentador(nullptr)) { ui::SetVentanaPrincipal(&main); }
    ~RealDialogs() {
        // The main window is cleared before the previous presenter returns, since main is
        // destroyed with this object.
        ui::SetVentanaPrincipal(nullptr);
        ui::InstalarPresentador(before_);
    }
    QWidget main;

private:
    ui::Presentador* before_;
};

// The zero timer fires inside the preview dialog's modal event loop, which Execute is blocked in.
// There it reads the window's title, parent and page count, then rejects the dialog to let Execute
// return.
TEST_F(ReportTest, TheRealPreviewOpensOverTheMainWindowAndShowsEveryPage) {
    for (int i = 1; i <= 80; ++i)
        Empresa(i, QStringLiteral("Empresa %1").arg(i), QStringLiteral("30111111118"), QStringLiteral("01-2024"));
    RealDialogs real;
    QString title;
    QWidget* parent = nullptr;
    int pages = -1;
    QTimer::singleShot(0, qApp, [&] {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Without a modal dialog the values keep their defaults, and the checks after Execute
        // fail.
        if (!window) return;
        if (auto* preview = window->findChild<ui::VistaPreviaPaginas*>()) pages = preview->Paginas();
        title = window->windowTitle();
        parent = window->parentWidget();
        window->reject();
    });
    ReportEngine r;
    ImprimirListado(r);
    EXPECT_EQ(title, QStringLiteral("Vista previa - Listado de empresas"));
    EXPECT_EQ(parent, &real.main);
    EXPECT_GE(r.LastDocument().PageCount(), 2);
    EXPECT_EQ(pages, r.LastDocument().PageCount());
    EXPECT_FALSE(r.Printed());  // the preview's own drawing is no print
}

// The real preview over the engine lays out the pages the user goes to and
// no other: the first when it opens, then the next, then one typed in the
// page box; then its print hands every page to the printer.
TEST_F(ReportTest, TheRealPreviewLaysOutOnlyThePagesItShows) {
    for (int i = 1; i <= 300; ++i)
        Empresa(i, QStringLiteral("Empresa %1").arg(i), QStringLiteral("30111111118"), QStringLiteral("01-2024"));
    RealDialogs real;
    std::vector<int> drawn;
    int pages = -1;
    QTimer::singleShot(0, qApp, [&] {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!window) return;
        auto* preview = window->findChild<ui::VistaPreviaPaginas*>();
        if (!preview) return;
        window->show();
        // The QTRY macros process events while they wait, so the preview keeps reading and drawing
        // while the timer's lambda runs.
        QTRY_VERIFY(preview->Completa());
        pages = preview->Paginas();
        QTRY_COMPARE(preview->Dibujadas().size(), 1u);
        for (QToolButton* button : window->findChildren<QToolButton*>())
            if (button->defaultAction() && button->defaultAction()->text() == QStringLiteral("Página siguiente"))
                QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(preview->Dibujadas().size(), 2u);
        auto* box = window->findChild<QLineEdit*>(QStringLiteral("pagina"));
        if (box) {
            box->setFocus();
            // Ctrl+A selects the current page number, so the typed number replaces it rather than
            // being appended.
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, QString::number(pages));
            QTest::keyClick(box, Qt::Key_Return);
        }
        QTRY_COMPARE(preview->Dibujadas().size(), 3u);
        drawn = preview->Dibujadas();
        window->reject();
    });
    ReportEngine r;
    ImprimirListado(r);
    ASSERT_GE(pages, 5);
    EXPECT_EQ(pages, r.LastDocument().PageCount());
    EXPECT_EQ(drawn, (std::vector<int>{1, 2, pages}));
}

// A report far longer than its first page: the preview opens on page 1
// while the rest is still read and counted; a page typed beyond the count is
// read up to at once, and the count ends where a whole layout does.
TEST_F(ReportTest, TheRealPreviewOpensBeforeTheReportIsReadAndReadsUpToAPageTyped) {
    // One transaction for the 3000 inserts; the commit makes them visible to the engine's own
    // connection.
    cn->BeginTrans();
    for (int i = 1; i <= 3000; ++i)
        Empresa(i, QStringLiteral("Empresa %1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("30111111118"), QStringLiteral("01-2024"));
    cn->CommitTrans();
    ReportEngine whole;
    guion.VistaPrevia();
    ImprimirListado(whole);
    const int expected = whole.LastDocument().PageCount();
    ASSERT_GE(expected, 40);

    const prueba::SinGuardarDocumentos sinGuardar;
    RealDialogs real;
    bool completeAtOpen = true;
    int pagesAtOpen = -1, current = -1, pages = -1;
    QString countAtOpen, countAtEnd;
    std::vector<int> drawn;
    QTimer::singleShot(0, qApp, [&] {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!window) return;
        auto* preview = window->findChild<ui::VistaPreviaPaginas*>();
        auto* box = window->findChild<QLineEdit*>(QStringLiteral("pagina"));
        if (!preview || !box) return window->reject();
        QLabel* count = nullptr;
        // The count label is the one whose text starts with "de ", for example "de 12…" while
        // counting and "de 48" at the end.
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->text().startsWith(QStringLiteral("de "))) count = label;
        completeAtOpen = preview->Completa();
        pagesAtOpen = preview->Paginas();
        if (count) countAtOpen = count->text();
        window->show();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::number(expected - 2));
        QTest::keyClick(box, Qt::Key_Return);
        // Read straight after Return, so the current page changes to the one typed without
        // waiting.
        current = preview->PaginaActual();
        QTRY_VERIFY(!preview->Dibujadas().empty() && preview->Dibujadas().back() == expected - 2);
        QTRY_VERIFY(preview->Completa());
        pages = preview->Paginas();
        if (count) countAtEnd = count->text();
        drawn = preview->Dibujadas();
        window->reject();
    });
    ReportEngine r;
    ImprimirListado(r);
    EXPECT_FALSE(completeAtOpen);
    EXPECT_GE(pagesAtOpen, 1);
    EXPECT_LT(pagesAtOpen, expected - 2);
    EXPECT_EQ(countAtOpen, QStringLiteral("de %1…").arg(pagesAtOpen));
    EXPECT_EQ(current, expected - 2);
    EXPECT_EQ(pages, expected);
    EXPECT_EQ(countAtEnd, QStringLiteral("de %1").arg(expected));
    // Typed before the first paint: only the page typed was ever drawn.
    EXPECT_EQ(drawn, (std::vector<int>{expected - 2}));
    EXPECT_EQ(r.LastDocument().PageCount(), expected);
}

// "Imprimir" pressed before the count is over prints the whole report.
TEST_F(ReportTest, APrintFromThePreviewBeforeTheReportIsReadPrintsItWhole) {
    if (!printer::Printer::Printers().isEmpty()) GTEST_SKIP() << "a printer is installed: a print would reach paper";
    cn->BeginTrans();
    for (int i = 1; i <= 3000; ++i)
        Empresa(i, QStringLiteral("Empresa %1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("30111111118"), QStringLiteral("01-2024"));
    cn->CommitTrans();
    // A temporary home, so the default PDF folder and its new file stay inside the test's space.
    prueba::HogarTemporal hogar;
    printer::Printer& pr = printer::Printer::Instance();
    pr.SetDestinationDefault();
    QStringList avisados;
    pr.SetPdfWrittenNotice([&avisados](const QString& pdf) { avisados << pdf; });
    const prueba::SinGuardarDocumentos sinGuardar;
    RealDialogs real;
    bool completeWhenPressed = true;
    QTimer::singleShot(0, qApp, [&] {
        QWidget* window = QApplication::activeModalWidget();
        if (!window) return;
        auto* preview = window->findChild<ui::VistaPreviaPaginas*>();
        if (preview) completeWhenPressed = preview->Completa();
        for (QToolButton* button : window->findChildren<QToolButton*>())
            if (button->defaultAction() && button->defaultAction()->text() == QStringLiteral("Imprimir"))
                QTest::mouseClick(button, Qt::LeftButton);
    });
    ReportEngine r;
    ImprimirListado(r);
    // The notice is cleared before avisados goes out of scope, since the printer outlives this
    // test.
    pr.SetPdfWrittenNotice({});
    EXPECT_FALSE(completeWhenPressed);
    EXPECT_TRUE(r.Printed());
    ASSERT_EQ(avisados.size(), 1);
    const QString text = prueba::TextoDePdf(avisados[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("Empresa 3000")));
    EXPECT_TRUE(text.contains(QStringLiteral("Cantidad de empresas: 3000")));
    EXPECT_EQ(prueba::PaginasDePdf(avisados[0]), r.LastDocument().PageCount());
}

// A read that fails after the first page is shown closes the preview, and
// the failure reaches the caller as it would without a preview; nothing is
// printed from rows read only in part.
TEST_F(ReportTest, AReadThatFailsWhileThePreviewIsOpenClosesItAndRaises) {
    cn->BeginTrans();
    for (int i = 1; i <= 3000; ++i)
        Empresa(i, QStringLiteral("Empresa %1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("30111111118"), QStringLiteral("01-2024"));
    cn->CommitTrans();
    // Company 2500's date does not read: the engine fails on that row.
    const QString path = Plantilla(QStringLiteral("falla.rep"), R"json({
      "nombre": "Falla",
      "consultas": {"IVA": "SELECT IdEmpresa, RazonSocial, CDate(IIf(IdEmpresa = 2500, 'no es fecha', '2024-01-01')) AS Alta FROM Empresas ORDER BY IdEmpresa"},
      "detalle": "IVA",
      "columnas": [{"campo": "RazonSocial", "ancho": 80}, {"campo": "Alta", "ancho": 30, "formato": "fecha"}],
      "pie": {"derecha": "Página {PAGINA}"}
    })json");
    const auto run = [&] {
        ReportEngine r;
        r.SetFileName(path);
        r.SetDatabaseConnectionString(QStringLiteral("IVA"), cn->ConnectionString());
        r.SetPreview(true);
        r.Execute();
    };
    const prueba::SinGuardarDocumentos sinGuardar;
    {
        SCOPED_TRACE("a script");
        bool shown = false;
        guion.VistaPrevia([&](const ui::PedidoVistaPrevia&) { shown = true; });
        QString description;
        EXPECT_NE(ErrorOf(run, &description), 0);
        EXPECT_FALSE(shown);
    }
    {
        SCOPED_TRACE("the real preview");
        RealDialogs real;
        bool openedWithPages = false, closedItself = false;
        QTimer::singleShot(0, qApp, [&] {
            auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!window) return;
            auto* preview = window->findChild<ui::VistaPreviaPaginas*>();
            openedWithPages = preview && preview->Paginas() >= 1 && !preview->Completa();
            window->show();
            // Waits up to 20 seconds for the dialog to close itself. If it has not, the dialog is
            // rejected so Execute can return and the test can report it.
            QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 20000);
            closedItself = !window->isVisible();
            if (!closedItself) window->reject();
        });
        EXPECT_NE(ErrorOf(run), 0);
        EXPECT_TRUE(openedWithPages);
        EXPECT_TRUE(closedItself);
    }
}

// A print from the preview's own print action goes where a print without
// preview goes: the system printer, and without one a new PDF file in the
// documents folder, whose name the printer's notice is given.
TEST_F(ReportTest, ThePreviewsPrintActionPrintsWhereADirectPrintGoes) {
    if (!printer::Printer::Printers().isEmpty()) GTEST_SKIP() << "a printer is installed: a print would reach paper";
    Empresa(1, QStringLiteral("Acme SA"), QStringLiteral("30111111118"), QStringLiteral("01-2024"));
    prueba::HogarTemporal hogar;
    printer::Printer& pr = printer::Printer::Instance();
    pr.SetDestinationDefault();
    const QString carpetaPdf = printer::Printer::DefaultPdfFolder();
    // The default PDF folder must lie inside the temporary home, so the file count below is not
    // disturbed by other files.
    ASSERT_TRUE(carpetaPdf.startsWith(hogar.Ruta(QString()))) << carpetaPdf.toStdString();
    QStringList avisados;
    pr.SetPdfWrittenNotice([&avisados](const QString& pdf) { avisados << pdf; });
    RealDialogs real;
    for (const bool preview : {true, false}) {
        SCOPED_TRACE(preview ? "from the preview" : "without preview");
        avisados.clear();
        // Files listed before the print, so that exactly one new file can be required afterwards.
        const QStringList antes = QDir(carpetaPdf).entryList(QDir::Files);
        bool previewShown = false;
        if (preview)
            QTimer::singleShot(0, qApp, [&] {
                QWidget* window = QApplication::activeModalWidget();
                if (!window) return;
                previewShown = window->findChild<ui::VistaPreviaPaginas*>() != nullptr;
                // The user presses the toolbar's "Imprimir".
                for (QToolButton* button : window->findChildren<QToolButton*>())
                    if (button->defaultAction() && button->defaultAction()->text() == QStringLiteral("Imprimir"))
                        QTest::mouseClick(button, Qt::LeftButton);
            });
        ReportEngine r;
        r.SetFileName(kPlantillas + QStringLiteral("/empresas.rep"));
        r.SetDatabaseConnectionString(QStringLiteral("IVA"), cn->ConnectionString());
        r.SetPreview(preview);
        r.Execute();
        EXPECT_EQ(previewShown, preview);
        EXPECT_TRUE(r.Printed());
        const QStringList nuevos = QDir(carpetaPdf).entryList(QDir::Files);
        ASSERT_EQ(nuevos.size(), antes.size() + 1);
        ASSERT_EQ(avisados.size(), 1);
        EXPECT_EQ(QFileInfo(avisados[0]).absolutePath(), QDir(carpetaPdf).absolutePath());
        EXPECT_TRUE(avisados[0].endsWith(QStringLiteral(".pdf")));
        EXPECT_TRUE(prueba::TextoDePdf(avisados[0]).contains(QStringLiteral("Acme SA")));
    }
    pr.SetPdfWrittenNotice({});
}

// Reruns the base fixture with a database key holding a quote and a semicolon, characters that
// must survive the connection text.
class ReportTestConClave : public ReportTest {
protected:
    QString Clave() const override { return QStringLiteral("clave'con;comillas"); }
};

// The engine opens the encrypted base only from the connection text it was given and lists the
// company.
TEST_F(ReportTestConClave, AnEncryptedDatabaseOpensFromItsConnectionText) {
    Empresa(1, QStringLiteral("Acme SA"), QStringLiteral("30111111118"), QStringLiteral("01-2024"));
    ReportEngine r;
    guion.VistaPrevia();
    ImprimirListado(r);
    EXPECT_TRUE(r.LastDocument().pages.at(0).Texts().contains(QStringLiteral("Acme SA")));
}

}  // namespace
