// Tests of the Morse sound: exact durations in samples, the sign groups heard, the same
// reading as Morse to text, the samples' tones and ramps, and the WAV file.
#include "engine/Motore.h"
#include "engine/Suono.h"
#include "engine/Wav.h"

#include "../support/LetturaWav.h"
#include "../support/TestiCp1252.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

using namespace puntilinea;

namespace {

ImpostazioniSuono impostazioni(int wpm, int complessiva, int campionamento = 44100, int frequenza = 600)
{
    ImpostazioniSuono i;
    i.wpm = wpm;
    i.wpmComplessiva = complessiva;
    i.campionamento = campionamento;
    i.frequenza = frequenza;
    return i;
}

// The events as signed lengths: a tone positive, a silence negative.
QList<qint64> forma(const std::vector<EventoSuono> &eventi)
{
    QList<qint64> f;
    for (const EventoSuono &e : eventi)
        f << (e.tono ? 1 : -1) * static_cast<qint64>(e.campioni());
    return f;
}

std::vector<std::int16_t> tuttiICampioni(GeneratoreSuono &g)
{
    std::vector<std::int16_t> c(g.campioniTotali() + 16);
    c.resize(g.genera(c.data(), c.size()));
    return c;
}

} // namespace

class TestSuono : public QObject {
    Q_OBJECT

private slots:
    void durate_data();
    void durate();
    void parisConParola_data();
    void parisConParola();
    void gruppi_data();
    void gruppi();
    void comeTraduciInTesto();
    void avanzaFino();
    void generaAPezzi();
    void tonoTraMezzeAmpiezze_data();
    void tonoTraMezzeAmpiezze();
    void senzaScatti_data();
    void senzaScatti();
    void wav_data();
    void wav();
    void limiteWav_data();
    void limiteWav();
    void wavTroppoGrandeNonScriveNulla();
    void wavFermaAlPrimoErrore();
};

