// The "Suono" menu and the loudspeaker button through the window, on the stand-in sound
// card: what plays, the group marked while it plays, stopping, the WAV export and the
// sound settings.
#include "ProvaFinestra.h"

#include "LetturaWav.h"
#include "LimiteFile.h"
#include "piattaforma/SorgenteSuono.h"
#include "engine/Suono.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QScrollBar>
#include <QPushButton>
#include <QTextCursor>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace puntilinea;

namespace {

using Segni = QList<QPair<int, int>>;

// The part of a pane marked as being heard.
using Segno = std::pair<qsizetype, qsizetype>;
// Returns the pane's highlight as a half-open [start, end) pair of character positions; the tests
// treat (0, 0) as nothing marked.
Segno evidenziato(const Pannello *pannello)
{
    return {pannello->inizioEvidenza(), pannello->fineEvidenza()};
}

// "PARIS" and a word gap: 50 units, 3.0 s at 20 WPM.
const QByteArray paris(".--./ .-/ .-./ ../ ...//");

// The samples a Morse text sounds as, made straight by the engine.
QByteArray campioni(const QByteArray &morse, const puntilinea::ImpostazioniSuono &impostazioni)
{
    // Builds the expected bytes without the window: the generator writes campioniTotali() 16-bit
    // samples straight into a buffer of twice as many bytes, the form that is compared with what
    // the audio object played.
    puntilinea::GeneratoreSuono generatore(std::string_view(morse.constData(), morse.size()), impostazioni);
    // The buffer is left uninitialized because genera is asked to fill all campioniTotali()
    // samples.
    QByteArray byte(static_cast<qsizetype>(generatore.campioniTotali() * 2), Qt::Uninitialized);
    generatore.genera(reinterpret_cast<std::int16_t *>(byte.data()), generatore.campioniTotali());
    return byte;
}

// An exported file, read back.
WavLetto leggiFileWav(const QString &percorso)
{
    // A file that cannot be opened comes back as a WavLetto with errore set and no samples, so
    // callers need to check only errore.
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot open"), 0, {}};
    return leggiWav(file.readAll());
}

// The frequency of a tone sounding throughout samples [da, a), from the distance
// between its first and last rising zero crossings there.
double frequenza(const std::vector<std::int16_t> &campioni, std::size_t da, std::size_t a, int campionamento)
{
    // A rising crossing is a negative sample followed by a non-negative one. n crossings span n-1
    // periods, so the frequency is (n-1) times the sample rate, divided by the samples between the
    // first crossing and the last.
    std::vector<std::size_t> salite;
    for (std::size_t i = da + 1; i < a; ++i) {
        if (campioni[i - 1] < 0 && campioni[i] >= 0)
            salite.push_back(i);
    }
    // With fewer than two crossings there is no whole period, and 0 is returned; that fails any
    // frequency check.
    if (salite.size() < 2)
        return 0;
    // For example, 21 crossings 1102 samples apart at 44100 Hz give 20 × 44100 / 1102 ≈ 800.4 Hz.
    return double(salite.size() - 1) * campionamento / double(salite.back() - salite.front());
}

} // namespace

// Both declarations let Segni and ImpostazioniSuono be QTest data columns.
Q_DECLARE_METATYPE(Segni)
Q_DECLARE_METATYPE(puntilinea::ImpostazioniSuono)

class TestAscolto : public ProvaFinestra {
    Q_OBJECT

private slots:
    // Each test function, and each data row of one, runs on a window opened just before it and
    // closed just after it.
    void init() { apriFinestra(); }
    void cleanup() { chiudiFinestra(); }

    void evidenziaOgniGruppo_data();
    void evidenziaOgniGruppo();
    void seguitoDaSolo();
    void tenutoInVista_data();
    void tenutoInVista();
    void morseDelTesto();
    void nienteDaAscoltare_data();
    void nienteDaAscoltare();
    void ferma_data();
    void ferma();
    void senzaUscitaAudio();
    void sorgenteAPezzi();
    void esporta_data();
    void esporta();
    void esportaConAvanzamento();
    void esportaOltreIlLimite();
    void esportaSuFileEsistente();
    void esportaNonRiuscita_data();
    void esportaNonRiuscita();
    void impostazioniConservate();
};

