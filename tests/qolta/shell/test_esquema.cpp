// The master and template databases as the schema code builds them, and the
// behaviours the program relies on from them.
#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "com/errors.h"
#include "locale/separadores.h"
#include "settings/settings.h"
#include "shell/esquema.h"
#include "support/fixtures.h"

#include <QFile>
#include <QProcess>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace esq = qolta::esquema;

namespace {

int ErrorDe(ado::Connection& cn, const QString& jet) {
    try {
        cn.Execute(jet);
    } catch (const com::Error& e) {
        return e.Number();
    }
    return 0;
}

class Esquema : public ::testing::Test {
protected:
    void SetUp() override {
        loc::SetDecimalSeparator(QStringLiteral(","));
        loc::SetThousandsSeparator(QStringLiteral("."));
        esq::CrearPlantilla(carpeta.Ruta(QStringLiteral("QOLTA.mdb")), QString());
        esq::CrearMaestra(carpeta.Ruta(QStringLiteral("empresas.mdb")), QString());
        empresa = prueba::AbrirBase(carpeta.Ruta(QStringLiteral("QOLTA.mdb")));
        maestra = prueba::AbrirBase(carpeta.Ruta(QStringLiteral("empresas.mdb")));
    }
    void TearDown() override { loc::ResetFromSystem(); }

    prueba::Carpeta carpeta;
    std::unique_ptr<ado::Connection> empresa;
    std::unique_ptr<ado::Connection> maestra;
};

}  // namespace

