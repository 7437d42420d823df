// Recordsets: navigation, fields by name and position, Null against "",
// GetRows, disconnection, and the in-place updates.
#include "ado/recordset.h"
#include "base_prueba.h"
#include "com/errors.h"

#include <functional>

using prueba::BaseDePrueba;


// Checks ado::Recordset against the fixture's connection cn and seeded rows: each test opens a
// recordset with a chosen cursor location, cursor type and lock, then asserts what navigation,
// field lookup, Null handling, GetRows, disconnection and updates give. Failures are checked by
// number, with prueba::NumeroDeError running a lambda and yielding the com::err code it raised.
// Filas reads the database afresh, so it shows what an Update actually wrote. Cursor location has
// to be set before Open, because it decides whether rows are held in memory or read as the cursor
// moves.
TEST_F(BaseDePrueba, NavegacionYCampos) {
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(QStringLiteral("SELECT FacturasCompras.*,razonsocial FROM Proveedores INNER JOIN FacturasCompras ON "
                           "Proveedores.IdProveedor = FacturasCompras.IdProveedor ORDER BY IdFacturaCompra"),
            *cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    // The client location holds every row, so the count is known here although the cursor type
    // asked for is forward-only.
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_FALSE(rs.Bof());
    EXPECT_EQ(rs(0).Value().CLng(), 1);  // the id is field 0
    // Lookup by name ignores case: "RAZONSOCIAL" finds the column selected as razonsocial.
    EXPECT_EQ(rs("RAZONSOCIAL").Value().ToText(), QStringLiteral("Zárate SRL"));
    // A qualified name finds a column that came in through FacturasCompras.*.
    EXPECT_EQ(rs("FacturasCompras.Periodo").Value().ToText(), QStringLiteral("03-2024"));
    EXPECT_EQ(rs("Fecha").Value().Type(), com::VarType::Date);
    EXPECT_EQ(rs("Fecha").Type(), ado::adDate);
    EXPECT_EQ(rs("ImpuestoInterno").Type(), ado::adDouble);
    // Voucher numbers such as A000100000001 are 13 characters, matching the declared size reported
    // here.
    EXPECT_EQ(rs("NroComprobante").DefinedSize(), 13);
    EXPECT_EQ(prueba::NumeroDeError([&] { rs("NoEsta"); }), com::err::ItemNotFound);
    EXPECT_EQ(prueba::NumeroDeError([&] { rs(99); }), com::err::ItemNotFound);
    // MoveLast, and MoveFirst later on, work because the client cursor holds all rows, despite
    // adOpenForwardOnly.
    rs.MoveLast();
    EXPECT_EQ(rs(0).Value().CLng(), 3);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    // Past the end, reading a value raises NoCurrentRecord rather than giving Null, and so does
    // moving further.
    EXPECT_EQ(prueba::NumeroDeError([&] { rs(0).Value(); }), com::err::NoCurrentRecord);
    EXPECT_EQ(prueba::NumeroDeError([&] { rs.MoveNext(); }), com::err::NoCurrentRecord);
    rs.MoveFirst();
    EXPECT_EQ(rs(0).Value().CLng(), 1);
    rs.Close();
    // After Close even Eof throws, so any state query needs an open recordset.
    EXPECT_EQ(prueba::NumeroDeError([&] { rs.Eof(); }), com::err::ObjectClosed);
}

TEST_F(BaseDePrueba, VacioEsBofYEofYMoveFirstDa3021) {
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM Tasas WHERE IdTasa=99"), *cn, ado::adOpenStatic);
    EXPECT_TRUE(rs.Bof() && rs.Eof());
    EXPECT_EQ(rs.RecordCount(), 0);
    // An empty set refuses MoveFirst and GetRows, yet its field list and names by position stay
    // readable.
    EXPECT_EQ(prueba::NumeroDeError([&] { rs.MoveFirst(); }), com::err::NoCurrentRecord);
    EXPECT_EQ(prueba::NumeroDeError([&] { rs.GetRows(); }), com::err::NoCurrentRecord);
    EXPECT_EQ(rs.Fields().Count(), 3);
    EXPECT_EQ(rs(1).Name(), QStringLiteral("Descripcion"));
}

TEST_F(BaseDePrueba, NullNoEsTextoVacio) {
    // Row 10 stores an empty CUIT; row 11 leaves it unset, so it is Null.
    cn->Execute(QStringLiteral("INSERT INTO Proveedores VALUES (10,'Con vacío','',1,4)"));
    cn->Execute(QStringLiteral("INSERT INTO Proveedores (idproveedor,razonsocial) VALUES (11,'Sin CUIT')"));
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT CUIT FROM Proveedores WHERE idproveedor>=10 ORDER BY idproveedor"), *cn);
    EXPECT_TRUE(rs(0).Value().IsText());
    // Both rows read as empty text through ToText; only IsText against IsNull tells them apart, as
    // the two SQL filters below do.
    EXPECT_EQ(rs(0).Value().ToText(), QString());
    rs.MoveNext();
    EXPECT_TRUE(rs(0).Value().IsNull());
    EXPECT_EQ(rs(0).Value().ToText(), QString());
    EXPECT_EQ(Filas(QStringLiteral("SELECT idproveedor FROM Proveedores WHERE CUIT='' ")), QStringLiteral("10"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT idproveedor FROM Proveedores WHERE isnull(CUIT)")), QStringLiteral("11"));
}

TEST_F(BaseDePrueba, GetRowsDesdeLaFilaActualComoCampoPorFila) {
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT idcuenta, idtasa FROM cuentasimputacion ORDER BY idcuenta"), *cn);
    // Skipping the first row makes GetRows return only the rows from the second on, as an array
    // indexed (field, row).
    rs.MoveNext();
    const com::Variant filas = rs.GetRows();
    ASSERT_TRUE(filas.IsArray());
    const auto& m = *filas.Array();
    EXPECT_EQ(m.UBound(1), 1);  // fields 0..1
    EXPECT_EQ(m.UBound(2), 1);  // rows 0..1 (from the second row on)
    EXPECT_EQ(m(0, 0).ToText(), QStringLiteral("41"));
    EXPECT_EQ(m(0, 1).ToText(), QStringLiteral("9"));
    EXPECT_EQ(m(1, 1).CLng(), 2);
    EXPECT_TRUE(rs.Eof());
}

TEST_F(BaseDePrueba, DesconectadoSigueLeyendoConLaConexionCerrada) {
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(QStringLiteral("SELECT nombre FROM provincias ORDER BY nombre"), *cn, ado::adOpenStatic, ado::adLockOptimistic);
    // Disconnecting before the close lets the client copy keep serving rows, but writes are then
    // refused even though the lock is optimistic.
    rs.SetActiveConnection(nullptr);
    cn->Close();
    EXPECT_EQ(rs(0).Value().ToText(), QStringLiteral("Buenos Aires"));
    rs.MoveNext();
    EXPECT_EQ(rs(0).Value().ToText(), QStringLiteral("Córdoba"));
    EXPECT_EQ(prueba::NumeroDeError([&] { rs(0).SetValue(QStringLiteral("x")); }), com::err::NotSupported);
}

TEST_F(BaseDePrueba, ActualizacionEnElLugarYAlta) {
    // The folio counter: read, add, write back.
    {
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM empresas WHERE idEmpresa=1"), *cn, ado::adOpenDynamic, ado::adLockOptimistic);
        // Read, add 5 and write back; Filas then reads 17, so the fixture value was 12.
        rs("ultFolioVtas").SetValue(rs("ultFolioVtas").Value().CLng() + 5);
        rs.Update();
        rs.Close();
    }
    EXPECT_EQ(Filas(QStringLiteral("SELECT UltFolioVtas FROM Empresas WHERE IdEmpresa=1")), QStringLiteral("17"));

    // A monthly total that is missing is added; untouched amounts read 0.
    {
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM MontosTotales WHERE mes=4 AND año=2024 AND TipoComprobante='COM'"), *cn,
                ado::adOpenDynamic, ado::adLockOptimistic);
        ASSERT_TRUE(rs.Eof());
        // AddNew on an empty dynamic, optimistic set starts a new row; fields left unset take
        // their defaults.
        rs.AddNew();
        rs("año").SetValue(2024);
        rs("Mes").SetValue(4);
        rs("TipoComprobante").SetValue(QStringLiteral("COM"));
        // Field 4 is set by position, as text with a decimal comma, and Filas reads the same text
        // back.
        rs.Fields(4).SetValue(QStringLiteral("123,45"));
        rs.Update();
        // After Update the new row stays current, so its generated id and the count of one are
        // visible at once.
        EXPECT_GT(rs(0).Value().CLng(), 1);  // the autonumber came back
        EXPECT_EQ(rs.RecordCount(), 1);
    }
    EXPECT_EQ(Filas(QStringLiteral("SELECT Mes,año,TipoComprobante,Neto,Exento FROM MontosTotales WHERE mes=4")),
              QStringLiteral("4|2024|COM|123,45|0"));

    // A read-only recordset refuses changes.
    ado::Recordset solo;
    // Opening with no cursor or lock arguments gives a read-only recordset, so writing and adding
    // both raise NotSupported.
    solo.Open(QStringLiteral("SELECT * FROM Tasas"), *cn);
    EXPECT_EQ(prueba::NumeroDeError([&] { solo(1).SetValue(QStringLiteral("x")); }), com::err::NotSupported);
    EXPECT_EQ(prueba::NumeroDeError([&] { solo.AddNew(); }), com::err::NotSupported);
    // A join cannot be updated in place either.
    ado::Recordset junta;
    junta.Open(QStringLiteral("SELECT razonsocial, nombre FROM Proveedores INNER JOIN Provincias ON "
                              "Proveedores.idprovincia=Provincias.idprovincia"),
               *cn, ado::adOpenDynamic, ado::adLockOptimistic);
    // The join was opened dynamic and optimistic, yet writing one of its fields is still refused.
    EXPECT_EQ(prueba::NumeroDeError([&] { junta(0).SetValue(QStringLiteral("x")); }), com::err::NotSupported);
}

TEST_F(BaseDePrueba, ExecuteDeConsultaYTablaComoOrigen) {
    // Execute of a SELECT returns an already open recordset on its first row.
    ado::Recordset rs = cn->Execute(QStringLiteral("SELECT count(*) FROM Tasas"));
    EXPECT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs(0).Value().CLng(), 2);
    ado::Recordset tabla;
    // With adCmdTable the text is a table name, not SQL, and the whole table is read.
    tabla.Open(QStringLiteral("Tasas"), *cn, ado::adOpenStatic, ado::adLockReadOnly, ado::adCmdTable);
    EXPECT_EQ(tabla.RecordCount(), 2);
    ado::Recordset vacio;
    // Empty command text fails in Open itself with DB_E_ERRORSINCOMMAND.
    EXPECT_EQ(prueba::NumeroDeError([&] { vacio.Open(QString(), *cn); }), com::err::DB_E_ERRORSINCOMMAND);
}

TEST_F(BaseDePrueba, ElArregloDeGetRowsYElRecordsetNoSeVenLosCambios) {
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM empresas ORDER BY IdEmpresa"), *cn, ado::adOpenDynamic, ado::adLockOptimistic);
    // GetRows over the whole set leaves it at Eof, hence the MoveFirst before reading fields
    // again.
    com::Variant filas = rs.GetRows();
    auto& m = *filas.Array();
    // Set(field, row) changes field 1 of row 0 in the array only; the recordset keeps its own
    // value.
    m.Set(1, 0, QStringLiteral("Cambiada en el arreglo"));
    rs.MoveFirst();
    EXPECT_EQ(rs("RazonSocial").Value().ToText(), QStringLiteral("Acme SA"));
    rs("RazonSocial").SetValue(QStringLiteral("Acme Nueva"));
    rs.Update();
    EXPECT_EQ(m(1, 0).ToText(), QStringLiteral("Cambiada en el arreglo"));
    EXPECT_EQ(m(1, 1).ToText(), QStringLiteral("Beta SRL"));
    EXPECT_EQ(rs("RazonSocial").Value().ToText(), QStringLiteral("Acme Nueva"));
    // Field 5 and row 2 are out of range (the fixture has two companies here), so both lookups
    // throw com::Error.
    EXPECT_THROW(m(5, 0), com::Error);
    EXPECT_THROW(m(0, 2), com::Error);
}

// A selected "tabla.campo" is found by "campo" whatever name the database
// gives the column; a plain name that another field bears stays that field's.
TEST_F(BaseDePrueba, CampoCalificadoSeEncuentraPorSuNombre) {
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    // The first column is an unnamed aggregate and the second a qualified one; both lookups below
    // must land on position 1.
    rs.Open(QStringLiteral("SELECT Sum(ImportesCompras.Importe), ImportesCompras.IdFacturaCompra FROM ImportesCompras INNER JOIN "
                           "(FacturasCompras INNER JOIN Proveedores ON FacturasCompras.IdProveedor = Proveedores.IdProveedor) "
                           "ON ImportesCompras.IdFacturaCompra = FacturasCompras.IdFacturaCompra "
                           "WHERE cdate(FacturasCompras.Periodo) BETWEEN #2024/01/01# AND #2024/12/01# "
                           "GROUP BY ImportesCompras.IdFacturaCompra, ImportesCompras.TipoImporte"),
            *cn, ado::adOpenStatic);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs("IdFacturaCompra").Value().CLng(), rs(1).Value().CLng());
    EXPECT_EQ(rs("ImportesCompras.IdFacturaCompra").Value().CLng(), rs(1).Value().CLng());
}

