#pragma once
// A company made current with the purchases of 03-2024 whose perceptions are
// booked to the account "Percepciones IIBB", and the lines that each of the
// seven retention and perception layouts gives for them.

#include "qolta/vouchers/panel_prueba.h"

#include <vector>

namespace prueba {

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
    int largo;  // of a line with a positive amount
    std::vector<const char*> lineas;
};

// Lines in date order: the amount row of 02/03, the header perception of
// 05/03 before both amount rows of that date (A000100000005 and
// A000100000010, in number order), the credit note of 08/03.
inline const std::vector<LineasEsperadas>& LineasDeMarzo() {
    static const std::vector<LineasEsperadas> d{
        {58,
         {"493" "20-12345678-6" "02/03/2024" "B000100000030   " "0000000001234,57",
          "493" "30-71234567-8" "05/03/2024" "A000100000010   " "0000000000150,50",
          "493" "30-71234567-8" "05/03/2024" "A000100000005   " "0000000000010,00",
          "493" "30-71234567-8" "05/03/2024" "A000100000010   " "0000000000099,99",
          "493" "20-12345678-6" "08/03/2024" "A000200000020   " "-0000000000030,25"}},
        {45,
         {"20-12345678-6" "02/03/2024" "000100000030" "0001234,57",
          "30-71234567-8" "05/03/2024" "000100000010" "0000150,50",
          "30-71234567-8" "05/03/2024" "000100000005" "0000010,00",
          "30-71234567-8" "05/03/2024" "000100000010" "0000099,99",
          "20-12345678-6" "08/03/2024" "000200000020" "-0000030,25"}},
        {48,
         {"20-12345678-6" "02/03/2024" "F" "B000100000030" "00001234,57",
          "30-71234567-8" "05/03/2024" "F" "A000100000010" "00000150,50",
          "30-71234567-8" "05/03/2024" "D" "A000100000005" "00000010,00",
          "30-71234567-8" "05/03/2024" "F" "A000100000010" "00000099,99",
          "20-12345678-6" "08/03/2024" "C" "A000200000020" "-00000030,25"}},
        {61,
         {"20-12345678-6" "02/03/2024" "1" "000000000" "B000100000030" "0" "000" "00001234,57",
          "30-71234567-8" "05/03/2024" "1" "000123456" "A000100000010" "0" "000" "00000150,50",
          "30-71234567-8" "05/03/2024" "1" "000123456" "A000100000005" "0" "000" "00000010,00",
          "30-71234567-8" "05/03/2024" "1" "000123456" "A000100000010" "0" "000" "00000099,99",
          "20-12345678-6" "08/03/2024" "1" "000000000" "A000200000020" "0" "000" "-00000030,25"}},
        {61,
         {"20-12345678-6" "02/03/2024" "3" "000000000" "B000100000030" "000000001234,57",
          "30-71234567-8" "05/03/2024" "3" "000123456" "A000100000010" "000000000150,50",
          "30-71234567-8" "05/03/2024" "3" "000123456" "A000100000005" "000000000010,00",
          "30-71234567-8" "05/03/2024" "3" "000123456" "A000100000010" "000000000099,99",
          "20-12345678-6" "08/03/2024" "3" "000000000" "A000200000020" "-000000000030,25"}},
        {63,
         {"902" "20-12345678-6" "02/03/2024" "000100000030" "F" "B" "000000000000" "00001234,57",
          "902" "30-71234567-8" "05/03/2024" "000100000010" "F" "A" "000000000000" "00000150,50",
          "902" "30-71234567-8" "05/03/2024" "000100000005" "F" "A" "000000000000" "00000010,00",
          "902" "30-71234567-8" "05/03/2024" "000100000010" "F" "A" "000000000000" "00000099,99",
          "902" "20-12345678-6" "08/03/2024" "000200000020" "F" "A" "000000000000" "-00000030,25"}},
        {51,
         {"902" "20-12345678-6" "02/03/2024" "000100000030" "F" "B" "00001234,57",
          "902" "30-71234567-8" "05/03/2024" "000100000010" "F" "A" "00000150,50",
          "902" "30-71234567-8" "05/03/2024" "000100000005" "F" "A" "00000010,00",
          "902" "30-71234567-8" "05/03/2024" "000100000010" "F" "A" "00000099,99",
          "902" "20-12345678-6" "08/03/2024" "000200000020" "F" "A" "-00000030,25"}},
    };
    return d;
}

// The bytes of a file of those lines, each followed by CR LF.
inline QByteArray ArchivoDeLineas(const std::vector<const char*>& lineas) {
    QByteArray b;
    for (const char* l : lineas) b += QByteArray(l) + "\r\n";
    return b;
}

}  // namespace prueba
