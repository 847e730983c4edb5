// The vector scans and the UTF-8 loops, written once for both register widths as
// VettoriCorpo.h is, and included right after it: the same V, carica, bit and comprimi.

// --- Scanning and UTF-8 ------------------------------------------------------------------

// How many bytes from p on, of the n there, continue a UTF-8 character (10xxxxxx).
BERSAGLIO std::uint64_t seguiti(const unsigned char *p, std::size_t n)
{
    std::uint64_t conta = 0;
    std::size_t i = 0;
    for (; i + 2 * larghezza <= n; i += 2 * larghezza) {
        const V x = carica(p + i);
        const V y = carica(p + i + larghezza);
        const std::uint64_t m = bit(uguali(e(x, tutti(0xC0)), tutti(0x80)))
                                | bit(uguali(e(y, tutti(0xC0)), tutti(0x80))) << larghezza;
        conta += static_cast<std::uint64_t>(std::popcount(m));
    }
    for (; i < n; ++i)
        conta += (p[i] & 0xC0u) == 0x80u;
    return conta;
}

BERSAGLIO std::size_t senzaACapo(const unsigned char *p, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 2 * larghezza <= n; i += 2 * larghezza) {
        const V x = carica(p + i);
        const V y = carica(p + i + larghezza);
        const std::uint64_t m = bit(oppure(uguali(x, '\r'), uguali(x, '\n')))
                                | bit(oppure(uguali(y, '\r'), uguali(y, '\n'))) << larghezza;
        if (m != 0)
            return i + static_cast<std::size_t>(std::countr_zero(m));
    }
    while (i < n && p[i] != '\r' && p[i] != '\n')
        ++i;
    return i;
}

// Every line break CR LF, and with `soloAscii` every byte below 0x80 too, in one pass.
template <bool soloAscii>
BERSAGLIO bool crlfSoltanto(const unsigned char *p, std::size_t n)
{
    std::uint64_t crPrima = 0;
    std::size_t i = 0;
    for (; i + 2 * larghezza <= n; i += 2 * larghezza) {
        const V x = carica(p + i);
        const V y = carica(p + i + larghezza);
        const std::uint64_t cr = bit(uguali(x, '\r')) | bit(uguali(y, '\r')) << larghezza;
        const std::uint64_t lf = bit(uguali(x, '\n')) | bit(uguali(y, '\n')) << larghezza;
        if ((soloAscii && bit(oppure(x, y)) != 0) | (lf != ((cr << 1) | crPrima)))
            return false;
        crPrima = cr >> (2 * larghezza - 1);
    }
    for (; i < n; ++i) {
        if ((soloAscii && p[i] >= 0x80) || (p[i] == '\n') != (crPrima != 0))
            return false;
        crPrima = p[i] == '\r';
    }
    return crPrima == 0;
}

BERSAGLIO bool soloCRLF(const unsigned char *p, std::size_t n)
{
    return crlfSoltanto<false>(p, n);
}

BERSAGLIO bool asciiSoloCRLF(const unsigned char *p, std::size_t n)
{
    return crlfSoltanto<true>(p, n);
}

BERSAGLIO std::size_t ascii(const unsigned char *p, std::size_t n)
{
    // Mostly the whole piece is ASCII: 128 bytes are judged at once, their vectors
    // joined first, and only a stretch with a high byte is looked at closer.
    std::size_t i = 0;
    for (; i + 128 <= n; i += 128) {
        V alti = carica(p + i);
        for (unsigned k = 1; k < 128 / larghezza; ++k)
            alti = oppure(alti, carica(p + i + k * larghezza));
        if (bit(alti) != 0)
            break;
    }
    for (; i + 2 * larghezza <= n; i += 2 * larghezza) {
        const std::uint64_t m = bit(carica(p + i)) | bit(carica(p + i + larghezza)) << larghezza;
        if (m != 0)
            return i + static_cast<std::size_t>(std::countr_zero(m));
    }
    while (i < n && p[i] < 0x80)
        ++i;
    return i;
}

