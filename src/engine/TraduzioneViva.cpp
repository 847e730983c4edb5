// The stream each translate command amounts to, a byte at a time, and the blocks that
// let an edit be translated where it lies.
#include "engine/TraduzioneViva.h"

#include "engine/Cicli.h"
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

} // namespace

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

void TraduzioneViva::fine(const Stato &s, std::string &uscita) const
{
    // Text to Morse: a "/" still waiting belongs to the last byte, which gives none.
    // Morse to text: a last token with no "/" after it.
    if (m_verso == Verso::InTesto && s.token > 0) {
        const char letto = carattere(s.token, s.linee);
        uscita += s.iniziato ? letto : cicli::maiuscola(letto);
    }
}

void TraduzioneViva::blocchiDa(std::string_view sorgente, std::size_t da, std::size_t a, Stato &stato,
                               std::string *uscita, std::vector<Blocco> &blocchi) const
{
    const auto *byte = reinterpret_cast<const unsigned char *>(sorgente.data());
    std::size_t scritti = 0;
    const auto aggiungi = [&](std::string_view pezzo) { uscita->append(pezzo); };
    const auto conta = [&](std::string_view pezzo) { scritti += pezzo.size(); };
    while (da < a) {
        const std::size_t fineBlocco = std::min(a, da + m_blocco);
        Blocco b;
        b.sorgente = fineBlocco - da;
        b.inizio = stato;
        const std::size_t prima = uscita ? uscita->size() : scritti;
        if (uscita) {
            for (; da < fineBlocco; ++da)
                passoDi(m_verso, stato, byte[da], aggiungi);
        } else {
            for (; da < fineBlocco; ++da)
                passoDi(m_verso, stato, byte[da], conta);
        }
        b.uscita = (uscita ? uscita->size() : scritti) - prima;
        blocchi.push_back(b);
    }
}

std::string TraduzioneViva::traduci(std::string_view sorgente)
{
    // The blocks from a run that only counts; the translation itself from the engine's
    // byte loops, which are many times faster than the stream.
    m_blocchi.clear();
    Stato stato;
    blocchiDa(sorgente, 0, sorgente.size(), stato, nullptr, m_blocchi);
    m_finale = stato;
    Motore motore;
    ProgressoSemplice progresso;
    if (m_verso == Verso::InMorse) {
        motore.AggiustaTesto(sorgente, progresso);
        if (motore.Aggiustato.empty())
            return {};
        motore.TraduciInMorse(progresso);
    } else {
        motore.AggiustaMorse(sorgente, progresso);
        if (motore.Aggiustato.empty())
            return {};
        motore.TraduciInTesto(progresso);
    }
    return std::move(motore.Tradotto);
}

Sostituzione TraduzioneViva::aggiorna(std::string_view sorgente, const Modifica &modifica,
                                      std::string_view destinazione)
{
    const std::size_t a = modifica.posizione;
    const std::size_t fineVecchia = a + modifica.tolti; // the edit's end in the old source
    const std::size_t q = modifica.inseriti.size();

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
        const std::size_t t = vecchioInizio - modifica.tolti + q;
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
        blocchiDa(sorgente, p, sorgente.size(), stato, &nuova, nuovi);
        m_finale = stato;
        fine(stato, nuova);
        vecchiaFine = destinazione.size();
        j = m_blocchi.size();
    }
    m_blocchi.erase(m_blocchi.begin() + static_cast<std::ptrdiff_t>(k), m_blocchi.begin() + static_cast<std::ptrdiff_t>(j));
    m_blocchi.insert(m_blocchi.begin() + static_cast<std::ptrdiff_t>(k), nuovi.begin(), nuovi.end());

    // The least that changes: what the old and new stretches share at either end stays.
    const std::string_view vecchia = destinazione.substr(uscitaInizio, vecchiaFine - uscitaInizio);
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

} // namespace puntilinea
