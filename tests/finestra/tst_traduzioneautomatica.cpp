// Live translation in the window: off until asked for and then kept for the next session;
// turning it on asks about the pane it overwrites; every edit of either pane (typed,
// replaced, undone, redone) leaves the other holding the whole translation, the typed
// pane untouched, the other pane's cursor and scroll kept and the group marked; a
// translation past a pane's capacity turns it off with a message and loses nothing.
#include "ProvaFinestra.h"

#include "engine/Motore.h"
#include "piattaforma/Cp1252.h"

#include <QAction>
#include <QScrollBar>
#include <QtTest>

#include <random>

class TestTraduzioneAutomatica : public ProvaFinestra {
    Q_OBJECT

private slots:
    void init() { apriFinestra(); }
    void cleanup() { chiudiFinestra(); }

    void spentaFinoARichiesta();
    void accendere_data();
    void accendere();
    void comeLaTraduzioneIntera();
    void cursoreEScorrimento();
    void segnaIlGruppo();
    void oltreLaCapacita();

private:
    void accendi(const char *risposte = "")
    {
        m_dialoghi->rispondi(QString::fromUtf8(risposte));
        m_finestra->TraduzioneAutomatica1->trigger();
    }
};

using namespace puntilinea;

namespace {

// What the translate command would put into the other pane.
QString intera(const Pannello &sorgente, bool daMorse)
{
    return cp1252::daByte(traduzioneIntera(daMorse ? Verso::InTesto : Verso::InMorse, sorgente.byte()));
}

} // namespace

void TestTraduzioneAutomatica::spentaFinoARichiesta()
{
    QAction *voce = m_finestra->TraduzioneAutomatica1;
    QVERIFY(voce->isCheckable());
    QVERIFY(!voce->isChecked());
    m_finestra->MemoTesto->sostituisci(0, 0, QStringLiteral("SOS"));
    QVERIFY(m_finestra->MemoMorse->vuoto()); // the button's flow, as before

    accendi();
    QVERIFY(voce->isChecked());
    QCOMPARE(m_finestra->MemoMorse->testo(), QStringLiteral("···/ ---/ ···"));

    // The next session starts with it on.
    m_finestra.reset();
    m_finestra = std::make_unique<TFormMain>(*m_dialoghi, *m_audio);
    m_finestra->show();
    QVERIFY(m_finestra->TraduzioneAutomatica1->isChecked());
    m_finestra->MemoTesto->sostituisci(0, 0, QStringLiteral("E"));
    QCOMPARE(m_finestra->MemoMorse->testo(), QStringLiteral("·"));

    m_finestra->TraduzioneAutomatica1->trigger();
    QVERIFY(!m_finestra->TraduzioneAutomatica1->isChecked());
    m_finestra->MemoTesto->sostituisci(1, 1, QStringLiteral("T"));
    QCOMPARE(m_finestra->MemoMorse->testo(), QStringLiteral("·"));
    m_finestra.reset();
    m_finestra = std::make_unique<TFormMain>(*m_dialoghi, *m_audio);
    QVERIFY(!m_finestra->TraduzioneAutomatica1->isChecked());
}

void TestTraduzioneAutomatica::accendere_data()
{
    QTest::addColumn<QString>("morse");
    QTest::addColumn<QString>("risposte");
    QTest::addColumn<QStringList>("registro");
    QTest::addColumn<bool>("accesa");
    QTest::addColumn<QString>("morseDopo");

    const QString domanda = QStringLiteral("domanda: Salvare il testo Morse prima di tradurre?");
    QTest::newRow("empty Morse pane: nothing to ask") << QString() << "" << QStringList() << true << "···/ ---/ ···";
    QTest::newRow("Cancel leaves it off, the Morse as it was")
        << "-- " << "A" << QStringList{domanda} << false << "-- ";
    QTest::newRow("No overwrites it") << "-- " << "N" << QStringList{domanda} << true << "···/ ---/ ···";
}

void TestTraduzioneAutomatica::accendere()
{
    QFETCH(QString, morse);
    QFETCH(QString, risposte);
    QFETCH(QStringList, registro);
    QFETCH(bool, accesa);
    QFETCH(QString, morseDopo);
    m_finestra->MemoTesto->impostaTesto(QStringLiteral("SOS"));
    m_finestra->MemoMorse->impostaTesto(morse);
    m_dialoghi->registro.clear();
    accendi(risposte.toUtf8().constData());
    QCOMPARE(m_dialoghi->registro, registro);
    QCOMPARE(m_finestra->TraduzioneAutomatica1->isChecked(), accesa);
    QCOMPARE(m_finestra->MemoMorse->testo(), morseDopo);
}

