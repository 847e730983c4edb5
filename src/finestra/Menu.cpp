// The main window's menu and toolbar, each item and button wired to its handler, and
// the menus that change while the program runs: the recent files and the sound.
#include "finestra/Main.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>

void TFormMain::collega(QAction *voce, void (TFormMain::*gestore)())
{
    connect(voce, &QAction::triggered, this, [this, voce, gestore](bool spunta) {
        // A checkable item toggles itself before it reports the click; here check marks
        // change only where the commands set them, so that toggle is undone first.
        if (voce->isCheckable())
            voce->setChecked(!spunta);
        eseguiComando([this, gestore] { (this->*gestore)(); });
    });
}

void TFormMain::collega(QPushButton *bottone, void (TFormMain::*gestore)())
{
    connect(bottone, &QPushButton::clicked, this, [this, gestore] {
        eseguiComando([this, gestore] { (this->*gestore)(); });
    });
}

void TFormMain::creaMenu()
{
    QMenuBar *MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    auto menu = [](QWidget *genitore, const char *nome, const QString &testo) {
        auto *m = new QMenu(testo, genitore);
        m->setObjectName(QLatin1String(nome));
        return m;
    };
    auto voce = [this](QMenu *m, const char *nome, const QString &testo, void (TFormMain::*gestore)()) {
        QAction *a = m->addAction(testo);
        a->setObjectName(QLatin1String(nome));
        collega(a, gestore);
        return a;
    };
    auto separatore = [](QMenu *m, const char *nome) { m->addSeparator()->setObjectName(QLatin1String(nome)); };

    // The texts carry their mnemonics ("&File" opens with Alt+F); the menus show them
    // underlined, not as characters.
    File1 = menu(MainMenu1, "File1", tr("&File"));
    Apri1 = voce(File1, "Apri1", tr("&Apri"), &TFormMain::Apri1Click);
    Salva1 = voce(File1, "Salva1", tr("&Salva"), &TFormMain::Salva1Click);
    Sal1 = menu(File1, "Sal1", tr("Salva &come..."));
    SalvaTesto1 = voce(Sal1, "SalvaTesto1", tr("Salva &Testo"), &TFormMain::SalvaTesto1Click);
    SalvaMorse1 = voce(Sal1, "SalvaMorse1", tr("Salva &Morse"), &TFormMain::SalvaMorse1Click);
    SalvaTutto1 = voce(Sal1, "SalvaTutto1", tr("Salva T&utto"), &TFormMain::SalvaTutto1Click);
    File1->addMenu(Sal1);
    Chiudi1 = voce(File1, "Chiudi1", tr("&Chiudi"), &TFormMain::Chiudi1Click);
    FileRecenti1 = menu(File1, "FileRecenti1", tr("File &recenti"));
    File1->addMenu(FileRecenti1);
    connect(FileRecenti1, &QMenu::aboutToShow, this, &TFormMain::aggiornaRecenti);
    separatore(File1, "N1");
    Esci1 = voce(File1, "Esci1", tr("&Esci"), &TFormMain::Esci1Click);

    Modifica1 = menu(MainMenu1, "Modifica1", tr("&Modifica"));
    TraduciinMorse1 = voce(Modifica1, "TraduciinMorse1", tr("Traduci in &Morse"), &TFormMain::TraduciTesto);
    TraduciinTesto1 = voce(Modifica1, "TraduciinTesto1", tr("Traduci in &Testo"), &TFormMain::Traducimorse);

    Visualizza1 = menu(MainMenu1, "Visualizza1", tr("&Visualizza"));
    Toolbar1 = voce(Visualizza1, "Toolbar1", tr("Tool&Bar"), &TFormMain::Toolbar1Click);
    separatore(Visualizza1, "N2");
    SoloTesto1 = voce(Visualizza1, "SoloTesto1", tr("Solo &Testo"), &TFormMain::SoloTesto1Click);
    SoloMorse1 = voce(Visualizza1, "SoloMorse1", tr("Solo &Morse"), &TFormMain::SoloMorse1Click);
    TestoeMorse1 = voce(Visualizza1, "TestoeMorse1", tr("Testo &e Morse"), &TFormMain::TestoeMorse1Click);
    separatore(Visualizza1, "N5");
    TraduzioneAutomatica1 = voce(Visualizza1, "TraduzioneAutomatica1", tr("Traduzione &automatica"),
                                 &TFormMain::TraduzioneAutomatica1Click);
    connect(&m_automatica, &puntilinea::TraduzioneAutomatica::spenta, this,
            [this] { TraduzioneAutomatica1->setChecked(false); });
    for (QAction *a : {Toolbar1, SoloTesto1, SoloMorse1, TestoeMorse1, TraduzioneAutomatica1})
        a->setCheckable(true);
    Toolbar1->setChecked(true);
    TestoeMorse1->setChecked(true);

    Suono1 = menu(MainMenu1, "Suono1", tr("&Suono"));
    AscoltaMorse1 = voce(Suono1, "AscoltaMorse1", tr("&Ascolta Morse"), &TFormMain::AscoltaMorse1Click);
    Ferma1 = voce(Suono1, "Ferma1", tr("&Ferma"), &TFormMain::Ferma1Click);
    TrascriviAudio1 = voce(Suono1, "TrascriviAudio1", tr("&Trascrivi audio..."), &TFormMain::TrascriviAudio1Click);
    AscoltaMicrofono1 = voce(Suono1, "AscoltaMicrofono1", tr("Ascolta il &microfono"), &TFormMain::AscoltaMicrofono1Click);
    separatore(Suono1, "N4");
    EsportaWav1 = voce(Suono1, "EsportaWav1", tr("&Esporta WAV..."), &TFormMain::EsportaWav1Click);
    ImpostazioniSuono1 = voce(Suono1, "ImpostazioniSuono1", tr("&Impostazioni suono..."),
                              &TFormMain::ImpostazioniSuono1Click);
    // A disabled "Ascolta Morse" says why in its tooltip.
    Suono1->setToolTipsVisible(true);
    // An output that appears or goes while the program runs shows when the menu opens.
    connect(Suono1, &QMenu::aboutToShow, this, &TFormMain::aggiornaSuono);
    connect(&m_ascolto, &puntilinea::Ascolto::statoCambiato, this, &TFormMain::aggiornaSuono);
    connect(&m_trascrizione, &puntilinea::Trascrizione::statoCambiato, this, &TFormMain::aggiornaSuono);
    // Esc stops a transcription, as "Ferma" does; only while one runs, so the key is the
    // panes' and the dialogs' otherwise.
    m_fermaTrascrizione = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_fermaTrascrizione->setObjectName(QStringLiteral("FermaTrascrizione"));
    m_fermaTrascrizione->setEnabled(false);
    connect(m_fermaTrascrizione, &QShortcut::activated, this, [this] { eseguiComando([this] { m_trascrizione.interrompi(); }); });

    Info1 = menu(MainMenu1, "Info1", tr("&Info"));
    Morse1 = voce(Info1, "Morse1", tr("&Codice Morse"), &TFormMain::Morse1Click);
    separatore(Info1, "N3");
    Puntilinea2 = voce(Info1, "Puntilinea2", tr("&About Puntilinea 2.1"), &TFormMain::Puntilinea2Click);

    // None of these is an editing key of the panes, so everything a pane takes from the
    // keyboard still reaches it.
    // Written out rather than taken from the platform's standard keys, which differ
    // between desktops and leave "Esci" without one on some.
    Apri1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    Salva1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Chiudi1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    Esci1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    TraduciinMorse1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    TraduciinTesto1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    BitBtnCancella->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete));

    for (QMenu *m : {File1, Modifica1, Visualizza1, Suono1, Info1})
        MainMenu1->addMenu(m);

    collega(BitBtnApri, &TFormMain::BitBtnApriClick);
    collega(BitBtnSalva, &TFormMain::BitBtnSalvaClick);
    collega(BitBtnChiudi, &TFormMain::BitBtnChiudiClick);
    collega(BitBtnTestoMorse, &TFormMain::BitBtnTestoMorseClick);
    collega(BitBtnMorseTesto, &TFormMain::BitBtnMorseTestoClick);
    collega(BitBtnCancella, &TFormMain::BitBtnCancellaClick);
    collega(BitBtnVespo, &TFormMain::BitBtnVespoClick);
    collega(BitBtnSuono, &TFormMain::BitBtnSuonoClick);
    aggiornaSuono();
}

