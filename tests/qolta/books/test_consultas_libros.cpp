// The detail queries of the four VAT book printouts read a period's vouchers
// through the period index in the book's order, summing each voucher's
// amount rows as they come. They give the rows, values, value kinds and
// order of the queries they replaced (kept here as the reference), on a
// company with the awkward cases, and the engine runs them without sorting
// the period or building its sums first.
#include "ado/connection.h"
#include "ado/lector.h"
#include "ado/motor.h"
#include "com/variant.h"
#include "locale/separadores.h"
#include "shell/esquema.h"
#include "support/fixtures.h"

// Defined before sqlite3.h is included because the header reads this macro at inclusion; the test
// itself uses the header only for SQLITE_ROW and sqlite3_column_text when reading the query plan.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QDate>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <bit>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

// Pairs the name of a report template, the stem of a .rep file that ConsultaDePlantilla reads,
// with the Jet-style SQL that the template's query must reproduce row for row and bit for bit.
struct Referencia {
    // Template stem; the plan test also picks the purchases or sales index from its "iva_compras"
    // prefix.
    const char* plantilla;
    // Uses IIf, Nz and named :PERIODO, :BORRADOR, :FECHADESDE and :FECHAHASTA parameters, the same
    // four that Valores supplies.
    const char* consulta;
};

