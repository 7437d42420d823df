// The schema steps of a company database: an old database is brought up to
// date, an up-to-date one is left as it is and nothing is reported.
#include "ado/recordset.h"
#include "base_vieja.h"
#include "com/error.h"
#include "shell/compras.h"
#include "shell/documentoid.h"
#include "shell/esquema.h"
#include "shell/pasosesquema.h"
#include "shell/variables.h"
#include "support/fixtures.h"
#include "ui/guion.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

long Contar(const QString& sql) {
    ado::Recordset rs;
    rs.Open(sql, qolta::adocntEmpresaActual());
    return rs(0).Value().CLng();
}

class PasosDocumento : public ::testing::Test {
protected:
    void Abrir(bool vieja) {
        const QString ruta = carpeta.Ruta(QStringLiteral("e.mdb"));
        if (vieja) {
            auto cn = prueba::NuevaBase(ruta);
            prueba::CrearBaseVieja(*cn);
        } else {
            qolta::esquema::CrearPlantilla(ruta, QString());
        }
        qolta::adocntEmpresaActual().Open(ruta);
    }
    void TearDown() override {
        if (qolta::adocntEmpresaActual().State() == ado::adStateOpen) qolta::adocntEmpresaActual().Close();
    }
    prueba::Carpeta carpeta;
};

}  // namespace

TEST_F(PasosDocumento, TablaDeDocumentosEnUnaBaseVieja) {
    Abrir(true);
    qolta::DocumentoID d;
    EXPECT_TRUE(d.TablaExistente());
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM tpo_documento")), 38);
    EXPECT_EQ(prueba::Columnas(qolta::adocntEmpresaActual(), QStringLiteral("Clientes")).last(), QStringLiteral("idDocumento"));
    EXPECT_EQ(prueba::Columnas(qolta::adocntEmpresaActual(), QStringLiteral("Proveedores")).last(), QStringLiteral("idDocumento"));
    // Positional inserts of nine and thirteen values now fit.
    qolta::adocntEmpresaActual().Execute(QStringLiteral("INSERT INTO Clientes VALUES (2,'C','20111111112',1,4,'','','',80)"));
    // A second run finds the table and changes nothing.
    EXPECT_TRUE(d.TablaExistente());
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM tpo_documento")), 38);
    EXPECT_EQ(prueba::Columnas(qolta::adocntEmpresaActual(), QStringLiteral("Clientes")).size(), 9);
}

// A template that already has idDocumento in its counterparts but no
// tpo_documento: appending the column is refused, and the 38 types are still
// filled, so the counterparts' document lists are not left empty for good.
TEST_F(PasosDocumento, LosTiposDeDocumentoSeCarganAunqueLaColumnaYaExista) {
    Abrir(false);
    qolta::adocntEmpresaActual().Execute(QStringLiteral("DROP TABLE tpo_documento"));
    qolta::DocumentoID d;
    EXPECT_TRUE(d.TablaExistente());
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM tpo_documento")), 38);
    EXPECT_EQ(prueba::Columnas(qolta::adocntEmpresaActual(), QStringLiteral("Clientes")).count(QStringLiteral("idDocumento")), 1);
    // The list that the counterpart windows and the identity completion offer.
    ASSERT_TRUE(d.DocumentosIDCompradorExistentes());
    EXPECT_EQ(d.DocumentosIDComprador().RecordCount(), 38);
}

TEST_F(PasosDocumento, NumeroDeDespachoUnaSolaVez) {
    Abrir(true);
    qolta::COMPRAS c;
    c.AgregarCampoNroDespacho();
    EXPECT_EQ(prueba::Columnas(qolta::adocntEmpresaActual(), QStringLiteral("FacturasCompras")).last(), QStringLiteral("NroDespachoImportacion"));
    c.AgregarCampoNroDespacho();  // the column exists: quietly nothing
    EXPECT_EQ(prueba::Columnas(qolta::adocntEmpresaActual(), QStringLiteral("FacturasCompras")).count(QStringLiteral("NroDespachoImportacion")), 1);
}

