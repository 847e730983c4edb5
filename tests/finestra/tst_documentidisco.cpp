// The bound files on disk: a file another program changed is not overwritten unasked,
// and the watch of the bound files says on the message line when one changes.
#include "ProvaFinestra.h"

#include "finestra/Controlli.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

using namespace puntilinea;

class TestDocumentiDisco : public ProvaFinestra {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cambiatoSulDisco_data();
    void cambiatoSulDisco();
    void sorveglianza_data();
    void sorveglianza();
    void salvaSuNonRegolare_data();
    void salvaSuNonRegolare();
    void causaDellErrore();

private:
    QString percorso(const QString &nome) const { return m_cartella->filePath(nome); }
    void scriviFile(const QString &nome, const QByteArray &contenuto) const
    {
        QFile f(percorso(nome));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
    }
    QByteArray leggiFile(const QString &nome) const
    {
        QFile f(percorso(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<mancante>");
    }
    std::unique_ptr<QTemporaryDir> m_cartella;
};

void TestDocumentiDisco::init()
{
    m_cartella = std::make_unique<QTemporaryDir>();
    QVERIFY(m_cartella->isValid());
    apriFinestra();
}

void TestDocumentiDisco::cleanup()
{
    chiudiFinestra();
    m_cartella.reset();
}

void TestDocumentiDisco::cambiatoSulDisco_data()
{
    QTest::addColumn<QString>("cambio"); // what another program does to the bound file
    QTest::addColumn<QString>("risposta"); // to the question; "" none asked
    QTest::addColumn<QByteArray>("dopo");  // the file afterwards
    QTest::newRow("untouched: written without a word") << "" << "" << QByteArray("nuovo");
    QTest::newRow("changed, Yes: overwritten") << "scrivi" << "S" << QByteArray("nuovo");
    QTest::newRow("changed, No: both kept") << "scrivi" << "N" << QByteArray("dell'altro programma");
    QTest::newRow("changed, Cancel: both kept") << "scrivi" << "A" << QByteArray("dell'altro programma");
    QTest::newRow("same size, newer time: asked") << "tocca" << "N" << QByteArray("vecchio");
    QTest::newRow("removed: written anew") << "togli" << "" << QByteArray("nuovo");
}

void TestDocumentiDisco::cambiatoSulDisco()
{
    QFETCH(QString, cambio);
    QFETCH(QString, risposta);
    QFETCH(QByteArray, dopo);
    TFormMain &f = *m_finestra;
    const QString file = percorso(QStringLiteral("t.txt"));
    scriviFile(QStringLiteral("t.txt"), "vecchio");
    m_dialoghi->fileScelti = {file};
    f.Apri1->trigger();
    f.MemoTesto->impostaTesto("nuovo");
    f.MemoMorse->impostaTesto("-");
    if (cambio == u"scrivi") {
        scriviFile(QStringLiteral("t.txt"), "dell'altro programma");
    } else if (cambio == u"tocca") {
        const timespec tempi[2] = {{0, UTIME_OMIT}, {::time(nullptr) + 5, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), tempi, 0), 0);
    } else if (cambio == u"togli") {
        QVERIFY(QFile::remove(file));
    }
    const qsizetype prima = m_dialoghi->registro.size();
    m_dialoghi->rispondi(risposta);
    if (risposta.isEmpty() || risposta == u"S")
        m_dialoghi->fileScelti = {std::nullopt}; // "Salva" goes on to the unbound Morse pane
    f.Salva1->trigger();

    const QStringList chiesto = m_dialoghi->registro.mid(prima);
    const QString domanda = QStringLiteral("domanda: Il file t.txt è stato modificato da un altro programma dopo l'ultima "
                                           "apertura o salvataggio. Sovrascriverlo con il testo del pannello?");
    QCOMPARE(chiesto.filter(QStringLiteral("domanda: ")), risposta.isEmpty() ? QStringList() : QStringList{domanda});
    QCOMPARE(leggiFile(QStringLiteral("t.txt")), dopo);
    QCOMPARE(f.MemoTesto->testo(), QStringLiteral("nuovo"));
    QCOMPARE(f.FileTesto, file);
    const bool tenuti = risposta == u"N" || risposta == u"A";
    // Kept both: the command stops there, without an error box, and says why.
    QVERIFY(chiesto.filter(QStringLiteral("errore: ")).isEmpty());
    QCOMPARE(chiesto.filter(QStringLiteral("salva: ")).isEmpty(), tenuti);
    if (tenuti)
        QCOMPARE(messaggio(), QStringLiteral("Salvataggio di %1 annullato: il file è cambiato sul disco.").arg(TFormMain::PercorsoBreve(file)));
}

void TestDocumentiDisco::sorveglianza_data()
{
    QTest::addColumn<QString>("cambio"); // what is done to the bound file
    QTest::addColumn<QString>("detto");  // what the message line then says; "" nothing new
    const QString modificato = QStringLiteral("Il file t.txt è stato modificato da un altro programma.");
    QTest::newRow("another program writes it") << "scrivi" << modificato;
    QTest::newRow("another program renames a new file over it") << "rinomina" << modificato;
    QTest::newRow("another program removes it")
        << "togli" << QStringLiteral("Il file t.txt è stato spostato o eliminato da un altro programma.");
    QTest::newRow("this program saves it") << "salva" << "";
}

void TestDocumentiDisco::sorveglianza()
{
    // The bound file is watched: a change another program makes is told on the message
    // line as it happens; this program's own save is no news. The watch outlives a file
    // renamed over the name, so a later change is told too.
    QFETCH(QString, cambio);
    QFETCH(QString, detto);
    TFormMain &f = *m_finestra;
    const QString file = percorso(QStringLiteral("t.txt"));
    scriviFile(QStringLiteral("t.txt"), "vecchio");
    m_dialoghi->fileScelti = {file};
    f.Apri1->trigger();
    QCOMPARE(f.FileTesto, file);
    const QString quiete = QStringLiteral("nulla di nuovo");

    if (cambio == u"scrivi") {
        scriviFile(QStringLiteral("t.txt"), "dell'altro programma");
    } else if (cambio == u"rinomina") {
        scriviFile(QStringLiteral("t.txt.nuovo"), "salvato per rinomina");
        QCOMPARE(::rename(QFile::encodeName(percorso(QStringLiteral("t.txt.nuovo"))).constData(), QFile::encodeName(file).constData()), 0);
    } else if (cambio == u"togli") {
        QVERIFY(QFile::remove(file));
    } else {
        f.MemoTesto->impostaTesto(QStringLiteral("il nostro testo"));
        f.Salva1->trigger();
        QCOMPARE(leggiFile(QStringLiteral("t.txt")), QByteArray("il nostro testo"));
    }
    // What the disk did is told only once the event loop runs again.
    f.StatusBar1->impostaMessaggio(quiete);
    if (detto.isEmpty()) {
        QTest::qWait(500);
        QCOMPARE(messaggio(), quiete);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(messaggio(), detto, 10000);
    }
    if (cambio == u"togli")
        return;

    // Watched still: another change, of another size, is told again.
    f.StatusBar1->impostaMessaggio(quiete);
    scriviFile(QStringLiteral("t.txt"), "cambiato ancora una volta, e più lungo");
    QTRY_COMPARE_WITH_TIMEOUT(messaggio(), QStringLiteral("Il file t.txt è stato modificato da un altro programma."), 10000);
}

void TestDocumentiDisco::salvaSuNonRegolare_data()
{
    QTest::addColumn<QString>("cosa");
    QTest::newRow("a pipe named like a text file") << "tubo";
    QTest::newRow("a link to a device") << "dispositivo";
}

void TestDocumentiDisco::salvaSuNonRegolare()
{
    // Saving onto a pipe, or a link to a device, is refused with a box naming the file;
    // what was there stays what it was, and no question about replacing it is asked.
    QFETCH(QString, cosa);
    TFormMain &f = *m_finestra;
    const QString file = percorso(QStringLiteral("x.txt"));
    if (cosa == u"tubo")
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), file));
    f.MemoTesto->impostaTesto(QStringLiteral("testo"));
    m_dialoghi->fileScelti = {file};
    f.SalvaTesto1->trigger();
    QCOMPARE(m_dialoghi->registro,
             (QStringList{QStringLiteral("salva: Salva il Testo come"),
                          QStringLiteral("errore: Impossibile salvare in %1: non è un file regolare, e non viene sostituito.").arg(file)}));
    struct stat st {};
    QCOMPARE(::lstat(QFile::encodeName(file).constData(), &st), 0);
    QVERIFY(cosa == u"tubo" ? S_ISFIFO(st.st_mode) : S_ISLNK(st.st_mode));
    QCOMPARE(::stat("/dev/null", &st), 0);
    QVERIFY(S_ISCHR(st.st_mode));
}

void TestDocumentiDisco::causaDellErrore()
{
    // A failed save keeps its own text and adds, on a line of its own, the file and the
    // system's reason.
    TFormMain &f = *m_finestra;
    const QString file = percorso(QStringLiteral("manca/t.txt"));
    f.MemoTesto->impostaTesto(QStringLiteral("testo"));
    m_dialoghi->fileScelti = {file};
    f.SalvaTesto1->trigger();
    QCOMPARE(m_dialoghi->registro.filter(QStringLiteral("errore: ")),
             QStringList{QStringLiteral("errore: Cannot create file %1.\n%1: %2.").arg(file, QString::fromLocal8Bit(std::strerror(ENOENT)))});
}

QTEST_MAIN(TestDocumentiDisco)
#include "tst_documentidisco.moc"
