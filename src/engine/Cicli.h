// The byte loops of both translations and the tables they read, shared by the engine
// that translates a whole text (Motore) and the one that translates it piece by piece
// (Flusso). Each loop works on a range and takes, as arguments, whatever a piece
// boundary would cut: the byte before the range, the last byte appended, an open token.
#pragma once

#include "engine/LetturaMorse.h"
#include "engine/Tabelle.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace puntilinea::cicli {

// --- Text to Morse -----------------------------------------------------------------------

// Per byte of the text: bit 0 set for a letter character, bit 1 for a digit, the one
// kind of letter that is never dropped.
inline constexpr std::array<std::uint8_t, 256> tipiTesto = [] {
    std::array<std::uint8_t, 256> t{};
    for (std::size_t c = 0; c < t.size(); ++c)
        t[c] = static_cast<std::uint8_t>((tabelle::codici[c] != 0) | ((c >= '0' && c <= '9') << 1));
    return t;
}();

// Per byte of the text, the byte that stands for it in Aggiustato: the letter itself,
// or "/" for a separator.
inline constexpr std::array<char, 256> scrittoTesto = [] {
    std::array<char, 256> t{};
    for (std::size_t c = 0; c < t.size(); ++c)
        t[c] = tabelle::codici[c] != 0 ? static_cast<char>(c) : '/';
    return t;
}();

// Normalizes the text bytes [da, a) into `o`, one byte at most per byte; `precedente`
// is the byte before `da` (0, no letter, at the start of the text) and `ultimo` the
// index of the text's last byte, or no index at all when the end is not known yet.
// Returns the end of what was written.
inline char *aggiustaTesto(const unsigned char *in, std::size_t da, std::size_t a,
                           unsigned char precedente, std::size_t ultimo, char *o)
{
    unsigned tipoPrecedente = tipiTesto[precedente];
    for (std::size_t i = da; i < a; ++i) {
        const unsigned char c = in[i];
        const unsigned tipo = tipiTesto[c];
        const unsigned lettera = tipo & 1u;
        // A letter is kept unless it repeats the byte typed before it (judged on the
        // text, not on what was kept); a digit always is. A separator gives "/"
        // when the last byte kept is a letter, which is exactly when the byte typed
        // before it is a letter character; but the very last byte gives none.
        const unsigned tieniLettera = unsigned{c != precedente} | (tipo >> 1);
        const unsigned tieniBarra = tipoPrecedente & unsigned{i != ultimo};
        // Worked out with bit operations and kept or not after storing, so that the
        // irregular word lengths of real text cost no mispredicted branches.
        const unsigned tieni = (lettera & tieniLettera) | (~lettera & tieniBarra & 1u);
        *o = scrittoTesto[c];
        o += tieni;
        precedente = c;
        tipoPrecedente = tipo;
    }
    return o;
}

// The encoder's slots once more with the middle dot as UTF-8, two bytes: a slot of
// sixteen bytes holds "/ " and five signs, its last byte the length.
struct ScrittoUtf8 {
    std::array<char, 16> byte{};
    constexpr std::uint8_t lunghezza() const { return static_cast<std::uint8_t>(byte[15]); }
    constexpr void aggiungi(char c) { byte[static_cast<std::size_t>(byte[15]++)] = c; }
};

inline constexpr std::array<ScrittoUtf8, 256> scrittoPerByteUtf8 = [] {
    std::array<ScrittoUtf8, 256> t{};
    for (std::size_t c = 0; c < t.size(); ++c) {
        for (char simbolo : tabelle::scrittoPerByte[c].vista()) {
            if (simbolo == Punto) {
                t[c].aggiungi('\xC2');
                t[c].aggiungi('\xB7');
            } else {
                t[c].aggiungi(simbolo);
            }
        }
    }
    return t;
}();

// Writes the Morse of the normalized bytes [da, a), none of them the first of the text,
// into `o`, which needs a slot's room beyond what is written, from the slots of
// `scritto`, one per byte. Returns its end.
template <typename Slot>
inline char *scriviMorse(const std::array<Slot, 256> &scritto, const unsigned char *in, std::size_t da,
                         std::size_t a, char *o)
{
    for (std::size_t i = da; i < a; ++i) {
        const Slot &s = scritto[in[i]];
        std::memcpy(o, s.byte.data(), sizeof(Slot));
        o += s.lunghezza();
    }
    return o;
}

// The first byte of the text has no "/ " before it, letter or not.
inline std::string_view morseDelPrimo(unsigned char c)
{
    return tabelle::righeBase[tabelle::rigaBase(tabelle::codici[c])].vista();
}

// --- Morse to text -----------------------------------------------------------------------

// The text's first letter is a capital.
inline char maiuscola(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
}

// How each byte of the Morse pane is read, shared with the sound's reader.
using lettura::AzioneMorse;
using lettura::azioniMorse;

