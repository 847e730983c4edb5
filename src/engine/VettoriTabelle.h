// Tables the vector paths share, each built once from the alphabet's.
#pragma once

#include "engine/Tabelle.h"

#include <array>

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

} // namespace puntilinea::vettori
