// The tidying of both kinds of text, the Morse reader and the Morse pane's rebuilding once
// more, 64 bytes to a register, for processors with AVX-512's byte instructions. A
// compare gives the 64 bits of a block in one step, where the narrower paths gather them
// from two or four registers; the bytes a mask keeps are moved together by one compress,
// where they take eight shuffles and stores; a token's reading is one permute of a
// 64-byte table, where it takes four shuffles and their blends; and the pane's spaces go
// in by one expand. The rules are those of the plain loops, as VettoriCorpo.h words them:
// only the instructions differ.
#include "engine/Vettori.h"
#include "engine/Memoria.h"
#include "engine/VettoriTabelle.h"

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#if defined(__x86_64__)
#include <immintrin.h>

#define BERSAGLIO __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi,bmi2,popcnt")))

namespace puntilinea::vettori::avx512 {

namespace {

using V = __m512i;
using M = __mmask64;

BERSAGLIO inline V carica(const unsigned char *p)
{
    return _mm512_loadu_si512(p);
}

BERSAGLIO inline V tutti(unsigned char b)
{
    return _mm512_set1_epi8(static_cast<char>(b));
}

BERSAGLIO inline M uguali(V x, unsigned char b)
{
    return _mm512_cmpeq_epi8_mask(x, tutti(b));
}

// The bytes of `tabella` at the places `indice` gives (their low six bits). The zeroing
// form, as the plain one's header leaves its unused operand unset, which g++ 12 reports.
BERSAGLIO inline V permuta(V indice, V tabella)
{
    return _mm512_maskz_permutexvar_epi8(~M{0}, indice, tabella);
}

// Writes the bytes of `v` whose bit is set in `tenuti`, in order, and gives the end. It
// stores all 64 bytes: never beyond what the block's 64 bytes of input may write.
BERSAGLIO inline char *comprimi(V v, M tenuti, char *o)
{
    _mm512_storeu_si512(o, _mm512_maskz_compress_epi8(tenuti, v));
    return o + std::popcount(tenuti);
}

// What a block of Morse stands for in Aggiustato: the code page's dot, a dash, or "/".
BERSAGLIO inline V scritto(M punto, M linea)
{
    return _mm512_mask_blend_epi8(punto, _mm512_mask_blend_epi8(linea, tutti('/'), tutti('-')),
                                  tutti(static_cast<unsigned char>(Punto)));
}

// Bytes in [basso, alto], unsigned.
BERSAGLIO inline M fra(V x, unsigned char basso, unsigned char alto)
{
    return _mm512_cmple_epu8_mask(_mm512_sub_epi8(x, tutti(basso)), tutti(static_cast<unsigned char>(alto - basso)));
}

// The ends of the runs of "/" among the 64 bytes at i of the m at a: where the next
// byte is no "/", the last byte's run included.
BERSAGLIO inline M finiDelleRun(const unsigned char *a, std::size_t i, std::size_t m)
{
    const M barre = uguali(carica(a + i), '/');
    const M barraDopo = i + 64 < m && a[i + 64] == '/';
    return barre & ~((barre >> 1) | (barraDopo << 63));
}

} // namespace

BERSAGLIO char *aggiustaTesto(const unsigned char *in, std::size_t da, std::size_t a, unsigned char precedente,
                              std::size_t ultimo, char *o)
{
    if (a - da <= 64)
        return cicli::aggiustaTesto(in, da, a, precedente, ultimo, o);
    // The first byte plainly, so that every byte the vectors read has the one before it
    // in `in`.
    o = cicli::aggiustaTesto(in, da, da + 1, precedente, ultimo, o);
    std::size_t i = da + 1;
    for (; i + 64 <= a; i += 64) {
        const V x = carica(in + i);
        const M cifra = fra(x, '0', '9');
        // Letters: bit 5 set folds A..Z onto a..z and À..Ü onto à..ü, five ranges; the
        // four above 0x7F only for a block that has such bytes.
        const V piegato = _mm512_or_si512(x, tutti(0x20));
        M lettera = cifra | fra(piegato, 'a', 'z');
        if (_mm512_movepi8_mask(x) != 0)
            lettera |= fra(piegato, 0xE0, 0xE4) | fra(piegato, 0xE8, 0xEF) | fra(piegato, 0xF2, 0xF6)
                       | fra(piegato, 0xF9, 0xFC);
        // A letter that repeats the byte before it goes, unless it is a digit.
        const M ripetuta = _mm512_cmpeq_epi8_mask(x, carica(in + i - 1)) & ~cifra;
        const M tenute = lettera & ~ripetuta;
        // A separator gives "/" after a letter character, but the text's last byte none.
        M barre = ~lettera & ((lettera << 1) | (cicli::tipiTesto[in[i - 1]] & 1u));
        if (ultimo - i < 64)
            barre &= ~(M{1} << (ultimo - i));
        o = comprimi(_mm512_mask_blend_epi8(lettera, tutti('/'), x), tenute | barre, o);
    }
    return cicli::aggiustaTesto(in, i, a, in[i - 1], ultimo, o);
}

BERSAGLIO char *aggiustaMorse(const unsigned char *in, std::size_t da, std::size_t a, unsigned char precedente,
                              unsigned &dopoBarra, char *o)
{
    std::size_t i = da;
    for (; i + 64 <= a; i += 64) {
        const V x = carica(in + i);
        const M punto = uguali(x, '.') | uguali(x, static_cast<unsigned char>(Punto));
        const M linea = uguali(x, '-') | uguali(x, '_');
        const M barra = uguali(x, '/') | uguali(x, '\\');
        const M spazi = uguali(x, ' ');
        const M segni = punto | linea;
        const unsigned char prima = i > da ? in[i - 1] : precedente;
        if ((segni | barra | spazi) != ~M{0}) {
            o = cicli::aggiustaMorse(in, i, i + 64, prima, dopoBarra, o);
            continue;
        }
        const M segnoPrima = (segni << 1) | (dopoBarra ^ 1u);
        const M spazioPrima = (spazi << 1) | M{prima == ' '};
        o = comprimi(scritto(punto, linea), ~spazi | segnoPrima | spazioPrima, o);
        dopoBarra = static_cast<unsigned>(segni >> 63) ^ 1u;
    }
    return cicli::aggiustaMorse(in, i, a, i > da ? in[i - 1] : precedente, dopoBarra, o);
}

BERSAGLIO std::uint64_t aggiustaMorseUtf8(const unsigned char *in, std::size_t &i, std::size_t n,
                                          unsigned char precedente, unsigned &dopoBarra, char *&o)
{
    std::uint64_t caratteri = 0;
    unsigned char prima = precedente;
    while (i + 64 <= n) {
        const V x = carica(in + i);
        const M alto = uguali(x, static_cast<unsigned char>(Punto));
        const M punto = uguali(x, '.') | alto;
        const M linea = uguali(x, '-') | uguali(x, '_');
        const M barra = uguali(x, '/') | uguali(x, '\\');
        const M spazi = uguali(x, ' ');
        const M capi = uguali(x, 0xC2);
        const M segni = punto | linea;
        if ((segni | barra | spazi | capi) != ~M{0} || alto != capi << 1)
            break;
        // A C2 whose B7 is in the next block; read from memory, as where the next block
        // begins then waits on one load, not on this block's compares.
        const unsigned ultimo = in[i + 63] == 0xC2;
        const M segnoPrima = (segni << 1) | (dopoBarra ^ 1u);
        const M spazioPrima = (spazi << 1) | M{prima == ' '};
        o = comprimi(scritto(punto, linea), (~spazi | segnoPrima | spazioPrima) & ~capi, o);
        dopoBarra = static_cast<unsigned>((segni >> (63 - ultimo)) & 1u) ^ 1u;
        const std::size_t presi = 64 - ultimo;
        caratteri += presi - static_cast<std::size_t>(std::popcount(capi)) + ultimo;
        i += presi;
        prima = in[i - 1];
    }
    return caratteri;
}

BERSAGLIO char *leggiTokens(const unsigned char *in, std::size_t da, std::size_t a, std::size_t &inizio, char *o)
{
    // Each "/" reads the six bytes before it at most, so the first few go plainly.
    constexpr std::size_t indietro = 8;
    std::size_t i = leggiPrimi(in, da, a, indietro, inizio, o);
    const std::size_t primo = i;
    // 1 << length for the lengths 0 to 6; a run of six bytes or more is no token.
    alignas(64) static constexpr unsigned char potenzeTabella[64] = {1, 2, 4, 8, 16, 32, 64};
    const V potenze = _mm512_load_si512(potenzeTabella);
    const V lettura = _mm512_loadu_si512(letturaInversa.data());
    const V uno = tutti(1);
    for (; i + 64 <= a; i += 64) {
        const M barre = uguali(carica(in + i), '/');
        if (barre == 0)
            continue;
        // For every byte of the block, the token that ends right before it: its length,
        // its dashes (the last sign lowest) and whether any byte of it is no sign.
        M corsa = ~M{0}; // still within the run of non-slashes before the byte
        V lunghezza = _mm512_setzero_si512();
        V linee = _mm512_setzero_si512();
        M estranei = 0;
        for (unsigned k = 1; k <= 6; ++k) {
            const V x = carica(in + i - k);
            corsa &= ~uguali(x, '/');
            lunghezza = _mm512_mask_add_epi8(lunghezza, corsa, lunghezza, uno);
            const M linea = uguali(x, '-');
            if (k <= 5) {
                const V peso = tutti(static_cast<unsigned char>(1u << (k - 1)));
                linee = _mm512_mask_add_epi8(linee, corsa & linea, linee, peso);
            }
            estranei |= corsa & ~(linea | uguali(x, static_cast<unsigned char>(Punto)));
        }
        // A token with another byte in it reads at index 0, a space; one too long has the
        // bit 0x40, a space too.
        const V indice = _mm512_or_si512(linee, permuta(lunghezza, potenze));
        const V pulito = _mm512_maskz_mov_epi8(~estranei, indice);
        V lettera = permuta(pulito, lettura);
        lettera = _mm512_mask_blend_epi8(_mm512_test_epi8_mask(pulito, tutti(0x40)), lettera, tutti(' '));
        o = comprimi(lettera, barre, o);
    }
    dopoUltimaBarra(in, primo, i, inizio);
    return cicli::leggiTokens(in, i, a, inizio, o);
}

BERSAGLIO void pannelloDa(std::string_view aggiustato, std::string &pannello)
{
    const auto *a = reinterpret_cast<const unsigned char *>(aggiustato.data());
    const std::size_t m = aggiustato.size();
    // Each end of a run of "/" gets a space after it. The ends are counted first, so
    // that the pane is sized once; the last bytes, short of a block, one at a time.
    const auto fineRun = [a, m](std::size_t j) { return a[j] == '/' && (j + 1 == m || a[j + 1] != '/'); };
    std::size_t spazi = 0;
    std::size_t i = 0;
    for (; i + 64 <= m; i += 64)
        spazi += static_cast<std::size_t>(std::popcount(finiDelleRun(a, i, m)));
    for (std::size_t j = i; j < m; ++j)
        spazi += fineRun(j);

    const std::size_t base = pannello.size();
    dimensiona(pannello, base + m + spazi + 64); // room for a whole register stored last
    char *p = pannello.data() + base;
    // Half a block at a time, its bytes spread over a register with a space after each
    // end: the places the bytes keep are the bits of the doubled mask (1 for a byte, and
    // 0 after it for a space if it ends a run) gathered together, a 1 and a 0 each.
    constexpr std::uint64_t pari = 0x5555555555555555;
    i = 0;
    for (; i + 64 <= m; i += 32) {
        const std::uint64_t fine = finiDelleRun(a, i, m) & 0xFFFFFFFFu;
        const std::uint64_t posti = _pext_u64(pari, pari | _pdep_u64(fine, ~pari));
        _mm512_storeu_si512(p, _mm512_mask_expand_epi8(tutti(' '), posti, carica(a + i)));
        p += 32 + std::popcount(fine);
    }
    for (; i < m; ++i) {
        *p++ = static_cast<char>(a[i]);
        if (fineRun(i))
            *p++ = ' ';
    }
    pannello.resize(base + m + spazi);
}

} // namespace puntilinea::vettori::avx512

#endif
