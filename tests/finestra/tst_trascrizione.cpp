// "Trascrivi audio..." and "Ascolta il microfono" on the scripted dialogs and the
// stand-in microphone: the question before the Morse pane is replaced, the Morse written
// as it is heard, the progress, stopping with what was heard kept, the errors, no
// microphone, and live translation keeping up with what is heard.
#include "ProvaFinestra.h"

#include "engine/Motore.h"
#include "engine/Suono.h"
#include "engine/Wav.h"
#include "piattaforma/Cp1252.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QProgressBar>
#include <QRegularExpression>

#include <string>
#include <vector>

using puntilinea::ImpostazioniSuono;

namespace {

// "CQ DE IK2ABC" and a few words more, in the program's own layout (UTF-8 here; the
// generator skips the byte before each middle dot).
const std::string chiamata = "-·-·/ --·-// -··/ ·// ··/ -·-/ ··---/ ·-/ -···/ -·-·";
const std::string lunga = chiamata + "// -/ ····/ ·// --·-/ ··-/ ··/ -·-·/ -·-// -···/ ·-·/ ---/ ·--/ -·// ··-·/ ---/ -··-";

ImpostazioniSuono suono(int campionamento)
{
    ImpostazioniSuono s;
    s.wpm = 25;
    s.frequenza = 700;
    s.campionamento = campionamento;
    s.volume = 0.5;
    return s;
}

// The Morse as the microphone hears it at 8 kHz, in the input's float samples, with a
// second of silence after it.
std::vector<float> alMicrofono(const std::string &morse)
{
    puntilinea::GeneratoreSuono g(morse, suono(8000));
    std::vector<std::int16_t> interi(g.campioniTotali() + 8000);
    g.genera(interi.data(), interi.size());
    std::vector<float> campioni(interi.size());
    for (std::size_t k = 0; k < interi.size(); ++k)
        campioni[k] = interi[k] / 32768.0f;
    return campioni;
}

QString inPannello(const std::string &morse)
{
    return QString::fromUtf8(morse.data(), qsizetype(morse.size()));
}

} // namespace

class TestTrascrizione : public ProvaFinestra {
    Q_OBJECT

private slots:
    void init() { apriFinestra(); }
    void cleanup() { chiudiFinestra(); }

    void fileNelPannelloMorse();
    void domandaComeAprire();
    void domandaAnnullata();
    void fermaTieneQuelloCheHaSentito();
    void fileNonAudio();
    void microfono();
    void senzaMicrofono();
    void traduzioneAutomatica_data();
    void traduzioneAutomatica();

private:
    // The program's own WAV export of `morse`, in the test's folder.
    QString wav(const std::string &morse, int campionamento = 8000);
    QTemporaryDir m_cartella;
};

QString TestTrascrizione::wav(const std::string &morse, int campionamento)
{
    puntilinea::GeneratoreSuono g(morse, suono(campionamento));
    QByteArray file;
    if (puntilinea::ScriviWav(g, [&](std::string_view b) {
            file.append(b.data(), qsizetype(b.size()));
            return true;
        }) != puntilinea::EsitoWav::Scritto)
        return {};
    const QString percorso = m_cartella.filePath(QStringLiteral("registrazione.wav"));
    QFile f(percorso);
    if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size())
        return {};
    return percorso;
}

void TestTrascrizione::fileNelPannelloMorse()
{
    const QString audio = wav(chiamata, 22050);
    m_dialoghi->fileScelti.push_back(audio);
    m_finestra->TrascriviAudio1->trigger();
    QVERIFY(m_finestra->inTrascrizione());
    QVERIFY(m_finestra->Ferma1->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!m_finestra->inTrascrizione(), 20000);

    QCOMPARE(m_finestra->MemoMorse->testo(), inPannello(chiamata));
    QVERIFY(m_finestra->MemoTesto->vuoto());
    QVERIFY(m_finestra->FileMorse.isEmpty());
    QVERIFY(!m_finestra->Ferma1->isEnabled());
    QCOMPARE(m_finestra->ProgressBar1->value(), 0);
    QVERIFY2(messaggio().startsWith(QStringLiteral("Trascrizione di ")), qPrintable(messaggio()));
    QVERIFY2(QRegularExpression(QStringLiteral(" eseguita: 5,7 s di suono, tono 70\\d Hz, 2[4-6] parole al minuto\\.$"))
                 .match(messaggio())
                 .hasMatch(),
             qPrintable(messaggio()));
    QCOMPARE(m_dialoghi->dialoghiMostrati.back().titolo, QStringLiteral("Trascrivi audio"));
    // "Traduci in Testo" then reads it as any Morse.
    m_finestra->TraduciinTesto1->trigger();
    QCOMPARE(m_finestra->MemoTesto->testo(), QStringLiteral("Cq de ik2abc"));
}

