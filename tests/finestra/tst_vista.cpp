// The main window's layout, controls and menu, and the "Visualizza" commands.
#include "ProvaFinestra.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <algorithm>
#include <cmath>

#include <memory>

using namespace puntilinea;

// A Qt Test case on the main window that the base class opens before each test; each private slot
// is a test, and each slot ending in _data feeds rows to the slot of the same name without it.
class TestVista : public ProvaFinestra {
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function and every data row, and cleanup after, so each
    // row starts from a freshly opened window and no check mark, width or text carries over from
    // one row to the next.
    void init() { apriFinestra(); }
    void cleanup() { chiudiFinestra(); }

    void geometriaAvvio_data();
    void geometriaAvvio();
    void bottoni_data();
    void bottoni();
    void menu_data();
    void menu();
    void barraDeiMenu();
    void scorciatoie_data();
    void scorciatoie();
    void mnemonici();
    void temaScuro();
    void modi_data();
    void modi();
    void modoGiaInVigore();
    void trascinamentoDivisore();
    void toolbar();
    void caratteri();
    void centrata();
};

// The rectangles chain down the window: PanelTesti starts at y 32, below PanelRiga's 2 and the
// Toolbar's 30; PanelFont starts at 32 + 514 = 546 and StatusBar1 at 546 + 30 = 576. Across
// PanelTesti, MemoTesto runs from 2 to 352, the 2-wide Splitter1 follows, and MemoMorse ends at
// 354 + 373 = 727, leaving a 2-pixel border.
void TestVista::geometriaAvvio_data()
{
    QTest::addColumn<QByteArray>("nome");
    QTest::addColumn<QRect>("atteso");
    QTest::addColumn<bool>("soloPosizione"); // labels fit their text

    const struct {
        const char *nome;
        QRect atteso;
        bool soloPosizione;
    } righe[] = {
        {"PanelRiga", {0, 0, 729, 2}, false},
        {"Toolbar", {0, 2, 729, 30}, false},
        {"PanelTesti", {0, 32, 729, 514}, false},
        {"MemoTesto", {2, 2, 350, 510}, false},
        {"Splitter1", {352, 2, 2, 510}, false},
        {"MemoMorse", {354, 2, 373, 510}, false},
        {"PanelFont", {0, 546, 729, 30}, false},
        {"StatusBar1", {0, 576, 729, 20}, false},
        {"ProgressBar1", {455, 580, 259, 16}, false},
        {"BitBtnApri", {5, 2, 40, 25}, false},
        {"BitBtnSalva", {47, 2, 40, 25}, false},
        {"BitBtnChiudi", {89, 2, 40, 25}, false},
        {"BitBtnTestoMorse", {140, 2, 40, 25}, false},
        {"BitBtnMorseTesto", {182, 2, 40, 25}, false},
        {"BitBtnCancella", {224, 2, 40, 25}, false},
        {"BitBtnVespo", {275, 2, 25, 25}, false},
        {"BitBtnSuono", {311, 2, 40, 25}, false},
        {"LabelTesto", {100, 1, 0, 0}, true},
        {"LabelFontTesto", {245, 7, 0, 0}, true},
        {"SpinEdit1", {300, 2, 40, 22}, false},
        {"LabelMorse", {450, 1, 0, 0}, true},
        {"LabelFontMorse", {595, 7, 0, 0}, true},
        {"SpinEdit2", {650, 2, 40, 22}, false},
    };
    // The row name is the control's name, so a failing row names the control. For labels only the
    // top-left is checked, and the zero size in the table is never compared.
    for (const auto &r : righe)
        QTest::newRow(r.nome) << QByteArray(r.nome) << r.atteso << r.soloPosizione;
}

// Visibility is checked first, so a control with the right rectangle that is hidden still fails.
void TestVista::geometriaAvvio()
{
    QFETCH(QByteArray, nome);
    QFETCH(QRect, atteso);
    QFETCH(bool, soloPosizione);
    const QWidget *w = controllo(nome.constData());
    QVERIFY(w->isVisible());
    if (soloPosizione)
        QCOMPARE(w->pos(), atteso.topLeft());
    else
        QCOMPARE(w->geometry(), atteso);
}

