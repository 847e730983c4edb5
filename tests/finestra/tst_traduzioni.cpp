// The two translate commands, end to end through the window and the scripted dialogs.
#include "ProvaFinestra.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace puntilinea;

// The translate commands are run by clicking the buttons or triggering the menu actions. The
// scripted dialogs supply the answers and record every question, summary and error in registro,
// and the tests compare that log, both panes' bytes and the message line.
class TestTraduzioni : public ProvaFinestra {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void traduci_data();
    void traduci();
    void traduciUnicode_data();
    void traduciUnicode();
    void siPerMorseLegato();
    void duranteRiepilogo();
    void progressoSuTestoLungo();
    void menuModifica();
    void destinazioneTroppoGrande();
    void dopoUnaTraduzione();
    void salvataggioFallito();
};

void TestTraduzioni::init()
{
    apriFinestra();
}

void TestTraduzioni::cleanup()
{
    chiudiFinestra();
}

void TestTraduzioni::traduci_data()
{
    // The direction picks the button clicked in traduci: true clicks BitBtnMorseTesto, false
    // clicks BitBtnTestoMorse.
    QTest::addColumn<bool>("versoTesto"); // false: "Traduci in Morse...", true: "Traduci in Testo..."
    QTest::addColumn<QByteArray>("testo");
    QTest::addColumn<QByteArray>("morse");
    QTest::addColumn<QString>("risposte");
    QTest::addColumn<QStringList>("registro");
    QTest::addColumn<QByteArray>("testoDopo");
    QTest::addColumn<QByteArray>("morseDopo");
    QTest::addColumn<QString>("messaggio");

    // The expected Morse for "SOS" is 13 bytes: three groups of 3 with "/ " between them,
    // 3+2+3+2+3, which gives the 13 in the first row's summary.
    const QByteArray sos("\xB7\xB7\xB7/ ---/ \xB7\xB7\xB7");
    const QByteArray ciao("-\xB7-\xB7/ \xB7\xB7/ \xB7-/ ---// --/ ---/ -\xB7/ -\xB7\xB7/ ---");
    const QString inMorse = QStringLiteral("Traduzione in Morse completata");
    const QString inTesto = QStringLiteral("Traduzione in Testo completata");

    // An empty target raises no question, so the only log entry is the summary, counting source
    // and target bytes: 3 and 13.
    QTest::newRow("SOS into Morse") << false << QByteArray("SOS") << QByteArray() << ""
                                    << QStringList{"riepilogo: 3 caratteri tradotti in 13."} << QByteArray("SOS") << sos
                                    << inMorse;
    // Decoding gives "Sos", so a decoded text comes back with only its first letter upper case.
    QTest::newRow("SOS back into text") << true << QByteArray() << sos << ""
                                        << QStringList{"riepilogo: 13 caratteri tradotti in 3."} << QByteArray("Sos")
                                        << sos << inTesto;
    // "Ciao mondo" is 10 bytes; its Morse is the 41 bytes of ciao, with the word gap written as
    // "// ".
    QTest::newRow("Ciao mondo") << false << QByteArray("Ciao mondo") << QByteArray() << ""
                                << QStringList{"riepilogo: 10 caratteri tradotti in 41."} << QByteArray("Ciao mondo")
                                << ciao << inMorse;
    // The CR LF counts as 2 source bytes, giving 12, and adds only the one trailing "/" to the
    // Morse, giving 42.
    QTest::newRow("Ciao mondo and a line break")
        << false << QByteArray("Ciao mondo\r\n") << QByteArray() << "" << QStringList{"riepilogo: 12 caratteri tradotti in 42."}
        << QByteArray("Ciao mondo\r\n") << ciao + "/" << inMorse;
    // "A" is the scripted Cancel: only the question is logged and neither pane nor the message
    // line changes, which is why the expected message is the "prima" set before the click.
    QTest::newRow("both hold text, Cancel ends the command with nothing changed")
        << false << QByteArray("SOS") << QByteArray("vecchio") << "A"
        << QStringList{"domanda: Salvare il testo Morse prima di tradurre?"} << QByteArray("SOS") << QByteArray("vecchio")
        << "prima";
    QTest::newRow("into text: Cancel ends the command, Morse not rewritten")
        << true << QByteArray("vecchio") << QByteArray("... --- ...") << "A"
        << QStringList{"domanda: Salvare il testo prima di tradurre dal Morse?"} << QByteArray("vecchio")
        << QByteArray("... --- ...") << "prima";
    QTest::newRow("into text: the text pane is asked about")
        << true << QByteArray("vecchio") << sos << "N"
        << QStringList{"domanda: Salvare il testo prima di tradurre dal Morse?", "riepilogo: 13 caratteri tradotti in 3."}
        << QByteArray("Sos") << sos << inTesto;
    // An empty source with a non-empty target still asks; after No the target is emptied but no
    // summary appears, since there was nothing to translate.
    QTest::newRow("empty source: target emptied, nothing else")
        << false << QByteArray() << QByteArray("vecchio") << "N"
        << QStringList{"domanda: Salvare il testo Morse prima di tradurre?"} << QByteArray() << QByteArray() << "";
    QTest::newRow("both empty: nothing") << false << QByteArray() << QByteArray() << "" << QStringList() << QByteArray()
                                         << QByteArray() << "";
    // A source with no letters produces no summary and no Morse, and, with nothing asked and an
    // empty target, leaves the message as it was.
    QTest::newRow("punctuation only") << false << QByteArray(".,; !\r\n") << QByteArray() << "" << QStringList()
                                      << QByteArray(".,; !\r\n") << QByteArray() << "";
    QTest::newRow("Morse pane of letters only") << true << QByteArray() << QByteArray("abc") << "" << QStringList()
                                                << QByteArray() << QByteArray() << "";
    // The source has 20 bytes: 11 for "... --- ...", 2 for CR LF and 7 for "._ _...". The Morse
    // pane itself is rewritten into the form used for output, and the text comes out as the 6
    // bytes "Sos ab".
    QTest::newRow("Morse rewritten before decoding")
        << true << QByteArray() << QByteArray("... --- ...\r\n._ _...") << ""
        << QStringList{"riepilogo: 20 caratteri tradotti in 6."} << QByteArray("Sos ab")
        << QByteArray("\xB7\xB7\xB7/ ---/ \xB7\xB7\xB7// \xB7-/ -\xB7\xB7\xB7") << inTesto;
}