// An unsaved Morse pane is asked about as "Apri" asks, and the pane is left unbound.
void TestTrascrizione::domandaComeAprire()
{
    m_finestra->MemoMorse->impostaTesto(QStringLiteral("··· --- ···"));
    m_dialoghi->rispondi(u"A");
    m_finestra->Apri1->trigger();
    const QString domandaDiApri = m_dialoghi->registro.last();
    QVERIFY(domandaDiApri.startsWith(QStringLiteral("domanda: ")));

    m_dialoghi->rispondi(u"N");
    m_dialoghi->fileScelti.push_back(wav(chiamata));
    const int prima = static_cast<int>(m_dialoghi->registro.size());
    m_finestra->TrascriviAudio1->trigger();
    QCOMPARE(m_dialoghi->registro.at(prima), domandaDiApri);
    QTRY_VERIFY_WITH_TIMEOUT(!m_finestra->inTrascrizione(), 20000);
    QCOMPARE(m_finestra->MemoMorse->testo(), inPannello(chiamata));
}

void TestTrascrizione::domandaAnnullata()
{
    m_finestra->MemoMorse->impostaTesto(QStringLiteral("··· --- ···"));
    m_dialoghi->rispondi(u"A");
    m_finestra->TrascriviAudio1->trigger();
    QVERIFY(!m_finestra->inTrascrizione());
    QVERIFY(m_dialoghi->dialoghiMostrati.empty());
    QCOMPARE(m_finestra->MemoMorse->testo(), QStringLiteral("··· --- ···"));
}

// Stopped half way, by Esc, the groups heard so far stay, and the message says how much
// was heard; the progress bar moved meanwhile.
void TestTrascrizione::fermaTieneQuelloCheHaSentito()
{
    std::string molta = lunga;
    for (int k = 0; k < 6; ++k)
        molta += "// " + lunga;
    m_dialoghi->fileScelti.push_back(wav(molta, 48000));
    m_finestra->TrascriviAudio1->trigger();
    // One turn of the event loop at a time: the transcription advances a slice a turn.
    while (m_finestra->inTrascrizione() && m_finestra->ProgressBar1->value() <= 20)
        QCoreApplication::processEvents();
    QVERIFY(m_finestra->inTrascrizione());
    QVERIFY(m_finestra->ProgressBar1->value() < 100);
    QTest::keyClick(m_finestra.get(), Qt::Key_Escape);
    QVERIFY(!m_finestra->inTrascrizione());

    const QString sentito = m_finestra->MemoMorse->testo();
    QVERIFY(!sentito.isEmpty());
    QVERIFY(sentito.size() < inPannello(molta).size());
    // Every group but the last, which the stop may have cut short, as it was sent.
    QVERIFY2(inPannello(molta).startsWith(sentito.left(sentito.lastIndexOf(u'/'))), qPrintable(sentito));
    QVERIFY2(messaggio().contains(QStringLiteral(" fermata: ")), qPrintable(messaggio()));
    QVERIFY2(QRegularExpression(QStringLiteral(" di suono, tono 70\\d Hz, 2[4-6] parole al minuto\\.$")).match(messaggio()).hasMatch(),
             qPrintable(messaggio()));
    QCOMPARE(m_finestra->ProgressBar1->value(), 0);
}

