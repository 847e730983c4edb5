// Live translation ("Traduzione automatica" in "Visualizza"): while it is on, every edit
// of one pane gives the other pane its translation at once, as the translate command
// would give it, by changing only the stretch the edit changes. The pane typed in is
// never rewritten; the other keeps its cursor and scroll, and shows marked the group
// or character that the place before the typed pane's cursor stands for.
//
// The pane the edits come from is the source; an edit of the other pane makes that one
// the source, and the first pane then gets the whole translation of it. Turning it on
// asks first about the pane it would overwrite, as the translate command does. A
// translation past the other pane's capacity turns it off, with a message, and the
// other pane keeps what it had.
#pragma once

#include "engine/TraduzioneViva.h"

#include <QObject>
#include <QString>

namespace puntilinea {

class BarraStato;
class Pannello;

class Documenti;

class TraduzioneAutomatica : public QObject {
    Q_OBJECT

public:
    struct Finestra {
        Pannello &testo;
        Pannello &morse;
        BarraStato &stato;
    };
    TraduzioneAutomatica(Documenti &documenti, const Finestra &finestra);

    bool accesa() const { return m_sorgente != nullptr; }
    // Turns it on from the pane with the focus (the text pane if neither has it), after
    // the question about the other pane; gives whether it is on. `chiedi` false is for
    // the start, when the setting says it was on and both panes are empty.
    bool accendi(bool chiedi = true);
    void spegni();
    // Whether it was on when the program last ended.
    static bool impostata();

    // After the window has handled a change of `pannello`: the message a change that
    // turned live translation off leaves, and the mark.
    void dopoCambiamento(Pannello &pannello);

signals:
    // It turned itself off.
    void spenta();

private:
    void modificato(Pannello &pannello, qsizetype posizione, qsizetype tolti, qsizetype messi);
    // The whole translation of the source into the other pane; false when it does not fit.
    bool traduciTutto();
    void segna();
    void oltreLaCapacita();
    Pannello &destinazione() const;
    TraduzioneViva &viva();
    static TestoPannello16 testoDi(const Pannello &pannello);
    static void ricorda(bool accesa);

    Documenti &m_documenti;
    Finestra m_finestra;
    TraduzioneViva m_inMorse{TraduzioneViva::Verso::InMorse};
    TraduzioneViva m_inTesto{TraduzioneViva::Verso::InTesto};
    Pannello *m_sorgente = nullptr; // null while off
    bool m_scrivendo = false;       // the other pane is being changed from here
    QString m_avviso;               // shown once the window is done with the change
};

} // namespace puntilinea
