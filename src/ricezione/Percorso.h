// From the samples to the envelope: the tone mixed down to nothing and low-passed, at
// about a thousand envelope samples a second.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>

namespace puntilinea {

using Complesso = std::complex<double>;

// A moving sum over the last L values, whose length can change; recomputed whole now
// and then, so rounding never piles up.
class SommaMobile {
public:
    static constexpr std::size_t capienza = 512;

    void imposta(std::size_t lunghezza)
    {
        m_lunghezza = std::clamp<std::size_t>(lunghezza, 1, capienza - 1);
        ricalcola();
    }
    std::size_t lunghezza() const { return m_lunghezza; }

    Complesso passo(Complesso v)
    {
        m_valori[m_pos] = v;
        m_somma += v - m_valori[(m_pos + capienza - m_lunghezza) % capienza];
        m_pos = (m_pos + 1) % capienza;
        if (++m_daRicalcolo == 4096)
            ricalcola();
        return m_somma / static_cast<double>(m_lunghezza);
    }

private:
    void ricalcola()
    {
        m_daRicalcolo = 0;
        m_somma = 0;
        for (std::size_t k = 1; k <= m_lunghezza; ++k)
            m_somma += m_valori[(m_pos + capienza - k) % capienza];
    }

    std::array<Complesso, capienza> m_valori{};
    std::size_t m_pos = 0;
    std::size_t m_lunghezza = 1;
    std::size_t m_daRicalcolo = 0;
    Complesso m_somma = 0;
};

// From the samples to the envelope: mixing with the tone, a first low-pass that also
// brings the rate down to about 1 kHz (a sum over D samples, then the mean of two such
// sums, whose nulls fall on every alias), then two moving means as long as a third of a
// dot, together close to the filter matched to a dot. The tone is followed by the turn of
// the phase from one envelope sample to the next, weighted by the signal's own power, so
// noise adds nothing on average and no decision is needed.
class Percorso {
public:
    Percorso(int campionamento, double frequenza, int decimazione)
        : m_campionamento(campionamento), m_decimazione(decimazione), m_frequenzaIniziale(frequenza)
    {
        impostaFrequenza(frequenza);
        m_media1.imposta(1);
        m_media2.imposta(1);
    }

    // Means sized for a dot of `punto` envelope samples, and for a signal `rapporto` times
    // as loud as the noise: the first mean a third of a dot long in a clear signal, for
    // sharp edges, growing to half a dot in a noisy one, for less noise (the matched
    // filter would be a whole dot long, but then the gaps between signs fill in).
    void impostaPunto(double punto, double rapporto)
    {
        const double rumoroso = std::clamp((8 - rapporto) / 4, 0.0, 1.0);
        const auto l1 = lunghezza((0.3 + 0.2 * rumoroso) * punto);
        const auto l2 = lunghezza(0.3 * punto);
        if (l1 != m_media1.lunghezza())
            m_media1.imposta(l1);
        if (l2 != m_media2.lunghezza())
            m_media2.imposta(l2);
    }
    // Envelope samples the envelope lags behind the sound: half of each mean.
    std::size_t ritardo() const { return (m_media1.lunghezza() - 1 + m_media2.lunghezza() - 1) / 2; }
    double frequenza() const { return m_frequenza; }

    // One sample; true when it completes an envelope sample, left in `inviluppo`.
    bool passo(float x, double &inviluppo)
    {
        m_accumulo += Complesso(x * m_cos, -x * m_sen);
        const double c = m_cos * m_cosPasso - m_sen * m_senPasso;
        m_sen = m_sen * m_cosPasso + m_cos * m_senPasso;
        m_cos = c;
        if (++m_nelBlocco < m_decimazione)
            return false;
        m_nelBlocco = 0;
        const double norma = 1.0 / std::hypot(m_cos, m_sen);
        m_cos *= norma;
        m_sen *= norma;

        const Complesso blocco = m_accumulo / static_cast<double>(m_decimazione);
        m_accumulo = 0;
        const Complesso z = 0.5 * (blocco + m_bloccoPrecedente);
        m_bloccoPrecedente = blocco;
        const Complesso y = m_media2.passo(m_media1.passo(z));
        segui(y);
        m_fasore = y;
        inviluppo = std::abs(y);
        return true;
    }
    // The last envelope sample with its phase.
    Complesso fasore() const { return m_fasore; }

private:
    static std::size_t lunghezza(double l) { return static_cast<std::size_t>(std::clamp(std::lround(l), 1L, 400L)); }

    void impostaFrequenza(double f)
    {
        m_frequenza = f;
        const double passo = 2 * std::numbers::pi * f / m_campionamento;
        m_cosPasso = std::cos(passo);
        m_senPasso = std::sin(passo);
    }

    // A quarter of a second of phase turns; a correction of half the offset measured,
    // at most 2 Hz at a time (a drift, not a jump: silence and fades say nothing of the
    // tone) and within 100 Hz of the tone found.
    void segui(Complesso y)
    {
        m_giro += y * std::conj(m_precedente);
        m_precedente = y;
        if (++m_campioniGiro < 250)
            return;
        m_campioniGiro = 0;
        if (std::abs(m_giro) > 0) {
            const double fe = static_cast<double>(m_campionamento) / m_decimazione;
            const double scarto = std::arg(m_giro) * fe / (2 * std::numbers::pi);
            const double nuova = std::clamp(m_frequenza + std::clamp(0.5 * scarto, -2.0, 2.0), m_frequenzaIniziale - 100,
                                            m_frequenzaIniziale + 100);
            impostaFrequenza(nuova);
        }
        m_giro = 0;
    }

    int m_campionamento;
    int m_decimazione;
    double m_frequenzaIniziale;
    double m_frequenza = 0;
    double m_cos = 1, m_sen = 0;
    double m_cosPasso = 1, m_senPasso = 0;
    Complesso m_accumulo = 0;
    Complesso m_bloccoPrecedente = 0;
    int m_nelBlocco = 0;
    SommaMobile m_media1;
    SommaMobile m_media2;
    Complesso m_fasore = 0;
    Complesso m_giro = 0;
    Complesso m_precedente = 0;
    int m_campioniGiro = 0;
};

} // namespace puntilinea