// Positions are pane characters, and each mark is the half-open span of one group of signs. The
// played Morse is in engine bytes, where a pane line break becomes CR LF.
void TestAscolto::evidenziaOgniGruppo_data()
{
    QTest::addColumn<QByteArray>("morse");
    QTest::addColumn<int>("da");          // cursor, or the selection's anchor
    QTest::addColumn<int>("a");           // the selection's end; -1: no selection
    QTest::addColumn<Segni>("segni");     // the marks shown, in turn
    QTest::addColumn<QByteArray>("suonato"); // the Morse whose sound was played

    // With the cursor at the end and no selection, the whole pane is played from its start.
    QTest::newRow("cursor at the end: the whole pane") << QByteArray(".- -...") << 7 << -1
                                                       << Segni{{0, 2}, {3, 7}} << QByteArray(".- -...");
    QTest::newRow("from the cursor") << QByteArray(".- -... -.-.") << 3 << -1 << Segni{{3, 7}, {8, 12}}
                                     << QByteArray("-... -.-.");
    // Anchor 7 and end 3 select backwards, and only the selected group [3, 7) is played and
    // marked.
    QTest::newRow("the selection, made backwards") << QByteArray(".- -... -.-.") << 7 << 3 << Segni{{3, 7}}
                                                   << QByteArray("-...");
    QTest::newRow("across lines: a break is two bytes, one character")
        << QByteArray("...\n---\n...") << 0 << -1 << Segni{{0, 3}, {4, 7}, {8, 11}} << QByteArray("...\r\n---\r\n...");
    // Only the groups at [0, 2) and [5, 11) are marked; the "x" between them gets no mark of its
    // own, yet the played bytes keep it.
    QTest::newRow("middle dots, letters and unknown groups as written")
        << QByteArray("\xB7\xB7 x ......") << 0 << -1 << Segni{{0, 2}, {5, 11}} << QByteArray("\xB7\xB7 x ......");
}

// The test starts playing, then advances the audio one unit at a time and calls seguiAscolto
// itself, collecting each new non-empty mark. At the end it checks the sequence of marks, the
// exact samples played and the state restored once the sound stops.
void TestAscolto::evidenziaOgniGruppo()
{
    QFETCH(QByteArray, morse);
    QFETCH(int, da);
    QFETCH(int, a);
    QFETCH(Segni, segni);
    QFETCH(QByteArray, suonato);
    TFormMain &f = *m_finestra;
    f.MemoMorse->impostaByte(morse.toStdString());
    const std::string prima = f.MemoMorse->byte();
    // A negative end means no selection, so the anchor and the position coincide.
    f.MemoMorse->seleziona(da, a < 0 ? da : a);

    f.AscoltaMorse1->trigger();
    QVERIFY(f.inAscolto());
    QVERIFY(m_audio->inCorso());
    QCOMPARE(m_audio->campionamento, 44100);
    QCOMPARE(messaggio(), QStringLiteral("Ascolto del Morse in corso..."));
    QVERIFY(f.Ferma1->isEnabled());
    QCOMPARE(f.BitBtnSuono->toolTip(), QStringLiteral("Ferma"));

    // Played on a unit at a time, half a unit into each: every sign and gap is heard.
    const std::uint64_t unita = 2646; // 1.2/20 s at 44.1 kHz
    Segni visti;
    // Starting half a unit in and stepping a whole unit puts every check mid-unit: 1323, 3969,
    // 6615 and so on. A one-unit sign or gap is never skipped, and the loop ends once m_audio
    // stops reporting inCorso.
    for (std::uint64_t campione = unita / 2; m_audio->inCorso(); campione += unita) {
        m_audio->suonaFino(campione);
        f.seguiAscolto();
        const Segno segno = evidenziato(f.MemoMorse);
        // Only a change of mark is recorded, so a three-unit dash adds one entry, not three.
        if (segno.first < segno.second && (visti.isEmpty() || visti.last() != QPair(int(segno.first), int(segno.second))))
            visti << QPair(int(segno.first), int(segno.second));
    }
    QCOMPARE(visti, segni);
    // The played bytes must equal what the generator makes from the expected Morse under the
    // window's current sound settings.
    QCOMPARE(m_audio->suonato, campioni(suonato, f.impostazioniSuono()));
    // At the end by itself: stopped, the mark and the bar cleared, the pane as it was.
    QVERIFY(!f.inAscolto());
    QCOMPARE(evidenziato(f.MemoMorse), Segno(0, 0));
    QCOMPARE(f.ProgressBar1->value(), 0);
    QCOMPARE(messaggio(), QStringLiteral("Ascolto del Morse terminato"));
    QCOMPARE(f.MemoMorse->byte(), prima);
    // The selection start is restored to the lower of anchor and end: 3 for the backwards
    // selection from 7 to 3.
    QCOMPARE(f.MemoMorse->inizioSelezione(), qsizetype(std::min(da, a < 0 ? da : a)));
    QVERIFY(!f.Ferma1->isEnabled());
    QCOMPARE(f.BitBtnSuono->toolTip(), QStringLiteral("Ascolta Morse"));
}