// A block qualifies when its bytes above 0x7F are exactly pairs of a lead C2 or C3 and a
// continuation, none of them C2 80..C2 9F (the C1 controls, which the code page stores
// elsewhere or not at all) and no pair cut by the block's end. Each pair becomes its
// continuation with the lead's low bits: C2 xx is xx, C3 xx is xx + 0x40.
BERSAGLIO void daUtf8Breve(const unsigned char *in, std::size_t &i, std::size_t n, char *&o)
{
    if (i == 0) // the bytes read reach one back
        return;
    alignas(64) unsigned char scritto[64];
    while (i + 64 <= n) {
        std::uint64_t alti = 0;
        std::uint64_t capi = 0;
        std::uint64_t seguiti = 0;
        std::uint64_t c1 = 0;
        for (unsigned k = 0; k < perBlocco; ++k) {
            const V x = carica(in + i + k * larghezza);
            const V prima = carica(in + i + k * larghezza - 1);
            const V seguito = uguali(e(x, tutti(0xC0)), tutti(0x80));
            const V valore = oppure(oppure(e(x, tutti(0x3F)), tutti(0x80)), e(uguali(prima, 0xC3), tutti(0x40)));
            salva(scritto + k * larghezza, scegli(seguito, valore, x));
            alti |= bit(x) << (k * larghezza);
            capi |= bit(oppure(uguali(x, 0xC2), uguali(x, 0xC3))) << (k * larghezza);
            seguiti |= bit(seguito) << (k * larghezza);
            c1 |= bit(e(uguali(prima, 0xC2), fra(x, 0x80, 0x9F))) << (k * larghezza);
        }
        if (alti == 0) {
            std::memcpy(o, scritto, 64);
            o += 64;
            i += 64;
            continue;
        }
        if ((capi | seguiti) != alti || seguiti != capi << 1 || c1 != 0)
            return;
        // A lead that ends the block is read again, with its continuation, in the next one.
        o = comprimi(scritto, ~capi, o);
        i += 64 - (capi >> 63);
    }
}

// Morse in UTF-8 tidied straight from its bytes, as aggiustaMorse tidies the code page's:
// the middle dot is C2 B7 there, and B7 is the code page's own dot, so dropping each C2
// decodes the block in the same pass. A block qualifies when it holds only signs,
// slashes and spaces, each C2 followed by B7 and each B7 following a C2; a C2 that ends
// the block is left to the next one, so a block never ends inside a character and the
// byte before a block is never a C2. The rules that look one byte back see through the
// C2s: none of them stands before a space.
BERSAGLIO std::uint64_t aggiustaMorseUtf8(const unsigned char *in, std::size_t &i, std::size_t n,
                                          unsigned char precedente, unsigned &dopoBarra, char *&o)
{
    std::uint64_t caratteri = 0;
    unsigned char prima = precedente;
    alignas(64) unsigned char scritto[64];
    while (i + 64 <= n) {
        std::uint64_t segni = 0;
        std::uint64_t spazi = 0;
        std::uint64_t noti = 0;
        std::uint64_t capi = 0;
        std::uint64_t punti = 0;
        for (unsigned k = 0; k < perBlocco; ++k) {
            const V x = carica(in + i + k * larghezza);
            const V alto = uguali(x, static_cast<unsigned char>(Punto));
            const V punto = oppure(uguali(x, '.'), alto);
            const V linea = oppure(uguali(x, '-'), uguali(x, '_'));
            const V barra = oppure(uguali(x, '/'), uguali(x, '\\'));
            const V spazio = uguali(x, ' ');
            const V capo = uguali(x, 0xC2);
            salva(scritto + k * larghezza,
                  scegli(punto, tutti(static_cast<unsigned char>(Punto)), scegli(linea, tutti('-'), tutti('/'))));
            segni |= bit(oppure(punto, linea)) << (k * larghezza);
            spazi |= bit(spazio) << (k * larghezza);
            noti |= bit(oppure(oppure(oppure(punto, linea), oppure(barra, spazio)), capo)) << (k * larghezza);
            capi |= bit(capo) << (k * larghezza);
            punti |= bit(alto) << (k * larghezza);
        }
        if (noti != ~std::uint64_t{0} || punti != capi << 1)
            break;
        // A C2 whose B7 is in the next block; read from memory, as where the next block
        // begins then waits on one load, not on this block's compares.
        const unsigned ultimo = in[i + 63] == 0xC2;
        const std::uint64_t segnoPrima = (segni << 1) | (dopoBarra ^ 1u);
        const std::uint64_t spazioPrima = (spazi << 1) | std::uint64_t{prima == ' '};
        o = comprimi(scritto, (~spazi | segnoPrima | spazioPrima) & ~capi, o);
        dopoBarra = static_cast<unsigned>((segni >> (63 - ultimo)) & 1u) ^ 1u;
        const std::size_t presi = 64 - ultimo;
        caratteri += presi - static_cast<std::size_t>(std::popcount(capi)) + ultimo;
        i += presi;
        prima = in[i - 1];
    }
    return caratteri;
}
