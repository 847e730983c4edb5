// Tests of puntilinea-cli, run as a separate process: output bytes, input from a file or
// standard input, the -v line, usage and errors.
#include "Motore.h"

#include "../support/TestiCp1252.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Esito {
    int codice = -1;
    QByteArray uscita;
    QByteArray errori;
};

Esito esegui(const QStringList &argomenti, const QByteArray &ingresso = {})
{
    QProcess processo;
    processo.start(QStringLiteral(PUNTILINEA_CLI), argomenti);
    if (!processo.waitForStarted())
        return {};
    processo.write(ingresso);
    processo.closeWriteChannel();
    if (!processo.waitForFinished(120000) || processo.exitStatus() != QProcess::NormalExit)
        return {};
    return {processo.exitCode(), processo.readAllStandardOutput(), processo.readAllStandardError()};
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT

private slots:
    void init();
    void traduzione_data();
    void traduzione();
    void dettagli_data();
    void dettagli();
    void fileMancante();
    void usoSbagliato_data();
    void usoSbagliato();
    void aiuto();
    void grandeDaPipeComeIlMotore();

private:
    QString scriviFile(const QByteArray &contenuto);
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
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QByteArray>("ingresso");
    QTest::addColumn<QByteArray>("uscita");

    QTest::newRow("morse") << "morse" << cp1252("AB C\r\n") << cp1252("·-/ -···// -·-·/");
    QTest::newRow("morse, lone LF read as a line break") << "morse" << cp1252("AB\nC") << cp1252("·-/ -···// -·-·");
    QTest::newRow("morse, zero byte ends the text") << "morse" << QByteArray("AB\0CD", 5) << cp1252("·-/ -···");
    QTest::newRow("morse, nothing to translate") << "morse" << cp1252("ß. !") << QByteArray();
    QTest::newRow("morse, empty input") << "morse" << QByteArray() << QByteArray();
    QTest::newRow("testo") << "testo" << cp1252("... --- ...") << cp1252("Sos");
    QTest::newRow("testo, encoder layout") << "testo" << cp1252("..---/ -----/ -----/ .----") << cp1252("2001");
    QTest::newRow("testo, nothing to translate") << "testo" << cp1252("abc") << QByteArray();
    QTest::newRow("aggiusta") << "aggiusta" << cp1252("._  _...\n") << cp1252("·-// -···// ");
    QTest::newRow("aggiusta, nothing left") << "aggiusta" << cp1252("abc\t12") << QByteArray();
}

void TestCli::traduzione()
{
    QFETCH(QString, comando);
    QFETCH(QByteArray, ingresso);
    QFETCH(QByteArray, uscita);

    // The same bytes whether the input comes from a file, from "-" or from no argument.
    const QString percorso = scriviFile(ingresso);
    QVERIFY(!percorso.isEmpty());
    const QList<Esito> esiti = {esegui({comando, percorso}), esegui({comando, "-"}, ingresso),
                                esegui({comando}, ingresso)};
    for (const Esito &esito : esiti) {
        QCOMPARE(esito.codice, 0);
        QCOMPARE(esito.uscita, uscita);
        QCOMPARE(esito.errori, QByteArray());
    }
}

void TestCli::dettagli_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<QByteArray>("ingresso");
    QTest::addColumn<QByteArray>("riga");

    // Lengths are of the pane text: the lone LF has become CR LF.
    QTest::newRow("morse, -v first") << QStringList{"-v", "morse"} << cp1252("AB C\n")
                                     << QByteArray("6 caratteri tradotti in 16.\n");
    QTest::newRow("testo, -v last") << QStringList{"testo", "-", "-v"} << cp1252("... --- ...")
                                    << QByteArray("11 caratteri tradotti in 3.\n");
    QTest::newRow("aggiusta counts the rebuilt pane") << QStringList{"aggiusta", "-v"} << cp1252("·-//")
                                                      << QByteArray("4 caratteri tradotti in 5.\n");
    QTest::newRow("nothing to translate") << QStringList{"morse", "-v"} << cp1252("!!")
                                          << QByteArray("2 caratteri tradotti in 0.\n");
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

void TestCli::fileMancante()
{
    const QString percorso = m_cartella.filePath(QStringLiteral("non-esiste.txt"));
    const Esito esito = esegui({"-v", "morse", percorso});
    QCOMPARE(esito.codice, 1);
    QCOMPARE(esito.uscita, QByteArray());
    QCOMPARE(esito.errori, ("Cannot open file " + percorso + ".\n").toUtf8());
}

void TestCli::usoSbagliato_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::newRow("no subcommand") << QStringList{};
    QTest::newRow("only -v") << QStringList{"-v"};
    QTest::newRow("unknown subcommand") << QStringList{"traduci", "x"};
    QTest::newRow("unknown option") << QStringList{"morse", "-x"};
    QTest::newRow("unknown long option") << QStringList{"--verbose", "morse"};
    QTest::newRow("two files") << QStringList{"morse", "a", "b"};
}

void TestCli::usoSbagliato()
{
    QFETCH(QStringList, argomenti);
    const Esito esito = esegui(argomenti, "AB");
    QCOMPARE(esito.codice, 2);
    QCOMPARE(esito.uscita, QByteArray());
    QVERIFY2(esito.errori.startsWith("Uso: puntilinea-cli"), esito.errori.constData());
}

void TestCli::aiuto()
{
    const Esito esito = esegui({"morse", "--help"});
    QCOMPARE(esito.codice, 0);
    QVERIFY2(esito.uscita.startsWith("Uso: puntilinea-cli"), esito.uscita.constData());
    QVERIFY(esito.uscita.contains("aggiusta"));
    QCOMPARE(esito.errori, QByteArray());
}

void TestCli::grandeDaPipeComeIlMotore()
{
    // Several megabytes through a pipe, whose length is not known in advance, give what
    // the engine gives in process.
    QByteArray testo;
    const QByteArray parole[] = {"Caffè ", "morning, ", "2001 ", "letter\r\n", "see ", "Ölbaum! "};
    for (unsigned k = 0; testo.size() < 9'000'000; k = k * 7 + 3)
        testo += cp1252(parole[k % 6].constData());

    puntilinea::Motore motore;
    puntilinea::ProgressoSemplice progresso;
    motore.AggiustaTesto(vista(testo), progresso);
    motore.TraduciInMorse(progresso);
    const QByteArray morse = comeByte(motore.Tradotto);

    const Esito esito = esegui({"morse"}, testo);
    QCOMPARE(esito.codice, 0);
    QVERIFY(esito.uscita == morse);

    motore.AggiustaMorse(vista(morse), progresso);
    motore.TraduciInTesto(progresso);
    const Esito ritorno = esegui({"testo"}, morse);
    QCOMPARE(ritorno.codice, 0);
    QVERIFY(ritorno.uscita == comeByte(motore.Tradotto));
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
