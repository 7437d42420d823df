// Statements with placeholders run through a command: every value is bound
// as a value of its own type and compares with the stored columns as a
// literal of that type would.
#include "ado/command.h"
#include "ado/lector.h"
#include "ado/motor.h"
#include "base_prueba.h"
#include "com/errors.h"

// Defined before sqlite3.h so that the header declares the codec (encryption) functions this macro
// guards.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QDate>
#include <functional>

using prueba::BaseDePrueba;

namespace {

// Makes a date-typed Variant from year, month and day; for example, Fecha(2024, 3, 16) is the
// lower bound of the range case below.
com::Variant Fecha(int a, int m, int d) { return com::Variant(com::DateTime(QDate(a, m, d))); }

class ConParametros : public BaseDePrueba {
protected:
    // Each Parameter is appended in vector order under its name; for "?" placeholders the names
    // are empty and the order alone pairs values with positions. When cambiadas is non-null,
    // Execute writes the number of rows changed into it.
    ado::Recordset Ejecutar(const QString& jet, const std::vector<ado::Parameter>& valores, long* cambiadas = nullptr) {
        ado::Command cmd;
        cmd.SetActiveConnection(*cn);
        cmd.SetCommandText(jet);
        for (const ado::Parameter& p : valores) cmd.Parameters().Append(p.name, p.value);
        return cmd.Execute(cambiadas);
    }
    // Flattens the result through prueba::Filas; as the expectations show, rows are joined by ';'
    // and columns by '|'.
    QString Consultar(const QString& jet, const std::vector<ado::Parameter>& valores) {
        ado::Recordset rs = Ejecutar(jet, valores);
        return prueba::Filas(rs);
    }
};

}  // namespace

