// The stream each translate command amounts to, a byte at a time, and the blocks that
// let an edit be translated where it lies.
#include "engine/TraduzioneViva.h"

#include "engine/Cicli.h"
#include "engine/Codifica.h"
#include "engine/Motore.h"

#include <algorithm>

namespace puntilinea {

namespace {

bool lettera(unsigned char c)
{
    return (cicli::tipiTesto[c] & 1u) != 0;
}

// The character of a token of signs, as TraduciInTesto reads it.
char carattere(std::uint8_t segni, std::uint8_t linee)
{
    return segni <= tabelle::segniMassimi ? tabelle::letturaPerIndice[(1u << segni) | linee] : ' ';
}


// One byte of source through the stream of `verso`; what it writes goes to `scrivi`, as
// string views. Written once for both uses: appending the translation, and only
// counting it.
template <typename Scrivi>
void passoDi(TraduzioneViva::Verso verso, TraduzioneViva::Stato &s, unsigned char c, Scrivi &&scrivi)
{
    if (verso == TraduzioneViva::Verso::InMorse) {
        // AggiustaTesto keeps a letter unless it repeats the byte before (digits
        // always), and gives "/" for a separator after a letter but not as the text's
        // last byte: so that "/" waits for one more byte. TraduciInMorse writes each
        // kept byte from its slot, the first letter without "/ ".
        if (s.barra) {
            scrivi(tabelle::scrittoPerByte['/'].vista());
            s.barra = false;
        }
        const unsigned tipo = cicli::tipiTesto[c];
        if ((tipo & 1u) != 0) {
            if (c != s.precedente || (tipo & 2u) != 0) {
                scrivi(s.iniziato ? tabelle::scrittoPerByte[c].vista() : cicli::morseDelPrimo(c));
                s.iniziato = true;
            }
        } else if (lettera(s.precedente)) {
            s.barra = true;
        }
        s.precedente = c;
        return;
    }

    // AggiustaMorse appends up to two bytes for a pane byte; TraduciInTesto reads a
    // character at every "/" from the token before it, the first one a capital.
    const lettura::AzioneMorse &z = lettura::azioniMorse[c];
    const unsigned appesi = z.appesi[(s.barra ? lettura::statoDopoBarra : 0u) | s.precedente];
    for (unsigned k = 0; k < appesi; ++k) {
        const char b = k == 0 ? z.scritto : '/';
        if (b == '/') {
            const char letto = carattere(s.token, s.linee);
            const char scritto = s.iniziato ? letto : cicli::maiuscola(letto);
            scrivi(std::string_view(&scritto, 1));
            s.iniziato = true;
            s.token = 0;
            s.linee = 0;
        } else if (s.token <= tabelle::segniMassimi) {
            s.linee = static_cast<std::uint8_t>(s.linee | unsigned{b == '-'} << s.token);
            ++s.token;
        }
    }
    s.barra = z.rottura != 0 || (s.barra && z.ignorato != 0);
    // Only whether the byte before is a space counts here; keeping just that lets the
    // stream agree with its old run sooner.
    s.precedente = z.statoSpazio;
}

// What only the end of the source writes: to text, a last token with no "/" after it
// (to Morse, a "/" still waiting belongs to the last byte, which gives none).
template <typename Scrivi>
void fineDi(TraduzioneViva::Verso verso, const TraduzioneViva::Stato &s, Scrivi &&scrivi)
{
    if (verso == TraduzioneViva::Verso::InTesto && s.token > 0) {
        const char letto = carattere(s.token, s.linee);
        const char scritto = s.iniziato ? letto : cicli::maiuscola(letto);
        scrivi(std::string_view(&scritto, 1));
    }
}

// One unit of either kind of source through the stream.
template <typename Scrivi>
void unita(TraduzioneViva::Verso verso, TraduzioneViva::Stato &s, char c, Scrivi &&scrivi)
{
    passoDi(verso, s, static_cast<unsigned char>(c), scrivi);
}

// A unit of pane text as the pane hands it to the engine: a line end as CR LF, a
// character the code page lacks as one '?', a surrogate pair as one character.
template <typename Scrivi>
void unita(TraduzioneViva::Verso verso, TraduzioneViva::Stato &s, char16_t u, Scrivi &&scrivi)
{
    const bool alto = u >= 0xD800 && u <= 0xDBFF;
    const bool basso = u >= 0xDC00 && u <= 0xDFFF;
    if (basso && s.dopoAlto) {
        s.dopoAlto = false;
        return;
    }
    s.dopoAlto = alto;
    if (u == u'\n' || u == u'\u2028' || u == u'\u2029') {
        passoDi(verso, s, '\r', scrivi);
        passoDi(verso, s, '\n', scrivi);
        return;
    }
    const unsigned char b = ByteWindows1252(u);
    passoDi(verso, s, b != 0 || u == 0 ? b : static_cast<unsigned char>('?'), scrivi);
}

// The two kinds of source behind one reading: a length, and the contiguous run of units
// from a position on.
struct SorgenteByte {
    std::string_view testo;
    std::size_t lunghezza() const { return testo.size(); }
    std::string_view tratto(std::size_t posizione) const { return testo.substr(posizione); }
};

struct Sorgente16 {
    const TestoPannello16 &testo;
    std::size_t lunghezza() const { return testo.lunghezza; }
    std::u16string_view tratto(std::size_t posizione) const { return testo.tratto(posizione); }
};

// Calls `f` with each unit of sorgente[da, a) in order.
template <typename Sorgente, typename F>
void perOgniUnita(const Sorgente &sorgente, std::size_t da, std::size_t a, F &&f)
{
    while (da < a) {
        const auto tratto = sorgente.tratto(da);
        const std::size_t n = std::min(tratto.size(), a - da);
        if (n == 0)
            return; // the reader has less than it said
        for (std::size_t k = 0; k < n; ++k)
            f(tratto[k]);
        da += n;
    }
}

} // namespace

template <typename Sorgente>
void TraduzioneViva::blocchiDa(const Sorgente &sorgente, std::size_t da, std::size_t a, Stato &stato,
                               std::string *uscita, std::vector<Blocco> &blocchi) const
{
    std::size_t scritti = 0;
    const auto aggiungi = [&](std::string_view pezzo) { uscita->append(pezzo); };
    const auto conta = [&](std::string_view pezzo) { scritti += pezzo.size(); };
    while (da < a) {
        const std::size_t fineBlocco = std::min(a, da + m_blocco);
        Blocco b;
        b.sorgente = fineBlocco - da;
        b.inizio = stato;
        const std::size_t prima = uscita ? uscita->size() : scritti;
        if (uscita)
            perOgniUnita(sorgente, da, fineBlocco, [&](auto u) { unita(m_verso, stato, u, aggiungi); });
        else
            perOgniUnita(sorgente, da, fineBlocco, [&](auto u) { unita(m_verso, stato, u, conta); });
        b.uscita = (uscita ? uscita->size() : scritti) - prima;
        blocchi.push_back(b);
        da = fineBlocco;
    }
}

template <typename Sorgente>
std::string TraduzioneViva::traduciDa(const Sorgente &sorgente)
{
    m_blocchi.clear();
    Stato stato;
    std::string uscita;
    blocchiDa(sorgente, 0, sorgente.lunghezza(), stato, nullptr, m_blocchi);
    m_finale = stato;
    return uscita;
}

std::string TraduzioneViva::traduci(std::string_view sorgente)
{
    // The blocks from a run that only counts; the translation itself from the engine's
    // byte loops, which are many times faster than the stream.
    traduciDa(SorgenteByte{sorgente});
    return traduzioneIntera(m_verso, sorgente);
}

std::string TraduzioneViva::traduci(const TestoPannello16 &sorgente)
{
    // The pane's text is read once more, as the bytes the engine's loops take.
    traduciDa(Sorgente16{sorgente});
    std::string byte;
    byte.reserve(sorgente.lunghezza + sorgente.lunghezza / 32);
    Stato conversione;
    perOgniUnita(Sorgente16{sorgente}, 0, sorgente.lunghezza, [&](char16_t u) {
        // The same reading of units as the stream's, into bytes.
        const bool alto = u >= 0xD800 && u <= 0xDBFF;
        const bool basso = u >= 0xDC00 && u <= 0xDFFF;
        if (basso && conversione.dopoAlto) {
            conversione.dopoAlto = false;
            return;
        }
        conversione.dopoAlto = alto;
        if (u == u'\n' || u == u'\u2028' || u == u'\u2029') {
            byte += "\r\n";
            return;
        }
        const unsigned char b = ByteWindows1252(u);
        byte += static_cast<char>(b != 0 || u == 0 ? b : static_cast<unsigned char>('?'));
    });
    const std::vector<Blocco> blocchi = std::move(m_blocchi);
    const Stato finale = m_finale;
    std::string uscita = traduci(byte);
    m_blocchi = std::move(blocchi);
    m_finale = finale;
    return uscita;
}

template <typename Sorgente>
Sostituzione TraduzioneViva::aggiornaDa(const Sorgente &sorgente, const Modifica &modifica,
                                        const std::function<std::string(std::size_t, std::size_t)> &leggiDestinazione,
                                        std::size_t lunghezzaDestinazione)
{
    const std::size_t a = modifica.posizione;
    const std::size_t fineVecchia = a + modifica.tolti; // the edit's end in the old source

    // The block the edit begins in; past the last block, the end with its final state.
    std::size_t k = 0;
    std::size_t inizio = 0;       // where block k starts, in both sources
    std::size_t uscitaInizio = 0; // where its translation starts
    while (k < m_blocchi.size() && inizio + m_blocchi[k].sorgente <= a) {
        inizio += m_blocchi[k].sorgente;
        uscitaInizio += m_blocchi[k].uscita;
        ++k;
    }
    Stato stato = k < m_blocchi.size() ? m_blocchi[k].inizio : m_finale;

    // The old block starts at or after the edit's end are where the new run may agree
    // with the old one; the old source's end, with its final state, is the last of them.
    std::size_t j = k;
    std::size_t vecchioInizio = inizio; // where old block j starts
    std::size_t vecchiaUscita = 0;      // old translation of blocks k..j-1
    const auto avanza = [&] {
        vecchioInizio += m_blocchi[j].sorgente;
        vecchiaUscita += m_blocchi[j].uscita;
        ++j;
    };
    if (j < m_blocchi.size())
        avanza(); // block k itself holds the edit's start, and is run again

    std::string nuova;
    std::vector<Blocco> nuovi;
    std::size_t p = inizio; // the new run's place in the new source
    bool concorde = false;
    for (;;) {
        while (j < m_blocchi.size() && vecchioInizio < fineVecchia)
            avanza();
        if (vecchioInizio < fineVecchia)
            break; // the edit reaches the old end
        const std::size_t t = vecchioInizio - modifica.tolti + modifica.messi;
        blocchiDa(sorgente, p, t, stato, &nuova, nuovi);
        p = t;
        const Stato &vecchio = j < m_blocchi.size() ? m_blocchi[j].inizio : m_finale;
        if (stato == vecchio) {
            concorde = true;
            break;
        }
        if (j == m_blocchi.size())
            break;
        avanza();
    }

    std::size_t vecchiaFine; // the end of what the run replaces, in the old translation
    if (concorde) {
        vecchiaFine = uscitaInizio + vecchiaUscita;
    } else {
        blocchiDa(sorgente, p, sorgente.lunghezza(), stato, &nuova, nuovi);
        m_finale = stato;
        fineDi(m_verso, stato, [&](std::string_view pezzo) { nuova += pezzo; });
        vecchiaFine = lunghezzaDestinazione;
        j = m_blocchi.size();
    }
    m_blocchi.erase(m_blocchi.begin() + static_cast<std::ptrdiff_t>(k), m_blocchi.begin() + static_cast<std::ptrdiff_t>(j));
    m_blocchi.insert(m_blocchi.begin() + static_cast<std::ptrdiff_t>(k), nuovi.begin(), nuovi.end());

    // The least that changes: what the old and new stretches share at either end stays.
    const std::string vecchia = leggiDestinazione(uscitaInizio, vecchiaFine);
    std::size_t comuneInizio = 0;
    const std::size_t minimo = std::min(vecchia.size(), nuova.size());
    while (comuneInizio < minimo && vecchia[comuneInizio] == nuova[comuneInizio])
        ++comuneInizio;
    std::size_t comuneFine = 0;
    while (comuneFine < minimo - comuneInizio
           && vecchia[vecchia.size() - 1 - comuneFine] == nuova[nuova.size() - 1 - comuneFine])
        ++comuneFine;
    Sostituzione s;
    s.posizione = uscitaInizio + comuneInizio;
    s.tolti = vecchia.size() - comuneInizio - comuneFine;
    s.inseriti = nuova.substr(comuneInizio, nuova.size() - comuneInizio - comuneFine);
    return s;
}

Sostituzione TraduzioneViva::aggiorna(std::string_view sorgente, const Modifica &modifica,
                                      std::string_view destinazione)
{
    return aggiornaDa(
        SorgenteByte{sorgente}, modifica,
        [&](std::size_t da, std::size_t a) { return std::string(destinazione.substr(da, a - da)); },
        destinazione.size());
}

Sostituzione TraduzioneViva::aggiorna(const TestoPannello16 &sorgente, const Modifica &modifica,
                                      const std::function<std::string(std::size_t, std::size_t)> &leggiDestinazione,
                                      std::size_t lunghezzaDestinazione)
{
    return aggiornaDa(Sorgente16{sorgente}, modifica, leggiDestinazione, lunghezzaDestinazione);
}

template <typename Sorgente>
TraduzioneViva::Tratto TraduzioneViva::corrispondenteDa(const Sorgente &sorgente, std::size_t posizione) const
{
    if (posizione >= sorgente.lunghezza())
        return {};
    std::size_t k = 0;
    std::size_t inizio = 0;
    std::size_t uscita = 0;
    while (k < m_blocchi.size() && inizio + m_blocchi[k].sorgente <= posizione) {
        inizio += m_blocchi[k].sorgente;
        uscita += m_blocchi[k].uscita;
        ++k;
    }
    if (k == m_blocchi.size())
        return {};
    Stato stato = m_blocchi[k].inizio;
    const auto conta = [&](std::string_view pezzo) { uscita += pezzo.size(); };
    perOgniUnita(sorgente, inizio, posizione, [&](auto u) { unita(m_verso, stato, u, conta); });

    std::string scritto;
    const auto scrivi = [&](std::string_view pezzo) { scritto += pezzo; };
    unsigned char byte = 0;
    perOgniUnita(sorgente, posizione, posizione + 1, [&](auto u) {
        byte = static_cast<unsigned char>(u < 0x100 ? u : '?');
        unita(m_verso, stato, u, scrivi);
    });
    if (m_verso == Verso::InMorse) {
        // A letter's Morse ends what it writes, after any "/" or "/ ".
        if (scritto.empty() || !lettera(byte))
            return {};
        return {uscita + scritto.size() - cicli::morseDelPrimo(byte).size(), uscita + scritto.size()};
    }
    // A break writes the character of the token it ends; a sign belongs to the token the
    // next break (or the end) reads, looked for a little way on.
    if (!scritto.empty())
        return {uscita, uscita + 1};
    if (stato.token == 0)
        return {};
    constexpr std::size_t oltre = 4096;
    const std::size_t fine = std::min(sorgente.lunghezza(), posizione + 1 + oltre);
    bool trovato = false;
    perOgniUnita(sorgente, posizione + 1, fine, [&](auto u) {
        if (trovato)
            return;
        const std::size_t prima = uscita;
        unita(m_verso, stato, u, conta);
        if (uscita != prima) {
            uscita = prima;
            trovato = true;
        }
    });
    if (trovato || (fine == sorgente.lunghezza() && stato.token > 0))
        return {uscita, uscita + 1};
    return {};
}

TraduzioneViva::Tratto TraduzioneViva::corrispondente(std::string_view sorgente, std::size_t posizione) const
{
    return corrispondenteDa(SorgenteByte{sorgente}, posizione);
}

TraduzioneViva::Tratto TraduzioneViva::corrispondente(const TestoPannello16 &sorgente, std::size_t posizione) const
{
    return corrispondenteDa(Sorgente16{sorgente}, posizione);
}

} // namespace puntilinea
