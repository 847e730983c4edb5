// Tests of the Morse alphabet: letter codes, the encode table and token reading.
#include "engine/Alfabeto.h"

#include "../support/TestiCp1252.h"

#include <QSet>
#include <QTest>

#include <algorithm>

using namespace puntilinea;

// Each slot tests one of three calls: TraduciInAscii for letter codes, CodiceMorse for the Morse
// table, or TraduciLettera for reading tokens. A slot ending in _data only supplies rows to the
// slot of the same name.
class TestAlfabeto : public QObject {
    Q_OBJECT

private slots:
    void codiceLettera_data();
    void codiceLettera();
    void codiciDistintiPerOgniLettera();
    void righeBase_data();
    void righeBase();
    void righeRipiegate();
    void codiceFuoriTabella();
    void letturaDelleRigheBase();
    void letturaTokenSconosciuti_data();
    void letturaTokenSconosciuti();
    void soloTrentaseiTokenLeggibili();
};

// Each row pairs a byte with the code TraduciInAscii must give for it, with 0 for a byte that is
// no letter. Both ends of every range are checked along with the bytes just outside, so a range
// that is one byte too wide or too narrow fails a row.
void TestAlfabeto::codiceLettera_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("codice");
    // Both ends of every range, and the bytes just outside them.
    const struct { int byte; int codice; } righe[] = {
        {'0', 1},    {'9', 10},   {'A', 11},   {'Z', 36},   {0xC0, 37},  {0xC4, 41},
        {0xC8, 42},  {0xCF, 49},  {0xD2, 50},  {0xD6, 54},  {0xD9, 55},  {0xDC, 58},
        {'a', 59},   {'z', 84},   {0xE0, 85},  {0xE4, 89},  {0xE8, 90},  {0xEF, 97},
        {0xF2, 98},  {0xF6, 102}, {0xF9, 103}, {0xFC, 106}, {'/', 0},    {':', 0},
        {'@', 0},    {'[', 0},    {'`', 0},    {'{', 0},    {0xBF, 0},   {0xC5, 0},
        {0xC6, 0},   {0xC7, 0},   {0xD0, 0},   {0xD1, 0},   {0xD7, 0},   {0xD8, 0},
        {0xDD, 0},   {0xDF, 0},   {0xE5, 0},   {0xE7, 0},   {0xF0, 0},   {0xF1, 0},
        {0xF7, 0},   {0xF8, 0},   {0xFD, 0},   {0xFF, 0},   {' ', 0},    {'.', 0},
        {0xB7, 0},   {'\r', 0},   {'\n', 0},   {0x00, 0},   {0x8A, 0},   {0x9C, 0},
    };
    // The row name is the byte in two hex digits, for example "byte 0x0a" for '\n', so a failing
    // row names its byte.
    for (const auto &r : righe)
        QTest::newRow(qPrintable(QString("byte 0x%1").arg(r.byte, 2, 16, QChar('0'))))
            << r.byte << r.codice;
}

void TestAlfabeto::codiceLettera()
{
    QFETCH(int, byte);
    QFETCH(int, codice);
    // The int column is narrowed to unsigned char, so a byte from 0x80 up is passed as itself. The
    // code is widened to int so that QCOMPARE prints it as a number.
    QCOMPARE(int(TraduciInAscii(static_cast<unsigned char>(byte))), codice);
}

// Across all 256 bytes, 106 bytes have a nonzero code and the set holds 106 distinct codes, so no
// two letters share one. Since no code is above 106 either, the codes are exactly 1 to 106.
void TestAlfabeto::codiciDistintiPerOgniLettera()
{
    // 10 digits, 26 capitals, 26 small letters, 22 accented capitals and 22 small ones,
    // each with its own code.
    QSet<int> codici;
    int lettere = 0;
    for (int b = 0; b < 256; ++b) {
        const int codice = TraduciInAscii(static_cast<unsigned char>(b));
        QVERIFY(codice <= 106);
        if (codice != 0) {
            ++lettere;
            codici.insert(codice);
        }
    }
    QCOMPARE(lettere, 106);
    QCOMPARE(codici.size(), 106);
}

// The rows are the slash, the ten digits and the 26 capitals. The digits are written with full
// stops and the letters with middle dots. Both columns go through the support header's cp1252
// helper before they are compared.
void TestAlfabeto::righeBase_data()
{
    QTest::addColumn<QByteArray>("carattere");
    QTest::addColumn<QByteArray>("morse");
    const char *righe[][2] = {
        {"/", "/"},      {"0", "-----"},  {"1", ".----"}, {"2", "..---"}, {"3", "...--"},
        {"4", "....-"},  {"5", "....."},  {"6", "-...."}, {"7", "--..."}, {"8", "---.."},
        {"9", "----."},  {"A", "·-"},     {"B", "-···"},  {"C", "-·-·"},  {"D", "-··"},
        {"E", "·"},      {"F", "··-·"},   {"G", "--·"},   {"H", "····"},  {"I", "··"},
        {"J", "·---"},   {"K", "-·-"},    {"L", "·-··"},  {"M", "--"},    {"N", "-·"},
        {"O", "---"},    {"P", "·--·"},   {"Q", "--·-"},  {"R", "·-·"},   {"S", "···"},
        {"T", "-"},      {"U", "··-"},    {"V", "···-"},  {"W", "·--"},   {"X", "-··-"},
        {"Y", "-·--"},   {"Z", "--··"},
    };
    for (const auto &r : righe)
        QTest::newRow(r[0]) << cp1252(r[0]) << cp1252(r[1]);
}

