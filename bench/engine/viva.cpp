// Live translation: what a keystroke costs in a large pane, side by side with translating
// the whole pane again, in the same run. A keystroke types a letter, a space or deletes
// a byte at a seeded place inside the text; its time is finding the change to the other
// pane (the engine's work), and apart from it the change applied to a plain string of
// the other pane's text (what a pane built on a flat buffer would pay; the program's
// panes hold their text in pieces).
#include "Cronometro.h"
#include "TestoInglese.h"
#include "engine/Motore.h"
#include "engine/TraduzioneViva.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace puntilinea;
using Verso = TraduzioneViva::Verso;

namespace {

constexpr std::size_t mega = 1'000'000;

double adesso()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Processor time of this thread: on a shared machine a keystroke of microseconds may
// wait milliseconds for a processor, which the wall time shows and this does not.
double processore()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Tempi {
    std::vector<double> parete, processore;
};

// Median, 99th percentile and worst, in microseconds, of the wall and the processor time.
void stampaTempi(const char *cosa, Tempi tempi)
{
    for (auto *v : {&tempi.parete, &tempi.processore}) {
        std::sort(v->begin(), v->end());
        std::printf("  %-34s %-9s median %8.1f us, 99%% %8.1f us, worst %8.1f us\n", cosa,
                    v == &tempi.parete ? "wall" : "processor", (*v)[v->size() / 2] * 1e6, (*v)[v->size() * 99 / 100] * 1e6,
                    v->back() * 1e6);
    }
}

void misura(const char *nome, Verso verso, std::string sorgente)
{
    const int tasti = 300;
    std::printf("%s: %zu MB typed in, the other pane %s\n", nome, sorgente.size() / mega,
                verso == Verso::InMorse ? "Morse" : "text");

    Motore motore;
    ProgressoSemplice progresso;
    const double intera = migliorTempo(5, [&] { traduzioneIntera(motore, verso, sorgente, progresso); });

    TraduzioneViva viva(verso);
    const double inizio = adesso();
    std::string destinazione = viva.traduci(sorgente);
    const double accensione = adesso() - inizio;
    std::printf("  other pane %zu MB; turning live translation on %.1f ms; whole translation %.1f ms (best of 5)\n",
                destinazione.size() / mega, accensione * 1e3, intera * 1e3);

    std::mt19937 caso(2718);
    const std::string tasto = verso == Verso::InMorse ? "e s" : "-./ ";
    Tempi trovata, applicata;
    for (int k = 0; k < tasti; ++k) {
        Modifica m;
        m.posizione = caso() % sorgente.size();
        std::string inserito;
        if (k % 4 == 3) {
            m.tolti = 1; // a delete
        } else {
            inserito.assign(1, tasto[caso() % tasto.size()]);
            m.messi = 1;
        }
        sorgente.replace(m.posizione, m.tolti, inserito);
        const double t0 = adesso(), c0 = processore();
        const Sostituzione s = viva.aggiorna(sorgente, m, destinazione);
        const double t1 = adesso(), c1 = processore();
        s.applicaA(destinazione);
        const double t2 = adesso(), c2 = processore();
        trovata.parete.push_back(t1 - t0);
        trovata.processore.push_back(c1 - c0);
        applicata.parete.push_back(t2 - t1);
        applicata.processore.push_back(c2 - c1);
    }
    stampaTempi("keystroke: the change found", trovata);
    stampaTempi("the change applied to a string", applicata);
    std::printf("  whole translation again per keystroke instead: %.1f ms\n", intera * 1e3);

    // The live result must still be the whole translation, or the figures mean nothing.
    traduzioneIntera(motore, verso, sorgente, progresso);
    std::printf("  after %d keystrokes the live translation %s the whole one\n\n", tasti,
                motore.Tradotto == destinazione ? "equals" : "DIFFERS FROM");
}

} // namespace

int main()
{
    std::printf("Live translation, %d keystrokes at seeded places\n", 300);
    const std::string testo = testoInglese(10 * mega, 1949);
    misura("Text pane", Verso::InMorse, testo);

    Motore motore;
    ProgressoSemplice progresso;
    motore.AggiustaTesto(testo, progresso);
    motore.TraduciInMorse(progresso);
    misura("Morse pane", Verso::InTesto, motore.Tradotto);
    return 0;
}
