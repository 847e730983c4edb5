// Why vectors: the plain loops of Cicli.h take one byte per step, each step waiting on the
// one before it (the byte kept or not moves where the next one goes). Their rules look at
// no more than the byte before, so a block of bytes can be judged at once, 16 or 32 per
// instruction, and only the bytes kept are then moved, a group at a time. Where the fast
// rules do not cover a block it goes to the plain loop, so every path writes the same.
#include "engine/Vettori.h"
#include "engine/VettoriTabelle.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace puntilinea::vettori {

namespace {

// For each 8-bit mask, the places of its set bits in order (a byte shuffle's control)
// and how many they are.
[[maybe_unused]] constexpr std::array<std::uint64_t, 256> compatti = [] {
    std::array<std::uint64_t, 256> t{};
    for (unsigned m = 0; m < 256; ++m) {
        unsigned k = 0;
        for (unsigned j = 0; j < 8; ++j)
            if (m & (1u << j))
                t[m] |= std::uint64_t{j} << (8 * k++);
    }
    return t;
}();

// The reading of each token index, extended to 128 with spaces: the vector reader gives
// tokens of six signs an index of 64 or more instead of checking their length.
[[maybe_unused]] constexpr std::array<char, 128> letturaLarga = [] {
    std::array<char, 128> t{};
    t.fill(' ');
    for (std::size_t k = 0; k < tabelle::indiceMorto; ++k)
        t[k] = tabelle::letturaPerIndice[k];
    return t;
}();

[[maybe_unused]] constexpr std::array<std::uint8_t, 256> quanti = [] {
    std::array<std::uint8_t, 256> t{};
    for (unsigned m = 0; m < 256; ++m)
        t[m] = static_cast<std::uint8_t>(std::popcount(m));
    return t;
}();

// The Morse written from slots, eight bytes of the text a step: the eight bytes are read
// in one word, and each slot's place is worked out from the lengths before it, so the
// stores need not wait on each other. A slot of 8 bytes is read as one word, its length
// in the top byte; one of 16 has its length in a table of its own.
constexpr std::array<std::uint64_t, 256> slot8 = [] {
    std::array<std::uint64_t, 256> t{};
    for (std::size_t c = 0; c < t.size(); ++c)
        for (std::size_t k = 0; k < 8; ++k)
            t[c] |= std::uint64_t{static_cast<unsigned char>(tabelle::scrittoPerByte[c].byte[k])} << (8 * k);
    return t;
}();

constexpr std::array<std::uint8_t, 256> lunghezzeUtf8 = [] {
    std::array<std::uint8_t, 256> t{};
    for (std::size_t c = 0; c < t.size(); ++c)
        t[c] = cicli::scrittoPerByteUtf8[c].lunghezza();
    return t;
}();

// The slot lengths of letter bytes by their low five bits, for A..Z (and a..z) and for
// À..Ü (and à..ü); every digit's is the same. Checked below against the slots themselves.
constexpr std::array<std::uint8_t, 32> lunghezzePerLettera = [] {
    std::array<std::uint8_t, 32> t{};
    for (unsigned c = 'A'; c <= 'Z'; ++c)
        t[c & 0x1F] = tabelle::scrittoPerByte[c].lunghezza();
    return t;
}();
constexpr std::array<std::uint8_t, 32> lunghezzePerAccentata = [] {
    std::array<std::uint8_t, 32> t{};
    for (unsigned c = 0xC0; c <= 0xDC; ++c)
        t[c & 0x1F] = tabelle::scrittoPerByte[c].lunghezza();
    return t;
}();
constexpr std::uint8_t lunghezzeCifra = tabelle::scrittoPerByte['0'].lunghezza();

constexpr bool lunghezzeGiuste()
{
    for (unsigned c = 0; c < 256; ++c) {
        const unsigned lunghezza = tabelle::scrittoPerByte[c].lunghezza();
        if (c == '/' && lunghezza != 1)
            return false;
        if (tabelle::codici[c] == 0)
            continue;
        const unsigned attesa = c >= '0' && c <= '9' ? lunghezzeCifra
                                : c >= 0x80        ? lunghezzePerAccentata[c & 0x1F]
                                                   : lunghezzePerLettera[c & 0x1F];
        if (attesa != lunghezza)
            return false;
    }
    return true;
}
static_assert(lunghezzeGiuste());

char *scriviSlot8(const unsigned char *in, std::size_t da, std::size_t a, char *o)
{
    std::size_t i = da;
    for (; i + 8 <= a; i += 8) {
        const std::uint64_t otto = cicli::parolaDa(in + i);
        for (unsigned k = 0; k < 8; k += 2) {
            const std::uint64_t s0 = slot8[(otto >> (8 * k)) & 0xFF];
            const std::uint64_t s1 = slot8[(otto >> (8 * k + 8)) & 0xFF];
            std::memcpy(o, &s0, 8);
            std::memcpy(o + (s0 >> 56), &s1, 8);
            o += (s0 >> 56) + (s1 >> 56);
        }
    }
    return cicli::scriviMorse(tabelle::scrittoPerByte, in, i, a, o);
}

// The UTF-8 slot lengths, and in the high half the Windows-1252 ones: summed together,
// the characters written come with the bytes at no extra step.
constexpr std::array<std::uint64_t, 256> lunghezzeDoppie = [] {
    std::array<std::uint64_t, 256> t{};
    for (std::size_t c = 0; c < t.size(); ++c)
        t[c] = lunghezzeUtf8[c] | std::uint64_t{tabelle::scrittoPerByte[c].lunghezza()} << 32;
    return t;
}();

char *scriviSlot16(const unsigned char *in, std::size_t da, std::size_t a, char *o, std::uint64_t &caratteri)
{
    const auto &slot = cicli::scrittoPerByteUtf8;
    char *const inizio = o;
    std::uint64_t somma = 0;
    std::size_t i = da;
    for (; i + 8 <= a; i += 8) {
        const std::uint64_t otto = cicli::parolaDa(in + i);
        for (unsigned k = 0; k < 8; k += 2) {
            const unsigned b0 = (otto >> (8 * k)) & 0xFF;
            const unsigned b1 = (otto >> (8 * k + 8)) & 0xFF;
            const std::uint64_t l0 = lunghezzeDoppie[b0];
            const std::uint64_t l01 = l0 + lunghezzeDoppie[b1];
            std::memcpy(o, slot[b0].byte.data(), 16);
            std::memcpy(o + static_cast<std::uint32_t>(l0), slot[b1].byte.data(), 16);
            o += static_cast<std::uint32_t>(l01);
            somma += l01;
        }
    }
    char *const fine = cicli::scriviMorse(slot, in, i, a, o);
    for (; i < a; ++i)
        somma += lunghezzeDoppie[in[i]];
    // The low halves summed are the bytes written, carries into the high half included.
    caratteri = (somma - static_cast<std::uint64_t>(fine - inizio)) >> 32;
    return fine;
}

// The UTF-8 Morse of two bytes in a row, for every pair of rows (row 0 for any byte that
// is no letter, written "/"; rows 1..36 "/ " and the Morse of a digit or a letter): the
// two slots joined, at most 24 bytes, and in the last 8 of the 32 their lengths summed as
// in lunghezzeDoppie. Written with one load and one store of 32 bytes, where two slots
// take two of each: the stores are what the loop of slots waits on.
constexpr std::size_t righe = 37;
struct Coppia {
    std::array<char, 32> byte{};
};

constexpr unsigned char rappresentante(std::size_t riga)
{
    return static_cast<unsigned char>(riga == 0 ? '/' : riga <= 10 ? '0' + (riga - 1) : 'A' + (riga - 11));
}

[[maybe_unused]] alignas(64) constexpr std::array<Coppia, righe * righe> coppieUtf8 = [] {
    std::array<Coppia, righe * righe> t{};
    for (std::size_t prima = 0; prima < righe; ++prima) {
        for (std::size_t seconda = 0; seconda < righe; ++seconda) {
            Coppia &c = t[prima * righe + seconda];
            std::uint64_t doppia = 0;
            std::size_t n = 0;
            for (const std::size_t riga : {prima, seconda}) {
                const unsigned char b = rappresentante(riga);
                const cicli::ScrittoUtf8 &s = cicli::scrittoPerByteUtf8[b];
                for (std::size_t k = 0; k < s.lunghezza(); ++k)
                    c.byte[n++] = s.byte[k];
                doppia += lunghezzeDoppie[b];
            }
            for (std::size_t k = 0; k < 8; ++k)
                c.byte[24 + k] = static_cast<char>((doppia >> (8 * k)) & 0xFF);
        }
    }
    return t;
}();

// For every two bytes in a row, read as one little-endian 16-bit word, where their entry
// begins in coppieUtf8: one load finds a pair, where looking each byte's row up and
// combining the two took more steps than the store. 128 KiB, of which real text touches
// a few lines.
// Built a row of 256 at a time, from each byte's row worked out once: few enough steps
// for any compiler's limit on constant evaluation.
constexpr std::array<std::uint16_t, 256> righePerByte = [] {
    std::array<std::uint16_t, 256> t{};
    for (std::size_t c = 0; c < t.size(); ++c)
        t[c] = tabelle::rigaBase(tabelle::codici[c]);
    return t;
}();
[[maybe_unused]] alignas(64) constexpr std::array<std::uint16_t, 65536> posizioniCoppie = [] {
    std::array<std::uint16_t, 65536> t{};
    std::uint16_t *p = t.data();
    for (const std::uint16_t seconda : righePerByte) {
        for (const std::uint16_t prima : righePerByte)
            *p++ = static_cast<std::uint16_t>((prima * righe + seconda) * sizeof(Coppia));
    }
    return t;
}();

constexpr bool coppieGiuste()
{
    if (sizeof(Coppia) != 32 || righe * righe * sizeof(Coppia) > 0xFFFF)
        return false;
    for (std::size_t riga = 0; riga < righe; ++riga) {
        const unsigned char b = rappresentante(riga);
        if (tabelle::rigaBase(tabelle::codici[b]) != riga || 2 * lunghezzeUtf8[b] > 24)
            return false;
    }
    // Every byte has the slot and the lengths of its row's representative.
    for (unsigned c = 0; c < 256; ++c) {
        const unsigned char r = rappresentante(tabelle::rigaBase(tabelle::codici[c]));
        if (cicli::scrittoPerByteUtf8[c].byte != cicli::scrittoPerByteUtf8[r].byte
            || lunghezzeDoppie[c] != lunghezzeDoppie[r])
            return false;
    }
    return true;
}
static_assert(coppieGiuste());

} // namespace

