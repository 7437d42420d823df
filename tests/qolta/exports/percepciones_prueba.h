#pragma once
// A company made current with the purchases of 03-2024 whose perceptions are
// booked to the account "Percepciones IIBB", and the lines that each of the
// seven retention and perception layouts gives for them.

#include "qolta/vouchers/panel_prueba.h"

#include <vector>

namespace prueba {

// One more voucher, of 10/03 and of supplier 7 ("30-71234567-8", agent
// number "1"), after every line of LineasDeMarzo(): its shape and the line it
// gives in each layout, in the order of DisposicionSIAP.
struct FormaDeComprobante {
    const char* caso;
    const char* numero;
    int idComprobante;
    const char* importe;  // the header perception, SQL text
    std::vector<const char*> lineas;
};

class ComprasConPercepciones : public EmpresaEnVentana {
protected:
    void SetUp() override {
        EmpresaEnVentana::SetUp();
        ElegirEmpresa();
        Sembrar("Proveedores (idproveedor,razonsocial,CUIT,PosicionIVA,nroagenteret)",
                {"5,'Distribuidora Sur SA','30712345678',4,'123456'", "6,'Agro Norte SRL','20123456786',4,NULL"});
        Sembrar("cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa)",
                {"'20','Percepciones IIBB','Compra',NULL", "'21','Insumos','Compra',1"});
        // Header perceptions on 05/03 and 08/03 (a credit note); amount rows on
        // 02/03 and two on 05/03, one of them of a voucher whose number sorts
        // before the header's; a row of another account and one of another
        // period stay out.
        Sembrar("FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,ImpuestoInterno,"
                "IvaPercepcion,IdImpIvaPercepcion,Periodo)",
                {"1,1,#2024/03/05#,'A000100000010',5,0,150.5,'20','03-2024'",
                 "2,3,#2024/03/08#,'A000200000020',6,0,-30.25,'20','03-2024'",
                 "3,1,#2024/03/02#,'B000100000030',6,0,0,NULL,'03-2024'",
                 "4,2,#2024/03/05#,'A000100000005',5,0,0,NULL,'03-2024'",
                 "5,1,#2024/02/05#,'A000100000001',5,0,7,'20','02-2024'"});
        Sembrar("ImportesCompras (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,IdFacturaCompra)",
                {"1234.565,'20',0,0,'PER',3", "10,'20',0,0,'RET',4", "99.99,'20',0,0,'PER',1", "50,'21',10.5,0,'NG',1",
                 "8,'20',0,0,'PER',5"});
    }

