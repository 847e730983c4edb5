// Tests of reading a pane file's bytes into pane text.
#include "TestoPannello.h"

#include "../support/TestiCp1252.h"

#include <QTest>

using namespace puntilinea;

class TestTestoPannello : public QObject {
    Q_OBJECT

private slots:
    void testoDaFile_data();
    void testoDaFile();
};

void TestTestoPannello::testoDaFile_data()
{
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<QByteArray>("testo");

    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("no line break") << QByteArray("abc") << QByteArray("abc");
    QTest::newRow("CR LF kept") << QByteArray("ab\r\nc") << QByteArray("ab\r\nc");
    QTest::newRow("lone LF") << QByteArray("ab\nc") << QByteArray("ab\r\nc");
    QTest::newRow("lone CR") << QByteArray("ab\rc") << QByteArray("ab\r\nc");
    QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QByteArray("a\r\n\r\nb");
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QByteArray("a\r\n\r\nb");
    QTest::newRow("breaks at both ends") << QByteArray("\nab\r") << QByteArray("\r\nab\r\n");
    QTest::newRow("all kinds") << QByteArray("a\nb\rc\r\nd") << QByteArray("a\r\nb\r\nc\r\nd");
    QTest::newRow("zero byte ends the text") << QByteArray("ab\0c\nd", 6) << QByteArray("ab");
    QTest::newRow("zero byte first") << QByteArray("\0ab", 3) << QByteArray();
    QTest::newRow("CR before zero byte") << QByteArray("a\r\0\nb", 5) << QByteArray("a\r\n");
    QTest::newRow("high bytes unchanged") << cp1252("·-/ è\xFF") << cp1252("·-/ è\xFF");
}

void TestTestoPannello::testoDaFile()
{
    QFETCH(QByteArray, contenuto);
    QFETCH(QByteArray, testo);
    QCOMPARE(comeByte(TestoDaFile(vista(contenuto))), testo);

    std::string sulPosto(contenuto.constData(), std::size_t(contenuto.size()));
    TestoDaFileSulPosto(sulPosto);
    QCOMPARE(comeByte(sulPosto), testo);
}

QTEST_APPLESS_MAIN(TestTestoPannello)
#include "tst_testopannello.moc"