void TestSuono::durate_data()
{
    QTest::addColumn<QByteArray>("morse");
    QTest::addColumn<int>("wpm");
    QTest::addColumn<int>("complessiva");
    QTest::addColumn<QList<qint64>>("attesi");

    // At 20 WPM a unit is 0.06 s, 2646 samples; at 5 WPM 10584; at 60 WPM 882; at 18 WPM 2940.
    QTest::newRow("dot, 20 WPM") << QByteArray(".") << 20 << 20 << QList<qint64>{2646};
    QTest::newRow("dash, 20 WPM") << QByteArray("-") << 20 << 20 << QList<qint64>{7938};
    QTest::newRow("dot, 5 WPM") << QByteArray(".") << 5 << 5 << QList<qint64>{10584};
    QTest::newRow("dash, 60 WPM") << QByteArray("-") << 60 << 60 << QList<qint64>{2646};
    QTest::newRow("letter A") << QByteArray(".-") << 20 << 20 << QList<qint64>{2646, -2646, 7938};
    QTest::newRow("letter gap") << QByteArray(". -") << 20 << 20 << QList<qint64>{2646, -7938, 7938};
    QTest::newRow("word gap") << QByteArray(".  -") << 20 << 20 << QList<qint64>{2646, -18522, 7938};
    QTest::newRow("two word breaks") << QByteArray(". / / -") << 20 << 20 << QList<qint64>{2646, -37044, 7938};

    // Farnsworth: the gaps between letters and words are 3·ta/19 and 7·ta/19, not whole
    // samples; each boundary is rounded once, so lengths are off by less than one.
    QTest::newRow("Farnsworth 18/5, letter gap") << QByteArray(". -") << 18 << 5 << QList<qint64>{2940, -69167, 8820};
    QTest::newRow("Farnsworth 18/5, word gap") << QByteArray(".  -") << 18 << 5 << QList<qint64>{2940, -161391, 8820};
    QTest::newRow("Farnsworth 18/5, leading word break") << QByteArray("/.") << 18 << 5 << QList<qint64>{-161391, 2940};
    QTest::newRow("Farnsworth 20/10, letter gap") << QByteArray(". -") << 20 << 10 << QList<qint64>{2646, -28827, 7938};
    QTest::newRow("Farnsworth 20/10, word gap") << QByteArray(".  -") << 20 << 10 << QList<qint64>{2646, -67264, 7938};
    QTest::newRow("no overall speed is the character speed")
        << QByteArray(". -") << 5 << 0 << QList<qint64>{10584, -31752, 31752};
    QTest::newRow("overall speed above character speed counts as equal")
        << QByteArray(". -") << 20 << 40 << QList<qint64>{2646, -7938, 7938};

    // Notations: all read as "Traduci in Testo..." reads them.
    const QList<qint64> a{2646, -2646, 7938};
    QTest::newRow("middle dot and underscore") << QByteArray("\xB7_") << 20 << 20 << a;
    QTest::newRow("letters between signs skipped") << QByteArray("x\xB7y-z") << 20 << 20 << a;
    QTest::newRow("carriage return skipped") << QByteArray(".\r-") << 20 << 20 << a;
    const QList<qint64> aLetteraT{2646, -7938, 7938};
    QTest::newRow("slash is a letter break") << QByteArray("./-") << 20 << 20 << aLetteraT;
    QTest::newRow("backslash is a letter break") << QByteArray(".\\-") << 20 << 20 << aLetteraT;
    QTest::newRow("slash with a space after it") << QByteArray("./ -") << 20 << 20 << aLetteraT;
    const QList<qint64> aParolaT{2646, -18522, 7938};
    QTest::newRow("line feed is a word break") << QByteArray(".\n-") << 20 << 20 << aParolaT;
    QTest::newRow("CR LF is a word break") << QByteArray(".\r\n-") << 20 << 20 << aParolaT;
    QTest::newRow("spaced slash is a word break") << QByteArray(". / -") << 20 << 20 << aParolaT;
    QTest::newRow("double slash is a word break") << QByteArray(".//-") << 20 << 20 << aParolaT;

    // Ends, unknown groups and nothing to play.
    QTest::newRow("trailing word break kept") << QByteArray(".-//") << 20 << 20 << QList<qint64>{2646, -2646, 7938, -18522};
    QTest::newRow("trailing letter break dropped") << QByteArray(".-/ ") << 20 << 20 << a;
    QTest::newRow("leading word break") << QByteArray("/.") << 20 << 20 << QList<qint64>{-18522, 2646};
    QTest::newRow("unknown group of six dots")
        << QByteArray("......") << 20 << 20
        << QList<qint64>{2646, -2646, 2646, -2646, 2646, -2646, 2646, -2646, 2646, -2646, 2646};
    QTest::newRow("unknown group of three signs") << QByteArray("-.-.-.") << 60 << 60
        << QList<qint64>{2646, -882, 882, -882, 2646, -882, 882, -882, 2646, -882, 882};
    QTest::newRow("empty") << QByteArray() << 20 << 20 << QList<qint64>{};
    QTest::newRow("letters only") << QByteArray("abc\r") << 20 << 20 << QList<qint64>{};
}

void TestSuono::durate()
{
    QFETCH(QByteArray, morse);
    QFETCH(int, wpm);
    QFETCH(int, complessiva);
    QFETCH(QList<qint64>, attesi);

    const std::vector<EventoSuono> eventi = EventiMorse(vista(morse), impostazioni(wpm, complessiva));
    QCOMPARE(forma(eventi), attesi);
    // Laid end to end, from sample 0.
    std::uint64_t fine = 0;
    for (const EventoSuono &e : eventi) {
        QCOMPARE(e.inizio, fine);
        fine = e.fine;
    }
    QCOMPARE(DurataMorse(vista(morse), impostazioni(wpm, complessiva)), fine);
}

void TestSuono::parisConParola_data()
{
    QTest::addColumn<int>("wpm");
    QTest::addColumn<int>("complessiva");
    QTest::addColumn<qint64>("campioni");
    // "PARIS" and a word gap is one word: 60/F seconds, whatever the character speed.
    QTest::newRow("5 WPM") << 5 << 5 << qint64(12 * 44100);
    QTest::newRow("20 WPM") << 20 << 20 << qint64(3 * 44100);
    QTest::newRow("60 WPM") << 60 << 60 << qint64(44100);
    QTest::newRow("Farnsworth 18/5") << 18 << 5 << qint64(12 * 44100);
    QTest::newRow("Farnsworth 20/10") << 20 << 10 << qint64(6 * 44100);
    QTest::newRow("Farnsworth 13/7") << 13 << 7 << qint64(378000); // 60/7 s
}

