// Morse as a radio brings it: the sender's hand (machine, paddle, hand key, a jump in
// speed), the tone, and the path (white noise at a given S500, Rayleigh fading, a second
// station 100 Hz away, mains hum, clicks). Standard C++ only, for the decoder's tests and
// benchmark alike; every random choice comes from one seed.
//
// S500, the signal-to-noise ratio of the grids decoders are measured on: the tone's power
// while the key is down, A²/2 for a sine of amplitude A, over the noise's power in a
// 500 Hz band. White noise of variance σ² spreads its power evenly over 0..fs/2, so
//   S500 = (A²/2) / (σ² · 500 / (fs/2)),   σ² = A² · fs / (2000 · 10^(S500/10)).
// With fading the tone's power is its mean over the fades (the gain has mean power 1).
#pragma once

#include "engine/Suono.h"
#include "engine/Tabelle.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace puntilinea::prova {

enum class Mano {
    Macchina, // the program's own generator, exact
    Paddle,   // signs timed by a keyer, gaps by a person: small jitter everywhere
    Tasto,    // a hand key: log-normal jitter on every sign and gap, dash 2.5 to 4 dots, speed drifting
    Salto,    // exact, but half way through the speed jumps by half as much again
};

struct Scenario {
    int campionamento = 8000;
    int wpm = 20;
    int wpmComplessiva = 0;
    int frequenza = 600;
    Mano mano = Mano::Macchina;
    double s500 = std::numeric_limits<double>::infinity(); // dB; infinite: no noise
    double fading = 0;          // Rayleigh fading's Doppler spread in Hz; 0: none
    bool secondaStazione = false; // another station 100 Hz above, 6 dB weaker, at another speed
    double ronzio = 0;          // 50 Hz mains hum and its harmonics, amplitude against the tone's
    double click = 0;           // clicks a second, each a full-scale spike
    std::uint64_t seme = 1;
};

namespace dettaglio {

// The tone's on and off times in seconds, from the events the program's own reader
// gives for the Morse, as the hand of the scenario would key them.
inline std::vector<std::pair<double, double>> battute(const std::string &morse, const Scenario &s, std::mt19937_64 &caso)
{
    ImpostazioniSuono imp;
    imp.wpm = s.wpm;
    imp.wpmComplessiva = s.wpmComplessiva;
    imp.campionamento = 48000;
    const std::vector<EventoSuono> eventi = EventiMorse(morse, imp);
    const double unita = 1.2 / s.wpm;
    std::normal_distribution<double> normale;
    std::uniform_real_distribution<double> uniforme(0, 1);
    const double rapporto = 2.5 + 1.5 * uniforme(caso); // the hand's dash, in dots
    const double fase = 2 * std::numbers::pi * uniforme(caso);
    std::vector<std::pair<double, double>> fuori;
    double t = 0.05;
    const double totale = eventi.empty() ? 0 : static_cast<double>(eventi.back().fine) / 48000.0;
    for (const EventoSuono &e : eventi) {
        double d = static_cast<double>(e.campioni()) / 48000.0;
        switch (s.mano) {
        case Mano::Macchina:
            break;
        case Mano::Paddle:
            d *= std::exp(0.05 * normale(caso));
            break;
        case Mano::Tasto: {
            if (e.tono && d > 2 * unita)
                d = d / 3 * rapporto;
            const double deriva = 1 + 0.15 * std::sin(2 * std::numbers::pi * t / 90 + fase);
            d *= deriva * std::exp(0.15 * normale(caso));
            break;
        }
        case Mano::Salto:
            if (static_cast<double>(e.inizio) / 48000.0 > totale / 2)
                d /= 1.5;
            break;
        }
        if (e.tono)
            fuori.emplace_back(t, t + d);
        t += d;
    }
    return fuori;
}

// A keyed sine with 5 ms raised-cosine edges, added into `suono` with complex gain `g`
// per sample (nullptr: 1).
inline void suona(std::vector<double> &suono, const std::vector<std::pair<double, double>> &battute, double frequenza,
                  double ampiezza, int fs, const std::vector<std::complex<double>> *g)
{
    const double rampa = 0.005;
    for (const auto &[inizio, fine] : battute) {
        const auto da = static_cast<std::size_t>(inizio * fs);
        const auto a = std::min(suono.size(), static_cast<std::size_t>((fine + rampa) * fs) + 1);
        for (std::size_t k = da; k < a; ++k) {
            const double t = static_cast<double>(k) / fs;
            double inviluppo = 1;
            if (t < inizio + rampa)
                inviluppo = 0.5 - 0.5 * std::cos(std::numbers::pi * std::max(0.0, t - inizio) / rampa);
            else if (t > fine)
                inviluppo = 0.5 + 0.5 * std::cos(std::numbers::pi * std::min(1.0, (t - fine) / rampa));
            std::complex<double> fasore = std::polar(ampiezza * inviluppo, 2 * std::numbers::pi * frequenza * t);
            if (g)
                fasore *= (*g)[k];
            suono[k] += fasore.imag();
        }
    }
}

// Rayleigh fading: a sum of 16 rays at Doppler shifts up to `spread`, each with its
// own phase, normalised to mean power 1 (Jakes' model); worked out every millisecond
// and held between.
inline std::vector<std::complex<double>> fading(std::size_t n, int fs, double spread, std::mt19937_64 &caso)
{
    constexpr int raggi = 16;
    std::uniform_real_distribution<double> angolo(0, 2 * std::numbers::pi);
    double f[raggi], p[raggi];
    for (int r = 0; r < raggi; ++r) {
        f[r] = spread * std::cos(angolo(caso));
        p[r] = angolo(caso);
    }
    std::vector<std::complex<double>> g(n);
    const std::size_t passo = std::max(1, fs / 1000);
    for (std::size_t k = 0; k < n; k += passo) {
        const double t = static_cast<double>(k) / fs;
        std::complex<double> somma = 0;
        for (int r = 0; r < raggi; ++r)
            somma += std::polar(1.0, 2 * std::numbers::pi * f[r] * t + p[r]);
        somma /= std::sqrt(static_cast<double>(raggi));
        std::fill(g.begin() + static_cast<std::ptrdiff_t>(k), g.begin() + static_cast<std::ptrdiff_t>(std::min(n, k + passo)), somma);
    }
    return g;
}

} // namespace dettaglio