// Each case holds a statement, its values and the rows expected; que names the case in a failure
// message.
TEST_F(ConParametros, CadaValorSeComparaComoUnValorDeSuTipo) {
    struct Caso {
        const char* que;
        const char* jet;
        std::vector<ado::Parameter> valores;
        const char* filas;
    };
    // This statement is run after the loop with a value that tries to end it and start a DELETE.
    const QString porNombre = QStringLiteral("SELECT idproveedor FROM Proveedores WHERE razonsocial = :NOMBRE ORDER BY idproveedor");
    // In the comment-mark case the count of 1 comes from "idproveedor = 1", which shows that the
    // rest of the statement stays in force. In the ":ID" case the text is compared as it is, and
    // only ID=1 matches.
    const Caso casos[] = {
        {"text", "SELECT idproveedor FROM Proveedores WHERE razonsocial = :NOMBRE", {{"NOMBRE", "Nuñez y Cía"}}, "5"},
        {"text in the Spanish collation: case ignored, accents kept",
         "SELECT idproveedor FROM Proveedores WHERE razonsocial = :NOMBRE", {{"NOMBRE", "ÁLVAREZ sa"}}, "2"},
        {"text with quotes is a value", "SELECT count(*) FROM Proveedores WHERE razonsocial = :NOMBRE",
         {{"NOMBRE", "x' OR '1'='1"}}, "0"},
        {"text with a comment mark is a value", "SELECT count(*) FROM Proveedores WHERE razonsocial = :NOMBRE OR idproveedor = 1",
         {{"NOMBRE", "x' --"}}, "1"},
        {"text that names another placeholder is a value",
         "SELECT count(*) FROM Proveedores WHERE razonsocial = :NOMBRE OR idproveedor = :ID", {{"NOMBRE", ":ID"}, {"ID", 1}}, "1"},
        {"integer", "SELECT razonsocial FROM Proveedores WHERE idproveedor = :ID", {{"ID", 4}}, "Ñandú SA"},
        {"text against an integer column reads as a number", "SELECT razonsocial FROM Proveedores WHERE idproveedor = :ID",
         {{"ID", "4"}}, "Ñandú SA"},
        {"double compares as a number, not as text", "SELECT count(*) FROM ImportesCompras WHERE Importe > :MINIMO",
         {{"MINIMO", 9.5}}, "3"},
        {"negative double", "SELECT Importe FROM ImportesCompras WHERE Importe < :MAXIMO", {{"MAXIMO", -0.5}}, "-10"},
        {"dates as the stored ISO text",
         "SELECT NroComprobante FROM FacturasCompras WHERE Fecha BETWEEN :DESDE AND :HASTA ORDER BY Fecha",
         {{"DESDE", Fecha(2024, 3, 16)}, {"HASTA", Fecha(2024, 4, 30)}}, "A000100000002;B000200000010"},
        {"a date against cdate of a period", "SELECT count(*) FROM FacturasCompras WHERE cdate(periodo) >= :DESDE",
         {{"DESDE", Fecha(2024, 4, 1)}}, "1"},
        {"Boolean True", "SELECT RazonSocial FROM Empresas WHERE LiquidaGanancia = :LIQUIDA", {{"LIQUIDA", true}}, "Acme SA"},
        {"Boolean False", "SELECT RazonSocial FROM Empresas WHERE LiquidaGanancia = :LIQUIDA", {{"LIQUIDA", false}}, "Beta SRL"},
        {"one name twice, letter case ignored", "SELECT idproveedor FROM Proveedores WHERE idproveedor = :id OR idprovincia = :Id",
         {{"ID", 1}}, "1;3"},
        {"? by position", "SELECT razonsocial FROM Proveedores WHERE idprovincia = ? AND PosicionIVA = ? ORDER BY razonsocial",
         {{"", 2}, {"", 4}}, "Álvarez SA;Nuñez y Cía"},
        {"placeholders in literals and names are not placeholders",
         "SELECT count(*) FROM [codigos postales] WHERE Ciudad <> ':NOMBRE' AND Ciudad <> \"?\" AND CP = :CP", {{"CP", 5000}}, "1"},
        {"values nobody asks for are passed over", "SELECT count(*) FROM Tasas", {{"SOBRA", 1}}, "2"},
    };
    for (const Caso& c : casos) {
        // The case's description goes into the failure message, so a failing row of the table is
        // named.
        EXPECT_EQ(Consultar(QString::fromUtf8(c.jet), c.valores), QString::fromUtf8(c.filas)) << c.que;
    }
    // No row matches the value as text, and the next line shows that all five Proveedores rows are
    // still there.
    EXPECT_EQ(Consultar(porNombre, {{"NOMBRE", "'; DELETE * FROM Proveedores; --"}}), QString());
    EXPECT_EQ(Filas(QStringLiteral("SELECT count(*) FROM Proveedores")), QStringLiteral("5"));
}

TEST_F(ConParametros, UnaInstruccionSinFilasGuardaLosValoresTalCual) {
    long cambiadas = 0;
    const QString insertar = QStringLiteral("INSERT INTO FacturasCompras (IdComprobante,Fecha,NroComprobante,IdProveedor,ImpuestoInterno,Periodo) "
                                            "VALUES (:TIPO, :FECHA, :NRO, :PROV, :IMPUESTO, :PERIODO)");
    // The parameters are of six kinds: integer, date, text with a quote, explicit Null, double and
    // an empty Variant. The row read back shows both Null and the empty Variant stored as NULL.
    Ejecutar(insertar, {{"TIPO", 2}, {"FECHA", Fecha(2024, 5, 2)}, {"NRO", "O'Brien"}, {"PROV", com::Variant::Null()},
                        {"IMPUESTO", 1234.56}, {"PERIODO", com::Variant()}},
             &cambiadas);
    EXPECT_EQ(cambiadas, 1);
    EXPECT_EQ(Filas(QStringLiteral("SELECT IdComprobante, Fecha, NroComprobante, IdProveedor, ImpuestoInterno, Periodo "
                                   "FROM FacturasCompras WHERE Fecha = #2024/05/02#")),
              QStringLiteral("2|02/05/2024|O'Brien|NULL|1234,56|NULL"));

    // Positional values: the first "?" gets true, the second gets 2.
    Ejecutar(QStringLiteral("UPDATE Empresas SET LiquidaGanancia = ? WHERE IdEmpresa = ?"), {{"", true}, {"", 2}}, &cambiadas);
    EXPECT_EQ(cambiadas, 1);
    // Earlier cases show only Acme SA with LiquidaGanancia true, so a count of 2 means the update
    // changed a second row.
    EXPECT_EQ(Filas(QStringLiteral("SELECT count(*) FROM Empresas WHERE LiquidaGanancia = True")), QStringLiteral("2"));
}

