// Connections: opening with the installation's password, the errors of a bad
// open, the connection text read back, two connections to one file, transactions.
#include "ado/catalog.h"
#include "ado/connection.h"
#include "ado/fallos.h"
#include "ado/motor.h"
#include "ado/recordset.h"
#include "base_prueba.h"
#include "com/errors.h"
#include "support/error_de.h"
#include "support/sinescritura.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <memory>
#include <optional>
#include <string>

using prueba::BaseDePrueba;
using prueba::Carpeta;

namespace {

class ConClave : public BaseDePrueba {
protected:
    QString Clave() const override { return QStringLiteral("s3cr3t;\"x"); }
};

}  // namespace

TEST_F(ConClave, AbreConLaClaveYNoSinElla) {
    cn->Close();
    EXPECT_EQ(prueba::AbrirBase(ruta, Clave())->State(), ado::adStateOpen);

    const com::Error sinClave = prueba::ErrorDe([&] { prueba::AbrirBase(ruta); }).value();
    EXPECT_EQ(sinClave.Number(), com::err::DB_SEC_E_AUTH_FAILED);
    const com::Error otraClave = prueba::ErrorDe([&] { prueba::AbrirBase(ruta, QStringLiteral("otra")); }).value();
    EXPECT_EQ(otraClave.Number(), com::err::DB_SEC_E_AUTH_FAILED);
    EXPECT_FALSE(otraClave.Description().contains(QStringLiteral("otra")));
    EXPECT_FALSE(otraClave.Description().contains(Clave()));

    // Encrypted on disk: nothing readable without the key.
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
    EXPECT_FALSE(bytes.contains("Zárate"));
}

TEST_F(ConClave, ElTextoDeConexionAbreOtraConexionConLaMismaClave) {
    const QString texto = cn->ConnectionString();
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Provider=Microsoft.JET.OLEDB.4.0;"), Qt::CaseInsensitive));
    ado::Connection otra;
    otra.Open(texto);
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT count(*) FROM Proveedores"), otra);
    EXPECT_EQ(rs(0).Value().CLng(), 5);
    // A second connection to the same file works beside the first.
    cn->Execute(QStringLiteral("INSERT INTO Provincias VALUES (3,'Salta')"));
    ado::Recordset rs2;
    rs2.Open(QStringLiteral("SELECT nombre FROM Provincias WHERE idprovincia=3"), otra);
    EXPECT_EQ(rs2(0).Value().ToText(), QStringLiteral("Salta"));
}

// A file tried on a connection of its own is handed over whole, password
// included, to a connection that others hold: the same object, now open on
// it; the first one is left closed.
TEST_F(ConClave, OtraConexionTomaElArchivoAbiertoConTodoLoSuyo) {
    ado::Connection prueba;
    prueba.Properties()(QLatin1String(ado::kPasswordProperty)).SetValue(Clave());
    prueba.SetCommandTimeout(15);
    prueba.Open(ruta);
    ado::Connection compartida;
    compartida.Properties()(QLatin1String(ado::kPasswordProperty)).SetValue(QStringLiteral("de antes"));
    const ado::ConnectionRef ref(compartida);
    compartida.TakeOver(prueba);
    EXPECT_EQ(prueba.State(), ado::adStateClosed);
    EXPECT_EQ(ref.get(), &compartida);
    EXPECT_EQ(compartida.State(), ado::adStateOpen);
    EXPECT_EQ(compartida.CommandTimeout(), 15);
    EXPECT_EQ(prueba::Filas(compartida, QStringLiteral("SELECT nombre FROM Provincias WHERE idprovincia=1")), QStringLiteral("Córdoba"));
    // Its text opens the file under the password it was opened with.
    ado::Connection otra;
    otra.Open(compartida.ConnectionString());
    EXPECT_EQ(otra.State(), ado::adStateOpen);

    // Only a closed connection takes a file, and only from an open one.
    ado::Connection cerrada;
    EXPECT_EQ(prueba::ErrorDe([&] { compartida.TakeOver(otra); }).value().Number(), com::err::ObjectOpen);
    EXPECT_EQ(otra.State(), ado::adStateOpen);
    EXPECT_EQ(prueba::ErrorDe([&] { cerrada.TakeOver(prueba); }).value().Number(), com::err::ConnectionInvalid);
    compartida.Close();
    EXPECT_EQ(prueba::Filas(otra, QStringLiteral("SELECT count(*) FROM Provincias")), QStringLiteral("2"));
}

