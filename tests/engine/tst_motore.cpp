// Tests of the translation engine: both directions, the progress steps, the shared state
// and a round trip over generated texts.
#include "engine/Alfabeto.h"
#include "engine/Motore.h"

#include "../support/TestiCp1252.h"

#include <QTest>

#include <algorithm>
#include <random>

using namespace puntilinea;

namespace {

// A clamped position that also counts how often it was set.
class ProgressoContato final : public Progresso {
public:
    // Reads go straight to the wrapped ProgressoSemplice; only writes are counted.
    int posizione() const override { return m_semplice.posizione(); }
    void impostaPosizione(int valore) override
    {
        // Counted before delegating, so every call counts once, even a set that the clamp changes
        // or that repeats the current value.
        ++m_impostazioni;
        m_semplice.impostaPosizione(valore);
    }
    int impostazioni() const { return m_impostazioni; }
    // Called between normalization and translation, so impostazioni() then reports the
    // translation's sets alone.
    void azzeraConteggio() { m_impostazioni = 0; }

private:
    ProgressoSemplice m_semplice;
    int m_impostazioni = 0;
};

// motivo must not be empty, since its size divides. Enough copies are made to pass lunghezza, then
// cut: "AB" and 5 give 5/2+1 = 3 copies, "ABABAB", cut to "ABABA".
QByteArray ripetuto(const QByteArray &motivo, int lunghezza)
{
    return motivo.repeated(lunghezza / motivo.size() + 1).left(lunghezza);
}

} // namespace

// Each slot builds a fresh Motore, so no state carries over between rows or slots.
class TestMotore : public QObject {
    Q_OBJECT

private slots:
    void testoInMorse_data();
    void testoInMorse();
    void morseInTesto_data();
    void morseInTesto();
    void notazioniMorse_data();
    void notazioniMorse();
    void letturaDiByteQualsiasi_data();
    void letturaDiByteQualsiasi();
    void progresso_data();
    void progresso();
    void traduzioneSenzaNormalizzazioneLunga();
    void statoCondiviso();
    void andataERitorno();
};

void TestMotore::testoInMorse_data()
{
    QTest::addColumn<QByteArray>("testo");
    QTest::addColumn<QByteArray>("aggiustato");
    QTest::addColumn<QByteArray>("tradotto");

    // Each row holds a name, the typed text, the expected Aggiustato and the expected Morse. The
    // rows expect each run of separators to become one "/", except a single separator at the end,
    // which is dropped. They expect doubled and tripled letters to go single while doubled digits
    // stay. Letters are written with middle dots, digits with full stops.
    const char *righe[][4] = {
        {"one letter", "e", "e", "·"},
        {"two words", "AB C", "AB/C", "·-/ -···// -·-·"},
        {"ends with line break", "AB C\r\n", "AB/C/", "·-/ -···// -·-·/"},
        {"SOS", "SOS", "SOS", "···/ ---/ ···"},
        {"line break between words", "CIAO\r\nMONDO", "CIAO/MONDO",
         "-·-·/ ··/ ·-/ ---// --/ ---/ -·/ -··/ ---"},
        {"accent, double letter and digits", "Caffè 2001", "Cafè/2001",
         "-·-·/ ·-/ ··-·/ ·// ..---/ -----/ -----/ .----"},
        {"triple letter, doubled digit", "AAA 11", "A/11", "·-// .----/ .----"},
        {"case differs", "lL", "lL", "·-··/ ·-··"},
        {"double inside word", "ABBA", "ABA", "·-/ -···/ ·-"},
        {"accent differs", "AÀ", "AÀ", "·-/ ·-"},
        {"one separator at end", "AB.", "AB", "·-/ -···"},
        {"two separators at end", "AB..", "AB/", "·-/ -···/"},
        {"leading spaces", "  AB", "AB", "·-/ -···"},
        {"letter after space kept", "A A", "A/A", "·-// ·-"},
        {"digits never dropped", "2001", "2001", "..---/ -----/ -----/ .----"},
        {"unsupported letters separate", "AßBçCñD", "A/B/C/D",
         "·-// -···// -·-·// -··"},
        {"slash and middle dot separate", "A/B·C", "A/B/C", "·-// -···// -·-·"},
        {"double judged on typed text", "A.AB", "A/AB", "·-// ·-/ -···"},
        {"accented small vowels", "àèìòù", "àèìòù", "·-/ ·/ ··/ ---/ ··-"},
        {"no letter character", "ß", "", ""},
        {"separators only", " .,\r\n", "", ""},
    };
    // All three strings go through cp1252 alike, so inputs and expected values are compared as the
    // same kind of bytes.
    for (const auto &r : righe)
        QTest::newRow(r[0]) << cp1252(r[1]) << cp1252(r[2]) << cp1252(r[3]);
}

