// Code and name lookups of the company's tables, the identity-document
// types, the AFIP voucher codes and the CUIT check digit.
#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/errors.h"
#include "empresa_prueba.h"
#include "support/error_de.h"
#include "grid/grilla.h"
#include "shell/consultasql.h"
#include "shell/documentoid.h"
#include "shell/esquema.h"
#include "shell/imputaciones.h"
#include "shell/provincias.h"
#include "shell/tasas.h"
#include "shell/tiposdecomprobantesafip.h"
#include "shell/tiposiva.h"
#include "shell/variables.h"
#include "shell/verificadorcuit.h"
#include "ui/puntero.h"

#include <functional>
#include <gtest/gtest.h>

using prueba::ErrorDe;

namespace {

// Adds nothing of its own: each TEST_F below works through the fixture's Ejecutar, CerrarEmpresa
// and carpeta. Before CerrarEmpresa is called, lookups go to the company connection the fixture
// opened.
class Busquedas : public prueba::EmpresaDePrueba {};

// The error of a lookup with the company closed: the layer's 3709 with the
// member's suffix on its source.
void EsperarSufijo(const std::optional<com::Error>& e, std::int32_t numero, const QString& sufijo) {
    // An ASSERT inside a void helper returns only from this helper, not from the calling test.
    // With no error, the number and source checks are skipped, and the test goes on to its next
    // case.
    ASSERT_TRUE(e.has_value()) << "no error";
    // The source is checked with endsWith because text may come before the member's suffix.
    EXPECT_EQ(e->Number(), numero);
    EXPECT_TRUE(e->Source().endsWith(sufijo)) << e->Source().toStdString();
}

}  // namespace

TEST_F(Busquedas, ProvinciasPorCodigoYPorNombre) {
    qolta::Provincias p;
    // Code 6 and the names are rows of the fixture's Provinces table. A code that no row has gives
    // an empty string, not an error.
    EXPECT_EQ(p.NombreProvincia(6), QStringLiteral("Córdoba"));
    EXPECT_EQ(p.NombreProvincia(999), QString());
    EXPECT_EQ(p.CodigoProvincia(QStringLiteral("Córdoba")), 6);
    // The name lookup ignores case, so the upper-case spelling finds the same code.
    EXPECT_EQ(p.CodigoProvincia(QStringLiteral("CÓRDOBA")), 6);

    // A province that no row has fails as a type mismatch.
    const auto e = ErrorDe([&] { p.CodigoProvincia(QStringLiteral("Atlántida")); });
    // Stops the test before the optional is dereferenced below.
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), com::err::TypeMismatch);
    // Compared whole here, with its leading blank. Most other checks use endsWith.
    EXPECT_EQ(e->Source(), QStringLiteral(" CodigoProvincia"));

    // A Null name reads as no name.
    Ejecutar(QStringLiteral("INSERT INTO Provincias (idprovincia,nombre) VALUES (40,NULL)"));
    // Row 40 exists but its name is Null, and that reads the same as the missing code 999.
    EXPECT_EQ(p.NombreProvincia(40), QString());
}

// The doubled apostrophes are the SQL literal's. Each stored name holds one apostrophe, and the
// lookups below are given that one, so the lookup itself must double it in its query.
TEST_F(Busquedas, UnApostrofeEnElNombreSeDuplicaEnLaConsulta) {
    Ejecutar(QStringLiteral("INSERT INTO Provincias (idprovincia,nombre) VALUES (30,'Paraje D''Orbigny')"));
    Ejecutar(QStringLiteral("INSERT INTO Tasas (Descripcion,Alicuota) VALUES ('Tasa d''importación',9)"));
    Ejecutar(QStringLiteral("INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('7''1','D''Alessandro','Compra',1)"));

    EXPECT_EQ(qolta::Provincias().CodigoProvincia(QStringLiteral("Paraje D'Orbigny")), 30);
    // The rate just inserted is expected to have received id 7.
    EXPECT_EQ(qolta::Tasas().CodigoTasa(QStringLiteral("Tasa d'importación")), 7);
    // An account code is text, so "7'1" works as a key in both directions.
    EXPECT_EQ(qolta::Imputaciones().CodigoImputacion(QStringLiteral("D'Alessandro")), QStringLiteral("7'1"));
    EXPECT_EQ(qolta::Imputaciones().DescripcionImputacion(QStringLiteral("7'1")), QStringLiteral("D'Alessandro"));
}

