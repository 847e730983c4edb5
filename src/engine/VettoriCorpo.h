// The vector loops, written once for two register widths: Vettori.cpp includes this file
// twice, inside namespace sse2 with LARGHEZZA 16 and inside namespace avx2 with LARGHEZZA
// 32, BERSAGLIO being the attribute that lets the compiler use the wider instructions in
// the second copy only. Nothing here runs unless the processor has what it was built for.
//
// Every loop works on blocks of 64 bytes: the vectors give one bit per byte of the block
// in a 64-bit word, and the rules that reach from a byte to the byte before it (a doubled
// letter, a space after a break) become shifts of those words by one bit. Bytes are then
// kept or dropped by the bits of a word (comprimi), 8 at a time. A block that holds
// anything the fast rules do not cover (a line break in Morse, a character outside
// Latin-1) is handed to the plain loop, which is always right.

#if LARGHEZZA == 32
using V = __m256i;
BERSAGLIO inline V carica(const unsigned char *p) { return _mm256_loadu_si256(reinterpret_cast<const V *>(p)); }
BERSAGLIO inline void salva(unsigned char *p, V v) { _mm256_storeu_si256(reinterpret_cast<V *>(p), v); }
BERSAGLIO inline V tutti(unsigned char b) { return _mm256_set1_epi8(static_cast<char>(b)); }
BERSAGLIO inline V uguali(V a, V b) { return _mm256_cmpeq_epi8(a, b); }
BERSAGLIO inline V e(V a, V b) { return _mm256_and_si256(a, b); }
BERSAGLIO inline V eNon(V non, V b) { return _mm256_andnot_si256(non, b); }
BERSAGLIO inline V oppure(V a, V b) { return _mm256_or_si256(a, b); }
BERSAGLIO inline V meno(V a, V b) { return _mm256_sub_epi8(a, b); }
BERSAGLIO inline V minimo(V a, V b) { return _mm256_min_epu8(a, b); }
BERSAGLIO inline std::uint64_t bit(V v) { return static_cast<std::uint32_t>(_mm256_movemask_epi8(v)); }
BERSAGLIO inline V scegli(V se, V allora, V altrimenti) { return _mm256_blendv_epi8(altrimenti, allora, se); }
#else
using V = __m128i;
BERSAGLIO inline V carica(const unsigned char *p) { return _mm_loadu_si128(reinterpret_cast<const V *>(p)); }
BERSAGLIO inline void salva(unsigned char *p, V v) { _mm_storeu_si128(reinterpret_cast<V *>(p), v); }
BERSAGLIO inline V tutti(unsigned char b) { return _mm_set1_epi8(static_cast<char>(b)); }
BERSAGLIO inline V uguali(V a, V b) { return _mm_cmpeq_epi8(a, b); }
BERSAGLIO inline V e(V a, V b) { return _mm_and_si128(a, b); }
BERSAGLIO inline V eNon(V non, V b) { return _mm_andnot_si128(non, b); }
BERSAGLIO inline V oppure(V a, V b) { return _mm_or_si128(a, b); }
BERSAGLIO inline V meno(V a, V b) { return _mm_sub_epi8(a, b); }
BERSAGLIO inline V minimo(V a, V b) { return _mm_min_epu8(a, b); }
BERSAGLIO inline std::uint64_t bit(V v) { return static_cast<std::uint32_t>(_mm_movemask_epi8(v)); }
BERSAGLIO inline V scegli(V se, V allora, V altrimenti) { return oppure(e(se, allora), eNon(se, altrimenti)); }
#endif

inline constexpr unsigned larghezza = LARGHEZZA;
inline constexpr unsigned perBlocco = 64 / larghezza;

BERSAGLIO inline V uguali(V a, unsigned char b) { return uguali(a, tutti(b)); }

// Bytes in [basso, alto], unsigned: after subtracting basso, those no greater than the
// width of the range.
BERSAGLIO inline V fra(V x, unsigned char basso, unsigned char alto)
{
    const V d = meno(x, tutti(basso));
    return uguali(minimo(d, tutti(static_cast<unsigned char>(alto - basso))), d);
}

