// The translation engine: both normalizations and both translations, as byte loops over
// the alphabet's tables, stepping the progress position for long texts.
#include "Motore.h"

#include "LetturaMorse.h"
#include "Memoria.h"
#include "Tabelle.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace puntilinea {

using lettura::AzioneMorse;
using lettura::azioniMorse;

namespace {

// Texts up to this many bytes leave the progress position alone.
constexpr std::size_t sogliaProgresso = 3000;
constexpr std::size_t divisoreTesto = 80;
constexpr std::size_t divisoreMorse = 85;

// The step distance R: length over divisor, rounded to nearest with ties to even. Done
// in integers so that it cannot depend on the floating-point rounding mode.
std::size_t distanzaPassi(std::size_t lunghezza, std::size_t divisore)
{
    std::size_t quoziente = lunghezza / divisore;
    const std::size_t resto2 = 2 * (lunghezza % divisore);
    if (resto2 > divisore || (resto2 == divisore && quoziente % 2 == 1))
        ++quoziente;
    return quoziente;
}

// Hands the byte range [0, lunghezza) to `tratta` in pieces, stepping the progress
// position before every byte whose position (counted from 1) is a multiple of R. The
// byte loops thus run undisturbed between steps and never divide.
template <typename Tratta>
void aPassi(std::size_t lunghezza, std::size_t divisore, Progresso &progresso, Tratta &&tratta)
{
    std::size_t inizio = 0;
    if (lunghezza > sogliaProgresso) {
        const std::size_t distanza = distanzaPassi(lunghezza, divisore);
        for (std::size_t passo = distanza; passo <= lunghezza; passo += distanza) {
            tratta(inizio, passo - 1);
            progresso.impostaPosizione(progresso.posizione() + 1);
            inizio = passo - 1;
        }
    }
    tratta(inizio, lunghezza);
}

// Sizes an output buffer that is about to be overwritten whole, standing for emptying
// it and appending: a buffer that must grow is emptied first so nothing is copied, and
// one that is already long enough is not zeroed over again.
void spazioPer(std::string &buffer, std::size_t n)
{
    if (n > buffer.capacity())
        buffer.clear();
    dimensiona(buffer, n);
}

const unsigned char *byteDi(std::string_view s)
{
    return reinterpret_cast<const unsigned char *>(s.data());
}

// Per byte of the text: bit 0 set for a letter character, bit 1 for a digit, the one
// kind of letter that is never dropped.
constexpr std::array<std::uint8_t, 256> tipiTesto = [] {
    std::array<std::uint8_t, 256> t{};
    for (std::size_t c = 0; c < t.size(); ++c)
        t[c] = static_cast<std::uint8_t>((tabelle::codici[c] != 0) | ((c >= '0' && c <= '9') << 1));
    return t;
}();

// Per byte of the text, the byte that stands for it in Aggiustato: the letter itself,
// or "/" for a separator.
constexpr std::array<char, 256> scrittoTesto = [] {
    std::array<char, 256> t{};
    for (std::size_t c = 0; c < t.size(); ++c)
        t[c] = tabelle::codici[c] != 0 ? static_cast<char>(c) : '/';
    return t;
}();

// Eight bytes at a time in a 64-bit word (SWAR), byte p[0] lowest.
static_assert(std::endian::native == std::endian::little, "the word layout assumes little-endian");
constexpr std::uint64_t uni = 0x0101010101010101u;
constexpr std::uint64_t bassi7 = 0x7F7F7F7F7F7F7F7Fu;

std::uint64_t parolaDa(const unsigned char *p)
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
std::uint64_t mascheraBarre(const unsigned char *byte, std::size_t da, std::size_t a)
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
char leggiToken(const unsigned char *in, std::size_t inizio, std::size_t fine)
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

// The Morse pane text rebuilt from Aggiustato: a space after every "/" that ends a run
// of them. The run ends are found 64 bytes at a time as a bit mask, and the pieces
// between them copied in whole words.
std::string pannelloDa(std::string_view aggiustato)
{
    const unsigned char *a = byteDi(aggiustato);
    const std::size_t m = aggiustato.size();
    std::size_t fini = m > 0 && a[m - 1] == '/';
    for (std::size_t k = 0; k + 1 < m; ++k)
        fini += (a[k] == '/') & (a[k + 1] != '/');

    constexpr std::size_t parola = sizeof(std::uint64_t);
    std::string pannello;
    dimensiona(pannello, m + fini + parola); // room for the last whole word copied
    char *p = pannello.data();
    std::size_t inizio = 0; // the first byte of Aggiustato not copied yet
    for (std::size_t blocco = 0; blocco < m; blocco += 64) {
        std::uint64_t barre = mascheraBarre(a, blocco, std::min(blocco + 64, m));
        const bool barraDopo = blocco + 64 < m && a[blocco + 64] == '/';
        std::uint64_t fineRun = barre & ~((barre >> 1) | (std::uint64_t{barraDopo} << 63));
        for (; fineRun != 0; fineRun &= fineRun - 1) {
            const std::size_t fine = blocco + static_cast<std::size_t>(std::countr_zero(fineRun)) + 1;
            const std::size_t lunghezza = fine - inizio;
            if (fine + parola <= m + 1) { // whole words read only within Aggiustato
                for (std::size_t k = 0; k < lunghezza; k += parola)
                    std::memcpy(p + k, a + inizio + k, parola);
            } else {
                std::memcpy(p, a + inizio, lunghezza);
            }
            p += lunghezza;
            *p++ = ' ';
            inizio = fine;
        }
    }
    std::memcpy(p, a + inizio, m - inizio);
    pannello.resize(m + fini);
    return pannello;
}

} // namespace

