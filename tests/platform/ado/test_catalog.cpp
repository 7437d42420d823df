// The schema catalogue and compaction.
#include "ado/catalog.h"
#include "ado/recordset.h"
#include "base_prueba.h"
#include "com/errors.h"

#include <QFileInfo>

using prueba::BaseDePrueba;

// The test appends a column through a catalogue that opens a second connection from cn's
// connection text. It then checks that both that catalogue and a fresh one refuse a repeat
// whatever the letter case. Last, it checks that cn sees the new column at the end of the row,
// with its size of 15 enforced.
TEST_F(BaseDePrueba, CatalogoAgregaColumnasAlFinalYRechazaRepetidas) {
    adox::Catalog cat;
    cat.SetActiveConnection(cn->ConnectionString());  // a second connection beside cn
    try {
        // Looking up a missing table throws ItemNotFound with source "ADOX.Tables"; FAIL is
        // reached only if nothing is thrown.
        cat.Tables()("tpo_documento");
        FAIL();
    } catch (const com::Error& e) {
        EXPECT_EQ(e.Number(), com::err::ItemNotFound);
        EXPECT_EQ(e.Source(), QStringLiteral("ADOX.Tables"));
    }
    adox::Column col;
    col.SetName(QStringLiteral("nroagenteret"));
    col.SetType(ado::adVarWChar);
    col.SetDefinedSize(15);
    col.SetAttributes(ado::adColFixed);
    col.SetParentCatalog(&cat);
    cat.Tables()("proveedores").Columns().Append(col);
    // The property is set on the column read back from the table after Append, not on col.
    cat.Tables()("proveedores").Columns()("nroagenteret").Properties()("Jet OLEDB:Allow Zero Length").SetValue(true);
    try {
        // The table name differs only in case from "proveedores" above and col is the very object
        // already appended, so the repeat is caught on this catalogue's side.
        cat.Tables()("Proveedores").Columns().Append(col);
        FAIL();
    } catch (const com::Error& e) {
        EXPECT_EQ(e.Number(), com::err::DB_E_DUPLICATECOLUMNID);
    }
    // A fresh catalogue sees the column too (the error comes from the engine then).
    adox::Catalog otro;
    otro.SetActiveConnection(cn->ConnectionString());
    try {
        // This catalogue has not seen the earlier Append, and the column name differs in case, yet
        // the engine still reports DB_E_DUPLICATECOLUMNID.
        otro.Tables()("Proveedores").Columns().Append(QStringLiteral("NROAGENTERET"), ado::adVarWChar, 15);
        FAIL();
    } catch (const com::Error& e) {
        EXPECT_EQ(e.Number(), com::err::DB_E_DUPLICATECOLUMNID);
    }
    otro.Tables()("FacturasCompras").Columns().Append(QStringLiteral("NroDespachoImportacion"), ado::adWChar);

    // The company connection sees the new columns at the end, width enforced.
    cn->Execute(QStringLiteral("INSERT INTO Proveedores VALUES (20,'Agente','20111111112',1,4,'')"));
    // Six values fill the five earlier columns plus nroagenteret; the empty text shows as nothing
    // after the last '|'.
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM Proveedores WHERE idproveedor=20")), QStringLiteral("20|Agente|20111111112|1|4|"));
    // Sixteen characters, one over the defined size of 15.
    EXPECT_THROW(cn->Execute(QStringLiteral("UPDATE Proveedores SET nroagenteret='1234567890123456' WHERE idproveedor=20")),
                 com::Error);
    // cat still reports six columns for Proveedores: the five filled above besides nroagenteret,
    // plus the new one.
    EXPECT_EQ(cat.Tables()("Proveedores").Columns().Count(), 6);
}

