// The decoder on a grid of radio conditions made with the program's own generator and the
// model of the sender's hand and the radio path in Canale.h: per cell, the character error
// rate (Levenshtein edits over the reference's length, on capital letters, digits and
// single spaces: a character left out counts as much as one invented, so a decoder that
// writes nothing scores 100 %; "heard" gives the characters written) and the speed (seconds of sound decoded per second, one core).
//
// The grid is a subset of the full cross-product of hand, speed, S500, fading, second
// station and tone that covers every value once or more and every cell the targets name;
// the full product would take hours. S500, the noise's measure, is defined in Canale.h:
//   S500 = (A²/2) / (σ² · 500 / (fs/2))
// the tone's power while the key is down over the white noise's power in 500 Hz.
#include "Canale.h"
#include "TestoInglese.h"

#include "engine/Motore.h"
#include "ricezione/Ricevitore.h"

#include <algorithm>
#include <limits>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

using namespace puntilinea;
using prova::Mano;
using prova::Scenario;

namespace {

struct Cella {
    const char *nome;
    Scenario scenario;
    double obiettivo; // CER to stay below, or 0: none set
};

// Capital letters, digits and single spaces, as the rate is counted on.
std::string normale(const std::string &t)
{
    std::string n;
    for (unsigned char c : t) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            n += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        else if (!n.empty() && n.back() != ' ')
            n += ' ';
    }
    while (!n.empty() && n.back() == ' ')
        n.pop_back();
    return n;
}

std::string testoDi(const std::string &morse)
{
    Motore m;
    ProgressoSemplice p;
    m.AggiustaMorse(morse, p);
    m.TraduciInTesto(p);
    return normale(m.Tradotto);
}

std::size_t levenshtein(const std::string &a, const std::string &b)
{
    std::vector<std::size_t> riga(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        riga[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonale = riga[0];
        riga[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t sopra = riga[j];
            riga[j] = std::min({riga[j] + 1, riga[j - 1] + 1, diagonale + (a[i - 1] != b[j - 1])});
            diagonale = sopra;
        }
    }
    return riga[b.size()];
}

Scenario scenario(Mano mano, int wpm, double s500, int tono, double fading = 0, bool seconda = false)
{
    Scenario s;
    s.mano = mano;
    s.wpm = wpm;
    s.s500 = s500;
    s.frequenza = tono;
    s.fading = fading;
    s.secondaStazione = seconda;
    return s;
}

// Where the decoded text differs from the reference, each difference with a little of
// both around it, for reading what goes wrong in a cell.
void mostraDifferenze(const std::string &a, const std::string &b)
{
    std::vector<std::vector<std::uint16_t>> d(a.size() + 1, std::vector<std::uint16_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = static_cast<std::uint16_t>(i);
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = static_cast<std::uint16_t>(j);
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j)
            d[i][j] = static_cast<std::uint16_t>(std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])}));
    std::string ra, rb; // aligned, '_' for a gap
    std::size_t i = a.size(), j = b.size();
    while (i > 0 || j > 0) {
        if (i > 0 && j > 0 && d[i][j] == d[i - 1][j - 1] + (a[i - 1] != b[j - 1])) {
            ra += a[--i];
            rb += b[--j];
        } else if (i > 0 && d[i][j] == d[i - 1][j] + 1) {
            ra += a[--i];
            rb += '_';
        } else {
            ra += '_';
            rb += b[--j];
        }
    }
    std::reverse(ra.begin(), ra.end());
    std::reverse(rb.begin(), rb.end());
    for (std::size_t k = 0; k < ra.size(); ++k) {
        if (ra[k] == rb[k])
            continue;
        const std::size_t da = k > 12 ? k - 12 : 0;
        std::printf("    %6zu  sent %-26s heard %s\n", k, ra.substr(da, 26).c_str(), rb.substr(da, 26).c_str());
        while (k < ra.size() && ra[k] != rb[k])
            ++k;
    }
}

} // namespace