// A seeded run of edits through the panes as the person makes them, in both panes in
// turn: after each, the other pane holds the whole translation of the one typed in,
// and the typed pane holds exactly what was typed.
void TestTraduzioneAutomatica::comeLaTraduzioneIntera()
{
    accendi();
    Pannello *testo = m_finestra->MemoTesto;
    Pannello *morse = m_finestra->MemoMorse;
    for (unsigned seme = 1; seme <= 4; ++seme) {
        std::mt19937 caso(seme);
        QString atteso; // what the typed pane must hold
        Pannello *sorgente = nullptr;
        for (int numero = 0; numero < 150; ++numero) {
            // Every 50 edits the other pane is typed in.
            if (numero % 50 == 0) {
                sorgente = (seme + static_cast<unsigned>(numero / 50)) % 2 == 0 ? testo : morse;
                atteso = sorgente->testo();
            }
            const bool daMorse = sorgente == morse;
            const QString lettere = daMorse ? QStringLiteral("··--._/ \n\\x") : QStringLiteral("aelloS 0,.\nèΩ");
            const qsizetype n = sorgente->lunghezza();
            const unsigned scelta = caso() % 10;
            if (scelta == 0 && sorgente->puoAnnullare()) {
                sorgente->annulla();
            } else if (scelta == 1 && sorgente->puoRipetere()) {
                sorgente->ripeti();
            } else {
                const qsizetype inizio = static_cast<qsizetype>(caso() % static_cast<unsigned>(n + 1));
                const qsizetype fine = scelta < 4 ? std::min(n, inizio + static_cast<qsizetype>(caso() % 4)) : inizio;
                QString nuovo;
                for (unsigned k = scelta < 7 ? 1 : caso() % 30; k > 0; --k)
                    nuovo += lettere[static_cast<qsizetype>(caso() % static_cast<unsigned>(lettere.size()))];
                sorgente->sostituisci(inizio, fine, nuovo);
            }
            atteso = sorgente->testo();
            Pannello *altro = daMorse ? testo : morse;
            const QByteArray caso_ = "seed " + QByteArray::number(seme) + ", edit " + QByteArray::number(numero);
            QVERIFY2(altro->testo() == intera(*sorgente, daMorse), caso_.constData());
            QVERIFY2(sorgente->testo() == atteso, caso_.constData());
        }
    }
}

// The other pane keeps its cursor and its scroll while the typed pane changes it.
void TestTraduzioneAutomatica::cursoreEScorrimento()
{
    Pannello *testo = m_finestra->MemoTesto;
    Pannello *morse = m_finestra->MemoMorse;
    QString lungo;
    for (int riga = 0; riga < 400; ++riga)
        lungo += QStringLiteral("riga %1 del testo\n").arg(riga);
    testo->impostaTesto(lungo);
    accendi();
    morse->impostaCursore(100);
    morse->verticalScrollBar()->setValue(morse->verticalScrollBar()->maximum() / 2);
    const int scorrimento = morse->verticalScrollBar()->value();
    QVERIFY(scorrimento > 0);
    testo->impostaCursore(testo->lunghezza());
    testo->sostituisci(testo->lunghezza(), testo->lunghezza(), QStringLiteral("fine"));
    QCOMPARE(morse->cursore(), 100);
    QCOMPARE(morse->verticalScrollBar()->value(), scorrimento);
    // A change before the cursor moves it with the text.
    const qsizetype primaDi = morse->lunghezza();
    testo->sostituisci(0, 0, QStringLiteral("E "));
    QCOMPARE(morse->cursore(), 100 + (morse->lunghezza() - primaDi));
    QCOMPARE(morse->verticalScrollBar()->value(), scorrimento);
    QCOMPARE(testo->cursore(), 2);
}

// The group that the character before the typed pane's cursor stands for is marked in
// the other pane, as the sound marks the group heard.
void TestTraduzioneAutomatica::segnaIlGruppo()
{
    accendi();
    Pannello *testo = m_finestra->MemoTesto;
    Pannello *morse = m_finestra->MemoMorse;
    testo->setFocus();
    QTest::keyClicks(testo, QStringLiteral("ab"));
    QCOMPARE(morse->testo(), QStringLiteral("·-/ -···"));
    QCOMPARE(morse->Editore::testo(morse->inizioEvidenza(), morse->fineEvidenza()), QStringLiteral("-···"));
    QTest::keyClick(testo, Qt::Key_Left);
    QCOMPARE(morse->Editore::testo(morse->inizioEvidenza(), morse->fineEvidenza()), QStringLiteral("·-"));

    // Typing Morse marks the character its token reads as.
    morse->setFocus();
    morse->impostaCursore(morse->lunghezza());
    QTest::keyClicks(morse, QStringLiteral(" -"));
    QCOMPARE(testo->testo(), QStringLiteral("Abt"));
    QCOMPARE(testo->Editore::testo(testo->inizioEvidenza(), testo->fineEvidenza()), QStringLiteral("t"));
}

// A translation past the other pane's capacity turns live translation off, says so, and
// leaves both panes as they were but for the edit typed.
void TestTraduzioneAutomatica::oltreLaCapacita()
{
    Pannello *testo = m_finestra->MemoTesto;
    Pannello *morse = m_finestra->MemoMorse;
    morse->impostaCapacita(20);
    accendi();
    testo->sostituisci(0, 0, QStringLiteral("SOS"));
    QCOMPARE(morse->testo(), QStringLiteral("···/ ---/ ···"));
    testo->sostituisci(3, 3, QStringLiteral("SOS"));
    QCOMPARE(testo->testo(), QStringLiteral("SOSSOS"));
    QCOMPARE(morse->testo(), QStringLiteral("···/ ---/ ···"));
    QVERIFY(!m_finestra->TraduzioneAutomatica1->isChecked());
    QCOMPARE(messaggio(), QStringLiteral("Traduzione automatica disattivata: la traduzione non entrerebbe nel riquadro."));
    // Off stays off, and is what the next session starts with.
    testo->sostituisci(0, 6, QStringLiteral("E"));
    QCOMPARE(morse->testo(), QStringLiteral("···/ ---/ ···"));
    QVERIFY(!puntilinea::TraduzioneAutomatica::impostata());
}

QTEST_MAIN(TestTraduzioneAutomatica)
#include "tst_traduzioneautomatica.moc"
