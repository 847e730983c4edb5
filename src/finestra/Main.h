// The main window and every command of its menu and toolbar.
//
// How the pieces meet: the window owns the engine state (`m_motore`) and the two panes.
// A translate command reads the source pane as Windows-1252 bytes, hands them to the
// engine with the progress bar as its progress position, and sets the result into the
// target pane. The document commands bind each pane to one file (`FileTesto`,
// `FileMorse`), remember the encoding of that file (`CodificaTesto`, `CodificaMorse`),
// and go through the `Dialoghi` interface for every question, box and file dialog. A command that meets
// an error (`ErroreComando`) ends there; `eseguiComando` shows the error box.
//
// The sound commands hand the Morse to the `UscitaAudio` interface as a device it pulls
// from (`SorgenteSuono`), and follow what it has played with a second reader of the
// same Morse, marking the group being heard in the Morse pane.
//
// The definitions are split by concern: Main.cpp (construction, the command runner, the
// reset, the change handlers, the information windows), Vista.cpp (controls, menu,
// layout and the view commands), Traduzioni.cpp (the translate commands),
// Documenti.cpp (saving, opening, closing, leaving) and Ascolto.cpp (the "Suono" menu:
// playing, stopping, the WAV export and the sound settings).
#pragma once

#include "piattaforma/Audio.h"
#include "engine/Codifica.h"
#include "finestra/Controlli.h"
#include "piattaforma/Dialoghi.h"
#include "piattaforma/FileRecenti.h"
#include "engine/Motore.h"
#include "finestra/Pannello.h"
#include "piattaforma/ScritturaFile.h"
#include "engine/Suono.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class QTimer;
class TCodiceForm;
class TFormAbout;
class TFormVespo;

class TFormMain : public QMainWindow {
    Q_OBJECT

public:
    TFormMain(Dialoghi &dialoghi, UscitaAudio &audio, QWidget *parent = nullptr);
    ~TFormMain() override;

    // The picture windows the "Info" commands and the info button show. They are created
    // after the main window, as their parent; until they are given, those commands do
    // nothing.
    struct Finestre {
        TFormVespo *vespo = nullptr;
        TFormAbout *about = nullptr;
        TCodiceForm *codice = nullptr;
    };
    void impostaFinestre(const Finestre &finestre);

    // Controls, by the names the window's layout gives them.
    QFrame *PanelRiga = nullptr;
    QWidget *Toolbar = nullptr;
    QFrame *PanelTesti = nullptr;
    Pannello *MemoTesto = nullptr;
    Divisore *Splitter1 = nullptr;
    Pannello *MemoMorse = nullptr;
    QFrame *PanelFont = nullptr;
    BarraStato *StatusBar1 = nullptr;
    BarraProgresso *ProgressBar1 = nullptr;

    QPushButton *BitBtnApri = nullptr;
    QPushButton *BitBtnSalva = nullptr;
    QPushButton *BitBtnChiudi = nullptr;
    QPushButton *BitBtnTestoMorse = nullptr;
    QPushButton *BitBtnMorseTesto = nullptr;
    QPushButton *BitBtnCancella = nullptr;
    QPushButton *BitBtnVespo = nullptr;
    QPushButton *BitBtnSuono = nullptr;

    QLabel *LabelTesto = nullptr;
    QLabel *LabelFontTesto = nullptr;
    QSpinBox *SpinEdit1 = nullptr;
    QLabel *LabelMorse = nullptr;
    QLabel *LabelFontMorse = nullptr;
    QSpinBox *SpinEdit2 = nullptr;