// The suggestion is both the tooltip and the accessible name, because the buttons carry no
// caption. glifo is the expected icon size.
void TestVista::bottoni_data()
{
    QTest::addColumn<QByteArray>("nome");
    QTest::addColumn<QString>("suggerimento");
    QTest::addColumn<QSize>("glifo");
    QTest::newRow("Apri") << QByteArray("BitBtnApri") << "Apri" << QSize(27, 20);
    QTest::newRow("Salva") << QByteArray("BitBtnSalva") << "Salva" << QSize(19, 19);
    QTest::newRow("Chiudi") << QByteArray("BitBtnChiudi") << "Chiudi" << QSize(27, 20);
    QTest::newRow("TestoMorse") << QByteArray("BitBtnTestoMorse") << "Traduci in Morse..." << QSize(26, 20);
    QTest::newRow("MorseTesto") << QByteArray("BitBtnMorseTesto") << "Traduci in Testo..." << QSize(26, 20);
    QTest::newRow("Cancella") << QByteArray("BitBtnCancella") << "Cancella tutto" << QSize(25, 21);
    QTest::newRow("Vespo") << QByteArray("BitBtnVespo") << "Vespo Info..." << QSize(15, 15);
    QTest::newRow("Suono") << QByteArray("BitBtnSuono") << "Ascolta Morse" << QSize(22, 20);
}

