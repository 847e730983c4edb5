// The documents of the main window: each pane bound to one file, and the flows that save,
// open, close and leave them, with the recent files.
//
// The window keeps the panes and the file dialogs; this keeps which file each pane is
// bound to, in which encoding, and every question asked before a pane's text is lost. A
// flow that fails throws ErroreComando, which the window's command runner shows.
#pragma once

#include "engine/Codifica.h"
#include "piattaforma/Dialoghi.h"
#include "piattaforma/FileRecenti.h"
#include "piattaforma/Recupero.h"
#include "piattaforma/ScritturaFile.h"

#include <QCoreApplication>
#include <QFileSystemWatcher>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <utility>

class QWidget;

namespace puntilinea {

class BarraStato;
class Pannello;

class Documenti {
    Q_DECLARE_TR_FUNCTIONS(puntilinea::Documenti)

public:
    // What the documents use of the window: the controls, and its reset, which the open
    // and close commands run after their questions.
    struct Finestra {
        QWidget &finestra; // owns the dialogs and shows the caption
        Pannello &testo;
        Pannello &morse;
        BarraStato &stato;
        DialogoFile &salvaTesto;
        DialogoFile &salvaMorse;
        DialogoFile &apri;
        std::function<void()> inizializza;
    };
    Documenti(Dialoghi &dialoghi, const Finestra &finestra);

    // The file bound to each pane; empty: unbound.
    QString FileTesto;
    QString FileMorse;
    // The encoding of the file each pane's text came from or was last written to; a
    // pane's own text, never saved, is Windows-1252 until the code page cannot hold it.
    Codifica CodificaTesto = Codifica::Windows1252;
    Codifica CodificaMorse = Codifica::Windows1252;

    // How a save replaces a file (ScritturaFile.h). Tests put scrittura::sulPosto here to
    // reach the write in place that only a folder the user may not write leads to.
    std::function<scrittura::Risultato(const QString &, QByteArrayView)> sostituisciFile = scrittura::sostituisci;

    static QString NomeFile(const QString &percorso);
    static QString PercorsoBreve(const QString &percorso);

    // Both panes unbound, the caption without a file.
    void slegaTutto();
    // The Morse pane unbound, the caption with the text pane's file if it has one.
    void slegaMorse();

    // Saving. SalvaTesto and Salvamorse give DaScrivere when their pane is to be written
    // to its bound file, NienteDaScrivere otherwise.
    static constexpr std::uint8_t NienteDaScrivere = 0;
    static constexpr std::uint8_t DaScrivere = 1;
    std::uint8_t SalvaTesto();
    std::uint8_t Salvamorse();
    Risposta ChiediSalvataggio(Pannello *pannello, const QString &finale);
    void salva();
    void salvaTestoCome();
    void salvaMorseCome();
    void salvaTuttoCome();

    // Opening, closing and leaving.
    void Apri();
    // A file named outside the open dialog (the command line, a drop, the recent files),
    // through the open command's questions and rules.
    void apriFile(const QString &percorso);
    void Chiudi();
    Risposta Esci();

    // Copies of panes with changes not yet saved, kept a few seconds after the last change
    // for a crash not to take them; and, at start, those of a run that crashed, offered
    // back once.
    void offriRecupero();
    recupero::Istanza &istanza() { return *m_istanza; }

    // The recent files, newest first; one that no longer exists is dropped when chosen.
    QStringList recenti() const { return m_recenti.elenco(); }
    void apriRecente(const QString &percorso);

private:
    // What the two panes' document flows differ in; one entry per pane, built once.
    struct Documento {
        Pannello *pannello;
        QString *file;
        Codifica *codifica;
        DialogoFile *dialogo; // its save dialog
        QString titolo;       // of its save dialog
        QString filtro;       // of its save dialog
        QString estensione;   // added to a name typed without one
        QString soggetto;     // of the save question when the pane is unbound
    };
    const Documento &documento(const Pannello *pannello) const;

    void mostraFile(const QString &percorso); // the caption for a file, or for none
    void impostaMessaggio(const QString &testo);
    std::uint8_t salvaCome(const Documento &documento);
    // Writes the pane to its bound file; true when its encoding had to become UTF-8.
    bool scriviPannello(const Documento &documento);
    void salvaPannello(const Documento &documento); // asks where if needed, then writes
    Risposta dueDomande(const QString &finale);
    bool preparaApertura(); // the open command's questions and reset; false: cancelled
    void carica(const QString &percorso);

    // Before writing over a bound file: whether it changed since this program last read
    // or wrote it, as far as its size and time tell (DocumentiDisco.cpp).
    using Impronta = std::pair<qint64, qint64>; // size, and mtime in ns
    static std::optional<Impronta> improntaDi(const QString &percorso);
    void ricordaImpronta(const QString &percorso);
    bool cambiatoSulDisco(const QString &percorso) const;
    // The bound files are watched, and a change another program makes to one is told on
    // the message line as it happens, not only at the next save.
    void sorveglia();
    void fileCambiato(const QString &percorso);

    // Recovery copies (DocumentiRecupero.cpp). `sostituite` are a crashed run's copies,
    // restored into the pane, to remove once its own copy is whole.
    void copiaPannello(std::size_t i, const QStringList &sostituite = {});
    void copiaPannelli(); // the panes changed since their last copy

    Dialoghi &m_dialoghi;
    Finestra m_finestra;
    std::unique_ptr<recupero::Istanza> m_istanza;
    QTimer m_attesaCopie;
    std::array<bool, 2> m_daCopiare{}; // text pane, Morse pane
    std::map<QString, Impronta> m_impronte; // by path
    std::map<QString, Impronta> m_segnalate; // the change last told of, by path
    QFileSystemWatcher m_sorvegliante;
    std::array<Documento, 2> m_documenti; // text pane, Morse pane
    FileRecenti m_recenti;
};

} // namespace puntilinea