void TestAscolto::seguitoDaSolo()
{
    // Without the test's help: the window looks at the device on its own while it plays.
    TFormMain &f = *m_finestra;
    f.MemoMorse->impostaTesto("... --- ...");
    f.BitBtnSuono->click();
    QVERIFY(f.inAscolto());
    m_audio->suonaFino(8 * 2646); // into the O
    // The QTRY_ macros keep processing events until the window has moved the mark and the bar on
    // its own, and fail after their timeout.
    QTRY_COMPARE(evidenziato(f.MemoMorse), Segno(4, 7));
    QTRY_VERIFY(f.ProgressBar1->value() > 0);
    // Its last sample heard is the end, even from a device slow to say so.
    m_audio->allaFine = nullptr;
    // The largest sample count plays everything left in one step.
    m_audio->suonaFino(std::numeric_limits<std::uint64_t>::max());
    QTRY_VERIFY(!f.inAscolto());
    QCOMPARE(messaggio(), QStringLiteral("Ascolto del Morse terminato"));
}

void TestAscolto::tenutoInVista_data()
{
    QTest::addColumn<QByteArray>("morse");
    QTest::addColumn<int>("inizio"); // of the "--" far down the pane
    QByteArray righe;
    for (int i = 0; i < 300; ++i)
        righe += i == 250 ? "--\n" : ".\n";
    // After 250 lines of ".\n" the group starts at character 500; after 5000 repetitions of ". "
    // it starts at 10000.
    QTest::newRow("line 250 of 300") << righe << 500;
    QTest::newRow("deep in one long paragraph") << QByteArray(". ").repeated(5000) + "-- ." << 10000;
}

void TestAscolto::tenutoInVista()
{
    // The pane scrolled to the top, the cursor far down: the mark brings the group
    // heard into view, and the cursor stays where it was.
    QFETCH(QByteArray, morse);
    QFETCH(int, inizio);
    TFormMain &f = *m_finestra;
    f.MemoMorse->impostaByte(morse.toStdString());
    f.MemoMorse->impostaCursore(inizio);
    f.MemoMorse->verticalScrollBar()->setValue(0);
    // This precondition makes sure the group lies below the visible area before playing; otherwise
    // the scroll check would prove nothing.
    QVERIFY(f.MemoMorse->rettangoloCarattere(inizio).top() > f.MemoMorse->viewport()->height());
    f.AscoltaMorse1->trigger();
    // Playing starts at the cursor, so sample 2646, one unit in, falls inside the first dash of
    // the group at inizio.
    m_audio->suonaFino(2646);
    f.seguiAscolto();
    QCOMPARE(evidenziato(f.MemoMorse), Segno(inizio, inizio + 2));
    const QRect dove = f.MemoMorse->rettangoloCarattere(inizio);
    QVERIFY2(dove.top() >= 0 && dove.bottom() <= f.MemoMorse->viewport()->height(),
             qPrintable(QStringLiteral("%1..%2").arg(dove.top()).arg(dove.bottom())));
    // Scrolling the mark into view must not move the cursor.
    QCOMPARE(f.MemoMorse->cursore(), qsizetype(inizio));
}

void TestAscolto::morseDelTesto()
{
    TFormMain &f = *m_finestra;
    // With the Morse pane empty, the command plays the Morse translated from the text pane
    // instead.
    f.MemoTesto->impostaTesto("SOS");
    f.AscoltaMorse1->trigger();
    QVERIFY(f.inAscolto());
    m_audio->suonaFino(std::numeric_limits<std::uint64_t>::max());
    QVERIFY(!f.inAscolto());
    // The Morse "Traduci in Morse" writes, played without changing either pane or the
    // window's last translation.
    QCOMPARE(m_audio->suonato, campioni("\xB7\xB7\xB7/ ---/ \xB7\xB7\xB7", f.impostazioniSuono()));
    QVERIFY(f.MemoMorse->vuoto());
    QCOMPARE(f.MemoTesto->testo(), QStringLiteral("SOS"));
    QVERIFY(f.motore().Tradotto.empty());
}

