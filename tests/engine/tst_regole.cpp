// The engine's fast byte loops against the plain rules, each path in turn, on generated
// inputs whose lengths straddle where the loops change course: one word, one vector, one
// 64-byte block and a few, the progress threshold, and the lengths where the step
// distance rounds a tie.
#include "engine/Flusso.h"
#include "engine/Motore.h"
#include "engine/Tabelle.h"
#include "engine/TestoPannello.h"
#include "engine/Vettori.h"
#include "Regole.h"

#include "../support/TestiCp1252.h"

#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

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
// paths take whole, with CR LF line breaks as the window stores them; a rare lone line
// break or stray byte sends one block to the plain loop.
std::string morseScritto(std::mt19937 &caso, std::size_t lunghezza)
{
    static const QByteArray segni = cp1252("·-.__-··");
    static const char *const rotture[] = {"/ ", "// ", " ", "  ", "/", "\\ ", "/ / ", "\r\n"};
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

std::string genera(Genere genere, std::mt19937 &caso, std::size_t lunghezza)
{
    switch (genere) {
    case Genere::Testo: return testo(caso, lunghezza);
    case Genere::Morse: return morse(caso, lunghezza);
    case Genere::MorseScritto: return morseScritto(caso, lunghezza);
    case Genere::Qualsiasi: break;
    }
    return qualsiasi(caso, lunghezza);
}

// `ingresso` through `flusso` in three pieces, cut at a and b.
std::string aPezzi(Flusso &flusso, std::string_view ingresso, std::size_t a, std::size_t b)
{
    std::string uscita;
    uscita += flusso.traduci(ingresso.substr(0, a));
    uscita += flusso.traduci(ingresso.substr(a, b - a));
    uscita += flusso.traduci(ingresso.substr(b));
    uscita += flusso.concludi();
    return uscita;
}

// The same in the two steps the converter may run on two threads, as far apart as they
// can be: every piece's first step, each into a buffer of its own, before any second
// step. Read through `lettore` when it is given, stopping at the first piece it refuses.
std::string aDuePassi(Flusso &flusso, std::string_view ingresso, std::size_t a, std::size_t b,
                      DaUtf8 *lettore = nullptr)
{
    Spazio buffer[3];
    std::size_t fine[3];
    int pezzi = 0;
    for (const std::string_view pezzo : {ingresso.substr(0, a), ingresso.substr(a, b - a), ingresso.substr(b)}) {
        fine[pezzi] = flusso.primoPasso(pezzo, lettore, buffer[pezzi]);
        ++pezzi;
        if (lettore && !lettore->valido())
            break;
    }
    std::string uscita;
    for (int k = 0; k < pezzi; ++k)
        uscita += flusso.secondoPasso(buffer[k].data(), fine[k]);
    if (lettore)
        lettore->concludi();
    if (!lettore || lettore->valido())
        uscita += flusso.concludi();
    return uscita;
}

// What a translator cut into stretches gives: its output, the verdict on the input and
// the counts of both translators together.
struct Tratti {
    std::string uscita;
    bool valido = true;
    std::uint64_t errore = 0;
    std::uint64_t letti = 0;
    std::uint64_t scritti = 0;
};

// `ingresso` cut where the translator allows, at its first place from a on and its first
// from b on, and its stretches taken as the converter's two threads take them: the first
// and the third by one translator, the second by another, each after a cut made the one
// that reads after it with dopoTaglio(). In UTF-8 each stretch has a reader of its own,
// counting from the cut, and a fault ends the output.
Tratti aTratti(const std::function<std::unique_ptr<Flusso>()> &nuovo, std::string_view ingresso, std::size_t a,
               std::size_t b, bool utf8)
{
    const std::unique_ptr<Flusso> pari = nuovo();
    const std::unique_ptr<Flusso> dispari = nuovo();
    std::vector<std::size_t> tagli{0};
    for (const std::size_t da : {a, b}) {
        const std::size_t taglio = pari->taglio(ingresso.substr(da));
        if (taglio != Flusso::niente && da + taglio > tagli.back())
            tagli.push_back(da + taglio);
    }
    tagli.push_back(ingresso.size());
    Tratti r;
    for (std::size_t k = 0; k + 1 < tagli.size(); ++k) {
        Flusso &flusso = k % 2 == 0 ? *pari : *dispari;
        if (k > 0)
            flusso.dopoTaglio();
        const bool ultimo = k + 2 == tagli.size();
        const std::string_view tratto = ingresso.substr(tagli[k], tagli[k + 1] - tagli[k]);
        if (utf8) {
            DaUtf8 lettore;
            lettore.giaLetti(tagli[k]);
            r.uscita += flusso.traduci(tratto, lettore);
            if (ultimo)
                lettore.concludi();
            if (!lettore.valido()) {
                r.valido = false;
                r.errore = lettore.posizioneErrore();
                break;
            }
        } else {
            r.uscita += flusso.traduci(tratto);
        }
        if (ultimo)
            r.uscita += flusso.concludi();
    }
    r.letti = pari->letti() + dispari->letti();
    r.scritti = pari->scritti() + dispari->scritti();
    return r;
}

// The UTF-8 reader over the same three pieces: what it gives, and where it stopped.
bool daUtf8APezzi(std::string_view ingresso, std::size_t a, std::size_t b, std::string &uscita,
                  std::uint64_t &errore)
{
    DaUtf8 lettore;
    uscita.clear();
    for (const std::string_view pezzo : {ingresso.substr(0, a), ingresso.substr(a, b - a), ingresso.substr(b)}) {
        uscita += lettore.converti(pezzo);
        if (!lettore.valido())
            break;
    }
    lettore.concludi();
    errore = lettore.posizioneErrore();
    return lettore.valido();
}

// A failing input made as short as dropping pieces of it allows while it still fails.
std::string riduci(std::string ingresso, const std::function<bool(const std::string &)> &fallisce)
{
    for (std::size_t passo = std::max<std::size_t>(ingresso.size() / 2, 1); passo > 0; passo /= 2) {
        for (std::size_t i = 0; i + passo <= ingresso.size();) {
            std::string prova = ingresso;
            prova.erase(i, passo);
            if (fallisce(prova))
                ingresso = std::move(prova);
            else
                i += passo;
        }
    }
    return ingresso;
}

// The check that failed, the path and the seed that give the input back, and the
// shortest input found that still fails, percent-encoded.
QByteArray riproduzione(const char *errore, vettori::Via via, unsigned seme, std::string_view ingresso,
                        const std::string &breve)
{
    return QByteArray(errore) + " (" + vettori::nome(via) + " path, seed " + QByteArray::number(seme) + ", "
           + QByteArray::number(qulonglong(ingresso.size())) + " bytes; fails as well: \""
           + QByteArray(breve.data(), qsizetype(breve.size())).toPercentEncoding() + "\")";
}

// The streaming translators and the UTF-8 reader, chained as the converter chains them,
// on `file` cut at a and b; gives the first that differs from the rules, or nullptr.
const char *confrontaFlussi(std::string file, std::size_t a, std::size_t b)
{
    // Any bytes as UTF-8 input: the reader must stop where the rules stop.
    std::string letto, atteso;
    std::uint64_t errore = 0;
    std::size_t erroreAtteso = 0;
    const bool valido = daUtf8APezzi(file, a, b, letto, errore);
    const bool validoAtteso = regole::daUtf8(file, atteso, erroreAtteso);
    if (valido != validoAtteso || (!valido && errore != erroreAtteso) || !atteso.starts_with(letto)
        || (valido && letto != atteso))
        return "DaUtf8 differs from the rules";

    // A file holds no zero byte.
    std::replace(file.begin(), file.end(), '\0', ' ');
    const std::string testo = TestoDaFile(file);
    const std::string aggiustatoTesto = regole::aggiustaTesto(testo);
    const std::string aggiustatoMorse = regole::aggiustaMorse(testo);
    const std::string morse = aggiustatoTesto.empty() ? "" : regole::traduciInMorse(aggiustatoTesto);
    const std::string tradotto = aggiustatoMorse.empty() ? "" : regole::traduciInTesto(aggiustatoMorse);
    const std::string pannello = regole::pannello(aggiustatoMorse);
    const std::string fileUtf8 = regole::aUtf8(file);

    for (const Codifica codifica : {Codifica::Windows1252, Codifica::Utf8}) {
        const bool utf8 = codifica == Codifica::Utf8;
        // In UTF-8 the file is read back to its bytes first, by pieces cut elsewhere.
        std::string ingresso = file;
        if (utf8 && (!daUtf8APezzi(fileUtf8, std::min(a * 3 / 2, fileUtf8.size()), std::min(b * 3 / 2, fileUtf8.size()),
                                   ingresso, errore)
                     || ingresso != file))
            return "DaUtf8 loses bytes of the code page";
        const auto inCodifica = [&](const std::string &s) { return utf8 ? regole::aUtf8(s) : s; };
        FlussoMorse versoMorse(codifica);
        FlussoTesto versoTesto(codifica);
        FlussoAggiusta versoPannello(codifica);
        if (aPezzi(versoMorse, ingresso, a, b) != inCodifica(morse))
            return utf8 ? "FlussoMorse, UTF-8" : "FlussoMorse";
        if (aPezzi(versoTesto, ingresso, a, b) != inCodifica(tradotto))
            return utf8 ? "FlussoTesto, UTF-8" : "FlussoTesto";
        if (aPezzi(versoPannello, ingresso, a, b) != inCodifica(pannello))
            return utf8 ? "FlussoAggiusta, UTF-8" : "FlussoAggiusta";
        FlussoMorse versoMorse2(codifica);
        FlussoTesto versoTesto2(codifica);
        FlussoAggiusta versoPannello2(codifica);
        if (aDuePassi(versoMorse2, ingresso, a, b) != inCodifica(morse))
            return utf8 ? "FlussoMorse in two steps, UTF-8" : "FlussoMorse in two steps";
        if (aDuePassi(versoTesto2, ingresso, a, b) != inCodifica(tradotto))
            return utf8 ? "FlussoTesto in two steps, UTF-8" : "FlussoTesto in two steps";
        if (aDuePassi(versoPannello2, ingresso, a, b) != inCodifica(pannello))
            return utf8 ? "FlussoAggiusta in two steps, UTF-8" : "FlussoAggiusta in two steps";
        const Tratti tratti =
            aTratti([&] { return std::make_unique<FlussoTesto>(codifica); }, ingresso, a, b, false);
        if (tratti.uscita != inCodifica(tradotto) || tratti.letti != versoTesto.letti()
            || tratti.scritti != versoTesto.scritti())
            return utf8 ? "FlussoTesto cut in stretches, UTF-8" : "FlussoTesto cut in stretches";
        const Tratti trattiMorse =
            aTratti([&] { return std::make_unique<FlussoMorse>(codifica); }, ingresso, a, b, false);
        if (trattiMorse.uscita != inCodifica(morse) || trattiMorse.letti != versoMorse.letti()
            || trattiMorse.scritti != versoMorse.scritti())
            return utf8 ? "FlussoMorse cut in stretches, UTF-8" : "FlussoMorse cut in stretches";
    }
    return nullptr;
}

// The translators reading UTF-8 themselves against the same translators given the
// decoder's bytes, on `ingresso` cut at a and b, stopping at the first piece the decoder
// refuses, as the converter does: the same output, the same verdict on the input (where
// it stops being UTF-8 included) and the same counts. Gives the first that differs.
const char *confrontaUtf8(std::string_view ingresso, std::size_t a, std::size_t b)
{
    const auto nuovo = [](int tipo) -> std::unique_ptr<Flusso> {
        if (tipo == 0)
            return std::make_unique<FlussoMorse>(Codifica::Utf8);
        if (tipo == 1)
            return std::make_unique<FlussoTesto>(Codifica::Utf8);
        return std::make_unique<FlussoAggiusta>(Codifica::Utf8);
    };
    static const char *const nomi[] = {"FlussoMorse reading UTF-8", "FlussoTesto reading UTF-8",
                                       "FlussoAggiusta reading UTF-8"};
    static const char *const nomiDuePassi[] = {"FlussoMorse reading UTF-8 in two steps",
                                               "FlussoTesto reading UTF-8 in two steps",
                                               "FlussoAggiusta reading UTF-8 in two steps"};
    for (int tipo = 0; tipo < 3; ++tipo) {
        const std::unique_ptr<Flusso> diretto = nuovo(tipo);
        const std::unique_ptr<Flusso> atteso = nuovo(tipo);
        DaUtf8 lettore, lettoreAtteso;
        std::string uscita, uscitaAttesa;
        for (const std::string_view pezzo : {ingresso.substr(0, a), ingresso.substr(a, b - a), ingresso.substr(b)}) {
            uscita += diretto->traduci(pezzo, lettore);
            uscitaAttesa += atteso->traduci(lettoreAtteso.converti(pezzo));
            if (!lettore.valido() || !lettoreAtteso.valido())
                break;
        }
        lettore.concludi();
        lettoreAtteso.concludi();
        if (lettore.valido())
            uscita += diretto->concludi();
        if (lettoreAtteso.valido())
            uscitaAttesa += atteso->concludi();
        if (uscita != uscitaAttesa || lettore.valido() != lettoreAtteso.valido()
            || lettore.posizioneErrore() != lettoreAtteso.posizioneErrore() || diretto->letti() != atteso->letti()
            || diretto->scritti() != atteso->scritti())
            return nomi[tipo];
        const std::unique_ptr<Flusso> aPassi = nuovo(tipo);
        DaUtf8 lettorePassi;
        if (aDuePassi(*aPassi, ingresso, a, b, &lettorePassi) != uscitaAttesa
            || lettorePassi.valido() != lettoreAtteso.valido()
            || lettorePassi.posizioneErrore() != lettoreAtteso.posizioneErrore() || aPassi->letti() != atteso->letti()
            || aPassi->scritti() != atteso->scritti())
            return nomiDuePassi[tipo];
        if (tipo <= 1) {
            const Tratti tratti = aTratti([&] { return nuovo(tipo); }, ingresso, a, b, true);
            if (tratti.uscita != uscitaAttesa || tratti.valido != lettoreAtteso.valido()
                || (!tratti.valido && tratti.errore != lettoreAtteso.posizioneErrore())
                || (tratti.valido && (tratti.letti != atteso->letti() || tratti.scritti != atteso->scritti())))
                return tipo == 0 ? "FlussoMorse reading UTF-8 cut in stretches" : "FlussoTesto reading UTF-8 cut in stretches";
        }
    }
    return nullptr;
}

// Morse in UTF-8 as the fast path takes it whole: few line breaks, and now and then a
// byte that breaks the UTF-8 or stands for another character.
std::string morseUtf8(std::mt19937 &caso, const std::string &file)
{
    std::string m;
    for (const char c : file)
        if ((c != '\r' && c != '\n') || caso() % 16 == 0)
            m += c;
    m = regole::aUtf8(m);
    static const char *const guasti[] = {"\xC2", "\xB7", "\xC2\xA0", "\xFF", "\xE2\x80\xA2", "\xC3\xA8"};
    if (!m.empty() && caso() % 4 == 0)
        m.insert(caso() % m.size(), guasti[caso() % std::size(guasti)]);
    return m;
}

// The file as plain ASCII with its line breaks CR LF, what a translator may take from
// UTF-8 as it is; and now and then one byte that spoils it (a high byte, a lone CR or LF).
std::string asciiCRLF(std::mt19937 &caso, const std::string &file)
{
    std::string a;
    for (const char c : file) {
        if (c == '\r' || c == '\n')
            a += "\r\n";
        else if (static_cast<unsigned char>(c) >= 0x80)
            a += static_cast<char>('a' + static_cast<unsigned char>(c) % 26);
        else
            a += c;
    }
    static const char guasti[] = {'\xE8', '\r', '\n', '\xC3'};
    if (!a.empty() && caso() % 2 == 0)
        a.insert(caso() % a.size(), 1, guasti[caso() % std::size(guasti)]);
    return a;
}

// A Morse writer on `ingresso` from byte `da` on, in a buffer with the room the plain
// loop asks for (a slot beyond the end: 8 bytes in the code page, 16 in UTF-8) and a
// fence after it: the bytes, in UTF-8 the characters counted, and the fence against each
// byte's Morse by the code page's table, made UTF-8 by the rules.
const char *confrontaScrittura(std::string_view ingresso, std::size_t da, Codifica codifica)
{
    const bool utf8 = codifica == Codifica::Utf8;
    std::string morse;
    for (std::size_t i = da; i < ingresso.size(); ++i)
        morse += tabelle::scrittoPerByte[static_cast<unsigned char>(ingresso[i])].vista();
    const std::string atteso = utf8 ? regole::aUtf8(morse) : morse;
    const std::size_t stanza = atteso.size() + (utf8 ? sizeof(cicli::ScrittoUtf8) : sizeof(tabelle::Scritto));
    constexpr char recinto = '\xEE'; // no byte of any slot
    std::string spazio(stanza + 64, recinto);
    const auto *in = reinterpret_cast<const unsigned char *>(ingresso.data());
    std::uint64_t caratteri = morse.size();
    const char *fine = utf8 ? vettori::scriviMorseUtf8(in, da, ingresso.size(), spazio.data(), caratteri)
                            : vettori::scriviMorse(in, da, ingresso.size(), spazio.data());
    if (std::string_view(spazio.data(), static_cast<std::size_t>(fine - spazio.data())) != atteso)
        return utf8 ? "scriviMorseUtf8 writes other bytes" : "scriviMorse writes other bytes";
    if (caratteri != morse.size())
        return "scriviMorseUtf8 counts other characters";
    if (spazio.find_first_not_of(recinto, stanza) != std::string::npos)
        return utf8 ? "scriviMorseUtf8 stores beyond its room" : "scriviMorse stores beyond its room";
    return nullptr;
}

} // namespace