void TestMotore::testoInMorse()
{
    QFETCH(QByteArray, testo);
    QFETCH(QByteArray, aggiustato);
    QFETCH(QByteArray, tradotto);

    Motore motore;
    ProgressoSemplice progresso;
    // A stale value is set first. Tradotto is compared only after translating, so the check shows
    // that TraduciInMorse replaces Tradotto rather than appending to it.
    motore.Tradotto = "previous";
    motore.AggiustaTesto(vista(testo), progresso);
    // The recorded length is the input's, taken before normalization: "AB C\r\n" counts 6, not the
    // 5 bytes of "AB/C/".
    QCOMPARE(motore.LunghezzaTesto, testo.size());
    QCOMPARE(comeByte(motore.Aggiustato), aggiustato);
    if (aggiustato.isEmpty())
        return; // nothing to translate: the command stops here
    motore.TraduciInMorse(progresso);
    QCOMPARE(comeByte(motore.Tradotto), tradotto);
    // Inputs this short make no progress steps, so the bar stays at 0; the threshold itself is
    // exercised in progresso().
    QCOMPARE(progresso.posizione(), 0);
}

void TestMotore::morseInTesto_data()
{
    QTest::addColumn<QByteArray>("morse");
    QTest::addColumn<QByteArray>("aggiustato");
    QTest::addColumn<QByteArray>("pannello");
    QTest::addColumn<QByteArray>("tradotto");

    // Each row holds a name, the Morse input, the expected Aggiustato, the text AggiustaMorse
    // returns for the panel and the expected text. The rows expect Aggiustato to use middle dots
    // and one "/" per break. The panel text adds a space after each run of slashes. The
    // translation capitalises only its first letter and turns a token it cannot read into a space.
    const char *righe[][5] = {
        {"full stops and spaces", "... --- ...", "···/---/···", "···/ ---/ ···", "Sos"},
        {"middle dots and spaces", "-·-· ·- -···", "-·-·/·-/-···", "-·-·/ ·-/ -···", "Cab"},
        {"encoder layout", "·-/ -···// -·-·", "·-/-···//-·-·", "·-/ -···// -·-·", "Ab c"},
        {"encoder layout, final slash", "·-/ -···// -·-·/", "·-/-···//-·-·/",
         "·-/ -···// -·-·/ ", "Ab c"},
        {"encoder digits", "..---/ -----/ -----/ .----", "··---/-----/-----/·----",
         "··---/ -----/ -----/ ·----", "2001"},
        {"empty line between", "·-\r\n\r\n-···", "·-///-···", "·-/// -···", "A  b"},
        {"final space", "·- -··· ", "·-/-···/", "·-/ -···/ ", "Ab"},
        {"final word break", "·-//", "·-//", "·-// ", "A "},
        {"final slash", "·-/", "·-/", "·-/ ", "A"},
        {"leading slash", "/·-", "/·-", "/ ·-", " a"},
        {"unknown token", "·-·-·-", "·-·-·-", "·-·-·-", " "},
        {"ignored bytes join signs", "·-x-···", "·--···", "·--···", " "},
        {"only later letters stay small", "··· ---\r\n···", "···/---//···", "···/ ---// ···",
         "So s"},
        {"leading digit stays", "----- ·-", "-----/·-", "-----/ ·-", "0a"},
        // A space or line feed before any sign is a break like any other.
        {"leading space", " ·-", "/·-", "/ ·-", " a"},
        {"leading line break", "\r\n·-", "//·-", "// ·-", "  a"},
        {"leading spaces", "  ·-", "//·-", "// ·-", "  a"},
        {"ignored bytes then space", "x ·-", "/·-", "/ ·-", " a"},
        {"spaces only", "   ", "///", "/// ", "   "},
    };
    for (const auto &r : righe)
        QTest::newRow(r[0]) << cp1252(r[1]) << cp1252(r[2]) << cp1252(r[3]) << cp1252(r[4]);
}