// A catalogue on a connection already open works through it, with no open
// of its own: what it appends, that connection sees at once, also inside its
// transaction, which undoes it.
TEST_F(BaseDePrueba, CatalogoSobreUnaConexionAbierta) {
    {
        adox::Catalog cat;
        cat.SetActiveConnection(*cn);
        // The catalogue uses cn itself, compared by address, not a copy opened from its text.
        EXPECT_EQ(&cat.ActiveConnection(), cn.get());
        cat.Tables()("Proveedores").Columns().Append(QStringLiteral("nroagenteret"), ado::adVarWChar, 15);
        EXPECT_EQ(prueba::Columnas(*cn, QStringLiteral("Proveedores")).last(), QStringLiteral("nroagenteret"));
        // A column appended after BeginTrans is part of cn's transaction, so it is visible at once
        // and undone by the rollback.
        cn->BeginTrans();
        cat.Tables()("Provincias").Columns().Append(QStringLiteral("codigo"), ado::adSmallInt);
        EXPECT_EQ(prueba::Columnas(*cn, QStringLiteral("Provincias")).last(), QStringLiteral("codigo"));
        cn->RollbackTrans();
    }
    // The catalogue gone, the connection stays open and its own.
    EXPECT_EQ(cn->State(), ado::adStateOpen);
    // Two columns after the rollback shows that "codigo" is gone.
    EXPECT_EQ(prueba::Columnas(*cn, QStringLiteral("Provincias")).size(), 2);

    adox::Catalog cat;
    ado::Connection cerrada;
    try {
        // A connection never opened is refused when it is set, not later on use.
        cat.SetActiveConnection(cerrada);
        FAIL();
    } catch (const com::Error& e) {
        EXPECT_EQ(e.Number(), com::err::ConnectionInvalid);
    }
    {
        auto otra = prueba::AbrirBase(ruta);
        // otra is destroyed at the end of this block; the catalogue does not keep it alive, so the
        // next Tables() fails with ConnectionInvalid.
        cat.SetActiveConnection(*otra);
    }
    try {
        cat.Tables();
        FAIL();
    } catch (const com::Error& e) {
        EXPECT_EQ(e.Number(), com::err::ConnectionInvalid);
    }
}

TEST_F(BaseDePrueba, CompactarDejaUnaCopiaMasChicaConLosMismosDatos) {
    // The loop inserts 1000 rows (CP 100 to 1099), and the DELETE then removes exactly those rows,
    // leaving freed pages for compaction to drop.
    for (int i = 100; i < 1100; ++i)
        cn->Execute(QStringLiteral("INSERT INTO [codigos postales] VALUES (%1,'Ciudad número %1','Provincia')").arg(i));
    cn->Execute(QStringLiteral("DELETE * FROM [codigos postales] WHERE CP>=100 AND CP<1100"));
    cn->Close();
    const QString copia = carpeta.Ruta(QStringLiteral("compacta.mdb"));
    ado::CompactDatabase(ruta, copia, QString());
    EXPECT_LT(QFileInfo(copia).size(), QFileInfo(ruta).size());
    auto c = prueba::AbrirBase(copia);
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT count(*) FROM [codigos postales]"), *c);
    // Only the two rows present before the loop survive in the copy.
    EXPECT_EQ(rs(0).Value().CLng(), 2);
    // Never over an existing file.
    EXPECT_THROW(ado::CompactDatabase(ruta, copia, QString()), com::Error);
}

TEST_F(BaseDePrueba, UnaColumnaAgregadaPorOtraConexionSeVeEnSelectAsterisco) {
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM Tasas WHERE IdTasa=1")), QStringLiteral("1|IVA 21|21"));  // schema read here
    {
        adox::Catalog cat;
        cat.SetActiveConnection(cn->ConnectionString());
        cat.Tables()(QStringLiteral("Tasas")).Columns().Append(QStringLiteral("Nueva"), ado::adVarWChar, 5);
    }
    ado::Recordset rs;
    // WHERE 1=0 returns no rows, yet its fields still list the columns: the three read before,
    // plus Nueva.
    rs.Open(QStringLiteral("SELECT * FROM Tasas WHERE 1=0"), *cn);
    EXPECT_EQ(rs.Fields().Count(), 4);
    EXPECT_EQ(rs(3).Name(), QStringLiteral("Nueva"));
    // The existing row reads NULL for the column added after it.
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM Tasas WHERE IdTasa=1")), QStringLiteral("1|IVA 21|21|NULL"));
}