// In each row neither pane yields a sign to play. In the second, the letters-only Morse pane is
// used instead of the text pane's SOS, which would give Morse.
void TestAscolto::nienteDaAscoltare_data()
{
    QTest::addColumn<QByteArray>("testo");
    QTest::addColumn<QByteArray>("morse");
    QTest::newRow("both panes empty") << QByteArray() << QByteArray();
    QTest::newRow("no signs in the Morse pane") << QByteArray("SOS") << QByteArray("abc");
    QTest::newRow("nothing in the text that makes Morse") << QByteArray("?!") << QByteArray();
}

void TestAscolto::nienteDaAscoltare()
{
    QFETCH(QByteArray, testo);
    QFETCH(QByteArray, morse);
    TFormMain &f = *m_finestra;
    f.MemoTesto->impostaByte(testo.toStdString());
    f.MemoMorse->impostaByte(morse.toStdString());
    f.AscoltaMorse1->trigger();
    QVERIFY(!f.inAscolto());
    // avvii counts starts on the audio object, and no start may be requested at all.
    QCOMPARE(m_audio->avvii, 0);
    QCOMPARE(messaggio(), QStringLiteral("Non c'è Morse da ascoltare."));
}

namespace {
// The ways ferma ends a playback: the Ferma item, the loudspeaker button again, a key in either
// pane, closing the window and Cancella tutto.
enum class ComeFermare { Menu, Bottone, ScriveMorse, ScriveTesto, Chiude, Cancella };
}
// Registered so it can be a QTest data column.
Q_DECLARE_METATYPE(ComeFermare)

void TestAscolto::ferma_data()
{
    QTest::addColumn<ComeFermare>("come");
    QTest::addColumn<QString>("messaggioDopo");
    QTest::newRow("Ferma") << ComeFermare::Menu << "Ascolto del Morse interrotto";
    QTest::newRow("the button again") << ComeFermare::Bottone << "Ascolto del Morse interrotto";
    // Edits and Cancella tutto stop the sound and leave an empty status message, unlike the two
    // explicit stop commands.
    QTest::newRow("typing in the Morse pane") << ComeFermare::ScriveMorse << "";
    QTest::newRow("typing in the text pane") << ComeFermare::ScriveTesto << "";
    // Closing stops the sound but leaves the "in corso" message as it was.
    QTest::newRow("closing the window") << ComeFermare::Chiude << "Ascolto del Morse in corso...";
    QTest::newRow("Cancella tutto") << ComeFermare::Cancella << "";
}

// Starts playing from the first group, advances five units so that [0, 2) is marked and the button
// has become Ferma, then stops it one way. It then checks that the mark, the status, the button
// and the menu item are all reset.
void TestAscolto::ferma()
{
    QFETCH(ComeFermare, come);
    QFETCH(QString, messaggioDopo);
    TFormMain &f = *m_finestra;
    f.MemoMorse->impostaTesto("-- --- .-. ... .");
    f.MemoMorse->impostaCursore(0);
    f.BitBtnSuono->click();
    m_audio->suonaFino(5 * 2646);
    f.seguiAscolto();
    QCOMPARE(evidenziato(f.MemoMorse), Segno(0, 2));
    QCOMPARE(f.BitBtnSuono->accessibleName(), QStringLiteral("Ferma"));

    switch (come) {
    case ComeFermare::Menu:
        f.Ferma1->trigger();
        break;
    case ComeFermare::Bottone:
        f.BitBtnSuono->click();
        break;
    case ComeFermare::ScriveMorse:
        QTest::keyClick(f.MemoMorse, Qt::Key_Period);
        break;
    case ComeFermare::ScriveTesto:
        QTest::keyClick(f.MemoTesto, Qt::Key_A);
        break;
    case ComeFermare::Chiude:
        // Closing asks whether to save the Morse, and the queued answer "N" lets close() go
        // through.
        m_dialoghi->rispondi(u"N"); // not saving the Morse
        QVERIFY(f.close());
        break;
    case ComeFermare::Cancella:
        f.BitBtnCancella->click();
        break;
    }
    QVERIFY(!f.inAscolto());
    QVERIFY(!m_audio->inCorso());
    QCOMPARE(evidenziato(f.MemoMorse), Segno(0, 0));
    QCOMPARE(messaggio(), messaggioDopo);
    QCOMPARE(f.BitBtnSuono->accessibleName(), QStringLiteral("Ascolta Morse"));
    QVERIFY(!f.Ferma1->isEnabled());
}

