// Times the translate commands as a person sees them: from the button's click to the
// target pane holding its text and drawn, offscreen, with the peak memory of each run;
// and one keystroke at the end of the Morse pane that holds the result.
//
// Without arguments it runs every case, each in a process of its own so the peak memory
// belongs to that case alone, and prints one table.
#include "Banco.h"
#include "AudioCopione.h"
#include "DialoghiCopione.h"
#include "finestra/Main.h"
#include "TestoInglese.h"
#include "engine/Motore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProcess>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>

using namespace puntilinea;

namespace {

struct Caso {
    const char *nome;
    std::size_t byte;
    bool versoTesto;
};

constexpr Caso casi[] = {
    {"testo -> Morse   10 KB", 10 * 1024, false},
    {"testo -> Morse  100 KB", 100 * 1024, false},
    {"testo -> Morse    1 MB", 1024 * 1024, false},
    {"testo -> Morse   10 MB", 10 * 1024 * 1024, false},
    {"Morse -> testo   10 KB", 10 * 1024, true},
    {"Morse -> testo  100 KB", 100 * 1024, true},
    {"Morse -> testo    1 MB", 1024 * 1024, true},
    {"Morse -> testo   10 MB", 10 * 1024 * 1024, true},
};

int eseguiCaso(const Caso &caso)
{
    DialoghiCopione dialoghi;
    AudioCopione audio;
    TFormMain finestra(dialoghi, audio);
    finestra.show();
    disegna(finestra);

    // The Morse case starts from the Morse of a text of that size, as a person would
    // translate back what the program wrote: its size is the size of that Morse.
    std::string sorgente = testoInglese(caso.byte, 1833);
    if (caso.versoTesto) {
        puntilinea::Motore motore;
        puntilinea::ProgressoSemplice progresso;
        motore.AggiustaTesto(sorgente, progresso);
        motore.TraduciInMorse(progresso);
        sorgente = motore.Tradotto.substr(0, caso.byte);
    }
    Pannello *origine = caso.versoTesto ? finestra.MemoMorse : finestra.MemoTesto;
    Pannello *destinazione = caso.versoTesto ? finestra.MemoTesto : finestra.MemoMorse;
    origine->impostaByte(sorgente);
    disegna(finestra);

    QElapsedTimer orologio;
    orologio.start();
    (caso.versoTesto ? finestra.BitBtnMorseTesto : finestra.BitBtnTestoMorse)->click();
    disegna(finestra);
    const double comando = static_cast<double>(orologio.nsecsElapsed()) / 1e6;

    // One character typed at the end of the Morse pane, which holds a translation.
    Pannello *morse = finestra.MemoMorse;
    morse->setFocus();
    morse->impostaCursore(morse->lunghezza());
    disegna(finestra);
    orologio.restart();
    QKeyEvent tasto(QEvent::KeyPress, Qt::Key_Period, Qt::NoModifier, QStringLiteral("."));
    QCoreApplication::sendEvent(morse, &tasto);
    disegna(finestra);
    const double battuta = static_cast<double>(orologio.nsecsElapsed()) / 1e6;

    std::printf("%-24s %10zu %12zu %12.1f %12.1f %10.1f\n", caso.nome, sorgente.size(), destinazione->byte().size(),
                comando, battuta, piccoMB());
    return dialoghi.registro.size() == 1 ? 0 : 1; // the summary box, nothing else
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    tieniSoloErrori();
    QApplication applicazione(argc, argv);
    const QStringList argomenti = QCoreApplication::arguments();
    if (argomenti.size() == 2)
        return eseguiCaso(casi[std::atoi(argv[1])]);

    std::printf("Translate commands, click to drawn, offscreen (ms; peak RSS of the whole process)\n");
    std::printf("%-24s %10s %12s %12s %12s %10s\n", "case", "source B", "target B", "command ms", "keystroke ms",
                "peak MB");
    std::fflush(stdout);
    int esito = 0;
    for (std::size_t i = 0; i < std::size(casi); ++i) {
        QProcess processo;
        processo.setProcessChannelMode(QProcess::ForwardedChannels);
        processo.start(QCoreApplication::applicationFilePath(), {QString::number(i)});
        processo.waitForFinished(-1);
        esito |= processo.exitCode();
    }
    return esito;
}
