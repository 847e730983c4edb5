// The sound of the main window: the Morse played with the group being heard marked in
// the Morse pane, stopping, the WAV export and the sound settings.
//
// The Morse goes to the UscitaAudio interface as a device it pulls from
// (SorgenteSuono); a second reader of the same Morse follows what the device has
// played.
#pragma once

#include "engine/Suono.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <string>

class QWidget;

namespace puntilinea {

class BarraProgresso;
class BarraStato;
class Dialoghi;
class Pannello;
class UscitaAudio;
struct DialogoFile;

class Ascolto : public QObject {
    Q_OBJECT

public:
    // What the sound uses of the window.
    struct Finestra {
        QWidget &finestra; // owns the dialogs
        Pannello &testo;
        Pannello &morse;
        BarraStato &stato;
        BarraProgresso &progresso;
        DialogoFile &esportaWav;
    };
    Ascolto(Dialoghi &dialoghi, UscitaAudio &audio, const Finestra &finestra);
    ~Ascolto() override;

    // Why no sound can be played here; empty when it can.
    QString assente() const;
    bool inAscolto() const { return m_inCorso != nullptr; }
    const ImpostazioniSuono &impostazioniSuono() const { return m_impostazioni; }

    // Plays the selection of the Morse pane, or the pane from the cursor (from the start
    // when the cursor is at the end), or, when the Morse pane is empty, the Morse of the
    // text pane, translated without changing either pane.
    void ascolta();
    // Stops at once, the mark cleared, and says nothing: the panes changed, or the window
    // is closing.
    void ferma();
    // Stops at the user's asking, and says so.
    void interrompi();
    // Stops what plays, or plays when nothing does.
    void alterna();
    // Marks the group being heard in the Morse pane and moves the progress bar; runs on
    // a timer while a sound plays.
    void segui();
    void esportaWav();
    void cambiaImpostazioni();

signals:
    // A sound started or stopped: what the commands offer changes with it.
    void statoCambiato();

private:
    struct InCorso;
    std::string morseDelTesto() const;
    void fine(); // the sound has been heard to its end
    void impostaMessaggio(const QString &testo);

    Dialoghi &m_dialoghi;
    UscitaAudio &m_audio;
    Finestra m_finestra;
    ImpostazioniSuono m_impostazioni;
    std::unique_ptr<InCorso> m_inCorso; // the sound playing, if any
    QTimer m_orologio;
};

} // namespace puntilinea
