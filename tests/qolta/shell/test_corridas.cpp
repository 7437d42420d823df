// Rows in runs by key: each key's rows together in the order read, whatever
// order the keys came in, and a run kept whole across the blocks.
#include "shell/corridas.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using qolta::CorridasPorClave;

namespace {

std::vector<int> Filas(const CorridasPorClave<int>& corridas, std::int64_t clave) {
    const auto filas = corridas.De(clave);
    return {filas.begin(), filas.end()};
}

}  // namespace

TEST(CorridasPorClave, CadaClaveSusFilasEnElOrdenLeido) {
    const struct {
        const char* caso;
        std::vector<std::pair<std::int64_t, int>> leidas;  // key, row
    } casos[] = {
        {"en orden", {{1, 10}, {1, 11}, {3, 30}, {7, 70}, {7, 71}, {7, 72}}},
        {"claves al revés", {{7, 70}, {7, 71}, {7, 72}, {3, 30}, {1, 10}, {1, 11}}},
        {"una clave separada", {{1, 10}, {7, 70}, {3, 30}, {1, 11}, {7, 71}, {7, 72}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        CorridasPorClave<int> corridas;
        for (const auto& [clave, fila] : c.leidas) corridas.Agregar(clave) = fila;
        corridas.Cerrar();
        EXPECT_EQ(Filas(corridas, 1), (std::vector<int>{10, 11}));
        EXPECT_EQ(Filas(corridas, 3), (std::vector<int>{30}));
        EXPECT_EQ(Filas(corridas, 7), (std::vector<int>{70, 71, 72}));
        EXPECT_TRUE(corridas.De(2).empty());
        EXPECT_TRUE(corridas.De(99).empty());
    }
}

// More rows than one block holds, in runs of three, then one run longer than
// a block: a run that reaches the end of a block moves whole into the next.
TEST(CorridasPorClave, UnaCorridaNoSeParteEntreBloques) {
    CorridasPorClave<int> corridas;
    const int claves = 100000, larga = 200000;
    for (int clave = 0; clave < claves; ++clave)
        for (int k = 0; k < 3; ++k) corridas.Agregar(clave) = clave * 3 + k;
    for (int k = 0; k < larga; ++k) corridas.Agregar(claves) = k;
    corridas.Cerrar();
    const auto enLaLarga = corridas.De(claves);
    ASSERT_EQ(enLaLarga.size(), std::size_t(larga));
    for (int k = 0; k < larga; ++k) ASSERT_EQ(enLaLarga[std::size_t(k)], k);
    for (int clave = 0; clave < claves; ++clave) {
        const auto filas = corridas.De(clave);
        ASSERT_EQ(filas.size(), 3u) << clave;
        for (int k = 0; k < 3; ++k) ASSERT_EQ(filas[std::size_t(k)], clave * 3 + k) << clave;
    }
}