TEST_F(Esquema, OrdenDeColumnasQueLasLecturasPorPosicionUsan) {
    struct Caso {
        ado::Connection* cn;
        const char* tabla;
        const char* columnas;
    };
    const Caso casos[] = {
        {maestra.get(), "Empresas",
         "IdEmpresa,RazonSocial,Domicilio,CodigoPostal,TasaIVAInscr,TasaIVANoInscr,TasaIVARetencion,PosicionIVA,Periodo,CUIT,"
         "IngresosBrutos,LiquidaGanancia,UltFolioVtas,UltFolioCpas,Email,Telefono,NombreBD"},
        {empresa.get(), "Clientes", "idcliente,razonsocial,CUIT,idprovincia,PosicionIVA,IngresosBrutos,Email,Telefono,idDocumento"},
        {empresa.get(), "Proveedores",
         "idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA,IngresosBrutos,Email,Telefono,TasaIVAInscr,TasaIVANoInscr,"
         "TasaIVARetenc,nroagenteret,idDocumento"},
        {empresa.get(), "cuentasimputacion", "idcuenta,NombreCuenta,Tipo,idtasa"},
        {empresa.get(), "Tasas", "IdTasa,Descripcion,Alicuota"},
        {empresa.get(), "TiposDeComprobantes", "IdComprobante,Descripcion,formato"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(prueba::Columnas(*c.cn, QString::fromUtf8(c.tabla)).join(QLatin1Char(',')), QString::fromUtf8(c.columnas)) << c.tabla;
    EXPECT_EQ(prueba::Columnas(*empresa, QStringLiteral("FacturasCompras")).first(), QStringLiteral("IdFacturaCompra"));
    EXPECT_EQ(prueba::Columnas(*empresa, QStringLiteral("FacturasVentas")).first(), QStringLiteral("IdFacturaVenta"));
    const QStringList montos = prueba::Columnas(*empresa, QStringLiteral("MontosTotales"));
    EXPECT_EQ(montos.size(), 12);
    EXPECT_EQ(montos[1], QStringLiteral("Mes"));
    // The master lists its companies by name through its own index.
    EXPECT_TRUE(ado::IndexExists(*maestra, QLatin1String(esq::kIndiceEmpresas)));
    EXPECT_FALSE(ado::IndexExists(*maestra, QStringLiteral("NoHay'Tal")));
}

TEST_F(Esquema, FilasQueTraenLasBases) {
    // The 38 identity-document types, in their order, without 15.
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT id,descripcion FROM tpo_documento"), *empresa);
    EXPECT_EQ(rs.RecordCount(), 38);
    QStringList ids;
    while (!rs.Eof()) {
        ids << rs(0).Value().ToText();
        rs.MoveNext();
    }
    EXPECT_EQ(ids.first(), QStringLiteral("0"));
    EXPECT_EQ(ids.last(), QStringLiteral("99"));  // returned in key order
    EXPECT_FALSE(ids.contains(QStringLiteral("15")));
    EXPECT_EQ(prueba::Filas(*empresa, QStringLiteral("SELECT descripcion FROM tpo_documento WHERE id=92")), QStringLiteral("en trámite"));
    // The ids with fixed meanings.
    for (const char* id : {"1", "2", "3", "4", "7", "8", "9", "10", "11", "12", "66"})
        EXPECT_EQ(prueba::Filas(*empresa, QStringLiteral("SELECT count(*) FROM TiposDeComprobantes WHERE IdComprobante=%1").arg(QLatin1String(id))),
                  QStringLiteral("1"))
            << id;
    for (ado::Connection* cn : {empresa.get(), maestra.get()})
        EXPECT_EQ(prueba::Filas(*cn, QStringLiteral("SELECT idIVA FROM TiposDeIVA ORDER BY idIVA")), QStringLiteral("1;2;3;4;5;6"));
    EXPECT_EQ(prueba::Filas(*maestra, QStringLiteral("SELECT count(*) FROM Empresas")), QStringLiteral("0"));
    EXPECT_EQ(prueba::Filas(*maestra, QStringLiteral("SELECT Ciudad FROM [codigos postales] WHERE CP=5000")), QStringLiteral("Córdoba"));
    for (const char* t : {"FacturasCompras", "FacturasVentas", "ImportesCompras", "ImportesVentas", "Clientes", "Proveedores",
                          "MontosTotales"})
        EXPECT_EQ(prueba::Filas(*empresa, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(t))), QStringLiteral("0")) << t;
}

TEST_F(Esquema, RelacionesEIndicesDeLaEmpresa) {
    ado::Connection& cn = *empresa;
    cn.Execute(QStringLiteral("INSERT INTO Proveedores VALUES (1,'Prov','20111111112',6,4,'','','',1,1,1,'',80)"));
    cn.Execute(QStringLiteral("INSERT INTO Clientes VALUES (1,'Cliente','20111111112',6,4,'','','',80)"));
    cn.Execute(QStringLiteral("INSERT INTO Clientes VALUES (2,'Sin provincia','20222222223',99,4,'','','',NULL)"));
    cn.Execute(QStringLiteral("INSERT INTO cuentasimputacion VALUES ('7','Sin tasa','Compra',NULL)"));
    cn.Execute(QStringLiteral("INSERT INTO FacturasCompras (Idcomprobante,Fecha,NroComprobante,IdProveedor,ImpuestoInterno,"
                              "IdImpInterno,IvaPercepcion,IdImpIvaPercepcion,Periodo,NroDespachoImportacion) VALUES "
                              "(1,#2024/03/15#,'A000100000123',1,0,'',0,'','03-2024','')"));
    cn.Execute(QStringLiteral("INSERT INTO ImportesCompras (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,IdFacturaCompra) "
                              "VALUES (100,'1',21,0,'NG',1)"));
    cn.Execute(QStringLiteral("INSERT INTO ImportesCompras (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,IdFacturaCompra) "
                              "VALUES (10,'7',0,0,'NG',1)"));

    // An amount on an account without a rate stays in the left join, with an empty rate.
    EXPECT_EQ(prueba::Filas(cn, QStringLiteral("SELECT SUM(importe),alicuota FROM ((ImportesCompras INNER JOIN FacturasCompras ON "
                                     "ImportesCompras.idFacturaCompra=FacturasCompras.idFacturaCompra) INNER JOIN cuentasimputacion ON "
                                     "ImportesCompras.idImputacion=cuentasImputacion.idCuenta) LEFT JOIN tasas ON "
                                     "cuentasImputacion.idtasa = Tasas.idtasa GROUP BY alicuota")),
              QStringLiteral("10|NULL;100|21"));
    // A customer without a valid province drops out of joins but not of the table.
    EXPECT_EQ(prueba::Filas(cn, QStringLiteral("SELECT count(*) FROM Clientes INNER JOIN Provincias ON Clientes.idprovincia=Provincias.idprovincia")),
              QStringLiteral("1"));
    EXPECT_EQ(prueba::Filas(cn, QStringLiteral("SELECT count(*) FROM Clientes")), QStringLiteral("2"));
    // A used account cannot go nor change its code; an unused one can go.
    EXPECT_EQ(ErrorDe(cn, QStringLiteral("DELETE * FROM cuentasimputacion WHERE idcuenta='1'")), com::err::E_FAIL);
    EXPECT_EQ(ErrorDe(cn, QStringLiteral("UPDATE cuentasimputacion SET idcuenta='99' WHERE idcuenta='1'")), com::err::E_FAIL);
    EXPECT_EQ(ErrorDe(cn, QStringLiteral("DELETE * FROM cuentasimputacion WHERE idcuenta='3'")), 0);
    // Rate names are unique regardless of case; a rate keeps its own name.
    EXPECT_EQ(ErrorDe(cn, QStringLiteral("INSERT INTO Tasas (Descripcion,Alicuota) VALUES ('iva 21%',21)")), com::err::E_FAIL);
    EXPECT_EQ(ErrorDe(cn, QStringLiteral("UPDATE Tasas SET Descripcion='IVA 21%' WHERE IdTasa=1")), 0);
    // Deleting a header leaves none of its amount rows.
    cn.Execute(QStringLiteral("DELETE * FROM FacturasCompras WHERE idFacturaCompra=1"));
    EXPECT_EQ(prueba::Filas(cn, QStringLiteral("SELECT count(*) FROM ImportesCompras")), QStringLiteral("0"));
    // A sales number of 18 characters is kept whole; 19 is refused.
    cn.Execute(QStringLiteral("INSERT INTO FacturasVentas (Idcomprobante,Fecha,NroComprobante,IdCliente,ImpuestoInterno,IdImpInterno,"
                              "IvaPercepcion,IdImpIvaPercepcion,Periodo) VALUES (1,#2024/03/15#,'A00010000001/00099',1,0,'',0,'','03-2024')"));
    EXPECT_EQ(prueba::Filas(cn, QStringLiteral("SELECT NroComprobante FROM FacturasVentas")), QStringLiteral("A00010000001/00099"));
    EXPECT_EQ(ErrorDe(cn, QStringLiteral("UPDATE FacturasVentas SET NroComprobante='A00010000001/000999'")), com::err::E_FAIL);
}

TEST_F(Esquema, EmpresaSeInsertaPorPosicion) {
    maestra->Execute(QStringLiteral("INSERT INTO empresas VALUES(7, 'Acme SA','Calle 1','5000', 21,10.5,3,4,'03-2024','30711111119','',"
                                    "True,0,0,'a@b.c','123','30711111119.mdb')"));
    EXPECT_EQ(prueba::Filas(*maestra, QStringLiteral("SELECT RazonSocial,TasaIVANoInscr,LiquidaGanancia,NombreBD FROM Empresas WHERE IdEmpresa=7")),
              QStringLiteral("Acme SA|10,5|Verdadero|30711111119.mdb"));
}

TEST(EsquemaConClave, LasBasesAbrenConLaClaveYNoSinElla) {
    prueba::Carpeta carpeta;
    const QString clave = QStringLiteral("clave de prueba");
    esq::CrearPlantilla(carpeta.Ruta(QStringLiteral("QOLTA.mdb")), clave);
    esq::CrearMaestra(carpeta.Ruta(QStringLiteral("empresas.mdb")), clave);
    for (const char* archivo : {"QOLTA.mdb", "empresas.mdb"}) {
        const QString ruta = carpeta.Ruta(QLatin1String(archivo));
        EXPECT_EQ(prueba::AbrirBase(ruta, clave)->State(), ado::adStateOpen);
        EXPECT_THROW(prueba::AbrirBase(ruta), com::Error) << archivo;
    }
    // A file that exists is never built over.
    EXPECT_THROW(esq::CrearMaestra(carpeta.Ruta(QStringLiteral("empresas.mdb")), clave), com::Error);
}

TEST(EsquemaConClave, LaClaveEsUnaConfiguracionDeLaInstalacion) {
    qunsetenv("QOLTA_CLAVE_BD");
    EXPECT_EQ(esq::ClaveBD(), QString());
    settings::SaveSetting(QStringLiteral("QOLTA"), QStringLiteral("Base"), QStringLiteral("ClaveBD"), QStringLiteral("de-archivo"));
    EXPECT_EQ(esq::ClaveBD(), QStringLiteral("de-archivo"));
    qputenv("QOLTA_CLAVE_BD", "de-entorno");
    EXPECT_EQ(esq::ClaveBD(), QStringLiteral("de-entorno"));
    qunsetenv("QOLTA_CLAVE_BD");
    settings::DeleteSetting(QStringLiteral("QOLTA"), QStringLiteral("Base"), QStringLiteral("ClaveBD"));
}

// In a process that started with the password in its environment: takes it
// out, starts a child that prints its environment and reads its own block.
// The number of checks that failed, each named on stderr.
int FallasSinClaveEnElEntorno(const QByteArray& clave) {
    esq::TomarClaveDelEntorno();
    QProcess hijo;
    hijo.start(QStringLiteral("env"), {});
    const bool corrio = hijo.waitForFinished() && hijo.exitCode() == 0;
    const QByteArray entornoDelHijo = hijo.readAllStandardOutput();
    QFile propio(QStringLiteral("/proc/self/environ"));
    const QByteArray entornoPropio = propio.open(QIODevice::ReadOnly) ? propio.readAll() : QByteArray();
    const struct {
        const char* que;
        bool bien;
    } pruebas[] = {
        {"la clave sigue en uso", esq::ClaveBD() == QString::fromUtf8(clave)},
        {"dice de dónde viene", esq::OrigenClaveBD().contains(QStringLiteral("variable de entorno"))},
        {"la variable se quitó", !qEnvironmentVariableIsSet("QOLTA_CLAVE_BD")},
        {"el hijo corrió", corrio && entornoDelHijo.contains("PATH=")},
        {"el hijo no la ve", !entornoDelHijo.contains("QOLTA_CLAVE_BD") && !entornoDelHijo.contains(clave)},
        {"el bloque propio no la tiene", !entornoPropio.isEmpty() && !entornoPropio.contains(clave)},
    };
    int fallas = 0;
    for (const auto& p : pruebas) {
        if (p.bien) continue;
        std::fprintf(stderr, "falla: %s\n", p.que);
        ++fallas;
    }
    return fallas;
}

// A password given in the environment is taken out of it at start: a process
// the program starts (the help's browser, a viewer) does not inherit it, nor
// does the program's own environment block still hold it. Checked in a fresh
// process that starts with the variable, as the program does.
TEST(EsquemaConClave, NingunProcesoHijoRecibeLaClaveDelEntorno) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QByteArray clave = "clave-del-entorno-7319";
    // The fresh process runs this body again with the variable already in
    // the environment it started with, which it must keep there.
    if (qgetenv("QOLTA_CLAVE_BD") != clave) qputenv("QOLTA_CLAVE_BD", clave);
    EXPECT_EXIT(std::_Exit(FallasSinClaveEnElEntorno(clave) == 0 ? 0 : 1), ::testing::ExitedWithCode(0), "");
    qunsetenv("QOLTA_CLAVE_BD");
}

