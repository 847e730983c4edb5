// Tests of puntilinea-cli, run as a separate process: output bytes in both encodings,
// input from a file or standard input, the -v line, every error's text and status, and
// the ways an output can go: a closed pipe, a full disk; Morse heard in audio files of
// every kind libsndfile writes, and the ones it cannot hear.
#include "engine/Flusso.h"
#include "engine/Motore.h"
#include "engine/Suono.h"

#include "../support/LetturaWav.h"
#include "../support/TestiCp1252.h"

#include <sndfile.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cctype>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Esito {
    int codice = -1;
    QByteArray uscita;
    QByteArray errori;
};

// The language variables a run is given; every other test runs in the C locale, whose
// messages are the program's own Italian, whatever the machine's language.
using Lingua = QList<QPair<QString, QString>>;

Esito esegui(const QStringList &argomenti, const QByteArray &ingresso = {}, const QString &uscitaSu = {},
             const Lingua &lingua = {{"LC_ALL", "C"}}, const QString &programma = QStringLiteral(PUNTILINEA_CLI))
{
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const char *variabile : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        ambiente.remove(QLatin1String(variabile));
    for (const auto &[nome, valore] : lingua)
        ambiente.insert(nome, valore);
    processo.setProcessEnvironment(ambiente);
    if (!uscitaSu.isEmpty())
        processo.setStandardOutputFile(uscitaSu);
    processo.start(programma, argomenti);
    if (!processo.waitForStarted())
        return {};
    processo.write(ingresso);
    processo.closeWriteChannel();
    if (!processo.waitForFinished(120000) || processo.exitStatus() != QProcess::NormalExit)
        return {};
    return {processo.exitCode(), processo.readAllStandardOutput(), processo.readAllStandardError()};
}

// Windows-1252 text of at least `byte` bytes, with accents, digits and CR LF.
QByteArray testoMisto(qsizetype byte)
{
    QByteArray testo;
    const QByteArray parole[] = {"Caffè ", "morning, ", "2001 ", "letter\r\n", "see ", "Ölbaum! "};
    for (unsigned k = 0; testo.size() < byte; k = k * 7 + 3)
        testo += cp1252(parole[k % 6].constData());
    return testo;
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT

private slots:
    void init();
    void traduzione_data();
    void traduzione();
    void opzioneCodifica_data();
    void opzioneCodifica();
    void dettagli_data();
    void dettagli();
    void errori_data();
    void errori();
    void aiutoEVersione_data();
    void aiutoEVersione();
    void lingua_data();
    void lingua();
    void pipeChiusa_data();
    void pipeChiusa();
    void discoPieno();
    void limiteDimensione();
    void wavInMemoriaLimitata();
    void wav_data();
    void wav();
    void wavConGliACapoDellaFinestra();
    void grandeDaPipeComeIlMotore();
    void erroreDopoMoltiPezzi_data();
    void erroreDopoMoltiPezzi();
    void fileInDueFiliComeInUno_data();
    void fileInDueFiliComeInUno();
    void fileInDueFiliUscitaChiusa_data();
    void fileInDueFiliUscitaChiusa();
    void decodifica_data();
    void decodifica();
    void decodificaDettagli_data();
    void decodificaDettagli();
    void decodificaErrori_data();
    void decodificaErrori();
    void decodificaTroncato();
    void decodificaSenzaModulo_data();
    void decodificaSenzaModulo();

private:
    QString scriviFile(const QByteArray &contenuto);
    QString scriviAudio(const QString &nome, const QByteArray &morse, int campionamento, int formato, int canali,
                        double secondiInPiu = 0);
    QTemporaryDir m_cartella;
};

void TestCli::init()
{
    QVERIFY(m_cartella.isValid());
}

QString TestCli::scriviFile(const QByteArray &contenuto)
{
    const QString percorso = m_cartella.filePath(QStringLiteral("ingresso"));
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly) || file.write(contenuto) != contenuto.size())
        return {};
    return percorso;
}

void TestCli::traduzione_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<QByteArray>("ingresso");
    QTest::addColumn<QByteArray>("uscita");

    // The program's own files: Windows-1252 bytes, exactly as the window's engine gives.
    const QStringList morse1252 = {"-e", "windows-1252", "morse"};
    const QStringList testo1252 = {"-e", "windows-1252", "testo"};
    const QStringList aggiusta1252 = {"-e", "windows-1252", "aggiusta"};
    QTest::newRow("1252 morse") << morse1252 << cp1252("AB C\r\n") << cp1252("·-/ -···// -·-·/");
    QTest::newRow("1252 morse, lone LF read as a line break") << morse1252 << cp1252("AB\nC") << cp1252("·-/ -···// -·-·");
    QTest::newRow("1252 morse, accent") << morse1252 << cp1252("perché") << cp1252("·--·/ ·/ ·-·/ -·-·/ ····/ ·");
    QTest::newRow("1252 morse, nothing to translate") << morse1252 << cp1252("ß. !") << QByteArray();
    QTest::newRow("1252 morse, empty input") << morse1252 << QByteArray() << QByteArray();
    QTest::newRow("1252 testo") << testo1252 << cp1252("... --- ...") << cp1252("Sos");
    QTest::newRow("1252 testo, encoder layout") << testo1252 << cp1252("..---/ -----/ -----/ .----") << cp1252("2001");
    QTest::newRow("1252 testo, nothing to translate") << testo1252 << cp1252("abc") << QByteArray();
    QTest::newRow("1252 aggiusta") << aggiusta1252 << cp1252("._  _...\n") << cp1252("·-// -···// ");
    QTest::newRow("1252 aggiusta, nothing left") << aggiusta1252 << cp1252("abc\t12") << QByteArray();

    // UTF-8, the default: the same translations, read and written as UTF-8.
    QTest::newRow("utf-8 morse") << QStringList{"morse"} << QByteArray("Ciao") << QByteArray("-·-·/ ··/ ·-/ ---");
    QTest::newRow("utf-8 morse, accent") << QStringList{"morse"} << QByteArray("perché\n")
                                         << QByteArray("·--·/ ·/ ·-·/ -·-·/ ····/ ·/");
    QTest::newRow("utf-8 morse, character outside Windows-1252 separates")
        << QStringList{"morse"} << QByteArray("AΩB €C") << QByteArray("·-// -···// -·-·");
    QTest::newRow("utf-8 testo") << QStringList{"testo"} << QByteArray("-·-·/ ··/ ·-/ ---// ·--·") << QByteArray("Ciao p");
    QTest::newRow("utf-8 testo, ignored character") << QStringList{"testo"} << QByteArray("·-Ω-···") << QByteArray(" ");
    QTest::newRow("utf-8 aggiusta") << QStringList{"aggiusta"} << QByteArray("._  _...\n") << QByteArray("·-// -···// ");
}

void TestCli::traduzione()
{
    QFETCH(QStringList, argomenti);
    QFETCH(QByteArray, ingresso);
    QFETCH(QByteArray, uscita);

    // The same bytes whether the input comes from a file, from "-" or from no argument.
    const QString percorso = scriviFile(ingresso);
    QVERIFY(!percorso.isEmpty());
    const QList<Esito> esiti = {esegui(argomenti + QStringList{percorso}),
                                esegui(argomenti + QStringList{"-"}, ingresso), esegui(argomenti, ingresso)};
    for (const Esito &esito : esiti) {
        QCOMPARE(esito.codice, 0);
        QCOMPARE(esito.uscita, uscita);
        QCOMPARE(esito.errori, QByteArray());
    }
}

void TestCli::opzioneCodifica_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<QByteArray>("uscita");

    // "è" in UTF-8 is the letter È; its two bytes read as Windows-1252 are "Ã¨", the
    // letter A and a separator.
    const QByteArray morseUtf8 = "·";
    const QByteArray morse1252 = cp1252("·-");
    QTest::newRow("default") << QStringList{"morse"} << morseUtf8;
    QTest::newRow("-e utf-8") << QStringList{"-e", "utf-8", "morse"} << morseUtf8;
    QTest::newRow("--encoding=UTF-8 after the command") << QStringList{"morse", "--encoding=UTF-8"} << morseUtf8;
    QTest::newRow("-ewindows-1252") << QStringList{"-ewindows-1252", "morse"} << morse1252;
    QTest::newRow("--encoding windows-1252") << QStringList{"--encoding", "windows-1252", "morse"} << morse1252;
    QTest::newRow("--enc, a prefix") << QStringList{"--enc=windows-1252", "morse"} << morse1252;
}