void TestSuono::parisConParola()
{
    QFETCH(int, wpm);
    QFETCH(int, complessiva);
    QFETCH(qint64, campioni);
    // As the text pane's translation writes it, and as typed by hand.
    for (const QByteArray &morse : {QByteArray("\xB7--\xB7/ \xB7-/ \xB7-\xB7/ \xB7\xB7/ \xB7\xB7\xB7//"),
                                   QByteArray(".--. .- .-. .. ...  ")}) {
        QCOMPARE(qint64(DurataMorse(vista(morse), impostazioni(wpm, complessiva))), campioni);
        // The sound ends in silence, so the generator adds no fade-out after it.
        GeneratoreSuono g(vista(morse), impostazioni(wpm, complessiva));
        QCOMPARE(qint64(g.campioniTotali()), campioni);
    }
}

void TestSuono::gruppi_data()
{
    QTest::addColumn<QByteArray>("morse");
    QTest::addColumn<QList<int>>("gruppi"); // start and end of each group in turn

    QTest::newRow("two letters") << QByteArray(".- -...") << QList<int>{0, 2, 3, 7};
    QTest::newRow("from first sign to last") << QByteArray("x.x-x y-") << QList<int>{1, 4, 7, 8};
    QTest::newRow("unknown group") << QByteArray("...... -") << QList<int>{0, 6, 7, 8};
    QTest::newRow("word breaks and line ends") << QByteArray("\r\n-\r\n\r\n.") << QList<int>{2, 3, 7, 8};
    QTest::newRow("middle dots") << QByteArray("\xB7\xB7/\xB7") << QList<int>{0, 2, 3, 4};
}

void TestSuono::gruppi()
{
    QFETCH(QByteArray, morse);
    QFETCH(QList<int>, gruppi);

    QList<int> visti;
    for (const EventoSuono &e : EventiMorse(vista(morse), {})) {
        if (e.tono) {
            if (visti.isEmpty() || visti.last() != int(e.fineGruppo) || visti.at(visti.size() - 2) != int(e.inizioGruppo))
                visti << int(e.inizioGruppo) << int(e.fineGruppo);
        } else if (e.campioni() > 2646) { // between groups: no group is heard
            QCOMPARE(e.inizioGruppo, e.fineGruppo);
        } else { // the gap within a group belongs to it
            QCOMPARE(int(e.inizioGruppo), visti.at(visti.size() - 2));
            QCOMPARE(int(e.fineGruppo), visti.last());
        }
    }
    QCOMPARE(visti, gruppi);
}

// Random Morse-like texts: the groups and word breaks heard are the tokens the engine
// reads from them, each group's bytes normalize to its own signs, and there are as many
// characters in the translation as groups and word breaks.
void TestSuono::comeTraduciInTesto()
{
    const QByteArray alfabeto("..\xB7--_ //\\\n\rx");
    std::mt19937 caso(12);
    std::uniform_int_distribution<int> lunghezza(0, 40);
    std::uniform_int_distribution<int> byte(0, int(alfabeto.size()) - 1);
    Motore motore;
    ProgressoSemplice progresso;
    for (int prova = 0; prova < 2000; ++prova) {
        QByteArray morse;
        for (int n = lunghezza(caso); n > 0; --n)
            morse += alfabeto.at(byte(caso));

        // Heard: at 20 WPM every length is a whole number of 2646-sample units.
        QList<QByteArray> sentiti;
        bool nelGruppo = false;
        for (const EventoSuono &e : EventiMorse(vista(morse), {})) {
            const std::uint64_t unita = e.campioni() / 2646;
            QCOMPARE(e.campioni() % 2646, std::uint64_t{0});
            if (e.tono) {
                if (!nelGruppo) {
                    motore.AggiustaMorse(vista(morse).substr(e.inizioGruppo, e.fineGruppo - e.inizioGruppo), progresso);
                    sentiti << QByteArray();
                    nelGruppo = true;
                    QVERIFY(motore.Aggiustato.find('/') == std::string::npos);
                    QCOMPARE(motore.Aggiustato.size(), std::size_t(std::count_if(
                        morse.begin() + e.inizioGruppo, morse.begin() + e.fineGruppo,
                        [](char c) { return c != 'x' && c != '\r'; })));
                }
                sentiti.last() += unita == 1 ? '\xB7' : '-';
            } else if (unita != 1) {
                QVERIFY(unita == 3 || unita % 7 == 0);
                for (std::uint64_t k = 0; k < unita / 7; ++k)
                    sentiti << QByteArray();
                nelGruppo = false;
            }
        }

        motore.AggiustaMorse(vista(morse), progresso);
        QList<QByteArray> letti = QByteArray::fromStdString(motore.Aggiustato).split('/');
        if (letti.last().isEmpty()) // nothing after the last "/": no token there
            letti.removeLast();
        QVERIFY2(sentiti == letti, morse.toPercentEncoding().constData());
        motore.TraduciInTesto(progresso);
        QCOMPARE(qsizetype(motore.Tradotto.size()), sentiti.size());
    }
}