    QMenu *File1 = nullptr;
    QAction *Apri1 = nullptr;
    QAction *Salva1 = nullptr;
    QMenu *Sal1 = nullptr;
    QAction *SalvaTesto1 = nullptr;
    QAction *SalvaMorse1 = nullptr;
    QAction *SalvaTutto1 = nullptr;
    QAction *Chiudi1 = nullptr;
    QMenu *FileRecenti1 = nullptr;
    QAction *Esci1 = nullptr;
    QMenu *Modifica1 = nullptr;
    QAction *TraduciinMorse1 = nullptr;
    QAction *TraduciinTesto1 = nullptr;
    QMenu *Visualizza1 = nullptr;
    QAction *Toolbar1 = nullptr;
    QAction *SoloTesto1 = nullptr;
    QAction *SoloMorse1 = nullptr;
    QAction *TestoeMorse1 = nullptr;
    QMenu *Suono1 = nullptr;
    QAction *AscoltaMorse1 = nullptr;
    QAction *Ferma1 = nullptr;
    QAction *EsportaWav1 = nullptr;
    QAction *ImpostazioniSuono1 = nullptr;
    QMenu *Info1 = nullptr;
    QAction *Morse1 = nullptr;
    QAction *Puntilinea2 = nullptr;

    DialogoFile SaveDialog1;
    DialogoFile SaveDialog2;
    DialogoFile OpenDialog1;
    DialogoFile SaveDialog3; // the WAV export

    // The file bound to each pane; empty: unbound.
    QString FileTesto;
    QString FileMorse;
    // The encoding of the file each pane's text came from or was last written to; a
    // pane's own text, never saved, is Windows-1252 until the code page cannot hold it.
    puntilinea::Codifica CodificaTesto = puntilinea::Codifica::Windows1252;
    puntilinea::Codifica CodificaMorse = puntilinea::Codifica::Windows1252;

    // How a save replaces a file (ScritturaFile.h). Tests put scrittura::sulPosto here to
    // reach the write in place that only a folder the user may not write leads to.
    std::function<scrittura::Risultato(const QString &, QByteArrayView)> sostituisciFile = scrittura::sostituisci;
    // The file system the WAV export writes through; tests put a failing one here.
    puntilinea::SistemaFile *sistemaFile = &puntilinea::SistemaFile::reale();

    const puntilinea::Motore &motore() const { return m_motore; }

    // Path helpers of the document commands.
    static QString NomeFile(const QString &percorso);
    static QString PercorsoBreve(const QString &percorso);

    // Start-up and reset.
    void FormCreate();
    void Inizializza();
    void BitBtnCancellaClick();
    void MemoTestoChange();
    void MemoMorseChange();

    // View commands.
    void Toolbar1Click();
    void SoloTesto1Click();
    void SoloMorse1Click();
    void TestoeMorse1Click();
    void SpinEdit1Change();
    void SpinEdit2Change();

    // Translate commands.
    void TraduciTesto();
    void Traducimorse();
    void BitBtnTestoMorseClick();
    void BitBtnMorseTestoClick();

    // Saving. SalvaTesto and Salvamorse give DaScrivere when their pane is to be written
    // to its bound file, NienteDaScrivere otherwise.
    static constexpr std::uint8_t NienteDaScrivere = 0;
    static constexpr std::uint8_t DaScrivere = 1;
    std::uint8_t SalvaTesto();
    std::uint8_t Salvamorse();
    Risposta ChiediSalvataggio(Pannello *pannello, const QString &finale);
    void Salva1Click();
    void BitBtnSalvaClick();
    void SalvaTesto1Click();
    void SalvaMorse1Click();
    void SalvaTutto1Click();

    // Opening, closing and leaving.
    void Apri();
    // Opens a file named outside the open dialog (the command line, a drop, the recent
    // files) through the open command's questions and rules.
    void ApriFile(const QString &percorso);
    void Chiudi();
    Risposta Esci();
    void Apri1Click();
    void BitBtnApriClick();
    void Chiudi1Click();
    void BitBtnChiudiClick();
    void Esci1Click();
    void FormCloseQuery(bool &CanClose);
    // The desktop session is ending: true when the program may end with it.
    bool FineSessione();

