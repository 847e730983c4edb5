// Recovery copies across runs: a run killed with its copies written leaves them for the
// next start, whole; a run still going keeps its own; a run that ends normally leaves
// nothing.
#include "piattaforma/Recupero.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace puntilinea;

using recupero::Istanza;
using recupero::Tipo;

class TestRecupero : public QObject {
    Q_OBJECT

private slots:
    void fineNormale();
    void altraIstanzaViva();
    void uccisaLasciaLeCopie();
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

QTEST_GUILESS_MAIN(TestRecupero)
#include "tst_recupero.moc"