void TestCli::opzioneCodifica()
{
    QFETCH(QStringList, argomenti);
    QFETCH(QByteArray, uscita);

    const Esito esito = esegui(argomenti, QByteArray("è"));
    QCOMPARE(esito.codice, 0);
    QCOMPARE(esito.errori, QByteArray());
    QCOMPARE(esito.uscita, uscita);
}

void TestCli::dettagli_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<QByteArray>("ingresso");
    QTest::addColumn<QByteArray>("riga");

    // Lengths are of the pane text: the lone LF has become CR LF.
    QTest::newRow("morse, -v first") << QStringList{"-v", "-e", "windows-1252", "morse"} << cp1252("AB C\n")
                                     << QByteArray("6 caratteri tradotti in 16.\n");
    QTest::newRow("testo, -v last") << QStringList{"testo", "-", "-v"} << QByteArray("... --- ...")
                                    << QByteArray("11 caratteri tradotti in 3.\n");
    QTest::newRow("aggiusta counts the rebuilt pane") << QStringList{"aggiusta", "-v"} << QByteArray("·-//")
                                                      << QByteArray("4 caratteri tradotti in 5.\n");
    QTest::newRow("nothing to translate") << QStringList{"morse", "-v"} << QByteArray("!!")
                                          << QByteArray("2 caratteri tradotti in 0.\n");
    QTest::newRow("UTF-8 counts characters, not bytes") << QStringList{"morse", "-v"} << QByteArray("è")
                                                        << QByteArray("1 caratteri tradotti in 1.\n");
}

void TestCli::dettagli()
{
    QFETCH(QStringList, argomenti);
    QFETCH(QByteArray, ingresso);
    QFETCH(QByteArray, riga);

    const Esito esito = esegui(argomenti, ingresso);
    QCOMPARE(esito.codice, 0);
    QCOMPARE(esito.errori, riga);
}

void TestCli::errori_data()
{
    QTest::addColumn<QStringList>("argomenti"); // "%1" stands for a scratch directory
    QTest::addColumn<QByteArray>("ingresso");
    QTest::addColumn<int>("codice");
    QTest::addColumn<QByteArray>("uscita");
    QTest::addColumn<QString>("errori");

    const QString prova = "\nProva 'puntilinea-cli --help'.\n";
    QTest::newRow("no command") << QStringList{} << QByteArray("AB") << 2 << QByteArray()
                                << "Manca il comando: morse, testo, aggiusta, wav o decodifica." + prova;
    QTest::newRow("only -v") << QStringList{"-v"} << QByteArray("AB") << 2 << QByteArray()
                             << "Manca il comando: morse, testo, aggiusta, wav o decodifica." + prova;
    QTest::newRow("unknown command") << QStringList{"traduci", "x"} << QByteArray("AB") << 2 << QByteArray()
                                     << "Comando sconosciuto 'traduci': usa morse, testo, aggiusta, wav o decodifica." + prova;
    QTest::newRow("speed out of range") << QStringList{"wav", "-w", "61"} << QByteArray("-") << 2 << QByteArray()
                                        << "L'opzione '-w' vuole un numero intero da 5 a 60." + prova;
    QTest::newRow("speed not a number") << QStringList{"wav", "-f", "10x"} << QByteArray("-") << 2 << QByteArray()
                                        << "L'opzione '-f' vuole un numero intero da 5 a 60." + prova;
    QTest::newRow("tone out of range") << QStringList{"wav", "-t", "299"} << QByteArray("-") << 2 << QByteArray()
                                       << "L'opzione '-t' vuole un numero intero da 300 a 1200." + prova;
    QTest::newRow("overall speed above the character speed")
        << QStringList{"wav", "-w", "15", "-f", "16"} << QByteArray("-") << 2 << QByteArray()
        << "La velocità complessiva (-f) non può superare quella dei caratteri (-w, 15)." + prova;
    QTest::newRow("sound options without wav") << QStringList{"morse", "-t", "700"} << QByteArray("A") << 2
                                               << QByteArray() << "Le opzioni -w, -f e -t sono solo per il comando wav." + prova;
    QTest::newRow("wav of invalid UTF-8") << QStringList{"wav"} << QByteArray("\xB7-") << 1 << QByteArray()
                                          << "L'ingresso non è UTF-8 valido al byte 0; prova --encoding windows-1252.\n";
    QTest::newRow("unknown option") << QStringList{"morse", "-x"} << QByteArray("AB") << 2 << QByteArray()
                                    << "Opzione sconosciuta '-x'." + prova;
    QTest::newRow("unknown option among known ones") << QStringList{"-vx", "morse"} << QByteArray("AB") << 2
                                                     << QByteArray() << "Opzione sconosciuta '-x'." + prova;
    QTest::newRow("unknown long option") << QStringList{"--verbose", "morse"} << QByteArray("AB") << 2
                                         << QByteArray() << "Opzione sconosciuta '--verbose'." + prova;
    QTest::newRow("long option given a value") << QStringList{"--version=2", "morse"} << QByteArray("AB") << 2
                                               << QByteArray() << "L'opzione '--version' non vuole valori." + prova;
    QTest::newRow("-e without its value") << QStringList{"morse", "-e"} << QByteArray("AB") << 2 << QByteArray()
                                          << "L'opzione '-e' vuole un valore." + prova;
    QTest::newRow("--encoding without its value") << QStringList{"morse", "--encoding"} << QByteArray("AB") << 2
                                                  << QByteArray() << "L'opzione '--encoding' vuole un valore." + prova;
    QTest::newRow("unknown encoding") << QStringList{"-e", "latin1", "morse"} << QByteArray("AB") << 2
                                      << QByteArray() << "Codifica sconosciuta 'latin1': usa utf-8 o windows-1252." + prova;
    QTest::newRow("two files") << QStringList{"morse", "a", "b"} << QByteArray("AB") << 2 << QByteArray()
                               << "Un FILE alla volta: 'b' è di troppo." + prova;
    QTest::newRow("-- ends the options") << QStringList{"morse", "--", "-v"} << QByteArray("AB") << 1 << QByteArray()
                                         << QString("Impossibile aprire il file -v: No such file or directory.\n");
    QTest::newRow("missing file") << QStringList{"-v", "morse", "%1/non-esiste.txt"} << QByteArray() << 1
                                  << QByteArray() << "Impossibile aprire il file %1/non-esiste.txt: No such file or directory.\n";
    QTest::newRow("directory") << QStringList{"testo", "%1"} << QByteArray() << 1 << QByteArray()
                               << "Impossibile leggere il file %1: Is a directory.\n";
    // Escapes, line breaks and C1 controls in a name reach the terminal as text.
    QTest::newRow("control characters in a file's name")
        << QStringList{"morse", "%1/a\x1B[2Jb\nc\u0085\\d"} << QByteArray() << 1 << QByteArray()
        << "Impossibile aprire il file %1/a\\x1B[2Jb\\x0Ac\\x85\\\\d: No such file or directory.\n";
    QTest::newRow("control characters in a command") << QStringList{"morse\x1B]0;x\x07"} << QByteArray() << 2 << QByteArray()
                                                      << "Comando sconosciuto 'morse\\x1B]0;x\\x07': usa morse, testo, aggiusta, wav o decodifica." + prova;

    // Input errors: what comes before is translated, nothing after.
    QTest::newRow("Windows-1252 read as UTF-8") << QStringList{"morse"} << cp1252("Ciao perché sì") << 1
                                                << QByteArray("-·-·/ ··/ ·-/ ---// ·--·/ ·/ ·-·/ -·-·/ ····")
                                                << "L'ingresso non è UTF-8 valido al byte 10; prova --encoding windows-1252.\n";
    QTest::newRow("UTF-8 cut short at the end") << QStringList{"testo"} << QByteArray("·-\xE2\x82") << 1
                                                << QByteArray() << "L'ingresso non è UTF-8 valido al byte 3; prova --encoding windows-1252.\n";
    QTest::newRow("UTF-8 cut short by a zero byte") << QStringList{"testo"} << QByteArray("·-\xC2\0·", 6) << 1
                                                    << QByteArray() << "L'ingresso non è UTF-8 valido al byte 3; prova --encoding windows-1252.\n";
    QTest::newRow("zero byte") << QStringList{"-e", "windows-1252", "morse"} << QByteArray("AB\0CD", 5) << 1
                               << cp1252("·-/ -···") << "L'ingresso ha un byte zero al byte 2; non è un file di testo.\n";
    QTest::newRow("UTF-16 file") << QStringList{"morse", "-v"} << QByteArray("\xFF\xFE" "C\0i\0a\0o\0", 10) << 1
                                 << QByteArray() << "L'ingresso non è UTF-8 valido al byte 0; prova --encoding windows-1252.\n";
    QTest::newRow("UTF-16 file read as Windows-1252") << QStringList{"-e", "windows-1252", "morse"}
                                                      << QByteArray("\xFF\xFE" "C\0i\0a\0o\0", 10) << 1 << cp1252("-·-·")
                                                      << "L'ingresso ha un byte zero al byte 3; non è un file di testo.\n";
}

