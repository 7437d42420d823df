/*
 * Builds the small database the database tests share and a gtest fixture that gives each test a
 * fresh copy of it. SetUp sets comma as the decimal separator and dot as the thousands separator.
 * It then creates a database file in the fixture's folder under the password Clave returns and
 * runs every statement of EsquemaChico in order; TearDown restores the separators from the system.
 * Subclasses pick another password by overriding Clave, and Filas reads a query through the
 * fixture's connection.
 */
#pragma once
// A small voucher-like database written in Jet DDL, shared by the database
// layer's tests, and a way to read a query's rows as one text.

#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "locale/separadores.h"
#include "support/fixtures.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace prueba {

// Returns a function-local static, so the list is built once, on the first call, and every caller
// gets the same list.
inline const QStringList& EsquemaChico() {
    // Order matters: every CREATE comes before the INSERTs, and FacturasCompras and
    // cuentasimputacion are created before ImportesCompras, whose foreign keys name them. The
    // ImportesCompras rows name invoices 1 to 3, so they rely on the COUNTER column numbering the
    // three new invoices 1, 2 and 3. Proveedores has no foreign key, so provider 4 is stored with
    // idprovincia 9 although no such province exists.
    static const QStringList sql = {
        "CREATE TABLE Provincias (idprovincia INTEGER PRIMARY KEY, nombre TEXT(50))",
        "CREATE TABLE TiposDeIVA (idIVA INTEGER PRIMARY KEY, descripcion TEXT(50))",
        "CREATE TABLE Tasas (IdTasa COUNTER PRIMARY KEY, Descripcion TEXT(30) CONSTRAINT uq_desc UNIQUE, Alicuota DOUBLE)",
        "CREATE TABLE cuentasimputacion (idcuenta TEXT(12) PRIMARY KEY, NombreCuenta TEXT(50), Tipo TEXT(10), idtasa SMALLINT)",
        "CREATE TABLE Proveedores (idproveedor INTEGER PRIMARY KEY, razonsocial TEXT(80), CUIT TEXT(13), idprovincia INTEGER, "
        "PosicionIVA INTEGER)",
        "CREATE TABLE FacturasCompras (IdFacturaCompra COUNTER PRIMARY KEY, IdComprobante INTEGER, Fecha DATETIME, "
        "NroComprobante TEXT(13), IdProveedor INTEGER, ImpuestoInterno DOUBLE, Periodo TEXT(7))",
        "CREATE TABLE ImportesCompras (IdImporteCompra COUNTER PRIMARY KEY, Importe DOUBLE, IdImputacion TEXT(12), "
        "ValorIvaInscr DOUBLE, TipoImporte TEXT(3), IdFacturaCompra INTEGER, "
        "CONSTRAINT fk_factura FOREIGN KEY (IdFacturaCompra) REFERENCES FacturasCompras (IdFacturaCompra) ON DELETE CASCADE, "
        "CONSTRAINT fk_cuenta FOREIGN KEY (IdImputacion) REFERENCES cuentasimputacion (idcuenta))",
        "CREATE TABLE MontosTotales (Id COUNTER PRIMARY KEY, Mes INTEGER, año INTEGER, TipoComprobante TEXT(3), "
        "Neto DOUBLE DEFAULT 0, Exento DOUBLE DEFAULT 0)",
        "CREATE TABLE [codigos postales] (CP INTEGER PRIMARY KEY, Ciudad TEXT(30), Provincia TEXT(30))",
        "CREATE TABLE Empresas (IdEmpresa INTEGER PRIMARY KEY, RazonSocial TEXT(80), LiquidaGanancia BIT, UltFolioVtas INTEGER, "
        "Periodo TEXT(7))",
        "INSERT INTO Provincias VALUES (1,'Córdoba')",
        "INSERT INTO Provincias VALUES (2,'Buenos Aires')",
        "INSERT INTO TiposDeIVA VALUES (4,'Responsable Inscripto')",
        "INSERT INTO TiposDeIVA VALUES (3,'Responsable No Inscripto')",
        "INSERT INTO Tasas (Descripcion,Alicuota) VALUES ('IVA 21',21)",
        "INSERT INTO Tasas (Descripcion,Alicuota) VALUES ('IVA 10,5',10.5)",
        "INSERT INTO cuentasimputacion VALUES ('41','Compras varias','Compra',1)",
        "INSERT INTO cuentasimputacion VALUES ('9','Fletes','Compra',2)",
        "INSERT INTO cuentasimputacion VALUES ('100','Ventas','Venta',NULL)",
        "INSERT INTO Proveedores VALUES (1,'Zárate SRL','20111111112',1,4)",
        "INSERT INTO Proveedores VALUES (2,'Álvarez SA','30222222223',2,4)",
        "INSERT INTO Proveedores VALUES (3,'alvarez hnos','30333333334',1,3)",
        "INSERT INTO Proveedores VALUES (4,'Ñandú SA','30444444445',9,4)",
        "INSERT INTO Proveedores VALUES (5,'Nuñez y Cía','30555555556',2,4)",
        "INSERT INTO FacturasCompras (IdComprobante,Fecha,NroComprobante,IdProveedor,ImpuestoInterno,Periodo) "
        "VALUES (1,#2024/03/15#,'A000100000001',1,0,'03-2024')",
        "INSERT INTO FacturasCompras (IdComprobante,Fecha,NroComprobante,IdProveedor,ImpuestoInterno,Periodo) "
        "VALUES (1,#2024/03/31#,'A000100000002',2,5.5,'03-2024')",
        "INSERT INTO FacturasCompras (IdComprobante,Fecha,NroComprobante,IdProveedor,ImpuestoInterno,Periodo) "
        "VALUES (3,#04/02/2024#,'B000200000010',3,0,'04-2024')",
        "INSERT INTO ImportesCompras (Importe,IdImputacion,ValorIvaInscr,TipoImporte,IdFacturaCompra) VALUES (100,'41',21,'NG',1)",
        "INSERT INTO ImportesCompras (Importe,IdImputacion,ValorIvaInscr,TipoImporte,IdFacturaCompra) VALUES (50,'9',5.25,'NG',1)",
        "INSERT INTO ImportesCompras (Importe,IdImputacion,ValorIvaInscr,TipoImporte,IdFacturaCompra) VALUES (200,'41',42,'NG',2)",
        "INSERT INTO ImportesCompras (Importe,IdImputacion,ValorIvaInscr,TipoImporte,IdFacturaCompra) VALUES (3,'41',0,'PER',2)",
        "INSERT INTO ImportesCompras (Importe,IdImputacion,ValorIvaInscr,TipoImporte,IdFacturaCompra) VALUES (-10,'100',-2.1,'NG',3)",
        "INSERT INTO MontosTotales (Mes,año,TipoComprobante,Neto) VALUES (3,2024,'COM',350)",
        "INSERT INTO [codigos postales] VALUES (5000,'Córdoba','Córdoba')",
        "INSERT INTO [codigos postales] VALUES (2000,'Rosario','Santa Fe')",
        "INSERT INTO Empresas VALUES (1,'Acme SA',True,12,'03-2024')",
        "INSERT INTO Empresas VALUES (2,'Beta SRL',False,0,'04-2024')",
    };
    return sql;
}

