// The decoder on the program's own sound (exact), on a radio's (within bounds), cut in
// any pieces (the same), and on sound without Morse (nothing).
#include "Canale.h"

#include "engine/Motore.h"
#include "engine/Tabelle.h"
#include "engine/Wav.h"
#include "ricezione/Ricevitore.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>

using namespace puntilinea;
using prova::Mano;
using prova::Scenario;

Q_DECLARE_METATYPE(puntilinea::prova::Scenario)

namespace {

// Every group of a decoder fed the sound at once, then told it has ended.
std::vector<GruppoRicevuto> decodifica(std::span<const float> suono, int campionamento)
{
    Ricevitore r(campionamento);
    r.aggiungi(suono);
    r.concludi();
    return r.prendi();
}

std::string morseDi(const std::vector<GruppoRicevuto> &gruppi)
{
    std::string m;
    for (const GruppoRicevuto &g : gruppi)
        m += g.testo;
    return m;
}

// Where two Morse texts part, with a little of each from there, for a failure's message.
QString divergenza(const std::string &atteso, const std::string &letto)
{
    const auto [a, b] = std::mismatch(atteso.begin(), atteso.end(), letto.begin(), letto.end());
    const auto da = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, a - atteso.begin() - 20));
    const auto pezzo = [da](const std::string &t) {
        const std::string p = da < t.size() ? t.substr(da, 60) : std::string();
        return QString::fromLatin1(p.data(), qsizetype(p.size()));
    };
    return QStringLiteral("they part at byte %1\nsent:  ...%2\nheard: ...%3").arg(a - atteso.begin()).arg(pezzo(atteso), pezzo(letto));
}

// Morse read as "Traduci in Testo" reads it, in small letters.
std::string testoDi(const std::string &morse)
{
    Motore motore;
    ProgressoSemplice p;
    motore.AggiustaMorse(morse, p);
    motore.TraduciInTesto(p);
    std::string t = motore.Tradotto;
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return t;
}

double cer(const std::string &riferimento, const std::string &letto)
{
    std::vector<std::size_t> riga(letto.size() + 1);
    for (std::size_t j = 0; j <= letto.size(); ++j)
        riga[j] = j;
    for (std::size_t i = 1; i <= riferimento.size(); ++i) {
        std::size_t diagonale = riga[0];
        riga[0] = i;
        for (std::size_t j = 1; j <= letto.size(); ++j) {
            const std::size_t sopra = riga[j];
            riga[j] = std::min({riga[j] + 1, riga[j - 1] + 1, diagonale + (riferimento[i - 1] != letto[j - 1])});
            diagonale = sopra;
        }
    }
    return static_cast<double>(riga[letto.size()]) / static_cast<double>(std::max<std::size_t>(1, riferimento.size()));
}

// The seed of a run: PUNTILINEA_SEME to repeat one, else a new one each time.
std::uint64_t seme()
{
    if (const char *s = std::getenv("PUNTILINEA_SEME"))
        return std::strtoull(s, nullptr, 10);
    return QRandomGenerator::system()->generate64();
}

// Every sign of the table once, or the first `quanti`, in words of four.
std::string tuttiISegni(std::size_t quanti = tabelle::segni.size())
{
    std::string m;
    for (std::size_t k = 0; k < std::min(quanti, tabelle::segni.size()); ++k) {
        if (k > 0)
            m += k % 4 == 0 ? "// " : "/ ";
        for (char c : tabelle::segni[k])
            m += c == '.' ? Punto : '-';
    }
    return m;
}

} // namespace

class TestRicevitore : public QObject {
    Q_OBJECT

private slots:
    void laMorseDiProvaEGiaNelLayout()
    {
        // What the decoder is compared with is itself what AggiustaMorse writes.
        const std::string m = tuttiISegni();
        Motore motore;
        ProgressoSemplice p;
        QCOMPARE(motore.AggiustaMorse(m, p), m);
    }

