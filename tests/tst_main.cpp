// The main window after start-up, the reset, the view commands and the panes' text.
#include "About.h"
#include "Codice.h"
#include "Cp1252.h"
#include "Errore.h"
#include "DialoghiCopione.h"
#include "Main.h"
#include "Vespo.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <memory>

// Fixture for the main window: init builds a fresh window around a new dialog stub before each
// test function, and cleanup checks the stub and destroys both, so no state carries from one test
// or data row to the next.
class TestMain : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void geometriaAvvio_data();
    void geometriaAvvio();
    void statoAvvio();
    void bottoni_data();
    void bottoni();
    void menu_data();
    void menu();
    void resetDopoModifiche();
    void resetSuPannelliVuoti();
    void modi_data();
    void modi();
    void modoGiaInVigore();
    void trascinamentoDivisore();
    void toolbar();
    void caratteri();
    void gestoriCambiamento();
    void testoPannello_data();
    void testoPannello();
    void tuttiIByte();
    void caratteriNonRappresentabili();
    void capacita();
    void finestreInformazioni();
    void centrata();

private:
    // Looks a control up by object name anywhere below the window; qFatal aborts the whole run
    // instead of failing one row, so a renamed control stops every test that asks for it.
    QWidget *controllo(const char *nome) const
    {
        auto *w = m_finestra->findChild<QWidget *>(QLatin1String(nome));
        if (!w)
            qFatal("no control %s", nome);
        return w;
    }
    // Panel 0 of the status bar is the message line that the reset, the view commands and the
    // change handlers are checked against.
    QString messaggio() const { return m_finestra->StatusBar1->testoPannello(0); }

    std::unique_ptr<DialoghiCopione> m_dialoghi;
    std::unique_ptr<TFormMain> m_finestra;
};

// The stub is made first because the window is built with a reference to it; waiting for exposure
// lets layouts settle before any geometry is read.
void TestMain::init()
{
    m_dialoghi = std::make_unique<DialoghiCopione>();
    m_finestra = std::make_unique<TFormMain>(*m_dialoghi);
    m_finestra->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_finestra.get()));
}

// The test fails if the stub's sorpreso flag was set; the window is destroyed before the stub,
// since it still holds a reference to it.
void TestMain::cleanup()
{
    QVERIFY(!m_dialoghi->sorpreso);
    m_finestra.reset();
    m_dialoghi.reset();
}

// Rectangles are relative to each control's parent. The vertical stack adds up: PanelRiga 2 high,
// Toolbar at 2 and 30 high, PanelTesti at 32 and 514 high, PanelFont at 546, StatusBar1 at 576 and
// 20 high, which gives the 596 checked for the central widget.
void TestMain::geometriaAvvio_data()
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
        {"LabelTesto", {100, 1, 0, 0}, true},
        {"LabelFontTesto", {245, 7, 0, 0}, true},
        {"SpinEdit1", {300, 2, 40, 22}, false},
        {"LabelMorse", {450, 1, 0, 0}, true},
        {"LabelFontMorse", {595, 7, 0, 0}, true},
        {"SpinEdit2", {650, 2, 40, 22}, false},
    };
    // Each row is named after its control, so a failure names the control that moved.
    for (const auto &r : righe)
        QTest::newRow(r.nome) << QByteArray(r.nome) << r.atteso << r.soloPosizione;
}

void TestMain::geometriaAvvio()
{
    QFETCH(QByteArray, nome);
    QFETCH(QRect, atteso);
    QFETCH(bool, soloPosizione);
    const QWidget *w = controllo(nome.constData());
    QVERIFY(w->isVisible());
    // Labels size themselves to their text, so for those rows the size fields of the expected
    // rectangle are not compared.
    if (soloPosizione)
        QCOMPARE(w->pos(), atteso.topLeft());
    else
        QCOMPARE(w->geometry(), atteso);
}