// A fresh database with the small schema, under the password given.
class BaseDePrueba : public ::testing::Test {
protected:
    // Separators are set before the database is built, so statements and reads in the test run
    // under them.
    void SetUp() override {
        loc::SetDecimalSeparator(QStringLiteral(","));
        loc::SetThousandsSeparator(QStringLiteral("."));
        ruta = carpeta.Ruta(QStringLiteral("prueba.mdb"));
        // Clave is virtual and is called here rather than in a constructor, so a subclass's
        // override is the one used.
        cn = NuevaBase(ruta, Clave());
        // A statement that throws ends SetUp, and gtest reports the test as failed.
        for (const QString& s : EsquemaChico()) cn->Execute(s);
    }
    // Undoes the separator changes so they do not leak into later tests.
    void TearDown() override { loc::ResetFromSystem(); }
    // The default is an empty password; subclasses return another.
    virtual QString Clave() const { return {}; }

    // Rows as "a|b;c|d"; Null prints as "NULL".
    QString Filas(const QString& jet) { return prueba::Filas(*cn, jet); }

    // Declared before cn, so it is destroyed after it: the connection closes before the folder
    // goes away.
    Carpeta carpeta;
    // Full path of the database file inside carpeta, set in SetUp.
    QString ruta;
    // Owns the open connection to the database at ruta.
    std::unique_ptr<ado::Connection> cn;
};

}  // namespace prueba