    void ogniSegno_data()
    {
        QTest::addColumn<int>("wpm");
        QTest::addColumn<int>("complessiva");
        QTest::addColumn<int>("campionamento");
        QTest::addColumn<int>("tono");
        QTest::newRow("5 WPM, 8 kHz, 400 Hz") << 5 << 0 << 8000 << 400;
        QTest::newRow("20 WPM, 22.05 kHz, 700 Hz") << 20 << 0 << 22050 << 700;
        QTest::newRow("60 WPM, 48 kHz, 1100 Hz") << 60 << 0 << 48000 << 1100;
        QTest::newRow("Farnsworth 20/8, 11.025 kHz, 600 Hz") << 20 << 8 << 11025 << 600;
    }
    void ogniSegno()
    {
        QFETCH(int, wpm);
        QFETCH(int, complessiva);
        QFETCH(int, campionamento);
        QFETCH(int, tono);
        const std::string m = tuttiISegni();
        Scenario s;
        s.wpm = wpm;
        s.wpmComplessiva = complessiva;
        s.campionamento = campionamento;
        s.frequenza = tono;
        Ricevitore r(campionamento);
        r.aggiungi(prova::Registrazione(m, s));
        r.concludi();
        const std::string letto = morseDi(r.prendi());
        QVERIFY2(letto == m, qPrintable(divergenza(m, letto)));
        const StatoRicezione stato = r.stato();
        QVERIFY(stato.tonoTrovato);
        QVERIFY2(std::abs(stato.frequenza - tono) < 5, qPrintable(QString::number(stato.frequenza)));
        QVERIFY2(std::abs(stato.wpm - wpm) < 0.12 * wpm, qPrintable(QString::number(stato.wpm)));
    }

    // Words of one letter, more word gaps than letter gaps: the long gaps are still the
    // words' and the short ones the letters'.
    void paroleBrevi()
    {
        std::string m;
        for (std::size_t k = 0; k < 60; ++k) {
            if (k > 0)
                m += k % 7 == 3 ? "/ " : "// ";
            for (char c : tabelle::segni[(k * 11) % tabelle::segni.size()])
                m += c == '.' ? Punto : '-';
        }
        Scenario s;
        s.wpm = 33;
        s.campionamento = 11025;
        s.frequenza = 570;
        Ricevitore r(s.campionamento);
        r.aggiungi(prova::Registrazione(m, s));
        r.concludi();
        const std::string letto = morseDi(r.prendi());
        QVERIFY2(letto == m, qPrintable(divergenza(m, letto)));
    }

    // The WAV file the program exports, of random Morse at random settings, decodes back
    // to the same Morse.
    void wavDelProgramma()
    {
        const std::uint64_t base = seme();
        std::mt19937_64 caso(base);
        const int frequenze[] = {8000, 11025, 16000, 22050, 44100, 48000};
        for (int giro = 0; giro < 3; ++giro) {
            ImpostazioniSuono imp;
            imp.wpm = std::uniform_int_distribution<int>(10, 45)(caso);
            imp.frequenza = std::uniform_int_distribution<int>(350, 1100)(caso);
            imp.campionamento = frequenze[std::uniform_int_distribution<int>(0, 5)(caso)];
            imp.volume = std::uniform_real_distribution<double>(0.05, 1.0)(caso);
            const std::string m = prova::MorseACaso(40, caso);

            GeneratoreSuono g(m, imp);
            std::string file;
            QCOMPARE(ScriviWav(g, [&](std::string_view b) {
                         file += b;
                         return true;
                     }),
                     EsitoWav::Scritto);
            std::vector<std::int16_t> campioni((file.size() - byteIntestazioneWav) / 2);
            std::memcpy(campioni.data(), file.data() + byteIntestazioneWav, campioni.size() * 2);

            Ricevitore r(imp.campionamento);
            r.aggiungi(std::span<const std::int16_t>(campioni));
            r.concludi();
            const std::string letto = morseDi(r.prendi());
            QVERIFY2(letto == m, qPrintable(QStringLiteral("seed %1, round %2: %3 WPM, %4 Hz, %5 Hz sampling, volume %6; "
                                                           "PUNTILINEA_SEME=%1 repeats it; ")
                                                .arg(base)
                                                .arg(giro)
                                                .arg(imp.wpm)
                                                .arg(imp.frequenza)
                                                .arg(imp.campionamento)
                                                .arg(imp.volume)
                                            + divergenza(m, letto)));
        }
    }