void TestTraduzioni::traduci()
{
    QFETCH(bool, versoTesto);
    QFETCH(QByteArray, testo);
    QFETCH(QByteArray, morse);
    QFETCH(QString, risposte);
    QFETCH(QStringList, registro);
    QFETCH(QByteArray, testoDopo);
    QFETCH(QByteArray, morseDopo);
    QFETCH(QString, messaggio);
    TFormMain &f = *m_finestra;
    f.MemoTesto->impostaByte(testo.toStdString());
    f.MemoMorse->impostaByte(morse.toStdString());
    // The message is seeded with "prima" so each row can tell whether the command emptied or
    // replaced it.
    f.StatusBar1->impostaTestoPannello(0, QStringLiteral("prima"));
    m_dialoghi->rispondi(risposte);

    (versoTesto ? f.BitBtnMorseTesto : f.BitBtnTestoMorse)->click();

    QCOMPARE(m_dialoghi->registro, registro);
    QCOMPARE(QByteArray::fromStdString(f.MemoTesto->byte()), testoDopo);
    QCOMPARE(QByteArray::fromStdString(f.MemoMorse->byte()), morseDopo);
    // A target that held text was emptied, and that emptied the message line.
    const bool cambiato = !registro.isEmpty() || !morse.isEmpty();
    QCOMPARE(this->messaggio(), cambiato || !messaggio.isEmpty() ? messaggio : QStringLiteral("prima"));
    // Every outcome, including Cancel, must leave the progress bar at 0 and the title unchanged.
    QCOMPARE(f.ProgressBar1->value(), 0);
    QCOMPARE(f.windowTitle(), QStringLiteral("Puntilinea"));
}

void TestTraduzioni::traduciUnicode_data()
{
    // A character the code page cannot hold is a separator like any other non-letter,
    // and counts as one character in the summary.
    QTest::addColumn<bool>("versoTesto");
    QTest::addColumn<QString>("sorgente");
    QTest::addColumn<QByteArray>("tradotto");
    QTest::addColumn<QString>("riepilogo");
    const QByteArray sosSos("\xB7\xB7\xB7/ ---/ \xB7\xB7\xB7// \xB7\xB7\xB7/ ---/ \xB7\xB7\xB7");
    // The source is 8 UTF-16 code units but the summary counts 7: the emoji is one character. The
    // result is the 29 bytes of sosSos, 13 + "// " + 13.
    QTest::newRow("emoji between words") << false << QString::fromUtf8("SOS😀SOS") << sosSos
                                         << "riepilogo: 7 caratteri tradotti in 29.";
    QTest::newRow("CJK between words") << false << QString::fromUtf8("SOS日本SOS") << sosSos
                                       << "riepilogo: 8 caratteri tradotti in 29.";
    // The source is 3 + 2 + 3 + 1 + 3 characters, 12 in all, with the CR LF as two. The Greek
    // letters and the line break together give one word gap.
    QTest::newRow("Greek between words, a line break two") << false << QString::fromUtf8("SOS\r\nαβγ SOS") << sosSos
                                                            << "riepilogo: 12 caratteri tradotti in 29.";
    QTest::newRow("accented Italian read as accented") << false << QString::fromUtf8("sì è") << QByteArray("\xB7\xB7\xB7/ \xB7\xB7// \xB7")
                                                       << "riepilogo: 4 caratteri tradotti in 11.";
    // "... 😀--- ..." is 13 code units and 12 characters, and the emoji between the groups is
    // skipped, so the result is still "Sos".
    QTest::newRow("emoji in the Morse pane, skipped like any sign")
        << true << QString::fromUtf8("... 😀--- ...") << QByteArray("Sos") << "riepilogo: 12 caratteri tradotti in 3.";
}

