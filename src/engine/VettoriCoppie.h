// The slot and pair tables of the Morse writers, and the writers by slots that every
// vector path shares. Vettori.cpp includes this file once, inside its unnamed namespace,
// after the tables of slot lengths it builds on.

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

// The Morse of two bytes in a row, for every pair of rows (row 0 for any byte that is no
// letter, written "/"; rows 1..36 "/ " and the Morse of a digit or a letter): the two
// slots joined, and their lengths summed. Written with one load and one store where two
// slots take two of each: the stores are what the loop of slots waits on. In UTF-8, at
// most 24 bytes, the lengths in the last 8 of 32 as in lunghezzeDoppie; in the code
// page, at most 14 bytes, the length in the last of 16.
constexpr std::size_t righe = 37;
struct Coppia {
    std::array<char, 32> byte{};
};
struct Coppia1252 {
    std::array<char, 16> byte{};
};

constexpr unsigned char rappresentante(std::size_t riga)
{
    return static_cast<unsigned char>(riga == 0 ? '/' : riga <= 10 ? '0' + (riga - 1) : 'A' + (riga - 11));
}

// The slots of two rows' representatives, one right after the other, at the start of
// `byte`; gives their length.
template <typename Slot, std::size_t N>
constexpr std::size_t unisci(std::array<char, N> &byte, const std::array<Slot, 256> &slot, std::size_t prima,
                             std::size_t seconda)
{
    std::size_t n = 0;
    for (const std::size_t riga : {prima, seconda}) {
        const Slot &s = slot[rappresentante(riga)];
        for (std::size_t k = 0; k < s.lunghezza(); ++k)
            byte[n++] = s.byte[k];
    }
    return n;
}

[[maybe_unused]] alignas(64) constexpr std::array<Coppia, righe * righe> coppieUtf8 = [] {
    std::array<Coppia, righe * righe> t{};
    for (std::size_t prima = 0; prima < righe; ++prima) {
        for (std::size_t seconda = 0; seconda < righe; ++seconda) {
            Coppia &c = t[prima * righe + seconda];
            unisci(c.byte, cicli::scrittoPerByteUtf8, prima, seconda);
            const std::uint64_t doppia =
                lunghezzeDoppie[rappresentante(prima)] + lunghezzeDoppie[rappresentante(seconda)];
            for (std::size_t k = 0; k < 8; ++k)
                c.byte[24 + k] = static_cast<char>((doppia >> (8 * k)) & 0xFF);
        }
    }
    return t;
}();

[[maybe_unused]] alignas(64) constexpr std::array<Coppia1252, righe * righe> coppie1252 = [] {
    std::array<Coppia1252, righe * righe> t{};
    for (std::size_t prima = 0; prima < righe; ++prima) {
        for (std::size_t seconda = 0; seconda < righe; ++seconda) {
            Coppia1252 &c = t[prima * righe + seconda];
            c.byte[15] = static_cast<char>(unisci(c.byte, tabelle::scrittoPerByte, prima, seconda));
        }
    }
    return t;
}();

// For every two bytes in a row, read as one little-endian 16-bit word, where their entry
// begins in coppie1252; in coppieUtf8, twice as far, which the load's address takes at
// no extra step. One load finds a pair, where looking each byte's row up and combining
// the two took more steps than the store. 128 KiB, of which real text touches a few lines.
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
            *p++ = static_cast<std::uint16_t>((prima * righe + seconda) * sizeof(Coppia1252));
    }
    return t;
}();

constexpr bool coppieGiuste()
{
    if (sizeof(Coppia) != 32 || sizeof(Coppia1252) != 16 || sizeof(Coppia) != 2 * sizeof(Coppia1252)
        || righe * righe * sizeof(Coppia1252) > 0xFFFF)
        return false;
    for (std::size_t riga = 0; riga < righe; ++riga) {
        const unsigned char b = rappresentante(riga);
        if (tabelle::rigaBase(tabelle::codici[b]) != riga || 2 * lunghezzeUtf8[b] > 24
            || 2 * tabelle::scrittoPerByte[b].lunghezza() > 14)
            return false;
    }
    // Every byte has the slots and the lengths of its row's representative.
    for (unsigned c = 0; c < 256; ++c) {
        const unsigned char r = rappresentante(tabelle::rigaBase(tabelle::codici[c]));
        if (cicli::scrittoPerByteUtf8[c].byte != cicli::scrittoPerByteUtf8[r].byte
            || tabelle::scrittoPerByte[c].byte != tabelle::scrittoPerByte[r].byte
            || lunghezzeDoppie[c] != lunghezzeDoppie[r])
            return false;
    }
    // Each entry of either table holds its two slots and their lengths, found where the
    // positions say for two bytes that stand for the two rows.
    for (std::size_t prima = 0; prima < righe; ++prima) {
        for (std::size_t seconda = 0; seconda < righe; ++seconda) {
            const std::size_t posizione = posizioniCoppie[rappresentante(prima) | rappresentante(seconda) << 8];
            const Coppia1252 &c = coppie1252[posizione / sizeof(Coppia1252)];
            const Coppia &u = coppieUtf8[2 * posizione / sizeof(Coppia)];
            const tabelle::Scritto &s0 = tabelle::scrittoPerByte[rappresentante(prima)];
            const tabelle::Scritto &s1 = tabelle::scrittoPerByte[rappresentante(seconda)];
            const std::size_t n = s0.lunghezza() + s1.lunghezza();
            if (static_cast<std::size_t>(c.byte[15]) != n)
                return false;
            for (std::size_t k = 0; k < n; ++k)
                if (c.byte[k] != (k < s0.lunghezza() ? s0.byte[k] : s1.byte[k - s0.lunghezza()]))
                    return false;
            std::uint64_t doppia = 0;
            for (std::size_t k = 0; k < 8; ++k)
                doppia |= std::uint64_t{static_cast<unsigned char>(u.byte[24 + k])} << (8 * k);
            if (doppia != lunghezzeDoppie[rappresentante(prima)] + lunghezzeDoppie[rappresentante(seconda)])
                return false;
        }
    }
    return true;
}
static_assert(coppieGiuste());