    // Radio conditions, each with a bound on the character error rate well above what
    // the decoder reaches there, so that only a real fault passes it.
    void radio_data()
    {
        QTest::addColumn<Scenario>("scenario");
        QTest::addColumn<double>("limite");
        const auto con = [](auto f) {
            Scenario s;
            f(s);
            return s;
        };
        QTest::newRow("machine 25 WPM, +10 dB")
            << con([](Scenario &s) { s.wpm = 25; s.s500 = 10; s.frequenza = 750; }) << 0.01;
        QTest::newRow("paddle 20 WPM, +5 dB")
            << con([](Scenario &s) { s.mano = Mano::Paddle; s.s500 = 5; s.frequenza = 500; }) << 0.03;
        QTest::newRow("machine 15 WPM, 0 dB")
            << con([](Scenario &s) { s.wpm = 15; s.s500 = 0; s.frequenza = 650; }) << 0.08;
        QTest::newRow("hand key 18 WPM, 0.1 Hz fading, +28 dB")
            << con([](Scenario &s) { s.mano = Mano::Tasto; s.wpm = 18; s.s500 = 28; s.fading = 0.1; s.frequenza = 600; }) << 0.10;
        // Fast fading is where the decoder is weakest (about 14 % on this short text, 6 %
        // on the benchmark's long ones); the bound catches a collapse, as a fade lost track of.
        QTest::newRow("paddle 22 WPM, 1 Hz fading, +18 dB")
            << con([](Scenario &s) { s.mano = Mano::Paddle; s.wpm = 22; s.s500 = 18; s.fading = 1; s.frequenza = 800; }) << 0.25;
        QTest::newRow("second station 100 Hz up, hum and clicks, +15 dB")
            << con([](Scenario &s) {
                   s.mano = Mano::Paddle; s.wpm = 24; s.s500 = 15; s.secondaStazione = true; s.ronzio = 2; s.click = 1;
                   s.frequenza = 550;
               })
            << 0.03;
        QTest::newRow("speed jump 20 to 30 WPM, +15 dB")
            << con([](Scenario &s) { s.mano = Mano::Salto; s.s500 = 15; s.frequenza = 900; }) << 0.03;
    }
    void radio()
    {
        QFETCH(Scenario, scenario);
        QFETCH(double, limite);
        std::mt19937_64 caso(scenario.seme = 20 + static_cast<std::uint64_t>(scenario.wpm));
        const std::string m = prova::MorseACaso(160, caso);
        const std::string letto = morseDi(decodifica(prova::Registrazione(m, scenario), scenario.campionamento));
        const double errore = cer(testoDi(m), testoDi(letto));
        qInfo("CER %.2f %%", 100 * errore);
        QVERIFY2(errore < limite, qPrintable(QStringLiteral("CER %1 %\nsent:  %2\nheard: %3")
                                                 .arg(100 * errore)
                                                 .arg(QString::fromStdString(testoDi(m)))
                                                 .arg(QString::fromStdString(testoDi(letto)))));
    }

    // Fast fading cuts dashes in two with its nulls; the pieces are heard as one dash
    // again. At 20 WPM and this fixed seed, a decoder that read the pieces as two signs
    // made 9.4 % errors. At 30 WPM the marks deep in a fade are lost unless the floor
    // comes down in a signal that fades fast: with a steady signal's floor and joins
    // the decoder makes 11.0 % errors here, with the lower ones 7.2 %. Dots deeper still,
    // below any threshold, are put back where the timing and the tone's trace say they
    // were: without that, 5.8 % errors on the last row's seed, with it 3.6 %.
    void fadingVeloce_data()
    {
        QTest::addColumn<int>("wpm");
        QTest::addColumn<int>("frequenza");
        QTest::addColumn<int>("semeCaso");
        QTest::addColumn<double>("limite");
        QTest::newRow("20 WPM, dashes cut in two") << 20 << 700 << 60 << 0.087;
        QTest::newRow("30 WPM, marks deep in fades") << 30 << 400 << 60 << 0.09;
        QTest::newRow("30 WPM, dots below the threshold") << 30 << 400 << 73 << 0.048;
    }
    void fadingVeloce()
    {
        QFETCH(int, wpm);
        QFETCH(int, frequenza);
        QFETCH(int, semeCaso);
        QFETCH(double, limite);
        Scenario s;
        s.mano = Mano::Paddle;
        s.wpm = wpm;
        s.s500 = 17.8;
        s.fading = 1;
        s.frequenza = frequenza;
        std::mt19937_64 caso(s.seme = static_cast<std::uint64_t>(semeCaso));
        const std::string m = prova::MorseACaso(500, caso);
        const double errore = cer(testoDi(m), testoDi(morseDi(decodifica(prova::Registrazione(m, s), s.campionamento))));
        qInfo("CER %.2f %%", 100 * errore);
        QVERIFY2(errore < limite, qPrintable(QStringLiteral("CER %1 %").arg(100 * errore)));
    }