// The queries as they were: each voucher's sums built for the whole file
// first, then the period sorted.
const Referencia kAnteriores[] = {
    {"iva_compras",
     "SELECT F.IdFacturaCompra, F.Fecha, IIf(F.IdComprobante=1,'FAC',IIf(F.IdComprobante=2,'ND',IIf(F.IdComprobante="
     "3,'NC',IIf(F.IdComprobante=4,'REC',IIf(F.IdComprobante=7,'TIC',IIf(F.IdComprobante=8,'Z',IIf(F.IdComprobante=9"
     ",'PLA',IIf(F.IdComprobante=10,'CRE',IIf(F.IdComprobante=11,'LAG',IIf(F.IdComprobante>0,'OT','')))))))))) & "
     "'-' & Nz(F.NroComprobante,'') AS Comprobante, C.RazonSocial, "
     "IIf(C.PosicionIVA=1,'EX',IIf(C.PosicionIVA=2,'CF',IIf(C.PosicionIVA=3,'NI',IIf(C.PosicionIVA=4,'INS',IIf(C.Pos"
     "icionIVA=6,'MON',''))))) AS Posicion, C.CUIT, Nz(A.NetoGravado,0) AS NetoGravado, Nz(A.IvaInscripto,0) AS "
     "IvaInscripto, Nz(A.Exento,0) AS Exento, Nz(F.IvaPercepcion,0) + Nz(A.PercepcionIVA,0) AS PercepcionIVA, "
     "Nz(A.PercepcionIB,0) AS PercepcionIB, Nz(A.Retencion,0) AS Retencion, Nz(F.ImpuestoInterno,0) AS "
     "ImpuestoInterno, Nz(F.ImpuestoInterno,0) + Nz(F.IvaPercepcion,0) + Nz(A.Total,0) AS Total FROM (Proveedores "
     "AS C INNER JOIN FacturasCompras AS F ON C.IdProveedor = F.IdProveedor) LEFT JOIN (SELECT "
     "ImportesCompras.IdFacturaCompra, SUM(IIf(TipoImporte='NG',Importe,0)) AS NetoGravado, "
     "SUM(IIf(TipoImporte='NG',ValorIvaInscr,0)) AS IvaInscripto, SUM(IIf(TipoImporte='EX',Importe,0)) AS Exento, "
     "SUM(IIf(TipoImporte='PIV',Importe,0)) AS PercepcionIVA, SUM(IIf(TipoImporte='PER',Importe,0)) AS "
     "PercepcionIB, SUM(IIf(TipoImporte='RET',Importe,0)) AS Retencion, "
     "SUM(IIf(TipoImporte='NG',Importe+ValorIvaInscr,IIf(TipoImporte IN ('EX','PIV','PER','RET'),Importe,0))) AS "
     "Total FROM ImportesCompras INNER JOIN cuentasimputacion ON ImportesCompras.IdImputacion = "
     "cuentasimputacion.idcuenta GROUP BY ImportesCompras.IdFacturaCompra) AS A ON F.IdFacturaCompra = "
     "A.IdFacturaCompra WHERE F.Periodo LIKE :PERIODO AND (:BORRADOR = 0 OR F.Fecha BETWEEN :FECHADESDE AND "
     ":FECHAHASTA) ORDER BY F.Fecha, F.IdFacturaCompra"},
    {"iva_compras_col",
     "SELECT F.IdFacturaCompra, F.Fecha, IIf(F.IdComprobante=1,'FAC',IIf(F.IdComprobante=2,'ND',IIf(F.IdComprobante="
     "3,'NC',IIf(F.IdComprobante=4,'REC',IIf(F.IdComprobante=7,'TIC',IIf(F.IdComprobante=8,'Z',IIf(F.IdComprobante=9"
     ",'PLA',IIf(F.IdComprobante=10,'CRE',IIf(F.IdComprobante=11,'LAG',IIf(F.IdComprobante>0,'OT','')))))))))) & "
     "'-' & Nz(F.NroComprobante,'') AS Comprobante, C.RazonSocial, "
     "IIf(C.PosicionIVA=1,'EX',IIf(C.PosicionIVA=2,'CF',IIf(C.PosicionIVA=3,'NI',IIf(C.PosicionIVA=4,'INS',IIf(C.Pos"
     "icionIVA=6,'MON',''))))) AS Posicion, C.CUIT, Nz(A.Neto21,0) AS Neto21, Nz(A.Iva21,0) AS Iva21, "
     "Nz(A.Neto105,0) AS Neto105, Nz(A.Iva105,0) AS Iva105, Nz(A.Neto27,0) AS Neto27, Nz(A.Iva27,0) AS Iva27, "
     "Nz(A.NetoOtras,0) AS NetoOtras, Nz(A.IvaOtras,0) AS IvaOtras, Nz(A.Exento,0) AS Exento, Nz(F.IvaPercepcion,0) "
     "+ Nz(A.PercepRet,0) AS PercepRet, Nz(F.ImpuestoInterno,0) AS ImpuestoInterno, Nz(F.ImpuestoInterno,0) + "
     "Nz(F.IvaPercepcion,0) + Nz(A.Total,0) AS Total FROM (Proveedores AS C INNER JOIN FacturasCompras AS F ON "
     "C.IdProveedor = F.IdProveedor) LEFT JOIN (SELECT ImportesCompras.IdFacturaCompra, SUM(IIf(TipoImporte='NG' "
     "AND Nz(Tasas.Alicuota,-1)=21,Importe,0)) AS Neto21, SUM(IIf(TipoImporte='NG' AND "
     "Nz(Tasas.Alicuota,-1)=21,ValorIvaInscr,0)) AS Iva21, SUM(IIf(TipoImporte='NG' AND "
     "Nz(Tasas.Alicuota,-1)=10.5,Importe,0)) AS Neto105, SUM(IIf(TipoImporte='NG' AND "
     "Nz(Tasas.Alicuota,-1)=10.5,ValorIvaInscr,0)) AS Iva105, SUM(IIf(TipoImporte='NG' AND "
     "Nz(Tasas.Alicuota,-1)=27,Importe,0)) AS Neto27, SUM(IIf(TipoImporte='NG' AND "
     "Nz(Tasas.Alicuota,-1)=27,ValorIvaInscr,0)) AS Iva27, SUM(IIf(TipoImporte='NG' AND NOT (Nz(Tasas.Alicuota,-1) "
     "IN (21,10.5,27)),Importe,0)) AS NetoOtras, SUM(IIf(TipoImporte='NG' AND NOT (Nz(Tasas.Alicuota,-1) IN "
     "(21,10.5,27)),ValorIvaInscr,0)) AS IvaOtras, SUM(IIf(TipoImporte='EX',Importe,0)) AS Exento, "
     "SUM(IIf(TipoImporte IN ('PIV','PER','RET'),Importe,0)) AS PercepRet, "
     "SUM(IIf(TipoImporte='NG',Importe+ValorIvaInscr,IIf(TipoImporte IN ('EX','PIV','PER','RET'),Importe,0))) AS "
     "Total FROM (ImportesCompras INNER JOIN cuentasimputacion ON ImportesCompras.IdImputacion = "
     "cuentasimputacion.idcuenta) LEFT JOIN Tasas ON cuentasimputacion.idtasa = Tasas.idtasa GROUP BY "
     "ImportesCompras.IdFacturaCompra) AS A ON F.IdFacturaCompra = A.IdFacturaCompra WHERE F.Periodo LIKE :PERIODO "
     "AND (:BORRADOR = 0 OR F.Fecha BETWEEN :FECHADESDE AND :FECHAHASTA) ORDER BY F.Fecha, F.IdFacturaCompra"},
    {"iva_ventas",
     "SELECT F.IdFacturaVenta, F.Fecha, IIf(F.IdComprobante=1,'FAC',IIf(F.IdComprobante=2,'ND',IIf(F.IdComprobante=3"
     ",'NC',IIf(F.IdComprobante=4,'REC',IIf(F.IdComprobante=7,'TIC',IIf(F.IdComprobante=8,'Z',IIf(F.IdComprobante=9,"
     "'PLA',IIf(F.IdComprobante=10,'CRE',IIf(F.IdComprobante=11,'LAG',IIf(F.IdComprobante>0,'OT','')))))))))) & '-' "
     "& Nz(F.NroComprobante,'') AS Comprobante, C.RazonSocial, "
     "IIf(C.PosicionIVA=1,'EX',IIf(C.PosicionIVA=2,'CF',IIf(C.PosicionIVA=3,'NI',IIf(C.PosicionIVA=4,'INS',IIf(C.Pos"
     "icionIVA=6,'MON',''))))) AS Posicion, C.CUIT, Nz(A.NetoGravado,0) AS NetoGravado, Nz(A.IvaInscripto,0) AS "
     "IvaInscripto, Nz(A.Exento,0) AS Exento, Nz(F.IvaPercepcion,0) + Nz(A.PercepcionIVA,0) AS PercepcionIVA, "
     "Nz(A.PercepcionIB,0) AS PercepcionIB, Nz(A.Retencion,0) AS Retencion, Nz(F.ImpuestoInterno,0) AS "
     "ImpuestoInterno, Nz(F.ImpuestoInterno,0) + Nz(F.IvaPercepcion,0) + Nz(A.Total,0) AS Total FROM (Clientes AS C "
     "INNER JOIN FacturasVentas AS F ON C.IdCliente = F.IdCliente) LEFT JOIN (SELECT ImportesVentas.IdFacturaVenta, "
     "SUM(IIf(TipoImporte='NG',Importe,0)) AS NetoGravado, SUM(IIf(TipoImporte='NG',ValorIvaInscr,0)) AS "
     "IvaInscripto, SUM(IIf(TipoImporte='EX',Importe,0)) AS Exento, SUM(IIf(TipoImporte='PIV',Importe,0)) AS "
     "PercepcionIVA, SUM(IIf(TipoImporte='PER',Importe,0)) AS PercepcionIB, SUM(IIf(TipoImporte='RET',Importe,0)) "
     "AS Retencion, SUM(IIf(TipoImporte='NG',Importe+ValorIvaInscr,IIf(TipoImporte IN "
     "('EX','PIV','PER','RET'),Importe,0))) AS Total FROM ImportesVentas INNER JOIN cuentasimputacion ON "
     "ImportesVentas.IdImputacion = cuentasimputacion.idcuenta GROUP BY ImportesVentas.IdFacturaVenta) AS A ON "
     "F.IdFacturaVenta = A.IdFacturaVenta WHERE F.Periodo LIKE :PERIODO AND (:BORRADOR = 0 OR F.Fecha BETWEEN "
     ":FECHADESDE AND :FECHAHASTA) ORDER BY F.Fecha, F.NroComprobante, F.IdFacturaVenta"},
    {"iva_ventas_col",
     "SELECT F.IdFacturaVenta, F.Fecha, IIf(F.IdComprobante=1,'FAC',IIf(F.IdComprobante=2,'ND',IIf(F.IdComprobante=3"
     ",'NC',IIf(F.IdComprobante=4,'REC',IIf(F.IdComprobante=7,'TIC',IIf(F.IdComprobante=8,'Z',IIf(F.IdComprobante=9,"
     "'PLA',IIf(F.IdComprobante=10,'CRE',IIf(F.IdComprobante=11,'LAG',IIf(F.IdComprobante>0,'OT','')))))))))) & '-' "
     "& Nz(F.NroComprobante,'') AS Comprobante, C.RazonSocial, "
     "IIf(C.PosicionIVA=1,'EX',IIf(C.PosicionIVA=2,'CF',IIf(C.PosicionIVA=3,'NI',IIf(C.PosicionIVA=4,'INS',IIf(C.Pos"
     "icionIVA=6,'MON',''))))) AS Posicion, C.CUIT, Nz(A.Neto21,0) AS Neto21, Nz(A.Iva21,0) AS Iva21, "
     "Nz(A.Neto105,0) AS Neto105, Nz(A.Iva105,0) AS Iva105, Nz(A.Neto27,0) AS Neto27, Nz(A.Iva27,0) AS Iva27, "
     "Nz(A.NetoOtras,0) AS NetoOtras, Nz(A.IvaOtras,0) AS IvaOtras, Nz(A.Exento,0) AS Exento, Nz(F.IvaPercepcion,0) "
     "+ Nz(A.PercepRet,0) AS PercepRet, Nz(F.ImpuestoInterno,0) AS ImpuestoInterno, Nz(F.ImpuestoInterno,0) + "
     "Nz(F.IvaPercepcion,0) + Nz(A.Total,0) AS Total FROM (Clientes AS C INNER JOIN FacturasVentas AS F ON "
     "C.IdCliente = F.IdCliente) LEFT JOIN (SELECT ImportesVentas.IdFacturaVenta, SUM(IIf(TipoImporte='NG' AND "
     "Nz(Tasas.Alicuota,-1)=21,Importe,0)) AS Neto21, SUM(IIf(TipoImporte='NG' AND "
     "Nz(Tasas.Alicuota,-1)=21,ValorIvaInscr,0)) AS Iva21, SUM(IIf(TipoImporte='NG' AND "
     "Nz(Tasas.Alicuota,-1)=10.5,Importe,0)) AS Neto105, SUM(IIf(TipoImporte='NG' AND "
     "Nz(Tasas.Alicuota,-1)=10.5,ValorIvaInscr,0)) AS Iva105, SUM(IIf(TipoImporte='NG' AND "
     "Nz(Tasas.Alicuota,-1)=27,Importe,0)) AS Neto27, SUM(IIf(TipoImporte='NG' AND "
     "Nz(Tasas.Alicuota,-1)=27,ValorIvaInscr,0)) AS Iva27, SUM(IIf(TipoImporte='NG' AND NOT (Nz(Tasas.Alicuota,-1) "
     "IN (21,10.5,27)),Importe,0)) AS NetoOtras, SUM(IIf(TipoImporte='NG' AND NOT (Nz(Tasas.Alicuota,-1) IN "
     "(21,10.5,27)),ValorIvaInscr,0)) AS IvaOtras, SUM(IIf(TipoImporte='EX',Importe,0)) AS Exento, "
     "SUM(IIf(TipoImporte IN ('PIV','PER','RET'),Importe,0)) AS PercepRet, "
     "SUM(IIf(TipoImporte='NG',Importe+ValorIvaInscr,IIf(TipoImporte IN ('EX','PIV','PER','RET'),Importe,0))) AS "
     "Total FROM (ImportesVentas INNER JOIN cuentasimputacion ON ImportesVentas.IdImputacion = "
     "cuentasimputacion.idcuenta) LEFT JOIN Tasas ON cuentasimputacion.idtasa = Tasas.idtasa GROUP BY "
     "ImportesVentas.IdFacturaVenta) AS A ON F.IdFacturaVenta = A.IdFacturaVenta WHERE F.Periodo LIKE :PERIODO AND "
     "(:BORRADOR = 0 OR F.Fecha BETWEEN :FECHADESDE AND :FECHAHASTA) ORDER BY F.Fecha, F.NroComprobante, "
     "F.IdFacturaVenta"},
};

