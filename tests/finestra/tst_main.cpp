// The main window after start-up, the reset, the change handlers, the panes' text and
// the information windows.
#include "finestre/About.h"
#include "finestre/Codice.h"
#include "piattaforma/Cp1252.h"
#include "ProvaFinestra.h"
#include "finestre/Vespo.h"

#include <QAccessible>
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

using namespace puntilinea;

class TestMain : public ProvaFinestra {
    Q_OBJECT

private slots:
    // QtTest calls init before each test function and cleanup after it, so every test below starts
    // from a freshly opened window and none sees another's edits.
    void init() { apriFinestra(); }
    void cleanup() { chiudiFinestra(); }

    void statoAvvio();
    void resetDopoModifiche();
    void resetSuPannelliVuoti();
    void gestoriCambiamento();
    // Each row added here makes QtTest run testoPannello once, with that row's columns fetched by
    // QFETCH.
    void testoPannello_data();
    void testoPannello();
    void tuttiIByte();
    void testoUnicode_data();
    void testoUnicode();
    void caratteriOltreIlCodiceTenuti();
    void capacita();
    void finestreInformazioni();
    void accessibilita();
};

void TestMain::statoAvvio()
{
    TFormMain &f = *m_finestra;
    QCOMPARE(f.windowTitle(), QStringLiteral("Puntilinea"));
    QCOMPARE(f.centralWidget()->size(), QSize(729, 596));
    // The central widget starts exactly at the menu bar's height, so nothing sits between the menu
    // bar and the pane area.
    QCOMPARE(f.centralWidget()->y(), f.menuBar()->height());
    // Equal minimum and maximum sizes fix the window's size, which is why the maximize button is
    // expected to be absent on the next line.
    QCOMPARE(f.minimumSize(), f.maximumSize()); // cannot be resized
    QVERIFY(!(f.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(f.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(f.MemoTesto->byte().empty());
    QVERIFY(f.MemoMorse->byte().empty());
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
    // The window is activated on the line before because setFocus on a widget in an inactive
    // window only records it for later, and QApplication::focusWidget would not yet be the pane.
    f.MemoTesto->setFocus();
    QTest::keyClick(f.MemoTesto, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.MemoMorse));
    f.SpinEdit1->setFocus();
    // The click goes to whatever holds focus after setFocus, so this tests Tab from the first spin
    // box, not from a widget chosen by the test.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.SpinEdit2));
}

void TestMain::resetDopoModifiche()
{
    TFormMain &f = *m_finestra;
    f.MemoTesto->impostaByte("Ciao");
    f.MemoMorse->impostaByte("-.-.");
    f.SpinEdit1->setValue(20);
    f.SpinEdit2->setValue(33);
    // Switching to Morse only is what collapses the text pane to the zero width checked just
    // below, so the reset must restore both pane widths.
    f.SoloMorse1->trigger();
    // The toolbar starts checked, so this trigger unchecks and hides it; the reset is expected to
    // leave it that way.
    f.Toolbar1->trigger();
    f.FileTesto = QStringLiteral("/tmp/lettera.txt");
    f.setWindowTitle(QStringLiteral("lettera.txt @ Puntilinea"));
    f.StatusBar1->impostaTestoPannello(0, QStringLiteral("qualcosa"));
    QCOMPARE(f.MemoTesto->width(), 0);

    // The reset button is clicked only after every kind of state has been changed, so each later
    // check tells whether the reset touches that state.
    f.BitBtnCancella->click();

    QVERIFY(f.MemoTesto->byte().empty());
    QVERIFY(f.MemoMorse->byte().empty());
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

void TestMain::resetSuPannelliVuoti()
{
    // The lambdas below capture this counter by reference, so each cambiato signal from either
    // pane during Inizializza would raise it.
    int cambiamenti = 0;
    connect(m_finestra->MemoTesto, &Pannello::cambiato, this, [&] { ++cambiamenti; });
    connect(m_finestra->MemoMorse, &Pannello::cambiato, this, [&] { ++cambiamenti; });
    m_finestra->StatusBar1->impostaTestoPannello(0, QStringLiteral("qualcosa"));
    // Both panes are already empty, so resetting them changes nothing and must emit no cambiato.
    // The message line is still expected to be empty afterwards, so the reset clears it itself
    // rather than through a change handler.
    m_finestra->Inizializza();
    QCOMPARE(cambiamenti, 0);
    QCOMPARE(messaggio(), QString());
}

void TestMain::gestoriCambiamento()
{
    TFormMain &f = *m_finestra;
    f.StatusBar1->impostaTestoPannello(0, QStringLiteral("vecchio"));
    f.MemoTesto->setFocus();
    // A typed character changes the text pane, and that change alone must clear the "vecchio"
    // message.
    QTest::keyClicks(f.MemoTesto, QStringLiteral("a"));
    QCOMPARE(messaggio(), QString());

    // This first call is a real change and clears the message; the message is then set again so
    // the equal call below can show that no change leaves it in place.
    f.MemoMorse->impostaByte("...");
    f.StatusBar1->impostaTestoPannello(0, QStringLiteral("vecchio"));
    f.MemoMorse->impostaByte("..."); // equal: no change
    QCOMPARE(messaggio(), QStringLiteral("vecchio"));
    f.SpinEdit2->setValue(30); // a font is no change of text
    QCOMPARE(messaggio(), QStringLiteral("vecchio"));
    // Different bytes are a real change, so the message line is emptied again.
    f.MemoMorse->impostaByte("---");
    QCOMPARE(messaggio(), QString());
}

void TestMain::testoPannello_data()
{
    QTest::addColumn<QByteArray>("impostato");
    QTest::addColumn<QByteArray>("letto");
    QTest::newRow("lines joined by CR LF") << QByteArray("ab\r\nc") << QByteArray("ab\r\nc");
    QTest::newRow("final line break kept") << QByteArray("ab\r\nc\r\n") << QByteArray("ab\r\nc\r\n");
    QTest::newRow("only a line break") << QByteArray("\r\n") << QByteArray("\r\n");
    // Each lone LF or CR is read back as CR LF: "a\nb\rc" (5 bytes) comes back as "a\r\nb\r\nc" (7
    // bytes).
    QTest::newRow("lone LF and CR") << QByteArray("a\nb\rc") << QByteArray("a\r\nb\r\nc");
    QTest::newRow("no-break space kept") << QByteArray("a\xA0" "b") << QByteArray("a\xA0" "b");
    QTest::newRow("middle dots") << QByteArray("\xB7-/ -\xB7\xB7\xB7") << QByteArray("\xB7-/ -\xB7\xB7\xB7");
    QTest::newRow("tab") << QByteArray("a\tb") << QByteArray("a\tb");
}

void TestMain::testoPannello()
{
    QFETCH(QByteArray, impostato);
    QFETCH(QByteArray, letto);
    m_finestra->MemoTesto->impostaByte(impostato.toStdString());
    // The bytes are set and read back through the same pane, so each row checks a round trip of
    // impostaByte and byte.
    QCOMPARE(QByteArray::fromStdString(m_finestra->MemoTesto->byte()), letto);
}

void TestMain::tuttiIByte()
{
    std::string tutti;
    // The loop starts at 1, so byte 0 is left out, and it skips CR and LF, which testoPannello
    // shows are rewritten. That leaves 253 bytes that must come back unchanged.
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n')
            tutti += static_cast<char>(b);
    m_finestra->MemoMorse->impostaByte(tutti);
    QCOMPARE(QByteArray::fromStdString(m_finestra->MemoMorse->byte()), QByteArray::fromStdString(tutti));
    // Each listed byte is mapped to a character and back, and must return as the same byte.
    for (unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D, 0x80, 0x9F})
        QCOMPARE(cp1252::byteDi(cp1252::carattereDi(b)), b);
}

void TestMain::testoUnicode_data()
{
    QTest::addColumn<QString>("impostato");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QByteArray>("byte");    // as the engine reads it
    QTest::addColumn<int>("dimensione");
    // In every row dimensione equals the length of testo in UTF-16 code units, not the byte count.
    // In the emoji row it is 4 against the 3 bytes of "a?b", and in the CJK row the inserted CR
    // makes it 5.
    QTest::newRow("accented Italian") << QString::fromUtf8("perché città") << QString::fromUtf8("perché città")
                                      << QString::fromUtf8("perché città").toLatin1() << 12;
    QTest::newRow("euro and quotes of the code page") << QString::fromUtf8("€ “sì”") << QString::fromUtf8("€ “sì”")
                                                      << QByteArray("\x80 \x93s\xEC\x94") << 6;
    QTest::newRow("Greek: a '?' per letter") << QString::fromUtf8("αβ γ") << QString::fromUtf8("αβ γ") << QByteArray("?? ?") << 4;
    QTest::newRow("emoji: one '?', two code units") << QString::fromUtf8("a😀b") << QString::fromUtf8("a😀b")
                                                    << QByteArray("a?b") << 4;
    QTest::newRow("CJK lines") << QString::fromUtf8("日本\n語") << QString::fromUtf8("日本\r\n語") << QByteArray("??\r\n?") << 5;
    QTest::newRow("every line break becomes CR LF") << QString::fromUtf8("ä\rö\r\nü\n") << QString::fromUtf8("ä\r\nö\r\nü\r\n")
                                                    << QString::fromUtf8("ä\r\nö\r\nü\r\n").toLatin1() << 9;
    QTest::newRow("lone surrogate: one '?'") << QString(QChar(0xD800)) << QString(QChar(0xD800)) << QByteArray("?") << 1;
}

void TestMain::testoUnicode()
{
    QFETCH(QString, impostato);
    QFETCH(QString, testo);
    QFETCH(QByteArray, byte);
    QFETCH(int, dimensione);
    Pannello *pannello = m_finestra->MemoTesto;
    pannello->impostaTesto(impostato);
    // The pane keeps the characters as given, with only the line breaks rewritten, while byte() is
    // what the engine reads, with '?' for each character outside the code page.
    QCOMPARE(pannello->testo(), testo);
    QCOMPARE(QByteArray::fromStdString(pannello->byte()), byte);
    QCOMPARE(pannello->dimensione(), std::size_t(dimensione));
}

void TestMain::caratteriOltreIlCodiceTenuti()
{
    // What the code page cannot hold is kept as it arrives, however it arrives.
    Pannello *pannello = m_finestra->MemoTesto;
    pannello->setFocus();
    // Typed: key events carrying characters the code page lacks.
    for (const QChar c : QString::fromUtf8("a\u0142\u20AC")) {
        // With Key_unknown the pane can act only on the event's text, so this checks that typed
        // characters are inserted whatever key produced them.
        QKeyEvent tasto(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(pannello, &tasto);
    }
    QCOMPARE(pannello->testo(), QString::fromUtf8("a\u0142\u20AC"));
    // The second character has no byte in the code page and reads back as '?', while the third has
    // a byte of its own.
    QCOMPARE(QByteArray::fromStdString(pannello->byte()), QByteArray("a?\x80"));
    // Pasted.
    auto *dati = new QMimeData;
    dati->setText(QString::fromUtf8("\u65E5\u00E8\n\u2603\U0001F600"));
    QGuiApplication::clipboard()->setMimeData(dati);
    // The cursor is moved to the end so the paste appends after the typed text.
    pannello->impostaCursore(pannello->lunghezza());
    pannello->incolla();
    // The pasted LF comes back as CR LF, and the emoji is kept whole in testo() even though byte()
    // gives it a single '?'.
    QCOMPARE(pannello->testo(), QString::fromUtf8("a\u0142\u20AC\u65E5\u00E8\r\n\u2603\U0001F600"));
    // Composed by an input method.
    QInputMethodEvent composto;
    composto.setCommitString(QString::fromUtf8("\u0394"));
    QCoreApplication::sendEvent(pannello, &composto);
    QCOMPARE(pannello->testo(), QString::fromUtf8("a\u0142\u20AC\u65E5\u00E8\r\n\u2603\U0001F600\u0394"));
    // The bytes follow testo() one character at a time: only the accented letter and the code-page
    // character get bytes of their own, and each other non-code-page character, the emoji
    // included, gives one '?'.
    QCOMPARE(QByteArray::fromStdString(pannello->byte()), QByteArray("a?\x80?\xE8\r\n???"));
}

void TestMain::capacita()
{
    // Filled to a small capacity: the real one is no different, only slower to fill.
    constexpr std::size_t capacita = 4096;
    for (Pannello *p : {m_finestra->MemoTesto, m_finestra->MemoMorse})
        p->impostaCapacita(capacita);
    std::string troppo(capacita + 1, 'a');
    // "resto" fits, so the failed settings after it must leave exactly this text in place.
    QVERIFY(m_finestra->MemoTesto->impostaByte("resto"));
    // A text of 4097 bytes is one over capacity: impostaByte returns false and keeps the previous
    // bytes.
    QVERIFY(!m_finestra->MemoTesto->impostaByte(troppo));
    QCOMPARE(m_finestra->MemoTesto->byte(), std::string("resto"));
    QVERIFY(!m_finestra->MemoTesto->impostaTesto(QString(capacita + 1, u'a')));
    QCOMPARE(m_finestra->MemoTesto->byte(), std::string("resto"));

    // Nor does a full pane take typing, a line break or pasting; lines count two.
    Pannello *pannello = m_finestra->MemoMorse;
    std::string pieno;
    // Each line of 100 dashes plus CR LF counts 102. The loop stops at 40 lines, or 4080, since a
    // 41st would reach 4182, and 16 dashes then fill the pane to exactly 4096.
    while (pieno.size() + 102 <= capacita)
        pieno += std::string(100, '-') + "\r\n";
    pieno += std::string(capacita - pieno.size(), '-');
    pannello->impostaByte(pieno);
    QCOMPARE(pannello->dimensione(), capacita);
    pannello->setFocus();
    pannello->impostaCursore(pannello->lunghezza());
    // The pane is full, so the period, the Return and the paste below must all be refused, leaving
    // dimensione at 4096.
    QTest::keyClick(pannello, Qt::Key_Period);
    QTest::keyClick(pannello, Qt::Key_Return);
    auto *dati = new QMimeData;
    dati->setText(QStringLiteral("..."));
    QGuiApplication::clipboard()->setMimeData(dati);
    pannello->incolla();
    QCOMPARE(pannello->dimensione(), capacita);
    QTest::keyClick(pannello, Qt::Key_Backspace); // deleting still works
    QCOMPARE(pannello->dimensione(), capacita - 1);
    // Replacing a selection with no more than it held fits, however full the pane.
    pannello->seleziona(0, 3);
    QTest::keyClick(pannello, Qt::Key_Period);
    QCOMPARE(pannello->dimensione(), capacita - 3);
    // An equal text is no change, and so no error, whatever its size.
    pannello->impostaByte(pannello->byte());
}

void TestMain::finestreInformazioni()
{
    TFormMain &f = *m_finestra;
    // Without its windows the main window's information commands do nothing.
    f.BitBtnVespo->click();
    f.Morse1->trigger();
    f.Puntilinea2->trigger();
    // Any visible top-level window other than the main window must be a menu; the object name is
    // printed so a failure shows which window opened.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(w == &f || !w->isVisible() || qobject_cast<QMenu *>(w), qPrintable(w->objectName()));

    TFormVespo vespo(&f);
    TFormAbout about(&f);
    TCodiceForm codice(&f);
    // The three windows are created as children of the main window and handed to it here, and only
    // from this point on do its information commands act.
    f.impostaFinestre({&vespo, &about, &codice});

    // The info button toggles its window.
    f.BitBtnVespo->click();
    QVERIFY(vespo.isVisible());
    f.BitBtnVespo->click();
    QVERIFY(!vespo.isVisible());

    // "Codice Morse" on an open, moved chart brings it forward where it is.
    f.Morse1->trigger();
    QVERIFY(codice.isVisible());
    // The chart is moved by an arbitrary offset so the second trigger can show it is raised in
    // place and not placed again.
    const QPoint spostata = codice.pos() + QPoint(37, 21);
    codice.move(spostata);
    f.Morse1->trigger();
    QVERIFY(codice.isVisible());
    QCOMPARE(codice.pos(), spostata);

    // The about box is modal: while it is up it is the one window that takes input.
    QWidget *modaleIntanto = nullptr;
    QTimer::singleShot(0, &about, [&] {
        modaleIntanto = QApplication::activeModalWidget();
        QTest::keyClick(&about, Qt::Key_A);
    });
    f.Puntilinea2->trigger();
    QCOMPARE(modaleIntanto, static_cast<QWidget *>(&about));
    QVERIFY(!about.isVisible());
}

void TestMain::accessibilita()
{
    TFormMain &f = *m_finestra;
    // The message line is read as the status bar's name. (Qt hands change events to
    // assistive tools only while one is attached, which no test platform does.)
    f.MemoTesto->impostaTesto("SOS");
    // The translation is run so the status bar has a known message to report as its accessible
    // name.
    f.TraduciinMorse1->trigger();
    QAccessibleInterface *stato = QAccessible::queryAccessibleInterface(f.StatusBar1);
    QVERIFY(stato);
    QCOMPARE(stato->text(QAccessible::Name), QStringLiteral("Traduzione in Morse completata"));

    // The progress bar gives its name and value, the font bar its name and its fields'.
    QAccessibleInterface *progresso = QAccessible::queryAccessibleInterface(f.ProgressBar1);
    QCOMPARE(progresso->role(), QAccessible::ProgressBar);
    QCOMPARE(progresso->text(QAccessible::Name), QStringLiteral("Avanzamento"));
    // The progress bar must offer a value interface, not just a name, so its value can be read as
    // a number.
    QVERIFY(progresso->valueInterface());
    QCOMPARE(progresso->valueInterface()->currentValue().toInt(), 0);
    QCOMPARE(QAccessible::queryAccessibleInterface(f.PanelFont)->text(QAccessible::Name),
             QStringLiteral("Dimensioni dei caratteri"));
    QCOMPARE(QAccessible::queryAccessibleInterface(f.SpinEdit1)->text(QAccessible::Name),
             QStringLiteral("Dimensioni Carattere Testo"));
}

QTEST_MAIN(TestMain)
#include "tst_main.moc"