// Builds its own window on an audio object whose mancante reason is set. Playing is disabled, and
// the reason, prefixed with "Ascolta Morse: ", becomes the tooltip of both controls and the
// button's accessible name.
void TestAscolto::senzaUscitaAudio()
{
    DialoghiCopione dialoghi;
    AudioCopione audio;
    audio.mancante = QStringLiteral("nessuna uscita audio disponibile");
    TFormMain f(dialoghi, audio);
    const QString perche = QStringLiteral("Ascolta Morse: nessuna uscita audio disponibile");
    QVERIFY(!f.AscoltaMorse1->isEnabled());
    QCOMPARE(f.AscoltaMorse1->toolTip(), perche);
    QVERIFY(!f.BitBtnSuono->isEnabled());
    QCOMPARE(f.BitBtnSuono->toolTip(), perche);
    QCOMPARE(f.BitBtnSuono->accessibleName(), perche);
    // The export needs no device.
    QVERIFY(f.EsportaWav1->isEnabled());
    f.MemoMorse->impostaTesto("...");
    const QString percorso = m_impostazioni->filePath(QStringLiteral("s.wav"));
    dialoghi.fileScelti.push_back(percorso);
    f.EsportaWav1->trigger();
    QVERIFY(leggiFileWav(percorso).errore.isEmpty());
    QCOMPARE(audio.avvii, 0);
    // dialoghi.sorpreso must stay false; if it does not, the dialog log is shown.
    QVERIFY2(!dialoghi.sorpreso, qPrintable(dialoghi.registro.join(u'\n')));
}

// Read sizes follow 1, 4, 13, 40, 121 and so on modulo 70001, so they range from single bytes to
// large chunks. The odd sizes split a 16-bit sample across two reads.
void TestAscolto::sorgenteAPezzi()
{
    // However an output reads it, the device gives the generator's samples, then its end.
    const QByteArray morse("-.-. --.- // ...");
    SorgenteSuono sorgente(std::string_view(morse.constData(), morse.size()), {});
    const QByteArray atteso = campioni(morse, {});
    // bytesAvailable must report the full length before anything has been read.
    QCOMPARE(sorgente.bytesAvailable(), qint64(atteso.size()));
    QByteArray letto;
    for (qint64 misura = 1; !sorgente.atEnd(); misura = (misura * 3 + 1) % 70001)
        letto += sorgente.read(misura);
    QCOMPARE(letto, atteso);
    // Once the end is reached, further reads return nothing.
    QCOMPARE(sorgente.read(100), QByteArray());
}

// PARIS with its word gap is 50 units of 1.2/20 = 0.06 s at 20 WPM, which gives 3.0 s. With an
// overall speed of 10 the same text takes 6.0 s.
void TestAscolto::esporta_data()
{
    QTest::addColumn<puntilinea::ImpostazioniSuono>("impostazioni");
    QTest::addColumn<int>("secondiAttesi");
    QTest::addColumn<double>("hzAttesi");
    QTest::newRow("20 WPM, 800 Hz: 3.0 s") << puntilinea::ImpostazioniSuono{20, 0, 800, 0.5} << 3 << 800.0;
    QTest::newRow("Farnsworth 20/10: 6.0 s") << puntilinea::ImpostazioniSuono{20, 10, 600, 0.8} << 6 << 600.0;
}

