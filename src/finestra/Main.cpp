// The main window: its construction, the command runner, start-up and the reset, the
// change handlers, closing and the information windows.
#include "finestra/Main.h"

#include "finestre/About.h"
#include "finestre/Codice.h"
#include "finestra/Errore.h"
#include "finestre/Vespo.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QSpinBox>

#include <utility>

namespace {

// The font bar, status bar and panes as the reset lays them out.
namespace reset {
constexpr int larghezzaTesto = 350;
constexpr int sinistraLabelTesto = 100;
constexpr int sinistraLabelFontTesto = 245;
constexpr int sinistraSpinEdit1 = 300;
constexpr int sinistraLabelMorse = 450;
constexpr int sinistraLabelFontMorse = 595;
constexpr int sinistraSpinEdit2 = sinistraLabelMorse + 200;
constexpr int larghezzaMessaggio = 450;  // the status bar's first panel; the second takes the rest
constexpr int sinistraProgresso = 455;
constexpr int altoProgresso = 4;         // below the status bar's top
constexpr int accorciaProgresso = 20;    // narrower than the second panel
constexpr int altezzaProgresso = 16;
} // namespace reset

} // namespace

namespace {

// The input of every window built without one.
puntilinea::IngressoAudio &nessunIngresso()
{
    static puntilinea::IngressoAssente assente;
    return assente;
}

} // namespace

TFormMain::TFormMain(Dialoghi &dialoghi, UscitaAudio &audio, QWidget *parent)
    : TFormMain(dialoghi, audio, nessunIngresso(), parent)
{
}