#if defined(__x86_64__)
namespace sse2 {
#define LARGHEZZA 16
#define BERSAGLIO
#include "engine/VettoriCorpo.h"
#include "engine/VettoriUtf8.h"
#undef BERSAGLIO
#undef LARGHEZZA
} // namespace sse2

namespace avx2 {
#define LARGHEZZA 32
#define BERSAGLIO __attribute__((target("avx2")))
#include "engine/VettoriCorpo.h"
#include "engine/VettoriUtf8.h"
#undef BERSAGLIO
#undef LARGHEZZA
} // namespace avx2
#endif

#if defined(__x86_64__)
namespace avx512 {
char *aggiustaTesto(const unsigned char *in, std::size_t da, std::size_t a, unsigned char precedente,
                    std::size_t ultimo, char *o);
char *aggiustaMorse(const unsigned char *in, std::size_t da, std::size_t a, unsigned char precedente,
                    unsigned &dopoBarra, char *o);
std::uint64_t aggiustaMorseUtf8(const unsigned char *in, std::size_t &i, std::size_t n, unsigned char precedente,
                                unsigned &dopoBarra, char *&o);
char *leggiTokens(const unsigned char *in, std::size_t da, std::size_t a, std::size_t &inizio, char *o);
void pannelloDa(std::string_view aggiustato, std::string &pannello);
} // namespace avx512
#endif

