// Tests of reading a pane file's bytes into pane text, and of telling its encoding.
#include "engine/TestoPannello.h"

#include "../support/TestiCp1252.h"

#include <QTest>

using namespace puntilinea;

// Registers Codifica with Qt's meta-type system, so it can be a QTest data column in codifica_data
// and be read back with QFETCH.
Q_DECLARE_METATYPE(Codifica)

class TestTestoPannello : public QObject {
    Q_OBJECT

private slots:
    void testoDaFile_data();
    void testoDaFile();
    void codifica_data();
    void codifica();
};

// Each row pairs a file's raw bytes with the pane text expected from them. Every lone LF or lone
// CR becomes CR LF, an existing CR LF stays one break, and the first zero byte cuts off everything
// after it.
void TestTestoPannello::testoDaFile_data()
{
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<QByteArray>("testo");

    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("no line break") << QByteArray("abc") << QByteArray("abc");
    QTest::newRow("CR LF kept") << QByteArray("ab\r\nc") << QByteArray("ab\r\nc");
    QTest::newRow("lone LF") << QByteArray("ab\nc") << QByteArray("ab\r\nc");
    QTest::newRow("lone CR") << QByteArray("ab\rc") << QByteArray("ab\r\nc");
    // An LF followed by a CR is not one pair. The LF alone becomes CR LF, then the CR alone does
    // too, so "a\n\rb" yields two breaks.
    QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QByteArray("a\r\n\r\nb");
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QByteArray("a\r\n\r\nb");
    QTest::newRow("breaks at both ends") << QByteArray("\nab\r") << QByteArray("\r\nab\r\n");
    QTest::newRow("all kinds") << QByteArray("a\nb\rc\r\nd") << QByteArray("a\r\nb\r\nc\r\nd");
    QTest::newRow("zero byte ends the text") << QByteArray("ab\0c\nd", 6) << QByteArray("ab");
    QTest::newRow("zero byte first") << QByteArray("\0ab", 3) << QByteArray();
    // The CR just before the zero byte is still a lone break, so it is completed to CR LF. The LF
    // after the zero byte is dropped with the rest.
    QTest::newRow("CR before zero byte") << QByteArray("a\r\0\nb", 5) << QByteArray("a\r\n");
    // Bytes at 0x80 and above pass through untouched; only line breaks and the zero byte are
    // rewritten.
    QTest::newRow("high bytes unchanged") << cp1252("·-/ è\xFF") << cp1252("·-/ è\xFF");
}

// Both entry points are checked on the same row and must agree: TestoDaFile returns new text from
// a view of the bytes, and TestoDaFileSulPosto rewrites a std::string in place.
void TestTestoPannello::testoDaFile()
{
    QFETCH(QByteArray, contenuto);
    QFETCH(QByteArray, testo);
    QCOMPARE(comeByte(TestoDaFile(vista(contenuto))), testo);

    // The length is passed explicitly so the embedded zero bytes in rows such as "zero byte first"
    // reach the in-place version instead of ending the copy.
    std::string sulPosto(contenuto.constData(), std::size_t(contenuto.size()));
    TestoDaFileSulPosto(sulPosto);
    QCOMPARE(comeByte(sulPosto), testo);
}