// Reads <QOLTA_REPORTES_DIR>/<plantilla>.rep as JSON and returns the text under consultas.GESTION;
// a missing file, bad JSON or a missing key all give an empty string, which the first test turns
// into a failed assertion naming the template.
QString ConsultaDePlantilla(const char* plantilla) {
    QFile f(QStringLiteral(QOLTA_REPORTES_DIR "/") + QLatin1String(plantilla) + QStringLiteral(".rep"));
    // An unopenable file ends here with an empty QString rather than an error.
    if (!f.open(QIODevice::ReadOnly)) return {};
    // Each lookup on a missing key yields an empty object or an undefined value, so the chain
    // never throws and ends in an empty string.
    return QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("consultas")).toObject().value(QStringLiteral("GESTION")).toString();
}

// Each test gets a fresh company file built from the schema template and seeded with the same
// awkward vouchers in both purchases and sales, so all four queries are checked on identical
// cases.
class ConsultasDeLibros : public ::testing::Test {
protected:
    // The order matters: the schema file is built, then opened, then filled; the account is
    // deleted last so that amount rows already naming it stay behind.
    void SetUp() override {
        // The file must exist at the folder's path before AbrirBase opens it on the next line.
        qolta::esquema::CrearPlantilla(carpeta.Ruta(QStringLiteral("empresa.mdb")), QString());
        cn = prueba::AbrirBase(carpeta.Ruta(QStringLiteral("empresa.mdb")));
        // Rates of the template: 1 21%, 2 10,5%, 3 27%, 4 5%, 5 2,5%, 6 exempt.
        for (const char* s : {
                 "INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,PosicionIVA) VALUES (1,'Sur SA','30712345678',4)",
                 "INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,PosicionIVA) VALUES (2,'Juan Pérez',NULL,6)",
                 "INSERT INTO Clientes (idcliente,razonsocial,CUIT,PosicionIVA) VALUES (1,'Norte SRL','20123456786',2)",
                 "INSERT INTO Clientes (idcliente,razonsocial,CUIT,PosicionIVA) VALUES (2,'Ana Díaz','',1)",
                 "INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('7','Al 10,5','Compra',2)",
                 "INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('8','Sin tasa','Compra',NULL)",
                 "INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('9','Al 5','Compra',4)",
                 "INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('11','Al 27','Compra',3)",
                 "INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('12','Tasa borrada','Compra',99)",
                 "INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('13','Se borra','Compra',1)",
             })
            cn->Execute(QString::fromUtf8(s));
        // The same nine vouchers and amount rows go into both tables; only the table and column
        // names change with t.
        for (const char* tabla : {"Compras", "Ventas"}) {
            const QString t = QLatin1String(tabla);
            // The column lists differ only in the id and counterpart columns, so each value string
            // below fits either table.
            const QString cab = t == QLatin1String("Compras")
                                    ? QStringLiteral("FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,"
                                                     "ImpuestoInterno,IvaPercepcion,Periodo)")
                                    : QStringLiteral("FacturasVentas (IdFacturaVenta,IdComprobante,Fecha,NroComprobante,IdCliente,"
                                                     "ImpuestoInterno,IvaPercepcion,Periodo)");
            // Two vouchers the same date (the later id first in the file),
            // one before them with a higher id, numbers that differ only in
            // case and a missing one, one without amount rows, one whose
            // only amount row's account is deleted, another period, a
            // voucher without date, one whose counterpart is gone.
            for (const char* v : {"2,1,#2024/03/05#,'B0002',1,1.5,2.25,'03-2024'", "1,3,#2024/03/05#,'A0001',2,0,0,'03-2024'",
                                  "3,2,#2024/03/01#,'a0001',1,NULL,NULL,'03-2024'", "4,7,#2024/03/05#,'a0001',2,0.1,0.2,'03-2024'",
                                  "5,8,#2024/03/05#,NULL,1,0,0,'03-2024'", "6,11,#2024/04/02#,'C1',1,0,0,'04-2024'",
                                  "7,66,NULL,'D1',2,0,0,'03-2024'", "8,1,#2024/03/20#,'E1',99,0,0,'03-2024'",
                                  "9,4,#2024/03/31#,'F1',1,0,3,'03-2024'"})
                cn->Execute(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(cab, QLatin1String(v)));
            // The two-argument arg fills %1 with the table suffix and %2 with the id column's
            // suffix, leaving %3 for each row's values in the single-argument arg call of the
            // loop.
            const QString imp = QStringLiteral("INSERT INTO Importes%1 (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,IdFactura%2) "
                                               "VALUES (%3)")
                                    .arg(t, t == QLatin1String("Compras") ? QStringLiteral("Compra") : QStringLiteral("Venta"));
            // Every amount type (and one of none), every rate and none, sums
            // whose last digits depend on the order they are added in.
            for (const char* v : {"0.1,'1',0.021,0,'NG',1",   "0.2,'7',0.021,0,'NG',1",  "1e16,'11',0.3,0,'NG',1",
                                  "-1e16,'11',0.7,0,'NG',1",  "0.3,'9',0.015,0,'NG',1",  "5,'8',1.05,0,'NG',1",
                                  "7,'12',1.47,0,'NG',1",     "2.5,'4',0,0,'EX',1",      "1.25,'1',0,0,'PIV',1",
                                  "3,'1',0,0,'PER',1",        "4,'1',0,0,'RET',1",       "9,'1',9,0,'XX',1",
                                  "10,'1',2.1,0,'ng',1",      "NULL,'1',NULL,0,'NG',1",  "100,'13',21,0,'NG',3",
                                  "100,'1',21,0,'NG',4",      "50,'13',10.5,0,'NG',4",   "33,'1',6.93,0,'NG',5",
                                  "12,'6',0,0,'EX',5",        "20,'1',4.2,0,'NG',6",     "8,'1',1.68,0,'NG',7",
                                  "8,'1',1.68,0,'NG',8",      "0.7,'1',0.147,0,'NG',9",  "0.1,'7',0.0105,0,'NG',9",
                                  "0.2,'11',0.054,0,'NG',9",  "-0.3,'1',-0.063,0,'NG',9"})
                cn->Execute(imp.arg(QLatin1String(v)));
        }
        // An account deleted while amount rows still name it, as older files
        // may hold.
        cn->Database()->Exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
        // Foreign keys are off only for this delete, so it is not checked against the amount rows
        // that still name account '13'. Those rows then fall out of the INNER JOIN with
        // cuentasimputacion: voucher 3 keeps no sums and gets zeros through Nz, and voucher 4
        // loses its row of 50.
        cn->Execute(QStringLiteral("DELETE FROM cuentasimputacion WHERE idcuenta='13'"));
        // Checking is turned back on, so the queries run under the usual setting.
        cn->Database()->Exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    }