void TestCli::errori()
{
    QFETCH(QStringList, argomenti);
    QFETCH(QByteArray, ingresso);
    QFETCH(int, codice);
    QFETCH(QByteArray, uscita);
    QFETCH(QString, errori);

    for (QString &a : argomenti)
        a.replace("%1", m_cartella.path());
    const Esito esito = esegui(argomenti, ingresso);
    QCOMPARE(esito.errori, errori.replace("%1", m_cartella.path()).toUtf8());
    QCOMPARE(esito.codice, codice);
    QCOMPARE(esito.uscita, uscita);
}

void TestCli::aiutoEVersione_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<QByteArray>("inizio");

    QTest::newRow("help after a command") << QStringList{"morse", "--help"} << QByteArray("Uso: puntilinea-cli [OPZIONI] COMANDO [FILE]\n");
    QTest::newRow("help before a wrong command") << QStringList{"--help", "traduci"} << QByteArray("Uso: puntilinea-cli");
    QTest::newRow("version") << QStringList{"--version"} << QByteArray("puntilinea-cli 2.1\n");
}

void TestCli::aiutoEVersione()
{
    QFETCH(QStringList, argomenti);
    QFETCH(QByteArray, inizio);

    const Esito esito = esegui(argomenti, "AB");
    QCOMPARE(esito.codice, 0);
    QCOMPARE(esito.errori, QByteArray());
    QVERIFY2(esito.uscita.startsWith(inizio), esito.uscita.constData());
    if (inizio.startsWith("Uso")) {
        for (const char *voce : {"\n  morse ", "\n  testo ", "\n  aggiusta ", "\n  decodifica ", "--testo", "--encoding",
                                  "windows-1252", "--version"})
            QVERIFY2(esito.uscita.contains(voce), voce);
    } else {
        QCOMPARE(esito.uscita, inizio);
    }
}

// The messages follow the user's language: English for English, the program's own Italian
// for Italian, C, POSIX and every language without a catalogue. The locales are generated
// for the tests (LOCPATH), as a user's system has them.
void TestCli::lingua_data()
{
    QTest::addColumn<Lingua>("lingua");
    QTest::addColumn<QByteArray>("aiuto");  // the first line of --help
    QTest::addColumn<QByteArray>("errore"); // an unknown command
    QTest::addColumn<QByteArray>("conteggio"); // -v on one character
    QTest::addColumn<QByteArray>("sistema"); // a missing file: the system's words stay English

    const QByteArray uso = "Uso: puntilinea-cli [OPZIONI] COMANDO [FILE]\n";
    const QByteArray comando = "Comando sconosciuto 'suona': usa morse, testo, aggiusta, wav o decodifica.\n"
                               "Prova 'puntilinea-cli --help'.\n";
    const QByteArray uno = "1 caratteri tradotti in 1.\n";
    const QByteArray manca = "Impossibile aprire il file /nonesiste: No such file or directory.\n";
    const QByteArray usage = "Usage: puntilinea-cli [OPTIONS] COMMAND [FILE]\n";
    const QByteArray command = "Unknown command 'suona': use morse, testo, aggiusta, wav or decodifica.\n"
                               "Try 'puntilinea-cli --help'.\n";
    const QByteArray one = "1 character translated into 1.\n";
    const QByteArray missing = "Cannot open file /nonesiste: No such file or directory.\n";

    QTest::newRow("LANG=it_IT.UTF-8") << Lingua{{"LANG", "it_IT.UTF-8"}} << uso << comando << uno << manca;
    QTest::newRow("LANG=C") << Lingua{{"LANG", "C"}} << uso << comando << uno << manca;
    QTest::newRow("LC_ALL=POSIX over English") << Lingua{{"LANG", "en_US.UTF-8"}, {"LC_ALL", "POSIX"}} << uso << comando
                                               << uno << manca;
    QTest::newRow("LANG=en_US.UTF-8") << Lingua{{"LANG", "en_US.UTF-8"}} << usage << command << one << missing;
    QTest::newRow("LC_MESSAGES=en_US.UTF-8 alone") << Lingua{{"LANG", "it_IT.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}
                                                   << usage << command << one << missing;
    QTest::newRow("LANGUAGE=en_GB first") << Lingua{{"LANG", "it_IT.UTF-8"}, {"LANGUAGE", "en_GB:it"}} << usage << command
                                          << one << missing;
    QTest::newRow("LANGUAGE=de, no catalogue") << Lingua{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "de"}} << uso << comando
                                               << uno << manca;
}

void TestCli::lingua()
{
    QFETCH(Lingua, lingua);
    QFETCH(QByteArray, aiuto);
    QFETCH(QByteArray, errore);
    QFETCH(QByteArray, conteggio);
    QFETCH(QByteArray, sistema);

    const Esito help = esegui({"--help"}, {}, {}, lingua);
    QCOMPARE(help.codice, 0);
    QCOMPARE(help.uscita.left(help.uscita.indexOf('\n') + 1), aiuto);
    const Esito sbagliato = esegui({"suona"}, {}, {}, lingua);
    QCOMPARE(sbagliato.codice, 2);
    QCOMPARE(sbagliato.errori, errore);
    const Esito contato = esegui({"-v", "morse"}, "e", {}, lingua);
    QCOMPARE(contato.codice, 0);
    QCOMPARE(contato.errori, conteggio);
    const Esito mancante = esegui({"morse", "/nonesiste"}, {}, {}, lingua);
    QCOMPARE(mancante.codice, 1);
    QCOMPARE(mancante.errori, sistema);
}

void TestCli::pipeChiusa_data()
{
    QTest::addColumn<QString>("trappola");
    QTest::addColumn<QList<int>>("codici");

    // Killed by SIGPIPE (128 + 13 as the shell reports it), or, with SIGPIPE ignored, a
    // clean exit: never an error text.
    QTest::newRow("SIGPIPE") << QString() << QList<int>{141};
    QTest::newRow("SIGPIPE ignored") << QString("trap '' PIPE; ") << QList<int>{0};
}

void TestCli::pipeChiusa()
{
    QFETCH(QString, trappola);
    QFETCH(QList<int>, codici);

    // An input that never ends: the output must start before it does, and the reader
    // that stops after 100 bytes must end the program.
    const QString errori = m_cartella.filePath("errori");
    QProcess shell;
    shell.start("bash", {"-c", trappola + "yes ciao 2>/dev/null | timeout -s KILL 60 \"$0\" morse 2>\"$1\" | head -c 100; "
                                          "echo \" ${PIPESTATUS[1]}\"",
                         QStringLiteral(PUNTILINEA_CLI), errori});
    QVERIFY(shell.waitForFinished(90000));
    const QByteArray uscita = shell.readAllStandardOutput();
    const QByteArray atteso = QByteArray("-·-·/ ··/ ·-/ ---// ").repeated(10).left(100);
    QCOMPARE(uscita.left(100), atteso);
    const int codice = uscita.mid(100).trimmed().toInt();
    QVERIFY2(codici.contains(codice), uscita.mid(100).constData());
    QFile file(errori);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray());
}

