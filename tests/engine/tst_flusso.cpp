// Tests of the streaming translators: for every way of cutting an input into pieces,
// the pieces' outputs joined are what Motore gives for the whole file, in Windows-1252
// or in UTF-8, and one character at most waits for the end of the input.
#include "engine/Flusso.h"
#include "engine/Motore.h"
#include "engine/TestoPannello.h"

#include "../support/TestiCp1252.h"

#include <QTest>

#include <memory>
#include <random>
#include <type_traits>
#include <vector>

using namespace puntilinea;

namespace {

// The counts behind "-v" hold any input size, 2 GiB and more.
static_assert(std::is_same_v<decltype(std::declval<Flusso>().letti()), std::uint64_t>);
static_assert(std::is_same_v<decltype(std::declval<Flusso>().scritti()), std::uint64_t>);

enum Genere { versoMorse, versoTesto, versoAggiusta };
constexpr Genere versi[] = {versoMorse, versoTesto, versoAggiusta};
const char *const nomiVersi[] = {"morse", "testo", "aggiusta"};

constexpr Codifica codifiche[] = {Codifica::Windows1252, Codifica::Utf8};

std::unique_ptr<Flusso> nuovoFlusso(Genere verso, Codifica codifica)
{
    switch (verso) {
    case versoMorse:
        return std::make_unique<FlussoMorse>(codifica);
    case versoTesto:
        return std::make_unique<FlussoTesto>(codifica);
    case versoAggiusta:
        break;
    }
    return std::make_unique<FlussoAggiusta>(codifica);
}

// The whole file through Motore, as the window's commands run it.
QByteArray intero(Genere verso, const QByteArray &file)
{
    const std::string testo = TestoDaFile(vista(file));
    Motore motore;
    ProgressoSemplice progresso;
    switch (verso) {
    case versoMorse:
        motore.AggiustaTesto(testo, progresso);
        if (motore.Aggiustato.empty())
            return {};
        motore.TraduciInMorse(progresso);
        return comeByte(motore.Tradotto);
    case versoTesto:
        motore.AggiustaMorse(testo, progresso);
        if (motore.Aggiustato.empty())
            return {};
        motore.TraduciInTesto(progresso);
        return comeByte(motore.Tradotto);
    case versoAggiusta:
        break;
    }
    return comeByte(motore.AggiustaMorse(testo, progresso));
}

// The file cut before each position in `tagli` (ascending, repeats give empty pieces),
// checked against the whole translation, written in either encoding; empty when they
// agree, else what went wrong.
QByteArray confronta(Genere verso, Codifica codifica, const QByteArray &file, const std::vector<qsizetype> &tagli)
{
    const std::unique_ptr<Flusso> flusso = nuovoFlusso(verso, codifica);
    QByteArray uscita;
    qsizetype inizio = 0;
    for (qsizetype k = 0; k <= qsizetype(tagli.size()); ++k) {
        const qsizetype fine = k < qsizetype(tagli.size()) ? tagli[std::size_t(k)] : file.size();
        const std::string_view pezzo = flusso->traduci(vista(file.mid(inizio, fine - inizio)));
        uscita.append(pezzo.data(), qsizetype(pezzo.size()));
        inizio = fine;
    }
    const std::string_view finale = flusso->concludi();
    uscita.append(finale.data(), qsizetype(finale.size()));

    QByteArray dove = "; " + QByteArray(nomiVersi[verso]) + (codifica == Codifica::Utf8 ? " in UTF-8" : "")
                      + " of " + file.toPercentEncoding() + " cut at";
    for (const qsizetype t : tagli)
        dove += ' ' + QByteArray::number(t);
    // Every character the engine writes is in Latin-1, where Windows-1252 agrees.
    const QByteArray caratteri = intero(verso, file);
    const QByteArray atteso = codifica == Codifica::Utf8 ? QString::fromLatin1(caratteri).toUtf8() : caratteri;
    if (uscita != atteso)
        return "gave " + uscita.toPercentEncoding() + " expected " + atteso.toPercentEncoding() + dove;
    if (finale.size() > 2) // one character
        return "held " + QByteArray::number(qsizetype(finale.size())) + " bytes to the end" + dove;
    if (flusso->letti() != TestoDaFile(vista(file)).size() || flusso->scritti() != std::uint64_t(caratteri.size()))
        return "counted " + QByteArray::number(flusso->letti()) + " in " + QByteArray::number(flusso->scritti()) + dove;
    return {};
}

} // namespace