void TestSuono::avanzaFino()
{
    const QByteArray morse(".- -");
    const TempiMorse tempi({});
    LettoreMorse lettore(vista(morse), tempi);
    // dot [0, 2646), gap, dash [5292, 13230), letter gap [13230, 21168), dash [21168, 29106)
    const struct { std::uint64_t campione; bool tono; std::size_t inizioGruppo; } passi[] = {
        {0, true, 0}, {2645, true, 0}, {2646, false, 0}, {13229, true, 0},
        {13230, false, 3}, {21168, true, 3}, {21168, true, 3}, {29105, true, 3},
    };
    for (const auto &p : passi) {
        const EventoSuono *e = lettore.avanzaFino(p.campione);
        QVERIFY(e);
        QVERIFY(e->inizio <= p.campione && p.campione < e->fine);
        QCOMPARE(e->tono, p.tono);
        QCOMPARE(e->inizioGruppo, p.inizioGruppo);
    }
    QVERIFY(!lettore.avanzaFino(29106));
}

void TestSuono::generaAPezzi()
{
    const QByteArray morse("-.-. --.-  \xB7\xB7\xB7 -");
    const ImpostazioniSuono i = impostazioni(35, 20);
    GeneratoreSuono intero(vista(morse), i);
    const std::vector<std::int16_t> atteso = tuttiICampioni(intero);
    QCOMPARE(atteso.size(), intero.campioniTotali());
    QVERIFY(intero.finito());
    std::int16_t altro = 0;
    QCOMPARE(intero.genera(&altro, 1), std::size_t(0));

    // Pieces of every size, down to one sample, give the same samples.
    for (const std::size_t pezzo : {std::size_t(1), std::size_t(7), std::size_t(441), std::size_t(4096)}) {
        GeneratoreSuono g(vista(morse), i);
        std::vector<std::int16_t> insieme;
        std::vector<std::int16_t> buffer(pezzo);
        while (const std::size_t n = g.genera(buffer.data(), pezzo)) {
            QVERIFY(n == pezzo || g.finito());
            insieme.insert(insieme.end(), buffer.begin(), buffer.begin() + std::ptrdiff_t(n));
            QCOMPARE(g.posizione(), insieme.size());
        }
        QVERIFY2(insieme == atteso, qPrintable(QString("pieces of %1").arg(pezzo)));
    }

    // Silent outside each tone and its fade-out; the last tone fades out in the extra ramp.
    const std::uint64_t r = intero.tempi().campioniRampa();
    std::vector<bool> sonoro(atteso.size());
    for (const EventoSuono &e : EventiMorse(vista(morse), i))
        if (e.tono)
            std::fill(sonoro.begin() + std::ptrdiff_t(e.inizio), sonoro.begin() + std::ptrdiff_t(e.fine + r), true);
    QCOMPARE(atteso.size(), DurataMorse(vista(morse), i) + r);
    for (std::size_t k = 0; k < atteso.size(); ++k)
        if (!sonoro[k])
            QCOMPARE(atteso[k], std::int16_t(0));
}

void TestSuono::tonoTraMezzeAmpiezze_data()
{
    QTest::addColumn<int>("wpm");
    QTest::addColumn<int>("complessiva");
    QTest::addColumn<int>("campionamento");
    // A tone at an eighth of the sample rate: samples two apart are a quarter turn
    // apart, so x[k]² + x[k+2]² is the envelope's square around k + 1.
    QTest::newRow("20 WPM, 48 kHz") << 20 << 20 << 48000;
    QTest::newRow("60 WPM, 48 kHz") << 60 << 60 << 48000;
    QTest::newRow("45 WPM, 48 kHz") << 45 << 45 << 48000;
    QTest::newRow("5 WPM, 8 kHz") << 5 << 5 << 8000;
    QTest::newRow("Farnsworth 18/5, 48 kHz") << 18 << 5 << 48000;
    QTest::newRow("30 WPM, 8 kHz") << 30 << 30 << 8000;
}

