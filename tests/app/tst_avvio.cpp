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

namespace {

// The environment a run is given: the machine's, without its language unless `lingua`
// names one ("LANG=en_US.UTF-8"), so that the program speaks its own Italian by default.
QProcessEnvironment ambiente(const QStringList &lingua)
{
    // Starts from the machine's whole environment, so a run keeps its paths and other settings,
    // and replaces only the four variables that pick a language.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const char *variabile : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        ambiente.remove(QLatin1String(variabile));
    // LC_ALL overrides LANG under POSIX. Setting it to C after the removals leaves a run with no
    // user language, so the program falls back to its Italian unless a row names one.
    ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    for (const QString &assegnazione : lingua) {
        // A row naming LANG or LANGUAGE drops LC_ALL=C, which would otherwise hide it. Any other
        // assignment is added while C stays in force.
        if (assegnazione.startsWith(u"LANG=") || assegnazione.startsWith(u"LANGUAGE="))
            ambiente.remove(QStringLiteral("LC_ALL"));
        // The name is the text before the first '=' and the value is everything after it, so a
        // value such as en_GB:it is kept whole.
        ambiente.insert(assegnazione.section(u'=', 0, 0), assegnazione.section(u'=', 1));
    }
    return ambiente;
}

} // namespace

// Each test starts the built program named by PUNTILINEA_PROGRAMMA as a separate process. It
// judges the program only by its state, exit code and output streams.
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
    QTest::addColumn<QStringList>("lingua");
    QTest::newRow("no file") << QStringList() << QStringList();
    // A missing file gets its error box on the window, which stays up.
    QTest::newRow("a missing file") << QStringList{QStringLiteral("/nonesiste/lettera.txt")} << QStringList();
    // The same missing file under an English locale, so start-up also reaches the translated error
    // and must still keep the window up.
    QTest::newRow("in English") << QStringList{QStringLiteral("/nonesiste/lettera.txt")}
                                << QStringList{"LANG=en_US.UTF-8"};
}

void TestAvvio::parteERestaAperto()
{
    QFETCH(QStringList, argomenti);
    QFETCH(QStringList, lingua);
    QProcess programma;
    QProcessEnvironment ambiente = ::ambiente(lingua);
    // The offscreen platform lets the window be created with no display at all.
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    programma.setProcessEnvironment(ambiente);
    programma.start(QStringLiteral(PUNTILINEA_PROGRAMMA), argomenti);
    QVERIFY(programma.waitForStarted());
    // Still running after start-up has had ample time: it did not crash or quit.
    QVERIFY2(!programma.waitForFinished(3000),
             qPrintable(QStringLiteral("ended with status %1:\n").arg(programma.exitCode())
                        + QString::fromLocal8Bit(programma.readAllStandardError())));
    // waitForFinished has just timed out after 3000 ms; the state confirms the process is alive
    // and did not fail to wait for another reason.
    QCOMPARE(programma.state(), QProcess::Running);
    // terminate asks the program to close. The wait of up to 10 s then makes sure no process
    // outlives the test.
    programma.terminate();
    QVERIFY(programma.waitForFinished(10000));
}

void TestAvvio::rigaDiComando_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<QStringList>("lingua");
    // When false, no platform or display variable is left. The "no display" rows rely on this to
    // reach the program's own error, while --version and --help exit before any window is needed.
    QTest::addColumn<bool>("conDisplay");
    QTest::addColumn<int>("uscita");
    QTest::addColumn<QString>("output");      // the start of standard output
    QTest::addColumn<QString>("errore");      // standard error, whole

    const QStringList italiano = {"LANG=it_IT.UTF-8"};
    const QStringList inglese = {"LANG=en_US.UTF-8"};
    const QString uso = QStringLiteral("Uso: puntilinea [opzioni] [FILE]\nTraduce tra testo e codice Morse.\n");
    const QString usage = QStringLiteral("Usage: puntilinea [options] [FILE]\nTranslates between plain text and Morse code.\n");
    // Usage errors are expected to exit with 2, and a missing display with 1.
    QTest::newRow("--version") << QStringList{"--version"} << QStringList() << false << 0 << "puntilinea 2.1\n" << "";
    QTest::newRow("--help") << QStringList{"--help"} << QStringList() << false << 0 << uso << "";
    QTest::newRow("unknown option") << QStringList{"--colore"} << QStringList() << true << 2 << ""
                                    << "puntilinea: opzione sconosciuta 'colore'.\nProva 'puntilinea --help'.\n";
    QTest::newRow("two files") << QStringList{"a.txt", "b.mrs"} << QStringList() << true << 2 << ""
                               << "puntilinea: si può aprire un solo file.\nProva 'puntilinea --help'.\n";
    QTest::newRow("no display") << QStringList{"a.txt"} << QStringList() << false << 1 << ""
                                << "puntilinea: serve una sessione grafica (nessun display disponibile).\n";

    // The user's language: English for English, the program's Italian otherwise.
    QTest::newRow("--help, LANG=it_IT.UTF-8") << QStringList{"--help"} << italiano << false << 0 << uso << "";
    QTest::newRow("--help, LANG=C") << QStringList{"--help"} << QStringList{"LANG=C"} << false << 0 << uso << "";
    QTest::newRow("--help, LANG=de_DE.UTF-8") << QStringList{"--help"} << QStringList{"LANG=de_DE.UTF-8"} << false << 0
                                              << uso << "";
    // Output is compared only as a prefix, so this row checks further into the help than the
    // others: the usage lines, then the Options heading and its first entry.
    QTest::newRow("--help, LANG=en_US.UTF-8") << QStringList{"--help"} << inglese << false << 0
                                              << usage + "\nOptions:\n  -h, --help     Shows this help and exits.\n" << "";
    // LANG is Italian, but LANGUAGE lists en_GB first, and English is expected.
    QTest::newRow("--help, LANGUAGE=en_GB:it") << QStringList{"--help"}
                                               << QStringList{"LANG=it_IT.UTF-8", "LANGUAGE=en_GB:it"} << false << 0
                                               << usage << "";
    QTest::newRow("unknown option, LANG=en_US.UTF-8") << QStringList{"--colore"} << inglese << true << 2 << ""
                                                      << "puntilinea: unknown option 'colore'.\nTry 'puntilinea --help'.\n";
    QTest::newRow("two files, LANG=en_US.UTF-8") << QStringList{"a.txt", "b.mrs"} << inglese << true << 2 << ""
                                                 << "puntilinea: only one file can be opened.\nTry 'puntilinea --help'.\n";
    QTest::newRow("no display, LANG=en_US.UTF-8")
        << QStringList{"a.txt"} << inglese << false << 1 << ""
        << "puntilinea: a graphical session is needed (no display available).\n";
}