// A server-side forward-only cursor gives the rows and values of a
// client-side recordset of the same text, reading them as it moves: it holds
// no count, moves only forward, keeps its connection, and is BOF and EOF at
// once only without rows.
TEST_F(BaseDePrueba, CursorDelServidorSoloHaciaAdelante) {
    const QString sql = QStringLiteral(
        "SELECT FacturasCompras.*,razonsocial FROM Proveedores INNER JOIN FacturasCompras ON "
        "Proveedores.IdProveedor = FacturasCompras.IdProveedor ORDER BY IdFacturaCompra");
    ado::Recordset cliente;
    cliente.SetCursorLocation(ado::adUseClient);
    cliente.Open(sql, *cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseServer);
    rs.Open(sql, *cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    // A server-side cursor reads rows as it moves, so it reports -1 for both count and position.
    EXPECT_EQ(rs.RecordCount(), -1);
    EXPECT_EQ(rs.AbsolutePosition(), -1);
    EXPECT_FALSE(rs.Bof());
    EXPECT_TRUE(rs.IsConnected());
    ASSERT_EQ(rs.Fields().Count(), cliente.Fields().Count());
    EXPECT_EQ(rs("Fecha").Type(), ado::adDate);
    EXPECT_EQ(rs("FacturasCompras.Periodo").Value().ToText(), QStringLiteral("03-2024"));
    int filas = 0;
    for (; !rs.Eof(); rs.MoveNext(), cliente.MoveNext(), ++filas) {
        ASSERT_FALSE(cliente.Eof());
        for (int i = 0; i < rs.Fields().Count(); ++i) {
            SCOPED_TRACE(testing::Message() << "fila " << filas << ", campo " << rs(i).Name().toStdString());
            EXPECT_EQ(rs(i).Name(), cliente(i).Name());
            const com::Variant esperado = cliente(i).Value();
            const com::Variant leido = rs(i).Value();
            EXPECT_EQ(leido.Type(), esperado.Type());
            EXPECT_TRUE(leido.IsNull() ? esperado.IsNull() : leido == esperado);
        }
        if (filas == 0) {
            // On the first row, each lambda tries something this cursor refuses: moving back or to
            // the end, disconnecting, writing, adding; every one must raise NotSupported.
            for (const auto& moverAtras : std::vector<std::function<void()>>{
                     [&] { rs.MoveFirst(); }, [&] { rs.MovePrevious(); }, [&] { rs.MoveLast(); }, [&] { rs.Move(-1); },
                     [&] { rs.SetActiveConnection(nullptr); }, [&] { rs(0).SetValue(com::Variant(7)); }, [&] { rs.AddNew(); }})
                EXPECT_EQ(prueba::NumeroDeError(moverAtras), com::err::NotSupported);
        }
    }
    EXPECT_EQ(filas, 3);
    EXPECT_TRUE(cliente.Eof());
    // Bof stays false after running to the end because the set had rows.
    EXPECT_FALSE(rs.Bof());
    EXPECT_EQ(prueba::NumeroDeError([&] { rs(0).Value(); }), com::err::NoCurrentRecord);
    EXPECT_EQ(prueba::NumeroDeError([&] { rs.MoveNext(); }), com::err::NoCurrentRecord);
    // Move(1) past the end fails like MoveNext.
    EXPECT_EQ(prueba::NumeroDeError([&] { rs.Move(1); }), com::err::NoCurrentRecord);

    // GetRows takes the rest, from the current row on.
    rs.Close();
    // Reopened so GetRows starts from the second row: two rows remain, the first with id 2.
    rs.Open(sql, *cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    rs.MoveNext();
    const com::Variant resto = rs.GetRows();
    EXPECT_TRUE(rs.Eof());
    ASSERT_TRUE(resto.Array());
    EXPECT_EQ(resto.Array()->Size(2), 2);
    EXPECT_EQ((*resto.Array())(0, 0).CLng(), 2);

    ado::Recordset vacio;
    vacio.SetCursorLocation(ado::adUseServer);
    // Even a server cursor on an empty result is BOF and EOF together and still exposes field
    // names.
    vacio.Open(QStringLiteral("SELECT * FROM Tasas WHERE IdTasa=99"), *cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    EXPECT_TRUE(vacio.Bof() && vacio.Eof());
    EXPECT_EQ(vacio(1).Name(), QStringLiteral("Descripcion"));

    // Without the caller asking for the server, forward-only is read whole.
    ado::Recordset porDefecto;
    porDefecto.Open(sql, *cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    EXPECT_EQ(porDefecto.RecordCount(), 3);
}