void TestCli::discoPieno()
{
    const Esito esito = esegui({"morse"}, "ciao", "/dev/full");
    QCOMPARE(esito.codice, 1);
    QCOMPARE(esito.errori, QByteArray("Impossibile scrivere il risultato: No space left on device.\n"));
}

void TestCli::limiteDimensione()
{
    // Under a file-size limit (ulimit -f) the output's write fails: an error reported like
    // a full disk's, not the program killed by SIGXFSZ.
    const QString uscita = m_cartella.filePath(QStringLiteral("uscita"));
    // wav keeps its input in a temporary file first, which the same limit stops.
    const struct {
        const char *comando, *ingresso, *errore;
    } prove[] = {
        {"morse", "sos", "Impossibile scrivere il risultato: File too large.\n"},
        {"wav", "... --- ...", "Impossibile scrivere il file temporaneo: File too large.\n"},
    };
    for (const auto &[comando, ingresso, errore] : prove) {
        QProcess shell;
        shell.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("ulimit -f 0; exec \"$0\" \"$2\" > \"$1\""),
                                             QStringLiteral(PUNTILINEA_CLI), uscita, QLatin1String(comando)});
        QVERIFY(shell.waitForStarted());
        shell.write(ingresso);
        shell.closeWriteChannel();
        QVERIFY(shell.waitForFinished(30000));
        QCOMPARE(shell.exitStatus(), QProcess::NormalExit);
        QCOMPARE(shell.exitCode(), 1);
        QCOMPARE(shell.readAllStandardError(), QByteArray(errore));
    }
}