void TestTraduzioni::traduciUnicode()
{
    QFETCH(bool, versoTesto);
    QFETCH(QString, sorgente);
    QFETCH(QByteArray, tradotto);
    QFETCH(QString, riepilogo);
    TFormMain &f = *m_finestra;
    Pannello *origine = versoTesto ? f.MemoMorse : f.MemoTesto;
    Pannello *destinazione = versoTesto ? f.MemoTesto : f.MemoMorse;
    origine->impostaTesto(sorgente);
    (versoTesto ? f.BitBtnMorseTesto : f.BitBtnTestoMorse)->click();
    QCOMPARE(m_dialoghi->registro, QStringList{riepilogo});
    QCOMPARE(QByteArray::fromStdString(destinazione->byte()), tradotto);
    // Only the into-Morse direction checks the source, because translating into text rewrites the
    // Morse source, as the last traduci row shows.
    if (!versoTesto)
        QCOMPARE(origine->testo(), sorgente); // the source keeps every character
}

void TestTraduzioni::siPerMorseLegato()
{
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("prova.mrs"));
    TFormMain &f = *m_finestra;
    f.MemoTesto->impostaByte("SOS");
    f.MemoMorse->impostaByte("-- ---");
    // With FileMorse bound, the question names the file, and the Si answer saves the Morse pane's
    // old bytes there before they are overwritten.
    f.FileMorse = file;
    m_dialoghi->risposte = {Risposta::Si};
    f.BitBtnTestoMorse->click();
    QCOMPARE(m_dialoghi->registro.first(), QStringLiteral("domanda: Salvare le modifiche a prova.mrs prima di tradurre?"));
    QFile scritto(file);
    QVERIFY(scritto.open(QIODevice::ReadOnly));
    QCOMPARE(scritto.readAll(), QByteArray("-- ---"));
    QCOMPARE(f.MemoMorse->byte(), std::string("\xB7\xB7\xB7/ ---/ \xB7\xB7\xB7"));
    QCOMPARE(f.FileMorse, file); // still bound: a later "Salva" writes the translation there
}

void TestTraduzioni::duranteRiepilogo()
{
    TFormMain &f = *m_finestra;
    f.MemoTesto->impostaByte("SOS");
    QString messaggioIntanto = QStringLiteral("non visto");
    // The hook runs while the summary is being shown, so it records the message line at that
    // moment; it must be empty then, and the completion message is set only afterwards.
    m_dialoghi->duranteRiepilogo = [&] { messaggioIntanto = messaggio(); };
    f.BitBtnTestoMorse->click();
    QCOMPARE(messaggioIntanto, QString());
    QCOMPARE(messaggio(), QStringLiteral("Traduzione in Morse completata"));
}

void TestTraduzioni::progressoSuTestoLungo()
{
    TFormMain &f = *m_finestra;
    std::string lungo;
    // 20000 repeats of "ab " make 60000 bytes, long enough for the command to report progress many
    // times.
    for (int i = 0; i < 20000; ++i)
        lungo += "ab ";
    f.MemoTesto->impostaByte(lungo);
    QList<int> valori;
    int ridisegni = 0;
    connect(f.ProgressBar1, &QProgressBar::valueChanged, this, [&](int v) { valori << v; });
    int alRiepilogo = -1;
    m_dialoghi->duranteRiepilogo = [&] { alRiepilogo = f.ProgressBar1->value(); };
    class Contatore : public QObject {
    public:
        int &conteggio;
        explicit Contatore(int &c) : conteggio(c) {}
        // The filter only counts paint events and returns false, so the progress bar still
        // receives and handles every event.
        bool eventFilter(QObject *, QEvent *evento) override
        {
            if (evento->type() == QEvent::Paint)
                ++conteggio;
            return false;
        }
    } contatore(ridisegni);
    f.ProgressBar1->installEventFilter(&contatore);

    f.BitBtnTestoMorse->click();

    QVERIFY(valori.size() > 100);
    // The bar stands at 100 while the summary is up and drops back to 0 only after it closes.
    QCOMPARE(alRiepilogo, 100);
    QCOMPARE(valori.last(), 0);
    // The bar is painted while the command runs, not only once it is over.
    QVERIFY2(ridisegni >= valori.size() - 1, qPrintable(QString::number(ridisegni)));
}