void TestTrascrizione::fileNonAudio()
{
    const QString testo = m_cartella.filePath(QStringLiteral("appunti.mrs"));
    QFile f(testo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("-·-·/ --·-");
    f.close();
    m_finestra->MemoMorse->impostaTesto(QStringLiteral("···"));
    m_dialoghi->rispondi(u"N");
    m_dialoghi->fileScelti.push_back(testo);
    m_finestra->TrascriviAudio1->trigger();
    QVERIFY(!m_finestra->inTrascrizione());
    QCOMPARE(m_dialoghi->registro.last(), QStringLiteral("errore: Il file ") + testo
                                              + QStringLiteral(" non è un file audio che il programma sappia leggere "
                                                               "(formato sconosciuto, vuoto o rovinato)."));
    QCOMPARE(m_finestra->MemoMorse->testo(), QStringLiteral("···"));
}

// The microphone's samples are heard as they come: the groups appear while it listens,
// the tone and speed on the message line; "Ferma" keeps them.
void TestTrascrizione::microfono()
{
    QVERIFY(m_finestra->AscoltaMicrofono1->isEnabled());
    m_finestra->AscoltaMicrofono1->trigger();
    QVERIFY(m_ingresso->inAscolto());
    QVERIFY(m_finestra->inTrascrizione());
    QCOMPARE(messaggio(), QStringLiteral("Ascolto del microfono in corso..."));

    const std::vector<float> campioni = alMicrofono(lunga);
    const std::span<const float> tutto(campioni);
    bool primaDellaFine = false;
    for (std::size_t da = 0; da < tutto.size(); da += 800) {
        m_ingresso->invia(tutto.subspan(da, std::min<std::size_t>(800, tutto.size() - da)));
        primaDellaFine = primaDellaFine || (!m_finestra->MemoMorse->vuoto() && da + 8000 < tutto.size());
    }
    QVERIFY2(primaDellaFine, "nothing shown while the sound went on");
    QVERIFY2(QRegularExpression(QStringLiteral("^Ascolto del microfono: tono 70\\d Hz, 2[4-6] parole al minuto\\.$")).match(messaggio()).hasMatch(),
             qPrintable(messaggio()));
    m_finestra->Ferma1->trigger();
    QVERIFY(!m_ingresso->inAscolto());
    QVERIFY(!m_finestra->inTrascrizione());
    QCOMPARE(m_finestra->MemoMorse->testo(), inPannello(lunga));
    QVERIFY2(messaggio().startsWith(QStringLiteral("Ascolto del microfono fermato: ")), qPrintable(messaggio()));
}

void TestTrascrizione::senzaMicrofono()
{
    m_ingresso->mancante = QStringLiteral("nessun microfono o ingresso audio disponibile");
    emit m_finestra->Suono1->aboutToShow();
    QVERIFY(!m_finestra->AscoltaMicrofono1->isEnabled());
    QCOMPARE(m_finestra->AscoltaMicrofono1->toolTip(),
             QStringLiteral("Ascolta il microfono: nessun microfono o ingresso audio disponibile"));
    m_finestra->AscoltaMicrofono1->trigger(); // a disabled action does nothing
    QCOMPARE(m_ingresso->avvii, 0);
    // A device that refuses to start is an error, and nothing runs.
    m_ingresso->mancante.clear();
    m_ingresso->rifiuta = true;
    emit m_finestra->Suono1->aboutToShow();
    m_finestra->AscoltaMicrofono1->trigger();
    QCOMPARE(m_dialoghi->registro.last(), QStringLiteral("errore: Impossibile ascoltare il microfono."));
    QVERIFY(!m_finestra->inTrascrizione());
}

void TestTrascrizione::traduzioneAutomatica_data()
{
    QTest::addColumn<bool>("microfono");
    QTest::addColumn<bool>("daMorse"); // live translation turned on from the Morse pane
    QTest::newRow("file, on from the text pane") << false << false;
    QTest::newRow("file, on from the Morse pane") << false << true;
    QTest::newRow("microphone, on from the text pane") << true << false;
    QTest::newRow("microphone, on from the Morse pane") << true << true;
}

// With live translation on, the groups the decoder writes are edits of the Morse pane like
// any other: while the sound goes on and when it ends, the text pane holds exactly the
// whole translation of the Morse pane, whichever pane it was turned on from; and what
// was in the text pane before is replaced, never added to.
void TestTrascrizione::traduzioneAutomatica()
{
    QFETCH(bool, microfono);
    QFETCH(bool, daMorse);
    const auto tradotto = [this] {
        return puntilinea::cp1252::daByte(
            puntilinea::traduzioneIntera(puntilinea::Verso::InTesto, m_finestra->MemoMorse->byte()));
    };
    if (daMorse)
        m_finestra->MemoMorse->setFocus();
    m_finestra->TraduzioneAutomatica1->trigger();
    QVERIFY(m_finestra->TraduzioneAutomatica1->isChecked());
    m_finestra->MemoMorse->sostituisci(0, 0, QStringLiteral("··· --- ···"));
    QCOMPARE(m_finestra->MemoTesto->testo(), QStringLiteral("Sos"));
    m_dialoghi->rispondi(u"N"); // the Morse pane's changes are not kept

    if (microfono) {
        m_finestra->AscoltaMicrofono1->trigger();
        QVERIFY(m_ingresso->inAscolto());
        QCOMPARE(m_finestra->MemoTesto->testo(), tradotto());
        const std::vector<float> campioni = alMicrofono(lunga);
        const std::span<const float> tutto(campioni);
        for (std::size_t da = 0; da < tutto.size(); da += 800) {
            m_ingresso->invia(tutto.subspan(da, std::min<std::size_t>(800, tutto.size() - da)));
            QCOMPARE(m_finestra->MemoTesto->testo(), tradotto());
        }
        m_finestra->Ferma1->trigger();
    } else {
        m_dialoghi->fileScelti.push_back(wav(lunga));
        m_finestra->TrascriviAudio1->trigger();
        while (m_finestra->inTrascrizione()) {
            QCoreApplication::processEvents();
            QCOMPARE(m_finestra->MemoTesto->testo(), tradotto());
        }
    }
    QVERIFY(!m_finestra->inTrascrizione());
    QCOMPARE(m_finestra->MemoMorse->testo(), inPannello(lunga));
    QCOMPARE(m_finestra->MemoTesto->testo(), tradotto());
    QVERIFY(m_finestra->MemoTesto->testo().startsWith(QStringLiteral("Cq de ik2abc t")));
    QVERIFY(m_finestra->TraduzioneAutomatica1->isChecked());
}

QTEST_MAIN(TestTrascrizione)
#include "tst_trascrizione.moc"