    // However the sound is cut, the same groups with the same spans come out; also where
    // fast fading has dots put back from the envelope held in the ring.
    void ogniTaglio_data()
    {
        QTest::addColumn<int>("wpm");
        QTest::addColumn<double>("s500");
        QTest::addColumn<double>("fading");
        QTest::addColumn<int>("gruppi");
        QTest::newRow("noisy, slow fading") << 20 << 6.0 << 0.5 << 30;
        QTest::newRow("fast fading at 30 WPM") << 30 << 17.8 << 1.0 << 150;
    }
    void ogniTaglio()
    {
        QFETCH(int, wpm);
        QFETCH(double, s500);
        QFETCH(double, fading);
        QFETCH(int, gruppi);
        const std::uint64_t base = seme();
        std::mt19937_64 caso(base);
        Scenario s;
        s.mano = Mano::Paddle;
        s.wpm = wpm;
        s.s500 = s500;
        s.fading = fading;
        s.seme = base;
        const std::vector<float> suono = prova::Registrazione(prova::MorseACaso(static_cast<std::size_t>(gruppi), caso), s);
        const std::vector<GruppoRicevuto> intero = decodifica(suono, s.campionamento);
        QVERIFY(!intero.empty());
        for (const std::size_t massimo : {std::size_t{1}, std::size_t{3}, std::size_t{4097}, std::size_t{100000}}) {
            Ricevitore r(s.campionamento);
            std::vector<GruppoRicevuto> aPezzi;
            std::uniform_int_distribution<std::size_t> lunghezza(0, massimo);
            for (std::size_t da = 0; da < suono.size();) {
                const std::size_t n = std::min(lunghezza(caso), suono.size() - da);
                r.aggiungi(std::span<const float>(suono).subspan(da, n));
                da += n;
                for (GruppoRicevuto &g : r.prendi())
                    aPezzi.push_back(std::move(g));
            }
            r.concludi();
            for (GruppoRicevuto &g : r.prendi())
                aPezzi.push_back(std::move(g));
            const auto uguali = [](const GruppoRicevuto &a, const GruppoRicevuto &b) {
                return a.testo == b.testo && a.inizio == b.inizio && a.fine == b.fine;
            };
            QVERIFY2(std::equal(intero.begin(), intero.end(), aPezzi.begin(), aPezzi.end(), uguali),
                     qPrintable(QStringLiteral("pieces of up to %1 samples, seed %2 (PUNTILINEA_SEME repeats it)")
                                    .arg(massimo)
                                    .arg(base)));
        }
    }

    // Each group's span covers its tones, as the generator placed them, to within a
    // fraction of a dot, so that a window can follow what it hears.
    void spanDeiGruppi()
    {
        const std::string m = "-·-·/ --·-// ·-·/ ···-";
        Scenario s;
        s.wpm = 25;
        const std::vector<GruppoRicevuto> gruppi = decodifica(prova::Registrazione(m, s), s.campionamento);
        ImpostazioniSuono imp;
        imp.wpm = s.wpm;
        imp.campionamento = s.campionamento;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> attesi;
        // The tones of each group, by the group's first byte.
        std::vector<std::size_t> inizioGruppo;
        for (const EventoSuono &e : EventiMorse(m, imp)) {
            if (!e.tono)
                continue;
            if (inizioGruppo.empty() || inizioGruppo.back() != e.inizioGruppo) {
                inizioGruppo.push_back(e.inizioGruppo);
                attesi.emplace_back(e.inizio, e.fine);
            }
            attesi.back().second = e.fine;
        }
        QCOMPARE(gruppi.size(), attesi.size());
        const auto ritardo = static_cast<std::int64_t>(s.campionamento / 20); // the silence Registrazione puts first
        const double tolleranza = 0.3 * 1.2 / s.wpm * s.campionamento;
        for (std::size_t k = 0; k < gruppi.size(); ++k) {
            QVERIFY2(std::abs(static_cast<double>(static_cast<std::int64_t>(gruppi[k].inizio) - ritardo
                                                  - static_cast<std::int64_t>(attesi[k].first)))
                         < tolleranza,
                     qPrintable(QStringLiteral("group %1 starts at %2").arg(k).arg(gruppi[k].inizio)));
            QVERIFY2(std::abs(static_cast<double>(static_cast<std::int64_t>(gruppi[k].fine) - ritardo
                                                  - static_cast<std::int64_t>(attesi[k].second)))
                         < tolleranza,
                     qPrintable(QStringLiteral("group %1 ends at %2").arg(k).arg(gruppi[k].fine)));
        }
    }