class TestFlusso : public QObject {
    Q_OBJECT

private slots:
    void ogniTaglio_data();
    void ogniTaglio();
    void tagliACaso();
};

void TestFlusso::ogniTaglio_data()
{
    QTest::addColumn<QByteArray>("file");

    // Each input is run through all three translators, text and Morse alike: the rules
    // hold for any bytes, and a boundary must not matter to any of them.
    const char *righe[][2] = {
        {"empty", ""},
        {"words and a line break", "AB C\r\n"},
        {"doubled letter", "ABBA"},
        {"tripled letter, doubled digits", "AAA 11"},
        {"one separator at end", "AB."},
        {"two separators at end", "AB.."},
        {"separator between letters", "A.B"},
        {"double judged on typed text", "A.AB"},
        {"leading separators", "  .AB"},
        {"accents and digits", "Caffè 2001"},
        {"lone CR, lone LF, pairs", "A\rB\nC\r\nD\n\rE\r\r\nF"},
        {"CR at end", "AB\r"},
        {"separators only", " .,\r\n"},
        {"Morse with spaces", "... --- ..."},
        {"encoder layout", "·-/ -···// -·-·/"},
        {"two spaces", "·-  -···"},
        {"spaced slash", "·- / -···"},
        {"slash then two spaces", "·-/  -···"},
        {"three spaces then space at end", "·-   -··· "},
        {"CR LF between letters", "·-\r\n-···"},
        {"lone LFs", "·-\n\n-···"},
        {"slash LF", "·-/\n-···"},
        {"break before any sign", "  ·-"},
        {"line break before any sign", "\r\n·-"},
        {"ignored byte then space", "x ·-"},
        {"long unreadable token", "·-·-·-·-·- ·"},
        {"five signs then six", "----- ······"},
        {"full stops and underscores", "._ _... ..---"},
        {"final word break", "·-//"},
        {"leading slash", "/·-"},
        {"small first letter", "· ·-"},
    };
    for (const auto &r : righe)
        QTest::newRow(r[0]) << cp1252(r[1]);
}

void TestFlusso::ogniTaglio()
{
    QFETCH(QByteArray, file);
    const qsizetype n = file.size();

    std::vector<std::vector<qsizetype>> tagli = {{}};
    std::vector<qsizetype> ognuno;
    for (qsizetype i = 0; i <= n; ++i) {
        ognuno.push_back(i);
        for (qsizetype j = i; j <= n; ++j)
            tagli.push_back({i, j});
    }
    tagli.push_back(ognuno); // one byte a piece

    for (const Genere verso : versi)
        for (const Codifica codifica : codifiche)
            for (const auto &t : tagli) {
                const QByteArray errore = confronta(verso, codifica, file, t);
                QVERIFY2(errore.isEmpty(), errore.constData());
            }
}

void TestFlusso::tagliACaso()
{
    // Seeded texts from the bytes the rules care about, long enough now and then to
    // cross the engine's eight- and 64-byte blocks, cut at random places.
    const QByteArray scelte = cp1252("AAaBe1 .·-_/\\\r\n\r\n  ·-·-x\tè");
    std::mt19937 caso(1949);
    for (int prova = 0; prova < 3000; ++prova) {
        const qsizetype lunghezza = prova % 50 == 0 ? qsizetype(caso() % 5000) : qsizetype(caso() % 120);
        QByteArray file;
        while (file.size() < lunghezza) {
            if (caso() % 16 == 0)
                file += char(1 + caso() % 255); // any byte but zero
            else
                file += scelte[qsizetype(caso() % std::size_t(scelte.size()))];
        }
        std::vector<qsizetype> tagli(caso() % 9);
        for (qsizetype &t : tagli)
            t = qsizetype(caso() % std::size_t(lunghezza + 1));
        std::sort(tagli.begin(), tagli.end());

        for (const Genere verso : versi)
            for (const Codifica codifica : codifiche) {
                const QByteArray errore = confronta(verso, codifica, file, tagli);
                QVERIFY2(errore.isEmpty(), errore.constData());
            }
    }
}

QTEST_APPLESS_MAIN(TestFlusso)
#include "tst_flusso.moc"