// Normalizes the Morse pane bytes [da, a) into `o`, two bytes at most per byte (and
// room for two stored). `dopoBarra` is 1 when the last byte appended is "/", and is
// left as it stands after the range; `precedente` is the pane byte before `da` (0 at
// the start). An empty Aggiustato counts as ending in a dot or dash.
inline char *aggiustaMorse(const unsigned char *in, std::size_t da, std::size_t a,
                           unsigned char precedente, unsigned &dopoBarra, char *o)
{
    unsigned barra = dopoBarra;
    unsigned spazio = azioniMorse[precedente].statoSpazio;
    for (std::size_t i = da; i < a; ++i) {
        const AzioneMorse &z = azioniMorse[in[i]];
        o[0] = z.scritto;
        o[1] = '/';
        o += z.appesi[barra | spazio];
        barra = z.rottura | (barra & z.ignorato);
        spazio = z.statoSpazio;
    }
    dopoBarra = barra;
    return o;
}

// Eight bytes at a time in a 64-bit word (SWAR), byte p[0] lowest.
static_assert(std::endian::native == std::endian::little, "the word layout assumes little-endian");
inline constexpr std::uint64_t uni = 0x0101010101010101u;
inline constexpr std::uint64_t bassi7 = 0x7F7F7F7F7F7F7F7Fu;

inline std::uint64_t parolaDa(const unsigned char *p)
{
    std::uint64_t parola;
    std::memcpy(&parola, p, sizeof parola);
    return parola;
}

// The high bit of every byte of the word that equals b, exactly: no carry crosses bytes.
constexpr std::uint64_t byteUguali(std::uint64_t parola, unsigned char b)
{
    const std::uint64_t x = parola ^ (uni * b);
    return ~(((x & bassi7) + bassi7) | x) & ~bassi7;
}

// Those high bits gathered into eight bits, byte j to bit j.
constexpr unsigned raccogli(std::uint64_t altiBit)
{
    return static_cast<unsigned>(((altiBit >> 7) * 0x0102040810204080u) >> 56);
}

// Bit j set when byte da + j is "/", for the up to 64 bytes [da, a).
inline std::uint64_t mascheraBarre(const unsigned char *byte, std::size_t da, std::size_t a)
{
    std::uint64_t barre = 0;
    if (a - da == 64) {
        for (unsigned k = 0; k < 8; ++k)
            barre |= std::uint64_t{raccogli(byteUguali(parolaDa(byte + da + 8 * k), '/'))} << (8 * k);
    } else {
        for (std::size_t i = da; i < a; ++i)
            barre |= std::uint64_t{byte[i] == '/'} << (i - da);
    }
    return barre;
}

// The character of the token in[inizio, fine). Its index is worked out from the one word
// that ends at `fine`, in a handful of operations and without a branch per sign.
inline char leggiToken(const unsigned char *in, std::size_t inizio, std::size_t fine)
{
    const std::size_t lunghezza = fine - inizio;
    if (fine < 8) // the word would begin before the text
        return tabelle::letturaPerIndice[tabelle::indiceDi(in + inizio, lunghezza)];
    const unsigned nellaParola = lunghezza < 8 ? static_cast<unsigned>(lunghezza) : 8u;
    const unsigned maschera = (1u << nellaParola) - 1; // the token's bytes, after the shift
    // "& 63": an empty token would shift by 64, which is undefined; by 0, its mask keeps no byte.
    const std::uint64_t token = parolaDa(in + fine - 8) >> ((8 * (8 - nellaParola)) & 63);
    const std::uint64_t linee = byteUguali(token, '-');
    const unsigned segni = raccogli(linee | byteUguali(token, static_cast<unsigned char>(Punto)));
    const bool leggibile = (segni & maschera) == maschera && lunghezza <= tabelle::segniMassimi;
    const unsigned indice = leggibile ? (1u << nellaParola) | (raccogli(linee) & maschera) : tabelle::indiceMorto;
    return tabelle::letturaPerIndice[indice];
}

// Reads the tokens of Aggiustato that end in [da, a): every "/" ends a token and yields
// its character, a space for an empty token. `inizio` is where the open token began, and
// is left where the token still open after the range begins. Returns the end of what
// was written to `o`, one byte at most per "/".
inline char *leggiTokens(const unsigned char *in, std::size_t da, std::size_t a,
                         std::size_t &inizio, char *o)
{
    std::size_t i = inizio;
    // The slashes are found 64 bytes at a time as a bit mask and then visited one by
    // one: no branch on the irregular token lengths, only one per block.
    for (std::size_t blocco = da; blocco < a; blocco += 64) {
        std::uint64_t barre = mascheraBarre(in, blocco, blocco + 64 < a ? blocco + 64 : a);
        for (; barre != 0; barre &= barre - 1) {
            const std::size_t barra = blocco + static_cast<std::size_t>(std::countr_zero(barre));
            *o++ = leggiToken(in, i, barra);
            i = barra + 1;
        }
    }
    inizio = i;
    return o;
}

// Appends to `pannello` the Morse pane text rebuilt from Aggiustato: a space after every
// "/" that ends a run of them, the last byte's run included.
void pannelloDa(std::string_view aggiustato, std::string &pannello);

} // namespace puntilinea::cicli