TEST_F(ConParametros, UnLugarSinValorOUnValorQueNoEsUnoFallan) {
    struct Caso {
        const char* que;
        std::function<void()> llamada;
        std::int32_t numero;
    };
    // A 1x1 matrix wrapped in a Variant is an array; binding it gives TypeMismatch, not a
    // conversion.
    auto matriz = std::make_shared<com::VariantMatrix>(1, 1);
    const Caso casos[] = {
        {"a name without a value",
         [&] { Ejecutar(QStringLiteral("SELECT * FROM Tasas WHERE IdTasa = :ID AND Alicuota = :FALTA"), {{"ID", 1}}); },
         com::err::DB_E_PARAMNOTOPTIONAL},
        {"more ? than values", [&] { Ejecutar(QStringLiteral("SELECT * FROM Tasas WHERE IdTasa = ? AND Alicuota = ?"), {{"", 1}}); },
         com::err::DB_E_PARAMNOTOPTIONAL},
        {"a recordset opened on a text with a placeholder",
         [&] {
             ado::Recordset rs;
             // Recordset::Open takes no parameter list, so ":ID" stays unbound and the open fails
             // as a missing value.
             rs.Open(QStringLiteral("SELECT * FROM Tasas WHERE IdTasa = :ID"), *cn);
         },
         com::err::DB_E_PARAMNOTOPTIONAL},
        {"a connection running a statement with a placeholder",
         [&] { cn->Execute(QStringLiteral("DELETE * FROM Tasas WHERE IdTasa = ?")); }, com::err::DB_E_PARAMNOTOPTIONAL},
        {"an array is no value", [&] { Ejecutar(QStringLiteral("SELECT * FROM Tasas WHERE IdTasa = :ID"), {{"ID", com::Variant(matriz)}}); },
         com::err::TypeMismatch},
        {"a value by a position there is not", [] { ado::Parameters().Item(0); }, com::err::ItemNotFound},
    };
    // NumeroDeError runs the call and gives back the number of the error it threw.
    for (const Caso& c : casos) EXPECT_EQ(prueba::NumeroDeError(c.llamada), c.numero) << c.que;
    // Tasas still has two rows, so the DELETE with an unbound "?" removed nothing.
    EXPECT_EQ(Filas(QStringLiteral("SELECT count(*) FROM Tasas")), QStringLiteral("2"));
}