void TestMotore::morseInTesto()
{
    QFETCH(QByteArray, morse);
    QFETCH(QByteArray, aggiustato);
    QFETCH(QByteArray, pannello);
    QFETCH(QByteArray, tradotto);

    Motore motore;
    ProgressoSemplice progresso;
    // AggiustaMorse both returns the panel text and fills Aggiustato, which TraduciInTesto then
    // reads.
    QCOMPARE(comeByte(motore.AggiustaMorse(vista(morse), progresso)), pannello);
    // This is the raw input size: 15 bytes for the "encoder layout" row, whose Aggiustato has 13.
    QCOMPARE(motore.LunghezzaMorse, morse.size());
    QCOMPARE(comeByte(motore.Aggiustato), aggiustato);
    // Called even when Aggiustato holds only slashes, as in "spaces only", which must translate to
    // spaces.
    motore.TraduciInTesto(progresso);
    QCOMPARE(comeByte(motore.Tradotto), tradotto);
    QCOMPARE(progresso.posizione(), 0);
}

void TestMotore::notazioniMorse_data()
{
    QTest::addColumn<QByteArray>("morse");
    QTest::addColumn<QByteArray>("aggiustato");

    // One notation per row. A slash followed by a space counts as one break, CR LF counts as one
    // line break, and a slash then LF counts as two. Bytes that are neither signs nor breaks are
    // dropped, joining the signs around them.
    const char *righe[][3] = {
        {"letter break: space", "·- -···", "·-/-···"},
        {"letter break: slash", "·-/-···", "·-/-···"},
        {"letter break: backslash", "·-\\-···", "·-/-···"},
        {"letter break: slash space", "·-/ -···", "·-/-···"},
        {"full stop and underscore", "._ _...", "·-/-···"},
        {"word break: two spaces", "·-  -···", "·-//-···"},
        {"word break: two slashes", "·-//-···", "·-//-···"},
        {"word break: two slashes space", "·-// -···", "·-//-···"},
        {"word break: spaced slash", "·- / -···", "·-//-···"},
        {"word break: CR LF", "·-\r\n-···", "·-//-···"},
        {"word break: lone LF", "·-\n-···", "·-//-···"},
        {"word break: slash LF", "·-/\n-···", "·-//-···"},
        {"slash then two spaces", "·-/  -···", "·-//-···"},
        {"three spaces", "·-   -···", "·-///-···"},
        {"empty line between", "·-\r\n\r\n-···", "·-///-···"},
        {"letter is no separator", "·-x-···", "·--···"},
        {"tab is no separator", "·-\t-···", "·--···"},
        {"no notation byte", "abc\r", ""},
        {"empty", "", ""},
    };
    for (const auto &r : righe)
        QTest::newRow(r[0]) << cp1252(r[1]) << cp1252(r[2]);
}

void TestMotore::notazioniMorse()
{
    QFETCH(QByteArray, morse);
    QFETCH(QByteArray, aggiustato);

    Motore motore;
    ProgressoSemplice progresso;
    // Only Aggiustato is checked here; the returned panel text is ignored.
    motore.AggiustaMorse(vista(morse), progresso);
    QCOMPARE(comeByte(motore.Aggiustato), aggiustato);
}

