// libFuzzer target: both directions of the engine on any bytes, checked against the
// rules written out plainly, one byte at a time, and against the shape of the results.
#include "Motore.h"
#include "Regole.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t lunghezza)
{
    // One engine for every input, as in the program.
    static puntilinea::Motore motore;
    const std::string_view ingresso(reinterpret_cast<const char *>(dati), lunghezza);
    if (const char *errore = puntilinea::regole::confronta(motore, ingresso)) {
        std::fprintf(stderr, "check failed: %s\n", errore);
        std::abort();
    }
    return 0;
}
