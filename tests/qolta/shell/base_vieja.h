/*
 * Builds an old-shape company database on an already open connection by running a fixed list of
 * statements in order. It creates the lookup tables, clients, suppliers and both voucher tables,
 * then adds voucher types 1 and 3 and one supplier and one client, each with id 1.
 */
#pragma once
// A company database of an older shape: without the columns and the table
// that the schema steps add, without voucher types 10 and 11, and with a
// 13-character sales voucher number.

#include "ado/connection.h"

#include <QStringList>

namespace prueba {

// The connection must be open and must not already hold these tables, since every table is made
// with a plain CREATE TABLE.
inline void CrearBaseVieja(ado::Connection& cn) {
    // No foreign keys are declared, so the rows that point at province 1 and IVA position 4 go in
    // although neither table gets any rows.
    const QStringList sql = {
        "CREATE TABLE Provincias (idprovincia INTEGER PRIMARY KEY, nombre TEXT(50))",
        "CREATE TABLE TiposDeIVA (idIVA INTEGER PRIMARY KEY, descripcion TEXT(50))",
        "CREATE TABLE Tasas (IdTasa COUNTER PRIMARY KEY, Descripcion TEXT(30) CONSTRAINT DescripcionUnica UNIQUE, Alicuota DOUBLE)",
        "CREATE TABLE cuentasimputacion (idcuenta TEXT(12) PRIMARY KEY, NombreCuenta TEXT(50), Tipo TEXT(10))",
        "CREATE TABLE TiposDeComprobantes (IdComprobante INTEGER PRIMARY KEY, Descripcion TEXT(50), formato TEXT(50))",
        "CREATE TABLE Clientes (idcliente INTEGER PRIMARY KEY, razonsocial TEXT(80), CUIT TEXT(13), idprovincia INTEGER, "
        "PosicionIVA INTEGER, IngresosBrutos TEXT(15), Email TEXT(50), Telefono TEXT(25))",
        "CREATE TABLE Proveedores (idproveedor INTEGER PRIMARY KEY, razonsocial TEXT(80), CUIT TEXT(13), idprovincia INTEGER, "
        "PosicionIVA INTEGER, IngresosBrutos TEXT(15), Email TEXT(50), Telefono TEXT(25), TasaIVAInscr INTEGER, "
        "TasaIVANoInscr INTEGER, TasaIVARetenc INTEGER)",
        "CREATE TABLE FacturasCompras (IdFacturaCompra COUNTER PRIMARY KEY, IdComprobante INTEGER, Fecha DATETIME, "
        "NroComprobante TEXT(20), IdProveedor INTEGER, ImpuestoInterno DOUBLE, IdImpInterno TEXT(12), IvaPercepcion DOUBLE, "
        "IdImpIvaPercepcion TEXT(12), Periodo TEXT(7))",
        "CREATE TABLE FacturasVentas (IdFacturaVenta COUNTER PRIMARY KEY, IdComprobante INTEGER, Fecha DATETIME, "
        "NroComprobante TEXT(13), IdCliente INTEGER, ImpuestoInterno DOUBLE, IdImpInterno TEXT(12), IvaPercepcion DOUBLE, "
        "IdImpIvaPercepcion TEXT(12), Periodo TEXT(7))",
        "INSERT INTO TiposDeComprobantes VALUES (1,'Factura','')",
        "INSERT INTO TiposDeComprobantes VALUES (3,'Nota de Crédito','')",
        "INSERT INTO Proveedores VALUES (1,'Viejo proveedor','20111111112',1,4,'','','',1,1,1)",
        "INSERT INTO Clientes VALUES (1,'Viejo cliente','20111111112',1,4,'','','')",
    };
    // The statements run in list order, so each table exists before the INSERT that fills it.
    for (const QString& s : sql) cn.Execute(s);
}

}  // namespace prueba