    // Supplier 7 and its voucher 9 of that shape, perceived in its header.
    void AgregarComprobante(const FormaDeComprobante& forma) {
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras WHERE IdFacturaCompra = 9"));
        Ejecutar(QStringLiteral("DELETE FROM Proveedores WHERE idproveedor = 7"));
        Sembrar("Proveedores (idproveedor,razonsocial,CUIT,PosicionIVA,nroagenteret)", {"7,'Otro SA','30712345678',4,'1'"});
        Ejecutar(QStringLiteral("INSERT INTO FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,"
                                "ImpuestoInterno,IvaPercepcion,IdImpIvaPercepcion,Periodo) "
                                "VALUES (9,%1,#2024/03/10#,'%2',7,0,%3,'20','03-2024')")
                     .arg(forma.idComprobante)
                     .arg(QString::fromLatin1(forma.numero), QString::fromLatin1(forma.importe)));
    }
};

// The layouts, in the order of LineasDeMarzo().
enum DisposicionSIAP {
    kIva,  // regime code 493
    kBsAsRetencion,
    kBsAsPercepcion,
    kCbaRetencion,
    kCbaPercepcion,
    kSifereRetencion,  // jurisdiction 902
    kSiferePercepcion,
};

struct LineasEsperadas {
    int largo;  // of every line, a negative amount's too
    std::vector<const char*> lineas;
};

// Lines in date order: the amount row of 02/03, the header perception of
// 05/03 before both amount rows of that date (A000100000005 and
// A000100000010, in number order), the credit note of 08/03, whose "-" takes
// the first position of its amount.
inline const std::vector<LineasEsperadas>& LineasDeMarzo() {
    static const std::vector<LineasEsperadas> d{
        {58,
         {"493" "20-12345678-6" "02/03/2024" "B000100000030   " "0000000001234,57",
          "493" "30-71234567-8" "05/03/2024" "A000100000010   " "0000000000150,50",
          "493" "30-71234567-8" "05/03/2024" "A000100000005   " "0000000000010,00",
          "493" "30-71234567-8" "05/03/2024" "A000100000010   " "0000000000099,99",
          "493" "20-12345678-6" "08/03/2024" "A000200000020   " "-000000000030,25"}},
        {45,
         {"20-12345678-6" "02/03/2024" "000100000030" "0001234,57",
          "30-71234567-8" "05/03/2024" "000100000010" "0000150,50",
          "30-71234567-8" "05/03/2024" "000100000005" "0000010,00",
          "30-71234567-8" "05/03/2024" "000100000010" "0000099,99",
          "20-12345678-6" "08/03/2024" "000200000020" "-000030,25"}},
        {48,
         {"20-12345678-6" "02/03/2024" "F" "B000100000030" "00001234,57",
          "30-71234567-8" "05/03/2024" "F" "A000100000010" "00000150,50",
          "30-71234567-8" "05/03/2024" "D" "A000100000005" "00000010,00",
          "30-71234567-8" "05/03/2024" "F" "A000100000010" "00000099,99",
          "20-12345678-6" "08/03/2024" "C" "A000200000020" "-0000030,25"}},
        {61,
         {"20-12345678-6" "02/03/2024" "1" "000000000" "B000100000030" "0" "000" "00001234,57",
          "30-71234567-8" "05/03/2024" "1" "000123456" "A000100000010" "0" "000" "00000150,50",
          "30-71234567-8" "05/03/2024" "1" "000123456" "A000100000005" "0" "000" "00000010,00",
          "30-71234567-8" "05/03/2024" "1" "000123456" "A000100000010" "0" "000" "00000099,99",
          "20-12345678-6" "08/03/2024" "1" "000000000" "A000200000020" "0" "000" "-0000030,25"}},
        {61,
         {"20-12345678-6" "02/03/2024" "3" "000000000" "B000100000030" "000000001234,57",
          "30-71234567-8" "05/03/2024" "3" "000123456" "A000100000010" "000000000150,50",
          "30-71234567-8" "05/03/2024" "3" "000123456" "A000100000005" "000000000010,00",
          "30-71234567-8" "05/03/2024" "3" "000123456" "A000100000010" "000000000099,99",
          "20-12345678-6" "08/03/2024" "3" "000000000" "A000200000020" "-00000000030,25"}},
        {63,
         {"902" "20-12345678-6" "02/03/2024" "000100000030" "F" "B" "000000000000" "00001234,57",
          "902" "30-71234567-8" "05/03/2024" "000100000010" "F" "A" "000000000000" "00000150,50",
          "902" "30-71234567-8" "05/03/2024" "000100000005" "F" "A" "000000000000" "00000010,00",
          "902" "30-71234567-8" "05/03/2024" "000100000010" "F" "A" "000000000000" "00000099,99",
          "902" "20-12345678-6" "08/03/2024" "000200000020" "F" "A" "000000000000" "-0000030,25"}},
        {51,
         {"902" "20-12345678-6" "02/03/2024" "000100000030" "F" "B" "00001234,57",
          "902" "30-71234567-8" "05/03/2024" "000100000010" "F" "A" "00000150,50",
          "902" "30-71234567-8" "05/03/2024" "000100000005" "F" "A" "00000010,00",
          "902" "30-71234567-8" "05/03/2024" "000100000010" "F" "A" "00000099,99",
          "902" "20-12345678-6" "08/03/2024" "000200000020" "F" "A" "-0000030,25"}},
    };
    return d;
}

inline const std::vector<FormaDeComprobante>& FormasDeComprobante() {
    static const std::vector<FormaDeComprobante> f{
        {"tipo 8, número de seis cifras", "B0004000001", 1, "5",
         {"493" "30-71234567-8" "10/03/2024" "B0004000001     " "0000000000005,00",
          "30-71234567-8" "10/03/2024" "000400000001" "0000005,00",
          "30-71234567-8" "10/03/2024" "F" "B000400000001" "00000005,00",
          "30-71234567-8" "10/03/2024" "1" "000000001" "B000400000001" "0" "000" "00000005,00",
          "30-71234567-8" "10/03/2024" "3" "000000001" "B000400000001" "000000000005,00",
          "902" "30-71234567-8" "10/03/2024" "000400000001" "F" "B" "000000000000" "00000005,00",
          "902" "30-71234567-8" "10/03/2024" "000400000001" "F" "B" "00000005,00"}},
        {"nota de crédito de tipo 8", "B0004000001", 3, "-12.5",
         {"493" "30-71234567-8" "10/03/2024" "B0004000001     " "-000000000012,50",
          "30-71234567-8" "10/03/2024" "000400000001" "-000012,50",
          "30-71234567-8" "10/03/2024" "C" "B000400000001" "-0000012,50",
          "30-71234567-8" "10/03/2024" "1" "000000001" "B000400000001" "0" "000" "-0000012,50",
          "30-71234567-8" "10/03/2024" "3" "000000001" "B000400000001" "-00000000012,50",
          "902" "30-71234567-8" "10/03/2024" "000400000001" "F" "B" "000000000000" "-0000012,50",
          "902" "30-71234567-8" "10/03/2024" "000400000001" "F" "B" "-0000012,50"}},
        // Typed in the modification window: lower case, dashes, no zeros.
        {"letra en minúscula con guiones", "b-4-1", 1, "5",
         {"493" "30-71234567-8" "10/03/2024" "b-4-1           " "0000000000005,00",
          "30-71234567-8" "10/03/2024" "000400000001" "0000005,00",
          "30-71234567-8" "10/03/2024" "F" "B000400000001" "00000005,00",
          "30-71234567-8" "10/03/2024" "1" "000000001" "B000400000001" "0" "000" "00000005,00",
          "30-71234567-8" "10/03/2024" "3" "000000001" "B000400000001" "000000000005,00",
          "902" "30-71234567-8" "10/03/2024" "000400000001" "F" "B" "000000000000" "00000005,00",
          "902" "30-71234567-8" "10/03/2024" "000400000001" "F" "B" "00000005,00"}},
        {"nota de crédito con todas las cifras que caben", "A000300000090", 3, "-999999.99",
         {"493" "30-71234567-8" "10/03/2024" "A000300000090   " "-000000999999,99",
          "30-71234567-8" "10/03/2024" "000300000090" "-999999,99",
          "30-71234567-8" "10/03/2024" "C" "A000300000090" "-0999999,99",
          "30-71234567-8" "10/03/2024" "1" "000000001" "A000300000090" "0" "000" "-0999999,99",
          "30-71234567-8" "10/03/2024" "3" "000000001" "A000300000090" "-00000999999,99",
          "902" "30-71234567-8" "10/03/2024" "000300000090" "F" "A" "000000000000" "-0999999,99",
          "902" "30-71234567-8" "10/03/2024" "000300000090" "F" "A" "-0999999,99"}},
    };
    return f;
}

// The bytes of a file of those lines, each followed by CR LF.
inline QByteArray ArchivoDeLineas(const std::vector<const char*>& lineas) {
    QByteArray b;
    for (const char* l : lineas) b += QByteArray(l) + "\r\n";
    return b;
}

}  // namespace prueba
