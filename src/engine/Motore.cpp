// The translation engine: both normalizations and both translations, as byte loops over
// the alphabet's tables, stepping the progress position for long texts.
#include "engine/Motore.h"

#include "engine/Tabelle.h"

#include <algorithm>
#include <cstring>

namespace puntilinea {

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

const unsigned char *byteDi(std::string_view s)
{
    return reinterpret_cast<const unsigned char *>(s.data());
}

bool eLettera(unsigned char c)
{
    return tabelle::codici[c] != 0;
}

bool eCifra(unsigned char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

void Motore::AggiustaTesto(std::string_view testo, Progresso &progresso)
{
    const std::size_t n = testo.size();
    LunghezzaTesto = static_cast<std::int32_t>(n);
    Aggiustato.clear();
    progresso.impostaPosizione(0);
    if (n == 0)
        return;

    Aggiustato.resize(n); // one byte at most per byte of text
    const unsigned char *in = byteDi(testo);
    char *out = Aggiustato.data();
    // Whether the last byte written is a letter, i.e. a "/" may follow it.
    bool dopoLettera = false;

    aPassi(n, divisoreTesto, progresso, [&](std::size_t da, std::size_t a) {
        char *o = out; // a local pointer, or every store would seem to touch `out`
        bool lettera = dopoLettera;
        for (std::size_t i = da; i < a; ++i) {
            const unsigned char c = in[i];
            if (!eLettera(c)) {
                // A lone separator at the very end is dropped, a run of them is not.
                if (lettera && i + 1 != n) {
                    *o++ = '/';
                    lettera = false;
                }
            } else if (i == 0 || c != in[i - 1] || eCifra(c)) {
                // Doubles are judged on the text as typed, not on what was kept.
                *o++ = static_cast<char>(c);
                lettera = true;
            }
        }
        out = o;
        dopoLettera = lettera;
    });
    Aggiustato.resize(static_cast<std::size_t>(out - Aggiustato.data()));
}

void Motore::TraduciInMorse(Progresso &progresso)
{
    const std::size_t n = Aggiustato.size();
    Tradotto.clear();
    if (progresso.posizione() != 0)
        progresso.impostaPosizione(divisoreTesto);
    if (n == 0)
        return;

    const unsigned char *in = byteDi(Aggiustato);
    const auto &scritto = tabelle::scrittoPerByte;
    // Morse plus the "/ " that goes before a following letter.
    const auto lunghezzaDi = [&](std::size_t i) -> std::size_t {
        return scritto[in[i]].lunghezza + ((i + 1 < n && eLettera(in[i + 1])) ? 2 : 0);
    };

    // The exact length first, so the result is sized once; whole 8-byte slots are then
    // copied, the last one needing 8 bytes of room.
    std::size_t totale = 0;
    for (std::size_t i = 0; i < n; ++i)
        totale += lunghezzaDi(i);
    Tradotto.resize(totale + sizeof(tabelle::Scritto::byte));

    char *out = Tradotto.data();
    aPassi(n, divisoreTesto, progresso, [&](std::size_t da, std::size_t a) {
        char *o = out;
        for (std::size_t i = da; i < a; ++i) {
            std::memcpy(o, scritto[in[i]].byte.data(), sizeof(tabelle::Scritto::byte));
            o += lunghezzaDi(i);
        }
        out = o;
    });
    Tradotto.resize(totale);
}

std::string Motore::AggiustaMorse(std::string_view morse, Progresso &progresso)
{
    const std::size_t n = morse.size();
    LunghezzaMorse = static_cast<std::int32_t>(n);
    Aggiustato.clear();
    progresso.impostaPosizione(0);

    // Only a line feed writes two bytes.
    Aggiustato.resize(n + static_cast<std::size_t>(std::count(morse.begin(), morse.end(), '\n')));
    const unsigned char *in = byteDi(morse);
    char *out = Aggiustato.data();
    // Whether the last byte written is "/". An empty Aggiustato counts as ending in a
    // dot or dash: a space or line feed before any sign is then a break like any
    // other, and shows as leading spaces in the text, just as a "/" typed first does.
    bool dopoBarra = false;
    // Slashes that no "/" follows; the rebuilt pane text puts a space after each.
    std::size_t fineBarre = 0;

    aPassi(n, divisoreMorse, progresso, [&](std::size_t da, std::size_t a) {
        char *o = out;
        bool barra = dopoBarra;
        std::size_t fini = fineBarre;
        for (std::size_t i = da; i < a; ++i) {
            char simbolo;
            switch (in[i]) {
            case '.':
            case static_cast<unsigned char>(tabelle::puntoMedio):
                simbolo = tabelle::puntoMedio;
                break;
            case '-':
            case '_':
                simbolo = '-';
                break;
            case '/':
            case '\\':
                *o++ = '/';
                barra = true;
                continue;
            case ' ':
                // After a "/" only a second space in a row adds a break; `barra` implies
                // that some byte came before, so in[i - 1] exists.
                if (!barra || in[i - 1] == ' ') {
                    *o++ = '/';
                    barra = true;
                }
                continue;
            case '\n':
                if (!barra)
                    *o++ = '/';
                *o++ = '/';
                barra = true;
                continue;
            default:
                continue;
            }
            *o++ = simbolo;
            fini += barra;
            barra = false;
        }
        out = o;
        dopoBarra = barra;
        fineBarre = fini;
    });
    Aggiustato.resize(static_cast<std::size_t>(out - Aggiustato.data()));
    fineBarre += dopoBarra;

    std::string pannello(Aggiustato.size() + fineBarre, '\0');
    const char *a = Aggiustato.data();
    const char *const fine = a + Aggiustato.size();
    char *p = pannello.data();
    while (a != fine) {
        const char c = *a++;
        *p++ = c;
        if (c == '/' && (a == fine || *a != '/'))
            *p++ = ' ';
    }
    return pannello;
}

void Motore::TraduciInTesto(Progresso &progresso)
{
    const std::size_t n = Aggiustato.size();
    Tradotto.clear();
    if (progresso.posizione() != 0)
        progresso.impostaPosizione(divisoreMorse);
    if (n == 0)
        return;

    // Each "/" gives one character and the final token one more: never more than n.
    Tradotto.resize(n);
    const unsigned char *in = byteDi(Aggiustato);
    char *out = Tradotto.data();
    unsigned indice = tabelle::indiceVuoto; // the token read so far, see Tabelle.h

    aPassi(n, divisoreMorse, progresso, [&](std::size_t da, std::size_t a) {
        char *o = out;
        unsigned k = indice;
        for (std::size_t i = da; i < a; ++i) {
            const std::uint8_t segno = tabelle::segnoPerByte[in[i]];
            // Written every time, kept only when a "/" ends the token: no branch to
            // mispredict on the irregular token lengths. An empty token reads as ' '.
            *o = tabelle::letturaPerIndice[k];
            const bool fineToken = segno == tabelle::SegnoBarra;
            o += fineToken;
            k = fineToken ? tabelle::indiceVuoto : tabelle::avanza(k, segno);
        }
        out = o;
        indice = k;
    });
    if (in[n - 1] != '/')
        *out++ = tabelle::letturaPerIndice[indice];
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