void TestAscolto::esporta()
{
    QFETCH(puntilinea::ImpostazioniSuono, impostazioni);
    QFETCH(int, secondiAttesi);
    QFETCH(double, hzAttesi);
    TFormMain &f = *m_finestra;
    m_dialoghi->suoniScelti.push_back(impostazioni);
    // The settings dialog takes the queued choice, so the export uses the row's speed and tone.
    f.ImpostazioniSuono1->trigger();
    f.MemoMorse->impostaByte(paris.toStdString());
    const QString percorso = m_impostazioni->filePath(QStringLiteral("paris"));
    m_dialoghi->fileScelti.push_back(percorso + QStringLiteral(".wav"));
    f.EsportaWav1->trigger();
    QCOMPARE(m_dialoghi->registro.last(), QStringLiteral("salva: Esporta il Morse come WAV"));
    QCOMPARE(m_dialoghi->dialoghiMostrati.back().filtro, QStringLiteral("File WAV|*.wav"));
    QCOMPARE(m_dialoghi->dialoghiMostrati.back().estensione, QStringLiteral(".wav"));

    const WavLetto wav = leggiFileWav(percorso + QStringLiteral(".wav"));
    QVERIFY2(wav.errore.isEmpty(), qPrintable(wav.errore));
    QCOMPARE(wav.campionamento, 44100);
    QCOMPARE(wav.campioni.size(), std::size_t(secondiAttesi) * 44100);
    // The first dash of the P sounds from unit 2 to unit 5; its middle two units.
    const double hz = frequenza(wav.campioni, 2646 * 5 / 2, 2646 * 9 / 2, wav.campionamento);
    // Counting zero crossings is allowed 1 Hz of error.
    QVERIFY2(qAbs(hz - hzAttesi) < 1, qPrintable(QString::number(hz)));
    QCOMPARE(messaggio(), QStringLiteral("Esportazione di %1 eseguita.").arg(TFormMain::PercorsoBreve(percorso + QStringLiteral(".wav"))));
    QVERIFY(!f.inAscolto());
}

// Twenty PARIS repetitions at the default 20 WPM make 60 s. Every progress value is recorded and
// must show more than ten updates, never falling, reaching 100, then a final reset to 0.
void TestAscolto::esportaConAvanzamento()
{
    // A minute of sound, about 5 MB, is written in pieces with the bar moving.
    TFormMain &f = *m_finestra;
    f.MemoMorse->impostaByte(paris.repeated(20).toStdString());
    const QString percorso = m_impostazioni->filePath(QStringLiteral("minuto.wav"));
    m_dialoghi->fileScelti.push_back(percorso);
    QList<int> avanzamento;
    connect(f.ProgressBar1, &QProgressBar::valueChanged, this, [&avanzamento](int v) { avanzamento << v; });
    f.EsportaWav1->trigger();
    QCOMPARE(leggiFileWav(percorso).campioni.size(), std::size_t(60) * 44100);
    QVERIFY2(avanzamento.size() > 10, qPrintable(QString::number(avanzamento.size())));
    QCOMPARE(avanzamento.last(), 0);
    // The final reset to 0 is dropped before checking that the rest never falls.
    avanzamento.removeLast();
    QVERIFY(std::is_sorted(avanzamento.begin(), avanzamento.end()));
    QCOMPARE(avanzamento.last(), 100);
}

void TestAscolto::esportaOltreIlLimite()
{
    // 60000 dashes at 5 WPM: 16 hours, past the 4 GiB a WAV file can hold.
    TFormMain &f = *m_finestra;
    // Each dash with its gap is 4 units of 1.2/5 = 0.24 s, so 60000 dashes last 57600 s. At 44100
    // 16-bit samples a second that comes to about 5.08 billion bytes.
    m_dialoghi->suoniScelti.push_back(puntilinea::ImpostazioniSuono{5, 0, 600, 0.8});
    f.ImpostazioniSuono1->trigger();
    f.MemoMorse->impostaByte(std::string(60000, '-'));
    // Only the dialogs shown by this export are compared: the single error box and nothing else,
    // not even a file chooser.
    const int mostrati = static_cast<int>(m_dialoghi->registro.size());
    f.EsportaWav1->trigger();
    QCOMPARE(m_dialoghi->registro.mid(mostrati),
             QStringList{QStringLiteral("errore: Il suono sarebbe troppo lungo per un file WAV, che non può superare i 4 GB: "
                                        "alza la velocità o esporta un Morse più breve.")});
    // No .wav file may appear in the folder.
    QVERIFY(QDir(m_impostazioni->path()).entryList({QStringLiteral("*.wav")}).isEmpty());
}