    void senzaMorse_data()
    {
        QTest::addColumn<Scenario>("scenario");
        QTest::addColumn<double>("secondi");
        Scenario silenzio;
        Scenario rumore;
        rumore.s500 = -10;
        Scenario ronzio;
        ronzio.ronzio = 2;
        ronzio.s500 = 10;
        QTest::newRow("nothing at all") << silenzio << 0.0;
        QTest::newRow("digital silence") << silenzio << 5.0;
        QTest::newRow("white noise") << rumore << 8.0;
        QTest::newRow("mains hum in noise") << ronzio << 8.0;
    }
    void senzaMorse()
    {
        QFETCH(Scenario, scenario);
        QFETCH(double, secondi);
        // Registrazione of an empty Morse is its half second of noise; more of it.
        std::vector<float> suono;
        for (std::uint64_t k = 0; static_cast<double>(suono.size()) < secondi * scenario.campionamento; ++k) {
            scenario.seme = k + 1;
            const std::vector<float> pezzo = prova::Registrazione("", scenario);
            suono.insert(suono.end(), pezzo.begin(), pezzo.end());
        }
        Ricevitore r(scenario.campionamento);
        r.aggiungi(suono);
        r.concludi();
        QCOMPARE(morseDi(r.prendi()), std::string());
        QVERIFY2(!r.stato().tonoTrovato, qPrintable(QStringLiteral("a tone at %1 Hz").arg(r.stato().frequenza)));
        QCOMPARE(r.stato().campioni, suono.size());
    }

    // Below what can be heard the decoder writes (almost) nothing rather than letters of
    // its own: Morse under noise too strong for it, and noise with clicks in it. A tenth
    // of the letters sent is the bound (a few faint ones may be heard right); before the
    // squelch, such sound gave more letters than were sent.
    void sottoLaSoglia_data()
    {
        QTest::addColumn<Scenario>("scenario");
        QTest::addColumn<quint64>("fisso"); // a seed that once let noise through; 0: a new one
        Scenario debole;
        debole.s500 = -12;
        debole.frequenza = 700;
        Scenario piuDebole = debole;
        piuDebole.s500 = -9;
        piuDebole.mano = Mano::Paddle;
        piuDebole.frequenza = 500;
        Scenario click;
        click.s500 = -20; // the tone lost, the clicks not
        click.click = 3;
        click.ronzio = 1;
        QTest::newRow("machine 20 WPM, -12 dB") << debole << quint64{0};
        QTest::newRow("paddle 20 WPM, -9 dB") << piuDebole << quint64{0};
        QTest::newRow("clicks and hum over a lost tone") << click << quint64{0};
        // Short noise peaks, each alone after seconds of silence, barely over the bar.
        QTest::newRow("paddle 20 WPM, -9 dB, lone noise dots") << piuDebole << quint64{8321747719500435942ULL};
    }
    void sottoLaSoglia()
    {
        QFETCH(Scenario, scenario);
        QFETCH(quint64, fisso);
        const std::uint64_t base = fisso != 0 ? fisso : seme();
        std::mt19937_64 caso(base);
        scenario.seme = base;
        const std::string m = prova::MorseACaso(120, caso);
        const std::string letto = testoDi(morseDi(decodifica(prova::Registrazione(m, scenario), scenario.campionamento)));
        const std::size_t lettere = static_cast<std::size_t>(std::count_if(letto.begin(), letto.end(), [](char c) { return c != ' '; }));
        QVERIFY2(lettere <= 12, qPrintable(QStringLiteral("%1 letters written from %2 sent, seed %3 (PUNTILINEA_SEME repeats it): %4")
                                              .arg(lettere)
                                              .arg(120)
                                              .arg(base)
                                              .arg(QString::fromStdString(letto))));
    }

