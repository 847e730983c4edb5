// The translation engine: both normalizations and both translations of a whole text, as
// the byte loops of Cicli.h, stepping the progress position for long texts.
#include "engine/Motore.h"

#include "engine/Cicli.h"
#include "engine/Memoria.h"
#include "engine/Vettori.h"

#include <algorithm>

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
        out = vettori::aggiustaTesto(in, da, a, da > 0 ? in[da - 1] : 0, n - 1, out);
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
    constexpr std::size_t slot = sizeof(tabelle::Scritto);
    const std::string_view primo = cicli::morseDelPrimo(in[0]);

    // The exact length first, so the result is sized once; whole slots are then copied,
    // the last one needing a slot's room beyond the end.
    const std::size_t totale = primo.size() + vettori::lunghezzaMorse(in, 1, n);
    spazioPer(Tradotto, totale + slot);

    char *out = Tradotto.data();
    aPassi(n, divisoreTesto, progresso, [&](std::size_t da, std::size_t a) {
        if (da == 0) {
            out = std::copy(primo.begin(), primo.end(), out);
            da = 1;
        }
        out = vettori::scriviMorse(in, da, a, out);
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
        out = vettori::aggiustaMorse(in, da, a, da > 0 ? in[da - 1] : 0, dopoBarra, out);
    });
    Aggiustato.resize(static_cast<std::size_t>(out - Aggiustato.data()));
    std::string pannello;
    vettori::pannelloDa(Aggiustato, pannello);
    return pannello;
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
        out = vettori::leggiTokens(in, da, a, inizioToken, out);
    });
    if (inizioToken < n) // a last token with no "/" after it
        *out++ = cicli::leggiToken(in, inizioToken, n);
    Tradotto.resize(static_cast<std::size_t>(out - Tradotto.data()));

    Tradotto[0] = cicli::maiuscola(Tradotto[0]);
}

void Motore::Azzera()
{
    Aggiustato.clear();
    Tradotto.clear();
    LunghezzaTesto = 0;
    LunghezzaMorse = 0;
}

bool traduzioneIntera(Motore &motore, Verso verso, std::string_view sorgente, Progresso &progresso,
                      const std::function<void(std::string &&pannello)> &dopoAggiusta)
{
    std::string pannello;
    if (verso == Verso::InMorse)
        motore.AggiustaTesto(sorgente, progresso);
    else
        pannello = motore.AggiustaMorse(sorgente, progresso);
    if (dopoAggiusta)
        dopoAggiusta(std::move(pannello));
    if (motore.Aggiustato.empty())
        return false;
    if (verso == Verso::InMorse)
        motore.TraduciInMorse(progresso);
    else
        motore.TraduciInTesto(progresso);
    return true;
}

std::string traduzioneIntera(Verso verso, std::string_view sorgente)
{
    Motore motore;
    ProgressoSemplice progresso;
    if (!traduzioneIntera(motore, verso, sorgente, progresso))
        return {};
    return std::move(motore.Tradotto);
}

} // namespace puntilinea
