// The translations of the main window: text to Morse and Morse to text, each from one
// pane into the other, through the window's engine, with the summary and the progress.
#pragma once

#include "engine/Motore.h"

#include <QCoreApplication>
#include <QString>


namespace puntilinea {

class BarraProgresso;
class BarraStato;
class Dialoghi;
class Documenti;
class Pannello;

class Traduzioni {
    Q_DECLARE_TR_FUNCTIONS(puntilinea::Traduzioni)

public:
    // What the translations use of the window.
    struct Finestra {
        Pannello &testo;
        Pannello &morse;
        BarraStato &stato;
        BarraProgresso &progresso;
    };
    // A translation replaces its target pane, so it first asks the documents whether to
    // save what that pane holds.
    Traduzioni(Dialoghi &dialoghi, Documenti &documenti, const Finestra &finestra);

    void TraduciTesto();
    void Traducimorse();
    // The engine back to its start: no text adjusted, nothing translated.
    void azzera() { m_motore.Azzera(); }
    const Motore &motore() const { return m_motore; }

private:
    // What the two directions differ in.
    struct Direzione {
        Verso verso;
        Pannello &sorgente;
        Pannello &destinazione;
        QString finaleDomanda;
        QString inCorso;
        QString completata;
        QString nonRiuscita;
    };
    void traduci(const Direzione &direzione);

    Dialoghi &m_dialoghi;
    Documenti &m_documenti;
    Finestra m_finestra;
    Motore m_motore;
};

} // namespace puntilinea
