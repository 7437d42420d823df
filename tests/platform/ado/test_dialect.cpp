// The Jet dialect: one row per construct the program's statements use, Jet text
// in, rows out, on the small voucher-like database.
#include "ado/funciones.h"
#include "ado/jetsql.h"
#include "base_prueba.h"
#include "com/errors.h"

using prueba::BaseDePrueba;

namespace {

// One row of the dialect table. The expected rows are written as Filas renders them: rows joined
// by ';', columns by '|', a null as NULL, decimals with a comma, booleans as Verdadero or Falso,
// dates day first. An empty text means no rows at all.
struct Caso {
    const char* construccion;
    const char* jet;
    const char* filas;
};

// Each entry becomes its own parameterised test through INSTANTIATE_TEST_SUITE_P below, so a
// failure names the construct. The expected rows depend on the fixture's data. For example, GROUP
// BY without ORDER BY must come back sorted by idFacturaCompra and then tipoImporte: 1 NG, 2 NG, 2
// PER, 3 NG, with 'NG' before 'PER'. The last-id rows all read 2 because the fixture's final
// insert is company 2.
const Caso kCasos[] = {
    {"date literal yyyy/mm/dd", "SELECT NroComprobante FROM FacturasCompras WHERE Fecha=#2024/03/15#", "A000100000001"},
    {"date literal mm/dd/yyyy (US order) with BETWEEN",
     "SELECT NroComprobante FROM FacturasCompras WHERE fecha BETWEEN #03/01/2024# AND #03/31/2024# ORDER BY fecha",
     "A000100000001;A000100000002"},
    {"date literal that only reads day-first", "SELECT count(*) FROM FacturasCompras WHERE Fecha < #31/03/2024#", "1"},
    {"cdate of a period against #mm-yyyy# bounds",
     "SELECT NroComprobante FROM FacturasCompras WHERE cdate(periodo) BETWEEN #04-2024# AND #12-2024#", "B000200000010"},
    {"year() of a period against a quoted year", "SELECT count(*) FROM FacturasCompras WHERE year(periodo)='2024'", "3"},
    {"quoted year on the left", "SELECT count(*) FROM FacturasCompras WHERE '2023'=year(periodo)", "0"},
    {"month() and day() of a date column", "SELECT month(fecha), day(fecha) FROM FacturasCompras WHERE IdFacturaCompra=3", "4|2"},
    {"TOP 1 with ORDER BY", "SELECT TOP 1 * FROM Proveedores ORDER BY idproveedor DESC",
     "5|Nuñez y Cía|30555555556|2|4"},
    {"TOP in a subquery",
     "SELECT razonsocial FROM Proveedores WHERE idproveedor IN (SELECT TOP 2 idproveedor FROM Proveedores ORDER BY idproveedor)",
     "Zárate SRL;Álvarez SA"},
    {"True and False", "SELECT RazonSocial FROM Empresas WHERE LiquidaGanancia=True", "Acme SA"},
    {"Boolean reads back as Boolean", "SELECT LiquidaGanancia FROM Empresas ORDER BY IdEmpresa", "Verdadero;Falso"},
    {"bracketed table name with a blank", "SELECT Ciudad, Provincia FROM [codigos postales] WHERE CP =5000", "Córdoba|Córdoba"},
    {"non-ASCII column name", "SELECT Neto FROM MontosTotales WHERE mes=3 AND año=2024 AND TipoComprobante='COM'", "350"},
    {"text = without regard to case", "SELECT idcuenta FROM cuentasimputacion WHERE tipo='compra' ORDER BY idcuenta", "41;9"},
    {"accented capitals compare equal", "SELECT CP FROM [codigos postales] WHERE Ciudad='CÓRDOBA'", "5000"},
    {"accents still tell texts apart", "SELECT count(*) FROM [codigos postales] WHERE Ciudad='Cordoba'", "0"},
    {"LIKE without wildcard as equality", "SELECT idcuenta,nombrecuenta FROM cuentasimputacion WHERE tipo LIKE 'Venta' ORDER BY nombrecuenta",
     "100|Ventas"},
    {"LIKE with % both sides, accented", "SELECT razonsocial FROM proveedores WHERE razonsocial LIKE '%ÁLVAREZ%'", "Álvarez SA"},
    {"LIKE begins with", "SELECT IdProveedor FROM proveedores WHERE CUIT LIKE '30%' ORDER BY razonsocial", "3;2;5;4"},
    {"LIKE with _", "SELECT count(*) FROM FacturasCompras WHERE NroComprobante LIKE 'A00010000000_'", "2"},
    {"LIKE with ESCAPE: an escaped _ matches only itself",
     "SELECT count(*) FROM FacturasCompras WHERE NroComprobante LIKE 'A00010000000\\_' ESCAPE '\\'", "0"},
    {"LIKE with ESCAPE: escaped %, _ and escape character as literals",
     "SELECT count(*) FROM Tasas WHERE 'Tasa 50%_a\\b' LIKE '%50\\%\\_A\\\\B' ESCAPE '\\'", "2"},
    {"LIKE with a pattern that changes from row to row", "SELECT count(*) FROM Proveedores WHERE UPPER(razonsocial) LIKE razonsocial",
     "5"},
    {"ORDER BY in Spanish order (accents beside, ñ after n)", "SELECT razonsocial FROM Proveedores ORDER BY razonsocial",
     "alvarez hnos;Álvarez SA;Nuñez y Cía;Ñandú SA;Zárate SRL"},
    {"GROUP BY without ORDER BY comes in key order",
     "SELECT SUM(importe),SUM(ValorIVAInscr),tipoImporte,ImportesCompras.idFacturaCompra FROM ImportesCompras "
     "GROUP BY ImportesCompras.idFacturaCompra,tipoImporte",
     "150|26,25|NG|1;200|42|NG|2;3|0|PER|2;-10|-2,1|NG|3"},
    {"GROUP BY with ORDER BY of a non-selected column",
     "SELECT SUM(importe) FROM ImportesCompras GROUP BY tipoimporte,IdfacturaCompra,idimportecompra ORDER BY idImporteCompra DESC",
     "-10;3;200;50;100"},
    {"aggregate over no rows gives one row of Nulls", "SELECT sum(importe),sum(ValorIVAInscr) FROM ImportesCompras WHERE IdFacturaCompra=99",
     "NULL|NULL"},
    {"MAX of csng over text codes", "SELECT MAX(csng(idcuenta)) FROM cuentasimputacion", "100"},
    {"correlated sub-query over an ordered sub-query, per row",
     "SELECT IdFacturaCompra,(SELECT count(*) FROM (SELECT importe FROM ImportesCompras WHERE "
     "ImportesCompras.IdFacturaCompra=FacturasCompras.IdFacturaCompra ORDER BY ImportesCompras.IdImporteCompra)) "
     "FROM FacturasCompras ORDER BY fecha DESC",
     "3|1;2|2;1|2"},
    {"one-argument isnull", "SELECT idcuenta FROM cuentasimputacion WHERE (isnull(idtasa) or idtasa=0)", "100"},
    {"left()", "SELECT count(*) FROM FacturasCompras WHERE left(NroComprobante,1)='A'", "2"},
    {"right()", "SELECT right(NroComprobante,2) FROM FacturasCompras WHERE IdFacturaCompra=3", "10"},
    {"Replace() in a condition", "SELECT idproveedor FROM Proveedores WHERE Replace(razonsocial,' y ','&')='Nuñez&Cía'", "5"},
    {"sincaracteres(): every character of the set out, multi-byte ones too",
     "SELECT sincaracteres(razonsocial,'y Ñí'),sincaracteres(NULL,'-') FROM Proveedores WHERE idproveedor=5", "NuñezCa|NULL"},
    {"UPPER() of accented text", "SELECT UPPER(razonsocial) FROM Proveedores WHERE idproveedor=4", "ÑANDÚ SA"},
    {"IN a list and IIf in ORDER BY, texts without regard to case",
     "SELECT IdImporteCompra FROM ImportesCompras WHERE TipoImporte IN ('per','NG') ORDER BY IIf(TipoImporte='Per',0,1),IdImporteCompra",
     "4;1;2;3;5"},
    {"NOT IN a list", "SELECT count(*) FROM ImportesCompras WHERE ImportesCompras.TipoImporte NOT IN ('RET','PER')", "4"},
    {"IN a subquery with year()",
     "SELECT count(*) FROM ImportesCompras WHERE ImportesCompras.idFacturaCompra IN (SELECT idFacturaCompra FROM FacturasCompras "
     "WHERE year(periodo)='2024' )",
     "5"},
    {"NOT IN a subquery written without a blank",
     "SELECT idcuenta FROM cuentasimputacion WHERE idcuenta not in(SELECT IdImputacion FROM ImportesCompras)", ""},
    {"scalar subquery with MAX",
     "SELECT NroComprobante FROM FacturasCompras WHERE IdFacturaCompra=(SELECT MAX(IdFacturaCompra) FROM FacturasCompras "
     "WHERE IdProveedor=2)",
     "A000100000002"},
    {"right-nested inner joins, five tables",
     "SELECT SUM(importescompras.importe),provincias.nombre FROM provincias INNER JOIN (Proveedores INNER JOIN (FacturasCompras "
     "INNER JOIN (CuentasImputacion INNER JOIN ImportesCompras ON CuentasImputacion.IdCuenta = ImportesCompras.IdImputacion) "
     "ON FacturasCompras.IdFacturaCompra = ImportesCompras.IdFacturaCompra) ON Proveedores.IdProveedor = FacturasCompras.IdProveedor) "
     "ON provincias.idprovincia = Proveedores.IdProvincia WHERE cdate(FacturasCompras.periodo) BETWEEN #01-2024# AND #12-2024# "
     "GROUP BY provincias.nombre",
     "203|Buenos Aires;140|Córdoba"},
    {"left-nested chain ending in a LEFT JOIN (account without rate kept)",
     "SELECT SUM(importe),alicuota FROM ((ImportesCompras INNER JOIN FacturasCompras ON "
     "ImportesCompras.idFacturaCompra=FacturasCompras.idFacturaCompra) INNER JOIN cuentasimputacion ON "
     "ImportesCompras.idImputacion=cuentasImputacion.idCuenta) LEFT JOIN tasas ON cuentasImputacion.idtasa = Tasas.idtasa "
     "GROUP BY alicuota",
     "-10|NULL;50|10,5;303|21"},
    {"mixed nesting", "SELECT count(*) FROM (provincias INNER JOIN (Proveedores INNER JOIN FacturasCompras ON "
                      "Proveedores.IdProveedor = FacturasCompras.IdProveedor) ON provincias.idprovincia = Proveedores.IdProvincia) "
                      "INNER JOIN TiposDeIVA ON Proveedores.PosicionIVA = TiposDeIVA.idIVA",
     "3"},
    {"inner join drops a counterpart without province",
     "SELECT count(*) FROM Proveedores INNER JOIN Provincias ON Proveedores.idprovincia=Provincias.idprovincia", "4"},
    {"comma join", "SELECT alicuota FROM tasas,cuentasimputacion WHERE tasas.idtasa=cuentasimputacion.idtasa AND idcuenta='41'", "21"},
    {"SELECT DISTINCT t.* plus columns",
     "SELECT DISTINCT FacturasCompras.IdFacturaCompra,razonsocial FROM Proveedores INNER JOIN (FacturasCompras INNER JOIN "
     "ImportesCompras ON FacturasCompras.IdFacturaCompra=ImportesCompras.IdFacturaCompra) ON Proveedores.IdProveedor = "
     "FacturasCompras.IdProveedor WHERE ImportesCompras.TipoImporte NOT IN ('RET','PER') ORDER BY razonsocial",
     "3|alvarez hnos;2|Álvarez SA;1|Zárate SRL"},
    {"alias and empty-text column", "SELECT ImpuestoInterno as importe, '' FROM FacturasCompras WHERE IdFacturaCompra=2", "5,5|"},
    {"double quotes as a text literal", "SELECT count(*) FROM Proveedores WHERE razonsocial = \"Zárate SRL\"", "1"},
    {"apostrophe doubled in a literal", "SELECT count(*) FROM Provincias WHERE nombre='O''Higgins'", "0"},
    {"& concatenation", "SELECT 'Nro ' & NroComprobante FROM FacturasCompras WHERE IdFacturaCompra=1", "Nro A000100000001"},
    {"exponent-form number", "SELECT count(*) FROM ImportesCompras WHERE Importe < 1.234568E+07", "5"},
    {"odd blanks and lower-case keywords", "select  count(*)  from   facturascompras  where  idfacturacompra= 1  and periodo like '03-2024'",
     "1"},
    {"trailing semicolon", "SELECT count(*) FROM Tasas;", "2"},
    {"last id, MySQL spelling (the fixture's last insert is company 2)", "SELECT LAST_INSERT_ID();", "2"},
    {"last id, SQL Server spelling", "SELECT  Scope_Identity();", "2"},
    {"last id, Jet spelling", "SELECT @@IDENTITY", "2"},
    {"date column reads back as a date", "SELECT Fecha FROM FacturasCompras WHERE IdFacturaCompra=3", "02/04/2024"},
};

// Joins the database fixture to a Caso parameter, so every kCasos entry runs against a fresh copy
// of the same small database.
class Dialecto : public BaseDePrueba, public ::testing::WithParamInterface<Caso> {};

// Patterns against texts: case ignored, accents counted, the escape
// character, and many % against a long text, which a matcher that tries
// every split for each % would take ages over.
TEST(Like, PatronesYTextos) {
    // Sixty 'a' is long enough that trying every split for each % of muchos would blow up, yet it
    // still finishes quickly for a linear matcher.
    const QString largo = QString(60, QLatin1Char('a'));
    const QString muyLargo = QString(5000, QLatin1Char('a'));
    // Ends in 'b', so it matches largo only once a 'b' is appended; the case without the 'b' must
    // fail rather than run for ages.
    const QString muchos = QStringLiteral("a%a%a%a%a%a%a%a%b");
    // A null QChar in escape means no escape character, so a backslash in the pattern is then an
    // ordinary character. In the case "a\%b" against "a\xb", the % still acts as a wildcard. With
    // '\' as the escape, a trailing lone escape ("ab\") matches itself.
    const struct {
        QString patron;
        QString texto;
        QChar escape;
        bool coincide;
    } casos[] = {
        {QStringLiteral(""), QStringLiteral(""), {}, true},
        {QStringLiteral(""), QStringLiteral("a"), {}, false},
        {QStringLiteral("%"), QStringLiteral(""), {}, true},
        {QStringLiteral("_"), QStringLiteral(""), {}, false},
        {QStringLiteral("abc"), QStringLiteral("ABC"), {}, true},
        {QStringLiteral("abc"), QStringLiteral("abcd"), {}, false},
        {QStringLiteral("a%c"), QStringLiteral("abbbc"), {}, true},
        {QStringLiteral("a%c"), QStringLiteral("abbbd"), {}, false},
        {QStringLiteral("%%%b"), QStringLiteral("ab"), {}, true},
        {QStringLiteral("_%_"), QStringLiteral("a"), {}, false},
        {QStringLiteral("_%_"), QStringLiteral("ab"), {}, true},
        {QStringLiteral("%ab%ab"), QStringLiteral("abab"), {}, true},
        {QStringLiteral("%aab"), QStringLiteral("aaab"), {}, true},
        {QStringLiteral("%a_b"), QStringLiteral("aaab"), {}, true},
        {QStringLiteral("a%bc"), QStringLiteral("abxbxc"), {}, false},
        {QStringLiteral("%ó%"), QStringLiteral("CANCIÓN"), {}, true},
        {QStringLiteral("%o%"), QStringLiteral("canción"), {}, false},
        {QStringLiteral("ñandú%"), QStringLiteral("ÑANDÚ SA"), {}, true},
        {QStringLiteral("n%"), QStringLiteral("Ñandú"), {}, false},
        {QStringLiteral("x_y"), QStringLiteral("x😀y"), {}, true},
        {QStringLiteral("a\\%b"), QStringLiteral("a%b"), QLatin1Char('\\'), true},
        {QStringLiteral("a\\%b"), QStringLiteral("axb"), QLatin1Char('\\'), false},
        {QStringLiteral("10\\_%"), QStringLiteral("10_5"), QLatin1Char('\\'), true},
        {QStringLiteral("10\\_%"), QStringLiteral("105x"), QLatin1Char('\\'), false},
        {QStringLiteral("a\\\\b"), QStringLiteral("A\\B"), QLatin1Char('\\'), true},
        {QStringLiteral("ab\\"), QStringLiteral("ab\\"), QLatin1Char('\\'), true},
        {QStringLiteral("a\\%b"), QStringLiteral("a\\xb"), {}, true},
        {muchos, largo, {}, false},
        {muchos, largo + QLatin1Char('b'), {}, true},
        {QStringLiteral("%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%c"), muyLargo + QLatin1Char('b'), {}, false},
        {QStringLiteral("%b%") + QString(20, QLatin1Char('_')), QStringLiteral("b") + muyLargo, {}, true},
    };
    // Pattern and text are cut to 40 characters in the message, so the 5000-character cases do not
    // flood the output.
    for (const auto& c : casos)
        EXPECT_EQ(ado::detail::LikeMatch(c.patron, c.texto, c.escape), c.coincide)
            << c.patron.left(40).toStdString() << " / " << c.texto.left(40).toStdString();
}

// The collation's order: case never counts, accents only between texts
// otherwise equal, ñ after n; ASCII signs and digits by their codes.
TEST(Collation, OrdenEspanol) {
    // signo is the expected sign of the comparison: -1 when a sorts first, 0 when equal, 1 when a
    // sorts after. Worked cases follow. "a1" < "a_" because '1' has a lower code than '_'. Letters
    // of either case sort after '['. "03-2024" sorts before "03-2024 " because the trailing blank
    // counts. "Álvarez" < "Alvarfz" because the accent is ignored when the base letters already
    // differ. The Kelvin sign equals 'k'.
    const struct {
        const char* a;
        const char* b;
        int signo;
    } casos[] = {
        {"abc", "ABC", 0},         {"abc", "ABD", -1},       {"Zeta", "alfa", 1},       {"a1", "a_", -1},
        {"[", "a", -1},            {"Z", "[", 1},            {"03-2024", "03-2024 ", -1}, {"Ñandú", "Nuñez", 1},
        {"nz", "ña", -1},          {"álvarez", "Alvarez", 1}, {"Alvarez", "ÁLVAREZ", -1}, {"Álvarez", "Alvarfz", -1},
        {"\u212A", "k", 0},        {"", "a", -1},
    };
    for (const auto& c : casos) {
        // The strings are decoded as UTF-8 so the accented and Kelvin literals reach the collation
        // as real characters.
        const int r = ado::detail::CompareSpanish(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        // CompareSpanish may return any magnitude, so only its sign is compared: (r > 0) - (r < 0)
        // maps it to -1, 0 or 1.
        EXPECT_EQ((r > 0) - (r < 0), c.signo) << c.a << " / " << c.b;
    }
}

// The same pattern through SQL: read once for the statement, it gives every
// row the answer it gives alone.
TEST_F(BaseDePrueba, LikeConMuchosComodinesContraUnTextoLargo) {
    // Row 6 is sixty 'a' and row 7 is the same with 'b' appended. The pattern needs a 'b' after
    // eight 'a' runs, so only 7 may match.
    const QString a60 = QString(60, QLatin1Char('a'));
    cn->Execute(QStringLiteral("INSERT INTO Proveedores VALUES (6,'%1',NULL,1,4)").arg(a60));
    cn->Execute(QStringLiteral("INSERT INTO Proveedores VALUES (7,'%1b',NULL,1,4)").arg(a60));
    // The trailing % lets the pattern accept row 7's final 'b' followed by nothing. Row 6 has no
    // 'b', so it must be rejected without a slow search.
    EXPECT_EQ(Filas(QStringLiteral("SELECT idproveedor FROM Proveedores WHERE razonsocial LIKE '%a%a%a%a%a%a%a%a%b%' "
                                   "ORDER BY idproveedor")),
              QStringLiteral("7"));
}

// A pattern without % or _ finds the texts equal to it but for case, as
// LIKE always has: accents, ñ and blanks count. Through a text column, as
// every period read uses it.
TEST_F(BaseDePrueba, LikeSinComodinesEsIgualdadSinMirarMayusculas) {
    // A plain TEXT column, so LIKE here goes through the text path and not a number's printed
    // form.
    cn->Execute(QStringLiteral("CREATE TABLE Textos (id INTEGER, t TEXT(20))"));
    // Ids follow this order through ++id: 1 "03-2024", 2 with a trailing blank, 3 with a leading
    // blank, 4 "032024", 5 "ABC", 6 "abc", 7 "Córdoba", 8 "CÓRDOBA", 9 "cordoba", 10 "Ñandú", 11
    // "nandu", 12 the empty text, 13 Kelvin, 14 "k".
    const char* const textos[] = {"03-2024", "03-2024 ", " 03-2024", "032024", "ABC",   "abc", "Córdoba",
                                  "CÓRDOBA", "cordoba",  "Ñandú",    "nandu",  "",      "\u212A" /* Kelvin sign: K */, "k"};
    int id = 0;
    // TextLiteral quotes each value and doubles any apostrophe, so the texts reach SQL as
    // literals.
    for (const char* t : textos)
        cn->Execute(QStringLiteral("INSERT INTO Textos VALUES (%1, %2)").arg(++id).arg(ado::jet::TextLiteral(QString::fromUtf8(t))));
    // Row 15 holds NULL. No pattern may match it, the empty pattern included, which finds only row
    // 12.
    cn->Execute(QStringLiteral("INSERT INTO Textos VALUES (%1, NULL)").arg(++id));
    // Each pattern lists the ids it must find. "CORDOBA" finds only 9 because accents count.
    // "NANDU" finds only 11 because ñ is not n. "03-2024" with two trailing blanks and "Córdob"
    // find nothing, since without wildcards the whole text must be equal.
    const struct {
        const char* patron;
        const char* ids;
    } casos[] = {
        {"03-2024", "1"}, {"03-2024 ", "2"}, {"032024", "4"},  {"abc", "5;6"},     {"ABC", "5;6"},
        {"córdoba", "7;8"}, {"CORDOBA", "9"},  {"ñandú", "10"},  {"NANDU", "11"},    {"", "12"},
        {"k", "13;14"},     {"03-2024  ", ""}, {"Córdob", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Filas(QStringLiteral("SELECT id FROM Textos WHERE t LIKE %1 ORDER BY id")
                            .arg(ado::jet::TextLiteral(QString::fromUtf8(c.patron)))),
                  QString::fromUtf8(c.ids))
            << c.patron;

    // A number column compares its text as SQLite writes it.
    cn->Execute(QStringLiteral("CREATE TABLE Numeros (id INTEGER, n DOUBLE, e INTEGER)"));
    // 0.1 + 0.2 is not exactly 0.3 as a double, but SQLite writes a REAL with 15 significant
    // digits, so the text compared is '0.3'.
    cn->Execute(QStringLiteral("INSERT INTO Numeros VALUES (1, 0.1 + 0.2, 5)"));
    // The DOUBLE 100 prints as '100.0' and the INTEGER 50 as '50'.
    cn->Execute(QStringLiteral("INSERT INTO Numeros VALUES (2, 100, 50)"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT id FROM Numeros WHERE n LIKE '0.3' OR n LIKE '100.0' ORDER BY id")),
              QStringLiteral("1;2"));
    // Expects no rows: '100' is not how the DOUBLE prints, and the integer 5 prints as '5', which
    // is neither '05' nor '5.0'.
    EXPECT_EQ(Filas(QStringLiteral("SELECT id FROM Numeros WHERE n LIKE '100' OR e LIKE '05' OR e LIKE '5.0'")), QString());
    EXPECT_EQ(Filas(QStringLiteral("SELECT id FROM Numeros WHERE e LIKE '50'")), QStringLiteral("2"));
}

}  // namespace

// Runs one kCasos entry end to end: the Jet text goes to Filas unchanged, and its rendered rows
// are compared with the expected text.
TEST_P(Dialecto, DaLasFilasDeJet) {
    const Caso& c = GetParam();
    // The message carries the construct's name and the full Jet text, since many entries differ
    // only in a clause.
    EXPECT_EQ(Filas(QString::fromUtf8(c.jet)), QString::fromUtf8(c.filas)) << c.construccion << "\n" << c.jet;
}

// Registers one DaLasFilasDeJet test per kCasos entry, under the prefix Construcciones.
INSTANTIATE_TEST_SUITE_P(Construcciones, Dialecto, ::testing::ValuesIn(kCasos));

// Statements that change data, checked by what they leave.
TEST_F(BaseDePrueba, DeleteConAsteriscoYBorradoEnCascada) {
    // Execute fills n with the number of rows the statement changed. It starts at zero so a
    // missing count would show.
    long n = 0;
    // Jet's "DELETE *" form. Invoice 1 is a single row, so n must be 1.
    cn->Execute(QStringLiteral("DELETE * FROM FacturasCompras WHERE idFacturaCompra=1"), &n);
    EXPECT_EQ(n, 1);
    // The invoice's amounts go with it. The fixture has five ImportesCompras rows and invoice 1
    // owns two of them, so three remain.
    EXPECT_EQ(Filas(QStringLiteral("SELECT count(*) FROM ImportesCompras WHERE IdFacturaCompra=1")), QStringLiteral("0"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT count(*) FROM ImportesCompras")), QStringLiteral("3"));
    // The "DELETE table.* FROM" form, selecting by period; exactly one invoice carries '04-2024'.
    cn->Execute(QStringLiteral("DELETE FacturasCompras.* FROM FacturasCompras WHERE periodo='04-2024'"), &n);
    EXPECT_EQ(n, 1);
}

TEST_F(BaseDePrueba, InsertSinListaSigueElOrdenFisicoYLasColumnasAgregadasVanAlFinal) {
    // The added column goes after the five existing ones in physical order.
    cn->Execute(QStringLiteral("ALTER TABLE Proveedores ADD COLUMN idDocumento SMALLINT"));
    // An INSERT without a column list takes values in physical order, so the sixth value, 80,
    // lands in idDocumento.
    cn->Execute(QStringLiteral("INSERT INTO Proveedores VALUES (6,'Nuevo','20666666667',1,4,80)"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM Proveedores WHERE idproveedor=6")), QStringLiteral("6|Nuevo|20666666667|1|4|80"));
    // Rows stored before the ALTER read NULL in the new column.
    EXPECT_EQ(Filas(QStringLiteral("SELECT idDocumento FROM Proveedores WHERE idproveedor=1")), QStringLiteral("NULL"));
}

TEST_F(BaseDePrueba, UpdateConBlancosDeMasYMinusculas) {
    long n = 0;
    // Extra blanks and a lower-case table name must still resolve to FacturasCompras, and the
    // count must be one row.
    cn->Execute(QStringLiteral("UPDATE facturascompras  SET periodo='05-2024' WHERE  idfacturacompra= 3"), &n);
    EXPECT_EQ(n, 1);
    // Called without a count pointer, which Execute must accept.
    cn->Execute(QStringLiteral("UPDATE empresas set periodo='06-2024' WHERE idEmpresa=1"));
    // Company 1 now has '06-2024'; company 2 keeps its '04-2024'.
    EXPECT_EQ(Filas(QStringLiteral("SELECT periodo FROM Empresas ORDER BY IdEmpresa")), QStringLiteral("06-2024;04-2024"));
}

TEST_F(BaseDePrueba, CreateTableYAlterColumnComoLosPasosDeEsquema) {
    // The same shape of statement the schema steps issue: an INTEGER PRIMARY KEY and a Text(255)
    // column.
    cn->Execute(QStringLiteral("CREATE TABLE tpo_documento (id Integer PRIMARY KEY, descripcion Text(255) )"));
    // The column list names Descripcion with a capital, while the table declares descripcion;
    // names must match without regard to case.
    cn->Execute(QStringLiteral("INSERT INTO tpo_documento (id,Descripcion) VALUES (80,'CUIT')"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT id,descripcion FROM tpo_documento")), QStringLiteral("80|CUIT"));

    // 18 characters, which is longer than the fixture's NroComprobante values such as the
    // 13-character "A000100000001".
    const QString largo = QStringLiteral("A00010000000123/45");
    const QString insertar = QStringLiteral("INSERT INTO FacturasCompras (IdComprobante,Fecha,NroComprobante,IdProveedor,"
                                            "ImpuestoInterno,Periodo) VALUES (1,#2024/03/01#,'%1',1,0,'03-2024')")
                                 .arg(largo);
    // The first insert must throw com::Error rather than store or cut the text.
    try {
        cn->Execute(insertar);
        FAIL() << "a text longer than its field must not be stored";
    } catch (const com::Error& e) {
        // The refusal is E_FAIL, and its description must name the column so the caller can tell
        // which field was too long.
        EXPECT_EQ(e.Number(), com::err::E_FAIL);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("NroComprobante")));
    }
    // Widening to exactly the text's 18 characters makes the same insert succeed.
    cn->Execute(QStringLiteral("ALTER TABLE FacturasCompras ALTER COLUMN NroComprobante TEXT(18)"));
    cn->Execute(insertar);
    EXPECT_EQ(Filas(QStringLiteral("SELECT count(*) FROM FacturasCompras WHERE NroComprobante='%1'").arg(largo)), QStringLiteral("1"));
    // Restating the same width changes nothing and fails nothing.
    cn->Execute(QStringLiteral("ALTER TABLE FacturasCompras ALTER COLUMN NroComprobante TEXT(18)"));
    // Narrowing below what is stored is refused.
    try {
        // The stored 18-character value is longer than 5, so the narrowing must throw E_FAIL.
        // Reaching FAIL() means it was accepted.
        cn->Execute(QStringLiteral("ALTER TABLE FacturasCompras ALTER COLUMN NroComprobante TEXT(5)"));
        FAIL();
    } catch (const com::Error& e) {
        EXPECT_EQ(e.Number(), com::err::E_FAIL);
    }
}

// Placeholders, named (:NAME) or positional (?), must come out of Translate exactly where and as
// they were written.
TEST(DialectoTraduccion, LosLugaresDeParametroQuedanComoLugares) {
    struct Caso {
        const char* jet;
        const char* sqlite;
    } const casos[] = {
        {"SELECT * FROM t WHERE a = :NOMBRE AND b=? AND c=:x_1", "SELECT * FROM t WHERE a = :NOMBRE AND b=? AND c=:x_1"},
        // Names that the dialect would otherwise rewrite stay as written.
        {"SELECT * FROM t WHERE a = :True OR b = :mod OR c = :año", "SELECT * FROM t WHERE a = :True OR b = :mod OR c = :año"},
        {"SELECT ':A', \"?\", [b:c], #2024/03/01# FROM t WHERE d = :D", "SELECT ':A', '?', \"b:c\", '2024-03-01' FROM t WHERE d = :D"},
        {"UPDATE t SET a = ? WHERE b = :B", "UPDATE t SET a = ? WHERE b = :B"},
    };
    // The third case shows what does change around them. ':A' inside a text stays text. "?" in
    // double quotes becomes a single-quoted text. [b:c] becomes a double-quoted identifier. The
    // date literal becomes '2024-03-01'. Only the final :D is a placeholder.
    for (const Caso& c : casos) EXPECT_EQ(ado::jet::Translate(QString::fromUtf8(c.jet)).sql, QString::fromUtf8(c.sqlite)) << c.jet;
}

// An index column may be kept in binary order instead of its own.
TEST(DialectoTraduccion, UnIndiceGuardaUnaColumnaEnOrdenBinario) {
    // Names are double-quoted in the output, and COLLATE BINARY stays on the Periodo column it was
    // written on.
    EXPECT_EQ(ado::jet::Translate(QStringLiteral("CREATE INDEX Libro ON Facturas (Periodo COLLATE BINARY, Fecha DESC)")).sql,
              QStringLiteral("CREATE INDEX \"Libro\" ON \"Facturas\" (\"Periodo\" COLLATE BINARY, \"Fecha\")"));
}

// Each bad statement is paired with a word its error description must contain, so the message
// tells the user what was wrong.
TEST(DialectoTraduccion, LoQueNoSePuedeLeerEsErrorDeSintaxisQueDiceQue) {
    struct Malo {
        QString jet;
        const char* dice;
    };
    // The cases cover an unclosed text, an impossible date, an unbalanced parenthesis, a second
    // statement, an empty text, and TRANSFORM, which needs the message to mention SELECT. They
    // also cover TOP PERCENT, an unknown type, a COLLATE other than BINARY, and a NUL character.
    const Malo malos[] = {
        {QStringLiteral("SELECT * FROM t WHERE a='sin cierre"), "cadena"},
        {QStringLiteral("SELECT * FROM t WHERE f=#2024/13/45#"), "fecha"},
        {QStringLiteral("SELECT * FROM t WHERE (a=1"), "paréntesis"},
        {QStringLiteral("SELECT 1; SELECT 2"), "después del final"},
        {QStringLiteral(""), "vacía"},
        {QStringLiteral("TRANSFORM Sum(x) SELECT y FROM t PIVOT z"), "SELECT"},
        {QStringLiteral("SELECT TOP 10 PERCENT * FROM t"), "PERCENT"},
        {QStringLiteral("CREATE TABLE t (a VARIANTE)"), "VARIANTE"},
        {QStringLiteral("CREATE INDEX i ON t (a COLLATE NOCASE)"), "COLLATE BINARY"},
        // SQLite would stop reading at the NUL, inside the literal.
        {QStringLiteral("SELECT * FROM t WHERE a='x") + QChar(0) + QStringLiteral("y'"), "carácter nulo"},
    };
    // Twice: translations are kept for the next time, a refusal is not.
    for (int vez = 0; vez < 2; ++vez) {
        for (const Malo& m : malos) {
            // The NUL is shown as a visible "\0" in failure messages, because a raw NUL would cut
            // the printed text short.
            const std::string jet = QString(m.jet).replace(QChar(0), QStringLiteral("\\0")).toStdString();
            try {
                ado::jet::Translate(m.jet);
                // Reaching here means Translate accepted the statement, which counts as a failure.
                ADD_FAILURE() << jet;
            } catch (const com::Error& e) {
                // Every refusal uses the same number, DB_E_ERRORSINCOMMAND, whatever the cause.
                EXPECT_EQ(e.Number(), com::err::DB_E_ERRORSINCOMMAND) << jet;
                EXPECT_TRUE(e.Description().contains(QString::fromUtf8(m.dice))) << jet << " -> " << e.Description().toStdString();
            }
        }
    }
}

// A LIKE without % or _ on a column also asks for equality under the text
// collation, which an index on the column serves, wherever nothing binds
// tighter around it and the pattern is ASCII and no number; elsewhere it
// stays as written.
TEST(DialectoTraduccion, LikeSinComodinesTambienPideIgualdad) {
    // sqlite holds the expected translation, or nullptr when Translate must return the Jet text
    // unchanged.
    struct Caso {
        const char* jet;
        const char* sqlite;  // nullptr: as written
    } const casos[] = {
        {"SELECT a FROM t WHERE periodo like '03-2024' ORDER BY a",
         "SELECT a FROM t WHERE (periodo = '03-2024' COLLATE ESPANOL AND periodo like '03-2024') ORDER BY a"},
        {"SELECT a FROM t WHERE NOT t.periodo LIKE 'abc' AND b = 1",
         "SELECT a FROM t WHERE NOT (t.periodo = 'abc' COLLATE ESPANOL AND t.periodo LIKE 'abc') AND b = 1"},
        {"SELECT a FROM t WHERE x BETWEEN 1 AND 2 AND [periodo] like 'a'",
         "SELECT a FROM t WHERE x BETWEEN 1 AND 2 AND (\"periodo\" = 'a' COLLATE ESPANOL AND \"periodo\" like 'a')"},
        {"SELECT a FROM t WHERE periodo NOT LIKE 'abc'", nullptr},
        {"SELECT a FROM t WHERE periodo like 'ab%' OR periodo like 'a_c'", nullptr},
        {"SELECT a FROM t WHERE periodo like 'a\\_c' ESCAPE '\\'", nullptr},
        {"SELECT a FROM t WHERE periodo like 'córdoba'", nullptr},
        {"SELECT a FROM t WHERE importe like ' -1.5e3 ' OR importe like '100' OR importe like 'Inf'", nullptr},
        {"SELECT a FROM t WHERE x BETWEEN 1 AND periodo like 'a'", nullptr},
        {"SELECT a FROM t WHERE 'x' || periodo like 'a' OR periodo like 'a' || 'b'", nullptr},
        {"SELECT a FROM t WHERE periodo like :PERIODO", nullptr},
    };
    // The rewrite wraps the equality and the original LIKE in parentheses, so a NOT before it
    // covers both. A bracketed [periodo] is double-quoted in both halves. The cases left as
    // written are NOT LIKE, wildcards, ESCAPE, a non-ASCII or number-like pattern, a LIKE that is
    // the upper bound of a BETWEEN, an operand joined by ||, and a placeholder.
    for (const Caso& c : casos)
        EXPECT_EQ(ado::jet::Translate(QString::fromUtf8(c.jet)).sql, QString::fromUtf8(c.sqlite ? c.sqlite : c.jet)) << c.jet;
}

// A :NAME placeholder whose value will be a text without letters or wildcards
// gets the literal's rewrite with a binary equality, the placeholder kept;
// any other is left as written.
TEST(DialectoTraduccion, LikeConMarcadorDeValorSimpleTambienPideIgualdad) {
    // A text of digits and signs counts as exact. So does the empty text.
    EXPECT_TRUE(ado::jet::PatternIsExactText(QStringLiteral("03-2024")));
    EXPECT_TRUE(ado::jet::PatternIsExactText(QString()));
    // Rejected in turn: letters, %, _, a text that reads as a number, and a non-ASCII letter.
    for (const char* no : {"mar-2024", "03-20%", "03_2024", "2024", "03-2024 ñ"})
        EXPECT_FALSE(ado::jet::PatternIsExactText(QString::fromUtf8(no))) << no;
    // Three LIKEs, on :PERIODO, :otro and an unnamed ?. The list given to Translate says which
    // placeholders will carry simple values.
    const QString jet = QStringLiteral("SELECT a FROM t WHERE periodo like :PERIODO AND b LIKE :otro OR c like ?");
    // simples lists the placeholder names to rewrite. sqlite holds the expected translation, or
    // nullptr for the unchanged statement.
    struct Caso {
        QStringList simples;
        const char* sqlite;  // nullptr: as written
    } const casos[] = {
        {{QStringLiteral("periodo")},
         "SELECT a FROM t WHERE (periodo = :PERIODO COLLATE BINARY AND periodo like :PERIODO) AND b LIKE :otro OR c like ?"},
        {{QStringLiteral("OTRO"), QStringLiteral("PERIODO")},
         "SELECT a FROM t WHERE (periodo = :PERIODO COLLATE BINARY AND periodo like :PERIODO) AND (b = :otro COLLATE BINARY AND b "
         "LIKE :otro) OR c like ?"},
        {{QStringLiteral("b"), QStringLiteral("?")}, nullptr},
        {{}, nullptr},
    };
    // Names in simples match placeholders without regard to case: "periodo" selects :PERIODO and
    // "OTRO" selects :otro. The equality added uses COLLATE BINARY, not ESPANOL. A column name
    // ("b"), the unnamed "?" or an empty list leaves the statement as written.
    for (const Caso& c : casos)
        EXPECT_EQ(ado::jet::Translate(jet, c.simples).sql, QString::fromUtf8(c.sqlite ? c.sqlite : "SELECT a FROM t WHERE periodo like "
                                                                                                  ":PERIODO AND b LIKE :otro OR c like ?"))
            << c.simples.join(QLatin1Char(',')).toStdString();
}

// Typed texts as SQL: quoted, apostrophes doubled, a NUL left out; in a LIKE
// condition their own % and _ escaped, the ESCAPE clause only when needed.
TEST(DialectoTraduccion, TextosYCondicionesLikeDeLoQueSeEscribe) {
    // Apostrophes are doubled inside the quotes.
    EXPECT_EQ(ado::jet::TextLiteral(QStringLiteral("D'Amico")), QStringLiteral("'D''Amico'"));
    // The NUL between 'a' and 'b' is dropped from the literal.
    EXPECT_EQ(ado::jet::TextLiteral(QStringLiteral("a") + QChar(0) + QStringLiteral("b")), QStringLiteral("'ab'"));
    // antes and despues ask for a % before or after the typed text, which is how the condition's '
    // LIKE ...' text is built. Worked case: "a\_'" with despues becomes 'a\\\_''%' ESCAPE '\'. The
    // backslash is doubled, the _ escaped, the apostrophe doubled and the % appended. "a\b" alone
    // keeps its single backslash, since without % or _ no ESCAPE clause is added.
    const struct {
        const char* texto;
        bool antes, despues;
        const char* condicion;
    } casos[] = {
        {"Bue", false, true, " LIKE 'Bue%'"},
        {"O'Hig", true, true, " LIKE '%O''Hig%'"},
        {"a\\b", true, false, " LIKE '%a\\b'"},
        {"A_B", false, false, " LIKE 'A\\_B' ESCAPE '\\'"},
        {"50%", true, true, " LIKE '%50\\%%' ESCAPE '\\'"},
        {"a\\_'", false, true, " LIKE 'a\\\\\\_''%' ESCAPE '\\'"},
    };
    // Only the condition part, starting with its blank, is produced; the column before it is left
    // to the caller.
    for (const auto& c : casos)
        EXPECT_EQ(ado::jet::LikeCondition(QString::fromUtf8(c.texto), c.antes, c.despues), QString::fromUtf8(c.condicion)) << c.texto;
}