// Writes the bytes of the 64 at `blocco` whose bit is set in `tenuti`, in order, and gives
// the end; it stores up to 8 bytes beyond what it writes, never beyond the block's end.
BERSAGLIO inline char *comprimi(const unsigned char *blocco, std::uint64_t tenuti, char *o)
{
    if (tenuti == ~std::uint64_t{0}) {
        std::memcpy(o, blocco, 64);
        return o + 64;
    }
    for (unsigned g = 0; g < 8; ++g) {
        const unsigned m = static_cast<unsigned>(tenuti >> (8 * g)) & 0xFFu;
#if LARGHEZZA == 32
        // The shuffle moves the kept bytes of a group together in one instruction.
        const __m128i gruppo = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(blocco + 8 * g));
        const __m128i ordine = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(&compatti[m]));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(o), _mm_shuffle_epi8(gruppo, ordine));
        o += quanti[m];
#else
        // SSE2 has no byte shuffle: the group is moved together as one word, in three
        // steps without a branch, and stored once. Byte by byte, each of eight stores
        // would wait on the place the one before it left, behind a branch on the mask
        // that text makes hard to foresee.
        std::uint64_t parola;
        std::memcpy(&parola, blocco + 8 * g, 8);
        parola = muovi(parola, mosse[m]);
        std::memcpy(o, &parola, 8);
        o += quanti[m];
#endif
    }
    return o;
}

// --- Text to Morse ---------------------------------------------------------------------

// Letter characters: the digits, and on the byte with bit 5 set, which folds A..Z onto
// a..z and À..Ü onto à..ü, five ranges; the four above 0x7F only for a block that has such
// bytes.
BERSAGLIO inline V lettere(V x, V cifra, bool alti)
{
    const V piegato = oppure(x, tutti(0x20));
    V lettera = oppure(cifra, fra(piegato, 'a', 'z'));
    if (alti)
        lettera = oppure(lettera, oppure(oppure(fra(piegato, 0xE0, 0xE4), fra(piegato, 0xE8, 0xEF)),
                                         oppure(fra(piegato, 0xF2, 0xF6), fra(piegato, 0xF9, 0xFC))));
    return lettera;
}

BERSAGLIO char *aggiustaTesto(const unsigned char *in, std::size_t da, std::size_t a, unsigned char precedente,
                              std::size_t ultimo, char *o)
{
    if (a - da <= 64)
        return cicli::aggiustaTesto(in, da, a, precedente, ultimo, o);
    // The first byte plainly, so that every byte the vectors read has the one before it
    // in `in`.
    o = cicli::aggiustaTesto(in, da, da + 1, precedente, ultimo, o);
    std::size_t i = da + 1;
    alignas(64) unsigned char scritto[64];
    for (; i + 64 <= a; i += 64) {
        std::uint64_t lettereBit = 0;
        std::uint64_t tenute = 0;
        for (unsigned k = 0; k < perBlocco; ++k) {
            const V x = carica(in + i + k * larghezza);
            const V prima = carica(in + i + k * larghezza - 1);
            const V cifra = fra(x, '0', '9');
            const V lettera = lettere(x, cifra, bit(x) != 0);
            // A letter that repeats the byte before it goes, unless it is a digit.
            const V tenuta = eNon(eNon(cifra, uguali(x, prima)), lettera);
            salva(scritto + k * larghezza, scegli(lettera, x, tutti('/')));
            lettereBit |= bit(lettera) << (k * larghezza);
            tenute |= bit(tenuta) << (k * larghezza);
        }
        // A separator gives "/" after a letter character, but the text's last byte none.
        std::uint64_t barre = ~lettereBit & ((lettereBit << 1) | (cicli::tipiTesto[in[i - 1]] & 1u));
        if (ultimo - i < 64)
            barre &= ~(std::uint64_t{1} << (ultimo - i));
        o = comprimi(scritto, tenute | barre, o);
    }
    return cicli::aggiustaTesto(in, i, a, in[i - 1], ultimo, o);
}

#if LARGHEZZA == 32
// The length of the Morse written for the normalized bytes [da, a), as the plain loop
// sums it from the slots: by the byte's low five bits, which tell the letters apart
// within A..Z and a..z, and within À..Ü and à..ü, looked up 16 at a time by a byte
// shuffle. A block holding a byte of neither kind is summed plainly.
// Sixteen entries of a table, from the sixteenth `parte`, in both halves of a register.
BERSAGLIO inline V tabella(const std::array<std::uint8_t, 32> &t, unsigned parte)
{
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(t.data() + 16 * parte)));
}
BERSAGLIO inline V tabellaChar(const std::array<char, 64> &t, unsigned parte)
{
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(t.data() + 16 * parte)));
}