// Arguments: a name's part runs only the cells whose name contains it; --semi N draws
// the texts and the radio from another set of seeds (0, the usual, to check that what
// a change gains holds beyond them); --mostra prints each cell's differences.
int main(int argc, char **argv)
{
    std::string_view filtro;
    std::uint32_t serie = 0;
    bool mostra = false;
    for (int k = 1; k < argc; ++k) {
        const std::string_view a = argv[k];
        if (a == "--semi" && k + 1 < argc)
            serie = static_cast<std::uint32_t>(std::strtoul(argv[++k], nullptr, 10));
        else if (a == "--mostra")
            mostra = true;
        else
            filtro = a;
    }
    const std::vector<Cella> griglia = {
        // Machine sending over the speeds, at the S500 the first target names.
        {"macchina 12 WPM +20 dB", scenario(Mano::Macchina, 12, 20, 400), 0.005},
        {"macchina 20 WPM +20 dB", scenario(Mano::Macchina, 20, 20, 500), 0.005},
        {"macchina 30 WPM +20 dB", scenario(Mano::Macchina, 30, 20, 600), 0.005},
        {"macchina 40 WPM +20 dB", scenario(Mano::Macchina, 40, 20, 700), 0.005},
        {"macchina 12 WPM +10 dB", scenario(Mano::Macchina, 12, 10, 800), 0.005},
        {"macchina 20 WPM +10 dB", scenario(Mano::Macchina, 20, 10, 900), 0.005},
        {"macchina 30 WPM +10 dB", scenario(Mano::Macchina, 30, 10, 450), 0.005},
        {"macchina 40 WPM +10 dB", scenario(Mano::Macchina, 40, 10, 550), 0.005},
        // Down the noise.
        {"macchina 20 WPM +5 dB", scenario(Mano::Macchina, 20, 5, 650), 0},
        {"macchina 20 WPM 0 dB", scenario(Mano::Macchina, 20, 0, 750), 0.08},
        {"macchina 30 WPM 0 dB", scenario(Mano::Macchina, 30, 0, 850), 0.08},
        {"macchina 20 WPM -3 dB", scenario(Mano::Macchina, 20, -3, 600), 0},
        {"macchina 20 WPM -6 dB", scenario(Mano::Macchina, 20, -6, 700), 0},
        // Paddle.
        {"paddle 20 WPM +10 dB", scenario(Mano::Paddle, 20, 10, 500), 0.005},
        {"paddle 30 WPM +10 dB", scenario(Mano::Paddle, 30, 10, 800), 0.005},
        {"paddle 25 WPM 0 dB", scenario(Mano::Paddle, 25, 0, 600), 0.08},
        {"paddle 20 WPM +17.8 dB, fading 1 Hz", scenario(Mano::Paddle, 20, 17.8, 700, 1), 0.035},
        {"paddle 30 WPM +17.8 dB, fading 1 Hz", scenario(Mano::Paddle, 30, 17.8, 400, 1), 0.035},
        {"paddle 20 WPM +17.8 dB, fading 0.1 Hz", scenario(Mano::Paddle, 20, 17.8, 900, 0.1), 0},
        {"paddle 20 WPM +17.8 dB, fading 3 Hz", scenario(Mano::Paddle, 20, 17.8, 650, 3), 0},
        {"paddle 20 WPM +10 dB, second station", scenario(Mano::Paddle, 20, 10, 600, 0, true), 0},
        // Hand key.
        {"hand 20 WPM +20 dB", scenario(Mano::Tasto, 20, 20, 550), 0},
        {"hand 20 WPM +27.8 dB, fading 0.1 Hz", scenario(Mano::Tasto, 20, 27.8, 750, 0.1), 0.069},
        {"hand 12 WPM +27.8 dB, fading 0.1 Hz", scenario(Mano::Tasto, 12, 27.8, 450, 0.1), 0.069},
        // A jump from W to 1.5 W half way.
        {"jump 20-30 WPM +20 dB", scenario(Mano::Salto, 20, 20, 850), 0},
        {"jump 12-18 WPM +10 dB", scenario(Mano::Salto, 12, 10, 500), 0},
        // The speed at the highest common rate.
        {"macchina 25 WPM +10 dB, 48 kHz", scenario(Mano::Macchina, 25, 10, 600), 0.005},
    };

    std::printf("\nMorse from sound: %zu cells, 8 kHz unless said, >= 1500 characters each, seed set %u\n", griglia.size(), serie);
    std::printf("%-40s %9s %9s %7s %7s %10s\n", "cell", "CER %", "target %", "chars", "heard", "x realtime");
    double audioTotale = 0, tempoTotale = 0;
    int mancati = 0, conObiettivo = 0;
    std::uint32_t seme = 1;
    for (const Cella &c : griglia) {
        if (std::string_view(c.nome).find(filtro) == std::string_view::npos)
            continue;
        Scenario s = c.scenario;
        seme = static_cast<std::uint32_t>(&c - griglia.data()) + 1 + 1000 * serie;
        s.seme = seme;
        if (std::string_view(c.nome).ends_with("48 kHz"))
            s.campionamento = 48000;
        Motore m;
        ProgressoSemplice p;
        m.AggiustaTesto(testoInglese(2000, seme), p);
        m.TraduciInMorse(p);
        const std::string morse = m.Tradotto;
        const std::string riferimento = testoDi(morse);

        const std::vector<float> suono = prova::Registrazione(morse, s);
        std::string letto;
        const auto inizio = std::chrono::steady_clock::now();
        Ricevitore r(s.campionamento);
        for (std::size_t da = 0; da < suono.size(); da += 4096) {
            r.aggiungi(std::span<const float>(suono).subspan(da, std::min<std::size_t>(4096, suono.size() - da)));
            for (const GruppoRicevuto &g : r.prendi())
                letto += g.testo;
        }
        r.concludi();
        for (const GruppoRicevuto &g : r.prendi())
            letto += g.testo;
        const std::chrono::duration<double> durata = std::chrono::steady_clock::now() - inizio;

        const double secondi = static_cast<double>(suono.size()) / s.campionamento;
        const std::string sentito = testoDi(letto);
        const double errore = static_cast<double>(levenshtein(riferimento, sentito)) / static_cast<double>(riferimento.size());
        audioTotale += secondi;
        tempoTotale += durata.count();
        char obiettivo[16] = "-";
        if (c.obiettivo > 0) {
            std::snprintf(obiettivo, sizeof obiettivo, "< %.1f", 100 * c.obiettivo);
            ++conObiettivo;
            if (errore >= c.obiettivo)
                ++mancati;
        }
        std::printf("%-40s %9.2f %9s %7zu %7zu %10.0f%s\n", c.nome, 100 * errore, obiettivo, riferimento.size(),
                    sentito.size(), secondi / durata.count(), c.obiettivo > 0 && errore >= c.obiettivo ? "  MISSED" : "");
        if (mostra)
            mostraDifferenze(riferimento, sentito);
        std::fflush(stdout);
    }
    std::printf("%.0f s of sound decoded in %.1f s: %.0f x real time on one core (target >= 100)\n", audioTotale,
                tempoTotale, audioTotale / tempoTotale);
    std::printf("%d of %d cells with a target met\n", conObiettivo - mancati, conObiettivo);

    // How late each letter is shown, fed as a microphone feeds it (20 ms at a time): from
    // the end of its last tone to the piece after which the decoder gives it.
    std::printf("\nDelay from a letter's end to its output, in seconds (target: within 1 s)\n");
    std::printf("%-40s %9s %9s %9s %9s\n", "sound", "1st", "max 1-5", "median", "max rest");
    const std::vector<std::pair<const char *, Scenario>> ritardi = {
        {"macchina 20 WPM +20 dB", scenario(Mano::Macchina, 20, 20, 600)},
        {"macchina 12 WPM +10 dB", scenario(Mano::Macchina, 12, 10, 700)},
        {"macchina 40 WPM +10 dB", scenario(Mano::Macchina, 40, 10, 800)},
        {"paddle 25 WPM 0 dB", scenario(Mano::Paddle, 25, 0, 500)},
        {"hand 18 WPM +20 dB", scenario(Mano::Tasto, 18, 20, 650)},
    };
    for (const auto &[nome, base] : ritardi) {
        if (std::string_view(nome).find(filtro) == std::string_view::npos)
            continue;
        Scenario s = base;
        s.seme = 77 + 1000 * serie;
        Motore m;
        ProgressoSemplice p;
        m.AggiustaTesto(testoInglese(150, static_cast<std::uint32_t>(s.seme)), p);
        m.TraduciInMorse(p);
        const std::vector<float> suono = prova::Registrazione(m.Tradotto, s);
        Ricevitore r(s.campionamento);
        const std::size_t pezzo = static_cast<std::size_t>(s.campionamento / 50);
        std::vector<double> tardi;
        for (std::size_t da = 0; da < suono.size(); da += pezzo) {
            const std::size_t n = std::min(pezzo, suono.size() - da);
            r.aggiungi(std::span<const float>(suono).subspan(da, n));
            for (const GruppoRicevuto &g : r.prendi())
                tardi.push_back(static_cast<double>(da + n - std::min<std::uint64_t>(g.fine, da + n)) / s.campionamento);
        }
        if (tardi.size() < 6) {
            std::printf("%-40s %9s\n", nome, "too few letters");
            continue;
        }
        const double massimoPrimi = *std::max_element(tardi.begin(), tardi.begin() + 5);
        std::vector<double> resto(tardi.begin() + 5, tardi.end());
        std::nth_element(resto.begin(), resto.begin() + static_cast<std::ptrdiff_t>(resto.size() / 2), resto.end());
        const double mediana = resto[resto.size() / 2];
        std::printf("%-40s %9.2f %9.2f %9.2f %9.2f\n", nome, tardi.front(), massimoPrimi, mediana,
                    *std::max_element(resto.begin(), resto.end()));
    }
    return 0;
}