void TestMotore::letturaDiByteQualsiasi_data()
{
    // Decoding holds for whatever Aggiustato holds, tokens long or short, far from the
    // start of the text or near it.
    QTest::addColumn<QByteArray>("aggiustato");
    QTest::addColumn<QByteArray>("tradotto");

    // In most rows four "··" tokens come first, so the odd token sits away from the start. Any
    // token the table lacks, whether too long or holding a byte that is not a sign, is expected as
    // a space.
    const char *righe[][3] = {
        {"six signs", "··/··/··/··/·-·-·-", "Iiii "},
        {"five signs", "··/··/··/··/-----", "Iiii0"},
        {"byte that is no sign", "··/··/··/··/·x/··", "Iiii i"},
        {"full stop is no dot", "··/··/··/··/..---", "Iiii "},
        {"letters of a text", "··/··/··/··/AB/·-", "Iiii a"},
        {"eight signs first", "········/·", " e"},
        {"twelve signs", "·-·-·-·-·-·-/-", " t"},
        {"short and unknown", "··--/·", " e"},
    };
    for (const auto &r : righe)
        QTest::newRow(r[0]) << cp1252(r[1]) << cp1252(r[2]);
}

void TestMotore::letturaDiByteQualsiasi()
{
    QFETCH(QByteArray, aggiustato);
    QFETCH(QByteArray, tradotto);

    Motore motore;
    ProgressoSemplice progresso;
    // Aggiustato is written directly, skipping AggiustaMorse, so TraduciInTesto meets bytes that
    // normalization would never leave, such as full stops and letters.
    motore.Aggiustato.assign(aggiustato.constData(), std::size_t(aggiustato.size()));
    motore.TraduciInTesto(progresso);
    QCOMPARE(comeByte(motore.Tradotto), tradotto);
}

void TestMotore::progresso_data()
{
    // true means text to Morse, false means Morse to text; the two int columns are the bar
    // positions expected after each step.
    QTest::addColumn<bool>("versoMorse");
    QTest::addColumn<QByteArray>("sorgente");
    QTest::addColumn<int>("dopoNormalizzazione");
    QTest::addColumn<int>("dopoTraduzione");
    QTest::addColumn<int>("impostazioniTraduzione"); // sets made by the translation

    const QByteArray alterne = "AB";
    // 3000 bytes make no steps at all; one byte more crosses the threshold.
    QTest::newRow("text of 3000 bytes") << true << ripetuto(alterne, 3000) << 0 << 0 << 0;
    // R = 38: 78 steps, then 80 and 78 more steps, held at 100.
    QTest::newRow("3001 distinct neighbours") << true << ripetuto(alterne, 3001) << 78 << 100 << 79;
    // Translation steps follow Aggiustato's length, not the input's. 3001 "A"s normalize to "A",
    // so the translation only moves the bar to its start, 80, in one set.
    QTest::newRow("3001 copies of A") << true << ripetuto("A", 3001) << 78 << 80 << 1;
    // 38.5 rounds to 38, 39.5 to 40.
    QTest::newRow("text of 3080 bytes") << true << ripetuto(alterne, 3080) << 81 << 100 << 82;
    // 3160/80 = 39.5 gives 40, hence 3160/40 = 79 steps.
    QTest::newRow("text of 3160 bytes") << true << ripetuto(alterne, 3160) << 79 << 100 << 80;
    QTest::newRow("text of 4000 bytes") << true << ripetuto(alterne, 4000) << 80 << 100 << 81;
    // "AB  " cut to 4000 bytes normalizes to 1000 copies of "AB/", exactly 3000 bytes. The
    // translation sits at the threshold, so it makes its one set to 80 and no steps.
    QTest::newRow("normalized text of exactly 3000")
        << true << ripetuto("AB  ", 4000) << 80 << 80 << 1;
    QTest::newRow("Morse of 3000 bytes") << false << ripetuto(cp1252("·"), 3000) << 0 << 0 << 0;
    // R = 35: 85 steps; R = 42: 86 steps.
    QTest::newRow("Morse of 3001 bytes") << false << ripetuto(cp1252("·"), 3001) << 85 << 100 << 86;
    // 3612/85 ≈ 42.49, just below a tie, gives 42, and 3612/42 = 86 steps.
    QTest::newRow("Morse of 3612 bytes") << false << ripetuto(cp1252("·"), 3612) << 86 << 100 << 87;
    // Only "·- " is readable and normalizes to "·-/". Normalization still steps over all 3001
    // bytes, while the translation only moves the bar to 85.
    QTest::newRow("Morse of 3001 bytes, short normalization")
        << false << cp1252("·- ") + QByteArray(2998, 'x') << 85 << 85 << 1;
}