void TestSuono::tonoTraMezzeAmpiezze()
{
    QFETCH(int, wpm);
    QFETCH(int, complessiva);
    QFETCH(int, campionamento);

    const QByteArray morse("-.-.. -\n.");
    const ImpostazioniSuono i = impostazioni(wpm, complessiva, campionamento, campionamento / 8);
    GeneratoreSuono g(vista(morse), i);
    const std::vector<std::int16_t> x = tuttiICampioni(g);
    auto ampiezza = [&](std::size_t k) {
        const double a = x[k], b = k + 2 < x.size() ? x[k + 2] : 0.0;
        return std::sqrt(a * a + b * b) / 32767.0;
    };

    int toni = 0;
    for (const EventoSuono &e : EventiMorse(vista(morse), i)) {
        if (!e.tono)
            continue;
        ++toni;
        // Each crossing of half amplitude, placed between the two samples around it.
        auto attraversa = [&](std::size_t k) {
            const double prima = ampiezza(k - 1), dopo = ampiezza(k);
            return double(k - 1) + (0.5 - prima) / (dopo - prima);
        };
        std::size_t k = e.inizio + 1;
        while (ampiezza(k) < 0.5)
            ++k;
        const double su = attraversa(k);
        double massima = 0;
        for (; k < e.fine; ++k)
            massima = std::max(massima, ampiezza(k));
        while (ampiezza(k) >= 0.5)
            ++k;
        const double misurata = attraversa(k) - su;
        QVERIFY2(std::abs(misurata - double(e.campioni())) <= 1.0,
                 qPrintable(QString("tone %1: %2 samples, expected %3").arg(toni).arg(misurata).arg(e.campioni())));
        QVERIFY(massima > 0.99);
    }
    QCOMPARE(toni, 7);
}

void TestSuono::senzaScatti_data()
{
    QTest::addColumn<int>("wpm");
    QTest::addColumn<int>("frequenza");
    QTest::newRow("20 WPM, 600 Hz") << 20 << 600;
    QTest::newRow("60 WPM, 1200 Hz") << 60 << 1200;
    QTest::newRow("5 WPM, 300 Hz") << 5 << 300;
}

void TestSuono::senzaScatti()
{
    QFETCH(int, wpm);
    QFETCH(int, frequenza);
    // Starts and ends on a tone: the sound's own edges are where a click would be easiest.
    const QByteArray morse(".-..  -");
    GeneratoreSuono g(vista(morse), impostazioni(wpm, wpm, 44100, frequenza));
    const std::vector<std::int16_t> x = tuttiICampioni(g);
    // A full sine changes by at most A·ω a sample; the ramps add A·π/(2R), rounding 1.
    const double omega = 2 * std::numbers::pi * frequenza / 44100;
    const double limite = 32767 * (omega + std::numbers::pi / (2 * g.tempi().campioniRampa())) + 1;
    QCOMPARE(x.front(), std::int16_t(0));
    QVERIFY(std::abs(x.back()) < 32767 * 0.01);
    int salto = 0;
    for (std::size_t k = 1; k < x.size(); ++k)
        salto = std::max(salto, std::abs(int(x[k]) - int(x[k - 1])));
    QVERIFY2(salto <= limite, qPrintable(QString("step %1 > %2").arg(salto).arg(limite)));
    QVERIFY(salto > 32767 * omega * 0.9); // and the tones do reach full amplitude
}

void TestSuono::wav_data()
{
    QTest::addColumn<int>("frequenza");
    QTest::addColumn<double>("volume");
    QTest::newRow("600 Hz") << 600 << 1.0;
    QTest::newRow("300 Hz, half volume") << 300 << 0.5;
    QTest::newRow("1200 Hz") << 1200 << 0.8;
}