// Columns and tables looked up in the schema the engine holds, names without
// regard to case.
TEST_F(BaseDePrueba, TipoDeclaradoDeUnaColumna) {
    struct Caso {
        const char* tabla;
        const char* columna;
        std::optional<QString> tipo;
    };
    const Caso casos[] = {
        {"FacturasCompras", "NroComprobante", QStringLiteral("TEXT(13)")},
        {"facturascompras", "NROCOMPROBANTE", QStringLiteral("TEXT(13)")},
        {"cuentasimputacion", "idtasa", QStringLiteral("SMALLINT")},
        {"Proveedores", "nroagenteret", std::nullopt},
        {"tpo_documento", "id", std::nullopt},
        {"Proveedores", "", QString()},
        {"tpo_documento", "", std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tabla) + "." + c.columna);
        const std::optional<QString> tipo = ado::DeclaredColumnType(*cn, QString::fromUtf8(c.tabla), QString::fromUtf8(c.columna));
        ASSERT_EQ(tipo.has_value(), c.tipo.has_value());
        if (tipo) EXPECT_EQ(tipo->toUpper(), *c.tipo);
    }
    cn->Close();
    EXPECT_EQ(prueba::ErrorDe([&] { ado::DeclaredColumnType(*cn, QStringLiteral("Proveedores")); }).value().Number(),
              com::err::ConnectionInvalid);
}

TEST(Conexion, UnaReferenciaSabeCuandoLaConexionYaNoEsta) {
    EXPECT_EQ(ado::ConnectionRef().get(), nullptr);
    auto cn = std::make_unique<ado::Connection>();
    const ado::ConnectionRef ref(*cn);
    const ado::ConnectionRef copia = ref;
    EXPECT_EQ(ref.get(), cn.get());
    cn.reset();
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(copia.get(), nullptr);
}

TEST(Conexion, ErroresAlAbrir) {
    Carpeta carpeta;
    // Missing file.
    const com::Error falta = prueba::ErrorDe([&] { prueba::AbrirBase(carpeta.Ruta(QStringLiteral("no.mdb"))); }).value();
    EXPECT_EQ(falta.Number(), com::err::E_FAIL);
    EXPECT_TRUE(falta.Description().contains(QStringLiteral("no.mdb")));
    // Not a database.
    QFile basura(carpeta.Ruta(QStringLiteral("basura.mdb")));
    ASSERT_TRUE(basura.open(QIODevice::WriteOnly));
    basura.write(QByteArray(4096, 'x'));
    basura.close();
    EXPECT_EQ(prueba::ErrorDe([&] { prueba::AbrirBase(basura.fileName()); }).value().Number(), com::err::DB_SEC_E_AUTH_FAILED);
    // Unknown provider.
    ado::Connection cn;
    cn.SetProvider(QStringLiteral("SQLOLEDB.1"));
    cn.SetConnectionString(carpeta.Ruta(QStringLiteral("x.mdb")));
    EXPECT_EQ(prueba::ErrorDe([&] { cn.Open(); }).value().Number(), com::err::ProviderNotFound);
    // A closed connection cannot run statements nor be closed again.
    ado::Connection cerrada;
    EXPECT_EQ(prueba::ErrorDe([&] { cerrada.Execute(QStringLiteral("SELECT 1")); }).value().Number(), com::err::ConnectionInvalid);
    EXPECT_EQ(prueba::ErrorDe([&] { cerrada.Close(); }).value().Number(), com::err::ObjectClosed);
}