void TestMotore::progresso()
{
    QFETCH(bool, versoMorse);
    QFETCH(QByteArray, sorgente);
    QFETCH(int, dopoNormalizzazione);
    QFETCH(int, dopoTraduzione);
    QFETCH(int, impostazioniTraduzione);

    Motore motore;
    ProgressoContato progresso;
    progresso.impostaPosizione(40); // normalization starts from 0 whatever the bar showed
    if (versoMorse)
        motore.AggiustaTesto(vista(sorgente), progresso);
    else
        motore.AggiustaMorse(vista(sorgente), progresso);
    QCOMPARE(progresso.posizione(), dopoNormalizzazione);

    // Cleared so that neither the 40 set above nor the normalization's sets count toward
    // impostazioniTraduzione.
    progresso.azzeraConteggio();
    if (versoMorse)
        motore.TraduciInMorse(progresso);
    else
        motore.TraduciInTesto(progresso);
    QCOMPARE(progresso.posizione(), dopoTraduzione);
    QCOMPARE(progresso.impostazioni(), impostazioniTraduzione);
}

void TestMotore::traduzioneSenzaNormalizzazioneLunga()
{
    // A translation moves a position that is not 0 to its own start, even with nothing
    // to translate, and leaves a 0 alone.
    Motore motore;
    ProgressoSemplice progresso;
    progresso.impostaPosizione(3);
    motore.TraduciInMorse(progresso);
    // 80 is where text-to-Morse translation starts, as in the progresso rows; Morse to text starts
    // at 85.
    QCOMPARE(progresso.posizione(), 80);
    QVERIFY(motore.Tradotto.empty());
    progresso.impostaPosizione(3);
    motore.TraduciInTesto(progresso);
    QCOMPARE(progresso.posizione(), 85);

    // From 0 the bar stays put, even with a short Aggiustato to translate.
    progresso.impostaPosizione(0);
    motore.Aggiustato = "AB";
    motore.TraduciInMorse(progresso);
    QCOMPARE(progresso.posizione(), 0);
}

void TestMotore::statoCondiviso()
{
    Motore motore;
    ProgressoSemplice progresso;
    motore.AggiustaTesto("SOS SOS", progresso);
    motore.TraduciInMorse(progresso);
    // AggiustaMorse replaces Aggiustato but leaves Tradotto from the text-to-Morse run, as the
    // comparisons below show.
    motore.AggiustaMorse("... ---", progresso);
    // Each direction keeps its own length; the strings belong to the last one run.
    QCOMPARE(motore.LunghezzaTesto, 7);
    QCOMPARE(motore.LunghezzaMorse, 7);
    QCOMPARE(comeByte(motore.Aggiustato), cp1252("···/---"));
    QCOMPARE(comeByte(motore.Tradotto), cp1252("···/ ---/ ···// ···/ ---/ ···"));

    motore.Azzera();
    QVERIFY(motore.Aggiustato.empty());
    QVERIFY(motore.Tradotto.empty());
    QCOMPARE(motore.LunghezzaTesto, 0);
    QCOMPARE(motore.LunghezzaMorse, 0);
}