namespace {

Via migliore()
{
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi")
        && __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("bmi2"))
        return Via::Avx512;
    return __builtin_cpu_supports("avx2") ? Via::Avx2 : Via::Sse2;
#else
    return Via::Semplice;
#endif
}

std::atomic<Via> inUso{migliore()};

} // namespace

Via viaMigliore()
{
    return migliore();
}

bool disponibile(Via v)
{
    return static_cast<int>(v) <= static_cast<int>(migliore());
}

Via via()
{
    return inUso.load(std::memory_order_relaxed);
}

bool forza(Via v)
{
    if (!disponibile(v))
        return false;
    inUso.store(v, std::memory_order_relaxed);
    return true;
}

const char *nome(Via v)
{
    switch (v) {
    case Via::Semplice: return "plain";
    case Via::Sse2: return "SSE2";
    case Via::Avx2: return "AVX2";
    case Via::Avx512: return "AVX-512";
    }
    return "?";
}

// Each loop by the path in use; the plain path is the loop of Cicli.h itself.
#if defined(__x86_64__)
#define SCEGLI(funzione, semplice, ...)                                                                    \
    switch (via()) {                                                                                       \
    case Via::Avx512:                                                                                      \
    case Via::Avx2: return avx2::funzione(__VA_ARGS__);                                                    \
    case Via::Sse2: return sse2::funzione(__VA_ARGS__);                                                    \
    case Via::Semplice: break;                                                                             \
    }                                                                                                      \
    return semplice(__VA_ARGS__)
