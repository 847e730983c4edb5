// The main window: its controls and layout, the reset, and every command of its menu
// and toolbar (view, translate, save, open, close, leave).
#include "Main.h"

#include "About.h"
#include "Codice.h"
#include "Errore.h"
#include "Vespo.h"
#include "TestoPannello.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QSpinBox>
#include <QWindow>

#include <utility>

namespace {

// Fixed client area below the menu bar; every child is placed inside these 729×596 pixels.
constexpr int larghezzaClient = 729;
constexpr int altezzaClient = 596;
constexpr int altezzaRiga = 2;
constexpr int altezzaToolbar = 30;
constexpr int altezzaFont = 30;
constexpr int altezzaStato = 20;
constexpr int bordoTesti = 2;          // the bevel around the pane area
constexpr int larghezzaSplitter = 2;
constexpr int larghezzaTestiInterna = larghezzaClient - 2 * bordoTesti; // 725
constexpr int margineModi = 52;        // window width the pane modes leave to frame and bevels
const QString titolo = QStringLiteral("Puntilinea");
const QColor blu(0, 0, 128);

QFont fontFinestra()
{
    QFont font;
    // Listed families are tried in order, so the first one installed is used.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    return font;
}

QFont fontPannello(int punti)
{
    QFont font;
    font.setFamilies({QStringLiteral("Lucida Console"), QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::Monospace);
    // The panes hold Western text only; skipping the shaper lays a long Morse line out
    // noticeably faster.
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setPointSize(punti);
    return font;
}

QFont fontEtichetta()
{
    QFont font;
    font.setFamilies({QStringLiteral("Impact"), QStringLiteral("Nimbus Sans Narrow"), QStringLiteral("DejaVu Sans Condensed")});
    font.setPixelSize(21);
    font.setBold(true);
    return font;
}

void coloraTesto(QWidget *widget, QPalette::ColorRole ruolo)
{
    QPalette tavolozza = widget->palette();
    tavolozza.setColor(ruolo, blu);
    widget->setPalette(tavolozza);
}

// A sunken bevelled frame whose line width is spessore, used as the backdrop for a group of
// controls.
QFrame *pannelloIncassato(QWidget *genitore, const char *nome, int spessore)
{
    auto *pannello = new QFrame(genitore);
    pannello->setObjectName(QLatin1String(nome));
    pannello->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pannello->setLineWidth(spessore);
    return pannello;
}

} // namespace

TFormMain::TFormMain(Dialoghi &dialoghi, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_dialoghi(dialoghi)
{
    setObjectName(QStringLiteral("FormMain"));
    setFont(fontFinestra());
    setWindowIcon(QIcon(QStringLiteral(":/icone/finestra.png")));
    setMinimumSize(160, 31);
    // Controls come before the menu because creaMenu connects the toolbar buttons, which must
    // already exist. FormCreate comes last because the reset touches both the controls and the
    // menu's check marks.
    creaControlli();
    creaMenu();
    // The client area below the menu bar is fixed; the window takes its size from it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    FormCreate();
}

void TFormMain::creaControlli()
{
    auto *centrale = new QWidget(this);
    centrale->setFixedSize(larghezzaClient, altezzaClient);
    setCentralWidget(centrale);

    PanelRiga = pannelloIncassato(centrale, "PanelRiga", 1);

    Toolbar = new QWidget(centrale);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    // bottone is a reference to the member pointer, so the loop's assignment fills BitBtnApri and
    // the others.
    struct Bottone {
        QPushButton *&bottone;
        const char *nome;
        int sinistra;
        int larghezza;
        QString suggerimento;
        const char *glifo;
        QSize dimensioneGlifo;
    };
    const Bottone bottoni[] = {
        {BitBtnApri, "BitBtnApri", 5, 40, QStringLiteral("Apri"), "apri", {27, 20}},
        {BitBtnSalva, "BitBtnSalva", 47, 40, QStringLiteral("Salva"), "salva", {19, 19}},
        {BitBtnChiudi, "BitBtnChiudi", 89, 40, QStringLiteral("Chiudi"), "chiudi", {27, 20}},
        {BitBtnTestoMorse, "BitBtnTestoMorse", 140, 40, QStringLiteral("Traduci in Morse..."), "testomorse", {26, 20}},
        {BitBtnMorseTesto, "BitBtnMorseTesto", 182, 40, QStringLiteral("Traduci in Testo..."), "morsetesto", {26, 20}},
        {BitBtnCancella, "BitBtnCancella", 224, 40, QStringLiteral("Cancella tutto"), "cancella", {25, 21}},
        {BitBtnVespo, "BitBtnVespo", 275, 25, QStringLiteral("Vespo Info..."), "vespo", {15, 15}},
    };
    QWidget *precedente = nullptr;
    for (const Bottone &b : bottoni) {
        b.bottone = new QPushButton(Toolbar);
        b.bottone->setObjectName(QLatin1String(b.nome));
        // Top 2 and height 25 centre each button in the 30-pixel toolbar.
        b.bottone->setGeometry(b.sinistra, 2, b.larghezza, 25);
        b.bottone->setToolTip(b.suggerimento);
        b.bottone->setAccessibleName(b.suggerimento);
        b.bottone->setCursor(Qt::PointingHandCursor);
        // The glyph name picks the resource, e.g. "apri" gives ":/glifi/apri.png".
        b.bottone->setIcon(QIcon(QStringLiteral(":/glifi/%1.png").arg(QLatin1String(b.glifo))));
        b.bottone->setIconSize(b.dimensioneGlifo);
        b.bottone->setFocusPolicy(Qt::TabFocus);
        // Tab order follows the array, from Apri to Vespo.
        if (precedente)
            setTabOrder(precedente, b.bottone);
        precedente = b.bottone;
    }

    PanelTesti = pannelloIncassato(centrale, "PanelTesti", bordoTesti);
    MemoTesto = new Pannello(PanelTesti);
    MemoTesto->setObjectName(QStringLiteral("MemoTesto"));
    MemoTesto->setAccessibleName(QStringLiteral("Testo"));
    Splitter1 = new Divisore(PanelTesti);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    MemoMorse = new Pannello(PanelTesti);
    MemoMorse->setObjectName(QStringLiteral("MemoMorse"));
    MemoMorse->setAccessibleName(QStringLiteral("Morse"));
    for (Pannello *pannello : {MemoTesto, MemoMorse}) {
        pannello->setFont(fontPannello(8));
        coloraTesto(pannello, QPalette::Text);
    }
    setTabOrder(MemoTesto, MemoMorse);
    connect(MemoTesto, &Pannello::cambiato, this, &TFormMain::MemoTestoChange);
    connect(MemoMorse, &Pannello::cambiato, this, &TFormMain::MemoMorseChange);
    // The drag is clamped so the text pane stays between 0 and 723 pixels. From 350, a drag of
    // +500 stops at 723, leaving the Morse pane no width; a drag of −400 stops at 0.
    connect(Splitter1, &Divisore::trascinato, this, [this](int spostamento) {
        impostaLarghezzaTesto(qBound(0, m_larghezzaTesto + spostamento, larghezzaTestiInterna - larghezzaSplitter));
    });

    PanelFont = pannelloIncassato(centrale, "PanelFont", 1);
    auto etichetta = [this](const char *nome, const QString &testo, int alto, const QFont &font) {
        auto *label = new QLabel(testo, PanelFont);
        label->setObjectName(QLatin1String(nome));
        label->setFont(font);
        coloraTesto(label, QPalette::WindowText);
        label->move(0, alto);
        label->adjustSize();
        return label;
    };
    auto spin = [this](const char *nome, const QString &suggerimento) {
        auto *spinEdit = new QSpinBox(PanelFont);
        spinEdit->setObjectName(QLatin1String(nome));
        // Point sizes 8 to 40. The start value is set before any handler is connected, so creating
        // the spin boxes changes no font.
        spinEdit->setRange(8, 40);
        spinEdit->setSingleStep(1);
        spinEdit->setValue(8);
        spinEdit->setToolTip(suggerimento);
        spinEdit->setAccessibleName(suggerimento);
        spinEdit->setGeometry(0, 2, 40, 22);
        coloraTesto(spinEdit, QPalette::Text);
        return spinEdit;
    };
    LabelTesto = etichetta("LabelTesto", QStringLiteral("Testo"), 1, fontEtichetta());
    LabelFontTesto = etichetta("LabelFontTesto", QStringLiteral("Font Testo"), 7, fontFinestra());
    SpinEdit1 = spin("SpinEdit1", QStringLiteral("Dimensioni Carattere Testo"));
    LabelMorse = etichetta("LabelMorse", QStringLiteral("Morse"), 1, fontEtichetta());
    LabelFontMorse = etichetta("LabelFontMorse", QStringLiteral("Font Morse"), 7, fontFinestra());
    SpinEdit2 = spin("SpinEdit2", QStringLiteral("Dimensioni Carattere Morse"));
    setTabOrder(SpinEdit1, SpinEdit2);
    connect(SpinEdit1, &QSpinBox::valueChanged, this, &TFormMain::SpinEdit1Change);
    connect(SpinEdit2, &QSpinBox::valueChanged, this, &TFormMain::SpinEdit2Change);

    StatusBar1 = new BarraStato(centrale);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    // The layout stored with the window; the reset replaces these values before the
    // window is first shown.
    StatusBar1->impostaLarghezzaPannello(0, 444);
    StatusBar1->impostaLarghezzaPannello(1, 50);

    ProgressBar1 = new BarraProgresso(centrale);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setAccessibleName(QStringLiteral("Avanzamento"));
    ProgressBar1->setRange(0, 100);
    // The far-off vertical position is the stored one; Inizializza moves the bar onto the status
    // bar's second panel.
    ProgressBar1->setGeometry(464, 1029, 265, 16);
    // Kept on top of its siblings so it shows over the status bar it overlaps after the reset.
    ProgressBar1->raise();

    disponi();
}

void TFormMain::collega(QAction *voce, void (TFormMain::*gestore)())
{
    // voce and gestore are captured by value, so each action keeps its own handler.
    connect(voce, &QAction::triggered, this, [this, voce, gestore](bool spunta) {
        // A checkable item toggles itself before it reports the click; here check marks
        // change only where the commands set them, so that toggle is undone first.
        if (voce->isCheckable())
            voce->setChecked(!spunta);
        // Every command runs through eseguiComando, so an ErroreComando ends the command with an
        // error dialog instead of escaping the event loop.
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

    File1 = menu(MainMenu1, "File1", QStringLiteral("File"));
    Apri1 = voce(File1, "Apri1", QStringLiteral("Apri"), &TFormMain::Apri1Click);
    Salva1 = voce(File1, "Salva1", QStringLiteral("Salva"), &TFormMain::Salva1Click);
    Sal1 = menu(File1, "Sal1", QStringLiteral("Salva come..."));
    SalvaTesto1 = voce(Sal1, "SalvaTesto1", QStringLiteral("Salva Testo"), &TFormMain::SalvaTesto1Click);
    SalvaMorse1 = voce(Sal1, "SalvaMorse1", QStringLiteral("Salva Morse"), &TFormMain::SalvaMorse1Click);
    SalvaTutto1 = voce(Sal1, "SalvaTutto1", QStringLiteral("Salva Tutto"), &TFormMain::SalvaTutto1Click);
    // Added after Salva and before Chiudi, which places the submenu between them in the File menu.
    File1->addMenu(Sal1);
    Chiudi1 = voce(File1, "Chiudi1", QStringLiteral("Chiudi"), &TFormMain::Chiudi1Click);
    separatore(File1, "N1");
    Esci1 = voce(File1, "Esci1", QStringLiteral("Esci"), &TFormMain::Esci1Click);

    Modifica1 = menu(MainMenu1, "Modifica1", QStringLiteral("Modifica"));
    TraduciinMorse1 = voce(Modifica1, "TraduciinMorse1", QStringLiteral("Traduci in Morse"), &TFormMain::TraduciTesto);
    TraduciinTesto1 = voce(Modifica1, "TraduciinTesto1", QStringLiteral("Traduci in Testo"), &TFormMain::Traducimorse);

    Visualizza1 = menu(MainMenu1, "Visualizza1", QStringLiteral("Visualizza"));
    Toolbar1 = voce(Visualizza1, "Toolbar1", QStringLiteral("ToolBar"), &TFormMain::Toolbar1Click);
    separatore(Visualizza1, "N2");
    SoloTesto1 = voce(Visualizza1, "SoloTesto1", QStringLiteral("Solo Testo"), &TFormMain::SoloTesto1Click);
    SoloMorse1 = voce(Visualizza1, "SoloMorse1", QStringLiteral("Solo Morse"), &TFormMain::SoloMorse1Click);
    TestoeMorse1 = voce(Visualizza1, "TestoeMorse1", QStringLiteral("Testo e Morse"), &TFormMain::TestoeMorse1Click);
    // These marks show state. collega undoes Qt's own toggle, so only the handlers change them.
    for (QAction *a : {Toolbar1, SoloTesto1, SoloMorse1, TestoeMorse1})
        a->setCheckable(true);
    // Initial marks match the starting view: toolbar shown and both panes present.
    Toolbar1->setChecked(true);
    TestoeMorse1->setChecked(true);

    Info1 = menu(MainMenu1, "Info1", QStringLiteral("Info"));
    Morse1 = voce(Info1, "Morse1", QStringLiteral("Codice Morse"), &TFormMain::Morse1Click);
    separatore(Info1, "N3");
    Puntilinea2 = voce(Info1, "Puntilinea2", QStringLiteral("About Puntilinea 2.1"), &TFormMain::Puntilinea2Click);

    for (QMenu *m : {File1, Modifica1, Visualizza1, Info1})
        MainMenu1->addMenu(m);

    collega(BitBtnApri, &TFormMain::BitBtnApriClick);
    collega(BitBtnSalva, &TFormMain::BitBtnSalvaClick);
    collega(BitBtnChiudi, &TFormMain::BitBtnChiudiClick);
    collega(BitBtnTestoMorse, &TFormMain::BitBtnTestoMorseClick);
    collega(BitBtnMorseTesto, &TFormMain::BitBtnMorseTestoClick);
    collega(BitBtnCancella, &TFormMain::BitBtnCancellaClick);
    collega(BitBtnVespo, &TFormMain::BitBtnVespoClick);

    SaveDialog1 = {QStringLiteral("Salva il Testo come"), QStringLiteral("File di Testo|*.txt"), QStringLiteral(".txt"), {}, 1};
    SaveDialog2 = {QStringLiteral("Salva il testo Morse come"), QStringLiteral("File morse|*.mrs"), QStringLiteral(".mrs"), {}, 1};
    // The open dialog carries no title of its own and offers both file kinds.
    OpenDialog1 = {{}, QStringLiteral("File di testo|*.txt|File Morse|*.mrs"), {}, {}, 2};
}

// Lays the window's children out the way their alignments ask: line, toolbar (when
// shown) and pane area from the top, status bar and font bar from the bottom; in the
// pane area the text pane on the left at its width, the splitter, and the Morse pane
// filling the rest.
void TFormMain::disponi()
{
    int alto = 0;
    PanelRiga->setGeometry(0, alto, larghezzaClient, altezzaRiga);
    alto += altezzaRiga;
    // isHidden rather than isVisible, so the layout is right even before the window is first
    // shown, when every child counts as not visible.
    if (!Toolbar->isHidden()) {
        Toolbar->setGeometry(0, alto, larghezzaClient, altezzaToolbar);
        alto += altezzaToolbar;
    }
    const int altoStato = altezzaClient - altezzaStato;
    const int altoFont = altoStato - altezzaFont;
    // Example with the toolbar shown: panes start at 32, the status bar at 576 and the font bar at
    // 546, so the pane area is 514 high and the panes 510.
    StatusBar1->setGeometry(0, altoStato, larghezzaClient, altezzaStato);
    PanelFont->setGeometry(0, altoFont, larghezzaClient, altezzaFont);
    PanelTesti->setGeometry(0, alto, larghezzaClient, altoFont - alto);

    const int altezzaPannelli = PanelTesti->height() - 2 * bordoTesti;
    const int sinistraMorse = bordoTesti + m_larghezzaTesto + larghezzaSplitter;
    // With a width of 350: text pane at 2, 350 wide; splitter at 352; Morse pane at 354, 725 + 2 −
    // 354 = 373 wide, so the three fill the 725 inner pixels.
    MemoTesto->setGeometry(bordoTesti, bordoTesti, m_larghezzaTesto, altezzaPannelli);
    Splitter1->setGeometry(bordoTesti + m_larghezzaTesto, bordoTesti, larghezzaSplitter, altezzaPannelli);
    // qMax keeps the width from going negative if the text pane ever takes more than its share.
    MemoMorse->setGeometry(sinistraMorse, bordoTesti, qMax(0, larghezzaTestiInterna + bordoTesti - sinistraMorse),
                           altezzaPannelli);
}

void TFormMain::impostaLarghezzaTesto(int larghezza)
{
    m_larghezzaTesto = larghezza;
    // Every width change re-lays the pane area, so callers never call disponi themselves.
    disponi();
}

void TFormMain::centra()
{
    // Until a frame is known, frameGeometry is the bare window, which is why moveEvent centres
    // again later.
    const QRect schermo = QGuiApplication::primaryScreen()->geometry();
    const QSize esterno = frameGeometry().size();
    // A 729×640 outer window on a 1920×1080 screen goes to (595, 220).
    move(schermo.left() + (schermo.width() - esterno.width()) / 2,
         schermo.top() + (schermo.height() - esterno.height()) / 2);
}

void TFormMain::moveEvent(QMoveEvent *event)
{
    // A window manager frames the window only once it is shown, which moves it; with the
    // frame known the window is centred again, once, so the whole of it is in the centre.
    QMainWindow::moveEvent(event);
    // m_cornicePresa makes this happen once; later moves by the user are left alone.
    if (!m_cornicePresa && windowHandle() && !windowHandle()->frameMargins().isNull()) {
        m_cornicePresa = true;
        centra();
    }
}

void TFormMain::impostaTitolo(const QString &testo)
{
    // Qt reads "[*]" in a title as its modified-mark placeholder; doubled, it shows as
    // itself, so a file named with it is shown as named.
    QString titoloQt = testo;
    setWindowTitle(titoloQt.replace(QLatin1String("[*]"), QLatin1String("[*][*]")));
}

void TFormMain::impostaMessaggio(const QString &testo)
{
    StatusBar1->impostaTestoPannello(0, testo);
}

void TFormMain::eseguiComando(const std::function<void()> &comando)
{
    try {
        comando();
    } catch (const ErroreComando &errore) {
        QString testo = errore.testo();
        // A full stop is added only when the last character sorts above '.'. "Stream write error"
        // ends in 'r' and gains one; text ending in '.', '!' or ')' is left as is.
        if (!testo.isEmpty() && testo.back() > u'.')
            testo += u'.';
        // Steps of the command after the throw are skipped; the error dialog is all the user sees.
        m_dialoghi.errore(testo);
    }
}

// --- Start-up and reset ---------------------------------------------------------------

void TFormMain::FormCreate()
{
    // No pane is bound to a file at start, so the first save always asks for a name.
    FileTesto.clear();
    FileMorse.clear();
    impostaTitolo(titolo);
    // The panes start at no width; the reset gives the text pane its own.
    impostaLarghezzaTesto(0);
    Toolbar->setEnabled(true);
    PanelFont->setEnabled(true);
    StatusBar1->setEnabled(true);
    Inizializza();
}

void TFormMain::Inizializza()
{
    // The engine is cleared with the panes, so no earlier translation state survives a reset.
    m_motore.Azzera();
    MemoTesto->impostaTesto({});
    MemoMorse->impostaTesto({});
    // QSpinBox signals only on a change, so if the value is already 8 no handler runs. The fonts
    // are set directly below for that case.
    SpinEdit1->setValue(8);
    SpinEdit2->setValue(8);
    // The Morse pane takes what the text pane and the splitter leave.
    impostaLarghezzaTesto(350);
    LabelTesto->move(100, LabelTesto->y());
    LabelFontTesto->move(245, LabelFontTesto->y());
    SpinEdit1->move(300, SpinEdit1->y());
    LabelMorse->move(450, LabelMorse->y());
    LabelFontMorse->move(595, LabelFontMorse->y());
    // Placed 200 pixels right of the Morse label, at 650.
    SpinEdit2->move(LabelMorse->x() + 200, SpinEdit2->y());
    MemoTesto->setFont(fontPannello(8));
    MemoMorse->setFont(fontPannello(8));
    StatusBar1->impostaLarghezzaPannello(0, 450);
    // The second panel takes the rest of the status bar: 729 − 450 = 279.
    StatusBar1->impostaLarghezzaPannello(1, StatusBar1->width() - StatusBar1->larghezzaPannello(0));
    impostaMessaggio({});
    // Over the second panel: x 455, y 576 + 4 = 580, width 279 − 20 = 259.
    ProgressBar1->setGeometry(455, StatusBar1->y() + 4, StatusBar1->larghezzaPannello(1) - 20, 16);
    ProgressBar1->setValue(0);
    ProgressBar1->setMaximum(100);
    // The marks go back to both panes even though the width is the fixed 350, not one computed by
    // applicaModo.
    SoloTesto1->setChecked(false);
    SoloMorse1->setChecked(false);
    TestoeMorse1->setChecked(true);
}

void TFormMain::BitBtnCancellaClick()
{
    Inizializza();
}

void TFormMain::MemoTestoChange()
{
    impostaMessaggio({});
    // Any edit voids a permission an ending session gave, because the answers were about the panes
    // as they were.
    m_uscitaConcessa = false;
}

void TFormMain::MemoMorseChange()
{
    impostaMessaggio({});
    m_uscitaConcessa = false;
}

// --- View commands ----------------------------------------------------------------------

void TFormMain::Toolbar1Click()
{
    // collega has undone the click's toggle, so the mark still shows the state before the click.
    if (Toolbar1->isChecked()) {
        Toolbar1->setChecked(false);
        Toolbar->hide();
    } else {
        Toolbar1->setChecked(true);
        Toolbar->show();
    }
    // The pane area grows into the toolbar's 30 pixels, or gives them back.
    disponi();
}

// Example with an outer width of 737: Testo e Morse gives (737 − 52) / 2 = 342, Solo Testo gives
// 685, and Solo Morse gives 0.
void TFormMain::applicaModo(QAction *voce, int larghezza)
{
    // A checked mode is applied again when the text pane no longer has its width
    // (after a drag of the splitter or the reset).
    if (voce->isChecked() && MemoTesto->width() == larghezza)
        return;
    // Exactly one mode is left checked.
    TestoeMorse1->setChecked(voce == TestoeMorse1);
    SoloTesto1->setChecked(voce == SoloTesto1);
    SoloMorse1->setChecked(voce == SoloMorse1);
    impostaLarghezzaTesto(larghezza);
}

void TFormMain::TestoeMorse1Click()
{
    applicaModo(TestoeMorse1, (frameGeometry().width() - margineModi) / 2);
}

void TFormMain::SoloTesto1Click()
{
    applicaModo(SoloTesto1, frameGeometry().width() - margineModi);
}

void TFormMain::SoloMorse1Click()
{
    applicaModo(SoloMorse1, 0);
}

void TFormMain::SpinEdit1Change()
{
    // A new font is built at the chosen point size, keeping the fallback families and the
    // no-shaping strategy.
    MemoTesto->setFont(fontPannello(SpinEdit1->value()));
}

void TFormMain::SpinEdit2Change()
{
    MemoMorse->setFont(fontPannello(SpinEdit2->value()));
}

// --- Translate commands -----------------------------------------------------------------

void TFormMain::traduci(const Direzione &direzione)
{
    // Cancel goes on like No: the translation replaces the target all the same.
    ChiediSalvataggio(direzione.destinazione, direzione.finaleDomanda);
    // The target is emptied before the source is checked, so translating an empty source still
    // clears the target.
    direzione.destinazione->impostaTesto({});
    if (direzione.sorgente->vuoto())
        return;
    direzione.normalizza();
    // When normalizing leaves nothing to translate, the command ends quietly with no message or
    // summary.
    if (m_motore.Aggiustato.empty())
        return;
    impostaMessaggio(direzione.inCorso);
    direzione.traduci();
    direzione.destinazione->impostaTesto(m_motore.Tradotto);
    // The summary gives the source length the engine measured and the length of its result.
    m_dialoghi.riepilogo(QStringLiteral("%1 caratteri tradotti in %2.")
                             .arg(direzione.lunghezza())
                             .arg(static_cast<qulonglong>(m_motore.Tradotto.size())));
    // The bar is reset after the summary, so a finished translation leaves no bar showing.
    ProgressBar1->impostaPosizione(0);
    impostaMessaggio(direzione.completata);
}

void TFormMain::TraduciTesto()
{
    // Fields in order: source, target, question ending, messages for running and done, then the
    // normalize, translate and length steps.
    traduci({MemoTesto, MemoMorse, QStringLiteral(" prima di tradurre?"),
             QStringLiteral("Traduzione in Morse in corso..."), QStringLiteral("Traduzione in Morse completata"),
             [this] { m_motore.AggiustaTesto(MemoTesto->testo(), *ProgressBar1); },
             [this] { m_motore.TraduciInMorse(*ProgressBar1); },
             [this] { return m_motore.LunghezzaTesto; }});
}

void TFormMain::Traducimorse()
{
    traduci({MemoMorse, MemoTesto, QStringLiteral(" prima di tradurre dal Morse?"),
             QStringLiteral("Traduzione in Testo in corso..."), QStringLiteral("Traduzione in Testo completata"),
             [this] { MemoMorse->impostaTesto(m_motore.AggiustaMorse(MemoMorse->testo(), *ProgressBar1)); },
             [this] { m_motore.TraduciInTesto(*ProgressBar1); },
             [this] { return m_motore.LunghezzaMorse; }});
}

void TFormMain::BitBtnTestoMorseClick()
{
    TraduciTesto();
}

void TFormMain::BitBtnMorseTestoClick()
{
    Traducimorse();
}

// --- Saving -----------------------------------------------------------------------------

QString TFormMain::NomeFile(const QString &percorso)
{
    // The text after the last '/'. With no '/', lastIndexOf gives −1 and the whole string is kept;
    // "/home/a/b.txt" gives "b.txt".
    return percorso.mid(percorso.lastIndexOf(u'/') + 1);
}

QString TFormMain::PercorsoBreve(const QString &percorso)
{
    if (percorso.size() < 50)
        return percorso;
    // Longer paths keep their last 51 characters, so an 80-character path becomes 54.
    return QStringLiteral("...") + percorso.right(51);
}

TFormMain::Documento TFormMain::documento(Pannello *pannello)
{
    // Each pane comes with its bound path, its dialog settings, the dialog title and the words
    // used in the save question.
    if (pannello == MemoTesto)
        return {MemoTesto, &FileTesto, &SaveDialog1, QStringLiteral("Salva il Testo come"), QStringLiteral("il testo")};
    return {MemoMorse, &FileMorse, &SaveDialog2, QStringLiteral("Salva il testo Morse come"),
            QStringLiteral("il testo Morse")};
}

// Returns 1 when *documento.file names where to write, and 0 when nothing should be written: the
// pane is empty, or the dialog or the overwrite question was cancelled.
std::uint8_t TFormMain::salvaCome(const Documento &documento)
{
    if (documento.pannello->vuoto())
        return 0;
    // A pane already bound to a file saves there without any dialog.
    if (!documento.file->isEmpty())
        return 1;
    // The title is set on each call, so the dialog shows this document's title whatever was set
    // before.
    documento.dialogo->titolo = documento.titolo;
    for (;;) {
        const std::optional<QString> scelto = m_dialoghi.salva(this, *documento.dialogo);
        if (!scelto)
            return 0;
        QString &file = *documento.file;
        file = *scelto;
        impostaMessaggio(QStringLiteral("Salvataggio di ") + PercorsoBreve(file) + QStringLiteral(" in corso."));
        impostaTitolo(NomeFile(file) + QStringLiteral(" @ ") + titolo);
        impostaMessaggio(QStringLiteral("Salvataggio di ") + PercorsoBreve(file) + QStringLiteral(" eseguito."));
        // A path with no existing file is accepted at once; an existing one needs confirmation.
        if (!QFileInfo(file).isFile())
            return 1;
        switch (m_dialoghi.domanda(this, QStringLiteral("File già esistente, sostituire?"))) {
        case Risposta::Si:
            return 1;
        case Risposta::No:
            // No drops the chosen name and shows the dialog again.
            file.clear();
            continue;
        // Cancel, or any other answer, unbinds the pane and writes nothing.
        default:
            file.clear();
            return 0;
        }
    }
}

std::uint8_t TFormMain::SalvaTesto()
{
    return salvaCome(documento(MemoTesto));
}

std::uint8_t TFormMain::Salvamorse()
{
    return salvaCome(documento(MemoMorse));
}

// The new content is written beside the file and moved over it only once it is whole,
// so a failed save never leaves the old file damaged.
void TFormMain::scriviPannello(const Documento &documento)
{
    const QString &percorso = *documento.file;
    const std::string byte = documento.pannello->testo();
    QSaveFile file(percorso);
    // In a folder where nothing new may be created, a file that may be written is
    // still written, in place.
    file.setDirectWriteFallback(true);
    // The error is reported by eseguiComando and ends the command that asked for the save.
    if (!file.open(QIODevice::WriteOnly))
        throw ErroreComando(QStringLiteral("Cannot create file ") + percorso);
    const auto dimensione = static_cast<qint64>(byte.size());
    // A short write or failed flush cancels the save, so commit leaves the target as it was.
    if (file.write(byte.data(), dimensione) != dimensione || !file.flush()) {
        file.cancelWriting();
        throw ErroreComando(QStringLiteral("Stream write error"));
    }
    if (!file.commit()) {
        // A write error is reported as such; any other commit failure reads as being unable to
        // create the file.
        if (file.error() == QFileDevice::WriteError)
            throw ErroreComando(QStringLiteral("Stream write error"));
        throw ErroreComando(QStringLiteral("Cannot create file ") + percorso);
    }
}

Risposta TFormMain::ChiediSalvataggio(Pannello *pannello, const QString &finale)
{
    // An empty pane raises no question, and Nessuna lets callers tell "not asked" from an answer.
    if (pannello->vuoto())
        return Risposta::Nessuna;
    const Documento doc = documento(pannello);
    // An unbound pane reads "Salvare il testo prima di uscire?"; a bound one reads "Salvare le
    // modifiche a b.txt prima di uscire?".
    const QString soggetto = doc.file->isEmpty() ? doc.soggetto : QStringLiteral("le modifiche a ") + NomeFile(*doc.file);
    const Risposta risposta = m_dialoghi.domanda(this, QStringLiteral("Salvare ") + soggetto + finale);
    // Yes stays Yes whatever the save does: a cancelled dialog is no Cancel here.
    if (risposta == Risposta::Si && salvaCome(doc) == 1)
        scriviPannello(doc);
    return risposta;
}

void TFormMain::Salva1Click()
{
    // Text first, then Morse. If writing the text throws, the Morse pane is not saved.
    if (SalvaTesto() == 1)
        scriviPannello(documento(MemoTesto));
    if (Salvamorse() == 1)
        scriviPannello(documento(MemoMorse));
}

void TFormMain::BitBtnSalvaClick()
{
    Salva1Click();
}

void TFormMain::SalvaTesto1Click()
{
    // Unbinding forces salvaCome to show the dialog, even for a pane already bound.
    FileTesto.clear();
    if (SalvaTesto() == 1)
        scriviPannello(documento(MemoTesto));
}

void TFormMain::SalvaMorse1Click()
{
    FileMorse.clear();
    if (Salvamorse() == 1)
        scriviPannello(documento(MemoMorse));
}

void TFormMain::SalvaTutto1Click()
{
    // Both panes are unbound, so each non-empty one asks for a new name.
    FileTesto.clear();
    FileMorse.clear();
    Salva1Click();
}

// --- Opening, closing and leaving -------------------------------------------------------

// The save question for the text pane, then, unless it was cancelled, for the Morse
// pane; the answer to the last question asked.
Risposta TFormMain::dueDomande(const QString &finale)
{
    // If the text answer is Si and the Morse pane is empty, Si is returned. If the text pane is
    // empty and the Morse answer is Annulla, Annulla is returned.
    Risposta risposta = ChiediSalvataggio(MemoTesto, finale);
    if (risposta != Risposta::Annulla) {
        const Risposta morse = ChiediSalvataggio(MemoMorse, finale);
        if (morse != Risposta::Nessuna)
            risposta = morse;
    }
    return risposta;
}

void TFormMain::Apri()
{
    // Only Cancel stops here; Yes and No both go on to clear the panes.
    if (dueDomande(QStringLiteral(" prima di aprire?")) == Risposta::Annulla)
        return;
    FileTesto.clear();
    FileMorse.clear();
    impostaTitolo(titolo);
    // The panes are reset before the dialog, so cancelling the dialog still leaves them empty.
    Inizializza();
    const std::optional<QString> scelto = m_dialoghi.apri(this, OpenDialog1);
    if (!scelto)
        return;
    Inizializza();
    const QString percorso = *scelto;
    const QString breve = PercorsoBreve(percorso);
    impostaMessaggio(QStringLiteral("Caricamento di ") + breve + QStringLiteral(" in corso."));
    // The pane is chosen by how the path ends. Any other ending loads nothing, though the title
    // and messages still name the file.
    Pannello *destinazione = percorso.endsWith(QLatin1String("txt"))   ? MemoTesto
                             : percorso.endsWith(QLatin1String("mrs")) ? MemoMorse
                                                                       : nullptr;
    if (destinazione) {
        QFile file(percorso);
        // The error ends the command with the pane left empty and unbound.
        if (!file.open(QIODevice::ReadOnly))
            throw ErroreComando(QStringLiteral("Cannot open file ") + percorso);
        const QByteArray contenuto = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw ErroreComando(QStringLiteral("Stream read error"));
        // The file's bytes go through puntilinea::TestoDaFile before reaching the pane.
        destinazione->impostaTesto(puntilinea::TestoDaFile({contenuto.constData(), static_cast<std::size_t>(contenuto.size())}));
        // Bound only once the pane shows the file: a pane bound to a file it never
        // showed would let "Salva" overwrite that file unseen.
        *documento(destinazione).file = percorso;
    }
    impostaTitolo(NomeFile(percorso) + QStringLiteral(" @ ") + titolo);
    impostaMessaggio(QStringLiteral("Caricamento di ") + breve + QStringLiteral(" eseguito."));
}

void TFormMain::Chiudi()
{
    if (dueDomande(QStringLiteral(" prima di chiudere?")) == Risposta::Annulla)
        return;
    // Once the questions pass, both panes lose their files and go back to the start state.
    FileTesto.clear();
    FileMorse.clear();
    impostaTitolo(titolo);
    Inizializza();
}

Risposta TFormMain::Esci()
{
    // Only the questions are asked; the caller decides what Cancel means.
    return dueDomande(QStringLiteral(" prima di uscire?"));
}

void TFormMain::Apri1Click()
{
    Apri();
}

void TFormMain::BitBtnApriClick()
{
    Apri();
}

void TFormMain::Chiudi1Click()
{
    Chiudi();
}

void TFormMain::BitBtnChiudiClick()
{
    Chiudi();
}

void TFormMain::Esci1Click()
{
    // close() goes through closeEvent, so leaving by the menu asks the same questions as the
    // window's close button.
    close();
}

void TFormMain::FormCloseQuery(bool &CanClose)
{
    // Only Cancel keeps the window open; with both panes empty the answer is Nessuna and the
    // window closes.
    CanClose = Esci() != Risposta::Annulla;
}

// The close query as every way of closing runs it. A save that fails while its questions
// are answered ends the query before it answers, so the window stays open.
bool TFormMain::chiusuraConcessa()
{
    // Starts false, so an error thrown during the query leaves the window open.
    bool CanClose = false;
    eseguiComando([&] { FormCloseQuery(CanClose); });
    return CanClose;
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    // An ending session may already have run the close query; its answers hold for the
    // one close that ends it, and only while the panes are as they were answered about.
    const bool giaConcessa = std::exchange(m_uscitaConcessa, false);
    if (giaConcessa || chiusuraConcessa())
        event->accept();
    else
        event->ignore();
}

bool TFormMain::FineSessione()
{
    // The answer is kept for the closeEvent that ends the session; any later edit clears it.
    m_uscitaConcessa = chiusuraConcessa();
    return m_uscitaConcessa;
}

// --- Information windows ----------------------------------------------------------------

void TFormMain::BitBtnVespoClick()
{
    // Visible, not necessarily uncovered: a window lying behind others is closed too.
    if (FormVespo->isVisible())
        FormVespo->close();
    else
        FormVespo->show();
}

void TFormMain::Morse1Click()
{
    // An open chart keeps the place the user dragged it to: it only comes forward.
    CodiceForm->show();
    // raise and activateWindow bring an already open chart forward and give it focus; show alone
    // does neither.
    CodiceForm->raise();
    CodiceForm->activateWindow();
}

void TFormMain::Puntilinea2Click()
{
    FormAbout->exec();
}
