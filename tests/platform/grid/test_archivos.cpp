/*
 * Checks how the grid writes and reads delimited text files and exports a spreadsheet. The
 * Archivos fixture gives each test a grid with the six columns from DefinirColumnas, a folder from
 * prueba::Carpeta, and the "," decimal separator. Llenar fills four rows whose texts carry
 * separators, line breaks and backslashes. Tests then save those rows and either read the bytes
 * back, reload them into a second grid, or unpack the workbook with the unzip command.
 */
#include "com/errors.h"
#include "grilla_prueba.h"
#include "support/fixtures.h"

#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>

using com::Variant;
using prueba::ErrorDe;
namespace err = com::err;

namespace {

class Archivos : public prueba::ConSeparadores {
protected:
    void SetUp() override {
        ConSeparadores::SetUp();
        prueba::DefinirColumnas(g);
    }
    // One row of typed values and the awkward texts a file must carry.
    void Llenar() {
        // Row 2 mixes values with Empty cells and row 4 is all Empty, so empty fields are checked
        // both alone and among values.
        g.SetDataRowCount(4);
        const Variant filas[4][6] = {
            {Variant(1), Variant("A|B"), Variant(1234.56), Variant(com::DateTime(QDate(2024, 3, 9))), Variant(true),
             Variant(10.5)},
            {Variant(2), Variant("línea 1\nlínea 2\r\nfin"), Variant(-0.01), Variant(), Variant(false), Variant()},
            {Variant(3), Variant("C:\\dir\\|\\n"), Variant(), Variant(), Variant(), Variant(21.0)},
            {Variant(), Variant(), Variant(), Variant(), Variant(), Variant()},
        };
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 6; ++c) g.Array().SetValue(r, c, filas[r][c]);
    }
    QByteArray Leer(const QString& ruta) {
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    prueba::Carpeta carpeta;
    grid::Grilla g;
};

QByteArray Descomprimir(const QString& xlsx, const QString& parte) {
    QProcess unzip;
    // unzip -p writes one named part of the archive to standard output, which is returned as the
    // part's bytes.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, parte});
    EXPECT_TRUE(unzip.waitForFinished());
    return unzip.readAllStandardOutput();
}

}  // namespace

TEST_F(Archivos, TextoConBarrasIdaYVuelta) {
    Llenar();
    const QString ruta = carpeta.Ruta(QStringLiteral("gasoil.txt"));
    // The saved lines show the escaping: a separator inside a cell becomes \|, a line feed becomes
    // \n, a carriage return becomes \r, and a backslash is doubled. Booleans are written Verdadero
    // and Falso, dates day/month/year, numbers with the decimal comma and no grouping, and Empty
    // as nothing.
    g.SaveToFile(ruta, 2, 0, QStringLiteral("|"));
    const QByteArray bytes = Leer(ruta);
    const QList<QByteArray> lineas = bytes.split('\n');
    // The final CR LF leaves an empty piece after the split, hence five pieces for four rows, each
    // real line keeping its CR.
    ASSERT_EQ(lineas.size(), 5);  // four rows, each ended by CR LF
    EXPECT_EQ(lineas[0], QByteArray("1|A\\|B|1234,56|09/03/2024|Verdadero|10,5\r"));
    EXPECT_EQ(lineas[1], QString::fromUtf8("2|línea 1\\nlínea 2\\r\\nfin|-0,01||Falso|\r").toUtf8());
    EXPECT_EQ(lineas[2], QByteArray("3|C:\\\\dir\\\\\\|\\\\n||||21\r"));
    EXPECT_EQ(lineas[3], QByteArray("|||||\r"));

    grid::Grilla otra;
    prueba::DefinirColumnas(otra);
    // Nine rows beforehand show that loading sets the row count to the file's line count instead
    // of keeping the extra rows.
    otra.SetDataRowCount(9);
    otra.LoadFromFile(ruta, 2, QStringLiteral("|"));
    ASSERT_EQ(otra.DataRowCount(), 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c) {
            SCOPED_TRACE(QStringLiteral("%1,%2").arg(r).arg(c).toStdString());
            EXPECT_EQ(otra.Array().Value(r, c), g.Array().Value(r, c));
        }
}