// qobject_cast yields null for anything that is not a QPushButton, so the QVERIFY stops the row
// before the dereferences that follow.
void TestVista::bottoni()
{
    QFETCH(QByteArray, nome);
    QFETCH(QString, suggerimento);
    QFETCH(QSize, glifo);
    auto *bottone = qobject_cast<QPushButton *>(controllo(nome.constData()));
    QVERIFY(bottone);
    QCOMPARE(bottone->toolTip(), suggerimento);
    QCOMPARE(bottone->accessibleName(), suggerimento);
    QVERIFY(bottone->text().isEmpty());
    QCOMPARE(bottone->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(bottone->iconSize(), glifo);
}

// An empty shortcut column means the action has none, because an empty QKeySequence prints as an
// empty string.
void TestVista::menu_data()
{
    QTest::addColumn<QByteArray>("nome");
    QTest::addColumn<QString>("testo");     // as shown, with its mnemonic letter marked by '&'
    QTest::addColumn<QByteArray>("menuPadre");
    QTest::addColumn<QString>("scorciatoia");
    const char *righe[][4] = {
        {"Apri1", "&Apri", "File1", "Ctrl+O"},
        {"Salva1", "&Salva", "File1", "Ctrl+S"},
        {"SalvaTesto1", "Salva &Testo", "Sal1", ""},
        {"SalvaMorse1", "Salva &Morse", "Sal1", ""},
        {"SalvaTutto1", "Salva T&utto", "Sal1", ""},
        {"Chiudi1", "&Chiudi", "File1", "Ctrl+W"},
        {"Esci1", "&Esci", "File1", "Ctrl+Q"},
        {"TraduciinMorse1", "Traduci in &Morse", "Modifica1", "Ctrl+M"},
        {"TraduciinTesto1", "Traduci in &Testo", "Modifica1", "Ctrl+T"},
        {"Toolbar1", "Tool&Bar", "Visualizza1", ""},
        {"SoloTesto1", "Solo &Testo", "Visualizza1", ""},
        {"SoloMorse1", "Solo &Morse", "Visualizza1", ""},
        {"TestoeMorse1", "Testo &e Morse", "Visualizza1", ""},
        {"AscoltaMorse1", "&Ascolta Morse", "Suono1", ""},
        {"Ferma1", "&Ferma", "Suono1", ""},
        {"EsportaWav1", "&Esporta WAV...", "Suono1", ""},
        {"ImpostazioniSuono1", "&Impostazioni suono...", "Suono1", ""},
        {"Morse1", "&Codice Morse", "Info1", ""},
        {"Puntilinea2", "&About Puntilinea 2.1", "Info1", ""},
    };
    for (const auto &r : righe)
        QTest::newRow(r[0]) << QByteArray(r[0]) << QString::fromUtf8(r[1]) << QByteArray(r[2]) << QString::fromUtf8(r[3]);
}

// PortableText keeps the comparison independent of the platform's native key names. The parent
// check is direct, so the Salva items must sit in the Sal1 submenu, not in File1.
void TestVista::menu()
{
    QFETCH(QByteArray, nome);
    QFETCH(QString, testo);
    QFETCH(QByteArray, menuPadre);
    QFETCH(QString, scorciatoia);
    auto *voce = m_finestra->findChild<QAction *>(QLatin1String(nome));
    QVERIFY(voce);
    QCOMPARE(voce->text(), testo);
    QCOMPARE(voce->shortcut().toString(QKeySequence::PortableText), scorciatoia);
    auto *padre = m_finestra->findChild<QMenu *>(QLatin1String(menuPadre));
    QVERIFY(padre);
    QVERIFY(padre->actions().contains(voce));
}

// Order and the '&' mnemonic markers are both compared.
void TestVista::barraDeiMenu()
{
    QStringList titoli;
    for (const QAction *a : m_finestra->menuBar()->actions())
        titoli << a->text();
    QCOMPARE(titoli, (QStringList{"&File", "&Modifica", "&Visualizza", "&Suono", "&Info"}));
}

// risposte are the answers queued for the scripted dialogs. dialogoAnnullato queues a cancelled
// file choice (nullopt) for the save dialog. primoMostrato is the first entry expected in the
// dialog log.
void TestVista::scorciatoie_data()
{
    QTest::addColumn<QKeySequence>("tasti");
    QTest::addColumn<QString>("risposte");
    QTest::addColumn<bool>("dialogoAnnullato");
    QTest::addColumn<QString>("primoMostrato"); // "": nothing shown, and the reset ran

    const auto riga = [](const char *nome, QKeyCombination tasti, const char *risposte, bool dialogo, const char *mostrato) {
        QTest::newRow(nome) << QKeySequence(tasti) << QString::fromUtf8(risposte) << dialogo << QString::fromUtf8(mostrato);
    };
    riga("Ctrl+O opens", Qt::CTRL | Qt::Key_O, "A", false, "domanda: Salvare il testo prima di aprire?");
    riga("Ctrl+S saves", Qt::CTRL | Qt::Key_S, "", true, "salva: Salva il Testo come");
    riga("Ctrl+W closes", Qt::CTRL | Qt::Key_W, "A", false, "domanda: Salvare il testo prima di chiudere?");
    riga("Ctrl+Q leaves", Qt::CTRL | Qt::Key_Q, "A", false, "domanda: Salvare il testo prima di uscire?");
    riga("Ctrl+M translates into Morse", Qt::CTRL | Qt::Key_M, "", false, "riepilogo: 3 caratteri tradotti in 13.");
    riga("Ctrl+T translates into text", Qt::CTRL | Qt::Key_T, "N", false,
         "domanda: Salvare il testo prima di tradurre dal Morse?");
    riga("Ctrl+Shift+Del clears all", Qt::CTRL | Qt::SHIFT | Qt::Key_Delete, "", false, "");
}

// The window is made active first, because the shortcuts are sent as key events to the pane and
// only reach the commands of an active window. The text pane holds "SOS", so each command has
// something to act on.
void TestVista::scorciatoie()
{
    QFETCH(QKeySequence, tasti);
    QFETCH(QString, risposte);
    QFETCH(bool, dialogoAnnullato);
    QFETCH(QString, primoMostrato);
    TFormMain &f = *m_finestra;
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.MemoTesto->setFocus();
    f.MemoTesto->impostaTesto("SOS");
    m_dialoghi->rispondi(risposte);
    if (dialogoAnnullato)
        m_dialoghi->fileScelti.push_back(std::nullopt);

    // Typed in a pane, where a key the pane took for itself would never reach the command.
    QTest::keySequence(f.MemoTesto, tasti);

    // Only the clear-all row has no dialog. Its button shows itself pressed before clicking, so
    // the pane empties later and QTRY_VERIFY polls for it; an empty log shows no confirmation was
    // asked.
    if (primoMostrato.isEmpty()) {
        // A button's shortcut clicks it the way a mouse would, after showing it pressed.
        QTRY_VERIFY(f.MemoTesto->vuoto());
        QVERIFY(m_dialoghi->registro.isEmpty());
    } else {
        QVERIFY(!m_dialoghi->registro.isEmpty());
        QCOMPARE(m_dialoghi->registro.first(), primoMostrato);
    }
}

// Alt+F must open the File menu through the '&File' mnemonic without typing an 'f' into the
// focused pane. The menu pops up asynchronously, hence QTRY_VERIFY, and it is closed so the next
// keys go to the pane.
void TestVista::mnemonici()
{
    TFormMain &f = *m_finestra;
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.MemoTesto->setFocus();
    QTest::keyClick(f.MemoTesto, Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(f.File1->isVisible());
    QVERIFY(f.MemoTesto->vuoto()); // Alt+F typed nothing
    f.File1->close();
    // The pane still takes ordinary typing, accented letters included.
    QTest::keyClick(f.MemoTesto, Qt::Key_F);
    // The text is passed explicitly so the key event carries "è", as a real keyboard would. Key_F
    // without Shift gives the lowercase 'f', hence "fè".
    QTest::sendKeyEvent(QTest::Click, f.MemoTesto, Qt::Key_Egrave, QStringLiteral("è"), Qt::NoModifier);
    QCOMPARE(f.MemoTesto->testo(), QStringLiteral("fè"));
}

// The expected text-pane width is (W - sottrattoDaW) / divisore, with W the window's frame width.
// For example, W = 800 gives (800 - 52) / 2 = 374 for both panes and 748 for text only; -1
// short-circuits to 0.
void TestVista::modi_data()
{
    QTest::addColumn<QByteArray>("voce");
    QTest::addColumn<int>("sottrattoDaW"); // -1: text pane width 0
    QTest::addColumn<int>("divisore");
    QTest::newRow("Testo e Morse") << QByteArray("TestoeMorse1") << 52 << 2;
    QTest::newRow("Solo Testo") << QByteArray("SoloTesto1") << 52 << 1;
    QTest::newRow("Solo Morse") << QByteArray("SoloMorse1") << -1 << 1;
}

// The panes and splitter always fill 725 pixels, the 729-wide PanelTesti less its two borders. At
// start-up the text pane is 350 wide, so MemoMorse is 725 - 350 - 2 = 373, matching the start-up
// table. The splitter sits right after the text pane at x = 2 + width, and exactly one of the
// three mode actions is checked.
void TestVista::modi()
{
    QFETCH(QByteArray, voce);
    QFETCH(int, sottrattoDaW);
    QFETCH(int, divisore);
    TFormMain &f = *m_finestra;
    f.MemoTesto->impostaByte("testo");
    f.StatusBar1->impostaTestoPannello(0, QStringLiteral("messaggio"));
    const int W = f.frameGeometry().width();
    const int atteso = sottrattoDaW < 0 ? 0 : (W - sottrattoDaW) / divisore;

    auto *azione = f.findChild<QAction *>(QLatin1String(voce));
    azione->trigger();

    QCOMPARE(f.MemoTesto->width(), atteso);
    QCOMPARE(f.MemoMorse->width(), 725 - atteso - 2);
    QCOMPARE(f.Splitter1->x(), 2 + atteso);
    for (QAction *a : {f.TestoeMorse1, f.SoloTesto1, f.SoloMorse1})
        QCOMPARE(a->isChecked(), a == azione);
    // The view never touches text, message line or progress.
    QCOMPARE(f.MemoTesto->byte(), std::string("testo"));
    QCOMPARE(messaggio(), QStringLiteral("messaggio"));
    QCOMPARE(f.ProgressBar1->value(), 0);
}

// A mode already in force is ignored entirely. Setting SoloTesto1 checked by hand and re-choosing
// the same mode proves this: had the command run, it would have cleared that stray mark.
void TestVista::modoGiaInVigore()
{
    TFormMain &f = *m_finestra;
    const int W = f.frameGeometry().width();
    // Right after start-up "Testo e Morse" is checked but the pane is 350 wide: applied.
    f.TestoeMorse1->trigger();
    QCOMPARE(f.MemoTesto->width(), (W - 52) / 2);
    // Now in force: a second choice does nothing at all, not even to check marks.
    f.SoloTesto1->setChecked(true);
    f.TestoeMorse1->trigger();
    QVERIFY(f.SoloTesto1->isChecked());
    QVERIFY(f.TestoeMorse1->isChecked());

    f.SoloMorse1->trigger();
    QCOMPARE(f.MemoTesto->width(), 0);
    f.SoloTesto1->setChecked(true); // marks that a second "Solo Morse" would reset
    f.SoloMorse1->trigger();
    QVERIFY(f.SoloTesto1->isChecked());
}

// After Solo Morse the splitter is at x 2. Pressing at its local x 1 and moving to 81 drags it 80
// pixels, so the text pane becomes 80 wide. The move event is built by hand so that it carries the
// left button as held.
void TestVista::trascinamentoDivisore()
{
    TFormMain &f = *m_finestra;
    f.SoloMorse1->trigger();
    QTest::mousePress(f.Splitter1, Qt::LeftButton, {}, QPoint(1, 10));
    QMouseEvent movimento(QEvent::MouseMove, QPointF(81, 10), f.Splitter1->mapToGlobal(QPointF(81, 10)),
                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.Splitter1, &movimento);
    QTest::mouseRelease(f.Splitter1, Qt::LeftButton);
    QCOMPARE(f.MemoTesto->width(), 80);
    QVERIFY(f.SoloMorse1->isChecked()); // a drag changes no check mark
    // The checked mode no longer matches the width, so choosing it applies it again.
    f.SoloMorse1->trigger();
    QCOMPARE(f.MemoTesto->width(), 0);
}

// Hiding the toolbar gives its 30 pixels to PanelTesti, which moves from y 32 to 2 and grows from
// 514 to 544, while the window stays at its minimum size. Showing the toolbar again restores the
// start-up rectangle.
void TestVista::toolbar()
{
    TFormMain &f = *m_finestra;
    f.Toolbar1->trigger();
    QVERIFY(!f.Toolbar1->isChecked());
    QVERIFY(f.Toolbar->isHidden());
    QCOMPARE(f.PanelTesti->geometry(), QRect(0, 2, 729, 544));
    QCOMPARE(f.size(), f.minimumSize()); // the window keeps its size
    f.Toolbar1->trigger();
    QVERIFY(f.Toolbar1->isChecked());
    QVERIFY(!f.Toolbar->isHidden());
    QCOMPARE(f.PanelTesti->geometry(), QRect(0, 32, 729, 514));
}

// Each spin box sets only its own pane's point size; the Morse pane stays at 8 until SpinEdit2
// changes, and both panes share one family.
void TestVista::caratteri()
{
    TFormMain &f = *m_finestra;
    f.SpinEdit1->setValue(40);
    QCOMPARE(f.MemoTesto->font().pointSize(), 40);
    QCOMPARE(f.MemoMorse->font().pointSize(), 8);
    QCOMPARE(f.MemoTesto->font().family(), f.MemoMorse->font().family());
    f.SpinEdit2->setValue(12);
    QCOMPARE(f.MemoMorse->font().pointSize(), 12);
    QCOMPARE(f.SpinEdit2->toolTip(), QStringLiteral("Dimensioni Carattere Morse"));
}

// This test builds its own window with local scripted dialogs and audio rather than the base's, so
// it can size and centre the window before showing it. Integer halving is expected: a 1920-wide
// screen and a 745-wide frame give a left edge of 587. The check uses the full screen geometry.
void TestVista::centrata()
{
    // Started the way the program starts it: centred on the screen, frame included.
    DialoghiCopione dialoghi;
    AudioCopione audio;
    TFormMain finestra(dialoghi, audio);
    finestra.adjustSize();
    finestra.centra();
    finestra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&finestra));
    const QRect schermo = QGuiApplication::primaryScreen()->geometry();
    const QRect esterno = finestra.frameGeometry();
    QCOMPARE(esterno.left(), (schermo.width() - esterno.width()) / 2);
    QCOMPARE(esterno.top(), (schermo.height() - esterno.height()) / 2);
}

