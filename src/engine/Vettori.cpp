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

// The same without a byte shuffle, for SSE2: a group of 8 read as one word is moved
// together in three steps, each byte going down by the bytes dropped below it, one
// place, then two, then four, as the bits of that count say (in that order no byte lands
// on another that stays). For each mask, the bytes kept and then the bytes that move at
// each step, where they stand at that step.
struct Mosse {
    std::uint64_t tenuti = 0;
    std::array<std::uint64_t, 3> passo{};
};
[[maybe_unused]] constexpr std::array<Mosse, 256> mosse = [] {
    std::array<Mosse, 256> t{};
    for (unsigned m = 0; m < 256; ++m) {
        unsigned tolti = 0;
        for (unsigned j = 0; j < 8; ++j) {
            if (!(m & (1u << j))) {
                ++tolti;
                continue;
            }
            t[m].tenuti |= std::uint64_t{0xFF} << (8 * j);
            unsigned posto = j;
            for (unsigned s = 0; s < 3; ++s) {
                if (tolti & (1u << s)) {
                    t[m].passo[s] |= std::uint64_t{0xFF} << (8 * posto);
                    posto -= 1u << s;
                }
            }
        }
    }
    return t;
}();

constexpr std::uint64_t muovi(std::uint64_t parola, const Mosse &mossa)
{
    parola &= mossa.tenuti;
    for (unsigned s = 0; s < 3; ++s)
        parola = (parola & ~mossa.passo[s]) | ((parola & mossa.passo[s]) >> (8u << s));
    return parola;
}

// Every mask, on a word of 8 different bytes: the kept bytes in order, zeros above.
constexpr bool mosseGiuste()
{
    for (unsigned m = 0; m < 256; ++m) {
        std::uint64_t attesa = 0;
        unsigned k = 0;
        for (unsigned j = 0; j < 8; ++j)
            if (m & (1u << j))
                attesa |= std::uint64_t{j + 1} << (8 * k++);
        if (muovi(0x0807060504030201u, mosse[m]) != attesa)
            return false;
    }
    return true;
}
static_assert(mosseGiuste());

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

#include "engine/VettoriCoppie.h"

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

namespace {

char *scriviMorseSemplice(const unsigned char *in, std::size_t da, std::size_t a, char *o)
{
    return cicli::scriviMorse(tabelle::scrittoPerByte, in, da, a, o);
}

} // namespace

char *scriviMorse(const unsigned char *in, std::size_t da, std::size_t a, char *o)
{
    SCEGLI(scriviMorse, scriviMorseSemplice, in, da, a, o);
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