TEST_F(Archivos, TextoConEncabezadosYSoloColumnasVisibles) {
    Llenar();
    const QString ruta = carpeta.Ruta(QStringLiteral("visibles.txt"));
    // The captions form the first line, and the hidden Tasa column is left out of both that line
    // and the data.
    g.SaveToFile(ruta, grid::FileFormat::Text, grid::SaveCaptions | grid::SaveVisibleColumnsOnly, QStringLiteral(";"));
    const QList<QByteArray> lineas = Leer(ruta).split('\n');
    EXPECT_EQ(lineas[0], QString::fromUtf8("Código;Nombre;Importe;Fecha;Activo\r").toUtf8());
    EXPECT_EQ(lineas[1], QByteArray("1;A|B;1234,56;09/03/2024;Verdadero\r"));
}

TEST_F(Archivos, ErroresDeTexto) {
    Llenar();
    const QString ruta = carpeta.Ruta(QStringLiteral("largo.txt"));
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1|a|2|||||\r\n");  // eight cells for six columns
    }
    // A line with more cells than columns makes the whole load fail with InvalidProcedureCall, and
    // the grid keeps its four rows. CellAt counts rows and columns from 1, so (1, 2) is Array's
    // (0, 1).
    EXPECT_EQ(ErrorDe([&] { g.LoadFromFile(ruta); }), err::InvalidProcedureCall);
    EXPECT_EQ(g.DataRowCount(), 4);  // untouched
    EXPECT_EQ(g.CellAt(1, 2).Value(), Variant("A|B"));
    EXPECT_EQ(ErrorDe([&] { g.LoadFromFile(carpeta.Ruta(QStringLiteral("no.txt"))); }), err::FileNotFound);
    // A missing folder gives PathNotFound. A backslash as separator, which would clash with the
    // escape character, is refused, and so is format 9.
    EXPECT_EQ(ErrorDe([&] { g.SaveToFile(carpeta.Ruta(QStringLiteral("x/y.txt"))); }), err::PathNotFound);
    EXPECT_EQ(ErrorDe([&] { g.SaveToFile(ruta, 2, 0, QStringLiteral("\\")); }), err::InvalidProcedureCall);
    EXPECT_EQ(ErrorDe([&] { g.SaveToFile(ruta, 9, 0); }), err::InvalidProcedureCall);

    // Fewer cells than columns, no final line end, a text in a number column.
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("7|corto\nx|y|z");
    }
    // A load that is not exact pads short lines with Empty, accepts a last line without a line
    // end, and keeps a text in a number column as text. A number read from text arrives as a
    // 64-bit integer, hence 7LL.
    g.LoadFromFile(ruta);
    ASSERT_EQ(g.DataRowCount(), 2);
    EXPECT_EQ(g.CellAt(1, 1).Value(), Variant(7LL));
    EXPECT_TRUE(g.CellAt(1, 3).Value().IsEmpty());
    EXPECT_EQ(g.CellAt(2, 1).Value(), Variant("x"));
    EXPECT_EQ(g.CellAt(2, 3).Value(), Variant("z"));
}