    // Sound. "Ascolta Morse" plays the selection of the Morse pane, or the pane from the
    // cursor (from the start when the cursor is at the end), or, when the Morse pane is
    // empty, the Morse of the text pane, translated without changing either pane.
    void AscoltaMorse1Click();
    void Ferma1Click();
    void EsportaWav1Click();
    void ImpostazioniSuono1Click();
    void BitBtnSuonoClick();
    bool inAscolto() const { return m_ascolto != nullptr; }
    // Marks the group being heard in the Morse pane and moves the progress bar; runs on
    // a timer while a sound plays.
    void seguiAscolto();
    const puntilinea::ImpostazioniSuono &impostazioniSuono() const { return m_impostazioniSuono; }

    // Information windows.
    void BitBtnVespoClick();
    void Morse1Click();
    void Puntilinea2Click();

    // Places the window in the centre of the screen, frame included.
    void centra();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    // What the two panes' document flows differ in; one entry per pane, built once.
    struct Documento {
        Pannello *pannello;
        QString *file;
        puntilinea::Codifica *codifica;
        DialogoFile *dialogo; // its save dialog
        QString titolo;       // of its save dialog
        QString filtro;       // of its save dialog
        QString estensione;   // added to a name typed without one
        QString soggetto;     // of the save question when the pane is unbound
    };
    const Documento &documento(const Pannello *pannello) const;

    // What the two translate commands differ in.
    struct Direzione {
        Pannello *sorgente;
        Pannello *destinazione;
        QString finaleDomanda;
        QString inCorso;
        QString completata;
        std::function<void()> normalizza; // sets the count, builds Aggiustato
        std::function<void()> traduci;    // builds Tradotto
        std::function<std::int32_t()> lunghezza;
    };
    void traduci(const Direzione &direzione);

    // Runs one command the way every menu item and button runs: an error that ends it
    // is shown in the error box.
    void eseguiComando(const std::function<void()> &comando);
    void collega(QAction *voce, void (TFormMain::*gestore)());
    void collega(QPushButton *bottone, void (TFormMain::*gestore)());

    // Controls, menu and layout.
    static QFont fontPannello(int punti);
    void creaControlli();
    void creaMenu();
    void creaDocumenti();
    void disponi();
    void impostaLarghezzaTesto(int larghezza);
    void applicaModo(QAction *voce, int larghezza);
    void applicaColori();

    void impostaMessaggio(const QString &testo);
    void impostaTitolo(const QString &testo);

    // Documents.
    void mostraFile(const QString &percorso); // the caption for a file, or for none
    void slegaTutto();                        // both panes unbound, the caption without a file
    std::uint8_t salvaCome(const Documento &documento);
    // Writes the pane to its bound file; true when its encoding had to become UTF-8.
    bool scriviPannello(const Documento &documento);
    void salvaPannello(const Documento &documento); // asks where if needed, then writes
    Risposta dueDomande(const QString &finale);
    bool preparaApertura(); // the open command's questions and reset; false: cancelled
    void carica(const QString &percorso);
    void ricorda(const QString &percorso); // puts a file first among the recent ones
    void aggiornaRecenti();
    bool chiusuraConcessa();

    // Sound.
    struct Ascolto;
    // Ascolto is complete only in Ascolto.cpp, where this is defined.
    struct EliminaAscolto {
        void operator()(Ascolto *ascolto) const;
    };
    void creaSuono();
    void aggiornaSuono(); // the commands' states and the button's tooltip
    std::string morseDelTesto() const;
    void fermaAscolto();   // stops at once, the mark cleared
    void fineAscolto();    // the sound has been heard to its end

    Dialoghi &m_dialoghi;
    UscitaAudio &m_audio;
    puntilinea::Motore m_motore;
    std::array<Documento, 2> m_documenti; // text pane, Morse pane
    FileRecenti m_recenti;
    QPointer<TFormVespo> m_vespo;
    QPointer<TFormAbout> m_about;
    QPointer<TCodiceForm> m_codice;
    int m_larghezzaTesto = 0;
    bool m_uscitaConcessa = false;
    bool m_cornicePresa = false; // the window has been centred with its real frame
    puntilinea::ImpostazioniSuono m_impostazioniSuono;
    std::unique_ptr<Ascolto, EliminaAscolto> m_ascolto; // the sound playing, if any
    QTimer *m_orologioAscolto = nullptr;
};
