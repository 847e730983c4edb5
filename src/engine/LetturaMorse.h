// How each byte of the Morse pane is read: the per-byte table behind AggiustaMorse, shared
// with the sound's reader so both hear the same signs and breaks.
#pragma once

#include "engine/Tabelle.h"

#include <array>
#include <cstdint>

namespace puntilinea::lettura {

// How many bytes a byte of the Morse pane appends to Aggiustato, given whether the last
// byte appended is "/" and whether the byte before it in the pane is a space.
constexpr std::uint8_t appesiDa(unsigned char c, bool dopoBarra, bool dopoSpazio)
{
    switch (c) {
    case '.': case static_cast<unsigned char>(Punto):
    case '-': case '_':
    case '/': case '\\':
        return 1;
    case ' ': // after a "/" only a second space in a row is one more break
        return !dopoBarra || dopoSpazio ? 1 : 0;
    case '\n': // "//", or one more "/" after a "/"
        return dopoBarra ? 1 : 2;
    default: // CR, letters, digits, tabs, other signs
        return 0;
    }
}

// The same per byte, with all that a reading loop needs. AggiustaMorse stores `scritto`
// and a "/" for every byte and keeps as many of the two as `appesi` says for its state,
// so it takes no branch on the byte.
struct AzioneMorse {
    char scritto = 0;           // a dot or dash, or "/" for every kind of break
    std::uint8_t rottura = 0;   // 1 after a break: the last byte appended is then "/"
    std::uint8_t ignorato = 0;  // 1 for a byte that appends nothing and changes nothing
    std::uint8_t statoSpazio = 0; // the state bit a space sets for the byte after it
    std::array<std::uint8_t, 4> appesi{}; // by state: 1 after "/", plus 2 after a space
};
inline constexpr unsigned statoDopoBarra = 1;
inline constexpr unsigned statoDopoSpazio = 2;

inline constexpr std::array<AzioneMorse, 256> azioniMorse = [] {
    std::array<AzioneMorse, 256> t{};
    for (std::size_t byte = 0; byte < t.size(); ++byte) {
        const auto c = static_cast<unsigned char>(byte);
        AzioneMorse &z = t[byte];
        const bool segno = c == '.' || c == static_cast<unsigned char>(Punto) || c == '-' || c == '_';
        z.scritto = c == '-' || c == '_' ? '-' : segno ? Punto : '/';
        for (unsigned stato = 0; stato < z.appesi.size(); ++stato)
            z.appesi[stato] = appesiDa(c, stato & statoDopoBarra, stato & statoDopoSpazio);
        z.rottura = !segno && z.appesi[0] != 0;
        z.ignorato = !segno && !z.rottura;
        z.statoSpazio = c == ' ' ? statoDopoSpazio : 0;
    }
    return t;
}();

} // namespace puntilinea::lettura