    // A clear sender is learnt from its first letters, so that a microphone shows them
    // within a second of their end, as it shows the later ones; and they are the letters
    // sent.
    void primeLettereSubito_data()
    {
        QTest::addColumn<Scenario>("scenario");
        const auto con = [](Mano mano, int wpm, double s500, int frequenza) {
            Scenario s;
            s.mano = mano;
            s.wpm = wpm;
            s.s500 = s500;
            s.frequenza = frequenza;
            return s;
        };
        QTest::newRow("machine 12 WPM, +10 dB") << con(Mano::Macchina, 12, 10, 700);
        QTest::newRow("machine 20 WPM, +20 dB") << con(Mano::Macchina, 20, 20, 600);
        QTest::newRow("machine 40 WPM, +20 dB") << con(Mano::Macchina, 40, 20, 800);
        QTest::newRow("paddle 25 WPM, +15 dB") << con(Mano::Paddle, 25, 15, 500);
        QTest::newRow("hand 18 WPM, +20 dB") << con(Mano::Tasto, 18, 20, 650);
    }
    void primeLettereSubito()
    {
        QFETCH(Scenario, scenario);
        std::string m = "-.-./ --.-// -.-./ --.-// -../ .// ../ -.-/ ..---/ .-/ -.../ -.-."; // CQ CQ DE IK2ABC
        std::replace(m.begin(), m.end(), '.', Punto);
        const std::vector<float> suono = prova::Registrazione(m, scenario);
        Ricevitore r(scenario.campionamento);
        const std::size_t pezzo = static_cast<std::size_t>(scenario.campionamento / 50);
        std::vector<GruppoRicevuto> gruppi;
        std::vector<double> ritardi;
        for (std::size_t da = 0; da < suono.size(); da += pezzo) {
            const std::size_t n = std::min(pezzo, suono.size() - da);
            r.aggiungi(std::span<const float>(suono).subspan(da, n));
            for (GruppoRicevuto &g : r.prendi()) {
                ritardi.push_back(static_cast<double>(da + n - std::min<std::uint64_t>(g.fine, da + n)) / scenario.campionamento);
                gruppi.push_back(std::move(g));
            }
        }
        r.concludi();
        for (GruppoRicevuto &g : r.prendi())
            gruppi.push_back(std::move(g));
        const std::string letto = morseDi(gruppi);
        QVERIFY2(letto == m, qPrintable(divergenza(m, letto)));
        QVERIFY2(*std::max_element(ritardi.begin(), ritardi.begin() + 3) < 1.0,
                 qPrintable(QStringLiteral("first letters %1 / %2 / %3 s late").arg(ritardi[0]).arg(ritardi[1]).arg(ritardi[2])));
    }

    // Seconds after a clear station's last letter, a dot barely above the noise is the
    // noise's (or another station's keying leaking in) and is left out; one that stands
    // well above it is the station's and is written.
    void soloNelSilenzio_data()
    {
        QTest::addColumn<float>("volume");
        QTest::addColumn<bool>("scritto");
        QTest::newRow("faint: left out") << 0.13f << false;
        QTest::newRow("clear: written") << 0.6f << true;
    }
    void soloNelSilenzio()
    {
        QFETCH(float, volume);
        QFETCH(bool, scritto);
        std::string m = "-.-./ --.-// -../ ./ -.-";
        std::replace(m.begin(), m.end(), '.', Punto);
        Scenario s;
        s.s500 = 15;
        s.seme = 5;
        std::vector<float> suono = prova::Registrazione(m, s);
        for (int pausa = 0; pausa < 3; ++pausa) {
            ++s.seme;
            const std::vector<float> rumore = prova::Registrazione("", s);
            suono.insert(suono.end(), rumore.begin(), rumore.end());
        }
        Scenario pulito = s;
        pulito.s500 = std::numeric_limits<double>::infinity();
        std::vector<float> punto = prova::Registrazione(std::string(1, Punto), pulito);
        ++s.seme;
        const std::vector<float> rumore = prova::Registrazione("", s);
        punto.resize(std::max(punto.size(), rumore.size()));
        for (std::size_t k = 0; k < punto.size(); ++k)
            punto[k] = volume * punto[k] + (k < rumore.size() ? rumore[k] : 0.0f);
        suono.insert(suono.end(), punto.begin(), punto.end());
        const std::string letto = morseDi(decodifica(suono, s.campionamento));
        const std::string atteso = scritto ? m + "// " + Punto : m;
        QVERIFY2(letto == atteso, qPrintable(divergenza(atteso, letto)));
    }

