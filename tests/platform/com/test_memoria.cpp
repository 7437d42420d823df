#include "com/memoria.h"
#include "com/variant.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAllocatorPropio = true;  // the sanitizer's allocator ignores these settings
#else
constexpr bool kAllocatorPropio = false;
#endif

constexpr std::size_t kMiB = 1024 * 1024;

// The process's resident memory now, in bytes (0 when it cannot be read).
std::size_t MemoriaResidente() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long total = 0, residente = 0;
    const bool leido = std::fscanf(f, "%lu %lu", &total, &residente) == 2;
    std::fclose(f);
    return leido ? std::size_t(residente) * std::size_t(sysconf(_SC_PAGESIZE)) : 0;
}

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
    const std::size_t antes = MemoriaResidente();
    LlenarYLiberar();
    const std::size_t liberado = MemoriaResidente();
    EXPECT_GE(liberado, antes + 80 * kMiB) << "freed memory went back to the system at once";
    LlenarYLiberar();  // the same memory again: no new pages
    EXPECT_LE(MemoriaResidente(), liberado + 8 * kMiB);
    com::DevolverMemoriaLiberada();
    EXPECT_LE(MemoriaResidente(), antes + 16 * kMiB);
}

TEST(Memoria, SeDevuelveCuandoElUsuarioDejaElProgramaQuieto) {
    if (kAllocatorPropio) GTEST_SKIP();
    ASSERT_TRUE(com::ConservarMemoriaLiberada());
    com::DevolverMemoriaLiberada();
    const std::size_t antes = MemoriaResidente();
    com::DevolucionDeMemoria devolucion(std::chrono::milliseconds(50));
    QSignalSpy devuelta(&devolucion, &com::DevolucionDeMemoria::Devuelta);
    LlenarYLiberar();
    ASSERT_TRUE(devuelta.wait(5000));
    EXPECT_LE(MemoriaResidente(), antes + 16 * kMiB);
}

}  // namespace

namespace {

TEST(Bloques, UnBloqueDevueltoEsElProximoQueSeToma) {
    com::DevolverMemoriaLiberada();
    ASSERT_EQ(com::BytesGuardados(), 0u);
    void* a = com::TomarBloque(65536);
    com::DevolverBloque(a, 65536);
    EXPECT_EQ(com::BytesGuardados(), 65536u);
    EXPECT_EQ(com::TomarBloque(65536), a);
    EXPECT_EQ(com::BytesGuardados(), 0u);
    void* b = com::TomarBloque(2048);  // another size, another block
    EXPECT_NE(b, a);
    com::DevolverBloque(a, 65536);
    com::DevolverBloque(b, 2048);
    com::DevolverMemoriaLiberada();
    EXPECT_EQ(com::BytesGuardados(), 0u);
}

TEST(Bloques, SeGuardanHastaElLimiteYElRestoVuelveAlHeap) {
    com::DevolverMemoriaLiberada();
    std::vector<void*> bloques;
    for (int i = 0; i < 600; ++i) bloques.push_back(com::TomarBloque(65536));  // 37.5 MiB
    for (void* b : bloques) com::DevolverBloque(b, 65536);
    EXPECT_EQ(com::BytesGuardados(), std::size_t(32) << 20);
    com::DevolverMemoriaLiberada();
    EXPECT_EQ(com::BytesGuardados(), 0u);
}

// The sizes that are kept: powers of two from 2 KiB to 64 KiB.
TEST(Bloques, TamanosQueSeGuardan) {
    const std::pair<std::size_t, bool> casos[] = {{1024, false}, {2048, true}, {3072, false}, {4096, true},
                                                  {32768, true}, {65536, true}, {131072, false}, {0, false}};
    for (const auto& [bytes, guardable] : casos) EXPECT_EQ(com::BloqueGuardable(bytes), guardable) << bytes;
}

// Cells of a recordset or a grid freed and made again land in the same
// memory.
TEST(Bloques, LasCeldasDeUnResultadoVuelvenALasDelAnterior) {
    com::DevolverMemoriaLiberada();
    const com::Variant* primera = nullptr;
    {
        std::vector<com::Variant, com::AsignadorDeBloques<com::Variant>> celdas;
        celdas.reserve(2048);
        celdas.emplace_back(QStringLiteral("03-2024"));
        primera = celdas.data();
    }
    std::vector<com::Variant, com::AsignadorDeBloques<com::Variant>> otras;
    otras.reserve(2048);
    EXPECT_EQ(otras.data(), primera);
}

}  // namespace