TEST_F(BaseDePrueba, ArchivoBloqueadoDaSuPropioError) {
    auto otra = prueba::AbrirBase(ruta);
    otra->SetCommandTimeout(1);
    cn->BeginTrans();
    cn->Execute(QStringLiteral("UPDATE Provincias SET nombre='X' WHERE idprovincia=1"));
    const com::Error e = prueba::ErrorDe([&] { otra->Execute(QStringLiteral("UPDATE Provincias SET nombre='Y' WHERE idprovincia=2")); }).value();
    EXPECT_EQ(e.Number(), com::err::E_FAIL);
    EXPECT_TRUE(e.Description().contains(QStringLiteral("bloqueado")));
    cn->RollbackTrans();
}

// A refused write says what refused it, though the number is one for all.
TEST_F(BaseDePrueba, LaCausaDeUnaEscrituraRechazada) {
    auto otra = prueba::AbrirBase(ruta);
    otra->SetCommandTimeout(0);
    const auto causa = [&](ado::Connection& c, const char* sql) {
        const std::optional<com::Error> e = prueba::ErrorDe([&] { c.Execute(QString::fromUtf8(sql)); });
        EXPECT_TRUE(e.has_value()) << sql;
        return e ? ado::CausaDe(*e) : ado::CausaDeFallo::Otra;
    };
    const struct {
        const char* sql;
        ado::CausaDeFallo causa;
    } casos[] = {
        {"INSERT INTO Tasas (Descripcion,Alicuota) VALUES ('iva 21',21)", ado::CausaDeFallo::Duplicado},
        {"INSERT INTO Provincias VALUES (1,'Otra')", ado::CausaDeFallo::Duplicado},
        {"DELETE FROM cuentasimputacion WHERE idcuenta = '41'", ado::CausaDeFallo::Relacion},
        {"INSERT INTO Provincias VALUES (77,'Un nombre de provincia que no cabe en los cincuenta caracteres')", ado::CausaDeFallo::Otra},
        {"SELECT * FROM NoExiste", ado::CausaDeFallo::Otra},
    };
    for (const auto& c : casos) EXPECT_EQ(causa(*otra, c.sql), c.causa) << c.sql;

    // Another connection in the middle of a write: the lock, not the value.
    cn->BeginTrans();
    cn->Execute(QStringLiteral("UPDATE Provincias SET nombre = nombre WHERE 1 = 0"));
    EXPECT_EQ(causa(*otra, "INSERT INTO Tasas (Descripcion,Alicuota) VALUES ('IVA 19',19)"), ado::CausaDeFallo::Bloqueo);
    EXPECT_EQ(causa(*otra, "DELETE FROM cuentasimputacion WHERE idcuenta = '9'"), ado::CausaDeFallo::Bloqueo);
    // The file held is named.
    const auto bloqueo = prueba::ErrorDe([&] { otra->Execute(QStringLiteral("DELETE FROM Tasas WHERE 1 = 0")); });
    ASSERT_TRUE(bloqueo);
    EXPECT_TRUE(bloqueo->Description().endsWith(QStringLiteral("(%1).").arg(ruta))) << bloqueo->Description().toStdString();
    cn->RollbackTrans();
    otra->Execute(QStringLiteral("INSERT INTO Tasas (Descripcion,Alicuota) VALUES ('IVA 19',19)"));
    EXPECT_EQ(ado::CausaDe(com::Error(com::err::DuplicateKey, QStringLiteral("x"))), ado::CausaDeFallo::Otra);
}