namespace {

// Gives the relative luminance of an sRGB colour: each channel is linearised, the small values by
// a straight division and the rest by the 2.4 power curve, and the results are weighted towards
// green.
double luminanza(QRgb c)
{
    const auto lineare = [](int v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lineare(qRed(c)) + 0.7152 * lineare(qGreen(c)) + 0.0722 * lineare(qBlue(c));
}

// The contrast between the ground of a rendered control (its most common colour) and
// the pixel of its writing that stands out most from it.
double contrastoDisegnato(QWidget *w)
{
    // Converting to RGB32 makes every pixel() an opaque value, so equal colours count under one
    // key whatever format the grab produced.
    const QImage immagine = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> conteggi;
    for (int y = 0; y < immagine.height(); ++y)
        for (int x = 0; x < immagine.width(); ++x)
            ++conteggi[immagine.pixel(x, y)];
    // The search starts at black with a count of 0, which value() also returns when black is
    // absent, so the first colour seen with any pixels replaces it. On a tie the colour met first
    // in hash order stays.
    QRgb fondo = 0;
    for (auto it = conteggi.cbegin(); it != conteggi.cend(); ++it)
        if (it.value() > conteggi.value(fondo))
            fondo = it.key();
    const double lf = luminanza(fondo);
    // The ratio (lighter + 0.05) / (darker + 0.05) runs from 1, for equal colours, up to 21 for
    // white on black (1.05 / 0.05). Starting at 1 means an image of a single colour reports no
    // contrast.
    double migliore = 1;
    for (auto it = conteggi.cbegin(); it != conteggi.cend(); ++it) {
        const double l = luminanza(it.key());
        migliore = std::max(migliore, (std::max(l, lf) + 0.05) / (std::min(l, lf) + 0.05));
    }
    return migliore;
}

} // namespace

// A dark palette is set for the whole application, and each control must still draw its writing at
// a 4.5:1 contrast or better against its own ground. At 40 points the strokes are wide enough to
// contain pixels of the full writing colour.
void TestVista::temaScuro()
{
    TFormMain &f = *m_finestra;
    const QPalette prima = QApplication::palette();
    QPalette scura;
    for (const auto &[ruolo, colore] : {std::pair{QPalette::Window, QColor(0x31, 0x36, 0x3b)},
                                        {QPalette::Base, QColor(0x23, 0x26, 0x29)},
                                        {QPalette::Text, QColor(0xfc, 0xfc, 0xfc)},
                                        {QPalette::WindowText, QColor(0xfc, 0xfc, 0xfc)},
                                        {QPalette::Button, QColor(0x31, 0x36, 0x3b)}})
        scura.setColor(ruolo, colore);
    QApplication::setPalette(scura);

    f.SpinEdit1->setValue(40);
    f.SpinEdit2->setValue(40);
    f.MemoTesto->impostaTesto("MW");
    // The Morse pane takes raw bytes; \xB7 is the middle dot in the pane's single-byte encoding.
    f.MemoMorse->impostaByte("-\xB7-");
    const struct {
        QWidget *controllo;
        const char *nome;
    } controlli[] = {{f.MemoTesto, "text pane"}, {f.MemoMorse, "Morse pane"}, {f.LabelTesto, "label"},
                     {f.SpinEdit1, "font field"}};
    for (const auto &c : controlli) {
        const double contrasto = contrastoDisegnato(c.controllo);
        QVERIFY2(contrasto >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.nome)).arg(contrasto)));
    }
    // Navy stays the panes' writing, whatever the theme.
    QCOMPARE(f.MemoTesto->palette().color(QPalette::Text), QColor(0, 0, 128));

    // The palette is restored so later tests in the run start from the original. The pane's ground
    // must follow it back even though its navy writing stays fixed.
    QApplication::setPalette(prima);
    QCOMPARE(f.MemoTesto->palette().color(QPalette::Base), prima.color(QPalette::Base));
}

// QTEST_MAIN supplies main with the application object the widgets need. The .moc include is
// required because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestVista)
#include "tst_vista.moc"
