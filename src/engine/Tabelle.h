// Constant tables of the Morse alphabet, built at compile time and shared by the
// one-letter functions of Alfabeto and the byte loops of Cicli.h.
#pragma once

#include "engine/Alfabeto.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace puntilinea::tabelle {

// Every sign once: the ten digits, then A..Z. A "." here is just "a dot"; which byte
// stands for it is decided where the tables below are built.
inline constexpr std::array<std::string_view, 36> segni = {
    "-----", ".----", "..---", "...--", "....-", ".....", "-....", "--...", "---..", "----.",
    ".-",    "-...",  "-.-.",  "-..",   ".",     "..-.",  "--.",   "....",  "..",    ".---",
    "-.-",   ".-..",  "--",    "-.",    "---",   ".--.",  "--.-",  ".-.",   "...",   "-",
    "..-",   "...-",  ".--",   "-..-",  "-.--",  "--.."};

// Byte ranges that are letter characters, each with the letter code of its first byte.
struct Intervallo {
    unsigned char primo;
    unsigned char ultimo;
    std::uint8_t primoCodice;
};
inline constexpr Intervallo intervalli[] = {
    {'0', '9', 1},    {'A', 'Z', 11},   {0xC0, 0xC4, 37}, {0xC8, 0xCF, 42},
    {0xD2, 0xD6, 50}, {0xD9, 0xDC, 55}, {'a', 'z', 59},   {0xE0, 0xE4, 85},
    {0xE8, 0xEF, 90}, {0xF2, 0xF6, 98}, {0xF9, 0xFC, 103}};

inline constexpr std::uint8_t ultimoCodice = 106;

inline constexpr std::array<std::uint8_t, 256> codici = [] {
    std::array<std::uint8_t, 256> t{};
    for (const Intervallo &r : intervalli)
        for (int c = r.primo; c <= r.ultimo; ++c)
            t[c] = static_cast<std::uint8_t>(r.primoCodice + (c - r.primo));
    return t;
}();

// The vowel each accented capital À..Ü (codes 37..58) is written as.
inline constexpr std::string_view vocaliAccentate = "AAAAAEEEEIIIIOOOOOUUUU";

// The row of the 37 base rows (0 "/", 1..10 digits, 11..36 A..Z) a code is written with:
// small letters share their capital's row, accented vowels the plain vowel's.
constexpr std::uint8_t rigaBase(std::uint8_t codice)
{
    if (codice >= 59)
        codice = static_cast<std::uint8_t>(codice - 48);
    if (codice >= 37)
        codice = static_cast<std::uint8_t>(11 + (vocaliAccentate[codice - 37] - 'A'));
    return codice;
}

// A written Morse string in a fixed 8-byte slot, so the encoder can copy whole slots
// with one store. It holds at most 7 bytes ("/ " and five signs); the last byte of the
// slot keeps the length.
struct Scritto {
    std::array<char, 8> byte{};
    constexpr std::uint8_t lunghezza() const { return static_cast<std::uint8_t>(byte[7]); }
    constexpr std::string_view vista() const { return {byte.data(), lunghezza()}; }
    constexpr void aggiungi(char c) { byte[static_cast<std::size_t>(byte[7]++)] = c; }
};

// The 37 base rows as the encoder writes them: digits with full stops, letters with
// middle dots.
inline constexpr std::array<Scritto, 37> righeBase = [] {
    std::array<Scritto, 37> t{};
    t[0].aggiungi('/');
    for (std::size_t s = 0; s < segni.size(); ++s) {
        const bool cifra = s < 10;
        for (char simbolo : segni[s])
            t[s + 1].aggiungi((simbolo == '.' && !cifra) ? Punto : simbolo);
    }
    return t;
}();

// Per byte of the normalized text, what the encoder writes for it when it is not the
// first byte: "/ " and its Morse for a letter, plain "/" for anything else. Writing the
// "/ " before each letter instead of after the byte before it gives the same layout
// without looking ahead.
inline constexpr std::array<Scritto, 256> scrittoPerByte = [] {
    std::array<Scritto, 256> t{};
    for (std::size_t c = 0; c < t.size(); ++c) {
        if (codici[c] != 0) {
            t[c].aggiungi('/');
            t[c].aggiungi(' ');
        }
        for (char simbolo : righeBase[rigaBase(codici[c])].vista())
            t[c].aggiungi(simbolo);
    }
    return t;
}();

// Reading Morse: a token of up to five signs is read as its length and its dashes, one
// bit per sign with the first sign lowest. Together they give an index below 64,
// (1 << length) | dashes, that no other token shares. Every other token, longer or
// holding a byte that is no sign, reads at the dead index 64.
inline constexpr unsigned indiceMorto = 64;
inline constexpr std::size_t segniMassimi = 5;

constexpr unsigned indiceDi(const unsigned char *token, std::size_t lunghezza)
{
    if (lunghezza > segniMassimi)
        return indiceMorto;
    unsigned linee = 0;
    for (std::size_t j = 0; j < lunghezza; ++j) {
        if (token[j] == '-')
            linee |= 1u << j;
        else if (token[j] != static_cast<unsigned char>(Punto))
            return indiceMorto;
    }
    return (1u << lunghezza) | linee;
}

// Character read for each index; ' ' for the empty token, the dead index and every
// index no token leads to.
inline constexpr std::array<char, indiceMorto + 1> letturaPerIndice = [] {
    std::array<char, indiceMorto + 1> t{};
    t.fill(' ');
    for (std::size_t s = 0; s < segni.size(); ++s) {
        unsigned indice = 1u << segni[s].size();
        for (std::size_t j = 0; j < segni[s].size(); ++j)
            indice |= unsigned{segni[s][j] == '-'} << j;
        t[indice] = static_cast<char>(s < 10 ? '0' + s : 'a' + (s - 10));
    }
    return t;
}();

} // namespace puntilinea::tabelle