void Motore::AggiustaTesto(std::string_view testo, Progresso &progresso)
{
    const std::size_t n = testo.size();
    LunghezzaTesto = static_cast<std::int32_t>(n);
    progresso.impostaPosizione(0);
    if (n == 0) {
        Aggiustato.clear();
        return;
    }

    spazioPer(Aggiustato, n); // one byte at most per byte of text
    const unsigned char *in = byteDi(testo);
    char *out = Aggiustato.data();

    aPassi(n, divisoreTesto, progresso, [&](std::size_t da, std::size_t a) {
        // Local copies: stores through a char pointer could alias anything captured.
        char *o = out;
        unsigned char precedente = da > 0 ? in[da - 1] : 0; // 0 is no letter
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
            const unsigned tieniBarra = tipoPrecedente & unsigned{i + 1 != n};
            // Worked out with bit operations and kept or not after storing, so that the
            // irregular word lengths of real text cost no mispredicted branches.
            const unsigned tieni = (lettera & tieniLettera) | (~lettera & tieniBarra & 1u);
            *o = scrittoTesto[c];
            o += tieni;
            precedente = c;
            tipoPrecedente = tipo;
        }
        out = o;
    });
    Aggiustato.resize(static_cast<std::size_t>(out - Aggiustato.data()));
}

void Motore::TraduciInMorse(Progresso &progresso)
{
    const std::size_t n = Aggiustato.size();
    if (progresso.posizione() != 0)
        progresso.impostaPosizione(divisoreTesto);
    if (n == 0) {
        Tradotto.clear();
        return;
    }

    const unsigned char *in = byteDi(Aggiustato);
    const auto &scritto = tabelle::scrittoPerByte;
    constexpr std::size_t slot = sizeof(tabelle::Scritto);
    // The first byte has no "/ " before it, letter or not.
    const std::string_view primo = tabelle::righeBase[tabelle::rigaBase(tabelle::codici[in[0]])].vista();

    // The exact length first, so the result is sized once; whole slots are then copied,
    // the last one needing a slot's room beyond the end.
    std::size_t totale = primo.size();
    for (std::size_t i = 1; i < n; ++i)
        totale += scritto[in[i]].lunghezza();
    spazioPer(Tradotto, totale + slot);

    char *out = Tradotto.data();
    aPassi(n, divisoreTesto, progresso, [&](std::size_t da, std::size_t a) {
        char *o = out;
        if (da == 0) {
            o = std::copy(primo.begin(), primo.end(), o);
            da = 1;
        }
        for (std::size_t i = da; i < a; ++i) {
            const tabelle::Scritto &s = scritto[in[i]];
            std::memcpy(o, s.byte.data(), slot);
            o += s.lunghezza();
        }
        out = o;
    });
    Tradotto.resize(totale);
}

