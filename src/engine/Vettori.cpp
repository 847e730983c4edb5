// Why vectors: the plain loops of Cicli.h take one byte per step, each step waiting on the
// one before it (the byte kept or not moves where the next one goes). Their rules look at
// no more than the byte before, so a block of bytes can be judged at once, 16 or 32 per
// instruction, and only the bytes kept are then moved, a group at a time. Where the fast
// rules do not cover a block it goes to the plain loop, so every path writes the same.
#include "engine/Vettori.h"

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

[[maybe_unused]] constexpr std::array<std::uint8_t, 256> quanti = [] {
    std::array<std::uint8_t, 256> t{};
    for (unsigned m = 0; m < 256; ++m)
        t[m] = static_cast<std::uint8_t>(std::popcount(m));
    return t;
}();

// The Morse written from slots, four bytes a step: the four slots' places are worked out
// from their lengths before any is stored, so the stores need not wait on each other.
template <typename Slot>
char *scriviSlot(const std::array<Slot, 256> &scritto, const unsigned char *in, std::size_t da, std::size_t a,
                 char *o)
{
    std::size_t i = da;
    for (; i + 4 <= a; i += 4) {
        const Slot &s0 = scritto[in[i]];
        const Slot &s1 = scritto[in[i + 1]];
        const Slot &s2 = scritto[in[i + 2]];
        const Slot &s3 = scritto[in[i + 3]];
        const std::size_t p1 = s0.lunghezza();
        const std::size_t p2 = p1 + s1.lunghezza();
        const std::size_t p3 = p2 + s2.lunghezza();
        std::memcpy(o, s0.byte.data(), sizeof(Slot));
        std::memcpy(o + p1, s1.byte.data(), sizeof(Slot));
        std::memcpy(o + p2, s2.byte.data(), sizeof(Slot));
        std::memcpy(o + p3, s3.byte.data(), sizeof(Slot));
        o += p3 + s3.lunghezza();
    }
    return cicli::scriviMorse(scritto, in, i, a, o);
}

} // namespace

#if defined(__x86_64__)
namespace sse2 {
#define LARGHEZZA 16
#define BERSAGLIO
#include "engine/VettoriCorpo.h"
#undef BERSAGLIO
#undef LARGHEZZA
} // namespace sse2

namespace avx2 {
#define LARGHEZZA 32
#define BERSAGLIO __attribute__((target("avx2")))
#include "engine/VettoriCorpo.h"
#undef BERSAGLIO
#undef LARGHEZZA
} // namespace avx2
#endif

namespace {

Via migliore()
{
#if defined(__x86_64__)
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
    }
    return "?";
}

// Each loop by the path in use; the plain path is the loop of Cicli.h itself.
#if defined(__x86_64__)
#define SCEGLI(funzione, semplice, ...)                                                                    \
    switch (via()) {                                                                                       \
    case Via::Avx2: return avx2::funzione(__VA_ARGS__);                                                    \
    case Via::Sse2: return sse2::funzione(__VA_ARGS__);                                                    \
    case Via::Semplice: break;                                                                             \
    }                                                                                                      \
    return semplice(__VA_ARGS__)
#else
#define SCEGLI(funzione, semplice, ...) return semplice(__VA_ARGS__)
#endif

char *aggiustaTesto(const unsigned char *in, std::size_t da, std::size_t a, unsigned char precedente,
                    std::size_t ultimo, char *o)
{
    SCEGLI(aggiustaTesto, cicli::aggiustaTesto, in, da, a, precedente, ultimo, o);
}

char *scriviMorse(const unsigned char *in, std::size_t da, std::size_t a, char *o)
{
    if (via() == Via::Semplice)
        return cicli::scriviMorse(tabelle::scrittoPerByte, in, da, a, o);
    return scriviSlot(tabelle::scrittoPerByte, in, da, a, o);
}

char *scriviMorseUtf8(const unsigned char *in, std::size_t da, std::size_t a, char *o)
{
    if (via() == Via::Semplice)
        return cicli::scriviMorse(cicli::scrittoPerByteUtf8, in, da, a, o);
    return scriviSlot(cicli::scrittoPerByteUtf8, in, da, a, o);
}

char *aggiustaMorse(const unsigned char *in, std::size_t da, std::size_t a, unsigned char precedente,
                    unsigned &dopoBarra, char *o)
{
    SCEGLI(aggiustaMorse, cicli::aggiustaMorse, in, da, a, precedente, dopoBarra, o);
}

char *leggiTokens(const unsigned char *in, std::size_t da, std::size_t a, std::size_t &inizio, char *o)
{
    SCEGLI(leggiTokens, cicli::leggiTokens, in, da, a, inizio, o);
}

namespace {

std::size_t senzaACapoSemplice(const unsigned char *p, std::size_t n)
{
    std::size_t i = 0;
    while (i < n && p[i] != '\r' && p[i] != '\n')
        ++i;
    return i;
}

std::size_t asciiSemplice(const unsigned char *p, std::size_t n)
{
    std::size_t i = 0;
    while (i < n && p[i] < 0x80)
        ++i;
    return i;
}

void daUtf8BreveSemplice(const unsigned char *, std::size_t &, std::size_t, char *&) {}

} // namespace

std::size_t senzaACapo(const unsigned char *p, std::size_t n)
{
    SCEGLI(senzaACapo, senzaACapoSemplice, p, n);
}

std::size_t ascii(const unsigned char *p, std::size_t n)
{
    SCEGLI(ascii, asciiSemplice, p, n);
}

void daUtf8Breve(const unsigned char *in, std::size_t &i, std::size_t n, char *&o)
{
    SCEGLI(daUtf8Breve, daUtf8BreveSemplice, in, i, n, o);
}

} // namespace puntilinea::vettori