BERSAGLIO std::uint64_t lunghezzaMorse(const unsigned char *in, std::size_t da, std::size_t a)
{
    const V lettereBasse = tabella(lunghezzePerLettera, 0);
    const V lettereAlte = tabella(lunghezzePerLettera, 1);
    const V accentateBasse = tabella(lunghezzePerAccentata, 0);
    const V accentateAlte = tabella(lunghezzePerAccentata, 1);
    __m256i somme = _mm256_setzero_si256();
    std::uint64_t totale = 0;
    std::size_t i = da;
    for (; i + 64 <= a; i += 64) {
        __m256i blocco = _mm256_setzero_si256();
        std::uint64_t noti = 0;
        for (unsigned k = 0; k < perBlocco; ++k) {
            const V x = carica(in + i + k * larghezza);
            const V indice = e(x, tutti(0x0F));
            const V alta = uguali(e(x, tutti(0x10)), tutti(0x10));
            const V lettera = scegli(alta, _mm256_shuffle_epi8(lettereAlte, indice), _mm256_shuffle_epi8(lettereBasse, indice));
            const V accentata = scegli(alta, _mm256_shuffle_epi8(accentateAlte, indice),
                                       _mm256_shuffle_epi8(accentateBasse, indice));
            const V cifra = fra(x, '0', '9');
            const V barra = uguali(x, '/');
            const V altoByte = _mm256_cmpgt_epi8(_mm256_setzero_si256(), x);
            V lunghezza = scegli(altoByte, accentata, lettera);
            lunghezza = scegli(cifra, tutti(lunghezzeCifra), lunghezza);
            lunghezza = scegli(barra, tutti(1), lunghezza);
            noti |= bit(oppure(lettere(x, cifra, bit(x) != 0), barra)) << (k * larghezza);
            blocco = _mm256_add_epi64(blocco, _mm256_sad_epu8(lunghezza, _mm256_setzero_si256()));
        }
        if (noti == ~std::uint64_t{0}) {
            somme = _mm256_add_epi64(somme, blocco);
        } else {
            for (std::size_t j = i; j < i + 64; ++j)
                totale += tabelle::scrittoPerByte[in[j]].lunghezza();
        }
    }
    alignas(32) std::uint64_t parti[4];
    _mm256_store_si256(reinterpret_cast<__m256i *>(parti), somme);
    totale += parti[0] + parti[1] + parti[2] + parti[3];
    for (; i < a; ++i)
        totale += tabelle::scrittoPerByte[in[i]].lunghezza();
    return totale;
}

// scriviSlot16 two bytes a step, from coppieUtf8, with one 32-byte store a pair. A store
// reaches 32 bytes from where its pair begins, 30 beyond the shortest pair ("//"): the
// last 16 bytes are left to scriviSlot16, which writes a byte at least for each, so that
// no store reaches past the slot's room beyond the end that the plain loop asks for.
BERSAGLIO char *scriviMorseUtf8(const unsigned char *in, std::size_t da, std::size_t a, char *o,
                                std::uint64_t &caratteri)
{
    const unsigned char *const coppie = reinterpret_cast<const unsigned char *>(coppieUtf8[0].byte.data());
    char *const inizio = o;
    std::uint64_t somma = 0;
    std::size_t i = da;
    for (; i + 8 + 16 <= a; i += 8) {
        for (unsigned k = 0; k < 8; k += 2) {
            std::uint16_t due;
            std::memcpy(&due, in + i + k, sizeof due);
            const unsigned char *const c = coppie + 2 * std::size_t{posizioniCoppie[due]};
            std::uint64_t doppia;
            std::memcpy(&doppia, c + 24, sizeof doppia);
            salva(reinterpret_cast<unsigned char *>(o), carica(c));
            o += static_cast<std::uint32_t>(doppia);
            somma += doppia;
        }
    }
    std::uint64_t resto = 0;
    char *const fine = scriviSlot16(in, i, a, o, resto);
    // The low halves summed are the bytes the pairs wrote, carries into the high half included.
    caratteri = ((somma - static_cast<std::uint64_t>(o - inizio)) >> 32) + resto;
    return fine;
}
#endif