// Decodes the file as a player would, from its bytes.
void TestSuono::wav()
{
    QFETCH(int, frequenza);
    QFETCH(double, volume);

    // One dash at 5 WPM (0.72 s) and a word gap after it (1.68 s): 2.4 s.
    const QByteArray morse("-//");
    ImpostazioniSuono i = impostazioni(5, 5, 44100, frequenza);
    i.volume = volume;
    GeneratoreSuono g(vista(morse), i);
    std::string file;
    QCOMPARE(ScriviWav(g, [&](std::string_view b) { file.append(b); return true; }), EsitoWav::Scritto);

    const std::uint64_t campioni = 105840;
    QCOMPARE(file.size(), DimensioneWav(campioni));
    const WavLetto wav = leggiWav(QByteArrayView(file.data(), qsizetype(file.size())));
    QVERIFY2(wav.errore.isEmpty(), qPrintable(wav.errore));
    QCOMPARE(wav.campionamento, 44100);
    QCOMPARE(wav.campioni.size(), std::size_t(campioni));

    const std::vector<int> x(wav.campioni.begin(), wav.campioni.end());
    // The tone's frequency from its rising zero crossings, and its peak from the volume.
    const std::size_t dash = 3 * 10584;
    std::vector<double> salite;
    int picco = 0;
    for (std::size_t k = 1; k < dash; ++k) {
        if (x[k - 1] < 0 && x[k] >= 0) // crossing placed between the two samples
            salite.push_back(double(k - 1) + double(-x[k - 1]) / double(x[k] - x[k - 1]));
        picco = std::max(picco, std::abs(x[k]));
    }
    QVERIFY(salite.size() > 100);
    const double misurata = double(salite.size() - 1) * 44100 / (salite.back() - salite.front());
    QVERIFY2(std::abs(misurata - frequenza) < 0.05, qPrintable(QString::number(misurata)));
    QVERIFY(picco <= 32767 * volume + 1 && picco >= 32767 * volume * 0.99);
    // Silence after the fade-out.
    const std::size_t r = g.tempi().campioniRampa();
    QVERIFY(std::all_of(x.begin() + std::ptrdiff_t(dash + r), x.end(), [](int v) { return v == 0; }));
}

void TestSuono::limiteWav_data()
{
    QTest::addColumn<qulonglong>("campioni");
    QTest::addColumn<qulonglong>("byte");
    QTest::addColumn<bool>("ammesso");
    QTest::newRow("empty sound") << 0ull << 44ull << true;
    QTest::newRow("one second") << 44100ull << 88244ull << true;
    QTest::newRow("largest: RIFF size 0xFFFFFFFF less one") << 2147483629ull << 4294967302ull << true;
    QTest::newRow("one sample more") << 2147483630ull << 4294967304ull << false;
    QTest::newRow("far beyond 32 bits") << 0x100000000ull << 8589934636ull << false;
}

void TestSuono::limiteWav()
{
    QFETCH(qulonglong, campioni);
    QFETCH(qulonglong, byte);
    QFETCH(bool, ammesso);
    QCOMPARE(qulonglong(DimensioneWav(campioni)), byte);
    QCOMPARE(WavEntroIlLimite(campioni), ammesso);
    QCOMPARE(IntestazioneWav(campioni, 44100).has_value(), ammesso);
}

void TestSuono::wavTroppoGrandeNonScriveNulla()
{
    // 30000 line ends at 5 WPM: over 30000 word gaps of 1.68 s, about 14 hours.
    const QByteArray morse = "." + QByteArray(30000, '\n');
    GeneratoreSuono g(vista(morse), impostazioni(5, 5));
    QVERIFY(!WavEntroIlLimite(g.campioniTotali()));
    int chiamate = 0;
    QCOMPARE(ScriviWav(g, [&](std::string_view) { ++chiamate; return true; }), EsitoWav::TroppoGrande);
    QCOMPARE(chiamate, 0);
    QCOMPARE(g.posizione(), std::uint64_t{0});
}

void TestSuono::wavFermaAlPrimoErrore()
{
    const QByteArray morse = QByteArray("-.-. ").repeated(50);
    GeneratoreSuono g(vista(morse), {});
    int chiamate = 0;
    QCOMPARE(ScriviWav(g, [&](std::string_view) { return ++chiamate < 2; }), EsitoWav::ErroreScrittura);
    QCOMPARE(chiamate, 2); // the header, then the first piece of samples
}

QTEST_APPLESS_MAIN(TestSuono)
#include "tst_suono.moc"