std::string Motore::AggiustaMorse(std::string_view morse, Progresso &progresso)
{
    const std::size_t n = morse.size();
    LunghezzaMorse = static_cast<std::int32_t>(n);
    progresso.impostaPosizione(0);

    // Two bytes are stored for every byte read, and only a line feed may keep both.
    std::size_t aCapo = 0;
    for (auto k = morse.find('\n'); k != std::string_view::npos; k = morse.find('\n', k + 1))
        ++aCapo;
    spazioPer(Aggiustato, n + aCapo + 1);
    const unsigned char *in = byteDi(morse);
    char *out = Aggiustato.data();
    // 1 when the last byte appended is "/". An empty Aggiustato counts as ending in a
    // dot or dash: a space or line feed before any sign is then a break like any
    // other, and shows as leading spaces in the text, just as a "/" typed first does.
    unsigned dopoBarra = 0;

    aPassi(n, divisoreMorse, progresso, [&](std::size_t da, std::size_t a) {
        char *o = out;
        unsigned barra = dopoBarra;
        unsigned spazio = da > 0 ? azioniMorse[in[da - 1]].statoSpazio : 0;
        for (std::size_t i = da; i < a; ++i) {
            const AzioneMorse &z = azioniMorse[in[i]];
            o[0] = z.scritto;
            o[1] = '/';
            o += z.appesi[barra | spazio];
            barra = z.rottura | (barra & z.ignorato);
            spazio = z.statoSpazio;
        }
        out = o;
        dopoBarra = barra;
    });
    Aggiustato.resize(static_cast<std::size_t>(out - Aggiustato.data()));
    return pannelloDa(Aggiustato);
}

void Motore::TraduciInTesto(Progresso &progresso)
{
    const std::size_t n = Aggiustato.size();
    if (progresso.posizione() != 0)
        progresso.impostaPosizione(divisoreMorse);
    if (n == 0) {
        Tradotto.clear();
        return;
    }

    // Each "/" gives one character and the final token one more: never more than n.
    spazioPer(Tradotto, n);
    const unsigned char *in = byteDi(Aggiustato);
    char *out = Tradotto.data();
    // Every "/" ends a token and yields its character, a space for an empty token.
    std::size_t inizioToken = 0;

    aPassi(n, divisoreMorse, progresso, [&](std::size_t da, std::size_t a) {
        char *o = out;
        std::size_t inizio = inizioToken;
        // The slashes are found 64 bytes at a time as a bit mask and then visited one by
        // one: no branch on the irregular token lengths, only one per block.
        for (std::size_t blocco = da; blocco < a; blocco += 64) {
            std::uint64_t barre = mascheraBarre(in, blocco, std::min(blocco + 64, a));
            for (; barre != 0; barre &= barre - 1) {
                const std::size_t barra = blocco + static_cast<std::size_t>(std::countr_zero(barre));
                *o++ = leggiToken(in, inizio, barra);
                inizio = barra + 1;
            }
        }
        out = o;
        inizioToken = inizio;
    });
    if (inizioToken < n) // a last token with no "/" after it
        *out++ = leggiToken(in, inizioToken, n);
    Tradotto.resize(static_cast<std::size_t>(out - Tradotto.data()));

    if (Tradotto[0] >= 'a' && Tradotto[0] <= 'z')
        Tradotto[0] = static_cast<char>(Tradotto[0] - ('a' - 'A'));
}

void Motore::Azzera()
{
    Aggiustato.clear();
    Tradotto.clear();
    LunghezzaTesto = 0;
    LunghezzaMorse = 0;
}

} // namespace puntilinea
