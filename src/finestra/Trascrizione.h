// Morse heard into the Morse pane: from an audio file ("Trascrivi audio...") or from the
// microphone ("Ascolta il microfono"), each group written as the decoder decides it.
//
// A file is decoded a slice at a time on a timer, so the window stays live and "Ferma"
// can stop it; the microphone's samples are decoded as they arrive. Either way what was
// heard stays in the pane, which is left bound to no file.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <span>

class QWidget;

namespace puntilinea {

class BarraProgresso;
class BarraStato;
class Dialoghi;
class FileAudio;
struct ProblemaAudio;
class IngressoAudio;
class Pannello;
class Ricevitore;
struct DialogoFile;

class Trascrizione : public QObject {
    Q_OBJECT

public:
    // What the transcription uses of the window. `liberaMorse` asks about the Morse
    // pane's unsaved text as opening a file does and unbinds it; false: cancelled.
    struct Finestra {
        QWidget &finestra;
        Pannello &morse;
        BarraStato &stato;
        BarraProgresso &progresso;
        DialogoFile &apriAudio;
        std::function<bool()> liberaMorse;
    };
    Trascrizione(Dialoghi &dialoghi, IngressoAudio &ingresso, const Finestra &finestra);
    ~Trascrizione() override;

    // Why the microphone cannot be heard here; empty when it can.
    QString microfonoAssente() const;
    bool inCorso() const { return m_ricevitore != nullptr; }

    void trascriviFile();
    void ascoltaMicrofono();
    // Stops at the user's asking, keeping what was heard, and says what that was.
    void interrompi();
    // Stops at once and says nothing: the window is being reset or closed.
    void ferma();

signals:
    // A transcription started or ended: what the commands offer changes with it.
    void statoCambiato();

private:
    bool prepara(); // the question and the pane emptied; false: cancelled
    void inizia(int campionamento);
    void passo();   // the next slice of the file
    void scrivi();  // the groups decided so far, into the pane
    void concludi(const QString &come);
    QString sentito() const; // what has been heard: length, tone, speed
    static QString messaggio(const ProblemaAudio &p, const QString &percorso);

    Dialoghi &m_dialoghi;
    IngressoAudio &m_ingresso;
    Finestra m_finestra;
    std::unique_ptr<Ricevitore> m_ricevitore;
    std::unique_ptr<FileAudio> m_file;
    QString m_nome; // the file's, for the message line
    QString m_percorso;
    bool m_microfono = false;
    bool m_tonoDetto = false;
    QTimer m_orologio;
};

} // namespace puntilinea
