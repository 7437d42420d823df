// Stored voucher numbers read by their type's rule, as every reader of a
// month reads them: tickets and Z closings written without their point of
// sale take the one the month's others of their type name.
#include "shell/numerodeltipo.h"

#include <gtest/gtest.h>

#include <vector>

namespace qolta {
namespace {

TEST(NumeroDelTipo, CadaFormaDeCadaTipoEnUnMes) {
    const struct {
        std::int32_t tipo;
        std::vector<const char*> mes;  // the month's other numbers of the type
        const char* numero;
        const char* completo;  // as the files write it; "" when it cannot be read
        const char* puntos;    // when it is ambiguous: the month's points of sale
    } casos[] = {
        // invoices, notes and receipts: as stored, whatever the month holds
        {1, {"A000200000001"}, "A000100000123", "A000100000123", ""},
        {1, {"A000200000001"}, "A-0001-00000123", "A000100000123", ""},
        {2, {}, "a 0003 00000007", "A000300000007", ""},
        {3, {"B000100000001"}, "B-000123", "B000000000123", ""},  // no running number: no point of sale taken
        {4, {}, "B000357/59", "B000300000057/59", ""},
        // tickets and Z closings with their point of sale keep it
        {7, {"B000100000009"}, "B000200000010", "B000200000010", ""},
        {8, {"B0001000122"}, "B-0002-000123", "B000200000123", ""},
        // without it: the one point of sale of the month's others
        {7, {"B000100000123"}, "B-000124", "B000100000124", ""},
        {8, {"Z0001000044"}, "Z-45", "Z000100000045", ""},
        {8, {"B0001000122", "b-0001-000124", "B-000125"}, "B 000123", "B000100000123", ""},
        {8, {"0003000122"}, "B–000123", "B000300000123", ""},
        // none names one: none, as a point of sale 0
        {8, {}, "B-000123", "B000000000123", ""},
        {8, {"B-000122", "T-x1"}, "B-000123", "B000000000123", ""},
        // several: it could be of any of them
        {8, {"B0001000122", "B0002000124"}, "B-000123", "B000000000123", "0001 y 0002"},
        {7, {"B000100000001", "B-0003-2", "B000200000003"}, "124", "000000000124", "0001, 0002 y 0003"},
        // a number that cannot be read stays so, beside one point of sale or several
        {7, {"B000100000001"}, "T-x1", "", ""},
        {7, {"B000100000001", "B000200000001"}, "T-x1", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.tipo) + " " + c.numero);
        PuntosDeVentaDelMes puntos;
        for (const char* otro : c.mes) puntos.Agregar(c.tipo, 0, QString::fromUtf8(otro));
        puntos.Agregar(c.tipo, 0, QString::fromUtf8(c.numero));
        const NumeroDelTipo n = puntos.Leer(c.tipo, 0, QString::fromUtf8(c.numero));
        EXPECT_EQ(n.partes.Completo(), QString::fromUtf8(c.completo));
        EXPECT_EQ(n.ambiguo, *c.puntos != '\0');
        EXPECT_EQ(PuntosEnTexto(n.puntos), QString::fromUtf8(c.puntos));
    }
}

// The point of sale comes from the same type and group only: another
// supplier's tickets, the month's Z closings for a ticket, lend nothing.
TEST(NumeroDelTipo, SoloPrestanSuPuntoLosDelMismoTipoYGrupo) {
    PuntosDeVentaDelMes puntos;
    puntos.Agregar(7, 5, u"B000400000010");
    puntos.Agregar(7, 6, u"B000900000001");
    puntos.Agregar(7, 6, u"B001000000001");
    puntos.Agregar(8, 0, u"B0002000001");
    puntos.Agregar(1, 0, u"A000300000001");
    EXPECT_EQ(puntos.Leer(7, 5, u"B-11").partes.Completo(), QStringLiteral("B000400000011"));
    EXPECT_TRUE(puntos.Leer(7, 6, u"B-11").ambiguo);
    EXPECT_EQ(puntos.Leer(7, 7, u"B-11").partes.Completo(), QStringLiteral("B000000000011"));
    EXPECT_EQ(puntos.Leer(8, 0, u"B-11").partes.Completo(), QStringLiteral("B000200000011"));
    EXPECT_EQ(puntos.Leer(7, 0, u"B-11").partes.Completo(), QStringLiteral("B000000000011"));
    EXPECT_EQ(puntos.Leer(1, 0, u"A-11").partes.Completo(), QStringLiteral("A000000000011"));
    EXPECT_EQ(puntos.SinPunto(1, 0).caso, PuntoSinEscribir::Ninguno);
    const PuntoSinEscribir seis = puntos.SinPunto(7, 6);
    EXPECT_EQ(seis.caso, PuntoSinEscribir::Ambiguo);
    EXPECT_EQ(seis.puntos, (std::vector<qint64>{9, 10}));
}

}  // namespace
}  // namespace qolta