// An exact load takes only lines of one cell per column, each of its
// column's type, and names the first line that is not.
TEST_F(Archivos, CargaExactaRechazaLineasQueNoCorresponden) {
    Llenar();
    const QString ruta = carpeta.Ruta(QStringLiteral("exacto.txt"));
    // Descriptions count lines from 1 and give the number of cells on the line; an empty line
    // still has one cell. The bad third line of the last case has no line end and is still
    // checked.
    const struct {
        const char* texto;
        const char* descripcion;
    } casos[] = {
        {"1|a|2|09/03/2024|Verdadero|3\r\n7|corto\r\n", "La línea 2 del archivo tiene 2 campos y debe tener 6."},
        {"\r\n", "La línea 1 del archivo tiene 1 campo y debe tener 6."},
        {"1|a|2|09/03/2024|Verdadero|3\r\n1|a|2|09/03/2024|Verdadero|3\r\nx|b|2|09/03/2024|Verdadero|3",
         "La línea 3 del archivo tiene en la columna \"Código\" el valor \"x\", que no es válido para esa columna."},
    };
    for (const auto& c : casos) {
        {
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.texto);
        }
        try {
            g.LoadFromFile(ruta, grid::FileFormat::Text, QStringLiteral("|"), true);
            ADD_FAILURE() << c.texto;
        } catch (const com::Error& e) {
            EXPECT_EQ(e.Number(), err::BadFileFormat);
            EXPECT_EQ(e.Description(), QString::fromUtf8(c.descripcion));
        }
        // After each failure the grid still holds what Llenar put there.
        EXPECT_EQ(g.DataRowCount(), 4);  // untouched
        EXPECT_EQ(g.CellAt(1, 2).Value(), Variant("A|B"));
    }
    // SaveToFile with only a path writes text that the exact load with "|" accepts, with the
    // escaped separator and the negative currency intact.
    g.SaveToFile(ruta);
    grid::Grilla otra;
    prueba::DefinirColumnas(otra);
    otra.LoadFromFile(ruta, grid::FileFormat::Text, QStringLiteral("|"), true);
    ASSERT_EQ(otra.DataRowCount(), 4);  // what the grid saves loads back exactly
    EXPECT_EQ(otra.Array().Value(0, 1), Variant("A|B"));
    EXPECT_EQ(otra.Array().Value(1, 2), Variant(-0.01));
}

TEST_F(Archivos, PlanillaConEncabezadosYCeldasTipadas) {
    Llenar();
    const QString ruta = carpeta.Ruta(QStringLiteral("libroiva.xls"));
    // A name ending in .xls still produces a zip in the .xlsx format.
    g.ExportSpreadsheet(ruta);
    ASSERT_TRUE(QFile::exists(ruta));
    EXPECT_TRUE(Leer(ruta).startsWith("PK"));  // a zip: an .xlsx workbook

    const QString textos = QString::fromUtf8(Descomprimir(ruta, QStringLiteral("xl/sharedStrings.xml")));
    for (const char* t : {"Código", "Nombre", "Importe", "Fecha", "Activo", "A|B"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(textos.contains(QStringLiteral("Tasa")));  // the hidden column is left out

    // Cells by reference: type attribute and value.
    QMap<QString, QPair<QString, QString>> celdas;
    QXmlStreamReader xml(Descomprimir(ruta, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref, tipo;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
            ref = xml.attributes().value(QLatin1String("r")).toString();
            tipo = xml.attributes().value(QLatin1String("t")).toString();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("v")) {
            celdas[ref] = {tipo, xml.readElementText()};
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Row 1 holds captions, so Llenar's first row is row 2. Numbers have no type attribute and use
    // a dot whatever the process separator, dates are stored as their serial, booleans as type b
    // with 1, and texts as shared strings.
    EXPECT_EQ(celdas.value(QStringLiteral("A1")).first, QStringLiteral("s"));    // caption: text
    EXPECT_EQ(celdas.value(QStringLiteral("C2")), qMakePair(QString(), QStringLiteral("1234.56")));  // currency: number
    EXPECT_EQ(celdas.value(QStringLiteral("A2")), qMakePair(QString(), QStringLiteral("1")));
    EXPECT_EQ(celdas.value(QStringLiteral("D2")).second.toDouble(), com::DateTime(QDate(2024, 3, 9)).Serial());
    EXPECT_EQ(celdas.value(QStringLiteral("E2")), qMakePair(QStringLiteral("b"), QStringLiteral("1")));
    EXPECT_EQ(celdas.value(QStringLiteral("B2")).first, QStringLiteral("s"));
    // F2 is absent because the hidden sixth column leaves only columns A to E. C4 is the Empty
    // importe of the third data row.
    EXPECT_FALSE(celdas.contains(QStringLiteral("F2")));
    EXPECT_FALSE(celdas.contains(QStringLiteral("C4")));  // empty cells stay blank

    // Exporting into a folder that does not exist raises PathNotFound, as saving text does.
    EXPECT_EQ(ErrorDe([&] { g.ExportSpreadsheet(carpeta.Ruta(QStringLiteral("no/hay.xls"))); }), err::PathNotFound);
}
