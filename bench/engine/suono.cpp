// How many times faster than real time the Morse sound is made: the samples of the Morse
// of seeded English-like text, pulled in pieces as an audio device pulls them, and the
// whole WAV file written to a sink that keeps nothing.
#include "Cronometro.h"
#include "TestoInglese.h"
#include "engine/Motore.h"
#include "engine/Suono.h"
#include "engine/Wav.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace puntilinea;

namespace {

std::string morseDi(const std::string &testo)
{
    Motore motore;
    ProgressoSemplice progresso;
    motore.AggiustaTesto(testo, progresso);
    motore.TraduciInMorse(progresso);
    return std::move(motore.Tradotto);
}

void misura(const char *nome, const std::string &morse, const ImpostazioniSuono &impostazioni)
{
    constexpr int ripetizioni = 5;
    const double secondiSuono = double(DurataMorse(morse, impostazioni)) / impostazioni.campionamento;

    std::vector<std::int16_t> pezzo(4096);
    std::uint64_t controllo = 0; // read back, so the samples cannot be optimized away
    const double campioni = migliorTempo(ripetizioni, [&] {
        GeneratoreSuono g(morse, impostazioni);
        while (const std::size_t n = g.genera(pezzo.data(), pezzo.size()))
            controllo += static_cast<std::uint16_t>(pezzo[n / 2]);
    });
    const double wav = migliorTempo(ripetizioni, [&] {
        GeneratoreSuono g(morse, impostazioni);
        ScriviWav(g, [&](std::string_view b) { controllo += static_cast<unsigned char>(b.back()); return true; });
    });
    const double lunghezza = migliorTempo(ripetizioni, [&] { controllo += DurataMorse(morse, impostazioni); });

    std::printf("%-22s %6.0f s of sound: samples %6.0fx real time, WAV %6.0fx, length alone %8.0fx  (%llu)\n",
                nome, secondiSuono, secondiSuono / campioni, secondiSuono / wav, secondiSuono / lunghezza,
                static_cast<unsigned long long>(controllo % 10));
    std::fflush(stdout);
}

} // namespace

int main()
{
    // 4000 bytes of text: half an hour of sound at 20 WPM.
    const std::string morse = morseDi(testoInglese(4000, 1949));
    std::printf("Morse sound, 44.1 kHz, best of 5; the morse is %zu bytes\n", morse.size());
    ImpostazioniSuono i;
    misura("20 WPM, 600 Hz", morse, i);
    i.wpm = i.wpmComplessiva = 60;
    i.frequenza = 1200;
    misura("60 WPM, 1200 Hz", morse, i);
    i.wpm = 18;
    i.wpmComplessiva = 5;
    i.frequenza = 300;
    misura("Farnsworth 18/5, 300 Hz", morse, i);
    return 0;
}