TEST_F(BaseDePrueba, TransaccionDeshechaNoDejaNada) {
    EXPECT_EQ(cn->BeginTrans(), 1);
    cn->Execute(QStringLiteral("INSERT INTO FacturasCompras (IdComprobante,Fecha,NroComprobante,IdProveedor,ImpuestoInterno,Periodo) "
                               "VALUES (1,#2024/03/20#,'A000100000099',1,0,'03-2024')"));
    // Reads inside the transaction see the new row.
    EXPECT_EQ(Filas(QStringLiteral("SELECT count(*) FROM FacturasCompras")), QStringLiteral("4"));
    // Closing inside a transaction is refused.
    EXPECT_EQ(prueba::ErrorDe([&] { cn->Close(); }).value().Number(), com::err::InTransaction);
    cn->RollbackTrans();
    EXPECT_EQ(Filas(QStringLiteral("SELECT count(*) FROM FacturasCompras")), QStringLiteral("3"));
    EXPECT_EQ(prueba::ErrorDe([&] { cn->CommitTrans(); }).value().Number(), com::err::XACT_E_NOTRANSACTION);

    {
        ado::Transaccion t(*cn);
        cn->Execute(QStringLiteral("DELETE * FROM Empresas"));
    }  // not committed: rolled back
    EXPECT_EQ(Filas(QStringLiteral("SELECT count(*) FROM Empresas")), QStringLiteral("2"));
    {
        ado::Transaccion t(*cn);
        cn->Execute(QStringLiteral("DELETE * FROM Empresas WHERE IdEmpresa=2"));
        t.Commit();
    }
    EXPECT_EQ(Filas(QStringLiteral("SELECT count(*) FROM Empresas")), QStringLiteral("1"));
}

TEST_F(BaseDePrueba, RestriccionesDevuelvenEFail) {
    struct Caso {
        const char* jet;
        const char* dice;
    };
    const Caso casos[] = {
        {"DELETE * FROM cuentasimputacion WHERE idcuenta='41'", "relación"},
        {"UPDATE cuentasimputacion SET idcuenta='42' WHERE idcuenta='41'", "relación"},
        {"INSERT INTO Tasas (Descripcion,Alicuota) VALUES ('iva 21',21)", "duplicados"},
        {"INSERT INTO Provincias VALUES (1,'Otra')", "duplicados"},
        {"INSERT INTO ImportesCompras (Importe,IdImputacion,ValorIvaInscr,TipoImporte,IdFacturaCompra) VALUES (1,'999',0,'NG',1)",
         "relación"},
        {"UPDATE Proveedores SET CUIT='123456789012345' WHERE idproveedor=1", "CUIT"},
    };
    for (const Caso& c : casos) {
        const com::Error e = prueba::ErrorDe([&] { cn->Execute(QString::fromUtf8(c.jet)); }).value();
        EXPECT_EQ(e.Number(), com::err::E_FAIL) << c.jet;
        EXPECT_TRUE(e.Description().contains(QString::fromUtf8(c.dice))) << c.jet << " -> " << e.Description().toStdString();
    }
    // What the refused statements did not do.
    EXPECT_EQ(Filas(QStringLiteral("SELECT count(*) FROM cuentasimputacion WHERE idcuenta='41'")), QStringLiteral("1"));
    // An account that no amount row uses can go; a rate renamed to its own name is fine.
    cn->Execute(QStringLiteral("INSERT INTO cuentasimputacion VALUES ('77','Libre','Compra',1)"));
    cn->Execute(QStringLiteral("DELETE * FROM cuentasimputacion WHERE idcuenta='77'"));
    cn->Execute(QStringLiteral("UPDATE Tasas SET Descripcion='IVA 21' WHERE IdTasa=1"));
}

