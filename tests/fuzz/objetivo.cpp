// One fuzz target: libFuzzer's entry calls the entry point the build names.
#include "entradas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) { return QOLTA_FUZZ_ENTRADA(datos, largo); }