// The same for the loops that AVX-512 has a copy of.
#define SCEGLI512(funzione, semplice, ...)                                                                 \
    if (via() == Via::Avx512)                                                                              \
        return avx512::funzione(__VA_ARGS__);                                                              \
    SCEGLI(funzione, semplice, __VA_ARGS__)
#else
#define SCEGLI(funzione, semplice, ...) return semplice(__VA_ARGS__)
#define SCEGLI512(funzione, semplice, ...) return semplice(__VA_ARGS__)
#endif

char *aggiustaTesto(const unsigned char *in, std::size_t da, std::size_t a, unsigned char precedente,
                    std::size_t ultimo, char *o)
{
    SCEGLI512(aggiustaTesto, cicli::aggiustaTesto, in, da, a, precedente, ultimo, o);
}

std::uint64_t lunghezzaMorse(const unsigned char *in, std::size_t da, std::size_t a)
{
#if defined(__x86_64__)
    if (via() >= Via::Avx2)
        return avx2::lunghezzaMorse(in, da, a);
#endif
    std::uint64_t totale = 0;
    for (std::size_t i = da; i < a; ++i)
        totale += tabelle::scrittoPerByte[in[i]].lunghezza();
    return totale;
}

char *scriviMorse(const unsigned char *in, std::size_t da, std::size_t a, char *o)
{
    if (via() == Via::Semplice)
        return cicli::scriviMorse(tabelle::scrittoPerByte, in, da, a, o);
    return scriviSlot8(in, da, a, o);
}

char *scriviMorseUtf8(const unsigned char *in, std::size_t da, std::size_t a, char *o, std::uint64_t &caratteri)
{
#if defined(__x86_64__)
    if (via() >= Via::Avx2)
        return avx2::scriviMorseUtf8(in, da, a, o, caratteri);
#endif
    if (via() != Via::Semplice)
        return scriviSlot16(in, da, a, o, caratteri);
    caratteri = 0;
    for (std::size_t i = da; i < a; ++i)
        caratteri += tabelle::scrittoPerByte[in[i]].lunghezza();
    return cicli::scriviMorse(cicli::scrittoPerByteUtf8, in, da, a, o);
}