class TestRegole : public QObject {
    Q_OBJECT

private slots:
    void motoreComeLeRegole_data();
    void motoreComeLeRegole();
    void flussiComeLeRegole_data() { motoreComeLeRegole_data(); }
    void flussiComeLeRegole();
    void scritturaComeLeRegole_data();
    void scritturaComeLeRegole();
};

void TestRegole::motoreComeLeRegole_data()
{
    QTest::addColumn<Genere>("genere");
    QTest::addColumn<unsigned>("primoSeme");
    QTest::addColumn<vettori::Via>("via");

    for (const vettori::Via via : vettori::tutteLeVie) {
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
        const std::string ingresso = genera(genere, caso, lunghezza);
        if (const char *errore = regole::confronta(motore, ingresso)) {
            const std::string breve = riduci(ingresso, [](const std::string &prova) {
                Motore nuovo;
                return regole::confronta(nuovo, prova) != nullptr;
            });
            QFAIL(riproduzione(errore, via, seme, ingresso, breve).constData());
        }
    }
}

// The streaming translators and the UTF-8 reader against the rules, for the input cut in
// three where its seed says (0 and the whole length among the cuts): the pieces' outputs
// joined are the whole file's translation. The translators reading UTF-8 themselves
// against the same fed by the reader.
void TestRegole::flussiComeLeRegole()
{
    QFETCH(Genere, genere);
    QFETCH(unsigned, primoSeme);
    QFETCH(vettori::Via, via);
    if (!vettori::forza(via))
        QSKIP("this processor cannot run this path");
    const auto ripristina = qScopeGuard([] { vettori::forza(vettori::viaMigliore()); });

    for (unsigned seme = primoSeme; seme < primoSeme + 300; ++seme) {
        std::mt19937 caso(seme);
        const std::size_t lunghezza = lunghezzaDi(caso);
        const std::string file = genera(genere, caso, lunghezza);
        std::size_t a = caso() % (file.size() + 1);
        std::size_t b = caso() % (file.size() + 1);
        if (a > b)
            std::swap(a, b);
        if (const char *errore = confrontaFlussi(file, a, b)) {
            // The cuts stay where they were, or at the end of a shorter input.
            const std::string breve = riduci(file, [&](const std::string &prova) {
                return confrontaFlussi(prova, std::min(a, prova.size()), std::min(b, prova.size())) != nullptr;
            });
            QFAIL(riproduzione(errore, via, seme, file, breve).constData());
        }
        // The same translators reading UTF-8 themselves: the file's own bytes taken as
        // UTF-8 (any bytes, for the one kind, are seldom valid), its Morse in UTF-8 cut
        // where the cuts fall, often inside a middle dot, and the file as ASCII with CR LF.
        const std::string utf8 = morseUtf8(caso, file);
        const std::size_t c = caso() % (utf8.size() + 1);
        const std::size_t d = c + caso() % (utf8.size() - c + 1);
        const std::string ascii = asciiCRLF(caso, file);
        const std::size_t e = caso() % (ascii.size() + 1);
        const std::size_t f = e + caso() % (ascii.size() - e + 1);
        for (const auto &[ingresso, x, y] : {std::tuple(std::string_view(file), a, b), std::tuple(std::string_view(utf8), c, d),
                                             std::tuple(std::string_view(ascii), e, f)}) {
            if (const char *errore = confrontaUtf8(ingresso, x, y)) {
                const std::string breve = riduci(std::string(ingresso), [&, x = x, y = y](const std::string &prova) {
                    return confrontaUtf8(prova, std::min(x, prova.size()), std::min(y, prova.size())) != nullptr;
                });
                QFAIL(riproduzione(errore, via, seme, ingresso, breve).constData());
            }
        }
    }
}