namespace {

QString IndicesDeFacturas(ado::Connection& cn) {
    return prueba::Filas(cn, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='index' AND "
                                            "(tbl_name LIKE 'Facturas%' OR tbl_name LIKE 'Importes%') ORDER BY name"));
}

}  // namespace

// Beside the one-column period indexes, the vouchers have indexes in the
// books' order and by counterpart, the amount rows by account. A file made
// without them gets them; one that another connection is writing to is left
// as it is, without waiting or failing, and gets them the next time.
TEST_F(Esquema, LosIndicesDePeriodoLlevanElOrdenDeLosLibros) {
    // (the number keys' and the amounts' voucher indexes beside them)
    const QString nuevos = QStringLiteral(
        "FacturasComprasClave|CREATE INDEX \"FacturasComprasClave\" ON \"FacturasCompras\" (\"NroComprobanteClave\");"
        "FacturasComprasLibro|CREATE INDEX \"FacturasComprasLibro\" ON \"FacturasCompras\" (\"Periodo\" COLLATE BINARY, \"Fecha\");"
        "FacturasComprasPeriodo|CREATE INDEX \"FacturasComprasPeriodo\" ON \"FacturasCompras\" (\"Periodo\");"
        "FacturasComprasProveedor|CREATE INDEX \"FacturasComprasProveedor\" ON \"FacturasCompras\" (\"IdProveedor\");"
        "FacturasVentasClave|CREATE INDEX \"FacturasVentasClave\" ON \"FacturasVentas\" (\"NroComprobanteClave\");"
        "FacturasVentasCliente|CREATE INDEX \"FacturasVentasCliente\" ON \"FacturasVentas\" (\"IdCliente\");"
        "FacturasVentasLibro|CREATE INDEX \"FacturasVentasLibro\" ON \"FacturasVentas\" (\"Periodo\" COLLATE BINARY, \"Fecha\", "
        "\"NroComprobante\");"
        "FacturasVentasPeriodo|CREATE INDEX \"FacturasVentasPeriodo\" ON \"FacturasVentas\" (\"Periodo\");"
        "ImportesComprasCuenta|CREATE INDEX \"ImportesComprasCuenta\" ON \"ImportesCompras\" (\"IdImputacion\");"
        "ImportesComprasFactura|CREATE INDEX \"ImportesComprasFactura\" ON \"ImportesCompras\" (\"IdFacturaCompra\");"
        "ImportesVentasCuenta|CREATE INDEX \"ImportesVentasCuenta\" ON \"ImportesVentas\" (\"IdImputacion\");"
        "ImportesVentasFactura|CREATE INDEX \"ImportesVentasFactura\" ON \"ImportesVentas\" (\"IdFacturaVenta\")");
    ASSERT_EQ(IndicesDeFacturas(*empresa), nuevos);

    for (const char* s : {"DROP INDEX FacturasComprasLibro ON FacturasCompras", "DROP INDEX FacturasVentasLibro ON FacturasVentas",
                          "DROP INDEX FacturasComprasProveedor ON FacturasCompras", "DROP INDEX FacturasVentasCliente ON FacturasVentas",
                          "DROP INDEX ImportesComprasCuenta ON ImportesCompras", "DROP INDEX ImportesVentasCuenta ON ImportesVentas"})
        empresa->Execute(QString::fromUtf8(s));
    const QString viejos = IndicesDeFacturas(*empresa);
    // Any wait for the other connection would outlast the suite's time limit.
    empresa->SetCommandTimeout(3600);
    {
        auto otra = prueba::AbrirBase(carpeta.Ruta(QStringLiteral("QOLTA.mdb")));
        otra->BeginTrans();
        otra->Execute(QStringLiteral("INSERT INTO Provincias VALUES (99,'Otra')"));
        esq::AgregarIndicesFaltantes(*empresa);
        EXPECT_EQ(IndicesDeFacturas(*empresa), viejos);
        EXPECT_EQ(empresa->CommandTimeout(), 3600);
        otra->RollbackTrans();
    }
    esq::AgregarIndicesFaltantes(*empresa);
    EXPECT_EQ(IndicesDeFacturas(*empresa), nuevos);
    EXPECT_EQ(empresa->CommandTimeout(), 3600);
    // An up-to-date file is left alone.
    esq::AgregarIndicesFaltantes(*empresa);
    EXPECT_EQ(IndicesDeFacturas(*empresa), nuevos);
}