void TestAvvio::rigaDiComando()
{
    QFETCH(QStringList, argomenti);
    QFETCH(QStringList, lingua);
    QFETCH(bool, conDisplay);
    QFETCH(int, uscita);
    QFETCH(QString, output);
    QFETCH(QString, errore);
    QProcess programma;
    QProcessEnvironment ambiente = ::ambiente(lingua);
    // All three are removed so that the session running the tests cannot lend the program a
    // display and turn a "no display" row into a window that stays open.
    for (const char *variabile : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        ambiente.remove(QLatin1String(variabile));
    if (conDisplay)
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    programma.setProcessEnvironment(ambiente);
    programma.start(QStringLiteral(PUNTILINEA_PROGRAMMA), argomenti);
    // Every row must end by itself within 10 s: each case exits before any window is shown or
    // waited on.
    QVERIFY(programma.waitForFinished(10000));
    QCOMPARE(programma.exitStatus(), QProcess::NormalExit);
    QCOMPARE(programma.exitCode(), uscita);
    // Only the first output.size() characters are compared, so an empty expected string accepts
    // any standard output.
    QCOMPARE(QString::fromUtf8(programma.readAllStandardOutput()).left(output.size()), output);
    QCOMPARE(QString::fromUtf8(programma.readAllStandardError()), errore);
}

void TestAvvio::limiteDimensione()
{
    // A write past a file-size limit fails; it does not end the program with SIGXFSZ.
    QTemporaryDir cartella;
    QProcess shell;
    // ulimit -f 0 sets the file-size limit to zero blocks, so the first byte of help written to
    // the file exceeds it. exec makes the program the shell's own process, and $0 and $1 take the
    // program path and the target file.
    shell.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("ulimit -f 0; exec \"$0\" --help > \"$1\""),
                                         QStringLiteral(PUNTILINEA_PROGRAMMA), cartella.filePath(QStringLiteral("aiuto"))});
    QVERIFY(shell.waitForFinished(10000));
    QCOMPARE(shell.exitStatus(), QProcess::NormalExit);
    // A death by signal would show as a crash exit. A normal exit with 0 means the failed write
    // left the program's help run successful.
    QCOMPARE(shell.exitCode(), 0);
}

void TestAvvio::impostazioniSuUnaPipe()
{
    // A settings file that is a pipe is left alone: the window comes up and nothing waits
    // on the pipe, which a writer opening it without blocking can tell (ENXIO: no reader).
    QTemporaryDir configurazione;
    QVERIFY(QDir(configurazione.path()).mkpath(QStringLiteral("Puntilinea")));
    // The settings path under the XDG_CONFIG_HOME that this run is given below.
    const QByteArray tubo = QFile::encodeName(configurazione.filePath(QStringLiteral("Puntilinea/Puntilinea.conf")));
    // mkfifo creates a named pipe readable and writable by the owner only; 0 means it was made.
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
    // Thirty tries, 100 ms apart, make the three seconds. The loop stops early once a writer
    // manages to open the pipe.
    for (int i = 0; i < 30 && scrittore < 0; ++i) {
        QVERIFY(!programma.waitForFinished(100));
        // A non-blocking open for writing succeeds only while some process has the pipe open for
        // reading; otherwise it fails at once.
        scrittore = ::open(tubo.constData(), O_WRONLY | O_NONBLOCK);
        // errno is read right after open, before any other call can overwrite it.
        errore = errno;
    }
    if (scrittore >= 0)
        ::close(scrittore);
    programma.terminate();
    QVERIFY(programma.waitForFinished(10000));
    // -1 and ENXIO together mean that no try, up to the last one, found a reader.
    QCOMPARE(scrittore, -1);
    QCOMPARE(errore, ENXIO);
    // The program must also say on standard error that the settings file is not a regular file, in
    // its Italian wording.
    QVERIFY(programma.readAllStandardError().contains("non è un file regolare"));
}

// The test itself needs no GUI; only the program it starts shows a window.
QTEST_GUILESS_MAIN(TestAvvio)
#include "tst_avvio.moc"