void TFormMain::Ferma1Click()
{
    if (m_trascrizione.inCorso())
        m_trascrizione.interrompi();
    else
        m_ascolto.interrompi();
}

// A transcription replaces what plays.
void TFormMain::TrascriviAudio1Click()
{
    m_ascolto.ferma();
    m_trascrizione.trascriviFile();
}

void TFormMain::AscoltaMicrofono1Click()
{
    m_ascolto.ferma();
    m_trascrizione.ascoltaMicrofono();
}

void TFormMain::aggiornaRecenti()
{
    FileRecenti1->clear();
    const QStringList elenco = m_documenti.recenti();
    if (elenco.isEmpty()) {
        FileRecenti1->addAction(tr("Nessun file recente"))->setEnabled(false);
        return;
    }
    for (qsizetype i = 0; i < elenco.size(); ++i) {
        const QString percorso = elenco[i];
        // "&&" shows a '&' of the path as itself rather than as a mnemonic.
        QAction *voce = FileRecenti1->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(
            QString(PercorsoBreve(percorso)).replace(u'&', QLatin1String("&&"))));
        voce->setToolTip(percorso);
        connect(voce, &QAction::triggered, this,
                [this, percorso] { eseguiComando([&] { m_documenti.apriRecente(percorso); }); });
    }
}

void TFormMain::aggiornaSuono()
{
    const QString assente = m_ascolto.assente();
    AscoltaMorse1->setEnabled(assente.isEmpty());
    const QString ascolta = tr("Ascolta Morse");
    AscoltaMorse1->setToolTip(assente.isEmpty() ? ascolta : tr("%1: %2").arg(ascolta, assente));
    Ferma1->setEnabled(inAscolto() || inTrascrizione());
    m_fermaTrascrizione->setEnabled(inTrascrizione());
    const QString microfono = m_trascrizione.microfonoAssente();
    AscoltaMicrofono1->setEnabled(microfono.isEmpty());
    const QString ascoltaMicrofono = tr("Ascolta il microfono");
    AscoltaMicrofono1->setToolTip(microfono.isEmpty() ? ascoltaMicrofono : tr("%1: %2").arg(ascoltaMicrofono, microfono));
    BitBtnSuono->setEnabled(assente.isEmpty());
    const QString suggerimento = inAscolto() ? tr("Ferma") : AscoltaMorse1->toolTip();
    BitBtnSuono->setToolTip(suggerimento);
    BitBtnSuono->setAccessibleName(suggerimento);
}