void TestAlfabeto::righeBase()
{
    QFETCH(QByteArray, carattere);
    QFETCH(QByteArray, morse);
    // Only the first byte of the character column is used, which is enough because each row holds
    // a single character.
    const std::uint8_t codice = TraduciInAscii(static_cast<unsigned char>(carattere[0]));
    // For the "/" row, codiceLettera's data gives '/' the code 0, so this checks that code 0 looks
    // up "/".
    QCOMPARE(comeByte(std::string(CodiceMorse(codice))), morse);
}

// Any byte with a code above 36 is not a digit or a capital. Its Morse must equal that of the
// capital it folds to.
void TestAlfabeto::righeRipiegate()
{
    // Small and accented letters are written as their plain capital; the plain letter
    // comes from Unicode decomposition, independently of the engine's tables.
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<unsigned char>(b);
        const std::uint8_t codice = TraduciInAscii(c);
        if (codice <= 36)
            continue;
        // Form D splits an accented letter into its base letter and its combining marks, so at(0)
        // is the plain letter. For example, 'a' (code 59) stays 'a', becomes 'A' (code 11), and
        // both codes must give the same Morse.
        const QString scomposto = QString(QChar::fromLatin1(char(c))).normalized(QString::NormalizationForm_D);
        const char base = scomposto.at(0).toUpper().toLatin1();
        QVERIFY2(CodiceMorse(codice) == CodiceMorse(TraduciInAscii(static_cast<unsigned char>(base))),
                 qPrintable(QString("byte 0x%1").arg(b, 2, 16)));
    }
}

// 106 is the highest letter code, so 107 and 255 fall outside the table and must give an empty
// result.
void TestAlfabeto::codiceFuoriTabella()
{
    QVERIFY(CodiceMorse(107).empty());
    QVERIFY(CodiceMorse(255).empty());
}

void TestAlfabeto::letturaDelleRigheBase()
{
    // Every digit and letter reads back from its Morse with middle dots, letters small.
    const QByteArray caratteri = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (char c : caratteri) {
        std::string token(CodiceMorse(TraduciInAscii(static_cast<unsigned char>(c))));
        // Reading accepts only Punto as the dot, so the table's full stops are swapped first; a
        // letter's middle dots pass through unchanged. Without this step the digits would read as
        // a space, as the "digit written with full stops" row expects.
        std::replace(token.begin(), token.end(), '.', Punto);
        // A capital must read back as its small letter, while a digit reads back as itself.
        const char atteso = (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
        QCOMPARE(TraduciLettera(token), atteso);
    }
}

// Every one of these rows must read as a space. They cover an empty token, the wrong dot
// character, six signs, a trailing character, a plain letter, and a four-sign pattern that no
// letter uses.
void TestAlfabeto::letturaTokenSconosciuti_data()
{
    QTest::addColumn<QByteArray>("token");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("digit written with full stops") << cp1252("..---");
    QTest::newRow("letter written with full stops") << cp1252(".-");
    QTest::newRow("six signs") << cp1252("·-·-·-");
    QTest::newRow("six dashes") << cp1252("------");
    QTest::newRow("trailing space") << cp1252("·- ");
    QTest::newRow("trailing slash") << cp1252("·-/");
    QTest::newRow("underscore dash") << cp1252("·_");
    QTest::newRow("plain letter") << cp1252("a");
    QTest::newRow("four signs not in table") << cp1252("··--");
}

void TestAlfabeto::letturaTokenSconosciuti()
{
    QFETCH(QByteArray, token);
    QCOMPARE(TraduciLettera(vista(token)), ' ');
}

void TestAlfabeto::soloTrentaseiTokenLeggibili()
{
    // Of the 62 dot-dash tokens of one to five signs, exactly the 36 of the table read
    // as something other than a space.
    int leggibili = 0;
    // Lengths 1 to 5 give 2+4+8+16+32 = 62 tokens.
    for (int lunghezza = 1; lunghezza <= 5; ++lunghezza)
        for (int bit = 0; bit < (1 << lunghezza); ++bit) {
            std::string token;
            // Bits are read from the most significant down, with 1 giving a dash and 0 giving
            // Punto. For example, at length 2 the value 1 (binary 01) gives Punto then a dash.
            for (int k = lunghezza - 1; k >= 0; --k)
                token += ((bit >> k) & 1) ? '-' : Punto;
            leggibili += TraduciLettera(token) != ' ';
        }
    // 36 is the 10 digits plus the 26 letters, so no other sign pattern reads as anything.
    QCOMPARE(leggibili, 36);
}

QTEST_APPLESS_MAIN(TestAlfabeto)
#include "tst_alfabeto.moc"