char *aggiustaMorse(const unsigned char *in, std::size_t da, std::size_t a, unsigned char precedente,
                    unsigned &dopoBarra, char *o)
{
    SCEGLI512(aggiustaMorse, cicli::aggiustaMorse, in, da, a, precedente, dopoBarra, o);
}

char *leggiTokens(const unsigned char *in, std::size_t da, std::size_t a, std::size_t &inizio, char *o)
{
    SCEGLI512(leggiTokens, cicli::leggiTokens, in, da, a, inizio, o);
}

void pannelloDa(std::string_view aggiustato, std::string &pannello)
{
#if defined(__x86_64__)
    if (via() == Via::Avx512)
        return avx512::pannelloDa(aggiustato, pannello);
#endif
    cicli::pannelloDa(aggiustato, pannello);
}

namespace {

std::size_t senzaACapoSemplice(const unsigned char *p, std::size_t n)
{
    std::size_t i = 0;
    while (i < n && p[i] != '\r' && p[i] != '\n')
        ++i;
    return i;
}

bool soloCRLFSemplice(const unsigned char *p, std::size_t n)
{
    bool crPrima = false;
    for (std::size_t i = 0; i < n; ++i) {
        if ((p[i] == '\n') != crPrima)
            return false;
        crPrima = p[i] == '\r';
    }
    return !crPrima;
}

std::size_t asciiSemplice(const unsigned char *p, std::size_t n)
{
    std::size_t i = 0;
    while (i < n && p[i] < 0x80)
        ++i;
    return i;
}

bool asciiSoloCRLFSemplice(const unsigned char *p, std::size_t n)
{
    return asciiSemplice(p, n) == n && soloCRLFSemplice(p, n);
}

std::uint64_t seguitiSemplice(const unsigned char *p, std::size_t n)
{
    std::uint64_t conta = 0;
    for (std::size_t i = 0; i < n; ++i)
        conta += (p[i] & 0xC0u) == 0x80u;
    return conta;
}

void daUtf8BreveSemplice(const unsigned char *, std::size_t &, std::size_t, char *&) {}

std::uint64_t aggiustaMorseUtf8Semplice(const unsigned char *, std::size_t &, std::size_t, unsigned char, unsigned &,
                                        char *&)
{
    return 0;
}

} // namespace

std::size_t senzaACapo(const unsigned char *p, std::size_t n)
{
    SCEGLI(senzaACapo, senzaACapoSemplice, p, n);
}

bool soloCRLF(const unsigned char *p, std::size_t n)
{
    SCEGLI(soloCRLF, soloCRLFSemplice, p, n);
}

bool asciiSoloCRLF(const unsigned char *p, std::size_t n)
{
    SCEGLI(asciiSoloCRLF, asciiSoloCRLFSemplice, p, n);
}

std::size_t ascii(const unsigned char *p, std::size_t n)
{
    SCEGLI(ascii, asciiSemplice, p, n);
}

std::uint64_t seguiti(const unsigned char *p, std::size_t n)
{
    SCEGLI(seguiti, seguitiSemplice, p, n);
}

void daUtf8Breve(const unsigned char *in, std::size_t &i, std::size_t n, char *&o)
{
    SCEGLI(daUtf8Breve, daUtf8BreveSemplice, in, i, n, o);
}

std::uint64_t aggiustaMorseUtf8(const unsigned char *in, std::size_t &i, std::size_t n, unsigned char precedente,
                                unsigned &dopoBarra, char *&o)
{
    SCEGLI512(aggiustaMorseUtf8, aggiustaMorseUtf8Semplice, in, i, n, precedente, dopoBarra, o);
}

} // namespace puntilinea::vettori
