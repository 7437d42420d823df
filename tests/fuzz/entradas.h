#pragma once
// The entry points of the fuzz targets: each takes one input as the fuzzer
// gives it, runs it through the program's own routines and aborts when a
// routine breaks its contract. The fuzz targets call them for every input
// they make; the plain suite calls them for every file of their corpora.

#include <cstddef>
#include <cstdint>

namespace fuzz {

// A backup file: the byte-level reader, the file reader and the restore test.
int ProbarRespaldo(const std::uint8_t* datos, std::size_t largo);
// A backup built around the input: a payload compressed as a backup is, then
// changed where the input says; both readers and the restore.
int ProbarArmado(const std::uint8_t* datos, std::size_t largo);
// A typed search text and a LIKE pattern: the dialect's quoting, LIKE
// condition and statement rewriting, and the LIKE matcher.
int ProbarBusqueda(const std::uint8_t* datos, std::size_t largo);
// Amounts and voucher numbers as the CITI and SIAP / SIFERE files write them.
int ProbarConversiones(const std::uint8_t* datos, std::size_t largo);
// A SIAP / SIFERE field form and a text: the form's check against the form's
// regular expression.
int ProbarFormas(const std::uint8_t* datos, std::size_t largo);
// A stored voucher number text: its reading by parts, in place and whole;
// its lines as a month's numbers read by their type's rule.
int ProbarNumero(const std::uint8_t* datos, std::size_t largo);

}  // namespace fuzz

// Stops the process with the broken contract on standard error, so that a
// fuzzer keeps the input and a replay test fails.
#define FUZZ_EXIGIR(condicion)                                                     \
    do {                                                                           \
        if (!(condicion)) ::fuzz::Incumplido(#condicion, __FILE__, __LINE__);      \
    } while (0)

namespace fuzz {
[[noreturn]] void Incumplido(const char* condicion, const char* archivo, int linea);
}