void TestMain::statoAvvio()
{
    TFormMain &f = *m_finestra;
    QCOMPARE(f.windowTitle(), QStringLiteral("Puntilinea"));
    QCOMPARE(f.centralWidget()->size(), QSize(729, 596));
    // The central widget must start right below the menu bar.
    QCOMPARE(f.centralWidget()->y(), f.menuBar()->height());
    QCOMPARE(f.minimumSize(), f.maximumSize()); // cannot be resized
    QVERIFY(!(f.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(f.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(f.MemoTesto->testo().empty());
    QVERIFY(f.MemoMorse->testo().empty());
    QCOMPARE(f.MemoTesto->font().pointSize(), 8);
    QCOMPARE(f.MemoMorse->font().pointSize(), 8);
    QCOMPARE(f.SpinEdit1->value(), 8);
    QCOMPARE(f.SpinEdit2->value(), 8);
    QCOMPARE(f.SpinEdit1->minimum(), 8);
    QCOMPARE(f.SpinEdit1->maximum(), 40);
    QVERIFY(f.Toolbar1->isChecked());
    QVERIFY(f.TestoeMorse1->isChecked());
    QVERIFY(!f.SoloTesto1->isChecked());
    QVERIFY(!f.SoloMorse1->isChecked());
    QCOMPARE(messaggio(), QString());
    // The two status panels together are 450 + 279 = 729, the full window width.
    QCOMPARE(f.StatusBar1->larghezzaPannello(0), 450);
    QCOMPARE(f.StatusBar1->larghezzaPannello(1), 279);
    QCOMPARE(f.ProgressBar1->value(), 0);
    QCOMPARE(f.ProgressBar1->maximum(), 100);
    QVERIFY(f.FileTesto.isEmpty());
    QVERIFY(f.FileMorse.isEmpty());
    QCOMPARE(f.motore().LunghezzaTesto, 0);
    QVERIFY(f.motore().Tradotto.empty());
    QCOMPARE(f.MemoTesto->palette().color(QPalette::Text), QColor(0, 0, 128));
    QCOMPARE(f.Splitter1->cursor().shape(), Qt::SplitHCursor);
    QCOMPARE(f.MemoTesto->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The tab order inside the pane area and the font bar.
    f.activateWindow();
    f.MemoTesto->setFocus();
    QTest::keyClick(f.MemoTesto, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.MemoMorse));
    f.SpinEdit1->setFocus();
    // The Tab goes to whatever widget holds focus after setFocus on the spin box, not to the spin
    // box itself.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.SpinEdit2));
}

void TestMain::bottoni_data()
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
}

// The buttons show only an icon: their text is empty and the tooltip also serves as the accessible
// name; each glyph size comes from its data row.
void TestMain::bottoni()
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

// The third column names the QMenu object that must list the action directly; the three save
// commands sit under Sal1 rather than File1.
void TestMain::menu_data()
{
    QTest::addColumn<QByteArray>("nome");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QByteArray>("menuPadre");
    const char *righe[][3] = {
        {"Apri1", "Apri", "File1"},
        {"Salva1", "Salva", "File1"},
        {"SalvaTesto1", "Salva Testo", "Sal1"},
        {"SalvaMorse1", "Salva Morse", "Sal1"},
        {"SalvaTutto1", "Salva Tutto", "Sal1"},
        {"Chiudi1", "Chiudi", "File1"},
        {"Esci1", "Esci", "File1"},
        {"TraduciinMorse1", "Traduci in Morse", "Modifica1"},
        {"TraduciinTesto1", "Traduci in Testo", "Modifica1"},
        {"Toolbar1", "ToolBar", "Visualizza1"},
        {"SoloTesto1", "Solo Testo", "Visualizza1"},
        {"SoloMorse1", "Solo Morse", "Visualizza1"},
        {"TestoeMorse1", "Testo e Morse", "Visualizza1"},
        {"Morse1", "Codice Morse", "Info1"},
        {"Puntilinea2", "About Puntilinea 2.1", "Info1"},
    };
    for (const auto &r : righe)
        QTest::newRow(r[0]) << QByteArray(r[0]) << QString::fromUtf8(r[1]) << QByteArray(r[2]);
}

void TestMain::menu()
{
    QFETCH(QByteArray, nome);
    QFETCH(QString, testo);
    QFETCH(QByteArray, menuPadre);
    auto *voce = m_finestra->findChild<QAction *>(QLatin1String(nome));
    QVERIFY(voce);
    QCOMPARE(voce->text(), testo);
    auto *padre = m_finestra->findChild<QMenu *>(QLatin1String(menuPadre));
    QVERIFY(padre);
    // contains only looks at the menu's own actions, so an action inside a submenu does not count
    // for its parent menu.
    QVERIFY(padre->actions().contains(voce));
}

// Every setting the reset is expected to restore is changed first, along with some it must keep,
// and then the Cancella button performs the reset.
void TestMain::resetDopoModifiche()
{
    TFormMain &f = *m_finestra;
    f.MemoTesto->impostaTesto("Ciao");
    f.MemoMorse->impostaTesto("-.-.");
    f.SpinEdit1->setValue(20);
    f.SpinEdit2->setValue(33);
    f.SoloMorse1->trigger();
    f.Toolbar1->trigger();
    f.FileTesto = QStringLiteral("/tmp/lettera.txt");
    f.setWindowTitle(QStringLiteral("lettera.txt @ Puntilinea"));
    f.StatusBar1->impostaTestoPannello(0, QStringLiteral("qualcosa"));
    // Solo Morse has collapsed the text pane; seeing 350 after the reset proves the reset lays the
    // panes out again.
    QCOMPARE(f.MemoTesto->width(), 0);

    f.BitBtnCancella->click();

    QVERIFY(f.MemoTesto->testo().empty());
    QVERIFY(f.MemoMorse->testo().empty());
    QCOMPARE(f.MemoTesto->width(), 350);
    QCOMPARE(f.MemoMorse->width(), 373);
    QCOMPARE(f.SpinEdit1->value(), 8);
    QCOMPARE(f.SpinEdit2->value(), 8);
    QCOMPARE(f.MemoTesto->font().pointSize(), 8);
    QCOMPARE(f.MemoMorse->font().pointSize(), 8);
    QVERIFY(f.TestoeMorse1->isChecked());
    QVERIFY(!f.SoloMorse1->isChecked());
    QVERIFY(!f.SoloTesto1->isChecked());
    QCOMPARE(messaggio(), QString());
    // What the reset leaves alone.
    QVERIFY(f.Toolbar->isHidden());
    QVERIFY(!f.Toolbar1->isChecked());
    QCOMPARE(f.FileTesto, QStringLiteral("/tmp/lettera.txt"));
    QCOMPARE(f.windowTitle(), QStringLiteral("lettera.txt @ Puntilinea"));
    QCOMPARE(f.ProgressBar1->geometry(), QRect(455, 580, 259, 16));
}

// A reset on panes that are already empty must not emit cambiato, yet it still clears the message
// line.
void TestMain::resetSuPannelliVuoti()
{
    int cambiamenti = 0;
    connect(m_finestra->MemoTesto, &Pannello::cambiato, this, [&] { ++cambiamenti; });
    connect(m_finestra->MemoMorse, &Pannello::cambiato, this, [&] { ++cambiamenti; });
    m_finestra->StatusBar1->impostaTestoPannello(0, QStringLiteral("qualcosa"));
    m_finestra->Inizializza();
    QCOMPARE(cambiamenti, 0);
    QCOMPARE(messaggio(), QString());
}

// For the two other modes the text pane width is (W − sottrattoDaW) / divisore, with W the frame
// width; a frame 800 wide would give (800 − 52) / 2 = 374 for Testo e Morse and 748 for Solo
// Testo.
void TestMain::modi_data()
{
    QTest::addColumn<QByteArray>("voce");
    QTest::addColumn<int>("sottrattoDaW"); // -1: text pane width 0
    QTest::addColumn<int>("divisore");
    QTest::newRow("Testo e Morse") << QByteArray("TestoeMorse1") << 52 << 2;
    QTest::newRow("Solo Testo") << QByteArray("SoloTesto1") << 52 << 1;
    QTest::newRow("Solo Morse") << QByteArray("SoloMorse1") << -1 << 1;
}

void TestMain::modi()
{
    QFETCH(QByteArray, voce);
    QFETCH(int, sottrattoDaW);
    QFETCH(int, divisore);
    TFormMain &f = *m_finestra;
    f.MemoTesto->impostaTesto("testo");
    f.StatusBar1->impostaTestoPannello(0, QStringLiteral("messaggio"));
    const int W = f.frameGeometry().width();
    const int atteso = sottrattoDaW < 0 ? 0 : (W - sottrattoDaW) / divisore;

    auto *azione = f.findChild<QAction *>(QLatin1String(voce));
    azione->trigger();

    QCOMPARE(f.MemoTesto->width(), atteso);
    // The panes and the 2-pixel splitter share the span from x 2 to 727, so with a text pane of
    // 374 the Morse pane is 725 − 374 − 2 = 349 and the splitter sits at x 376.
    QCOMPARE(f.MemoMorse->width(), 725 - atteso - 2);
    QCOMPARE(f.Splitter1->x(), 2 + atteso);
    // Exactly one of the three mode actions must end up checked: the one just triggered.
    for (QAction *a : {f.TestoeMorse1, f.SoloTesto1, f.SoloMorse1})
        QCOMPARE(a->isChecked(), a == azione);
    // The view never touches text, message line or progress.
    QCOMPARE(f.MemoTesto->testo(), std::string("testo"));
    QCOMPARE(messaggio(), QStringLiteral("messaggio"));
    QCOMPARE(f.ProgressBar1->value(), 0);
}

void TestMain::modoGiaInVigore()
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
    // After Solo Morse is in force, a leftover Solo Testo mark must also survive a repeated Solo
    // Morse.
    f.SoloTesto1->setChecked(true); // marks that a second "Solo Morse" would reset
    f.SoloMorse1->trigger();
    QVERIFY(f.SoloTesto1->isChecked());
}

// In Solo Morse the text pane is 0 wide; pressing at x 1 and moving to x 81 drags the splitter 80
// pixels, so the text pane becomes 80 wide.
void TestMain::trascinamentoDivisore()
{
    TFormMain &f = *m_finestra;
    f.SoloMorse1->trigger();
    QTest::mousePress(f.Splitter1, Qt::LeftButton, {}, QPoint(1, 10));
    // The move event is built by hand so that it carries the left button as held during the drag.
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

// Hiding the toolbar moves PanelTesti up from y 32 to y 2 and lets it grow by the toolbar's 30
// pixels, from 514 to 544, while the window stays the same size.
void TestMain::toolbar()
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

// Each spin box sets the point size of its own pane only; 40 is the spin box maximum, and both
// panes keep the same font family.
void TestMain::caratteri()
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

// Any real change of either pane's text clears the message line, whether it is typed or set;
// setting equal text or changing a font leaves the line as it was.
void TestMain::gestoriCambiamento()
{
    TFormMain &f = *m_finestra;
    f.StatusBar1->impostaTestoPannello(0, QStringLiteral("vecchio"));
    f.MemoTesto->setFocus();
    QTest::keyClicks(f.MemoTesto, QStringLiteral("a"));
    QCOMPARE(messaggio(), QString());

    // The first "..." is a real change that clears the message; the message is then set again so
    // the identical second set can be seen to leave it alone.
    f.MemoMorse->impostaTesto("...");
    f.StatusBar1->impostaTestoPannello(0, QStringLiteral("vecchio"));
    f.MemoMorse->impostaTesto("..."); // equal: no change
    QCOMPARE(messaggio(), QStringLiteral("vecchio"));
    f.SpinEdit2->setValue(30); // a font is no change of text
    QCOMPARE(messaggio(), QStringLiteral("vecchio"));
    f.MemoMorse->impostaTesto("---");
    QCOMPARE(messaggio(), QString());
}

// The pane's text goes in and comes out as bytes. Lines always come back joined by CR LF, so a
// lone LF or CR is converted, while single bytes such as the no-break space and the middle dot are
// returned unchanged.
void TestMain::testoPannello_data()
{
    QTest::addColumn<QByteArray>("impostato");
    QTest::addColumn<QByteArray>("letto");
    QTest::newRow("lines joined by CR LF") << QByteArray("ab\r\nc") << QByteArray("ab\r\nc");
    QTest::newRow("final line break kept") << QByteArray("ab\r\nc\r\n") << QByteArray("ab\r\nc\r\n");
    QTest::newRow("only a line break") << QByteArray("\r\n") << QByteArray("\r\n");
    QTest::newRow("lone LF and CR") << QByteArray("a\nb\rc") << QByteArray("a\r\nb\r\nc");
    // The literal is split so that b is not read as another hex digit of the \xA0 escape.
    QTest::newRow("no-break space kept") << QByteArray("a\xA0" "b") << QByteArray("a\xA0" "b");
    QTest::newRow("middle dots") << QByteArray("\xB7-/ -\xB7\xB7\xB7") << QByteArray("\xB7-/ -\xB7\xB7\xB7");
    QTest::newRow("tab") << QByteArray("a\tb") << QByteArray("a\tb");
}

void TestMain::testoPannello()
{
    QFETCH(QByteArray, impostato);
    QFETCH(QByteArray, letto);
    m_finestra->MemoTesto->impostaTesto(impostato.toStdString());
    QCOMPARE(QByteArray::fromStdString(m_finestra->MemoTesto->testo()), letto);
}

// Every byte from 1 to 255 except CR and LF must come back unchanged; line breaks are left out
// because the pane rewrites them as CR LF.
void TestMain::tuttiIByte()
{
    std::string tutti;
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n')
            tutti += static_cast<char>(b);
    m_finestra->MemoMorse->impostaTesto(tutti);
    QCOMPARE(QByteArray::fromStdString(m_finestra->MemoMorse->testo()), QByteArray::fromStdString(tutti));
    // Each listed byte must map to a character and back to the same byte through cp1252.
    for (unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D, 0x80, 0x9F})
        QCOMPARE(cp1252::byteDi(cp1252::carattereDi(b)), b);
}

// Characters outside the code page become '?' in the pane itself, whether typed, pasted or
// inserted through the document, while the euro sign is kept and stored as byte 0x80.
void TestMain::caratteriNonRappresentabili()
{
    Pannello *pannello = m_finestra->MemoTesto;
    pannello->setFocus();
    // Typed: key events carrying characters the code page lacks.
    for (const QChar c : QString::fromUtf8("a\u0142\u20AC")) {
        // Key_unknown with text attached makes the pane treat the event as plain text input.
        QKeyEvent tasto(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(pannello, &tasto);
    }
    // What the pane shows is what it holds: the '?' is on screen, not only in the bytes.
    QCOMPARE(pannello->toPlainText(), QString::fromUtf8("a?\u20AC"));
    QCOMPARE(QByteArray::fromStdString(pannello->testo()), QByteArray("a?\x80"));
    // Pasted.
    auto *dati = new QMimeData;
    dati->setText(QString::fromUtf8("\u65E5\u00E8\n\u2603"));
    QGuiApplication::clipboard()->setMimeData(dati);
    pannello->moveCursor(QTextCursor::End);
    pannello->paste();
    // The pasted newline and the è are kept; the other two characters each become one '?'.
    QCOMPARE(pannello->toPlainText(), QString::fromUtf8("a?\u20AC?\u00E8\n?"));
    // Inserted behind the widget's back, through its document.
    QTextCursor cursore(pannello->document());
    cursore.movePosition(QTextCursor::End);
    cursore.insertText(QString::fromUtf8("\u0394"));
    QCOMPARE(pannello->toPlainText(), QString::fromUtf8("a?\u20AC?\u00E8\n??"));
}

// Setting text one byte over the capacity throws ErroreComando with this message and leaves the
// earlier text in place.
void TestMain::capacita()
{
    std::string troppo(Pannello::capacita + 1, 'a');
    m_finestra->MemoTesto->impostaTesto("resto");
    bool rifiutato = false;
    try {
        m_finestra->MemoTesto->impostaTesto(troppo);
    } catch (const ErroreComando &errore) {
        rifiutato = errore.testo() == QStringLiteral("Text exceeds memo capacity");
    }
    QVERIFY(rifiutato);
    QCOMPARE(m_finestra->MemoTesto->testo(), std::string("resto"));

    // Nor does a full pane take typing or pasting; lines keep it quick to fill.
    Pannello *pannello = m_finestra->MemoMorse;
    std::string pieno;
    // Each line is 1000 dashes plus CR LF, 1002 bytes, added while another whole line still fits,
    // and dashes then pad to exactly capacita; with a capacity of 2500 that would be two lines
    // (2004 bytes) and 496 dashes.
    while (pieno.size() + 1002 <= Pannello::capacita)
        pieno += std::string(1000, '-') + "\r\n";
    pieno += std::string(Pannello::capacita - pieno.size(), '-');
    pannello->impostaTesto(pieno);
    QCOMPARE(pannello->dimensione(), Pannello::capacita);
    pannello->setFocus();
    pannello->moveCursor(QTextCursor::End);
    // With the pane full, both the typed period and the pasted dots are refused, so the size stays
    // at capacita.
    QTest::keyClick(pannello, Qt::Key_Period);
    auto *dati = new QMimeData;
    dati->setText(QStringLiteral("..."));
    QGuiApplication::clipboard()->setMimeData(dati);
    pannello->paste();
    QCOMPARE(pannello->dimensione(), Pannello::capacita);
    QTest::keyClick(pannello, Qt::Key_Backspace); // deleting still works
    QCOMPARE(pannello->dimensione(), Pannello::capacita - 1);
    // An equal text is no change, and so no error, whatever its size.
    pannello->impostaTesto(pannello->testo());
}

void TestMain::finestreInformazioni()
{
    TFormMain &f = *m_finestra;
    // Without its windows the main window's information commands do nothing.
    f.BitBtnVespo->click();
    f.Morse1->trigger();
    f.Puntilinea2->trigger();
    // Menus are top-level widgets too, so they are allowed to exist; the object name shows up in
    // the failure message.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(w == &f || !w->isVisible() || qobject_cast<QMenu *>(w), qPrintable(w->objectName()));

    // The information windows get the main window as parent and must be handed to it with
    // impostaFinestre before its commands do anything.
    TFormVespo vespo(&f);
    TFormAbout about(&f);
    TCodiceForm codice(&f);
    f.impostaFinestre({&vespo, &about, &codice});

    // The info button toggles its window.
    f.BitBtnVespo->click();
    QVERIFY(vespo.isVisible());
    f.BitBtnVespo->click();
    QVERIFY(!vespo.isVisible());

    // "Codice Morse" on an open, moved chart brings it forward where it is.
    f.Morse1->trigger();
    QVERIFY(codice.isVisible());
    const QPoint spostata = codice.pos() + QPoint(37, 21);
    codice.move(spostata);
    f.Morse1->trigger();
    QVERIFY(codice.isVisible());
    QCOMPARE(codice.pos(), spostata);

    // The about box is modal: while it is up it is the one window that takes input.
    QWidget *modaleIntanto = nullptr;
    // The timer is queued before the trigger and fires inside the modal box's own event loop. It
    // records which widget is modal at that point, then the key press closes the box, so the
    // trigger returns.
    QTimer::singleShot(0, &about, [&] {
        modaleIntanto = QApplication::activeModalWidget();
        QTest::keyClick(&about, Qt::Key_A);
    });
    f.Puntilinea2->trigger();
    QCOMPARE(modaleIntanto, static_cast<QWidget *>(&about));
    QVERIFY(!about.isVisible());
}

// A separate window is built here because the fixture's window is shown without being centred.
void TestMain::centrata()
{
    // Started the way the program starts it: centred on the screen, frame included.
    DialoghiCopione dialoghi;
    TFormMain finestra(dialoghi);
    finestra.adjustSize();
    finestra.centra();
    finestra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&finestra));
    const QRect schermo = QGuiApplication::primaryScreen()->geometry();
    const QRect esterno = finestra.frameGeometry();
    // Integer division, as with the screen width: on a screen 1920 wide a frame 731 wide must
    // start at (1920 − 731) / 2 = 594.
    QCOMPARE(esterno.left(), (schermo.width() - esterno.width()) / 2);
    QCOMPARE(esterno.top(), (schermo.height() - esterno.height()) / 2);
}

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because TestMain is declared with Q_OBJECT inside this file.
QTEST_MAIN(TestMain)
#include "tst_main.moc"