// A write that the machine refuses is told as its condition, naming the
// database file, whatever statement met it; the transaction leaves nothing.
// The engine's own limits stand in for the disk: a page count it may not
// pass (a full disk), a connection that may only read (a file that may not
// be written), and the file removed under the open database (its folder or
// drive gone).
TEST_F(BaseDePrueba, UnaEscrituraQueElEquipoRechazaDiceLaCondicionYNombraElArchivo) {
    sqlite3* db = cn->Database()->Handle();
    const auto pragma = [db](const char* texto) { ASSERT_EQ(sqlite3_exec(db, texto, nullptr, nullptr, nullptr), SQLITE_OK) << texto; };
    const struct {
        const char* condicion;
        std::function<void()> poner;
        std::int32_t numero;
        const char* motivo;
    } casos[] = {
        {"disco lleno", [&] { pragma("PRAGMA max_page_count=1"); }, com::err::DiskFull, "no queda espacio en el disco."},
        {"sólo lectura", [&] { pragma("PRAGMA query_only=1"); }, com::err::PermissionDenied, "no tiene permiso sobre ese archivo o carpeta."},
        {"archivo quitado", [&] { ASSERT_TRUE(QFile::remove(ruta)); }, com::err::PathNotFound,
         "la carpeta no existe o la unidad ya no está conectada."},
    };
    const QString antes = Filas(QStringLiteral("SELECT count(*) FROM Proveedores"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.condicion);
        c.poner();
        cn->BeginTrans();
        const auto e = prueba::ErrorDe([&] {
            for (int i = 10; i < 200; ++i)
                cn->Execute(QStringLiteral("INSERT INTO Proveedores VALUES (%1,'%2','20111111112',1,4)").arg(i).arg(QString(70, QLatin1Char('x'))));
        });
        cn->RollbackTrans();
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Number(), c.numero);
        EXPECT_EQ(e->Description(), QStringLiteral("No se pudo escribir '%1': %2").arg(ruta, QString::fromUtf8(c.motivo)));
        EXPECT_EQ(e->Source(), ado::detail::kEngineSource);
        EXPECT_EQ(Filas(QStringLiteral("SELECT count(*) FROM Proveedores")), antes);
        pragma("PRAGMA query_only=0");
        pragma("PRAGMA max_page_count=1073741823");
    }
}

// A folder that takes no new file stops a write at its journal: told as
// that folder's condition, naming the file and the folder, whatever the
// engine's last system error was; once the folder takes files the write goes.
TEST_F(BaseDePrueba, UnaCarpetaSinPermisoDeEscrituraSeNombra) {
    const QString carpeta = QFileInfo(ruta).absolutePath();
    const QString antes = Filas(QStringLiteral("SELECT count(*) FROM Provincias"));
    const auto escribir = [&] { cn->Execute(QStringLiteral("INSERT INTO Provincias VALUES (77,'Nueva')")); };
    {
        prueba::CarpetaSinEscritura sin(carpeta, prueba::CarpetaSinEscritura::Modo::SinPermiso);
        if (!sin.PorQueNo().isEmpty()) GTEST_SKIP() << sin.PorQueNo().toStdString();
        const auto e = prueba::ErrorDe(escribir);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Number(), com::err::PermissionDenied);
        EXPECT_EQ(e->Description(),
                  QStringLiteral("No se pudo escribir '%1': no tiene permiso de escritura en la carpeta '%2'.").arg(ruta, carpeta));
        EXPECT_EQ(Filas(QStringLiteral("SELECT count(*) FROM Provincias")), antes);
    }
    escribir();
    EXPECT_NE(Filas(QStringLiteral("SELECT count(*) FROM Provincias")), antes);
}

TEST_F(BaseDePrueba, ErroresDeNombresYDeConversion) {
    EXPECT_EQ(prueba::ErrorDe([&] { cn->Execute(QStringLiteral("SELECT * FROM NoExiste")); }).value().Number(), com::err::DB_E_NOTABLE);
    EXPECT_EQ(prueba::ErrorDe([&] { cn->Execute(QStringLiteral("SELECT campoRaro FROM Tasas")); }).value().Number(), com::err::DB_E_PARAMNOTOPTIONAL);
    EXPECT_EQ(prueba::ErrorDe([&] { cn->Execute(QStringLiteral("SELECT * FROM Tasas WHERE")); }).value().Number(), com::err::DB_E_ERRORSINCOMMAND);
    cn->Execute(QStringLiteral("INSERT INTO cuentasimputacion VALUES ('A1','Rara','Compra',1)"));
    EXPECT_EQ(prueba::ErrorDe([&] { cn->Execute(QStringLiteral("SELECT MAX(csng(idcuenta)) FROM cuentasimputacion")); }).value().Number(),
              com::err::DB_E_CANTCONVERTVALUE);
    EXPECT_EQ(prueba::ErrorDe([&] { cn->Execute(QStringLiteral("ALTER TABLE Tasas ADD COLUMN Alicuota DOUBLE")); }).value().Number(),
              com::err::DB_E_DUPLICATECOLUMNID);
}
