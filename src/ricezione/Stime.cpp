// Guesses from an envelope, and the clusters they and the letters share.
#include "ricezione/Stime.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace puntilinea {

double quantile(std::vector<double> valori, double q)
{
    if (valori.empty())
        return 0;
    const auto k = static_cast<std::size_t>(q * static_cast<double>(valori.size() - 1));
    std::nth_element(valori.begin(), valori.begin() + static_cast<std::ptrdiff_t>(k), valori.end());
    return valori[k];
}

DueGruppi dividi(std::vector<double> logaritmi)
{
    std::sort(logaritmi.begin(), logaritmi.end());
    const std::size_t n = logaritmi.size();
    DueGruppi migliore;
    double minimo = std::numeric_limits<double>::infinity();
    std::vector<double> somme(n + 1, 0), quadrati(n + 1, 0);
    for (std::size_t k = 0; k < n; ++k) {
        somme[k + 1] = somme[k] + logaritmi[k];
        quadrati[k + 1] = quadrati[k] + logaritmi[k] * logaritmi[k];
    }
    const auto scarti = [&](std::size_t a, std::size_t b) {
        const double s = somme[b] - somme[a];
        return quadrati[b] - quadrati[a] - s * s / static_cast<double>(b - a);
    };
    for (std::size_t k = 1; k < n; ++k) {
        const double totale = scarti(0, k) + scarti(k, n);
        if (totale < minimo) {
            minimo = totale;
            migliore.basso = somme[k] / static_cast<double>(k);
            migliore.alto = (somme[n] - somme[k]) / static_cast<double>(n - k);
            migliore.spread = std::sqrt(std::max(totale, 0.0) / static_cast<double>(n));
            migliore.nBasso = k;
        }
    }
    return migliore;
}

Livelli Livelli::da(const std::vector<double> &inviluppo)
{
    Livelli l;
    l.rumore = quantile(inviluppo, 0.15) / 0.605;
    l.segnale = std::max(quantile(inviluppo, 0.97), 2 * l.rumore);
    // Then the means of what lies below and above halfway, twice over: the guesses
    // assume a share of silence, the means need none.
    for (int volta = 0; volta < 2; ++volta) {
        const double soglia = 0.5 * (l.rumore + l.segnale);
        double sotto = 0, sopra = 0;
        std::size_t nSotto = 0, nSopra = 0;
        for (double e : inviluppo) {
            if (e < soglia) {
                sotto += e;
                ++nSotto;
            } else {
                sopra += e;
                ++nSopra;
            }
        }
        if (nSotto == 0 || nSopra == 0)
            break;
        l.rumore = sotto / static_cast<double>(nSotto);
        l.segnale = sopra / static_cast<double>(nSopra);
    }
    return l;
}

double StimaPunto(const std::vector<double> &inviluppo, const Livelli &livelli, double fe, double ipotesi)
{
    const double alta = livelli.rumore + 0.55 * (livelli.segnale - livelli.rumore);
    const double bassa = livelli.rumore + 0.4 * (livelli.segnale - livelli.rumore);
    // Marks and spaces as Lettere takes them: a mark shorter than two fifths of the dot
    // guessed is noise, a space as short is a dip in a mark.
    const double breve = std::max(2.0, 0.4 * ipotesi);
    std::vector<double> marche, spazi;
    bool acceso = false;
    std::size_t inizio = 0, fine = 0;
    bool aperta = false; // a mark not yet ended by a space long enough
    const auto chiudi = [&] {
        marche.push_back(std::log(static_cast<double>(fine - inizio)));
        aperta = false;
    };
    for (std::size_t k = 0; k < inviluppo.size(); ++k) {
        if (!acceso && inviluppo[k] > alta) {
            acceso = true;
            if (aperta && static_cast<double>(k - fine) >= breve) {
                chiudi();
                spazi.push_back(std::log(static_cast<double>(k - fine)));
            }
            if (!aperta)
                inizio = k;
        } else if (acceso && inviluppo[k] < bassa) {
            acceso = false;
            if (aperta || static_cast<double>(k - inizio) >= breve) {
                aperta = true;
                fine = k;
            }
        }
    }
    if (aperta)
        chiudi();
    double punto = 0.06 * fe;
    if (marche.size() >= 3) {
        // Noise makes short marks, never long ones: the long marks are dashes whatever
        // the noise, about two in five of the signs of any text.
        const double linea = quantile(marche, 0.8);
        std::vector<double> segni;
        for (double m : marche)
            if (m > linea - std::log(4.0))
                segni.push_back(m);
        const DueGruppi g = dividi(segni);
        if (segni.size() >= 3 && g.alto - g.basso > std::log(2.0) && g.basso > linea - std::log(5.0)) {
            punto = std::exp(g.basso);
        } else {
            const double media = std::exp(std::accumulate(segni.begin(), segni.end(), 0.0) / static_cast<double>(segni.size()));
            const double spazio = spazi.empty() ? media : std::exp(quantile(spazi, 0.2));
            punto = media > 2 * spazio ? media / 3 : media;
        }
    }
    return std::clamp(punto, 1.2 / 80 * fe, 1.2 / 4 * fe);
}

} // namespace puntilinea