// Which steps have something left to change: whatever one of them adds,
// missing, makes that step pending and only that one.
TEST_F(PasosDocumento, LosPasosPendientesSeLeenDeUnaVez) {
    struct Caso {
        const char* nombre;
        const char* cambio;  // statements on an up-to-date database, ";" between; "vieja": the older shape
        bool v171, v20, nro;
        bool clave = false, faltantes = false;
    };
    const Caso casos[] = {
        {"al día", "", false, false, false},
        {"vieja", "vieja", true, true, true, true, false},
        {"sin el tipo 11", "DELETE * FROM TiposDeComprobantes WHERE IdComprobante=11", true, false, false},
        {"sin tpo_documento", "DROP TABLE tpo_documento", false, true, false},
        {"tipos de documento a medias", "DELETE * FROM tpo_documento WHERE id > 20", false, true, false},
        {"número angosto", "ALTER TABLE FacturasVentas ALTER COLUMN NroComprobante TEXT(13)", false, false, true},
        {"número ancho", "ALTER TABLE FacturasVentas ALTER COLUMN NroComprobante TEXT(20)", false, false, true},
        {"sin idtasa",
         "DROP TABLE cuentasimputacion;CREATE TABLE cuentasimputacion (idcuenta TEXT(12) PRIMARY KEY, NombreCuenta TEXT(50), "
         "Tipo TEXT(10))",
         true, false, false},
        {"sin despacho",
         "DROP TABLE FacturasCompras;CREATE TABLE FacturasCompras (IdFacturaCompra COUNTER PRIMARY KEY, Periodo TEXT(7), "
         "NroComprobanteClave TEXT(255));CREATE INDEX FacturasComprasClave ON FacturasCompras (NroComprobanteClave)",
         false, true, false},
        {"sin la tabla de ventas", "DROP TABLE FacturasVentas", false, false, true, true, false},
        {"sin el índice de la clave", "DROP INDEX FacturasVentasClave ON FacturasVentas", false, false, false, true, false},
        {"una compra sin clave",
         "INSERT INTO FacturasCompras (IdComprobante,NroComprobante,IdProveedor,Periodo,NroComprobanteClave) "
         "VALUES (1,'A000100000001',1,'03-2024','A1');"
         "INSERT INTO FacturasCompras (IdComprobante,NroComprobante,IdProveedor,Periodo) VALUES (1,'A000100000002',1,'03-2024')",
         false, false, false, false, true},
        // What cannot be read counts as pending: the steps say what fails.
        {"sin la tabla de tipos", "DROP TABLE TiposDeComprobantes", true, true, true, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const bool vieja = QByteArray(c.cambio) == "vieja";
        Abrir(vieja);
        if (!vieja)
            for (const QString& s : QString::fromUtf8(c.cambio).split(QLatin1Char(';'), Qt::SkipEmptyParts))
                qolta::adocntEmpresaActual().Execute(s);
        const qolta::PasosPendientes p = qolta::PasosPendientesEmpresa(qolta::adocntEmpresaActual());
        EXPECT_EQ(p.version171, c.v171);
        EXPECT_EQ(p.version20, c.v20);
        EXPECT_EQ(p.nroComprobante, c.nro);
        EXPECT_EQ(p.claveNumero, c.clave);
        EXPECT_EQ(p.clavesFaltantes, c.faltantes);
        qolta::adocntEmpresaActual().Close();
        QFile::remove(carpeta.Ruta(QStringLiteral("e.mdb")));
    }
}

TEST_F(PasosDocumento, UnaBaseAlDiaNoCambia) {
    Abrir(false);
    qolta::DocumentoID d;
    EXPECT_TRUE(d.TablaExistente());
    qolta::COMPRAS c;
    c.AgregarCampoNroDespacho();
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM tpo_documento")), 38);
    EXPECT_EQ(prueba::Columnas(qolta::adocntEmpresaActual(), QStringLiteral("Clientes")).size(), 9);
    EXPECT_EQ(prueba::Columnas(qolta::adocntEmpresaActual(), QStringLiteral("FacturasCompras")).size(), 12);
}

// The number key: an old file gets the column and the index in both books
// and the key of every voucher; a file left half done (a column without its
// index, vouchers written without a key) is completed; a second run changes
// nothing.
TEST_F(PasosDocumento, LaClaveDelNumeroSeCompletaEnCadaLibro) {
    struct Caso {
        const char* nombre;
        bool vieja;
        const char* cambio;  // ";" between statements
    };
    const Caso casos[] = {
        {"vieja", true, ""},
        {"sin índice", false, "DROP INDEX FacturasComprasClave ON FacturasCompras"},
        {"sin la columna de ventas", false,
         "DROP TABLE FacturasVentas;CREATE TABLE FacturasVentas (IdFacturaVenta COUNTER PRIMARY KEY, IdComprobante INTEGER, "
         "NroComprobante TEXT(18), IdCliente INTEGER, Periodo TEXT(7))"},
        {"al día", false, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Abrir(c.vieja);
        ado::Connection& cn = qolta::adocntEmpresaActual();
        for (const QString& s : QString::fromUtf8(c.cambio).split(QLatin1Char(';'), Qt::SkipEmptyParts)) cn.Execute(s);
        // More vouchers than one read of the step takes, some odd ones.
        cn.Execute(QStringLiteral("INSERT INTO FacturasVentas (IdComprobante,NroComprobante,IdCliente,Periodo) VALUES (1,NULL,1,'03-2024')"));
        cn.Execute(QStringLiteral("INSERT INTO FacturasVentas (IdComprobante,NroComprobante,IdCliente,Periodo) VALUES (1,' b-0003-57/59',1,'03-2024')"));
        {
            ado::Transaccion t(cn);
            for (int i = 1; i <= 1200; ++i)
                cn.Execute(QStringLiteral("INSERT INTO FacturasCompras (IdComprobante,NroComprobante,IdProveedor,Periodo) "
                                          "VALUES (1,'a-0001-%1',1,'03-2024')")
                               .arg(i));
            t.Commit();
        }
        EXPECT_EQ(qolta::PasosPendientesEmpresa(cn).claveNumero, QByteArray(c.nombre) != "al día");
        qolta::AplicarPasoClaveDelNumero();
        EXPECT_FALSE(qolta::PasosPendientesEmpresa(cn).claveNumero);
        EXPECT_FALSE(qolta::PasosPendientesEmpresa(cn).clavesFaltantes);
        EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM FacturasCompras WHERE NroComprobanteClave IS NULL")), 0);
        EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM FacturasCompras WHERE NroComprobanteClave='A1200'")), 1);
        EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM FacturasVentas WHERE NroComprobanteClave='B57/59'")), 1);
        EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM FacturasVentas WHERE NroComprobanteClave=''")), 1);
        for (const QString& tabla : {QStringLiteral("FacturasCompras"), QStringLiteral("FacturasVentas")})
            EXPECT_EQ(prueba::Columnas(cn, tabla).count(QStringLiteral("NroComprobanteClave")), 1) << tabla.toStdString();
        const QStringList antes = prueba::Columnas(cn, QStringLiteral("FacturasCompras"));
        qolta::AplicarPasoClaveDelNumero();
        EXPECT_EQ(prueba::Columnas(cn, QStringLiteral("FacturasCompras")), antes);
        cn.Close();
        QFile::remove(carpeta.Ruta(QStringLiteral("e.mdb")));
    }
}

// An older version cut short in the document step left the table with only
// some of its types, or without the columns, for good: the step completes
// whatever is missing, and adds nothing twice.
TEST_F(PasosDocumento, UnPasoDeDocumentosAMediasSeCompleta) {
    struct Caso {
        const char* nombre;
        bool vieja;
        const char* cambio;  // ";" between statements
    };
    const Caso casos[] = {
        {"la tabla con cinco tipos, sin columnas", true,
         "CREATE TABLE tpo_documento (id Integer PRIMARY KEY, descripcion Text(255));"
         "INSERT INTO tpo_documento VALUES (0,'a');INSERT INTO tpo_documento VALUES (1,'b');INSERT INTO tpo_documento VALUES (2,'c');"
         "INSERT INTO tpo_documento VALUES (3,'d');INSERT INTO tpo_documento VALUES (4,'e')"},
        {"la tabla vacía, sin columnas", true, "CREATE TABLE tpo_documento (id Integer PRIMARY KEY, descripcion Text(255))"},
        {"la tabla con 36 tipos y las columnas", false, "DELETE * FROM tpo_documento WHERE id IN (80,96)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Abrir(c.vieja);
        for (const QString& s : QString::fromUtf8(c.cambio).split(QLatin1Char(';'), Qt::SkipEmptyParts)) qolta::adocntEmpresaActual().Execute(s);
        ASSERT_TRUE(qolta::PasosPendientesEmpresa(qolta::adocntEmpresaActual()).version20);
        qolta::AplicarPasoVersion20();
        EXPECT_FALSE(qolta::PasosPendientesEmpresa(qolta::adocntEmpresaActual()).version20);
        EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM tpo_documento")), 38);
        EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM tpo_documento WHERE id IN (80,96)")), 2);
        for (const QString& tabla : {QStringLiteral("Clientes"), QStringLiteral("Proveedores")})
            EXPECT_EQ(prueba::Columnas(qolta::adocntEmpresaActual(), tabla).count(QStringLiteral("idDocumento")), 1) << tabla.toStdString();
        qolta::adocntEmpresaActual().Close();
        QFile::remove(carpeta.Ruta(QStringLiteral("e.mdb")));
    }
}

// Vouchers another program wrote without their key get it at the selection,
// unless that program is writing to the file then: the selection goes on at
// once, nothing is raised, and a later one writes them.
TEST_F(PasosDocumento, LasClavesFaltantesNoEsperanAOtroPrograma) {
    Abrir(false);
    ado::Connection& cn = qolta::adocntEmpresaActual();
    cn.Execute(QStringLiteral("INSERT INTO FacturasCompras (IdComprobante,NroComprobante,IdProveedor,Periodo) VALUES (1,'a-0001-7',1,'03-2024')"));
    ASSERT_TRUE(qolta::PasosPendientesEmpresa(cn).clavesFaltantes);
    // Any wait for the other connection would outlast the suite's time limit.
    cn.SetCommandTimeout(3600);
    {
        auto otra = prueba::AbrirBase(carpeta.Ruta(QStringLiteral("e.mdb")));
        otra->BeginTrans();
        otra->Execute(QStringLiteral("INSERT INTO Provincias VALUES (99,'Otra')"));
        qolta::EscribirClavesFaltantes(cn);
        EXPECT_EQ(cn.CommandTimeout(), 3600);
        otra->RollbackTrans();
    }
    EXPECT_TRUE(qolta::PasosPendientesEmpresa(cn).clavesFaltantes);
    qolta::EscribirClavesFaltantes(cn);
    EXPECT_FALSE(qolta::PasosPendientesEmpresa(cn).clavesFaltantes);
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM FacturasCompras WHERE NroComprobanteClave='A7'")), 1);
}
