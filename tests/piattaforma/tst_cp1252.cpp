// The code page on its own: every byte's character and back, the five places the code
// page leaves unassigned, what it cannot hold, and how lines are joined and split.
#include "piattaforma/Cp1252.h"

#include <QTest>

#include <string>

using namespace puntilinea;

class TestCp1252 : public QObject {
    Q_OBJECT

private slots:
    void ogniByte();
    void caratteri_data();
    void caratteri();
    void fuoriDalCodice_data();
    void fuoriDalCodice();
    void aByte_data();
    void aByte();
    void daByte_data();
    void daByte();
};

void TestCp1252::ogniByte()
{
    // Each of the 256 bytes has a character of its own that gives the byte back, alone
    // and inside a text: the pane holds any byte but the two that end lines.
    std::string tutti;
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        QCOMPARE(cp1252::byteDi(cp1252::carattereDi(byte)), byte);
        if (b != '\r' && b != '\n')
            tutti += static_cast<char>(b);
    }
    const QString testo = cp1252::daByte(tutti);
    QCOMPARE(testo.size(), qsizetype(tutti.size()));
    QCOMPARE(cp1252::aByte(testo), tutti);
    QCOMPARE(cp1252::comeByte(testo), std::optional<QByteArray>(QByteArray::fromStdString(tutti)));
}

void TestCp1252::caratteri_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("carattere");

    const struct {
        const char *nome;
        int byte;
        int carattere;
    } righe[] = {
        {"NUL", 0x00, 0x0000},
        {"letter", 'A', 'A'},
        {"DEL", 0x7F, 0x007F},
        {"euro sign", 0x80, 0x20AC},
        {"unassigned 0x81", 0x81, 0x0081},
        {"S caron", 0x8A, 0x0160},
        {"unassigned 0x8D", 0x8D, 0x008D},
        {"unassigned 0x8F", 0x8F, 0x008F},
        {"unassigned 0x90", 0x90, 0x0090},
        {"left single quote", 0x91, 0x2018},
        {"oe ligature", 0x9C, 0x0153},
        {"unassigned 0x9D", 0x9D, 0x009D},
        {"Y diaeresis", 0x9F, 0x0178},
        {"no-break space", 0xA0, 0x00A0},
        {"middle dot", 0xB7, 0x00B7},
        {"e grave", 0xE8, 0x00E8},
        {"y diaeresis", 0xFF, 0x00FF},
    };
    for (const auto &r : righe)
        QTest::newRow(r.nome) << r.byte << r.carattere;
}

void TestCp1252::caratteri()
{
    QFETCH(int, byte);
    QFETCH(int, carattere);
    QCOMPARE(int(cp1252::carattereDi(static_cast<unsigned char>(byte)).unicode()), carattere);
    QCOMPARE(int(cp1252::byteDi(QChar(carattere))), byte);
}

void TestCp1252::fuoriDalCodice_data()
{
    // Characters Windows-1252 cannot hold: no byte, and one '?' for the engine, a
    // character beyond U+FFFF included.
    QTest::addColumn<QString>("carattere");
    QTest::addColumn<QByteArray>("byte");

    const struct {
        const char *nome;
        char32_t carattere;
        const char *byte;
    } righe[] = {
        {"C1 control whose place holds the euro", 0x0080, "?"},
        {"C1 control whose place holds Y diaeresis", 0x009F, "?"},
        {"A macron, just past Latin-1", 0x0100, "?"},
        {"l stroke", 0x0142, "?"},
        {"CJK character", 0x65E5, "?"},
        {"replacement character", 0xFFFD, "?"},
        {"beyond U+FFFF", 0x1F600, "?"},
    };
    for (const auto &r : righe)
        QTest::newRow(r.nome) << QString::fromUcs4(&r.carattere, 1) << QByteArray(r.byte);
}

void TestCp1252::fuoriDalCodice()
{
    QFETCH(QString, carattere);
    QFETCH(QByteArray, byte);
    for (const QChar unita : carattere)
        QCOMPARE(int(cp1252::byteDi(unita)), 0);
    // The neighbours, one of each half of the code page, stay as they are.
    const QString testo = u'a' + carattere + QChar(0x20AC);
    QCOMPARE(QByteArray::fromStdString(cp1252::aByte(testo)), "a" + byte + "\x80");
    QCOMPARE(cp1252::comeByte(testo), std::nullopt); // a file of it could not be written so
}

void TestCp1252::aByte_data()
{
    // Lines are joined by CR LF whichever separator the pane text holds.
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QByteArray>("byte");

    QTest::newRow("LF") << QStringLiteral("a\nb") << QByteArray("a\r\nb");
    QTest::newRow("final line break") << QStringLiteral("a\n") << QByteArray("a\r\n");
    QTest::newRow("empty line") << QStringLiteral("\n\n") << QByteArray("\r\n\r\n");
    QTest::newRow("paragraph separator") << QStringView(u"a\u2029b").toString() << QByteArray("a\r\nb");
    QTest::newRow("line separator") << QStringView(u"a\u2028b").toString() << QByteArray("a\r\nb");
    QTest::newRow("NUL kept") << QString(QChar(0)) << QByteArray(1, '\0');
}

void TestCp1252::aByte()
{
    QFETCH(QString, testo);
    QFETCH(QByteArray, byte);
    QCOMPARE(QByteArray::fromStdString(cp1252::aByte(testo)), byte);
}

void TestCp1252::daByte_data()
{
    // CR LF, a lone CR and a lone LF each end one line.
    QTest::addColumn<QByteArray>("byte");
    QTest::addColumn<QString>("testo");

    QTest::newRow("CR LF") << QByteArray("a\r\nb") << QStringLiteral("a\nb");
    QTest::newRow("lone LF") << QByteArray("a\nb") << QStringLiteral("a\nb");
    QTest::newRow("lone CR") << QByteArray("a\rb") << QStringLiteral("a\nb");
    QTest::newRow("final CR") << QByteArray("a\r") << QStringLiteral("a\n");
    QTest::newRow("CR CR LF") << QByteArray("\r\r\n") << QStringLiteral("\n\n");
    QTest::newRow("LF CR") << QByteArray("\n\r") << QStringLiteral("\n\n");
    QTest::newRow("LF LF") << QByteArray("\n\n") << QStringLiteral("\n\n");
}

void TestCp1252::daByte()
{
    QFETCH(QByteArray, byte);
    QFETCH(QString, testo);
    QCOMPARE(cp1252::daByte(byte.toStdString()), testo);
}

QTEST_APPLESS_MAIN(TestCp1252)
#include "tst_cp1252.moc"
