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
// nothing is learnt from it: better a gap than an invented letter.
bool Lettere::udibile(const Lettera &l)
{
    double somma = 0;
    for (std::size_t i = 0; i < l.n; ++i)
        somma += l.altezze[i];
    return somma >= sogliaUdibile * static_cast<double>(l.n);
}

// The signs by the dot/dash threshold; a pattern the table lacks becomes the cheapest
// sequence of known ones, where splitting at a gap costs how short the gap is for a
// letter gap and turning a sign costs how clearly it was what it was (both 1 at the
// centre of their kind, 0 at the threshold).
void Lettere::chiudiLettera()
{
    const Lettera &l = m_lettera;
    const std::size_t n = l.n;
    if (!udibile(l)) {
        m_lettera = Lettera{};
        return;
    }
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