TEST_F(Busquedas, UnTextoQueIntentaCambiarLaConsultaSoloEsUnNombreQueNoExiste) {
    const QString trampa = QStringLiteral("x' OR '1'='1");
    // Rates answer 0 for no match. Accounts answer "0" for both the code and the description.
    EXPECT_EQ(qolta::Tasas().CodigoTasa(trampa), 0);
    EXPECT_EQ(qolta::Imputaciones().CodigoImputacion(trampa), QStringLiteral("0"));
    EXPECT_EQ(qolta::Imputaciones().DescripcionImputacion(trampa), QStringLiteral("0"));
    // Provinces have no not-found answer: a name with no row fails with TypeMismatch, as at the
    // start of the first test.
    const auto e = ErrorDe([&] { qolta::Provincias().CodigoProvincia(trampa); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), com::err::TypeMismatch);
}

TEST_F(Busquedas, TasasPorCodigoYPorNombre) {
    qolta::Tasas t;
    EXPECT_EQ(t.NombreTasa(1), QStringLiteral("IVA 21%"));
    // Unlike provinces, a rate that is not found is not an error. The code lookup answers 0 and
    // the name lookup answers an empty string.
    EXPECT_EQ(t.NombreTasa(99), QString());
    EXPECT_EQ(t.CodigoTasa(QStringLiteral("IVA 10,5%")), 2);
    EXPECT_EQ(t.CodigoTasa(QStringLiteral("IVA 99%")), 0);
}

TEST_F(Busquedas, LasGuardasContestanSinConsultar) {
    // With no company open, a query would fail with 3709: these answers come
    // without one.
    CerrarEmpresa();
    ado::Connection& cn = qolta::adocntEmpresaActual();
    // Id -1 and an empty name are answered before any query runs. The closed connection shows
    // this, because a query would throw.
    EXPECT_EQ(qolta::Tasas().NombreTasa(-1), QString());
    EXPECT_EQ(qolta::Tasas().CodigoTasa(QString()), 0);
    // The position lookups take the connection as a parameter. Zero and negative ids are both
    // answered by the guard.
    EXPECT_EQ(qolta::TiposIVA().NombrePosicionIVA(0, cn), QString());
    EXPECT_EQ(qolta::TiposIVA().NombrePosicionIVA(-3, cn), QString());
    EXPECT_EQ(qolta::TiposIVA().CodigoPosicionIVA(QString(), cn), 0);
    EXPECT_EQ(qolta::Imputaciones().CodigoImputacion(QString()), QStringLiteral("0"));
    EXPECT_EQ(qolta::Imputaciones().DescripcionImputacion(QString()), QString());
    // A rate id of 0 is looked up.
    EsperarSufijo(ErrorDe([] { qolta::Tasas().NombreTasa(0); }), com::err::ConnectionInvalid, QStringLiteral(" NombreTasa"));
}