void TestCli::wavInMemoriaLimitata()
{
    // 64 MiB of input through a pipe, almost all of it bytes that sound as nothing: the
    // program's peak memory stays far below the input's size.
    const std::size_t megabyte = std::size_t{1} << 20;
    int ingresso[2];
    QCOMPARE(::pipe(ingresso), 0);
    const pid_t figlio = ::fork();
    QVERIFY(figlio >= 0);
    if (figlio == 0) {
        ::dup2(ingresso[0], STDIN_FILENO);
        const int nulla = ::open("/dev/null", O_WRONLY);
        ::dup2(nulla, STDOUT_FILENO);
        ::close(ingresso[0]);
        ::close(ingresso[1]);
        ::execl(PUNTILINEA_CLI, PUNTILINEA_CLI, "wav", "-e", "windows-1252", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(ingresso[0]);
    const std::string pezzo(megabyte, 'x');
    bool scritto = true;
    for (int i = 0; i < 64 && scritto; ++i)
        scritto = ::write(ingresso[1], pezzo.data(), pezzo.size()) == static_cast<ssize_t>(pezzo.size());
    scritto = scritto && ::write(ingresso[1], ".- -...", 7) == 7;
    ::close(ingresso[1]);
    int stato = 0;
    rusage uso{};
    QCOMPARE(::wait4(figlio, &stato, 0, &uso), figlio);
    QVERIFY(scritto);
    QVERIFY(WIFEXITED(stato));
    QCOMPARE(WEXITSTATUS(stato), 0);
    const long piccoMiB = uso.ru_maxrss / 1024;
    QVERIFY2(piccoMiB < 48, qPrintable(QStringLiteral("peak %1 MiB for 64 MiB of input").arg(piccoMiB)));
}

void TestCli::grandeDaPipeComeIlMotore()
{
    // Several megabytes through a pipe, whose length is not known in advance, give what
    // the engine gives in process, in either encoding.
    const QByteArray testo = testoMisto(9'000'000);

    puntilinea::Motore motore;
    puntilinea::ProgressoSemplice progresso;
    motore.AggiustaTesto(vista(testo), progresso);
    motore.TraduciInMorse(progresso);
    const QByteArray morse = comeByte(motore.Tradotto);
    motore.AggiustaMorse(vista(morse), progresso);
    motore.TraduciInTesto(progresso);
    const QByteArray ritorno = comeByte(motore.Tradotto);

    // Every character here is in Latin-1, where Windows-1252 agrees.
    const auto utf8 = [](const QByteArray &b) { return QString::fromLatin1(b).toUtf8(); };
    const struct { QStringList codifica; QByteArray testo, morse, ritorno; } prove[] = {
        {{"-e", "windows-1252"}, testo, morse, ritorno},
        {{}, utf8(testo), utf8(morse), utf8(ritorno)},
    };
    for (const auto &p : prove) {
        const Esito andata = esegui(p.codifica + QStringList{"morse"}, p.testo);
        QCOMPARE(andata.codice, 0);
        QVERIFY(andata.uscita == p.morse);
        const Esito indietro = esegui(p.codifica + QStringList{"testo"}, p.morse);
        QCOMPARE(indietro.codice, 0);
        QVERIFY(indietro.uscita == p.ritorno);
    }
}

void TestCli::erroreDopoMoltiPezzi_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QByteArray>("guasto"); // put into the input, several pieces in
    QTest::addColumn<QString>("errore");    // %1: where it was put
    QTest::addColumn<bool>("unCore");       // run on one core, where it uses one thread
    QTest::addColumn<bool>("daFile");       // the input named as a file, not a pipe
    QTest::addColumn<qsizetype>("dove");    // where the fault goes; 0: where a file is cut
                                            // first, a mebibyte in (Morse) or a quarter of
                                            // one (text)
    QTest::addColumn<int>("lento");         // the output read only after a while: 1 for the
                                            // Morse of short words, 2 for unreadable groups

    const QString utf8 = "L'ingresso non è UTF-8 valido al byte %1; prova --encoding windows-1252.\n";
    const QString zero = "L'ingresso ha un byte zero al byte %1; non è un file di testo.\n";
    const qsizetype unMega = 1'000'003;
    QTest::newRow("morse, invalid UTF-8") << "morse" << QByteArray("\xFF") << utf8 << false << false << unMega << 0;
    QTest::newRow("morse, zero byte") << "morse" << QByteArray(1, '\0') << zero << false << false << unMega << 0;
    QTest::newRow("testo, invalid UTF-8") << "testo" << QByteArray("\xC2-") << utf8 << false << false << unMega << 0;
    QTest::newRow("testo, zero byte") << "testo" << QByteArray(1, '\0') << zero << false << false << unMega << 0;
    QTest::newRow("aggiusta, zero byte") << "aggiusta" << QByteArray(1, '\0') << zero << false << false << unMega << 0;
    QTest::newRow("morse, invalid UTF-8, one core") << "morse" << QByteArray("\xFF") << utf8 << true << false << unMega << 0;
    QTest::newRow("testo, zero byte, one core") << "testo" << QByteArray(1, '\0') << zero << true << false << unMega << 0;
    // A file is translated in stretches on two threads: the fault in the first thread's
    // first stretch, in the second thread's, right where it begins, and in the first
    // thread's second one.
    QTest::newRow("file, testo, invalid UTF-8, first stretch")
        << "testo" << QByteArray("\xC2-") << utf8 << false << true << unMega << 0;
    QTest::newRow("file, testo, zero byte, second stretch")
        << "testo" << QByteArray(1, '\0') << zero << false << true << qsizetype(1'500'001) << 0;
    QTest::newRow("file, testo, invalid UTF-8, where the second stretch begins")
        << "testo" << QByteArray("\xB7") << utf8 << false << true << qsizetype(0) << 0;
    QTest::newRow("file, testo, zero byte, where the second stretch begins")
        << "testo" << QByteArray(1, '\0') << zero << false << true << qsizetype(0) << 0;
    QTest::newRow("file, testo, invalid UTF-8, third stretch")
        << "testo" << QByteArray("\xFF") << utf8 << false << true << qsizetype(2'500'007) << 0;
    QTest::newRow("file, morse, zero byte") << "morse" << QByteArray(1, '\0') << zero << false << true
                                            << qsizetype(1'500'001) << 0;
    QTest::newRow("file, morse, invalid UTF-8, where the second stretch begins")
        << "morse" << QByteArray("\xA8") << utf8 << false << true << qsizetype(0) << 0;
    QTest::newRow("file, morse, zero byte, far ahead of a held-up output")
        << "morse" << QByteArray(1, '\0') << zero << false << true << qsizetype(5'000'011) << 1;
    QTest::newRow("file, aggiusta, zero byte") << "aggiusta" << QByteArray(1, '\0') << zero << false << true << unMega << 0;
    // Output read late holds up the thread whose turn it is, while the other goes on to
    // stretches further in and keeps their output: the fault is found there, many stretches
    // before it still unwritten, and the other thread's kept output fills its room first.
    QTest::newRow("file, testo, zero byte, far ahead of a held-up output")
        << "testo" << QByteArray(1, '\0') << zero << false << true << qsizetype(18'350'081) << 1;
    QTest::newRow("file, testo, invalid UTF-8, far ahead of a held-up output")
        << "testo" << QByteArray("\xFF") << utf8 << false << true << qsizetype(9'961'475) << 1;
    // Stretches that give almost no text: the other thread keeps as many as it may.
    QTest::newRow("file, testo, zero byte, far ahead of a held-up output, little kept")
        << "testo" << QByteArray(1, '\0') << zero << false << true << qsizetype(19'400'003) << 2;
}

void TestCli::erroreDopoMoltiPezzi()
{
    // A fault a megabyte in, through a pipe: what came before it is all written, exactly
    // as the engine translates it, and only then the message, as when the whole input
    // was read and written by one thread.
    QFETCH(QString, comando);
    QFETCH(QByteArray, guasto);
    QFETCH(QString, errore);
    QFETCH(bool, unCore);
    QFETCH(bool, daFile);
    QFETCH(qsizetype, dove);
    QFETCH(int, lento);

    // Read late, the output is the Morse of short words of short letters, whose text is
    // large beside it, in no repeating pattern that stale bytes kept could match.
    QByteArray testo;
    if (lento == 1) {
        std::mt19937 caso(11);
        while (testo.size() < 8'000'000)
            testo += caso() % 3 == 0 ? ' ' : "etianm"[caso() % 6];
    } else {
        testo = testoMisto(3'000'000);
    }
    const qsizetype lunghezza = lento ? 20'000'000 : 3'000'000;
    puntilinea::Motore motore;
    puntilinea::ProgressoSemplice progresso;
    motore.AggiustaTesto(vista(testo), progresso);
    motore.TraduciInMorse(progresso);
    QByteArray utf8 =
        QString::fromLatin1(comando == "morse" ? testo : comeByte(motore.Tradotto).left(lunghezza)).toUtf8();
    if (lento == 2) // ten dots and a slash: one character of text for 21 bytes
        utf8 = QByteArray("\xC2\xB7").repeated(10).append('/').repeated(lunghezza / 21);

    if (dove == 0) { // where the converter looks for its first cut, as it looks
        const qsizetype tratto = comando == "morse" ? qsizetype{1} << 18 : qsizetype{1} << 20;
        const std::string_view finestra(utf8.constData() + tratto, 4096);
        dove = tratto + qsizetype(comando == "morse" ? puntilinea::FlussoMorse().taglio(finestra)
                                                     : puntilinea::FlussoTesto().taglio(finestra));
    }
    while ((utf8[dove] & 0xC0) == 0x80) // a character begins here
        ++dove;
    const QByteArray ingresso = utf8.left(dove) + guasto + utf8.mid(dove);

    std::unique_ptr<puntilinea::Flusso> flusso;
    if (comando == "morse")
        flusso = std::make_unique<puntilinea::FlussoMorse>(puntilinea::Codifica::Utf8);
    else if (comando == "testo")
        flusso = std::make_unique<puntilinea::FlussoTesto>(puntilinea::Codifica::Utf8);
    else
        flusso = std::make_unique<puntilinea::FlussoAggiusta>(puntilinea::Codifica::Utf8);
    puntilinea::DaUtf8 lettore;
    const std::string_view prima(utf8.constData(), std::size_t(dove));
    const QByteArray atteso = comeByte(std::string(flusso->traduci(prima, lettore)));
    QVERIFY(lettore.valido());

    // Standard output and standard error into one pipe, to see the order they come in.
    QProcess processo;
    processo.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("LC_ALL", "C");
    processo.setProcessEnvironment(ambiente);
    QStringList argomenti{comando};
    if (daFile) {
        const QString file = scriviFile(ingresso);
        QVERIFY(!file.isEmpty());
        argomenti << file;
    }
    if (unCore)
        processo.start(QStringLiteral("taskset"), QStringList{"-c", "0", QStringLiteral(PUNTILINEA_CLI)} + argomenti);
    else if (lento)
        processo.start("bash", QStringList{"-c", "set -o pipefail; \"$0\" \"$@\" 2>&1 | { sleep 1; cat; }",
                                           QStringLiteral(PUNTILINEA_CLI)} + argomenti);
    else
        processo.start(QStringLiteral(PUNTILINEA_CLI), argomenti);
    QVERIFY(processo.waitForStarted());
    if (!daFile)
        processo.write(ingresso);
    processo.closeWriteChannel();
    QVERIFY(processo.waitForFinished(120000));
    QCOMPARE(processo.exitCode(), 1);
    const QByteArray insieme = processo.readAll();
    const QByteArray messaggio = errore.arg(dove).toUtf8();
    QVERIFY2(insieme.endsWith(messaggio), insieme.right(200).constData());
    QVERIFY2(insieme.chopped(messaggio.size()) == atteso,
             qPrintable(QString("%1 bytes before the message, %2 expected").arg(insieme.size() - messaggio.size()).arg(atteso.size())));
}

namespace {

// Morse of a few megabytes in every notation the converter reads, in UTF-8 or Windows-1252,
// with now and then a stray byte, and up to two faults (a zero byte, bytes that are no
// UTF-8) aimed at where a file is cut: right after the first slash past a mebibyte or
// two, or just before it.
QByteArray morseCasuale(std::mt19937 &caso, bool utf8, qsizetype lunghezza)
{
    const QByteArray punto = utf8 ? QByteArray("\xC2\xB7") : QByteArray("\xB7");
    const QByteArray segni[] = {punto, "-", ".", "_", punto, "-"};
    static const char *const rotture[] = {"/ ", "// ", " ", "  ", "/", "\r\n", "\n", "\\ ", "/ / "};
    const QByteArray rari[] = {"x", "\t", utf8 ? QByteArray("\xC3\xA8") : QByteArray("\xE8"), "\r"};
    QByteArray m;
    m.reserve(lunghezza + 16);
    while (m.size() < lunghezza) {
        for (unsigned segno = caso() % 7; segno > 0; --segno)
            m += segni[caso() % std::size(segni)];
        m += rotture[caso() % std::size(rotture)];
        if (caso() % 500 == 0)
            m += rari[caso() % std::size(rari)];
    }
    m.truncate(lunghezza);
    if (utf8 && (m.back() & 0x80))
        m.back() = '-';
    const QByteArray guasti[] = {QByteArray(1, '\0'), "\xFF", "\xB7", "\xC2"};
    for (unsigned k = caso() % 3; k > 0; --k) {
        qsizetype dove = m.indexOf('/', qsizetype(1 + caso() % 3) << 20);
        if (dove < 0)
            dove = qsizetype(caso() % std::size_t(m.size()));
        dove += caso() % 2; // before the slash, or right after it
        m.insert(dove, guasti[caso() % (utf8 ? 4 : 1)]);
    }
    return m;
}

// Text of about `lunghezza` bytes in UTF-8 or Windows-1252: words of letters (doubled
// now and then), digits, signs and accented letters, between runs of separators and line
// breaks of every kind, and up to two faults (a zero byte, bytes that are no UTF-8) aimed
// at where a file is cut: right after the first letter and space past a quarter of a
// mebibyte or two, or just before it.
QByteArray testoCasuale(std::mt19937 &caso, bool utf8, qsizetype lunghezza)
{
    const QByteArray accentate = utf8 ? QByteArray("\xC3\xA8\xC3\x96") : QByteArray("\xE8\xD6");
    static const char lettere[] = "AaBbEeIiMmNnOoSsTt0123456789.,?!-'";
    static const char *const separatori[] = {" ", " ", " ", "  ", ", ", "\r\n", "\n", "\r", "\t", " \r\n\r\n", "* "};
    QByteArray t;
    t.reserve(lunghezza + 16);
    while (t.size() < lunghezza) {
        for (unsigned k = 1 + caso() % 8; k > 0; --k) {
            const char c = lettere[caso() % (std::size(lettere) - 1)];
            t += c;
            if (caso() % 10 == 0)
                t += c;
        }
        if (caso() % 50 == 0)
            t += accentate.mid(utf8 ? 2 * qsizetype(caso() % 2) : qsizetype(caso() % 2), utf8 ? 2 : 1);
        t += separatori[caso() % std::size(separatori)];
    }
    t.truncate(lunghezza);
    if (utf8 && (t.back() & 0x80))
        t.back() = 'e';
    const QByteArray guasti[] = {QByteArray(1, '\0'), "\xFF", "\xA8", "\xC3"};
    for (unsigned k = caso() % 3; k > 0; --k) {
        qsizetype dove = qsizetype(1 + caso() % 3) << 18;
        while (dove + 1 < t.size() && !(std::isalnum(static_cast<unsigned char>(t[dove])) && t[dove + 1] == ' '))
            ++dove;
        dove = dove + 1 < t.size() ? dove + 2 : qsizetype(caso() % std::size_t(t.size()));
        t.insert(dove - qsizetype(caso() % 2), guasti[caso() % (utf8 ? 4 : 1)]);
    }
    return t;
}

} // namespace

void TestCli::fileInDueFiliComeInUno_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<unsigned>("seme");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<qsizetype>("lunghezza");

    // Lengths about where a file starts being cut (two stretches: two mebibytes of Morse,
    // half a mebibyte of text) and a few stretches on.
    for (unsigned seme = 1; seme <= 16; ++seme) {
        const bool utf8 = seme % 5 != 0;
        const qsizetype lunghezze[] = {(qsizetype{2} << 20) - 1, (qsizetype{2} << 20) + 70'000, 2'900'000, 4'500'000};
        QTest::addRow("testo, seed %u", seme) << "testo" << seme << utf8 << lunghezze[seme % 4];
    }
    for (unsigned seme = 1; seme <= 12; ++seme) {
        const bool utf8 = seme % 5 != 0;
        const qsizetype lunghezze[] = {(qsizetype{1} << 19) - 1, (qsizetype{1} << 19) + 20'000, 800'000, 1'300'000};
        QTest::addRow("morse, seed %u", seme) << "morse" << seme << utf8 << lunghezze[seme % 4];
    }
}

void TestCli::fileInDueFiliComeInUno()
{
    // A file on disk is cut into stretches translated on two threads at once; on one core
    // it is read piece by piece in order by one thread, which the other tests hold to the
    // engine. The two give the same bytes: the output, the message after it and the -v
    // line. Every third seed comes through standard input, a few bytes of it read before.
    QFETCH(QString, comando);
    QFETCH(unsigned, seme);
    QFETCH(bool, utf8);
    QFETCH(qsizetype, lunghezza);

    std::mt19937 caso(seme);
    const QByteArray ingresso =
        comando == "morse" ? testoCasuale(caso, utf8, lunghezza) : morseCasuale(caso, utf8, lunghezza);
    const QString file = scriviFile(ingresso);
    QVERIFY(!file.isEmpty());
    QStringList argomenti{"-v"};
    if (!utf8)
        argomenti << "-e" << "windows-1252";
    argomenti << comando;
    const bool daStandardInput = seme % 3 == 0;
    if (!daStandardInput)
        argomenti << file;

    const auto esegui = [&](bool unCore) {
        QProcess processo;
        processo.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("LC_ALL", "C");
        processo.setProcessEnvironment(ambiente);
        QStringList programma{QStringLiteral(PUNTILINEA_CLI)};
        if (daStandardInput) {
            processo.setStandardInputFile(file);
            programma = QStringList{"sh", "-c", "dd bs=7 count=1 of=/dev/null status=none && exec \"$0\" \"$@\""} + programma;
        }
        if (unCore)
            programma = QStringList{"taskset", "-c", "0"} + programma;
        processo.start(programma.front(), programma.mid(1) + argomenti);
        processo.waitForStarted();
        processo.waitForFinished(120000);
        return std::pair(processo.exitCode(), processo.readAll());
    };
    const auto [codice, uscita] = esegui(false);
    const auto [codiceAtteso, atteso] = esegui(true);
    if (codice != codiceAtteso || uscita != atteso) {
        qsizetype diversi = 0;
        while (diversi < std::min(uscita.size(), atteso.size()) && uscita[diversi] == atteso[diversi])
            ++diversi;
        QFAIL(qPrintable(QString("seed %1: %2 on %11(seed %1, %3, %4 bytes): status %5, %6 expected; "
                                 "%7 bytes, %8 expected, the first difference at byte %9; ends \"%10\"")
                             .arg(seme)
                             .arg(argomenti.join(' '))
                             .arg(utf8 ? "UTF-8" : "Windows-1252")
                             .arg(lunghezza)
                             .arg(codice)
                             .arg(codiceAtteso)
                             .arg(uscita.size())
                             .arg(atteso.size())
                             .arg(diversi)
                             .arg(QString::fromUtf8(uscita.right(120)))
                             .arg(comando == "morse" ? "testoCasuale" : "morseCasuale")));
    }
}

void TestCli::fileInDueFiliUscitaChiusa_data()
{
    QTest::addColumn<QString>("trappola");
    QTest::addColumn<QString>("uscita"); // where the output goes, in the shell's words
    QTest::addColumn<int>("codice");
    QTest::addColumn<QByteArray>("errori");

    QTest::newRow("closed pipe") << QString() << "| head -c 100" << 141 << QByteArray();
    QTest::newRow("closed pipe, SIGPIPE ignored") << "trap '' PIPE; " << "| head -c 100" << 0 << QByteArray();
    // Read late, the output is closed while the other thread keeps its stretches waiting.
    QTest::newRow("closed pipe, read late") << QString() << "| { sleep 1; head -c 100; }" << 141 << QByteArray();
    QTest::newRow("closed pipe, read late, SIGPIPE ignored")
        << "trap '' PIPE; " << "| { sleep 1; head -c 100; }" << 0 << QByteArray();
    QTest::newRow("full disk") << QString() << "> /dev/full" << 1
                               << QByteArray("Impossibile scrivere il risultato: No space left on device.\n");
}

void TestCli::fileInDueFiliUscitaChiusa()
{
    // A file cut for two threads whose output cannot all be written: the first bytes are
    // the translation's, one thread's failure ends both, and the message, if any, comes once.
    QFETCH(QString, trappola);
    QFETCH(QString, uscita);
    QFETCH(int, codice);
    QFETCH(QByteArray, errori);

    std::mt19937 caso(7);
    QByteArray morse = morseCasuale(caso, true, 3'000'000);
    morse.replace('\0', ' ').replace('\xFF', ' ');
    const QString file = scriviFile(morse);
    QVERIFY(!file.isEmpty());
    const QString fileErrori = m_cartella.filePath("errori");
    QProcess shell;
    shell.start("bash", {"-c", trappola + "\"$0\" testo \"$1\" 2>\"$2\" " + uscita + "; echo \" ${PIPESTATUS[0]}\"",
                         QStringLiteral(PUNTILINEA_CLI), file, fileErrori});
    QVERIFY(shell.waitForFinished(90000));
    const QByteArray scritto = shell.readAllStandardOutput();
    const qsizetype fine = scritto.lastIndexOf(' ');
    QCOMPARE(scritto.mid(fine + 1).trimmed().toInt(), codice);
    if (uscita.startsWith('|')) {
        const Esito atteso = esegui({"testo"}, morse);
        QCOMPARE(scritto.left(fine), atteso.uscita.left(100));
    }
    QFile letti(fileErrori);
    QVERIFY(letti.open(QIODevice::ReadOnly));
    QCOMPARE(letti.readAll(), errori);
}

void TestCli::wav_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<QByteArray>("ingresso");
    QTest::addColumn<quint32>("campioni");

    // "PARIS" and a word gap is 50 units: 3 s at 20 WPM, 2.4 s at 25; 6 s at 20/10.
    const QByteArray parigi("·--·/ ·-/ ·-·/ ··/ ···//");
    QTest::newRow("PARIS at 20 WPM") << QStringList{"wav"} << parigi << quint32(132300);
    QTest::newRow("PARIS at 25 WPM") << QStringList{"wav", "-w", "25"} << parigi << quint32(105840);
    QTest::newRow("PARIS at 20/10, Farnsworth") << QStringList{"wav", "-f", "10", "--", "-"} << parigi
                                                << quint32(264600);
    QTest::newRow("Windows-1252 dots") << QStringList{"-e", "windows-1252", "wav"} << cp1252("·--·/ ·-/ ·-·/ ··/ ···//")
                                       << quint32(132300);
    QTest::newRow("letters and other signs are skipped") << QStringList{"wav", "-t", "1200"}
                                                         << QByteArray("P·--·/ ·-/ x·-·/ ··/ ···//") << quint32(132300);
    QTest::newRow("no Morse: a header alone") << QStringList{"wav"} << QByteArray("ciao") << quint32(0);
}

