#include "com/memoria.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cstring>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAllocatorPropio = true;  // the sanitizer's allocator ignores these settings
#else
constexpr bool kAllocatorPropio = false;
#endif

constexpr std::size_t kMiB = 1024 * 1024;

// 96 MiB in blocks of 64 KiB, each written, as a grid or a recordset holds a
// large result; then all of it freed.
void LlenarYLiberar() {
    std::vector<char*> bloques;
    for (std::size_t i = 0; i < 96 * 16; ++i) {
        char* b = static_cast<char*>(::operator new(64 * 1024));
        std::memset(b, 1, 64 * 1024);
        bloques.push_back(b);
    }
    for (char* b : bloques) ::operator delete(b);
}

TEST(Memoria, LoLiberadoQuedaParaLaProximaVezHastaQueSeDevuelve) {
    if (kAllocatorPropio) GTEST_SKIP();
    ASSERT_TRUE(com::ConservarMemoriaLiberada());
    com::DevolverMemoriaLiberada();
    const std::size_t antes = com::MemoriaResidente();
    LlenarYLiberar();
    const std::size_t liberado = com::MemoriaResidente();
    EXPECT_GE(liberado, antes + 80 * kMiB) << "freed memory went back to the system at once";
    LlenarYLiberar();  // the same memory again: no new pages
    EXPECT_LE(com::MemoriaResidente(), liberado + 8 * kMiB);
    com::DevolverMemoriaLiberada();
    EXPECT_LE(com::MemoriaResidente(), antes + 16 * kMiB);
}

TEST(Memoria, SeDevuelveCuandoElUsuarioDejaElProgramaQuieto) {
    if (kAllocatorPropio) GTEST_SKIP();
    ASSERT_TRUE(com::ConservarMemoriaLiberada());
    com::DevolverMemoriaLiberada();
    const std::size_t antes = com::MemoriaResidente();
    com::DevolucionDeMemoria devolucion(std::chrono::milliseconds(50));
    QSignalSpy devuelta(&devolucion, &com::DevolucionDeMemoria::Devuelta);
    LlenarYLiberar();
    ASSERT_TRUE(devuelta.wait(5000));
    EXPECT_LE(com::MemoriaResidente(), antes + 16 * kMiB);
}

}  // namespace
