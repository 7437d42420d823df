// The one reading of the entry panel's amount rows that both the totals
// boxes and the save use: which rows are stored, which are nothing, and the
// first that cannot be stored.
#include "vouchers/importesdelcomprobante.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using qolta::FaltaDeFila;
using qolta::FilaDeImporte;

FilaDeImporte F(std::optional<double> importe, std::optional<int> tipo, const char* cuenta,
                std::optional<double> iva = std::nullopt, std::optional<double> recargo = std::nullopt) {
    return {importe, tipo, QString::fromUtf8(cuenta), iva, recargo};
}

TEST(ImportesDelComprobante, FilasGuardadasNadaYFaltas) {
    struct Caso {
        const char* nombre;
        std::vector<FilaDeImporte> filas;
        std::size_t guardadas;
        std::int64_t interno;
        const char* cuentaInterno;
        int filaConFalta;
        FaltaDeFila falta;
        std::int64_t total;  // the panel's total, in cents
    };
    const Caso casos[] = {
        {"vacía", {}, 0, 0, "", 0, FaltaDeFila::Ninguna, 0},
        {"precarga sin importes", {F(0.0, 0, "1"), F(0.0, 3, "2"), F({}, {}, "")}, 0, 0, "", 0, FaltaDeFila::Ninguna, 0},
        {"neto, exento e interno",
         {F(1000.0, 0, "1", 210.0, 105.0), F(50.0, 1, "4"), F(100.004, 3, "2")},
         2, 10000, "2", 0, FaltaDeFila::Ninguna, 146500},
        {"el IVA de un exento no cuenta", {F(50.0, 1, "4", 10.5, 1.0)}, 1, 0, "", 0, FaltaDeFila::Ninguna, 5000},
        {"interno sin cuenta (la de una división)", {F(668.94, 3, "")}, 0, 66894, "", 0, FaltaDeFila::Ninguna, 66894},
        {"dos internos de una cuenta", {F(10.0, 3, "2"), F(5.0, 3, ""), F(1.0, 3, "2")}, 0, 1600, "2", 0,
         FaltaDeFila::Ninguna, 1600},
        {"dos internos de dos cuentas", {F(10.0, 3, "2"), F(5.0, 3, "1")}, 0, 1000, "2", 2, FaltaDeFila::OtroImpuestoInterno,
         1000},
        {"sin tipo", {F(1000.0, 0, "1", 210.0), F(7.0, {}, "1")}, 1, 0, "", 2, FaltaDeFila::Tipo, 121000},
        {"tipo desconocido", {F(7.0, 9, "1")}, 0, 0, "", 1, FaltaDeFila::Tipo, 0},
        {"sin cuenta", {F(500.0, 0, "", 105.0), F(7.0, 1, "")}, 0, 0, "", 1, FaltaDeFila::Cuenta, 0},
        {"total sin dividir", {F(1210.0, 5, "1", 210.0)}, 0, 0, "", 1, FaltaDeFila::TotalComprobante, 0},
        {"IVA sin importe", {F({}, {}, "", 21.0), F(100.0, 0, "1", 21.0)}, 1, 0, "", 1, FaltaDeFila::Importe, 12100},
        {"recargo sin importe", {F(0.0, 0, "1", {}, 10.5)}, 0, 0, "", 1, FaltaDeFila::Importe, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const qolta::ImportesDelComprobante leido = qolta::LeerImportes(c.filas);
        EXPECT_EQ(leido.importes.size(), c.guardadas);
        EXPECT_EQ(leido.impuestoInterno, c.interno);
        EXPECT_EQ(leido.cuentaImpuestoInterno, QString::fromUtf8(c.cuentaInterno));
        EXPECT_EQ(leido.filaConFalta, c.filaConFalta);
        EXPECT_EQ(leido.falta, c.falta);
        EXPECT_EQ(leido.Cifras().Total(qolta::cifras::kTotalDelPanel), c.total);
    }
}

TEST(ImportesDelComprobante, LasFilasGuardadasEnCentavos) {
    const qolta::ImportesDelComprobante leido =
        qolta::LeerImportes(std::vector{F(0.1 + 0.2, 0, "1", 0.063), F(12.5, 1, "4", 99.0), F(-3.333, 2, "1")});
    const std::vector<qolta::ImporteAGuardar> esperadas = {
        {0.3, QStringLiteral("1"), 0, 0.06, 0}, {12.5, QStringLiteral("4"), 1, 0, 0}, {-3.33, QStringLiteral("1"), 2, 0, 0}};
    EXPECT_EQ(leido.importes, esperadas);
}

}  // namespace
