// Recovery copies through the window: a changed pane copied off the interface thread
// from a snapshot that editing does not disturb, and at start the copies a crashed run
// left, every one of them offered back or kept.
#include "ProvaFinestra.h"

#include "finestra/Pannello.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

using namespace puntilinea;

class TestDocumentiRecupero : public ProvaFinestra {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void copieDiRecupero_data();
    void copieDiRecupero();
    void copiaMentreSiScrive();
    void recuperoDopoUnCrash_data();
    void recuperoDopoUnCrash();
    void piuCopieDiQuanteNeStiano_data();
    void piuCopieDiQuanteNeStiano();

private:
    QString percorso(const QString &nome) const { return m_cartella->filePath(nome); }
    std::unique_ptr<QTemporaryDir> m_cartella;
};

void TestDocumentiRecupero::init()
{
    m_cartella = std::make_unique<QTemporaryDir>();
    QVERIFY(m_cartella->isValid());
    apriFinestra();
}

void TestDocumentiRecupero::cleanup()
{
    chiudiFinestra();
    m_cartella.reset();
}

void TestDocumentiRecupero::copieDiRecupero_data()
{
    QTest::addColumn<QString>("poi");
    QTest::newRow("saved") << "salva";
    QTest::newRow("emptied") << "svuota";
}

void TestDocumentiRecupero::copieDiRecupero()
{
    // A changed pane is copied a few seconds after the change, and the copy goes once
    // the pane is saved, or emptied.
    QFETCH(QString, poi);
    TFormMain &f = *m_finestra;
    const QString copia = f.istanzaRecupero().cartella() + QStringLiteral("/testo");
    f.MemoTesto->impostaTesto(QStringLiteral("non ancora salvato"));
    QVERIFY(!QFile::exists(copia));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(copia), 10000);
    f.istanzaRecupero().attendi();
    QFile letta(copia);
    QVERIFY(letta.open(QIODevice::ReadOnly));
    QVERIFY(letta.readAll().endsWith("non ancora salvato"));
    if (poi == u"salva") {
        m_dialoghi->fileScelti = {percorso(QStringLiteral("t.txt"))};
        f.SalvaTesto1->trigger();
        f.istanzaRecupero().attendi();
    } else {
        f.MemoTesto->impostaTesto(QString());
        // Removed as any later copy would be written: a few seconds after the change.
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(copia), 10000);
    }
    QVERIFY(!QFile::exists(copia));
}

void TestDocumentiRecupero::recuperoDopoUnCrash_data()
{
    QTest::addColumn<QString>("risposta");
    QTest::newRow("Yes: restored into the panes, unbound") << "S";
    QTest::newRow("No: discarded") << "N";
    QTest::newRow("Cancel: kept for the next start") << "A";
}

void TestDocumentiRecupero::recuperoDopoUnCrash()
{
    // The folder of a run that is gone (no lock held), with a pane's copy and a file's
    // old bytes.
    QFETCH(QString, risposta);
    TFormMain &f = *m_finestra;
    const QString morta = QFileInfo(f.istanzaRecupero().cartella()).path() + QStringLiteral("/istanza-1-morta");
    QVERIFY(QDir().mkpath(morta + QStringLiteral("/copie")));
    const auto scrivi = [](const QString &file, const QByteArray &byte) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(byte);
    };
    scrivi(morta + QStringLiteral("/testo"), recupero::intestazione(recupero::Tipo::Testo, QString()) + "testo perso");
    scrivi(morta + QStringLiteral("/copie/file-1"), recupero::intestazione(recupero::Tipo::File, QStringLiteral("/a/b.mrs")) + "-\xB7-");
    m_dialoghi->rispondi(risposta);
    f.offriRecupero();
    QCOMPARE(m_dialoghi->registro.size(), 1);
    QVERIFY(m_dialoghi->registro.first().startsWith(QStringLiteral("domanda: Una sessione precedente si è chiusa senza salvare: ci sono 2 copie")));
    const bool si = risposta == u"S";
    QCOMPARE(f.MemoTesto->testo(), si ? QStringLiteral("testo perso") : QString());
    QCOMPARE(f.MemoMorse->testo(), si ? QString::fromUtf8("-·-") : QString());
    QVERIFY(f.FileTesto.isEmpty() && f.FileMorse.isEmpty());
    QCOMPARE(QFileInfo::exists(morta), risposta != u"N");
}

void TestDocumentiRecupero::copiaMentreSiScrive()
{
    // The writer reads the pane from the snapshot taken when the copy was asked for. A few
    // runs into the copy it is held while the pane is typed into, cut, and set anew (which
    // drops every buffer the pane held); the copy must still be the text as it was.
    TFormMain &f = *m_finestra;
    Pannello &pannello = *f.MemoTesto;
    QString testo;
    for (int i = 0; testo.size() < 300000; ++i)
        testo += QStringLiteral("Riga %1: città, perché \U0001F600 .-.. -.-.\n").arg(i);
    pannello.impostaTesto(testo);
    for (int i = 0; i < 40; ++i) // typed into here and there: the text is many pieces
        pannello.sostituisci(i * 7001, i * 7001, QStringLiteral("è"));
    const QString atteso = pannello.Editore::testo();

    QSemaphore aMeta;
    QSemaphore modificato;
    const recupero::Fonte istantanea = pannello.istantanea();
    int tratti = 0;
    f.istanzaRecupero().salva(recupero::Tipo::Testo, QString(), [&](const recupero::Tratto &tratto) {
        istantanea([&](QStringView t) {
            tratto(t);
            if (++tratti == 5) {
                aMeta.release();
                modificato.acquire();
            }
        });
    });
    QVERIFY(aMeta.tryAcquire(1, 20000));
    pannello.sostituisci(0, 0, QStringLiteral("nuovo "));
    pannello.sostituisci(100, 50000, QString());
    pannello.impostaTesto(QStringLiteral("tutt'altro"));
    modificato.release();
    for (int i = 0; i < 200; ++i)
        pannello.sostituisci(0, 0, QStringLiteral("x"));
    f.istanzaRecupero().attendi();

    QVERIFY(tratti > 5);
    QFile copia(f.istanzaRecupero().cartella() + QStringLiteral("/testo"));
    QVERIFY(copia.open(QIODevice::ReadOnly));
    const QByteArray letta = copia.readAll();
    QCOMPARE(letta.size(), recupero::intestazione(recupero::Tipo::Testo, QString()).size() + atteso.toUtf8().size());
    QVERIFY(letta == recupero::intestazione(recupero::Tipo::Testo, QString()) + atteso.toUtf8());
}

