// Recovery copies across runs: a run killed with its copies written leaves them for the
// next start, whole; a run still going keeps its own; a run that ends normally leaves
// nothing.
#include "piattaforma/Recupero.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <vector>

using namespace puntilinea;

using recupero::Istanza;
using recupero::Tipo;

class TestRecupero : public QObject {
    Q_OBJECT

private slots:
    void fineNormale();
    void altraIstanzaViva();
    void uccisaLasciaLeCopie();
    void scritturaATratti();
    void copieRipristinateVannoDopo();
};

void TestRecupero::fineNormale()
{
    QTemporaryDir stato;
    {
        Istanza istanza(stato.path());
        QVERIFY(istanza.valida());
        istanza.salva(Tipo::Testo, QStringLiteral("/a/lettera.txt"), QStringLiteral("caffè"));
        istanza.salva(Tipo::Morse, QString(), QStringLiteral("-·-"));
        istanza.togli(Tipo::Morse);
        istanza.attendi();
        QCOMPARE(QDir(istanza.cartella()).entryList(QDir::Files), QStringList{QStringLiteral("testo")});
    }
    Istanza dopo(stato.path());
    QVERIFY(dopo.orfane().isEmpty());
    QCOMPARE(QDir(stato.path()).entryList({QStringLiteral("istanza-*")}, QDir::Dirs).size(), 1); // its own
}

void TestRecupero::altraIstanzaViva()
{
    // Two runs at once: neither takes the other's copies, nor removes them.
    QTemporaryDir stato;
    Istanza prima(stato.path());
    prima.salva(Tipo::Testo, QString(), QStringLiteral("della prima"));
    prima.attendi();
    {
        Istanza seconda(stato.path());
        QVERIFY(seconda.orfane().isEmpty());
        seconda.scartaOrfane();
    }
    QCOMPARE(QDir(prima.cartella()).entryList(QDir::Files), QStringList{QStringLiteral("testo")});
}

void TestRecupero::uccisaLasciaLeCopie()
{
    QTemporaryDir stato;
    const QString testo = QStringLiteral("scritto prima del crash, città");
    QProcess programma;
    programma.start(QStringLiteral(PUNTILINEA_SALVA_LENTO), {QStringLiteral("istanza"), stato.path(), testo, QStringLiteral("-")});
    QVERIFY(programma.waitForReadyRead(10000));
    {
        // While it runs, its copies are its own.
        Istanza altra(stato.path());
        QVERIFY(altra.orfane().isEmpty());
    }
    ::kill(static_cast<pid_t>(programma.processId()), SIGKILL);
    QVERIFY(programma.waitForFinished(10000));

    Istanza dopo(stato.path());
    const QList<recupero::Copia> copie = dopo.orfane();
    QCOMPARE(copie.size(), 1);
    QCOMPARE(copie.first().tipo, Tipo::Testo);
    QCOMPARE(QString::fromUtf8(copie.first().byte), testo);
    // Taken over: a third run does not offer them too.
    {
        Istanza terza(stato.path());
        QVERIFY(terza.orfane().isEmpty());
    }
    dopo.scartaOrfane();
    QCOMPARE(QDir(stato.path()).entryList({QStringLiteral("istanza-*")}, QDir::Dirs), QStringList{QFileInfo(dopo.cartella()).fileName()});
}

namespace {

QByteArray leggi(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<mancante>");
}

} // namespace

void TestRecupero::scritturaATratti()
{
    // The writer encodes the text as it comes, run by run and in blocks, where the whole
    // string used to be encoded at once: against QString::toUtf8() of the whole, on seeded
    // random texts cut into random runs, aimed at the edges (no text, empty runs, a
    // character beyond U+FFFF cut between its halves, a lone half, runs across the block).
    bool dato = false;
    const quint32 seme = qEnvironmentVariable("PUNTILINEA_SEME").toUInt(&dato);
    const quint32 base = !dato ? 1u : seme != 0 ? seme : QRandomGenerator::global()->generate();
    const QStringList pezzi = {QStringLiteral("a"), QStringLiteral("\n"), QStringLiteral("è"), QStringLiteral("\U0001F600"),
                               QStringLiteral(".-.. "), QStringLiteral("\u20AC"), QString(QChar(0xD83D)),
                               QString(QChar(0xDE00))};
    QTemporaryDir stato;
    Istanza istanza(stato.path());
    for (quint32 giro = 0; giro < 60; ++giro) {
        QRandomGenerator caso(base + giro);
        QString testo;
        const int lunghezza = giro == 0 ? 0 : caso.bounded(4) == 0 ? 65536 + caso.bounded(3) - 1 : caso.bounded(200000);
        while (testo.size() < lunghezza)
            testo += pezzi[caso.bounded(static_cast<int>(pezzi.size()))];
        std::vector<qsizetype> tagli{0};
        for (int i = caso.bounded(20); i > 0; --i)
            tagli.push_back(caso.bounded(static_cast<int>(testo.size()) + 1));
        tagli.push_back(testo.size());
        std::sort(tagli.begin(), tagli.end());
        istanza.salva(Tipo::Morse, QStringLiteral("/x.mrs"), [&](const recupero::Tratto &tratto) {
            for (std::size_t i = 1; i < tagli.size(); ++i)
                tratto(QStringView(testo).sliced(tagli[i - 1], tagli[i] - tagli[i - 1]));
        });
        istanza.attendi();
        const QByteArray atteso = recupero::intestazione(Tipo::Morse, QStringLiteral("/x.mrs")) + testo.toUtf8();
        if (leggi(istanza.cartella() + QStringLiteral("/morse")) != atteso)
            QFAIL(qPrintable(QStringLiteral("seme %1, giro %2 (PUNTILINEA_SEME=%1): %3 caratteri in %4 tratti scritti diversi")
                                 .arg(base)
                                 .arg(giro)
                                 .arg(testo.size())
                                 .arg(tagli.size() - 1)));
    }
}

void TestRecupero::copieRipristinateVannoDopo()
{
    // A crashed run's copy, restored, goes only once this run's own copy is whole: kept
    // when that copy cannot be written.
    QTemporaryDir stato;
    Istanza istanza(stato.path());
    const QString vecchia = stato.filePath(QStringLiteral("vecchia"));
    for (const bool scrivibile : {false, true}) {
        QFile f(vecchia);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // A folder where the copy's file should be: nothing can be written there.
        const QString copia = istanza.cartella() + QStringLiteral("/testo");
        if (!scrivibile)
            QVERIFY(QDir().mkpath(copia + QStringLiteral("/ingombro")));
        istanza.salva(Tipo::Testo, QString(), [](const recupero::Tratto &tratto) { tratto(u"ripristinato"); }, {vecchia});
        istanza.attendi();
        QCOMPARE(QFile::exists(vecchia), !scrivibile);
        if (!scrivibile)
            QVERIFY(QDir(copia).removeRecursively());
    }
}

QTEST_GUILESS_MAIN(TestRecupero)
#include "tst_recupero.moc"