// The sound of `morse` under scenario `s`, in samples of full scale ±1 (the tone at a
// quarter of it; noise may pass full scale, as a float recording's may).
inline std::vector<float> Registrazione(const std::string &morse, const Scenario &s)
{
    std::mt19937_64 caso(s.seme);
    const int fs = s.campionamento;
    std::vector<float> fuori;
    if (s.mano == Mano::Macchina && !(s.fading > 0) && !s.secondaStazione) {
        // The program's own generator, as the WAV export makes it.
        ImpostazioniSuono imp;
        imp.wpm = s.wpm;
        imp.wpmComplessiva = s.wpmComplessiva;
        imp.frequenza = s.frequenza;
        imp.campionamento = fs;
        imp.volume = 0.25;
        GeneratoreSuono g(morse, imp);
        std::vector<std::int16_t> campioni(g.campioniTotali() + static_cast<std::size_t>(fs / 2));
        g.genera(campioni.data(), campioni.size());
        fuori.resize(campioni.size() + static_cast<std::size_t>(fs / 2));
        for (std::size_t k = 0; k < campioni.size(); ++k)
            fuori[k + static_cast<std::size_t>(fs / 20)] = static_cast<float>(campioni[k]) / 32768.0f;
    }
    const double ampiezza = 0.25;
    std::vector<double> suono;
    if (fuori.empty()) {
        const auto battute = dettaglio::battute(morse, s, caso);
        const double durata = (battute.empty() ? 0 : battute.back().second) + 0.5;
        suono.assign(static_cast<std::size_t>(durata * fs), 0.0);
        std::vector<std::complex<double>> g;
        if (s.fading > 0)
            g = dettaglio::fading(suono.size(), fs, s.fading, caso);
        dettaglio::suona(suono, battute, s.frequenza, ampiezza, fs, g.empty() ? nullptr : &g);
        if (s.secondaStazione) {
            // Other letters, at two thirds of the speed, 6 dB down.
            std::string altro;
            std::uniform_int_distribution<int> lettera(0, 25);
            const char *codici[] = {".-", "-...", "-.-.", "-..", ".", "..-.", "--.", "....", "..", ".---", "-.-", ".-..", "--",
                                    "-.", "---", ".--.", "--.-", ".-.", "...", "-", "..-", "...-", ".--", "-..-", "-.--", "--.."};
            while (altro.size() < morse.size())
                altro += std::string(codici[lettera(caso)]) + (lettera(caso) < 5 ? "//" : "/");
            Scenario s2 = s;
            s2.wpm = std::max(5, s.wpm * 2 / 3);
            s2.wpmComplessiva = 0;
            s2.mano = Mano::Paddle;
            dettaglio::suona(suono, dettaglio::battute(altro, s2, caso), s.frequenza + 100, ampiezza / 2, fs, nullptr);
        }
    } else {
        suono.assign(fuori.begin(), fuori.end());
    }
    std::normal_distribution<double> normale;
    const double sigma = std::isfinite(s.s500) ? std::sqrt(ampiezza * ampiezza * fs / (2000 * std::pow(10, s.s500 / 10))) : 0;
    std::uniform_real_distribution<double> uniforme(0, 1);
    const double probabilitaClick = s.click / fs;
    fuori.resize(suono.size());
    for (std::size_t k = 0; k < suono.size(); ++k) {
        double v = suono[k];
        if (sigma > 0)
            v += sigma * normale(caso);
        if (s.ronzio > 0) {
            const double t = static_cast<double>(k) / fs;
            for (int armonica = 1; armonica <= 7; armonica += 2)
                v += s.ronzio * ampiezza / armonica * std::sin(2 * std::numbers::pi * 50 * armonica * t);
        }
        if (probabilitaClick > 0 && uniforme(caso) < probabilitaClick)
            v += uniforme(caso) < 0.5 ? -1.0 : 1.0;
        fuori[k] = static_cast<float>(v);
    }
    return fuori;
}

// Random Morse of the table's signs, in words of 1 to 7 letters, as the program writes it.
inline std::string MorseACaso(std::size_t gruppi, std::mt19937_64 &caso)
{
    std::string fuori;
    std::uniform_int_distribution<int> segno(0, 35), parola(1, 7);
    int rimasti = parola(caso);
    for (std::size_t k = 0; k < gruppi; ++k) {
        if (k > 0) {
            if (--rimasti == 0) {
                fuori += "// ";
                rimasti = parola(caso);
            } else {
                fuori += "/ ";
            }
        }
        for (char c : tabelle::segni[static_cast<std::size_t>(segno(caso))])
            fuori += c == '.' ? Punto : '-';
    }
    return fuori;
}

} // namespace puntilinea::prova