// The rows fix how CodificaDi chooses. A leading three-byte mark gives Utf8ConBom whatever follows
// it. Wholly well-formed UTF-8 with at least one multibyte sequence gives Utf8. Anything else,
// empty and pure ASCII input included, gives Windows1252.
void TestTestoPannello::codifica_data()
{
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<Codifica>("attesa");

    const QByteArray bom("\xEF\xBB\xBF");
    QTest::newRow("empty") << QByteArray() << Codifica::Windows1252;
    QTest::newRow("plain ASCII") << QByteArray("Ciao mondo\r\n") << Codifica::Windows1252;
    QTest::newRow("Windows-1252 accents") << cp1252("perché città") << Codifica::Windows1252;
    QTest::newRow("UTF-8 accents") << QByteArray("perch\xC3\xA9 citt\xC3\xA0") << Codifica::Utf8;
    QTest::newRow("UTF-8 middle dot") << QByteArray("\xC2\xB7-") << Codifica::Utf8;
    QTest::newRow("UTF-8 CJK") << QByteArray("\xE6\x97\xA5\xE6\x9C\xAC") << Codifica::Utf8;
    QTest::newRow("UTF-8 emoji") << QByteArray("ok \xF0\x9F\x98\x80") << Codifica::Utf8;
    QTest::newRow("highest code point U+10FFFF") << QByteArray("\xF4\x8F\xBF\xBF") << Codifica::Utf8;
    QTest::newRow("lowest three-byte U+0800") << QByteArray("\xE0\xA0\x80") << Codifica::Utf8;
    QTest::newRow("last before surrogates U+D7FF") << QByteArray("\xED\x9F\xBF") << Codifica::Utf8;
    QTest::newRow("mark, ASCII") << bom + "abc" << Codifica::Utf8ConBom;
    QTest::newRow("mark alone") << bom << Codifica::Utf8ConBom;
    // The mark alone decides: the invalid byte after it does not turn the result back into
    // Windows1252.
    QTest::newRow("mark, then invalid bytes") << bom + "\xE9" << Codifica::Utf8ConBom;
    // Only two of the mark's three bytes are present, and there is no valid multibyte sequence, so
    // the result falls to Windows1252.
    QTest::newRow("mark cut short") << QByteArray("\xEF\xBB") << Codifica::Windows1252;
    // Only whether the bytes are valid UTF-8 is judged, so Windows-1252 text that happens to form
    // valid sequences is reported as Utf8.
    QTest::newRow("Windows-1252 that spells UTF-8") << cp1252("perchÃ©") << Codifica::Utf8;
    // Overlong forms, surrogates, code points past U+10FFFF and bad lead bytes are all rejected as
    // UTF-8, so these rows fall back to Windows1252.
    QTest::newRow("overlong two-byte") << QByteArray("\xC0\x80") << Codifica::Windows1252;
    QTest::newRow("overlong C1") << QByteArray("\xC1\xBF") << Codifica::Windows1252;
    QTest::newRow("overlong three-byte") << QByteArray("\xE0\x9F\xBF") << Codifica::Windows1252;
    QTest::newRow("overlong four-byte") << QByteArray("\xF0\x8F\xBF\xBF") << Codifica::Windows1252;
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << Codifica::Windows1252;
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << Codifica::Windows1252;
    QTest::newRow("F5 lead byte") << QByteArray("\xF5\x80\x80\x80") << Codifica::Windows1252;
    QTest::newRow("lone continuation byte") << QByteArray("a\x80" "b") << Codifica::Windows1252;
    QTest::newRow("sequence cut by the end") << QByteArray("\xC3\xA9\xE6\x97") << Codifica::Windows1252;
    QTest::newRow("sequence cut by ASCII") << QByteArray("\xE6\x97" "a") << Codifica::Windows1252;
    // A single stray byte anywhere is enough to make otherwise valid UTF-8 count as Windows1252.
    QTest::newRow("valid, then one stray byte") << QByteArray("\xC3\xA9 ok \xE9") << Codifica::Windows1252;
    // Builds all 128 bytes from 0x80 to 0xFF in order; taken together they are not valid UTF-8.
    QByteArray alti;
    for (int b = 0x80; b < 0x100; ++b)
        alti += static_cast<char>(b);
    QTest::newRow("every high byte") << alti << Codifica::Windows1252;
}

void TestTestoPannello::codifica()
{
    QFETCH(QByteArray, contenuto);
    QFETCH(Codifica, attesa);
    QCOMPARE(CodificaDi(vista(contenuto)), attesa);
}

// No application object is created; the engine functions tested here run without one.
QTEST_APPLESS_MAIN(TestTestoPannello)
#include "tst_testopannello.moc"
