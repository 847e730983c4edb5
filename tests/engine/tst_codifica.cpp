// Tests of the conversions between UTF-8 and Windows-1252: characters both ways, every
// cut of the input, and the exact place of bytes that are not UTF-8.
#include "engine/Codifica.h"

#include "../support/TestiCp1252.h"

#include <QTest>

using namespace puntilinea;

namespace {

// Collects everything the decoder produced, whether it judged the input valid, and the byte offset
// it reported for the first error.
struct Conversione {
    QByteArray uscita;
    bool valido = true;
    std::uint64_t errore = 0;
};

// The input cut before position `taglio` (none past its end), then ended.
Conversione convertiTagliato(const QByteArray &utf8, qsizetype taglio)
{
    // A single decoder handles both pieces, so a character that the cut splits must be completed
    // from the second piece.
    DaUtf8 d;
    Conversione c;
    // left and mid together give back the whole input. A cut at 0 leaves the first piece empty,
    // and a cut at the size leaves the second piece empty.
    for (const QByteArray &pezzo : {utf8.left(taglio), utf8.mid(taglio)}) {
        // Each returned view is copied into the output before the decoder is called again.
        const std::string_view v = d.converti(vista(pezzo));
        c.uscita.append(v.data(), qsizetype(v.size()));
    }
    // The stream is ended before validity is read, so a character still open at the end counts as
    // an error, as in the "cut short by the end" row.
    d.concludi();
    c.valido = d.valido();
    c.errore = d.posizioneErrore();
    return c;
}

} // namespace

class TestCodifica : public QObject {
    Q_OBJECT

private slots:
    void daUtf8_data();
    void daUtf8();
    void nonUtf8_data();
    void nonUtf8();
    void aUtf8_data();
    void aUtf8();
    void andataERitorno();
};

// Each row must convert the same way at every cut. A character the code page lacks comes out as
// '?', as in the rows for a Greek letter, a four-byte character and a byte order mark.
void TestCodifica::daUtf8_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("cp1252");

    QTest::newRow("ASCII") << QByteArray("Ciao, mondo!\r\n") << QByteArray("Ciao, mondo!\r\n");
    QTest::newRow("accent") << QByteArray("perch\xC3\xA9") << QByteArray("perch\xE9");
    QTest::newRow("middle dot, long enough for whole words")
        << QByteArray("\xC2\xB7-\xC2\xB7/ -----/ ..---\xC2\xB7") << QByteArray("\xB7-\xB7/ -----/ ..---\xB7");
    QTest::newRow("three-byte characters the code page holds")
        << QByteArray("\xE2\x82\xAC \xE2\x84\xA2 \xE2\x80\x94") << QByteArray("\x80 \x99 \x97");
    QTest::newRow("two-byte characters above Latin-1") << QByteArray("\xC5\x92\xC5\xA0\xC6\x92") << QByteArray("\x8C\x8A\x83");
    QTest::newRow("unassigned place as its C1 control") << QByteArray("\xC2\x81\xC2\x9D") << QByteArray("\x81\x9D");
    // Unlike the unassigned places in the row above, this C1 control becomes '?'.
    QTest::newRow("other C1 control") << QByteArray("a\xC2\x80z") << QByteArray("a?z");
    QTest::newRow("Greek letter") << QByteArray("\xCE\xA9mega") << QByteArray("?mega");
    QTest::newRow("four-byte character") << QByteArray("a\xF0\x9F\x98\x80z") << QByteArray("a?z");
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBFSOS") << QByteArray("?SOS");
    QTest::newRow("highest character") << QByteArray("\xF4\x8F\xBF\xBF") << QByteArray("?");
}

void TestCodifica::daUtf8()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QByteArray, cp1252);

    // The cut runs from 0 up to the size inclusive, so every point inside every multi-byte
    // sequence is tried.
    for (qsizetype taglio = 0; taglio <= utf8.size(); ++taglio) {
        const Conversione c = convertiTagliato(utf8, taglio);
        QVERIFY2(c.valido, qPrintable(QString("cut at %1").arg(taglio)));
        QCOMPARE(c.uscita, cp1252);
    }
}