// scriviSlot8 two bytes a step, from coppie1252, with one 16-byte store a pair. A store
// reaches 16 bytes from where its pair begins, 14 beyond the shortest pair ("//"): the
// last 8 bytes are left to scriviSlot8, which writes a byte at least for each, so that
// no store reaches past the slot's room beyond the end that the plain loop asks for.
BERSAGLIO char *scriviMorse(const unsigned char *in, std::size_t da, std::size_t a, char *o)
{
    const unsigned char *const coppie = reinterpret_cast<const unsigned char *>(coppie1252[0].byte.data());
    std::size_t i = da;
    for (; i + 8 + 8 <= a; i += 8) {
        for (unsigned k = 0; k < 8; k += 2) {
            std::uint16_t due;
            std::memcpy(&due, in + i + k, sizeof due);
            const unsigned char *const c = coppie + posizioniCoppie[due];
            _mm_storeu_si128(reinterpret_cast<__m128i *>(o), _mm_load_si128(reinterpret_cast<const __m128i *>(c)));
            o += c[15];
        }
    }
    return scriviSlot8(in, i, a, o);
}

// --- Morse to text -----------------------------------------------------------------------

// A block of signs, slashes and spaces alone (the Morse the program writes is nothing
// else) keeps every sign and slash, and a space only after a sign or another space: after
// a sign the last byte appended is no "/", after a space a second space is a break.
BERSAGLIO char *aggiustaMorse(const unsigned char *in, std::size_t da, std::size_t a, unsigned char precedente,
                              unsigned &dopoBarra, char *o)
{
    std::size_t i = da;
    alignas(64) unsigned char scritto[64];
    for (; i + 64 <= a; i += 64) {
        std::uint64_t segni = 0;
        std::uint64_t spazi = 0;
        std::uint64_t noti = 0;
        for (unsigned k = 0; k < perBlocco; ++k) {
            const V x = carica(in + i + k * larghezza);
            const V punto = oppure(uguali(x, '.'), uguali(x, static_cast<unsigned char>(Punto)));
            const V linea = oppure(uguali(x, '-'), uguali(x, '_'));
            const V barra = oppure(uguali(x, '/'), uguali(x, '\\'));
            const V spazio = uguali(x, ' ');
            salva(scritto + k * larghezza,
                  scegli(punto, tutti(static_cast<unsigned char>(Punto)), scegli(linea, tutti('-'), tutti('/'))));
            segni |= bit(oppure(punto, linea)) << (k * larghezza);
            spazi |= bit(spazio) << (k * larghezza);
            noti |= bit(oppure(oppure(punto, linea), oppure(barra, spazio))) << (k * larghezza);
        }
        const unsigned char prima = i > da ? in[i - 1] : precedente;
        if (noti != ~std::uint64_t{0}) {
            o = cicli::aggiustaMorse(in, i, i + 64, prima, dopoBarra, o);
            continue;
        }
        const std::uint64_t segnoPrima = (segni << 1) | (dopoBarra ^ 1u);
        const std::uint64_t spazioPrima = (spazi << 1) | std::uint64_t{prima == ' '};
        o = comprimi(scritto, ~spazi | segnoPrima | spazioPrima, o);
        dopoBarra = static_cast<unsigned>(segni >> 63) ^ 1u;
    }
    return cicli::aggiustaMorse(in, i, a, i > da ? in[i - 1] : precedente, dopoBarra, o);
}

