#pragma once
// The purchase voucher that the interrupted-save test and the save benchmark
// store over and over: three amount rows, an internal tax, numbered by `i`.

#include "vouchers/panelivacompras_guardar.h"

namespace prueba {

inline qolta::ComprobanteAGuardar ComprobanteDeTresFilas(long i) {
    qolta::ComprobanteAGuardar c;
    c.compra = true;
    c.idTipoComprobante = 1;
    c.fecha = QDate(2024, 3, 15);
    c.nroComprobante = QStringLiteral("A0001%1").arg(i, 8, 10, QLatin1Char('0'));
    c.idContraparte = 5;
    c.impuestoInterno = 1.25;
    c.idImpInterno = QStringLiteral("2");
    c.periodo = QStringLiteral("03-2024");
    c.importes = {{100, QStringLiteral("1"), 0, 21, 0}, {50.5, QStringLiteral("4"), 1, 0, 0}, {3.1, QStringLiteral("2"), 2, 0, 0}};
    return c;
}

}  // namespace prueba
