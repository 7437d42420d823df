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

// Builds a row from amount, type, account, VAT and surcharge, in that order; an empty optional
// stands for a blank cell, and VAT and surcharge are blank unless given.
FilaDeImporte F(std::optional<double> importe, std::optional<int> tipo, const char* cuenta,
                std::optional<double> iva = std::nullopt, std::optional<double> recargo = std::nullopt) {
    return {importe, tipo, QString::fromUtf8(cuenta), iva, recargo};
}

// Each case lists the panel's rows and what one reading of them must give: rows stored, internal
// tax in cents and its account, the first faulty row counted from 1 (0 for none), the fault, and
// the panel total in cents.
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
    // Worked case "neto, exento e interno": 1000 net + 210 VAT + 105 surcharge + 50 exempt +
    // 100.004 internal (10000 cents) gives 146500 cents. Only 2 rows are stored because the
    // internal tax goes to the header. A faulty row adds nothing to the total: in "sin tipo" only
    // 1000 + 210 = 121000 counts. Rows after a fault are still read: in "IVA sin importe", row 1
    // is faulty and row 2 is stored.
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
        // The rows are read fresh for each case, so no state carries over from the case before.
        const qolta::ImportesDelComprobante leido = qolta::LeerImportes(c.filas);
        EXPECT_EQ(leido.importes.size(), c.guardadas);
        EXPECT_EQ(leido.impuestoInterno, c.interno);
        EXPECT_EQ(leido.cuentaImpuestoInterno, QString::fromUtf8(c.cuentaInterno));
        EXPECT_EQ(leido.filaConFalta, c.filaConFalta);
        EXPECT_EQ(leido.falta, c.falta);
        // The total is compared in cents, so 0.1-style float sums can't make an equal figure fail.
        EXPECT_EQ(leido.Cifras().Total(qolta::cifras::kTotalDelPanel), c.total);
    }
}

// The rule the modification window reads its rows by too: a row stored
// before and set to 0 is refused (it would be kept as stored, or lost); an
// amount or VAT past what the tax files carry is refused before it is
// turned into cents, at the edge to the cent.
TEST(ImportesDelComprobante, FilasGuardadasEnCeroEImportesQueNoCaben) {
    // A row marked as stored before, the one case where an amount of 0 or a blank amount is a
    // fault; a new row at 0 is just nothing.
    const auto guardada = [](std::optional<double> importe) {
        FilaDeImporte f = F(importe, 1, "4");
        f.guardada = true;
        return f;
    };
    struct Caso {
        const char* nombre;
        std::vector<FilaDeImporte> filas;
        int filaConFalta;
        FaltaDeFila falta;
    };
    // The edges are to the cent: 9999999999999.99 passes and 10000000000000.0 fails. 4.4e17 × 100
    // = 4.4e19 cents, past the int64 maximum of about 9.22e18, so only a check made before the
    // conversion can catch it.
    const Caso casos[] = {
        {"guardada en 0", {F(1.0, 1, "4"), guardada(0.0)}, 2, FaltaDeFila::ImporteCero},
        {"guardada vaciada", {guardada({})}, 1, FaltaDeFila::ImporteCero},
        {"guardada con importe", {guardada(7.0)}, 0, FaltaDeFila::Ninguna},
        {"agregada en 0", {F(0.0, 1, "4")}, 0, FaltaDeFila::Ninguna},
        {"el mayor importe", {F(9999999999999.99, 0, "1", 2099999999999.99, 1049999999999.99)}, 0, FaltaDeFila::Ninguna},
        {"el menor importe", {F(-9999999999999.99, 2, "1")}, 0, FaltaDeFila::Ninguna},
        {"un centavo de más", {F(10000000000000.0, 1, "4")}, 1, FaltaDeFila::ImporteExcesivo},
        {"negativo de más", {F(1.0, 1, "4"), F(-10000000000000.0, 2, "1")}, 2, FaltaDeFila::ImporteExcesivo},
        {"IVA de más", {F(1.0, 0, "1", 1e14)}, 1, FaltaDeFila::ImporteExcesivo},
        {"recargo de más", {F(1.0, 0, "1", 0.21, 1e14)}, 1, FaltaDeFila::ImporteExcesivo},
        {"interno de más", {F(9.3e16, 3, "")}, 1, FaltaDeFila::ImporteExcesivo},
        {"más de lo que caben los centavos", {F(4.4e17, 0, "1")}, 1, FaltaDeFila::ImporteExcesivo},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const qolta::ImportesDelComprobante leido = qolta::LeerImportes(c.filas);
        EXPECT_EQ(leido.filaConFalta, c.filaConFalta);
        EXPECT_EQ(leido.falta, c.falta);
        // Each fault, together with its row, has to yield a notice with text for the user.
        if (c.falta != FaltaDeFila::Ninguna) EXPECT_FALSE(qolta::AvisoDeFalta(c.falta, c.filaConFalta).texto.isEmpty());
    }
}

TEST(ImportesDelComprobante, LasFilasGuardadasEnCentavos) {
    const qolta::ImportesDelComprobante leido =
        qolta::LeerImportes(std::vector{F(0.1 + 0.2, 0, "1", 0.063), F(12.5, 1, "4", 99.0), F(-3.333, 2, "1")});
    // Figures are rounded to the cent: 0.1 + 0.2 gives 0.3, VAT 0.063 gives 0.06, and -3.333 gives
    // -3.33. The exempt row's VAT of 99 is stored as 0.
    const std::vector<qolta::ImporteAGuardar> esperadas = {
        {0.3, QStringLiteral("1"), 0, 0.06, 0}, {12.5, QStringLiteral("4"), 1, 0, 0}, {-3.33, QStringLiteral("1"), 2, 0, 0}};
    EXPECT_EQ(leido.importes, esperadas);
}

}  // namespace
