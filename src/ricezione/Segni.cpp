// A letter decided: its marks and gaps into signs, mended with the table in view, and
// written; or left out, when it is no louder than noise.
#include "ricezione/Lettere.h"

#include "engine/Alfabeto.h"
#include "engine/Tabelle.h"

#include <algorithm>
#include <limits>

namespace puntilinea {

namespace {

// Every pattern of the table, by length and signs: bit 1 for a dash.
const std::array<bool, 128> &patternNoti()
{
    static const std::array<bool, 128> noti = [] {
        std::array<bool, 128> t{};
        for (std::string_view s : tabelle::segni) {
            unsigned codice = 1;
            for (char c : s)
                codice = codice * 2 + (c == '-');
            t[codice] = true;
        }
        return t;
    }();
    return noti;
}

} // namespace

bool SegnoNoto(std::string_view segni)
{
    if (segni.empty() || segni.size() > 6)
        return false;
    unsigned codice = 1;
    for (char c : segni)
        codice = codice * 2 + (c == '-');
    return patternNoti()[codice];
}

// Noise alone crosses the threshold now and then, and below what can be heard that is
// all there is: marks a little over twice the floor, the threshold's own height, where
// a tone heard through the noise, even at a low S500, stands three floors or more above
// it on average. A letter whose marks are no louder than noise's is left out, and
// nothing is learnt from it: better a gap than an invented letter. Alone in a long
// silence of a clear station (it has gone, or another is about to start), noise has had
// seconds to rise that high once, and the other station's keying leaks in; there a
// letter must stand well clear of it.
bool Lettere::udibile(const Lettera &l) const
{
    // A lone dot, short and far fainter than the station's marks: noise in a gap. Noise's
    // peaks come as long as three quarters of a dot or more; in fast fading a faint dot
    // sent is often as short, and the bar there stays shorter.
    if (l.n == 1 && l.marche[0] < (sfuma() ? 0.75 : 0.85) * m_punto && l.altezze[0] < fiocoRelativo * rapporto()
        && l.altezze[0] < fiocoAssoluto * sogliaUdibile)
        return false;
    double somma = 0;
    for (std::size_t i = 0; i < l.n; ++i)
        somma += l.altezze[i];
    const double silenzio = m_haLetteraPrecedente && l.n > 0 ? static_cast<double>(l.inizi[0] - m_fineLetteraPrecedente) : 0.0;
    const bool solitaria = silenzio > std::max(secondiSolitaria * m_fe, 2 * sogliaParola());
    // A station whose own marks sit below the bar is hardly heard, and what crosses it
    // alone after a second's silence is most often noise's short peak: a lone mark
    // shorter than a dot must then stand a little higher (its gaps, noise's too, say
    // nothing of where words end). Only when writing: what is learnt from such a station
    // is all it has, and without it the dot is never found.
    const bool sommersa = m_scrive && rapporto() < sogliaUdibile && silenzio > secondiSolitaria * m_fe && l.n == 1
                          && l.marche[0] < m_punto;
    const double soglia = solitaria && rapporto() >= rapportoSolitaria ? sogliaSolitaria
                          : sommersa                                   ? sogliaSommersa
                                                                       : sogliaUdibile;
    return somma >= soglia * static_cast<double>(l.n);
}

// A deep fade in the middle of a dash cuts it in two, most often into two dots, which
// the table cannot tell from two dots sent. The tone's phase can, from a sender whose
// tone keeps its phase from mark to mark: it runs on through a gap, so a mark after a
// gap starts in the phase the one before it ended in, while a fade's null turns it
// over. Two marks are one when together they span a dash, across a gap no longer than
// a dot (a sent gap with a null in it looks longer, its dots' inner edges lost in the
// fade), the phase turned over across it, and one of them fading towards it.
void Lettere::unisciSpezzate()
{
    // The cosine of the phase's turn: over 107°; in a signal that fades fast, whose
    // nulls are many and not all deep, over 60°.
    const double rovescio = sfuma() ? 0.5 : -0.3;
    constexpr double spazioMassimo = 1.25; // in dots
    constexpr double orloSfumato = 0.8;    // a mark's edge over its mean, in a fade
    constexpr double coerenzaMinima = 0.6; // the mean cosine across gaps of a sender that keeps its phase
    if (rapporto() <= 8 || m_coerenza < coerenzaMinima)
        return;
    Lettera &l = m_lettera;
    for (std::size_t i = 0; i + 1 < l.n;) {
        const Complesso a = l.fasoriFine[i], b = l.fasoriInizio[i + 1];
        const double lunga = static_cast<double>(l.fini[i + 1] - l.inizi[i]);
        const double norma = std::abs(a) * std::abs(b);
        const bool girato = norma > 0 && std::real(a * std::conj(b)) < rovescio * norma;
        const bool sfuma = std::min(l.orliFine[i], l.orliInizio[i + 1]) < orloSfumato;
        if (!girato || !sfuma || l.spazi[i] >= spazioMassimo * m_punto || lunga < 0.75 * m_linea || lunga > 1.3 * m_linea) {
            ++i;
            continue;
        }
        l.altezze[i] = (l.altezze[i] * l.marche[i] + l.altezze[i + 1] * l.marche[i + 1]) / (l.marche[i] + l.marche[i + 1]);
        l.marche[i] = lunga;
        l.fini[i] = l.fini[i + 1];
        l.fasoriFine[i] = l.fasoriFine[i + 1];
        l.orliFine[i] = l.orliFine[i + 1];
        l.spazi[i] = l.spazi[i + 1];
        for (std::size_t k = i + 1; k + 1 < l.n; ++k) {
            l.spostaMarca(k + 1, k);
            l.spazi[k] = l.spazi[k + 1];
        }
        --l.n;
    }
}

// The signs by the dot/dash threshold; a pattern the table lacks becomes the cheapest
// sequence of known ones, where splitting at a gap costs how short the gap is for a
// letter gap and turning a sign costs how clearly it was what it was (both 1 at the
// centre of their kind, 0 at the threshold).
void Lettere::chiudiLettera()
{
    unisciSpezzate();
    if (!udibile(m_lettera)) {
        m_lettera = Lettera{};
        return;
    }
    togliRumore();
    const Lettera &l = m_lettera;
    const std::size_t n = l.n;
    const double soglia = sogliaLinea();
    const double mezzoLinea = std::max(0.5 * std::log(m_linea / m_punto), 0.1);
    const double sogliaL = sogliaLettera();
    const double mezzoSpazio = std::max(std::log(sogliaL / m_spazio), 0.1);

    std::string segni(n, '.');
    std::vector<double> costoGiro(n);
    for (std::size_t i = 0; i < n; ++i) {
        segni[i] = l.marche[i] > soglia ? '-' : '.';
        costoGiro[i] = std::abs(std::log(l.marche[i] / soglia)) / mezzoLinea;
    }
    const auto costoTaglio = [&](std::size_t spazio) {
        return std::max(std::log(sogliaL / std::max(l.spazi[spazio], 1.0)), 0.0) / mezzoSpazio;
    };
    constexpr double infinito = std::numeric_limits<double>::infinity();
    // The cheapest way to make [a, b) a known pattern: as it is, one sign turned or two.
    const auto segmento = [&](std::size_t a, std::size_t b, std::string &fatto) {
        fatto = segni.substr(a, b - a);
        if (fatto.size() > 6)
            return infinito;
        if (SegnoNoto(fatto))
            return 0.0;
        double meglio = infinito;
        std::string prova = fatto;
        const auto gira = [](char &c) { c = c == '-' ? '.' : '-'; };
        for (std::size_t i = a; i < b; ++i) {
            gira(prova[i - a]);
            if (SegnoNoto(prova) && costoGiro[i] < meglio) {
                meglio = costoGiro[i];
                fatto = prova;
            }
            for (std::size_t j = i + 1; j < b; ++j) {
                gira(prova[j - a]);
                if (SegnoNoto(prova) && costoGiro[i] + costoGiro[j] < meglio) {
                    meglio = costoGiro[i] + costoGiro[j];
                    fatto = prova;
                }
                gira(prova[j - a]);
            }
            gira(prova[i - a]);
        }
        return meglio;
    };

    std::vector<double> migliore(n + 1, infinito);
    std::vector<std::size_t> da(n + 1, 0);
    std::vector<std::string> pezzo(n + 1);
    migliore[0] = 0;
    std::string fatto;
    for (std::size_t b = 1; b <= n; ++b) {
        for (std::size_t a = 0; a < b; ++a) {
            if (migliore[a] == infinito)
                continue;
            const double c = migliore[a] + (a > 0 ? costoTaglio(a - 1) : 0.0) + segmento(a, b, fatto);
            if (c < migliore[b]) {
                migliore[b] = c;
                da[b] = a;
                pezzo[b] = fatto;
            }
        }
    }

    if (migliore[n] == infinito) {
        scrivi(segni, 0, n, true);
        aggiorna(segni, 0);
    } else {
        std::vector<std::size_t> tagli;
        for (std::size_t b = n; b > 0; b = da[b])
            tagli.push_back(b);
        std::reverse(tagli.begin(), tagli.end());
        std::size_t a = 0;
        for (std::size_t b : tagli) {
            scrivi(pezzo[b], a, b, a == 0);
            aggiorna(pezzo[b], a);
            a = b;
        }
    }
    m_haLetteraPrecedente = true;
    m_fineLetteraPrecedente = m_fineUltima;
    m_lettera = Lettera{};
}

// A noise dot in the gap before a letter, or between two, joins them into a pattern the
// table lacks, and the letters would be mended around it into others, or it written as
// a letter never sent. Such a mark is far fainter than the letter's other marks and
// little above the floor; in a pattern the table lacks it is left out, and the gaps
// either side of it are one. In a signal that does not fade fast no mark sent is that
// faint beside its letter's others, and it is left out of a pattern of the table too
// (a dot before an E made it an I).
void Lettere::togliRumore()
{
    Lettera &l = m_lettera;
    std::string segni;
    for (std::size_t i = 0; i < l.n; ++i)
        segni += l.marche[i] > sogliaLinea() ? '-' : '.';
    if (l.n < 2 || (SegnoNoto(segni) && sfuma()))
        return;
    std::array<bool, massimoElementi> via{};
    for (std::size_t i = 0; i < l.n; ++i)
        via[i] = rumore(i);
    std::size_t tenuti = 0;
    for (std::size_t i = 0; i < l.n; ++i) {
        if (via[i])
            continue;
        l.spostaMarca(i, tenuti);
        ++tenuti;
    }
    if (tenuti == l.n || tenuti == 0)
        return;
    if (via[0] && m_haLetteraPrecedente)
        l.dopoParola = static_cast<double>(l.inizi[0] - m_fineLetteraPrecedente) > sogliaParola();
    l.n = tenuti;
    for (std::size_t i = 0; i + 1 < l.n; ++i)
        l.spazi[i] = static_cast<double>(l.inizi[i + 1] - l.fini[i]);
    m_fineUltima = l.fini[l.n - 1];
}

bool Lettere::rumore(std::size_t i) const
{
    const Lettera &l = m_lettera;
    std::vector<double> altre;
    for (std::size_t k = 0; k < l.n; ++k)
        if (k != i)
            altre.push_back(l.altezze[k]);
    if (altre.empty())
        return false;
    std::nth_element(altre.begin(), altre.begin() + static_cast<std::ptrdiff_t>(altre.size() / 2), altre.end());
    const double mediana = altre[altre.size() / 2];
    return l.altezze[i] < fiocoRelativo * mediana && l.altezze[i] < fiocoAssoluto * sogliaUdibile;
}

void Lettere::scrivi(const std::string &segni, std::size_t da, std::size_t a, bool primo)
{
    if (!m_scrive)
        return;
    GruppoRicevuto g;
    if (!m_primoGruppo)
        g.testo = primo && m_lettera.dopoParola ? "// " : "/ ";
    for (char c : segni)
        g.testo += c == '-' ? '-' : Punto;
    const auto indietro = [&](std::uint64_t n) { return n > m_ritardo ? n - m_ritardo : 0; };
    g.inizio = indietro(m_lettera.inizi[da]);
    g.fine = indietro(m_lettera.fini[a - 1]);
    m_primoGruppo = false;
    m_fineScritta = m_lettera.fini[a - 1];
    m_uscita.push_back(std::move(g));
}

} // namespace puntilinea