    // Holds the company file; every path used by the fixture comes from its Ruta.
    prueba::Carpeta carpeta;
    // Opened in SetUp and shared by every query of the test, including the raw EXPLAIN.
    std::unique_ptr<ado::Connection> cn;
};

// PERIODO is a LIKE pattern, so '%' and '_' in it are wildcards. The default dates, 1900 to 2100,
// exclude no dated voucher when borrador is true, and when borrador is false the ":BORRADOR = 0
// OR" clause ignores the dates entirely.
ado::Parameters Valores(const char* periodo, bool borrador = false, QDate desde = QDate(1900, 1, 1), QDate hasta = QDate(2100, 12, 31)) {
    ado::Parameters p;
    p.Append(QStringLiteral("PERIODO"), com::Variant(QString::fromUtf8(periodo)));
    p.Append(QStringLiteral("BORRADOR"), com::Variant(borrador));
    p.Append(QStringLiteral("FECHADESDE"), com::Variant(com::DateTime(desde)));
    p.Append(QStringLiteral("FECHAHASTA"), com::Variant(com::DateTime(hasta)));
    return p;
}

}  // namespace

// Every template query must give the same column names and kinds, the same number of rows, and
// values of the same type with equal content, in the same order as its reference.
TEST_F(ConsultasDeLibros, DanLasMismasFilasQueLasConsultasQueReemplazan) {
    struct Caso {
        const char* que;
        ado::Parameters valores;
        int filas;
    };
    // Expected counts, traced for "el período": vouchers 1, 2, 3, 4, 5, 7 and 9 make 7. Voucher 8
    // is dropped because its counterpart 99 is missing, and voucher 7 stays despite having no
    // date. The pattern "0_-2024" also takes voucher 6 of 04-2024, giving 8, as does "%". The
    // trailing space in "03-2024 " matches nothing. The draft from 2 to 30 March keeps only the
    // four vouchers dated 05/03 (1, 2, 4 and 5): it excludes 3 (01/03), 9 (31/03) and 7, whose
    // null date fails BETWEEN.
    const Caso casos[] = {
        {"el período", Valores("03-2024"), 7},
        {"un período con comodines", Valores("0_-2024"), 8},
        {"todos los períodos", Valores("%"), 8},
        {"un período sin comprobantes", Valores("03-2024 "), 0},
        {"un borrador entre fechas", Valores("03-2024", true, QDate(2024, 3, 2), QDate(2024, 3, 30)), 4},
    };
    // Every template is run against every case, twenty pairs in all, each traced by template and
    // case name.
    for (const Referencia& r : kAnteriores) {
        const QString nueva = ConsultaDePlantilla(r.plantilla);
        // Stops this test at once, since a missing query would make every comparison below
        // meaningless.
        ASSERT_FALSE(nueva.isEmpty()) << r.plantilla;
        for (const Caso& c : casos) {
            SCOPED_TRACE(testing::Message() << r.plantilla << ", " << c.que);
            // Both readers run on the same connection with the same parameter values, so any
            // difference comes from the SQL alone.
            ado::Lector antes(*cn, QString::fromUtf8(r.consulta), c.valores);
            ado::Lector ahora(*cn, nueva, c.valores);
            // A differing column count would make the index loops below read past one reader's
            // columns, so the test stops here.
            ASSERT_EQ(ahora.Count(), antes.Count());
            for (int i = 0; i < antes.Count(); ++i) {
                // Names are compared because the printouts bind columns by name.
                EXPECT_EQ(ahora.Name(i), antes.Name(i));
                // Kind is the reader's per-column type, checked before any row is read so that
                // empty results are checked too.
                EXPECT_EQ(ahora.Kind(i), antes.Kind(i)) << antes.Name(i).toStdString();
            }
            int filas = 0;
            // Both readers advance together; ahora is checked for end first so that it is never
            // read past its last row.
            for (; !antes.Eof(); antes.MoveNext(), ahora.MoveNext(), ++filas) {
                ASSERT_FALSE(ahora.Eof()) << "fila " << filas;
                for (int i = 0; i < antes.Count(); ++i) {
                    const com::Variant a = antes.Value(i), b = ahora.Value(i);
                    SCOPED_TRACE(testing::Message() << "fila " << filas << ", " << antes.Name(i).toStdString() << ": "
                                                    << a.ToText().toStdString() << " / " << b.ToText().toStdString());
                    // Equal content with a different variant type, for example an integer zero
                    // against a double zero, fails here.
                    EXPECT_EQ(b.Type(), a.Type());
                    if (a.IsDouble() && b.IsDouble()) {
                        // Compares the exact bits, so even a last-digit difference fails. Voucher
                        // 1's rows make this depend on summing order: 0.1 + 0.2 + 1e16 - 1e16
                        // gives 0 in that order, because 0.3 is lost against 1e16, whose spacing
                        // is 2, but gives about 0.3 when the two large rows come first.
                        EXPECT_EQ(std::bit_cast<std::uint64_t>(b.DoubleValue()), std::bit_cast<std::uint64_t>(a.DoubleValue()));
                    } else {
                        // A null matches only a null; every other value uses the variant's own
                        // equality.
                        EXPECT_TRUE(a.IsNull() ? b.IsNull() : a == b);
                    }
                }
            }
            // The new query must have no rows beyond the reference's.
            EXPECT_TRUE(ahora.Eof());
            // Checks that the reference itself returns the traced count, so each case really
            // exercises the situation it names.
            EXPECT_EQ(filas, c.filas);
        }
    }
}