TEST_F(Busquedas, CadaConsultaQueFallaLlevaElNombreDelMiembroEnElOrigen) {
    CerrarEmpresa();
    ado::Connection& cn = qolta::adocntEmpresaActual();
    // std::function lets the captureless lambdas and the ones that capture cn share one array.
    const struct {
        const char* sufijo;
        std::function<void()> llamada;
    } casos[] = {
        {" NombreProvincia", [] { qolta::Provincias().NombreProvincia(1); }},
        {" CodigoProvincia", [] { qolta::Provincias().CodigoProvincia(QStringLiteral("Salta")); }},
        {" NombreTasa", [] { qolta::Tasas().NombreTasa(1); }},
        {" CodigoTasa", [] { qolta::Tasas().CodigoTasa(QStringLiteral("IVA 21%")); }},
        {" NombrePosicionIVA", [&] { qolta::TiposIVA().NombrePosicionIVA(1, cn); }},
        {" CodigoPosicionIVA", [&] { qolta::TiposIVA().CodigoPosicionIVA(QStringLiteral("Exento"), cn); }},
        {" -Imputaciones.CodigoImputacion", [] { qolta::Imputaciones().CodigoImputacion(QStringLiteral("Servicios")); }},
        {" -Imputaciones.DescripcionImputacion", [] { qolta::Imputaciones().DescripcionImputacion(QStringLiteral("1")); }},
        {"-DocumentosIDCompradorExistentes", [] { qolta::DocumentoID().DocumentosIDCompradorExistentes(); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sufijo);
        // Each suffix is compared exactly as listed: some start with a blank, some with "
        // -Imputaciones.", and the last with a bare dash.
        EsperarSufijo(ErrorDe(c.llamada), com::err::ConnectionInvalid, QString::fromUtf8(c.sufijo));
    }

    // A missing table fails the same way, with the engine's number.
    qolta::adocntEmpresaActual().Open();
    Ejecutar(QStringLiteral("DROP TABLE Provincias"));
    const auto e = ErrorDe([] { qolta::Provincias().NombreProvincia(1); });
    ASSERT_TRUE(e);
    // With the connection open, the number is the engine's own, not 3709, but the member's suffix
    // is still added.
    EXPECT_NE(e->Number(), com::err::ConnectionInvalid);
    EXPECT_TRUE(e->Source().endsWith(QStringLiteral(" NombreProvincia")));
}

TEST_F(Busquedas, PosicionesDeIVAEnLaConexionQueSeEntrega) {
    // The master database holds the same table; the company is closed, so
    // the answers come from the connection handed over.
    const QString ruta = carpeta.Ruta(QStringLiteral("empresas.mdb"));
    // The master is made in the fixture's folder with an empty password and holds its own IVA
    // positions table.
    qolta::esquema::CrearMaestra(ruta, QString());
    auto maestra = prueba::AbrirBase(ruta);
    // Closing the company after the master is open leaves the handed-over connection as the only
    // one that can answer.
    CerrarEmpresa();
    qolta::TiposIVA t;
    EXPECT_EQ(t.NombrePosicionIVA(4, *maestra), QStringLiteral("Responsable Inscripto"));
    EXPECT_EQ(t.NombrePosicionIVA(99, *maestra), QString());
    EXPECT_EQ(t.CodigoPosicionIVA(QStringLiteral("Monotributista"), *maestra), 6);
    // A name that is not found fails with TypeMismatch, as for provinces. A code that is not found
    // gives an empty string.
    const auto e = ErrorDe([&] { t.CodigoPosicionIVA(QStringLiteral("Autónomo"), *maestra); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), com::err::TypeMismatch);
    EXPECT_EQ(e->Source(), QStringLiteral(" CodigoPosicionIVA"));
}

TEST_F(Busquedas, CuentasDeImputacionPorNombreYPorCodigo) {
    qolta::Imputaciones i;
    // No match gives "0" in both directions.
    EXPECT_EQ(i.CodigoImputacion(QStringLiteral("Servicios")), QStringLiteral("2"));
    EXPECT_EQ(i.CodigoImputacion(QStringLiteral("Honorarios")), QStringLiteral("0"));
    EXPECT_EQ(i.DescripcionImputacion(QStringLiteral("3")), QStringLiteral("Bienes de uso"));
    EXPECT_EQ(i.DescripcionImputacion(QStringLiteral("99")), QStringLiteral("0"));
    // A Null account name also reads as "0", not as the empty string that provinces give.
    Ejecutar(QStringLiteral("INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo) VALUES ('8',NULL,'Compra')"));
    EXPECT_EQ(i.DescripcionImputacion(QStringLiteral("8")), QStringLiteral("0"));
}

TEST_F(Busquedas, LaListaDeTasasDeUnaColumnaDeGrilla) {
    // A second rate with the value of one already listed is passed over.
    Ejecutar(QStringLiteral("INSERT INTO Tasas (Descripcion,Alicuota) VALUES ('No gravado',0)"));
    grid::Grilla g;
    // With two data columns, column 2 is the last one filled. Index 7 at the end lies outside them
    // and fails with SubscriptOutOfRange.
    g.SetDataColCount(2);
    qolta::Tasas().LlenarComboBeeGrid(g, 2);
    const grid::Column& col = g.Columns().At(2);
    EXPECT_GT(col.DropDownRows(), 0);
    // The list translates stored values to their texts, and autocomplete is left off.
    EXPECT_TRUE(col.ValueItems().Translate());
    EXPECT_EQ(col.ValueItems().AutoComplete(), 0);
    QStringList textos;
    for (int i = 0; i < col.ValueItems().Count(); ++i)
        textos << col.ValueItems().Text(i) + QLatin1Char('=') + col.ValueItems().Value(i).ToText();
    // Items are ordered by rate value, written with a decimal comma. "No gravado" repeats Exento's
    // 0 and is dropped, so only the first row with a value is kept.
    EXPECT_EQ(textos.join(QLatin1Char(';')),
              QStringLiteral("Exento=0;IVA 2,5%=2,5;IVA 5%=5;IVA 10,5%=10,5;IVA 21%=21;IVA 27%=27"));

    const auto e = ErrorDe([&] { qolta::Tasas().LlenarComboBeeGrid(g, 7); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), com::err::SubscriptOutOfRange);
    EXPECT_TRUE(e->Source().endsWith(QStringLiteral("- Tasas-LlenarComboBeeGrid")));
}

TEST_F(Busquedas, LaListaDeCuentasDeUnaColumnaDeGrilla) {
    grid::Grilla g;
    g.SetDataColCount(1);
    qolta::Imputaciones i;
    // Rebuilt from the column on each call, so it shows the list after each refill.
    const auto textos = [&] {
        QStringList t;
        const grid::ValueList& l = g.Columns().At(1).ValueItems();
        for (int n = 0; n < l.Count(); ++n) t << l.Value(n).ToText() + QLatin1Char('=') + l.Text(n);
        return t.join(QLatin1Char(';'));
    };
    // The third argument chooses the accounts. With 1, the column gets accounts 6 and 5; with 0,
    // it gets 3, 4, 1 and 2. Both lists are ordered by name, not by code.
    i.LlenarComboBeeGrid(g, 1, 1);
    EXPECT_EQ(textos(), QStringLiteral("6=Ventas exentas;5=Ventas gravadas"));
    EXPECT_TRUE(g.Columns().At(1).ValueItems().Translate());
    EXPECT_GT(g.Columns().At(1).DropDownRows(), 0);
    // A new row starts on the first account of the list.
    EXPECT_EQ(g.Columns().At(1).DefaultValue().ToText(), QStringLiteral("6"));
    // The list is cleared before every fill.
    i.LlenarComboBeeGrid(g, 1, 0);
    EXPECT_EQ(textos(), QStringLiteral("3=Bienes de uso;4=Gastos exentos;1=Mercaderías;2=Servicios"));
    EXPECT_EQ(g.Columns().At(1).DefaultValue().ToText(), QStringLiteral("3"));

    CerrarEmpresa();
    // The hourglass is set before the failing call to show that the error path puts the default
    // pointer back.
    ui::SetMousePointer(ui::vbHourglass);
    const auto e = ErrorDe([&] { i.LlenarComboBeeGrid(g, 1, 1); });
    EsperarSufijo(e, com::err::ConnectionInvalid, QStringLiteral("-Imputaciones-LlenarComboBeeGrid"));
    EXPECT_EQ(ui::MousePointer(), ui::vbDefault);
}

TEST_F(Busquedas, TiposDeDocumentoParaCompradores) {
    qolta::DocumentoID d;
    // No list exists until DocumentosIDCompradorExistentes has run.
    EXPECT_EQ(d.DocumentosIDComprador().State(), ado::adStateClosed);
    ASSERT_TRUE(d.DocumentosIDCompradorExistentes());
    ado::Recordset& lista = d.DocumentosIDComprador();
    EXPECT_EQ(lista.State(), ado::adStateOpen);
    // The list stays open but detached from the connection, with one row for each document type
    // the schema defines and two fields per row.
    EXPECT_FALSE(lista.IsConnected());
    EXPECT_EQ(lista.RecordCount(), long(qolta::esquema::TiposDeDocumento().size()));
    EXPECT_EQ(lista.Fields().Count(), 2);

    // An empty table: false, and no list kept.
    Ejecutar(QStringLiteral("DELETE * FROM tpo_documento"));
    EXPECT_FALSE(d.DocumentosIDCompradorExistentes());
    EXPECT_EQ(d.DocumentosIDComprador().State(), ado::adStateClosed);

    CerrarEmpresa();
    ui::SetMousePointer(ui::vbHourglass);
    EsperarSufijo(ErrorDe([&] { d.DocumentosIDCompradorExistentes(); }), com::err::ConnectionInvalid,
                  QStringLiteral("-DocumentosIDCompradorExistentes"));
    EXPECT_EQ(ui::MousePointer(), ui::vbDefault);
}

TEST_F(Busquedas, UnTipoDeDocumentoPorSuCodigo) {
    qolta::DocumentoID d;
    // A new object has id 0 and an empty description.
    EXPECT_EQ(d.ID(), 0);
    EXPECT_EQ(d.Descripcion(), QString());
    d.SetID(80);
    EXPECT_TRUE(d.DocumentoIDExistente());
    EXPECT_EQ(d.Descripcion(), QStringLiteral("CUIT"));
    d.SetID(12345);
    EXPECT_FALSE(d.DocumentoIDExistente());
    // A code that is not found leaves the description of the last code that was found.
    EXPECT_EQ(d.Descripcion(), QStringLiteral("CUIT"));

    // Its errors keep their source and carry the member in the description.
    CerrarEmpresa();
    const auto e = ErrorDe([&] { d.DocumentoIDExistente(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), com::err::ConnectionInvalid);
    EXPECT_TRUE(e->Description().endsWith(QStringLiteral(" DocumentoIDExistente")));
    // Unlike the other lookups, the member's name goes into the description, and the source is
    // left without it.
    EXPECT_FALSE(e->Source().contains(QStringLiteral("DocumentoIDExistente")));
}

TEST(TiposDeComprobantesAFIP, CodigoPorTipoYLetra) {
    // Columns: A, B, C, E, M and any other letter.
    const struct {
        std::int16_t tipo;
        const char* codigos[6];
    } filas[] = {
        {1, {"001", "006", "011", "019", "051", ""}},  {2, {"002", "007", "012", "020", "052", ""}},
        {3, {"003", "008", "013", "021", "053", ""}},  {4, {"004", "009", "015", "", "054", ""}},
        {7, {"081", "082", "083", "083", "083", "083"}}, {12, {"060", "061", "", "", "058", ""}},
        {66, {"066", "066", "066", "066", "066", "066"}}, {5, {"099", "099", "099", "099", "099", "099"}},
        {8, {"099", "099", "099", "099", "099", "099"}},  {9, {"099", "099", "099", "099", "099", "099"}},
        {10, {"099", "099", "099", "099", "099", "099"}}, {11, {"099", "099", "099", "099", "099", "099"}},
        {0, {"099", "099", "099", "099", "099", "099"}},  {-1, {"099", "099", "099", "099", "099", "099"}},
    };
    // Rows with fewer than four letters are padded with nullptr, and these are skipped below. The
    // last column tries an empty letter, two letters and a letter with a leading blank.
    const char* letras[6][4] = {{"A", "a"}, {"B", "b"}, {"C", "c"}, {"E", "e"}, {"M", "m"}, {"X", "", "AB", " A"}};
    const qolta::TiposDeComprobantesAFIP afip;
    for (const auto& f : filas)
        for (int col = 0; col < 6; ++col)
            for (const char* letra : letras[col]) {
                if (!letra) continue;
                // Upper and lower case give the same code: for example type 1 with "b" gives
                // "006", and type 4 with "E" gives an empty code.
                EXPECT_EQ(afip.TipoComprobanteAFIP(f.tipo, QString::fromLatin1(letra)), QString::fromLatin1(f.codigos[col]))
                    << "tipo " << f.tipo << " letra '" << letra << "'";
            }
}

// A CUIT is eleven digits, not all zeros, whose last one checks the first
// ten; the dashes, blanks and dots it is written with are taken out first.
TEST(VerificarCUIT, DigitoVerificador) {
    const struct {
        const char* cuit;
        bool valido;
    } casos[] = {
        {"20123456786", true},     // remainder 5: check digit 6
        {"20123456785", false},
        {"10000000006", true},     // remainder 5 again, from one digit
        {"00000000061", true},     // remainder 1 stays 1
        {"00000000069", false},
        {"00000110000", true},     // remainder 0 stays 0
        {"00000110001", false},
        {"30712345671", true},     // remainder 10 becomes 1
        {"20-12345678-6", true},   // the digits are weighed, not the dashes
        {"20-12345678-5", false},
        {"20 12345678 6", true},
        {"20.12345678.6", true},
        {"20-12.345.678-6", true},
        {"20\u201312345678\u20136", true},  // en dashes, as a document may carry them
        {" 20123456786\n", true},  // a pasted cell's blanks and line break
        {"2012345678X", false},    // a character that is no digit or separator stays
        {"20a12345678-6", false},
        {"2012345678", false},     // ten digits
        {"201234567886", false},   // twelve: the first ten weigh as a CUIT's would
        {"2012345678886", false},  // thirteen
        {"20-1234567886", false},  // twelve once the dash is out
        {"00000000000", false},    // a final consumer's zeros are no CUIT
        {"000-00000000-0", false},
        {"0", false},
        {"5", false},
        {"", false},
        {"           ", false},    // 11 blanks
        {"             ", false},  // 13 blanks
        {"-", false},
    };
    // fromUtf8 decodes the en dashes and line breaks, so each arrives at the check as one
    // character.
    for (const auto& c : casos) EXPECT_EQ(qolta::VerificarCUIT(QString::fromUtf8(c.cuit)), c.valido) << "'" << c.cuit << "'";
}

TEST(VerificarCUIT, CifrasDeCUIT) {
    const struct {
        const char* texto;
        const char* cifras;
    } casos[] = {
        {"20287654325", "20287654325"}, {"20-28765432-5", "20287654325"}, {"20-28.765.432-5", "20287654325"},
        {" 20 28765432 5\t\r\n", "20287654325"}, {"20\u201128765432\u22125", "20287654325"},
        {"20-2876543A-5", "20-2876543A-5"}, {"NO POSEE", "NO POSEE"}, {"", ""}, {"- . -", ""},
    };
    // Separators are removed only when digits alone remain. "20-2876543A-5" and "NO POSEE" come
    // back unchanged, and a text made only of separators comes back empty.
    for (const auto& c : casos)
        EXPECT_EQ(qolta::CifrasDeCUIT(QString::fromUtf8(c.texto)), QString::fromUtf8(c.cifras)) << "'" << c.texto << "'";
}

// A CUIT stored as offices stored it is the same digits in SQL as in the
// program: a search or a duplicate test over the column finds it.
TEST_F(Busquedas, LasCifrasDelCUITGuardadoSonLasMismasEnSQL) {
    // Covers leading and trailing blanks, a no-break space, en and em dashes, a minus sign, a
    // full-width hyphen, and tabs with a line break.
    const char* guardados[] = {"30712345671",     " 30712345671",     "30712345671 ",   "30-71234567-1",   "30.71234567.1",
                               "30 69251345 9",   "30\u201327388652\u20130", "30\u20147123\u00A04567\u22121",
                               "30\t71234567\r\n1", "20-28.765.432-5", "\uFF0D30712345671"};
    for (const char* g : guardados) {
        const QString texto = QString::fromUtf8(g);
        SCOPED_TRACE(g);
        // The text goes in as an SQL literal built by TextoSQL. The expression is evaluated by a
        // SELECT with no FROM, and its first field is read.
        const com::Variant cifras =
            qolta::PrimerCampo(QStringLiteral("SELECT ") + qolta::CifrasDeCUITSQL(qolta::TextoSQL(texto)), qolta::adocntEmpresaActual());
        EXPECT_EQ(cifras.ToText(), qolta::CifrasDeCUIT(texto));
        // Every stored form must yield exactly eleven characters.
        EXPECT_EQ(cifras.ToText().size(), 11);
    }
}

// Rows compared in the program and rows compared in the database agree on
// which descriptions and codes are one.
TEST_F(Busquedas, ElTextoComparableEsElMismoEnSQL) {
    const struct {
        const char* texto;
        const char* comparable;
    } casos[] = {
        {"Fletes", "FLETES"},   {"  fletes ", "FLETES"}, {"Mercaderías", "MERCADERÍAS"}, {"año ñandú", "AÑO ÑANDÚ"},
        {" 12 ", "12"},         {"\tIVA\t", "\tIVA\t"},  {"D'Amico", "D'AMICO"},           {"   ", ""},
        {"", ""},
    };
    for (const auto& c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        SCOPED_TRACE(c.texto);
        // Outer blanks are trimmed and letters upper-cased, accents and ñ kept. Tabs are not
        // trimmed, so "\tIVA\t" stays as it is.
        EXPECT_EQ(qolta::TextoComparable(texto), QString::fromUtf8(c.comparable));
        const com::Variant sql =
            qolta::PrimerCampo(QStringLiteral("SELECT ") + qolta::TextoComparableSQL(qolta::TextoSQL(texto)), qolta::adocntEmpresaActual());
        EXPECT_EQ(sql.ToText(), qolta::TextoComparable(texto));
    }
    // An account's description and code are found by that text.
    Ejecutar(QStringLiteral("INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES (' 71 ',' Peajes ','Compra',1)"));
    // The stored name ' Peajes ' is found under other cases and blanks, but "Peaje" is a different
    // name.
    for (const char* nombre : {"PEAJES", "peajes  ", "Peajes"})
        EXPECT_TRUE(qolta::DescripcionOcupada(QStringLiteral("cuentasimputacion"), QStringLiteral("NombreCuenta"), QString::fromUtf8(nombre),
                                              QString(), qolta::adocntEmpresaActual()))
            << nombre;
    EXPECT_FALSE(qolta::DescripcionOcupada(QStringLiteral("cuentasimputacion"), QStringLiteral("NombreCuenta"), QStringLiteral("Peaje"),
                                           QString(), qolta::adocntEmpresaActual()));
    // The condition matches the stored code ' 71 ' however the typed code is padded.
    for (const char* codigo : {"71", "71 ", " 71"})
        EXPECT_EQ(qolta::PrimerCampo(QStringLiteral("SELECT NombreCuenta FROM cuentasimputacion WHERE ") +
                                         qolta::CondicionCodigoCuenta(QString::fromUtf8(codigo)),
                                     qolta::adocntEmpresaActual())
                      .ToText(),
                  QStringLiteral(" Peajes "))
            << codigo;
}

TEST(VerificarCUIT, CompletoYPegado) {
    const struct {
        const char* texto;
        bool completo;
        const char* pegado;  // nullptr: the paste is refused
    } casos[] = {
        {"30712345671", true, "30712345671"},
        {"30712345670", true, "30712345670"},  // a wrong check digit is still eleven digits
        {"30-71234567-1", false, "30712345671"},
        {" 30.71234567.1 ", false, "30712345671"},
        {"30\u201371234567\u20131", false, "30712345671"},
        {"205", false, "205"},
        {"0", false, "0"},
        {"00000000000", false, "00000000000"},
        {"20-%_-'5", false, nullptr},
        {"\u0662\u0660123456786", false, nullptr},  // digits of another script
        {"NO POSEE", false, nullptr},
        {"", false, ""},
    };
    for (const auto& c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        SCOPED_TRACE(c.texto);
        // Complete means exactly eleven plain digits, whatever the check digit. A text that has
        // separators is not complete, even though pasting it gives eleven digits.
        EXPECT_EQ(qolta::CuitCompleto(texto), c.completo);
        const auto pegado = qolta::CuitPegado(texto);
        // Checked first, so the optional is dereferenced only when a value was expected. The paste
        // keeps short digit strings and refuses other characters, including digits of other
        // scripts.
        ASSERT_EQ(pegado.has_value(), c.pegado != nullptr);
        if (pegado) EXPECT_EQ(*pegado, QString::fromUtf8(c.pegado));
    }
}