// A 7-byte file is written first. Answering "N" to the replace question must leave it at 7 bytes,
// and answering "S" must replace it with a readable WAV.
void TestAscolto::esportaSuFileEsistente()
{
    TFormMain &f = *m_finestra;
    f.MemoMorse->impostaTesto("...");
    const QString percorso = m_impostazioni->filePath(QStringLiteral("c'era.wav"));
    QFile vecchio(percorso);
    QVERIFY(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("vecchio");
    vecchio.close();

    m_dialoghi->fileScelti.push_back(percorso);
    m_dialoghi->rispondi(u"N");
    f.EsportaWav1->trigger();
    QCOMPARE(m_dialoghi->registro.last(), QStringLiteral("domanda: Il file WAV esiste già, sostituirlo?"));
    QCOMPARE(QFileInfo(percorso).size(), 7);

    m_dialoghi->fileScelti.push_back(percorso);
    m_dialoghi->rispondi(u"S");
    f.EsportaWav1->trigger();
    QVERIFY(leggiFileWav(percorso).errore.isEmpty());
}

void TestAscolto::esportaNonRiuscita_data()
{
    QTest::addColumn<QString>("nome");    // the file chosen, in the test's folder
    // The 3 s paris export is 264600 bytes of samples, far past the 4096-byte limit, so the write
    // fails part-way.
    QTest::addColumn<int>("limite");      // bytes a file may reach; 0: none
    QTest::addColumn<QString>("errore");  // the box, "%1" the full path
    // The same fault as a pane's save meets, told in the same words.
    QTest::newRow("folder missing") << "manca/s.wav" << 0 << "errore: Cannot create file %1.";
    QTest::newRow("write stops part-way") << "s.wav" << 4096 << "errore: Stream write error.";
}

void TestAscolto::esportaNonRiuscita()
{
    QFETCH(QString, nome);
    QFETCH(int, limite);
    QFETCH(QString, errore);
    TFormMain &f = *m_finestra;
    f.MemoMorse->impostaByte(paris.toStdString());
    const QString percorso = m_impostazioni->filePath(nome);
    m_dialoghi->fileScelti.push_back(percorso);
    std::optional<LimiteFile> limiteFile;
    if (limite > 0) {
        // The limit holds only while the export runs; resetting the optional below lifts it before
        // the checks touch any files.
        limiteFile.emplace(rlim_t(limite));
        QVERIFY(limiteFile->attivo());
    }
    f.EsportaWav1->trigger();
    limiteFile.reset();
    // Only an error text containing %1 gets the full path put in.
    QCOMPARE(m_dialoghi->registro.last(), errore.contains(u'%') ? errore.arg(percorso) : errore);
    // Nothing is left behind, not even in part.
    QVERIFY(QDir(m_impostazioni->path()).entryList({QFileInfo(percorso).fileName() + u'*'}).isEmpty());
    // The progress bar must be back at 0 after the failure.
    QCOMPARE(f.ProgressBar1->value(), 0);
}

// Choices made in the settings dialog outlive the window: a second TFormMain built afterwards
// reads back 25, 15, 700 and 0.5 and plays "-" with them.
void TestAscolto::impostazioniConservate()
{
    TFormMain &f = *m_finestra;
    m_dialoghi->suoniScelti.push_back(puntilinea::ImpostazioniSuono{25, 15, 700, 0.5});
    f.ImpostazioniSuono1->trigger();
    // Shown with the defaults the first time.
    const puntilinea::ImpostazioniSuono mostrate = m_dialoghi->suoniMostrati.front();
    QCOMPARE(mostrate.wpm, 20);
    QCOMPARE(mostrate.wpmComplessiva, 0);
    QCOMPARE(mostrate.frequenza, 600);
    QCOMPARE(mostrate.volume, 0.8);

    // A cancelled dialog changes nothing; the next run starts with what was chosen.
    m_dialoghi->suoniScelti.push_back(std::nullopt);
    f.ImpostazioniSuono1->trigger();
    DialoghiCopione altriDialoghi;
    AudioCopione altroAudio;
    // A separate window with its own dialogs and audio object reads the stored settings without
    // any dialog being shown.
    TFormMain dopo(altriDialoghi, altroAudio);
    const puntilinea::ImpostazioniSuono lette = dopo.impostazioniSuono();
    QCOMPARE(lette.wpm, 25);
    QCOMPARE(lette.wpmComplessiva, 15);
    QCOMPARE(lette.frequenza, 700);
    QCOMPARE(lette.volume, 0.5);

    // And plays with it.
    dopo.MemoMorse->impostaTesto("-");
    dopo.AscoltaMorse1->trigger();
    altroAudio.suonaFino(std::numeric_limits<std::uint64_t>::max());
    // The sound played must match the generator's output for the settings read back.
    QCOMPARE(altroAudio.suonato, campioni("-", lette));
}

// QTEST_MAIN creates the application object that the windows need.
QTEST_MAIN(TestAscolto)
#include "tst_ascolto.moc"