// The period's vouchers come through the period index in the book's order,
// each voucher's amount rows through their own index: no sort of the
// period, no sums built ahead for the whole file.
TEST_F(ConsultasDeLibros, LeenElPeriodoEnOrdenSinOrdenarNiArmarSumasAntes) {
    // The plan is checked only for the period case, the pattern without wildcards.
    for (const Referencia& r : kAnteriores) {
        SCOPED_TRACE(r.plantilla);
        const ado::Parameters valores = Valores("03-2024");
        // Translated to SQLite the same way as for execution, so the plan reflects what actually
        // runs.
        const QString sql = ado::jet::Translate(ConsultaDePlantilla(r.plantilla), ado::PlainPatternNames(valores)).sql;
        QString plan;
        // In SQLite's EXPLAIN QUERY PLAN output the fourth column, index 3, is the detail text;
        // each row's detail goes on its own line of plan.
        ado::detail::Prepared explicado(*cn->Database(), QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        while (explicado.Step() == SQLITE_ROW)
            plan += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(explicado.get(), 3))) + QLatin1Char('\n');
        // Chooses the book index that the template's table must use.
        const QString indice = QLatin1String(r.plantilla).startsWith(QLatin1String("iva_compras")) ? QStringLiteral("FacturasComprasLibro")
                                                                                                 : QStringLiteral("FacturasVentasLibro");
        // The period's vouchers must be reached by an equality lookup on Periodo through the
        // book's index, not by a scan.
        EXPECT_TRUE(plan.contains(QStringLiteral("USING INDEX %1 (Periodo=?)").arg(indice))) << plan.toStdString();
        // SQLite reports a TEMP B-TREE when it sorts for ORDER BY or GROUP BY; its absence means
        // the index already gives the book's order.
        EXPECT_FALSE(plan.contains(QLatin1String("TEMP B-TREE"))) << plan.toStdString();
        // MATERIALIZE would mean the per-voucher sums are built as a table before the join.
        EXPECT_FALSE(plan.contains(QLatin1String("MATERIALIZE"))) << plan.toStdString();
        // A CO-ROUTINE would likewise compute a subquery apart from the outer loop.
        EXPECT_FALSE(plan.contains(QLatin1String("CO-ROUTINE"))) << plan.toStdString();
        // Rejects any plan that evaluates a separately numbered subquery instead of summing each
        // voucher's rows as it comes.
        EXPECT_FALSE(plan.contains(QLatin1String("SUBQUERY 1 AS"))) << plan.toStdString();
        // AUTOMATIC marks an index that SQLite builds at run time, which would mean the amount
        // rows lack one to be reached through.
        EXPECT_FALSE(plan.contains(QLatin1String("AUTOMATIC"))) << plan.toStdString();
    }
}