namespace {

void scriviCopia(const QString &file, recupero::Tipo tipo, const QByteArray &testo, int secondiFa)
{
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(recupero::intestazione(tipo, QString()) + testo);
    f.close();
    const timespec tempi[2] = {{0, UTIME_OMIT}, {::time(nullptr) - secondiFa, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), tempi, 0), 0);
}

QByteArray contenuto(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<mancante>");
}

} // namespace

void TestDocumentiRecupero::piuCopieDiQuanteNeStiano_data()
{
    QTest::addColumn<QString>("risposta");
    QTest::newRow("Yes: the newest of each pane restored, the older kept for the next start") << "S";
    QTest::newRow("No: every copy discarded") << "N";
    QTest::newRow("Cancel: every copy kept") << "A";
}

void TestDocumentiRecupero::piuCopieDiQuanteNeStiano()
{
    // Two crashed runs: the older left both panes, the newer only the text pane. Three
    // copies, two panes: nothing may be lost.
    QFETCH(QString, risposta);
    const QString stato = QFileInfo(m_finestra->istanzaRecupero().cartella()).path();
    const QString vecchia = stato + QStringLiteral("/istanza-1-vecchia");
    const QString recente = stato + QStringLiteral("/istanza-2-recente");
    scriviCopia(vecchia + QStringLiteral("/testo"), recupero::Tipo::Testo, "testo più vecchio", 600);
    scriviCopia(vecchia + QStringLiteral("/morse"), recupero::Tipo::Morse, "-- --- .-. ... .", 600);
    scriviCopia(recente + QStringLiteral("/testo"), recupero::Tipo::Testo, "testo recente", 60);
    m_dialoghi->rispondi(risposta);
    m_finestra->offriRecupero();
    QCOMPARE(m_dialoghi->registro,
             QStringList{QStringLiteral("domanda: Una o più sessioni precedenti si sono chiuse senza salvare: ci sono 3 copie di "
                                        "recupero di testi non salvati, più di quante ne stiano nei due pannelli. Ripristinare "
                                        "le più recenti nei pannelli (senza file associato) e conservare le altre per il "
                                        "prossimo avvio? No le elimina tutte, Annulla le conserva tutte per il prossimo "
                                        "avvio.")});
    const bool si = risposta == u"S";
    QCOMPARE(m_finestra->MemoTesto->testo(), si ? QStringLiteral("testo recente") : QString());
    QCOMPARE(m_finestra->MemoMorse->testo(), si ? QStringLiteral("-- --- .-. ... .") : QString());
    if (si)
        QCOMPARE(messaggio(), QStringLiteral("Ripristinate le copie più recenti; un'altra resta per il prossimo avvio."));
    m_finestra->istanzaRecupero().attendi();
    // Restored copies are this run's now, written before the crashed run's went.
    if (si) {
        const QString nostra = m_finestra->istanzaRecupero().cartella();
        QVERIFY(contenuto(nostra + QStringLiteral("/testo")).endsWith("\ntesto recente"));
        QVERIFY(contenuto(nostra + QStringLiteral("/morse")).endsWith("\n-- --- .-. ... ."));
    }
    QCOMPARE(QFile::exists(recente + QStringLiteral("/testo")), risposta == u"A");
    QCOMPARE(QFile::exists(vecchia + QStringLiteral("/morse")), risposta == u"A");
    QCOMPARE(QFile::exists(vecchia + QStringLiteral("/testo")), risposta != u"N");

    // The next start, this run having ended normally, offers what was kept, and only that.
    QVERIFY(!m_dialoghi->sorpreso && m_dialoghi->risposte.empty());
    m_finestra.reset();
    {
        recupero::Istanza dopo(stato);
        const QList<recupero::Copia> offerte = dopo.orfane();
        QStringList testi;
        for (const recupero::Copia &c : offerte)
            testi << QString::fromUtf8(c.byte);
        const QStringList attesi = risposta == u"S"   ? QStringList{QStringLiteral("testo più vecchio")}
                                   : risposta == u"A" ? QStringList{QStringLiteral("testo recente"), QStringLiteral("testo più vecchio"),
                                                                    QStringLiteral("-- --- .-. ... .")}
                                                      : QStringList{};
        QCOMPARE(testi.size(), attesi.size());
        for (const QString &t : attesi)
            QVERIFY2(testi.contains(t), qPrintable(t));
        // A crashed run's folder left with nothing to offer is gone.
        QCOMPARE(QFileInfo::exists(recente), risposta == u"A");
    }
    apriFinestra();
}

QTEST_MAIN(TestDocumentiRecupero)
#include "tst_documentirecupero.moc"