void TestCli::wav()
{
    QFETCH(QStringList, argomenti);
    QFETCH(QByteArray, ingresso);
    QFETCH(quint32, campioni);
    const Esito esito = esegui(argomenti, ingresso);
    QCOMPARE(esito.codice, 0);
    QCOMPARE(esito.errori, QByteArray());
    const WavLetto wav = leggiWav(esito.uscita);
    QVERIFY2(wav.errore.isEmpty(), qPrintable(wav.errore));
    QCOMPARE(wav.campionamento, 44100);
    QCOMPARE(wav.campioni.size(), std::size_t(campioni));
    // Sound, not silence, wherever there is any.
    const bool suono = std::any_of(wav.campioni.begin(), wav.campioni.end(), [](std::int16_t c) { return c != 0; });
    QCOMPARE(suono, campioni > 0);
}

void TestCli::wavConGliACapoDellaFinestra()
{
    // A lone CR or LF ends a line as CR LF does, a word break in Morse, as in the window.
    const Esito crlf = esegui({"wav"}, QByteArray("·-\r\n-·"));
    QCOMPARE(crlf.codice, 0);
    QVERIFY(crlf.uscita.size() > esegui({"wav"}, QByteArray("·- -·")).uscita.size());
    QCOMPARE(esegui({"wav"}, QByteArray("·-\r-·")).uscita, crlf.uscita);
    QCOMPARE(esegui({"wav"}, QByteArray("·-\n-·")).uscita, crlf.uscita);
}

