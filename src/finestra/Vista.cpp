// The main window's controls, menu and layout, and the "Visualizza" commands.
#include "finestra/Main.h"

#include <QAction>
#include <QDropEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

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
const QColor blu(0, 0, 128);
const QColor bluChiaro(160, 196, 255); // for a dark window ground

QFont fontFinestra()
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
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

// The contrast ratio of two colours as accessibility guidelines measure it: 1 to 21.
double contrasto(const QColor &a, const QColor &b)
{
    const auto luminanza = [](const QColor &c) {
        const auto lineare = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lineare(c.redF()) + 0.7152 * lineare(c.greenF()) + 0.0722 * lineare(c.blueF());
    };
    const double la = luminanza(a);
    const double lb = luminanza(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr double contrastoMinimo = 4.5;

QFrame *pannelloIncassato(QWidget *genitore, const char *nome, int spessore)
{
    auto *pannello = new QFrame(genitore);
    pannello->setObjectName(QLatin1String(nome));
    pannello->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pannello->setLineWidth(spessore);
    return pannello;
}

} // namespace

QFont TFormMain::fontPannello(int punti)
{
    QFont font;
    font.setFamilies({QStringLiteral("Lucida Console"), QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(punti);
    return font;
}

void TFormMain::creaControlli()
{
    setFont(fontFinestra());
    setWindowIcon(QIcon(QStringLiteral(":/icone/finestra.png")));
    setMinimumSize(160, 31);

    auto *centrale = new QWidget(this);
    centrale->setFixedSize(larghezzaClient, altezzaClient);
    setCentralWidget(centrale);

    PanelRiga = pannelloIncassato(centrale, "PanelRiga", 1);

    Toolbar = new QWidget(centrale);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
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
        {BitBtnApri, "BitBtnApri", 5, 40, tr("Apri"), "apri", {27, 20}},
        {BitBtnSalva, "BitBtnSalva", 47, 40, tr("Salva"), "salva", {19, 19}},
        {BitBtnChiudi, "BitBtnChiudi", 89, 40, tr("Chiudi"), "chiudi", {27, 20}},
        {BitBtnTestoMorse, "BitBtnTestoMorse", 140, 40, tr("Traduci in Morse..."), "testomorse", {26, 20}},
        {BitBtnMorseTesto, "BitBtnMorseTesto", 182, 40, tr("Traduci in Testo..."), "morsetesto", {26, 20}},
        {BitBtnCancella, "BitBtnCancella", 224, 40, tr("Cancella tutto"), "cancella", {25, 21}},
        {BitBtnVespo, "BitBtnVespo", 275, 25, tr("Vespo Info..."), "vespo", {15, 15}},
        {BitBtnSuono, "BitBtnSuono", 311, 40, tr("Ascolta Morse"), "suono", {22, 20}},
    };
    QWidget *precedente = nullptr;
    for (const Bottone &b : bottoni) {
        b.bottone = new QPushButton(Toolbar);
        b.bottone->setObjectName(QLatin1String(b.nome));
        b.bottone->setGeometry(b.sinistra, 2, b.larghezza, 25);
        b.bottone->setToolTip(b.suggerimento);
        b.bottone->setAccessibleName(b.suggerimento);
        b.bottone->setCursor(Qt::PointingHandCursor);
        b.bottone->setIcon(QIcon(QStringLiteral(":/glifi/%1.png").arg(QLatin1String(b.glifo))));
        b.bottone->setIconSize(b.dimensioneGlifo);
        b.bottone->setFocusPolicy(Qt::TabFocus);
        if (precedente)
            setTabOrder(precedente, b.bottone);
        precedente = b.bottone;
    }

    PanelTesti = pannelloIncassato(centrale, "PanelTesti", bordoTesti);
    MemoTesto->setParent(PanelTesti);
    MemoTesto->setObjectName(QStringLiteral("MemoTesto"));
    MemoTesto->setAccessibleName(tr("Testo"));
    Splitter1 = new Divisore(PanelTesti);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    MemoMorse->setParent(PanelTesti);
    MemoMorse->setObjectName(QStringLiteral("MemoMorse"));
    MemoMorse->setAccessibleName(tr("Morse"));
    for (Pannello *pannello : {MemoTesto, MemoMorse})
        pannello->setFont(fontPannello(8));
    setTabOrder(MemoTesto, MemoMorse);
    connect(MemoTesto, &Pannello::cambiato, this, &TFormMain::MemoTestoChange);
    // A file dropped on a pane, or anywhere on the window, opens as "Apri" would open it.
    setAcceptDrops(true);
    for (Pannello *pannello : {MemoTesto, MemoMorse})
        connect(pannello, &Pannello::fileTrascinato, this, &TFormMain::ApriFile);
    connect(MemoMorse, &Pannello::cambiato, this, &TFormMain::MemoMorseChange);
    connect(Splitter1, &Divisore::trascinato, this, [this](int spostamento) {
        impostaLarghezzaTesto(qBound(0, m_larghezzaTesto + spostamento, larghezzaTestiInterna - larghezzaSplitter));
    });

    PanelFont = pannelloIncassato(centrale, "PanelFont", 1);
    PanelFont->setAccessibleName(tr("Dimensioni dei caratteri"));
    auto etichetta = [this](const char *nome, const QString &testo, int alto, const QFont &font) {
        auto *label = new QLabel(testo, PanelFont);
        label->setObjectName(QLatin1String(nome));
        label->setFont(font);
        label->move(0, alto);
        label->adjustSize();
        return label;
    };
    auto spin = [this](const char *nome, const QString &suggerimento) {
        auto *spinEdit = new QSpinBox(PanelFont);
        spinEdit->setObjectName(QLatin1String(nome));
        spinEdit->setRange(8, 40);
        spinEdit->setSingleStep(1);
        spinEdit->setValue(8);
        spinEdit->setToolTip(suggerimento);
        spinEdit->setAccessibleName(suggerimento);
        spinEdit->setGeometry(0, 2, 40, 22);
        return spinEdit;
    };
    LabelTesto = etichetta("LabelTesto", tr("Testo"), 1, fontEtichetta());
    LabelFontTesto = etichetta("LabelFontTesto", tr("Font Testo"), 7, fontFinestra());
    SpinEdit1 = spin("SpinEdit1", tr("Dimensioni Carattere Testo"));
    LabelMorse = etichetta("LabelMorse", tr("Morse"), 1, fontEtichetta());
    LabelFontMorse = etichetta("LabelFontMorse", tr("Font Morse"), 7, fontFinestra());
    SpinEdit2 = spin("SpinEdit2", tr("Dimensioni Carattere Morse"));
    setTabOrder(SpinEdit1, SpinEdit2);
    connect(SpinEdit1, &QSpinBox::valueChanged, this, &TFormMain::SpinEdit1Change);
    connect(SpinEdit2, &QSpinBox::valueChanged, this, &TFormMain::SpinEdit2Change);

    StatusBar1->setParent(centrale);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    // The layout stored with the window; the reset replaces these values before the
    // window is first shown.
    StatusBar1->impostaLarghezzaPannello(0, 444);
    StatusBar1->impostaLarghezzaPannello(1, 50);

    ProgressBar1->setParent(centrale);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setAccessibleName(tr("Avanzamento"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setGeometry(464, 1029, 265, 16);
    ProgressBar1->raise();

    applicaColori();
    disponi();
}

// The panes, the font fields and the labels are navy, on the ground the theme gives
// wherever navy reads on it. Under a dark theme the fields keep a white ground, as
// drawn, and the labels, which lie on the window's own ground, turn a light blue.
void TFormMain::applicaColori()
{
    if (!MemoTesto)
        return; // a palette change while the controls are being built
    const QPalette tema = palette();
    for (QWidget *campo : std::initializer_list<QWidget *>{MemoTesto, MemoMorse, SpinEdit1, SpinEdit2}) {
        QPalette tavolozza = campo->palette();
        tavolozza.setColor(QPalette::Text, blu);
        const QColor fondo = tema.color(QPalette::Base);
        tavolozza.setColor(QPalette::Base, contrasto(blu, fondo) >= contrastoMinimo ? fondo : QColor(Qt::white));
        campo->setPalette(tavolozza);
    }
    const QColor scritta = contrasto(blu, tema.color(QPalette::Window)) >= contrastoMinimo ? blu : bluChiaro;
    for (QLabel *label : {LabelTesto, LabelFontTesto, LabelMorse, LabelFontMorse}) {
        QPalette tavolozza = label->palette();
        tavolozza.setColor(QPalette::WindowText, scritta);
        label->setPalette(tavolozza);
    }
}

void TFormMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applicaColori();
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
    if (!Toolbar->isHidden()) {
        Toolbar->setGeometry(0, alto, larghezzaClient, altezzaToolbar);
        alto += altezzaToolbar;
    }
    const int altoStato = altezzaClient - altezzaStato;
    const int altoFont = altoStato - altezzaFont;
    StatusBar1->setGeometry(0, altoStato, larghezzaClient, altezzaStato);
    PanelFont->setGeometry(0, altoFont, larghezzaClient, altezzaFont);
    PanelTesti->setGeometry(0, alto, larghezzaClient, altoFont - alto);

    const int altezzaPannelli = PanelTesti->height() - 2 * bordoTesti;
    const int sinistraMorse = bordoTesti + m_larghezzaTesto + larghezzaSplitter;
    MemoTesto->setGeometry(bordoTesti, bordoTesti, m_larghezzaTesto, altezzaPannelli);
    Splitter1->setGeometry(bordoTesti + m_larghezzaTesto, bordoTesti, larghezzaSplitter, altezzaPannelli);
    MemoMorse->setGeometry(sinistraMorse, bordoTesti, qMax(0, larghezzaTestiInterna + bordoTesti - sinistraMorse),
                           altezzaPannelli);
}

void TFormMain::impostaLarghezzaTesto(int larghezza)
{
    m_larghezzaTesto = larghezza;
    disponi();
}

void TFormMain::centra()
{
    const QScreen *video = QGuiApplication::primaryScreen();
    const QRect disponibile = video->availableGeometry();
    const QSize cornice = frameGeometry().size() - size();
    // Where the window as drawn does not fit the screen (a large scale factor on a small
    // screen), its client area scrolls inside a window that fits and can be resized,
    // rather than the title bar, the menus and the toolbar being lost above the screen.
    const QSize entra = disponibile.size() - cornice;
    if (qobject_cast<QScrollArea *>(centralWidget())) {
        resize(size().boundedTo(entra));
    } else if (sizeHint().width() > entra.width() || sizeHint().height() > entra.height()) {
        const QSize voluta = sizeHint();
        auto *area = new QScrollArea;
        area->setObjectName(QStringLiteral("ScorriFinestra"));
        area->setFrameShape(QFrame::NoFrame);
        area->setWidget(takeCentralWidget());
        setCentralWidget(area);
        // The fixed client area no longer sets the window's size: it may now be resized.
        layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
        setMinimumSize(160, 31);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(voluta.boundedTo(entra));
    }
    const QRect schermo = video->geometry();
    const QSize esterno = frameGeometry().size();
    move(std::max(disponibile.left(), schermo.left() + (schermo.width() - esterno.width()) / 2),
         std::max(disponibile.top(), schermo.top() + (schermo.height() - esterno.height()) / 2));
}

void TFormMain::moveEvent(QMoveEvent *event)
{
    // A window manager frames the window only once it is shown, which moves it; with the
    // frame known the window is centred again, once, so the whole of it is in the centre.
    QMainWindow::moveEvent(event);
    if (!m_cornicePresa && windowHandle() && !windowHandle()->frameMargins().isNull()) {
        m_cornicePresa = true;
        centra();
    }
}

// --- View commands -------------------------------------------------------------------

void TFormMain::Toolbar1Click()
{
    if (Toolbar1->isChecked()) {
        Toolbar1->setChecked(false);
        Toolbar->hide();
    } else {
        Toolbar1->setChecked(true);
        Toolbar->show();
    }
    disponi();
}

void TFormMain::applicaModo(QAction *voce, int larghezza)
{
    // A checked mode is applied again when the text pane no longer has its width
    // (after a drag of the splitter or the reset).
    if (voce->isChecked() && MemoTesto->width() == larghezza)
        return;
    TestoeMorse1->setChecked(voce == TestoeMorse1);
    SoloTesto1->setChecked(voce == SoloTesto1);
    SoloMorse1->setChecked(voce == SoloMorse1);
    impostaLarghezzaTesto(larghezza);
}

void TFormMain::TestoeMorse1Click()
{
    applicaModo(TestoeMorse1, (frameGeometry().width() - margineModi) / 2);
}

void TFormMain::TraduzioneAutomatica1Click()
{
    if (m_automatica.accesa())
        m_automatica.spegni();
    else
        m_automatica.accendi();
    TraduzioneAutomatica1->setChecked(m_automatica.accesa());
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
    MemoTesto->setFont(fontPannello(SpinEdit1->value()));
}

void TFormMain::SpinEdit2Change()
{
    MemoMorse->setFont(fontPannello(SpinEdit2->value()));
}

// --- Dropped files ----------------------------------------------------------------------

void TFormMain::dragEnterEvent(QDragEnterEvent *event)
{
    if (!Pannello::fileIn(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TFormMain::dropEvent(QDropEvent *event)
{
    const QString file = Pannello::fileIn(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    ApriFile(file);
}