TFormMain::TFormMain(Dialoghi &dialoghi, UscitaAudio &audio, IngressoAudio &ingresso, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    // The controllers take these four at once; creaControlli() puts them in place.
    , MemoTesto(new Pannello)
    , MemoMorse(new Pannello)
    , StatusBar1(new BarraStato)
    , ProgressBar1(new BarraProgresso)
    , m_dialoghi(dialoghi)
    , m_documenti(dialoghi, {*this, *MemoTesto, *MemoMorse, *StatusBar1, SaveDialog1, SaveDialog2, OpenDialog1,
                             [this] { Inizializza(); }})
    , m_traduzioni(dialoghi, m_documenti, {*MemoTesto, *MemoMorse, *StatusBar1, *ProgressBar1})
    , m_automatica(m_documenti, {*MemoTesto, *MemoMorse, *StatusBar1})
    , m_ascolto(dialoghi, audio, {*this, *MemoTesto, *MemoMorse, *StatusBar1, *ProgressBar1, SaveDialog3})
    , m_trascrizione(dialoghi, ingresso, {*this, *MemoMorse, *StatusBar1, *ProgressBar1, OpenDialog2, [this] {
                         // The Morse pane's question as opening a file asks it; the text pane stays.
                         if (m_documenti.ChiediSalvataggio(MemoMorse, QStringLiteral(" prima di aprire?")) == Risposta::Annulla)
                             return false;
                         m_documenti.slegaMorse();
                         return true;
                     }})
    , FileTesto(m_documenti.FileTesto)
    , FileMorse(m_documenti.FileMorse)
    , CodificaTesto(m_documenti.CodificaTesto)
    , CodificaMorse(m_documenti.CodificaMorse)
    , sostituisciFile(m_documenti.sostituisciFile)
    , sistemaFile(m_ascolto.sistemaFile)
{
    setObjectName(QStringLiteral("FormMain"));
    creaControlli();
    creaMenu();
    // The client area below the menu bar is fixed; the window takes its size from it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    FormCreate();
}

void TFormMain::eseguiComando(const std::function<void()> &comando)
{
    try {
        comando();
    } catch (const puntilinea::ErroreComando &errore) {
        QString testo = errore.testo();
        if (testo.isEmpty())
            return;
        // The box shows each error as a sentence: a text that does not already end in a
        // full stop, or in a character that sorts before it (a space, a quote, a bracket),
        // gets one.
        const auto frase = [](QString &riga) {
            if (!riga.isEmpty() && riga.back() > u'.')
                riga += u'.';
        };
        frase(testo);
        if (QString causa = errore.causa(); !causa.isEmpty()) {
            frase(causa);
            testo += u'\n' + causa;
        }
        m_dialoghi.errore(testo);
    }
}

void TFormMain::impostaMessaggio(const QString &testo)
{
    StatusBar1->impostaMessaggio(testo);
}

// --- Start-up and reset ---------------------------------------------------------------

void TFormMain::FormCreate()
{
    m_documenti.slegaTutto();
    // The panes start at no width; the reset gives the text pane its own.
    impostaLarghezzaTesto(0);
    Toolbar->setEnabled(true);
    PanelFont->setEnabled(true);
    StatusBar1->setEnabled(true);
    Inizializza();
    // Both panes are empty: nothing to ask about.
    if (puntilinea::TraduzioneAutomatica::impostata())
        TraduzioneAutomatica1->setChecked(m_automatica.accendi(false));
}

void TFormMain::Inizializza()
{
    m_trascrizione.ferma();
    m_traduzioni.azzera();
    MemoTesto->impostaTesto({});
    MemoMorse->impostaTesto({});
    SpinEdit1->setValue(8);
    SpinEdit2->setValue(8);
    // The Morse pane takes what the text pane and the splitter leave.
    impostaLarghezzaTesto(reset::larghezzaTesto);
    const std::pair<QWidget *, int> barraFont[] = {
        {LabelTesto, reset::sinistraLabelTesto},   {LabelFontTesto, reset::sinistraLabelFontTesto},
        {SpinEdit1, reset::sinistraSpinEdit1},     {LabelMorse, reset::sinistraLabelMorse},
        {LabelFontMorse, reset::sinistraLabelFontMorse}, {SpinEdit2, reset::sinistraSpinEdit2},
    };
    for (const auto &[controllo, sinistra] : barraFont)
        controllo->move(sinistra, controllo->y());
    MemoTesto->setFont(fontPannello(8));
    MemoMorse->setFont(fontPannello(8));
    StatusBar1->impostaLarghezzaPannello(0, reset::larghezzaMessaggio);
    StatusBar1->impostaLarghezzaPannello(1, StatusBar1->width() - StatusBar1->larghezzaPannello(0));
    impostaMessaggio({});
    ProgressBar1->setGeometry(reset::sinistraProgresso, StatusBar1->y() + reset::altoProgresso,
                              StatusBar1->larghezzaPannello(1) - reset::accorciaProgresso, reset::altezzaProgresso);
    ProgressBar1->setValue(0);
    ProgressBar1->setMaximum(100);
    SoloTesto1->setChecked(false);
    SoloMorse1->setChecked(false);
    TestoeMorse1->setChecked(true);
}

void TFormMain::BitBtnCancellaClick()
{
    // Emptied as an edit, so that Ctrl+Z in each pane brings back what it held; the
    // start-over then finds them empty already and leaves their history alone.
    MemoTesto->sostituisci(0, MemoTesto->lunghezza(), {});
    MemoMorse->sostituisci(0, MemoMorse->lunghezza(), {});
    Inizializza();
}

void TFormMain::pannelloCambiato()
{
    // The sound playing may be this pane's Morse.
    m_ascolto.ferma();
    impostaMessaggio({});
    // The answers an ending session gave were about the panes as they were.
    m_uscitaConcessa = false;
}

void TFormMain::ApriFile(const QString &percorso)
{
    eseguiComando([&] { m_documenti.apriFile(percorso); });
}

// --- Closing -------------------------------------------------------------------------------

// A save that fails while the close query's questions are answered ends the query before
// it answers, so the window stays open.
bool TFormMain::chiusuraConcessa()
{
    bool CanClose = false;
    eseguiComando([&] { FormCloseQuery(CanClose); });
    return CanClose;
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    // An ending session may already have run the close query; its answers hold for the
    // one close that ends it, and only while the panes are as they were answered about.
    const bool giaConcessa = std::exchange(m_uscitaConcessa, false);
    if (giaConcessa || chiusuraConcessa()) {
        m_ascolto.ferma();
        m_trascrizione.ferma();
        event->accept();
    } else {
        event->ignore();
    }
}

bool TFormMain::FineSessione()
{
    m_uscitaConcessa = chiusuraConcessa();
    return m_uscitaConcessa;
}

// --- Information windows ---------------------------------------------------------------

void TFormMain::impostaFinestre(const Finestre &finestre)
{
    m_vespo = finestre.vespo;
    m_about = finestre.about;
    m_codice = finestre.codice;
}

void TFormMain::BitBtnVespoClick()
{
    if (!m_vespo)
        return;
    // Visible, not necessarily uncovered: a window lying behind others is closed too.
    if (m_vespo->isVisible())
        m_vespo->close();
    else
        m_vespo->show();
}

void TFormMain::Morse1Click()
{
    // An open chart keeps the place the user dragged it to: it only comes forward.
    if (!m_codice)
        return;
    m_codice->show();
    m_codice->raise();
    m_codice->activateWindow();
}

void TFormMain::Puntilinea2Click()
{
    if (m_about)
        m_about->exec();
}