// The program's own sound of `morse` (25 WPM, 700 Hz), written by libsndfile in
// `formato` with the same sound on every channel, and silence after it.
QString TestCli::scriviAudio(const QString &nome, const QByteArray &morse, int campionamento, int formato, int canali,
                             double secondiInPiu)
{
    puntilinea::ImpostazioniSuono imp;
    imp.wpm = 25;
    imp.frequenza = 700;
    imp.campionamento = campionamento;
    imp.volume = 0.5;
    const std::string pannello(morse.constData(), std::size_t(morse.size()));
    puntilinea::GeneratoreSuono g(pannello, imp);
    std::vector<short> mono(g.campioniTotali() + std::size_t(secondiInPiu * campionamento));
    g.genera(mono.data(), g.campioniTotali());
    std::vector<short> fotogrammi;
    for (short c : mono)
        fotogrammi.insert(fotogrammi.end(), std::size_t(canali), c);

    const QString percorso = m_cartella.filePath(nome);
    SF_INFO info{};
    info.samplerate = campionamento;
    info.channels = canali;
    info.format = formato;
    SNDFILE *file = sf_open(percorso.toLocal8Bit().constData(), SFM_WRITE, &info);
    if (!file)
        return {};
    const bool scritto = sf_writef_short(file, fotogrammi.data(), sf_count_t(mono.size())) == sf_count_t(mono.size());
    sf_close(file);
    return scritto ? percorso : QString();
}

namespace {
// "CQ DE IK2ABC" in the program's own layout, Windows-1252 and UTF-8.
const QByteArray chiamata1252 = cp1252("-·-·/ --·-// -··/ ·// ··/ -·-/ ··---/ ·-/ -···/ -·-·");
const QByteArray chiamata = "-·-·/ --·-// -··/ ·// ··/ -·-/ ··---/ ·-/ -···/ -·-·";
} // namespace

void TestCli::decodifica_data()
{
    QTest::addColumn<QStringList>("argomenti"); // "%1" stands for the audio file
    QTest::addColumn<int>("campionamento");
    QTest::addColumn<int>("formato");
    QTest::addColumn<int>("canali");
    QTest::addColumn<bool>("daStandardInput");
    QTest::addColumn<QByteArray>("uscita");

    const int wav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    QTest::newRow("WAV, Morse in UTF-8") << QStringList{"decodifica", "%1"} << 44100 << wav16 << 1 << false << chiamata;
    QTest::newRow("WAV from standard input") << QStringList{"decodifica"} << 8000 << wav16 << 1 << true << chiamata;
    QTest::newRow("Windows-1252") << QStringList{"-e", "windows-1252", "decodifica", "%1"} << 22050 << wav16 << 1 << false
                                  << chiamata1252;
    QTest::newRow("text, -t") << QStringList{"decodifica", "-t", "%1"} << 16000 << wav16 << 1 << false
                              << QByteArray("Cq de ik2abc");
    QTest::newRow("text, --testo before the command") << QStringList{"--testo", "decodifica", "%1"} << 16000 << wav16 << 1
                                                      << false << QByteArray("Cq de ik2abc");
    QTest::newRow("FLAC") << QStringList{"decodifica", "%1"} << 48000 << (SF_FORMAT_FLAC | SF_FORMAT_PCM_16) << 1 << false
                          << chiamata;
    QTest::newRow("Ogg Vorbis") << QStringList{"decodifica", "%1"} << 22050 << (SF_FORMAT_OGG | SF_FORMAT_VORBIS) << 1
                                << false << chiamata;
    QTest::newRow("8-bit WAV") << QStringList{"decodifica", "%1"} << 11025 << (SF_FORMAT_WAV | SF_FORMAT_PCM_U8) << 1
                               << false << chiamata;
    QTest::newRow("stereo WAV") << QStringList{"decodifica", "%1"} << 44100 << wav16 << 2 << false << chiamata;
    QTest::newRow("96 kHz float WAV") << QStringList{"decodifica", "%1"} << 96000 << (SF_FORMAT_WAV | SF_FORMAT_FLOAT) << 1
                                      << false << chiamata;
}

void TestCli::decodifica()
{
    QFETCH(QStringList, argomenti);
    QFETCH(int, campionamento);
    QFETCH(int, formato);
    QFETCH(int, canali);
    QFETCH(bool, daStandardInput);
    QFETCH(QByteArray, uscita);

    const QString audio = scriviAudio(QStringLiteral("audio"), chiamata1252, campionamento, formato, canali);
    QVERIFY(!audio.isEmpty());
    QByteArray ingresso;
    if (daStandardInput) {
        QFile f(audio);
        QVERIFY(f.open(QIODevice::ReadOnly));
        ingresso = f.readAll();
    }
    for (QString &a : argomenti)
        a.replace("%1", audio);
    const Esito esito = esegui(argomenti, ingresso);
    QCOMPARE(esito.errori, QByteArray());
    QCOMPARE(esito.codice, 0);
    QCOMPARE(esito.uscita, uscita);
}

