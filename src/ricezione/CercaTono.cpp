// The tone search on FFTW's real transforms.
#include "ricezione/CercaTono.h"

#include <fftw3.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <cmath>
#include <mutex>
#include <numbers>

namespace puntilinea {

namespace {

// FFTW's planner is not safe from two threads at once.
std::mutex &pianificatore()
{
    static std::mutex m;
    return m;
}

constexpr double bandaMinima = 280;
constexpr double bandaMassima = 1220;
// How far above the usual band a keyed tone must score: a keyed tone at S500 -3 dB
// scores about four times as high; a steady tone, even in noise, less than the noise.
constexpr double sopraIlRumore = 3.0;

} // namespace

CercaTono::CercaTono(int campionamento, double secondi) : m_campionamento(campionamento)
{
    m_n = std::bit_ceil(static_cast<std::size_t>(campionamento / 25));
    m_passo = m_n / 2;
    const double banda = static_cast<double>(campionamento) / static_cast<double>(m_n);
    m_primaBanda = static_cast<std::size_t>(std::floor(bandaMinima / banda));
    m_bande = static_cast<std::size_t>(std::ceil(bandaMassima / banda)) - m_primaBanda + 1;
    m_righe = static_cast<std::size_t>(std::ceil(secondi * campionamento / static_cast<double>(m_passo)));
    m_ogniGiudizio = std::max<std::size_t>(1, static_cast<std::size_t>(0.5 * campionamento / static_cast<double>(m_passo)));
    m_primoGiudizio = std::min(m_righe, std::max<std::size_t>(3, static_cast<std::size_t>(1.0 * campionamento / static_cast<double>(m_passo))));
    m_ultimi.assign(m_n, 0.0f);
    m_potenze.assign(m_righe * m_bande, 0.0);
    m_inizi.assign(m_righe, 0);
    m_finestra.resize(m_n);
    for (std::size_t k = 0; k < m_n; ++k)
        m_finestra[k] = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(m_n)));

    std::lock_guard blocco(pianificatore());
    m_ingresso = fftwf_alloc_real(m_n);
    fftwf_complex *uscita = fftwf_alloc_complex(m_n / 2 + 1);
    m_uscita = uscita;
    m_piano = fftwf_plan_dft_r2c_1d(static_cast<int>(m_n), m_ingresso, uscita, FFTW_ESTIMATE);
}

CercaTono::~CercaTono()
{
    std::lock_guard blocco(pianificatore());
    fftwf_destroy_plan(static_cast<fftwf_plan>(m_piano));
    fftwf_free(m_ingresso);
    fftwf_free(static_cast<fftwf_complex *>(m_uscita));
}

bool CercaTono::aggiungi(float x)
{
    m_ultimi[m_pos] = x;
    m_pos = (m_pos + 1) % m_n;
    ++m_letti;
    if (m_letti < m_n || (m_letti - m_n) % m_passo != 0)
        return false;
    trasforma();
    // The first judgement on the first second, the window growing to its full length:
    // a tone keyed all along is found as soon as it can be, one that needs the longer
    // view a little later.
    if (m_fotogrammi < m_primoGiudizio || (m_fotogrammi - m_primoGiudizio) % m_ogniGiudizio != 0)
        return false;
    giudica();
    return true;
}

bool CercaTono::concludi()
{
    if (m_fotogrammi >= m_primoGiudizio || m_fotogrammi < 3)
        return false; // judged already on full windows, or too little to judge
    giudica();
    return true;
}

void CercaTono::trasforma()
{
    for (std::size_t k = 0; k < m_n; ++k)
        m_ingresso[k] = m_ultimi[(m_pos + k) % m_n] * m_finestra[k];
    fftwf_execute(static_cast<fftwf_plan>(m_piano));
    const auto *uscita = static_cast<const fftwf_complex *>(m_uscita);
    const std::size_t riga = m_fotogrammi % m_righe;
    double *p = &m_potenze[riga * m_bande];
    for (std::size_t b = 0; b < m_bande; ++b) {
        const fftwf_complex &c = uscita[m_primaBanda + b];
        p[b] = static_cast<double>(c[0]) * c[0] + static_cast<double>(c[1]) * c[1];
    }
    m_inizi[riga] = m_letti - m_n;
    ++m_fotogrammi;
}

// Per band, its loud frames (the 95th percentile) less six times its quiet ones (the
// 8th): keyed, the quiet frames are noise alone; steady, they are as loud as the rest.
void CercaTono::giudica()
{
    const std::size_t righe = std::min(m_fotogrammi, m_righe);
    std::vector<double> colonna(righe);
    std::vector<double> punteggi(m_bande), forti(m_bande);
    const auto quantile = [&](double q) {
        const auto k = static_cast<std::ptrdiff_t>(q * static_cast<double>(righe - 1));
        std::nth_element(colonna.begin(), colonna.begin() + k, colonna.end());
        return colonna[static_cast<std::size_t>(k)];
    };
    for (std::size_t b = 0; b < m_bande; ++b) {
        for (std::size_t r = 0; r < righe; ++r)
            colonna[r] = m_potenze[r * m_bande + b];
        forti[b] = quantile(0.95);
        punteggi[b] = forti[b] - 6 * quantile(0.08);
    }
    // Only a peak of the loud frames' spectrum is a tone: a band on the slope of a steady
    // tone scores by the noise riding on the tone's leakage, never by keying.
    std::size_t migliore = 0;
    double meglio = -std::numeric_limits<double>::infinity();
    for (std::size_t b = 0; b < m_bande; ++b) {
        const bool picco = (b == 0 || forti[b] >= forti[b - 1]) && (b + 1 == m_bande || forti[b] >= forti[b + 1]);
        if (picco && punteggi[b] > meglio) {
            meglio = punteggi[b];
            migliore = b;
        }
    }
    std::vector<double> ordinati = punteggi;
    std::nth_element(ordinati.begin(), ordinati.begin() + static_cast<std::ptrdiff_t>(m_bande / 2), ordinati.end());
    const double solito = std::max(ordinati[m_bande / 2], 0.0);
    // The floor: a sine of 1/10000 of full scale, below which nothing is heard.
    const double minimo = std::pow(1e-4 * static_cast<double>(m_n) / 4, 2);
    const double suono = static_cast<double>(m_campionamento) / static_cast<double>(m_n);
    const double f = static_cast<double>(m_primaBanda + migliore) * suono;
    m_trovato = punteggi[migliore] > sopraIlRumore * solito && punteggi[migliore] > minimo && f >= bandaMinima + 20
                && f <= bandaMassima - 20;
    if (!m_trovato)
        return;
    // The peak between bands: a parabola through the logarithms of three powers.
    double spostamento = 0;
    if (migliore > 0 && migliore + 1 < m_bande) {
        const double a = std::log(forti[migliore - 1] + 1e-30);
        const double b = std::log(forti[migliore] + 1e-30);
        const double c = std::log(forti[migliore + 1] + 1e-30);
        const double d = a - 2 * b + c;
        if (d < 0)
            spostamento = std::clamp(0.5 * (a - c) / d, -0.5, 0.5);
    }
    m_frequenza = (static_cast<double>(m_primaBanda + migliore) + spostamento) * suono;
    std::size_t piuVecchia = m_fotogrammi >= m_righe ? m_fotogrammi % m_righe : 0;
    m_inizioFinestra = m_inizi[piuVecchia];
}

} // namespace puntilinea