void TestMotore::andataERitorno()
{
    // Text to Morse and back gives the words in small plain letters, doubles single,
    // every run of separators one space, and a capital first letter. The expected text
    // is worked out here from Unicode decomposition, not from the engine's tables.
    const QByteArray lettere = cp1252("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                      "ÀÁÂÃÄÈÉÊËÌÍÎÏÒÓÔÕÖÙÚÛÜàáâãäèéêëìíîïòóôõöùúûü");
    const QByteArray separatori = cp1252(" .,;:!?'\"()-/\t·ßçñÅÿ\r\n");
    // NFD splits an accented letter into its base and a combining mark. The base is kept and made
    // small, so 'É' gives 'e' and 'A' gives 'a'; digits pass unchanged.
    const auto semplice = [](char c) {
        return QString(QChar::fromLatin1(c)).normalized(QString::NormalizationForm_D).at(0).toLower().toLatin1();
    };

    // A fixed seed, so every run draws the same 400 texts.
    std::mt19937 caso(20240611);
    for (int prova = 0; prova < 400; ++prova) {
        QByteArray testo;
        const int lunghezza = int(caso() % 80);
        while (testo.size() < lunghezza) {
            const unsigned scelta = caso() % 10;
            if (scelta < 2 && !testo.isEmpty())
                testo += testo.back(); // doubles are common in real text
            else if (scelta < 7)
                testo += lettere[int(caso() % lettere.size())];
            else
                testo += separatori[int(caso() % separatori.size())];
        }

        QByteArray atteso;
        bool separato = false;
        // Builds the expected text by the stated rule. A separator sets a flag. A letter equal to
        // the raw byte before it is dropped unless it is a digit. A flagged letter gets one space
        // only if something precedes it.
        for (qsizetype i = 0; i < testo.size(); ++i) {
            const char c = testo[i];
            if (!lettere.contains(c)) {
                separato = true;
                continue;
            }
            // The comparison is with the previous raw byte, so "A.A" keeps both A's while "AAA"
            // keeps one.
            if (i > 0 && c == testo[i - 1] && !(c >= '0' && c <= '9'))
                continue;
            if (separato && !atteso.isEmpty())
                atteso += ' ';
            separato = false;
            atteso += semplice(c);
        }
        // semplice already made every letter small and plain, so only an a–z first byte can need
        // raising; a leading digit stays. 32 is the ASCII case distance.
        if (!atteso.isEmpty() && atteso[0] >= 'a' && atteso[0] <= 'z')
            atteso[0] = char(atteso[0] - 32);

        const QByteArray descrizione = "text " + testo.toPercentEncoding();
        Motore motore;
        ProgressoSemplice progresso;
        motore.AggiustaTesto(vista(testo), progresso);
        const std::string aggiustato = motore.Aggiustato;
        QVERIFY2(aggiustato.size() <= std::size_t(testo.size()), descrizione.constData());
        QVERIFY2(aggiustato.find("//") == std::string::npos, descrizione.constData());
        QVERIFY2(aggiustato.empty() || aggiustato.front() != '/', descrizione.constData());
        // An empty normalization means the command stops here, so the model must find no letters
        // either.
        if (aggiustato.empty()) {
            QVERIFY2(atteso.isEmpty(), descrizione.constData());
            continue;
        }

        motore.TraduciInMorse(progresso);
        const std::string morse = motore.Tradotto;
        // front() and back() need Tradotto to be non-empty, which every non-empty Aggiustato must
        // yield.
        QVERIFY2(morse.front() != ' ' && morse.back() != ' ', descrizione.constData());
        // A final "/" in Aggiustato, left by trailing separators, must stay a final "/" in Morse,
        // and only then.
        QCOMPARE(morse.back() == '/', aggiustato.back() == '/');

        // The encoder's layout is the standard one: rebuilding changes only the dots of
        // digits, and adds the space after a final "/".
        std::string standard = morse;
        std::replace(standard.begin(), standard.end(), '.', Punto);
        if (standard.back() == '/')
            standard += ' ';
        // Besides checking the panel text, this refills Aggiustato with the Morse just made, which
        // TraduciInTesto below reads.
        QCOMPARE(comeByte(motore.AggiustaMorse(morse, progresso)), comeByte(standard));
        motore.TraduciInTesto(progresso);
        QVERIFY2(comeByte(motore.Tradotto) == atteso,
                 (descrizione + " gave " + comeByte(motore.Tradotto).toPercentEncoding()
                  + " expected " + atteso.toPercentEncoding()).constData());
    }
}

// Runs the slots without constructing an application object, which these engine tests do not need.
QTEST_APPLESS_MAIN(TestMotore)
#include "tst_motore.moc"
