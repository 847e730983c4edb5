// The engine's fast byte loops against the plain rules, each path in turn, on generated
// inputs whose lengths straddle where the loops change course: one word, one vector, one
// 64-byte block and a few, the progress threshold, and the lengths where the step
// distance rounds a tie.
#include "engine/Motore.h"
#include "engine/Vettori.h"
#include "Regole.h"

#include "../support/TestiCp1252.h"

#include <QScopeGuard>
#include <QTest>

#include <random>
#include <string>

using namespace puntilinea;

namespace {

enum class Genere { Testo, Morse, MorseScritto, Qualsiasi };

// 3080 / 80 = 38.5 is a tie for text; 3612 / 85 ends just below one for Morse.
std::size_t lunghezzaDi(std::mt19937 &caso)
{
    static constexpr std::size_t soglie[] = {8, 16, 32, 64, 128, 200, 3000, 3080, 3612};
    if (caso() % 3 == 0)
        return caso() % 200;
    return soglie[caso() % std::size(soglie)] - 4 + caso() % 9;
}

std::string scegli(std::mt19937 &caso, const QByteArray &tra)
{
    return std::string(1, tra[qsizetype(caso() % std::size_t(tra.size()))]);
}

// Letters, accents and separators, with doubles (of letters, digits and separators
// alike) as common as in real text.
std::string testo(std::mt19937 &caso, std::size_t lunghezza)
{
    static const QByteArray lettere = cp1252("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    static const QByteArray accenti = cp1252("ÀÁÂÃÄÈÉÊËÌÍÎÏÒÓÔÕÖÙÚÛÜàáâãäèéêëìíîïòóôõöùúûü");
    static const QByteArray separatori = cp1252(" .,;:!?'\"()-_/\\\t·ßçñÅÿ\r\n");
    std::string t;
    while (t.size() < lunghezza) {
        const unsigned scelta = caso() % 10;
        if (scelta < 2 && !t.empty())
            t += t.back();
        else if (scelta < 6)
            t += scegli(caso, lettere);
        else if (scelta < 7)
            t += scegli(caso, accenti);
        else
            t += scegli(caso, separatori);
    }
    t.resize(lunghezza);
    return t;
}

// Every notation: full stops and middle dots, dashes and underscores, every break
// (slash, backslash, space, line feed with or without CR), doubled, and now and then a
// byte that is none of these.
std::string morse(std::mt19937 &caso, std::size_t lunghezza)
{
    static const QByteArray segni = cp1252(".·-_");
    static const QByteArray estranei = cp1252("xA3\t\r·è?");
    static const char *const rotture[] = {"/", "\\", " ", "\n", "\r\n", "/ ", "  "};
    std::string m;
    while (m.size() < lunghezza) {
        const unsigned scelta = caso() % 20;
        if (scelta < 2 && !m.empty())
            m += m.back();
        else if (scelta < 12)
            m += scegli(caso, segni);
        else if (scelta < 19)
            m += rotture[caso() % std::size(rotture)];
        else
            m += scegli(caso, estranei);
    }
    m.resize(lunghezza);
    return m;
}

// Morse in the program's own layout, signs, slashes and spaces only, the blocks the fast
// paths take whole; a rare line break or stray byte sends one block to the plain loop.
std::string morseScritto(std::mt19937 &caso, std::size_t lunghezza)
{
    static const QByteArray segni = cp1252("·-.__-··");
    static const char *const rotture[] = {"/ ", "// ", " ", "  ", "/", "\\ ", "/ / "};
    static const QByteArray rari = cp1252("\n\rx\t");
    std::string m;
    while (m.size() < lunghezza) {
        for (unsigned segno = caso() % 7; segno > 0; --segno)
            m += scegli(caso, segni);
        m += rotture[caso() % std::size(rotture)];
        if (caso() % 40 == 0)
            m += scegli(caso, rari);
    }
    m.resize(lunghezza);
    return m;
}

std::string qualsiasi(std::mt19937 &caso, std::size_t lunghezza)
{
    std::string q(lunghezza, '\0');
    for (char &c : q)
        c = static_cast<char>(caso() & 0xFF);
    return q;
}

} // namespace

class TestRegole : public QObject {
    Q_OBJECT

private slots:
    void motoreComeLeRegole_data();
    void motoreComeLeRegole();
};

void TestRegole::motoreComeLeRegole_data()
{
    QTest::addColumn<Genere>("genere");
    QTest::addColumn<unsigned>("primoSeme");
    QTest::addColumn<vettori::Via>("via");

    for (const vettori::Via via : {vettori::Via::Semplice, vettori::Via::Sse2, vettori::Via::Avx2}) {
        QTest::addRow("text, %s", vettori::nome(via)) << Genere::Testo << 1000u << via;
        QTest::addRow("Morse, %s", vettori::nome(via)) << Genere::Morse << 2000u << via;
        QTest::addRow("written Morse, %s", vettori::nome(via)) << Genere::MorseScritto << 4000u << via;
        QTest::addRow("any bytes, %s", vettori::nome(via)) << Genere::Qualsiasi << 3000u << via;
    }
}

void TestRegole::motoreComeLeRegole()
{
    QFETCH(Genere, genere);
    QFETCH(unsigned, primoSeme);
    QFETCH(vettori::Via, via);
    if (!vettori::forza(via))
        QSKIP("this processor cannot run this path");
    const auto ripristina = qScopeGuard([] { vettori::forza(vettori::viaMigliore()); });

    // Each input comes from its own seed, printed on failure: that seed alone gives the
    // input back. One engine serves them all, as in the program.
    Motore motore;
    for (unsigned seme = primoSeme; seme < primoSeme + 1000; ++seme) {
        std::mt19937 caso(seme);
        const std::size_t lunghezza = lunghezzaDi(caso);
        const std::string ingresso = genere == Genere::Testo ? testo(caso, lunghezza)
                                     : genere == Genere::Morse ? morse(caso, lunghezza)
                                     : genere == Genere::MorseScritto ? morseScritto(caso, lunghezza)
                                                               : qualsiasi(caso, lunghezza);
        if (const char *errore = regole::confronta(motore, ingresso)) {
            QByteArray messaggio = QByteArray(errore) + " (" + vettori::nome(via) + " path, seed " + QByteArray::number(seme) + ", "
                                   + QByteArray::number(qulonglong(lunghezza)) + " bytes)";
            if (lunghezza <= 80)
                messaggio += ": " + comeByte(ingresso).toPercentEncoding();
            QFAIL(messaggio.constData());
        }
    }
}

QTEST_APPLESS_MAIN(TestRegole)
#include "tst_regole.moc"