void TestTraduzioni::menuModifica()
{
    TFormMain &f = *m_finestra;
    f.MemoTesto->impostaByte("SOS");
    f.TraduciinMorse1->trigger();
    QCOMPARE(f.MemoMorse->byte(), std::string("\xB7\xB7\xB7/ ---/ \xB7\xB7\xB7"));
    m_dialoghi->risposte = {Risposta::No};
    // The text pane still holds "SOS", so translating back asks first; the No answer lets the
    // translation overwrite it.
    f.TraduciinTesto1->trigger();
    QCOMPARE(f.MemoTesto->byte(), std::string("Sos"));
}

void TestTraduzioni::destinazioneTroppoGrande()
{
    // Text whose Morse is larger than a pane takes: the command stops at the target.
    TFormMain &f = *m_finestra;
    // The capacity is 1 << 20, 1048576 bytes. With 12 bytes per line, 1048576 / 12 + 1 gives 87382
    // lines, whose Morse comes to 1048584 bytes, 8 over capacity.
    f.MemoMorse->impostaCapacita(std::size_t{1} << 20);
    // Each "SH" line comes out as the 12 bytes of "\xB7\xB7\xB7/ \xB7\xB7\xB7\xB7// ".
    const std::size_t righe = f.MemoMorse->capacita() / 12 + 1;
    std::string testo;
    testo.reserve(righe * 4);
    for (std::size_t i = 0; i < righe; ++i)
        testo += "SH\r\n";
    f.MemoTesto->impostaByte(testo);
    f.BitBtnTestoMorse->click();
    QCOMPARE(m_dialoghi->registro, QStringList{QStringLiteral("errore: Text exceeds memo capacity.")});
    QVERIFY(f.MemoMorse->vuoto());
    // The command stops at the error, so the in-progress message and a full progress bar stay as
    // they were when it stopped.
    QCOMPARE(messaggio(), QStringLiteral("Traduzione in Morse in corso..."));
    QCOMPARE(f.ProgressBar1->value(), 100);
}

void TestTraduzioni::dopoUnaTraduzione()
{
    // A command translates only what it has just read from its source: the engine's
    // state from the translation before never shows through.
    TFormMain &f = *m_finestra;
    f.MemoTesto->impostaByte("SOS");
    f.BitBtnTestoMorse->click();
    f.MemoTesto->impostaByte("?!");
    m_dialoghi->risposte = {Risposta::No};
    // The Morse pane now holds the first translation, so the command asks, and after No it empties
    // the pane. "?!" has no letters, so no second summary is logged, and the empty target matches
    // an empty message line.
    f.BitBtnTestoMorse->click();
    QVERIFY(f.MemoMorse->vuoto());
    QCOMPARE(m_dialoghi->registro.filter(QStringLiteral("riepilogo: ")).size(), 1);
    QCOMPARE(messaggio(), QString());
}

void TestTraduzioni::salvataggioFallito()
{
    // The target's save fails: the command ends there, the target keeps its text.
    QTemporaryDir cartella;
    TFormMain &f = *m_finestra;
    f.MemoTesto->impostaByte("SOS");
    f.MemoMorse->impostaByte("-- ---");
    // The folder "manca" is never created, so saving the old Morse before translating fails. The
    // log then holds the question and the error, and the target keeps its bytes.
    f.FileMorse = cartella.filePath(QStringLiteral("manca/prova.mrs"));
    m_dialoghi->risposte = {Risposta::Si};
    f.BitBtnTestoMorse->click();
    QCOMPARE(m_dialoghi->registro.size(), 2);
    QVERIFY(m_dialoghi->registro.at(1).startsWith(QStringLiteral("errore: Cannot create file ")));
    QCOMPARE(f.MemoMorse->byte(), std::string("-- ---"));
}

QTEST_MAIN(TestTraduzioni)
#include "tst_traduzioni.moc"
