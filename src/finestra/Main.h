// The main window: its controls and menu, and the commands they run.
//
// The window is a shell over its controllers, each owning its state: the documents
// (Documenti: each pane bound to one file, saving, opening, closing, leaving), the
// translations (Traduzioni: the engine, both directions), live translation
// (TraduzioneAutomatica: each edit of one pane into the other) and the sound (Ascolto:
// playing, the WAV export, the sound settings); the handlers of those commands below
// are one-line calls into them. The window itself keeps its layout, the view commands,
// the reset and the information windows. The controllers meet in the open: a translation asks the documents whether to
// save the pane it replaces, the open and close commands run the window's reset, and
// a change to either pane, or closing the window, stops the sound.
//
// Every question, box and file dialog goes through the `Dialoghi` interface, the sound
// card through `UscitaAudio`. A command that meets an error (`ErroreComando`) ends
// there; `eseguiComando` shows the error box.
//
// The definitions: Main.cpp (construction, the command runner, the reset, the change
// handlers, closing, the information windows), Vista.cpp (controls and layout, the view
// commands), Menu.cpp (the menu and the toolbar wired to the handlers).
#pragma once

#include "finestra/Ascolto.h"
#include "finestra/Controlli.h"
#include "finestra/Documenti.h"
#include "finestra/Pannello.h"
#include "finestra/Traduzioni.h"
#include "finestra/TraduzioneAutomatica.h"
#include "finestra/Trascrizione.h"
#include "piattaforma/Audio.h"
#include "piattaforma/Dialoghi.h"
#include "piattaforma/Ingresso.h"

#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QShortcut;
class QSpinBox;
class TCodiceForm;
class TFormAbout;
class TFormVespo;

class TFormMain : public QMainWindow {
    Q_OBJECT

public:
    // What the window is built from, by the short names its commands use.
    using BarraProgresso = puntilinea::BarraProgresso;
    using BarraStato = puntilinea::BarraStato;
    using DialogoFile = puntilinea::DialogoFile;
    using Dialoghi = puntilinea::Dialoghi;
    using Divisore = puntilinea::Divisore;
    using Pannello = puntilinea::Pannello;
    using Risposta = puntilinea::Risposta;
    using UscitaAudio = puntilinea::UscitaAudio;
    using IngressoAudio = puntilinea::IngressoAudio;

    TFormMain(Dialoghi &dialoghi, UscitaAudio &audio, IngressoAudio &ingresso, QWidget *parent = nullptr);
    // Without an input: "Ascolta il microfono" stays disabled.
    TFormMain(Dialoghi &dialoghi, UscitaAudio &audio, QWidget *parent = nullptr);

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
    QAction *TraduzioneAutomatica1 = nullptr;
    QMenu *Suono1 = nullptr;
    QAction *AscoltaMorse1 = nullptr;
    QAction *Ferma1 = nullptr;
    QAction *TrascriviAudio1 = nullptr;
    QAction *AscoltaMicrofono1 = nullptr;
    QAction *EsportaWav1 = nullptr;
    QAction *ImpostazioniSuono1 = nullptr;
    QMenu *Info1 = nullptr;
    QAction *Morse1 = nullptr;
    QAction *Puntilinea2 = nullptr;

    DialogoFile SaveDialog1;
    DialogoFile SaveDialog2;
    DialogoFile OpenDialog1;
    DialogoFile SaveDialog3; // the WAV export
    DialogoFile OpenDialog2; // the audio to transcribe

private:
    // After the controls and dialogs they take, before the names below that refer into
    // them.
    Dialoghi &m_dialoghi;
    puntilinea::Documenti m_documenti;
    puntilinea::Traduzioni m_traduzioni;
    puntilinea::TraduzioneAutomatica m_automatica;
    puntilinea::Ascolto m_ascolto;
    puntilinea::Trascrizione m_trascrizione;

public:
    // The documents' state, under the names the window's commands know it by.
    QString &FileTesto;
    QString &FileMorse;
    puntilinea::Codifica &CodificaTesto;
    puntilinea::Codifica &CodificaMorse;
    std::function<puntilinea::scrittura::Risultato(const QString &, QByteArrayView)> &sostituisciFile;
    // The file system the WAV export writes through; tests put a failing one here.
    puntilinea::SistemaFile *&sistemaFile;

    // Offers back the texts a run that crashed left in its recovery copies.
    void offriRecupero() { m_documenti.offriRecupero(); }
    puntilinea::recupero::Istanza &istanzaRecupero() { return m_documenti.istanza(); }

    const puntilinea::Motore &motore() const { return m_traduzioni.motore(); }

    // Path helpers of the document commands.
    static QString NomeFile(const QString &percorso) { return puntilinea::Documenti::NomeFile(percorso); }
    static QString PercorsoBreve(const QString &percorso) { return puntilinea::Documenti::PercorsoBreve(percorso); }

