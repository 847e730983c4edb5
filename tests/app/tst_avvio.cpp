// The real program: its command line, and that it starts, shows its window and keeps
// running until asked to close.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestAvvio : public QObject {
    Q_OBJECT

private slots:
    void parteERestaAperto_data();
    void parteERestaAperto();
    void rigaDiComando_data();
    void rigaDiComando();
    void limiteDimensione();
    void impostazioniSuUnaPipe();
};

void TestAvvio::parteERestaAperto_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::newRow("no file") << QStringList();
    // A missing file gets its error box on the window, which stays up.
    QTest::newRow("a missing file") << QStringList{QStringLiteral("/nonesiste/lettera.txt")};
}

void TestAvvio::parteERestaAperto()
{
    QFETCH(QStringList, argomenti);
    QProcess programma;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    programma.setProcessEnvironment(ambiente);
    programma.start(QStringLiteral(PUNTILINEA_PROGRAMMA), argomenti);
    QVERIFY(programma.waitForStarted());
    // Still running after start-up has had ample time: it did not crash or quit.
    QVERIFY2(!programma.waitForFinished(3000),
             qPrintable(QStringLiteral("ended with status %1:\n").arg(programma.exitCode())
                        + QString::fromLocal8Bit(programma.readAllStandardError())));
    QCOMPARE(programma.state(), QProcess::Running);
    programma.terminate();
    QVERIFY(programma.waitForFinished(10000));
}

void TestAvvio::rigaDiComando_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<bool>("conDisplay");
    QTest::addColumn<int>("uscita");
    QTest::addColumn<QString>("output");      // the start of standard output
    QTest::addColumn<QString>("errore");      // standard error, whole

    QTest::newRow("--version") << QStringList{"--version"} << false << 0 << "puntilinea 2.1\n" << "";
    QTest::newRow("--help") << QStringList{"--help"} << false << 0 << "Uso: puntilinea [opzioni] [FILE]\n" << "";
    QTest::newRow("unknown option") << QStringList{"--colore"} << true << 2 << ""
                                    << "puntilinea: opzione sconosciuta 'colore'.\nProva 'puntilinea --help'.\n";
    QTest::newRow("two files") << QStringList{"a.txt", "b.mrs"} << true << 2 << ""
                               << "puntilinea: si può aprire un solo file.\nProva 'puntilinea --help'.\n";
    QTest::newRow("no display") << QStringList{"a.txt"} << false << 1 << ""
                                << "puntilinea: serve una sessione grafica (nessun display disponibile).\n";
}

void TestAvvio::rigaDiComando()
{
    QFETCH(QStringList, argomenti);
    QFETCH(bool, conDisplay);
    QFETCH(int, uscita);
    QFETCH(QString, output);
    QFETCH(QString, errore);
    QProcess programma;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const char *variabile : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        ambiente.remove(QLatin1String(variabile));
    if (conDisplay)
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    programma.setProcessEnvironment(ambiente);
    programma.start(QStringLiteral(PUNTILINEA_PROGRAMMA), argomenti);
    QVERIFY(programma.waitForFinished(10000));
    QCOMPARE(programma.exitStatus(), QProcess::NormalExit);
    QCOMPARE(programma.exitCode(), uscita);
    QCOMPARE(QString::fromUtf8(programma.readAllStandardOutput()).left(output.size()), output);
    QCOMPARE(QString::fromUtf8(programma.readAllStandardError()), errore);
}

void TestAvvio::limiteDimensione()
{
    // A write past a file-size limit fails; it does not end the program with SIGXFSZ.
    QTemporaryDir cartella;
    QProcess shell;
    shell.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("ulimit -f 0; exec \"$0\" --help > \"$1\""),
                                         QStringLiteral(PUNTILINEA_PROGRAMMA), cartella.filePath(QStringLiteral("aiuto"))});
    QVERIFY(shell.waitForFinished(10000));
    QCOMPARE(shell.exitStatus(), QProcess::NormalExit);
    QCOMPARE(shell.exitCode(), 0);
}

void TestAvvio::impostazioniSuUnaPipe()
{
    // A settings file that is a pipe is left alone: the window comes up and nothing waits
    // on the pipe, which a writer opening it without blocking can tell (ENXIO: no reader).
    QTemporaryDir configurazione;
    QVERIFY(QDir(configurazione.path()).mkpath(QStringLiteral("Puntilinea")));
    const QByteArray tubo = QFile::encodeName(configurazione.filePath(QStringLiteral("Puntilinea/Puntilinea.conf")));
    QCOMPARE(::mkfifo(tubo.constData(), 0600), 0);
    QProcess programma;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), configurazione.path());
    programma.setProcessEnvironment(ambiente);
    programma.start(QStringLiteral(PUNTILINEA_PROGRAMMA));
    QVERIFY(programma.waitForStarted());
    // Watched for three seconds: a reader waiting on the pipe at any moment is a fault.
    int scrittore = -1;
    int errore = 0;
    for (int i = 0; i < 30 && scrittore < 0; ++i) {
        QVERIFY(!programma.waitForFinished(100));
        scrittore = ::open(tubo.constData(), O_WRONLY | O_NONBLOCK);
        errore = errno;
    }
    if (scrittore >= 0)
        ::close(scrittore);
    programma.terminate();
    QVERIFY(programma.waitForFinished(10000));
    QCOMPARE(scrittore, -1);
    QCOMPARE(errore, ENXIO);
    QVERIFY(programma.readAllStandardError().contains("non è un file regolare"));
}

QTEST_GUILESS_MAIN(TestAvvio)
#include "tst_avvio.moc"
