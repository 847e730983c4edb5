// What a recovery copy of a pane costs: the time the interface thread spends starting it
// (what the person waits for, once after each pause in typing) and the time the worker
// thread then takes to write it, for a pane of 1 MB, 32 MB and 256 MiB that has been typed
// into, so its text is no longer one string.
#include "Banco.h"
#include "Cronometro.h"
#include "TestoInglese.h"
#include "finestra/Pannello.h"
#include "piattaforma/Recupero.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace puntilinea;

namespace {

struct Misura {
    double interfaccia = 1e300; // seconds, best run
    double lavoratore = 1e300;
};

template <typename Avvia>
Misura misura(recupero::Istanza &istanza, int ripetizioni, Avvia &&avvia)
{
    Misura m;
    for (int r = 0; r < ripetizioni; ++r) {
        QElapsedTimer orologio;
        orologio.start();
        avvia();
        const double avviata = static_cast<double>(orologio.nsecsElapsed()) * 1e-9;
        istanza.attendi();
        const double scritta = static_cast<double>(orologio.nsecsElapsed()) * 1e-9;
        m.interfaccia = std::min(m.interfaccia, avviata);
        m.lavoratore = std::min(m.lavoratore, scritta - avviata);
    }
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    tieniSoloErrori();
    QApplication app(argc, argv);
    QTemporaryDir stato;
    recupero::Istanza istanza(stato.path());
    if (!istanza.valida()) {
        std::fprintf(stderr, "no recovery folder in %s\n", qPrintable(stato.path()));
        return 1;
    }

    std::printf("Copia di recupero di un pannello modificato: secondi sul thread dell'interfaccia, secondi del "
                "thread che scrive\n");
    std::printf("%-10s %-26s %14s %14s %10s\n", "pannello", "come", "interfaccia", "scrittura", "picco MB");
    const struct {
        const char *nome;
        std::size_t byte;
    } casi[] = {{"1 MB", std::size_t{1} << 20}, {"32 MB", std::size_t{32} << 20}, {"256 MiB", std::size_t{256} << 20}};
    for (const auto &caso : casi) {
        Pannello pannello;
        // The text a pane holds at its capacity, then one character typed at its start.
        pannello.impostaByte(testoInglese(caso.byte - 2, 7));
        pannello.impostaCursore(0);
        pannello.sostituisci(0, 0, QStringLiteral("x"));
        const int volte = caso.byte > (std::size_t{64} << 20) ? 2 : 5;

        // As the copy was first made: the whole text read out on the interface thread.
        const Misura intero = misura(istanza, volte, [&] { istanza.salva(recupero::Tipo::Testo, QString(), pannello.testo()); });
        std::printf("%-10s %-26s %14.6f %14.3f %10.0f\n", caso.nome, "testo intero", intero.interfaccia,
                    intero.lavoratore, piccoMB());
        // As it is made now: a snapshot of the pieces, the text read by the writer.
        const Misura istantanea = misura(istanza, volte, [&] { istanza.salva(recupero::Tipo::Testo, QString(), pannello.istantanea()); });
        std::printf("%-10s %-26s %14.6f %14.3f %10.0f\n", caso.nome, "istantanea", istantanea.interfaccia,
                    istantanea.lavoratore, piccoMB());
        std::fflush(stdout);
    }
    return 0;
}