    // A sender who pauses between short calls: the pauses are not taken for the gaps
    // between words, nor the words' for the letters'.
    void pause()
    {
        std::string chiamata = "-.-./ --.-// -../ .";
        std::replace(chiamata.begin(), chiamata.end(), '.', Punto);
        Scenario s;
        s.s500 = 20;
        std::vector<float> suono;
        std::string atteso;
        for (int volta = 0; volta < 10; ++volta) {
            s.seme = 30 + static_cast<std::uint64_t>(volta);
            const std::vector<float> pezzo = prova::Registrazione(chiamata, s);
            suono.insert(suono.end(), pezzo.begin(), pezzo.end());
            const std::vector<float> pausa = prova::Registrazione("", s);
            suono.insert(suono.end(), pausa.begin(), pausa.end());
            atteso += (volta > 0 ? "// " : "") + chiamata;
        }
        const std::string letto = morseDi(decodifica(suono, s.campionamento));
        QVERIFY2(letto == atteso, qPrintable(divergenza(atteso, letto)));
    }

    // A station at 500 Hz, a pause, then one at 800 Hz: both are heard, the second as a
    // new word, each group's span where its station sent it. Beside a new seed each run,
    // seeds that once failed: a faint noise dot joined the letter after it, and was
    // written as a letter of its own; one in a letter gap joined the letters either side,
    // which were mended into two others; one alone in a word gap was written; one before
    // a word's first dash made it another letter of the table, and one before an E an I.
    void nuovaStazione_data()
    {
        QTest::addColumn<std::uint64_t>("fisso"); // 0: a new seed
        QTest::newRow("new seed") << std::uint64_t{0};
        QTest::newRow("noise dot before a word") << std::uint64_t{16432910641357975037ULL};
        QTest::newRow("noise dot between letters") << std::uint64_t{18102392306281817704ULL};
        QTest::newRow("noise dot alone between words") << std::uint64_t{17684331167762859845ULL};
        QTest::newRow("noise dot before a word's dash") << std::uint64_t{15237084336684053308ULL};
        QTest::newRow("noise dot before an E") << std::uint64_t{16867206125827365418ULL};
        QTest::newRow("noise dot after the last letter") << std::uint64_t{5954252112265703501ULL};
    }
    void nuovaStazione()
    {
        QFETCH(std::uint64_t, fisso);
        const std::uint64_t base = fisso != 0 ? fisso : seme();
        std::mt19937_64 caso(base);
        Scenario s;
        s.s500 = 15;
        s.seme = base;
        s.frequenza = 500;
        const std::string prima = prova::MorseACaso(25, caso);
        std::vector<float> suono = prova::Registrazione(prima, s);
        const std::size_t finePrima = suono.size();
        for (std::size_t pezzi = 0; pezzi < 6; ++pezzi) {
            ++s.seme;
            const std::vector<float> pausa = prova::Registrazione("", s);
            suono.insert(suono.end(), pausa.begin(), pausa.end());
        }
        s.frequenza = 800;
        s.wpm = 28;
        ++s.seme;
        const std::string seconda = prova::MorseACaso(25, caso);
        const std::vector<float> dopo = prova::Registrazione(seconda, s);
        const std::size_t inizioSeconda = suono.size();
        suono.insert(suono.end(), dopo.begin(), dopo.end());

        const std::vector<GruppoRicevuto> gruppi = decodifica(suono, s.campionamento);
        const std::string letto = morseDi(gruppi);
        const std::string atteso = prima + "// " + seconda;
        QVERIFY2(letto == atteso, qPrintable(QStringLiteral("seed %1 (PUNTILINEA_SEME repeats it); ").arg(base) + divergenza(atteso, letto)));
        // Every separator ends in a space: the first station's groups are one more.
        const auto gruppiPrima = static_cast<std::size_t>(std::count(prima.begin(), prima.end(), ' ')) + 1;
        QVERIFY(gruppi[gruppiPrima - 1].fine <= finePrima);
        QVERIFY(gruppi[gruppiPrima].inizio >= inizioSeconda);
    }

    void campionamentiAmmessi()
    {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Ricevitore(7999));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Ricevitore(192001));
        QCOMPARE(Ricevitore(8000).campionamento(), 8000);
        QCOMPARE(Ricevitore(192000).campionamento(), 192000);
    }
};

QTEST_GUILESS_MAIN(TestRicevitore)
#include "tst_ricevitore.moc"