// The slashes of a window of 64 bytes as bits, with the bits of its dashes and its signs:
// the token that ends at a slash is read from those bits, without touching its bytes.
// Only the slashes among the last 56 bytes are read; the first 8 are there for the
// tokens that began before them, none of which can be a letter if it begins earlier.
#if LARGHEZZA == 32
// With a byte shuffle at hand, every byte position is read at once as if a token ended
// there: six loads, each one byte further back, say how long the run of signs before it
// is (six meaning too long) and which of them are dashes, the last one lowest; four
// shuffles of 16 then look its character up, and only the positions that hold "/" are
// kept. No branch depends on the tokens.
BERSAGLIO char *leggiTokens(const unsigned char *in, std::size_t da, std::size_t a, std::size_t &inizio, char *o)
{
    constexpr std::size_t indietro = 8;
    std::size_t i = leggiPrimi(in, da, a, indietro, inizio, o);
    const std::size_t primo = i;
    alignas(32) unsigned char letti[32];
    const V potenze = _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 4, 8, 16, 32, 64, 0,
                                       0, 0, 0, 0, 0, 0, 0, 0);
    const V lettura0 = tabellaChar(letturaInversa, 0);
    const V lettura1 = tabellaChar(letturaInversa, 1);
    const V lettura2 = tabellaChar(letturaInversa, 2);
    const V lettura3 = tabellaChar(letturaInversa, 3);
    for (; i + larghezza <= a; i += larghezza) {
        const std::uint64_t barre = bit(uguali(carica(in + i), '/'));
        if (barre == 0)
            continue;
        V corsa = tutti(0xFF); // still within the run of non-slashes before the position
        V lunghezza = tutti(0);
        V linee = tutti(0);
        V estranei = tutti(0);
        for (unsigned k = 1; k <= 6; ++k) {
            const V x = carica(in + i - k);
            corsa = eNon(uguali(x, '/'), corsa);
            lunghezza = meno(lunghezza, corsa);
            const V linea = uguali(x, '-');
            if (k <= 5)
                linee = oppure(linee, e(e(corsa, linea), tutti(static_cast<unsigned char>(1u << (k - 1)))));
            estranei = oppure(estranei, eNon(oppure(linea, uguali(x, static_cast<unsigned char>(Punto))), corsa));
        }
        // A token with another byte in it reads at index 0, a space.
        const V indice = eNon(estranei, oppure(linee, _mm256_shuffle_epi8(potenze, lunghezza)));
        const V quarto = e(indice, tutti(0x30));
        const V basso = e(indice, tutti(0x0F));
        V lettera = scegli(uguali(quarto, tutti(0x10)), _mm256_shuffle_epi8(lettura1, basso),
                           _mm256_shuffle_epi8(lettura0, basso));
        lettera = scegli(uguali(quarto, tutti(0x20)), _mm256_shuffle_epi8(lettura2, basso), lettera);
        lettera = scegli(uguali(quarto, tutti(0x30)), _mm256_shuffle_epi8(lettura3, basso), lettera);
        lettera = scegli(uguali(e(indice, tutti(0x40)), tutti(0x40)), tutti(' '), lettera);
        salva(letti, lettera);
        for (unsigned g = 0; g < 4; ++g) {
            const unsigned m = static_cast<unsigned>(barre >> (8 * g)) & 0xFFu;
            const __m128i gruppo = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(letti + 8 * g));
            const __m128i ordine = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(&compatti[m]));
            _mm_storel_epi64(reinterpret_cast<__m128i *>(o), _mm_shuffle_epi8(gruppo, ordine));
            o += quanti[m];
        }
    }
    dopoUltimaBarra(in, primo, i, inizio);
    return cicli::leggiTokens(in, i, a, inizio, o);
}
#else
BERSAGLIO char *leggiTokens(const unsigned char *in, std::size_t da, std::size_t a, std::size_t &inizio, char *o)
{
    constexpr std::size_t indietro = 8;
    static_assert(tabelle::segniMassimi < indietro);
    std::size_t i = leggiPrimi(in, da, a, indietro, inizio, o);
    std::size_t t = inizio;
    for (; i + (64 - indietro) <= a; i += 64 - indietro) {
        const std::size_t base = i - indietro;
        std::uint64_t barre = 0;
        std::uint64_t linee = 0;
        std::uint64_t segni = 0;
        for (unsigned k = 0; k < perBlocco; ++k) {
            const V x = carica(in + base + k * larghezza);
            const V linea = uguali(x, '-');
            barre |= bit(uguali(x, '/')) << (k * larghezza);
            linee |= bit(linea) << (k * larghezza);
            segni |= bit(oppure(linea, uguali(x, static_cast<unsigned char>(Punto)))) << (k * larghezza);
        }
        for (std::uint64_t resto = barre & ~std::uint64_t{0xFF}; resto != 0; resto &= resto - 1) {
            const std::size_t barra = base + static_cast<std::size_t>(std::countr_zero(resto));
            const std::size_t lunghezza = barra - t;
            // Computed without a branch: a token of six signs or more reads at an index
            // of 64 or more, a token with another byte at index 0, both a space.
            const unsigned n = lunghezza < 6 ? static_cast<unsigned>(lunghezza) : 6u;
            const unsigned primo = t >= base ? static_cast<unsigned>(t - base) : 0u; // long tokens: any
            const std::uint64_t maschera = (std::uint64_t{1} << n) - 1;
            const unsigned leggibile = ((segni >> primo) & maschera) == maschera;
            const unsigned indice = ((1u << n) | static_cast<unsigned>((linee >> primo) & maschera)) * leggibile;
            *o++ = letturaLarga[indice];
            t = barra + 1;
        }
    }
    inizio = t;
    return cicli::leggiTokens(in, i, a, inizio, o);
}
#endif
