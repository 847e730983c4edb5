// What the vector paths share: tables built once from the alphabet's, and the plain
// steps around the Morse reader's vectors.
#pragma once

#include "engine/Cicli.h"
#include "engine/Tabelle.h"

#include <array>
#include <cstddef>

namespace puntilinea::vettori {

// The reading of a token from its length and its dashes with the last sign lowest, the
// order the vector reader gathers them in: index (1 << length) | dashes as before.
inline constexpr std::array<char, 64> letturaInversa = [] {
    std::array<char, 64> t{};
    t.fill(' ');
    for (unsigned lunghezza = 0; lunghezza <= tabelle::segniMassimi; ++lunghezza) {
        for (unsigned linee = 0; linee < (1u << lunghezza); ++linee) {
            unsigned inverse = 0;
            for (unsigned j = 0; j < lunghezza; ++j)
                inverse |= ((linee >> j) & 1u) << (lunghezza - 1 - j);
            t[(1u << lunghezza) | inverse] = tabelle::letturaPerIndice[(1u << lunghezza) | linee];
        }
    }
    return t;
}();

// The Morse reader's first bytes of [da, a) read plainly, those before `indietro`, from
// which on every "/" has the bytes of its token before it in `in`; gives where the
// vectors take over.
inline std::size_t leggiPrimi(const unsigned char *in, std::size_t da, std::size_t a, std::size_t indietro,
                              std::size_t &inizio, char *&o)
{
    if (da >= indietro)
        return da;
    const std::size_t fine = a < indietro ? a : indietro;
    o = cicli::leggiTokens(in, da, fine, inizio, o);
    return fine;
}

// Once the vectors have read [primo, i): the open token begins after the last "/" there,
// if there is one.
inline void dopoUltimaBarra(const unsigned char *in, std::size_t primo, std::size_t i, std::size_t &inizio)
{
    for (std::size_t j = i; j > primo; --j) {
        if (in[j - 1] == '/') {
            inizio = j;
            return;
        }
    }
}

} // namespace puntilinea::vettori