void TestRegole::scritturaComeLeRegole_data()
{
    QTest::addColumn<Genere>("genere");
    QTest::addColumn<unsigned>("primoSeme");
    QTest::addColumn<vettori::Via>("via");
    QTest::addColumn<Codifica>("codifica");

    for (const vettori::Via via : vettori::tutteLeVie) {
        QTest::addRow("text, UTF-8, %s", vettori::nome(via)) << Genere::Testo << 5000u << via << Codifica::Utf8;
        QTest::addRow("any bytes, UTF-8, %s", vettori::nome(via)) << Genere::Qualsiasi << 6000u << via << Codifica::Utf8;
        QTest::addRow("text, windows-1252, %s", vettori::nome(via))
            << Genere::Testo << 7000u << via << Codifica::Windows1252;
        QTest::addRow("any bytes, windows-1252, %s", vettori::nome(via))
            << Genere::Qualsiasi << 8000u << via << Codifica::Windows1252;
    }
}

// The writer alone, from offset 0 or further in, on lengths around where its steps
// change (8 bytes, a pair, the bytes left at the end) and on short ends of text made of
// "/" alone, the shortest pairs, which reach furthest past what they write.
void TestRegole::scritturaComeLeRegole()
{
    QFETCH(Genere, genere);
    QFETCH(unsigned, primoSeme);
    QFETCH(vettori::Via, via);
    QFETCH(Codifica, codifica);
    if (!vettori::forza(via))
        QSKIP("this processor cannot run this path");
    const auto ripristina = qScopeGuard([] { vettori::forza(vettori::viaMigliore()); });

    for (unsigned seme = primoSeme; seme < primoSeme + 2000; ++seme) {
        std::mt19937 caso(seme);
        std::string ingresso = genera(genere, caso, lunghezzaDi(caso));
        if (caso() % 4 == 0) // a tail of separators, each written as "/" alone
            ingresso.replace(ingresso.size() - std::min<std::size_t>(ingresso.size(), caso() % 40), std::string::npos,
                             caso() % 40, '/');
        const std::size_t da = caso() % 2 == 0 ? 0 : caso() % (ingresso.size() + 1);
        if (const char *errore = confrontaScrittura(ingresso, da, codifica)) {
            const std::string breve = riduci(ingresso, [&](const std::string &prova) {
                return confrontaScrittura(prova, std::min(da, prova.size()), codifica) != nullptr;
            });
            QFAIL(riproduzione(errore, via, seme, ingresso, breve).constData());
        }
    }
}

QTEST_APPLESS_MAIN(TestRegole)
#include "tst_regole.moc"