void TestCli::decodificaDettagli_data()
{
    QTest::addColumn<QByteArray>("morse");
    QTest::addColumn<QByteArray>("uscita");
    QTest::addColumn<QString>("errori"); // a pattern

    QTest::newRow("Morse heard") << chiamata1252 << chiamata
                                 << QStringLiteral("^Tono 70\\d Hz, 2\\d parole al minuto, 10 gruppi in \\d+,\\d s di suono\\.\n$");
    QTest::newRow("silence only") << QByteArray() << QByteArray()
                                  << QStringLiteral("^Nessun Morse in 3,0 s di suono\\.\n$");
}

void TestCli::decodificaDettagli()
{
    QFETCH(QByteArray, morse);
    QFETCH(QByteArray, uscita);
    QFETCH(QString, errori);
    const QString audio = scriviAudio(QStringLiteral("audio.wav"), morse, 8000, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1,
                                      morse.isEmpty() ? 3.0 : 0.0);
    const Esito esito = esegui({"-v", "decodifica", audio});
    QCOMPARE(esito.codice, 0);
    QCOMPARE(esito.uscita, uscita);
    QVERIFY2(QRegularExpression(errori).match(QString::fromUtf8(esito.errori)).hasMatch(), esito.errori.constData());
}

void TestCli::decodificaErrori_data()
{
    QTest::addColumn<QStringList>("argomenti"); // "%1" stands for the file
    QTest::addColumn<QByteArray>("contenuto");  // the file's bytes; null: no file
    QTest::addColumn<int>("campionamento");     // above 0: the file is audio at this rate instead
    QTest::addColumn<QByteArray>("ingresso");
    QTest::addColumn<int>("codice");
    QTest::addColumn<QString>("errori");

    const QString prova = "\nProva 'puntilinea-cli --help'.\n";
    const QString nonAudio = " non è un file audio che il programma sappia leggere (formato sconosciuto, vuoto o rovinato).\n";
    const QStringList suFile{"decodifica", "%1"};
    QTest::newRow("not audio") << suFile << QByteArray("·-/ -···\n") << 0 << QByteArray() << 1 << "Il file %1" + nonAudio;
    QTest::newRow("empty file") << suFile << QByteArray("") << 0 << QByteArray() << 1 << "Il file %1" + nonAudio;
    QTest::newRow("text on standard input") << QStringList{"decodifica"} << QByteArray() << 0 << QByteArray("·-/ -···")
                                            << 1 << "Lo standard input" + nonAudio;
    QTest::newRow("sampled too slowly") << suFile << QByteArray() << 4000 << QByteArray() << 1
                                        << QString("Il suono del file %1 ha 4000 campioni al secondo: il programma ne "
                                                   "ascolta da 8000 a 192000.\n");
    QTest::newRow("missing file") << suFile << QByteArray() << 0 << QByteArray() << 1
                                  << QString("Impossibile aprire il file %1: No such file or directory.\n");
    QTest::newRow("control characters in the name") << QStringList{"decodifica", "%1\x1B[2J\n"} << QByteArray() << 0
                                                    << QByteArray() << 1
                                                    << QString("Impossibile aprire il file %1\\x1B[2J\\x0A: No such file or "
                                                               "directory.\n");
    QTest::newRow("sound options") << QStringList{"decodifica", "-w", "20"} << QByteArray() << 0 << QByteArray() << 2
                                   << "Le opzioni -w e -f sono solo per il comando wav." + prova;
    QTest::newRow("--testo elsewhere") << QStringList{"morse", "--testo"} << QByteArray() << 0 << QByteArray() << 2
                                       << "L'opzione --testo è solo per il comando decodifica." + prova;
    QTest::newRow("-t still wants a tone elsewhere") << QStringList{"wav", "-t"} << QByteArray() << 0 << QByteArray() << 2
                                                     << "L'opzione '-t' vuole un valore." + prova;
}

void TestCli::decodificaErrori()
{
    QFETCH(QStringList, argomenti);
    QFETCH(QByteArray, contenuto);
    QFETCH(int, campionamento);
    QFETCH(QByteArray, ingresso);
    QFETCH(int, codice);
    QFETCH(QString, errori);

    QString file = m_cartella.filePath(QStringLiteral("mancante.wav"));
    if (campionamento > 0)
        file = scriviAudio(QStringLiteral("lento.wav"), "·-", campionamento, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1);
    else if (!contenuto.isNull())
        file = scriviFile(contenuto);
    QVERIFY(!file.isEmpty());
    for (QString &a : argomenti)
        a.replace("%1", file);
    const Esito esito = esegui(argomenti, ingresso);
    QCOMPARE(QString::fromUtf8(esito.errori), errori.replace("%1", file));
    QCOMPARE(esito.codice, codice);
    QCOMPARE(esito.uscita, QByteArray());
}

void TestCli::decodificaTroncato()
{
    // A file cut short is heard up to its cut: the groups before it as they were sent.
    const QString audio = scriviAudio(QStringLiteral("intero.wav"), chiamata1252, 8000, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1);
    QFile f(audio);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.resize(f.size() * 6 / 10));
    f.close();
    const Esito esito = esegui({"decodifica", audio});
    QCOMPARE(esito.codice, 0);
    QVERIFY(esito.uscita.size() > 20 && esito.uscita.size() < chiamata.size());
    QVERIFY2(chiamata.startsWith(esito.uscita.left(esito.uscita.lastIndexOf('/'))), esito.uscita.constData());
}

void TestCli::decodificaSenzaModulo_data()
{
    QTest::addColumn<QByteArray>("modulo"); // what lies where the module should be; null: nothing
    QTest::addColumn<QString>("perche");    // the system's words after the module's path
    QTest::newRow("missing") << QByteArray() << ": cannot open shared object file: No such file or directory";
    QTest::newRow("not a library") << QByteArray("·-/ -···\n") << ": file too short";
    QTest::newRow("another library") << QByteArray("copy") << ": undefined symbol: puntilinea_trascrivi";
}

void TestCli::decodificaSenzaModulo()
{
    // The converter copied alone, with its module's place in the copy empty or wrong:
    // decodifica says what it could not load, and the other commands, which never open
    // the module, work on.
    QFETCH(QByteArray, modulo);
    QFETCH(QString, perche);
    const QTemporaryDir copia;
    QVERIFY(copia.isValid());
    const QString cli = copia.filePath(QStringLiteral("bin/puntilinea-cli"));
    QVERIFY(QDir().mkpath(copia.filePath(QStringLiteral("bin"))));
    QVERIFY(QFile::copy(QStringLiteral(PUNTILINEA_CLI), cli));
    const QString relativa = QFileInfo(QStringLiteral(PUNTILINEA_CLI))
                                 .absoluteDir()
                                 .relativeFilePath(QStringLiteral(PUNTILINEA_MODULO));
    const QString percorso = copia.filePath(QStringLiteral("bin/") + relativa);
    if (!modulo.isNull()) {
        QVERIFY(QDir().mkpath(QFileInfo(percorso).absolutePath()));
        if (modulo == "copy") { // a real library, without the module's entry point
            QVERIFY(QFile::copy(QStringLiteral(PUNTILINEA_LIBRERIA), percorso));
        } else {
            QFile f(percorso);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(modulo);
        }
    }
    const QString audio = scriviAudio(QStringLiteral("sos.wav"), "···", 8000, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1);
    const Esito esito = esegui({"decodifica", audio}, {}, {}, {{"LC_ALL", "C"}}, cli);
    QCOMPARE(esito.uscita, QByteArray());
    QCOMPARE(esito.codice, 1);
    QCOMPARE(QString::fromUtf8(esito.errori),
             "Impossibile caricare la parte del programma che ascolta il suono: "
                 + QFileInfo(cli).canonicalPath() + "/" + relativa + perche + ".\n");

    const Esito morse = esegui({"morse"}, "SOS", {}, {{"LC_ALL", "C"}}, cli);
    QCOMPARE(morse.codice, 0);
    QCOMPARE(morse.uscita, QByteArray("···/ ---/ ···"));
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