    // Start-up and reset.
    void FormCreate();
    void Inizializza();
    void BitBtnCancellaClick();
    void MemoTestoChange()
    {
        pannelloCambiato();
        m_automatica.dopoCambiamento(*MemoTesto);
    }
    void MemoMorseChange()
    {
        pannelloCambiato();
        m_automatica.dopoCambiamento(*MemoMorse);
    }

    // View commands.
    void Toolbar1Click();
    void SoloTesto1Click();
    void SoloMorse1Click();
    void TestoeMorse1Click();
    // Live translation on or off, kept for the next session.
    void TraduzioneAutomatica1Click();
    bool traduzioneAutomatica() const { return m_automatica.accesa(); }
    void SpinEdit1Change();
    void SpinEdit2Change();

    // Translate commands.
    void TraduciTesto() { m_traduzioni.TraduciTesto(); }
    void Traducimorse() { m_traduzioni.Traducimorse(); }
    void BitBtnTestoMorseClick() { m_traduzioni.TraduciTesto(); }
    void BitBtnMorseTestoClick() { m_traduzioni.Traducimorse(); }

    // Saving. SalvaTesto and Salvamorse give DaScrivere when their pane is to be written
    // to its bound file, NienteDaScrivere otherwise.
    static constexpr std::uint8_t NienteDaScrivere = puntilinea::Documenti::NienteDaScrivere;
    static constexpr std::uint8_t DaScrivere = puntilinea::Documenti::DaScrivere;
    std::uint8_t SalvaTesto() { return m_documenti.SalvaTesto(); }
    std::uint8_t Salvamorse() { return m_documenti.Salvamorse(); }
    Risposta ChiediSalvataggio(Pannello *pannello, const QString &finale)
    {
        return m_documenti.ChiediSalvataggio(pannello, finale);
    }
    void Salva1Click() { m_documenti.salva(); }
    void BitBtnSalvaClick() { m_documenti.salva(); }
    void SalvaTesto1Click() { m_documenti.salvaTestoCome(); }
    void SalvaMorse1Click() { m_documenti.salvaMorseCome(); }
    void SalvaTutto1Click() { m_documenti.salvaTuttoCome(); }

    // Opening, closing and leaving.
    void Apri() { m_documenti.Apri(); }
    // Opens a file named outside the open dialog (the command line, a drop, the recent
    // files) through the open command's questions and rules.
    void ApriFile(const QString &percorso);
    void Chiudi() { m_documenti.Chiudi(); }
    Risposta Esci() { return m_documenti.Esci(); }
    void Apri1Click() { m_documenti.Apri(); }
    void BitBtnApriClick() { m_documenti.Apri(); }
    void Chiudi1Click() { m_documenti.Chiudi(); }
    void BitBtnChiudiClick() { m_documenti.Chiudi(); }
    void Esci1Click() { close(); }
    void FormCloseQuery(bool &CanClose) { CanClose = Esci() != Risposta::Annulla; }
    // The desktop session is ending: true when the program may end with it.
    bool FineSessione();

    // Sound.
    void AscoltaMorse1Click() { m_ascolto.ascolta(); }
    void Ferma1Click();
    void TrascriviAudio1Click();
    void AscoltaMicrofono1Click();
    bool inTrascrizione() const { return m_trascrizione.inCorso(); }
    void EsportaWav1Click() { m_ascolto.esportaWav(); }
    void ImpostazioniSuono1Click() { m_ascolto.cambiaImpostazioni(); }
    void BitBtnSuonoClick() { m_ascolto.alterna(); }
    bool inAscolto() const { return m_ascolto.inAscolto(); }
    void seguiAscolto() { m_ascolto.segui(); }
    const puntilinea::ImpostazioniSuono &impostazioniSuono() const { return m_ascolto.impostazioniSuono(); }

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
    // Runs one command the way every menu item and button runs: an error that ends it
    // is shown in the error box.
    void eseguiComando(const std::function<void()> &comando);
    void collega(QAction *voce, void (TFormMain::*gestore)());
    void collega(QPushButton *bottone, void (TFormMain::*gestore)());

    // Controls, menu and layout.
    static QFont fontPannello(int punti);
    void creaControlli();
    void creaMenu();
    void disponi();
    void impostaLarghezzaTesto(int larghezza);
    void applicaModo(QAction *voce, int larghezza);
    void applicaColori();
    void aggiornaRecenti();
    void aggiornaSuono(); // the sound commands' states and the button's tooltip
    void impostaMessaggio(const QString &testo);
    void pannelloCambiato();

    // The close query as every way of closing runs it.
    bool chiusuraConcessa();

    QPointer<TFormVespo> m_vespo;
    QPointer<TFormAbout> m_about;
    QPointer<TCodiceForm> m_codice;
    int m_larghezzaTesto = 0;
    bool m_uscitaConcessa = false;
    QShortcut *m_fermaTrascrizione = nullptr; // Esc, while a transcription runs
    bool m_cornicePresa = false; // the window has been centred with its real frame
};