void TestCodifica::nonUtf8_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("prima");   // what is converted before the error
    QTest::addColumn<quint64>("posizione"); // of the first byte that is no UTF-8

    QTest::newRow("Windows-1252 accent") << QByteArray("perch\xE9!") << QByteArray("perch") << quint64(5);
    QTest::newRow("stray continuation byte") << QByteArray("a\x80") << QByteArray("a") << quint64(1);
    QTest::newRow("byte never in UTF-8") << QByteArray("\xFF") << QByteArray() << quint64(0);
    // The reported position counts from the start of the whole input, here after 17 ASCII bytes.
    QTest::newRow("after whole ASCII words") << QByteArray("abcdefghijklmnopq\xC3(")
                                             << QByteArray("abcdefghijklmnopq") << quint64(17);
    QTest::newRow("overlong two bytes") << QByteArray("x\xC0\xAF") << QByteArray("x") << quint64(1);
    QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << QByteArray() << quint64(0);
    QTest::newRow("surrogate") << QByteArray("ab\xED\xA0\x80") << QByteArray("ab") << quint64(2);
    QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QByteArray() << quint64(0);
    QTest::newRow("lead byte past F4") << QByteArray("\xF5\x80\x80\x80") << QByteArray() << quint64(0);
    QTest::newRow("cut short by the end") << QByteArray("ab\xE2\x82") << QByteArray("ab") << quint64(2);
    // The first two bytes form one whole character. The lead byte at 2 gets only one continuation
    // before 'z', so the error is at 2 and only that first character is output.
    QTest::newRow("cut short by a letter") << QByteArray("\xC2\xB7\xE2\x82z") << QByteArray("\xB7") << quint64(2);
}

void TestCodifica::nonUtf8()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QByteArray, prima);
    QFETCH(quint64, posizione);

    // Wherever the input is cut, the same place; what is converted before it may stop
    // short of the error's piece, never go past it.
    for (qsizetype taglio = 0; taglio <= utf8.size(); ++taglio) {
        const Conversione c = convertiTagliato(utf8, taglio);
        QVERIFY2(!c.valido, qPrintable(QString("cut at %1").arg(taglio)));
        QCOMPARE(c.errore, posizione);
        // Output can fall short of prima at some cuts, but it must never contain anything that
        // prima does not.
        QVERIFY2(prima.startsWith(c.uscita), qPrintable(QString("cut at %1").arg(taglio)));
    }
    // With the cut at the end, the whole input is fed in a single call. Then everything before the
    // error must be output, exactly prima.
    QCOMPARE(convertiTagliato(utf8, utf8.size()).uscita, prima);
}

void TestCodifica::aUtf8_data()
{
    QTest::addColumn<QByteArray>("cp1252");
    QTest::addColumn<QByteArray>("utf8");

    QTest::newRow("Morse of letters") << QByteArray("\xB7-/ -\xB7\xB7\xB7// ") << QByteArray("\xC2\xB7-/ -\xC2\xB7\xC2\xB7\xC2\xB7// ");
    QTest::newRow("ASCII words") << QByteArray("Ciao mondo 2001\r\n") << QByteArray("Ciao mondo 2001\r\n");
    QTest::newRow("euro and dash") << QByteArray("\x80\x96") << QByteArray("\xE2\x82\xAC\xE2\x80\x93");
    QTest::newRow("unassigned place") << QByteArray("\x8D") << QByteArray("\xC2\x8D");
    QTest::newRow("Latin-1 letters") << QByteArray("\xE8\xFF") << QByteArray("\xC3\xA8\xC3\xBF");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestCodifica::aUtf8()
{
    QFETCH(QByteArray, cp1252);
    QFETCH(QByteArray, utf8);

    // The buffer starts out full of unrelated text. The comparison passes only if the returned
    // view holds just the converted bytes and none of what the buffer held before.
    std::string buffer = "left over from before";
    QCOMPARE(comeByte(std::string(AUtf8(vista(cp1252), buffer))), utf8);
}

void TestCodifica::andataERitorno()
{
    // Every byte but zero goes to UTF-8 and comes back; Qt's own decoder agrees the
    // UTF-8 is valid and reads the Latin-1 half as the same characters.
    QByteArray tutti;
    for (int b = 1; b < 256; ++b)
        tutti += char(b);
    // 255 bytes repeated three times gives 765 bytes.
    tutti = tutti.repeated(3);
    std::string buffer;
    const std::string utf8(AUtf8(vista(tutti), buffer));

    const QString letto = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    // Qt decodes one QChar per input byte, so each byte became a single character inside the Basic
    // Multilingual Plane.
    QCOMPARE(letto.size(), tutti.size());
    QCOMPARE(letto.toUtf8(), comeByte(utf8));
    // The bytes 0x80 to 0x9F are skipped because there the code page differs from Latin-1. For
    // example, 0x80 becomes a three-byte character in the "euro and dash" row.
    for (qsizetype i = 0; i < tutti.size(); ++i)
        if (uchar(tutti[i]) < 0x80 || uchar(tutti[i]) >= 0xA0)
            QCOMPARE(letto[i], QChar::fromLatin1(tutti[i]));

    DaUtf8 d;
    // Decoding the UTF-8 back in one call must give all 765 bytes and leave the decoder valid.
    QCOMPARE(comeByte(std::string(d.converti(utf8))), tutti);
    QVERIFY(d.valido());
}

QTEST_APPLESS_MAIN(TestCodifica)
#include "tst_codifica.moc"
