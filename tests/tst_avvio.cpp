// The real program starts, shows its window and keeps running until asked to close.
#include <QProcess>
#include <QtTest>

class TestAvvio : public QObject {
    Q_OBJECT

private slots:
    void parteERestaAperto();
};

void TestAvvio::parteERestaAperto()
{
    QProcess programma;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    programma.setProcessEnvironment(ambiente);
    programma.start(QStringLiteral(PUNTILINEA_PROGRAMMA), {});
    QVERIFY(programma.waitForStarted());
    // Still running after start-up has had ample time: it did not crash or quit.
    QVERIFY(!programma.waitForFinished(3000));
    QCOMPARE(programma.state(), QProcess::Running);
    programma.terminate();
    QVERIFY(programma.waitForFinished(10000));
}

QTEST_GUILESS_MAIN(TestAvvio)
#include "tst_avvio.moc"