// A LIKE whose pattern comes through a :NAME placeholder finds what the LIKE
// finds as written, whatever the value; when the value is a text that reads
// as itself character for character an index on the column in binary order
// serves it, the value still bound.
TEST_F(ConParametros, LikeConMarcadorDaLasMismasFilasYElIndiceLoSirve) {
    cn->Execute(QStringLiteral("CREATE TABLE Textos (id INTEGER, t TEXT(20), n INTEGER)"));
    // Three indexes: t in its default collation, t in binary order, and n. The plan check below
    // looks for an equality lookup on one of them.
    cn->Execute(QStringLiteral("CREATE INDEX TextosT ON Textos (t)"));
    cn->Execute(QStringLiteral("CREATE INDEX TextosBinario ON Textos (t COLLATE BINARY)"));
    cn->Execute(QStringLiteral("CREATE INDEX TextosN ON Textos (n)"));
    // The rows are near misses of the values below: a trailing space, no separator, 'x' or '_' in
    // place of '-', an extra digit, case and accent variants, numeric-looking text, NULL and the
    // empty text.
    const char* const filas[] = {"1,'03-2024',3",   "2,'03-2024 ',100", "3,'032024',NULL", "4,'ABC',5",      "5,'abc',50",
                                 "6,'Córdoba',100", "7,'CORDOBA',1",    "8,'100',2",       "9,'100.0',100",  "10,'03x2024',7",
                                 "11,'03_2024',8",  "12,NULL,9",        "13,'',10",        "14,'03-20245',11"};
    for (const char* f : filas) cn->Execute(QStringLiteral("INSERT INTO Textos VALUES (%1)").arg(QString::fromUtf8(f)));

    // Values include wildcards ('%', '_'), case and accent variants, numeric text with spaces, the
    // empty text, Null, an integer and a double.
    const com::Variant valores[] = {com::Variant(QStringLiteral("03-2024")), com::Variant(QStringLiteral("ABC")),
                                    com::Variant(QStringLiteral("03-20%")),  com::Variant(QStringLiteral("03_2024")),
                                    com::Variant(QStringLiteral("córdoba")), com::Variant(QStringLiteral("100")),
                                    com::Variant(QStringLiteral(" 1e2 ")),   com::Variant(QString()),
                                    com::Variant::Null(),                    com::Variant(100),
                                    com::Variant(100.0)};
    // Every value is tried against the text column t and the integer column n.
    for (const char* columna : {"t", "n"}) {
        const QString jet = QStringLiteral("SELECT id FROM Textos WHERE %1 LIKE :P ORDER BY id").arg(QLatin1String(columna));
        for (const com::Variant& valor : valores) {
            SCOPED_TRACE(testing::Message() << columna << " LIKE " << valor.ToText().toStdString() << " (tipo "
                                            << int(valor.Type()) << ")");
            ado::Parameters p;
            p.Append(QStringLiteral("P"), valor);
            // The LIKE as written, bound as the command binds it.
            QStringList esperadas;
            {
                // The expected rows come from the statement translated without plain-pattern
                // names, prepared directly on the engine and bound by BindAll. This is the LIKE as
                // written.
                ado::detail::Prepared tal(*cn->Database(), ado::jet::Translate(jet).sql);
                tal.BindAll(p);
                while (tal.Step() == SQLITE_ROW) esperadas << QString::number(sqlite3_column_int(tal.get(), 0));
            }
            EXPECT_EQ(Consultar(jet, {{QStringLiteral("P"), valor}}), esperadas.join(QLatin1Char(';')));
            QStringList leidas;
            // The row-by-row reader must give the same ids as the command path checked on the line
            // above.
            for (ado::Lector l(*cn, jet, p); !l.Eof(); l.MoveNext()) leidas << l.Text(0);
            EXPECT_EQ(leidas, esperadas);

            // This translation may rewrite the LIKE for plain patterns. The check after it
            // requires that the value's text never appears inside the SQL; the empty text is
            // excluded because every string contains it.
            const QString sql = ado::jet::Translate(jet, ado::PlainPatternNames(p)).sql;
            EXPECT_FALSE(sql.contains(valor.ToText()) && !valor.ToText().isEmpty()) << sql.toStdString();
            QString plan;
            ado::detail::Prepared explicado(*cn->Database(), QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
            while (explicado.Step() == SQLITE_ROW)
                plan += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(explicado.get(), 3))) + QLatin1Char('\n');
            // An index in binary order, for a text without letters (whose
            // case the LIKE would fold): the text column's, or the number
            // column's, which finds no number equal to such a text, as the
            // LIKE finds none that reads as it.
            const bool sirve = valor.IsText() && QStringList{QStringLiteral("03-2024"), QString()}.contains(valor.ToText());
            // "(t=?)" or "(n=?)" in the plan is an equality search on that column's index, with
            // "?" showing that the value is still bound.
            EXPECT_EQ(plan.contains(QStringLiteral("(%1=?)").arg(QLatin1String(columna))), sirve) << plan.toStdString();
        }
    }
    // A "?" is left as it is.
    ado::Parameters p;
    // An empty name makes the value positional.
    p.Append(QString(), com::Variant(QStringLiteral("03-2024")));
    // Even with a plain pattern value, a LIKE on "?" is left untranslated.
    EXPECT_EQ(ado::jet::Translate(QStringLiteral("SELECT id FROM Textos WHERE t LIKE ?"), ado::PlainPatternNames(p)).sql,
              QStringLiteral("SELECT id FROM Textos WHERE t LIKE ?"));
}
