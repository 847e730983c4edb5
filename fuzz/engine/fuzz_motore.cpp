// libFuzzer target: both directions of the engine on any bytes, checked against the
// rules written out plainly, one byte at a time, and against the shape of the results;
// the streaming translators too, on the input cut in pieces, cut in stretches for two
// translators, and reading UTF-8 themselves. Every input runs on each byte loop path
// this processor has (plain, SSE2, AVX2, AVX-512), one after the other; and the Morse
// writers alone, with no room to spare.
#include "engine/Flusso.h"
#include "engine/Motore.h"
#include "Regole.h"
#include "engine/TestoPannello.h"
#include "engine/Tabelle.h"
#include "engine/Vettori.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

void verifica(const char *errore)
{
    if (errore) {
        std::fprintf(stderr, "check failed on the %s path: %s\n", puntilinea::vettori::nome(puntilinea::vettori::via()),
                     errore);
        std::abort();
    }
}

// The input cut in three at places the input itself chooses, so the fuzzer explores the
// cuts along with the bytes.
std::pair<std::size_t, std::size_t> tagli(std::string_view ingresso)
{
    const std::size_t n = ingresso.size();
    std::size_t a = n > 0 ? static_cast<unsigned char>(ingresso.front()) * 7 % (n + 1) : 0;
    std::size_t b = n > 0 ? static_cast<unsigned char>(ingresso.back()) * 131 % (n + 1) : 0;
    if (a > b)
        std::swap(a, b);
    return {a, b};
}

template <typename Flusso>
std::string aPezzi(Flusso &&flusso, std::string_view ingresso)
{
    const auto [a, b] = tagli(ingresso);
    std::string uscita;
    uscita += flusso.traduci(ingresso.substr(0, a));
    uscita += flusso.traduci(ingresso.substr(a, b - a));
    uscita += flusso.traduci(ingresso.substr(b));
    uscita += flusso.concludi();
    return uscita;
}

// The same pieces in the two steps the converter runs on two threads, every first step
// before any second one, each piece in a buffer of its own.
template <typename Flusso>
std::string aDuePassi(Flusso &&flusso, std::string_view ingresso)
{
    const auto [a, b] = tagli(ingresso);
    puntilinea::Spazio buffer[3];
    const std::size_t fine[3] = {flusso.primoPasso(ingresso.substr(0, a), nullptr, buffer[0]),
                                 flusso.primoPasso(ingresso.substr(a, b - a), nullptr, buffer[1]),
                                 flusso.primoPasso(ingresso.substr(b), nullptr, buffer[2])};
    std::string uscita;
    for (int k = 0; k < 3; ++k)
        uscita += flusso.secondoPasso(buffer[k].data(), fine[k]);
    uscita += flusso.concludi();
    return uscita;
}

// The input cut where the translator allows, at its first places from the two cuts on,
// its stretches taken as the converter's two threads take them: the first and the third
// by one translator, the second by another after dopoTaglio().
template <typename F>
std::string aTratti(std::string_view ingresso)
{
    const auto [a, b] = tagli(ingresso);
    F pari, dispari;
    std::size_t tagliati[4] = {0, 0, 0, 0};
    std::size_t quanti = 1;
    for (const std::size_t da : {a, b}) {
        const std::size_t taglio = pari.taglio(ingresso.substr(da));
        if (taglio != puntilinea::Flusso::niente && da + taglio > tagliati[quanti - 1])
            tagliati[quanti++] = da + taglio;
    }
    tagliati[quanti] = ingresso.size();
    std::string uscita;
    for (std::size_t k = 0; k < quanti; ++k) {
        F &flusso = k % 2 == 0 ? pari : dispari;
        if (k > 0)
            flusso.dopoTaglio();
        uscita += flusso.traduci(ingresso.substr(tagliati[k], tagliati[k + 1] - tagliati[k]));
    }
    uscita += (quanti % 2 == 1 ? pari : dispari).concludi();
    return uscita;
}

// The translator reading UTF-8 itself against the same fed by the decoder, over the
// same pieces: the same output, verdict and counts.
template <typename F>
void comeIlDecodificatore(std::string_view ingresso)
{
    using namespace puntilinea;
    const std::size_t n = ingresso.size();
    const std::size_t a = n > 0 ? static_cast<unsigned char>(ingresso.back()) * 13 % (n + 1) : 0;
    F diretto(Codifica::Utf8), atteso(Codifica::Utf8);
    DaUtf8 lettore, lettoreAtteso;
    std::string uscita, uscitaAttesa;
    for (const std::string_view pezzo : {ingresso.substr(0, a), ingresso.substr(a)}) {
        uscita += diretto.traduci(pezzo, lettore);
        uscitaAttesa += atteso.traduci(lettoreAtteso.converti(pezzo));
        if (!lettore.valido() || !lettoreAtteso.valido())
            break;
    }
    lettore.concludi();
    lettoreAtteso.concludi();
    if (lettore.valido()) {
        uscita += diretto.concludi();
        uscitaAttesa += atteso.concludi();
    }
    if (uscita != uscitaAttesa || lettore.valido() != lettoreAtteso.valido()
        || lettore.posizioneErrore() != lettoreAtteso.posizioneErrore() || diretto.letti() != atteso.letti()
        || diretto.scritti() != atteso.scritti())
        verifica("a translator reading UTF-8 differs from the same fed by the decoder");
}

// The Morse writers alone on any bytes, from an offset the input chooses, into a buffer
// of exactly the room the plain loop asks for, a slot beyond the end, so that the
// sanitizer sees any store past it: the bytes of each byte's slot.
void scrittura(std::string_view ingresso)
{
    using namespace puntilinea;
    const std::size_t n = ingresso.size();
    const std::size_t da = n > 0 ? static_cast<unsigned char>(ingresso[n / 2]) % (n + 1) : 0;
    const auto *in = reinterpret_cast<const unsigned char *>(ingresso.data());
    std::string atteso;
    for (std::size_t i = da; i < n; ++i)
        atteso += tabelle::scrittoPerByte[in[i]].vista();
    std::vector<char> spazio(atteso.size() + sizeof(tabelle::Scritto));
    const char *fine = vettori::scriviMorse(in, da, n, spazio.data());
    if (std::string_view(spazio.data(), static_cast<std::size_t>(fine - spazio.data())) != atteso)
        verifica("scriviMorse differs from the slots");
    const std::string attesoUtf8 = regole::aUtf8(atteso);
    std::vector<char> spazioUtf8(attesoUtf8.size() + sizeof(cicli::ScrittoUtf8));
    std::uint64_t caratteri = 0;
    const char *fineUtf8 = vettori::scriviMorseUtf8(in, da, n, spazioUtf8.data(), caratteri);
    if (std::string_view(spazioUtf8.data(), static_cast<std::size_t>(fineUtf8 - spazioUtf8.data())) != attesoUtf8
        || caratteri != atteso.size())
        verifica("scriviMorseUtf8 differs from the slots");
}

void controlla(std::string_view ingresso);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t lunghezza)
{
    using namespace puntilinea;
    const std::string_view ingresso(reinterpret_cast<const char *>(dati), lunghezza);
    for (const vettori::Via via : vettori::tutteLeVie) {
        if (vettori::forza(via))
            controlla(ingresso);
    }
    vettori::forza(vettori::viaMigliore());
    return 0;
}

namespace {

void controlla(std::string_view ingresso)
{
    using namespace puntilinea;
    // One engine for every input, as in the program.
    static Motore motore;
    verifica(regole::confronta(motore, ingresso));
    scrittura(ingresso);

    // The streaming translators read a file as the window opens it, which a zero byte
    // would end; they give the rules' results for the whole of it.
    if (ingresso.find('\0') == std::string_view::npos) {
        const std::string testo = TestoDaFile(ingresso);
        const std::string aggiustatoTesto = regole::aggiustaTesto(testo);
        const std::string aggiustatoMorse = regole::aggiustaMorse(testo);
        if (aPezzi(FlussoMorse(), ingresso) != (aggiustatoTesto.empty() ? "" : regole::traduciInMorse(aggiustatoTesto)))
            verifica("FlussoMorse differs from the rules");
        if (aPezzi(FlussoTesto(), ingresso) != (aggiustatoMorse.empty() ? "" : regole::traduciInTesto(aggiustatoMorse)))
            verifica("FlussoTesto differs from the rules");
        if (aPezzi(FlussoAggiusta(), ingresso) != regole::pannello(aggiustatoMorse))
            verifica("FlussoAggiusta differs from the rules");
        if (aDuePassi(FlussoMorse(), ingresso) != aPezzi(FlussoMorse(), ingresso)
            || aDuePassi(FlussoTesto(), ingresso) != aPezzi(FlussoTesto(), ingresso)
            || aDuePassi(FlussoAggiusta(), ingresso) != aPezzi(FlussoAggiusta(), ingresso))
            verifica("a translator in two steps differs from the same in one");
        if (aTratti<FlussoTesto>(ingresso) != aPezzi(FlussoTesto(), ingresso))
            verifica("FlussoTesto cut in stretches differs from the same uncut");
        if (aTratti<FlussoMorse>(ingresso) != aPezzi(FlussoMorse(), ingresso))
            verifica("FlussoMorse cut in stretches differs from the same uncut");
        // The input as UTF-8, and its bytes written in UTF-8, which makes Morse's dots C2 B7.
        const std::string utf8 = regole::aUtf8(ingresso);
        for (const std::string_view u : {ingresso, std::string_view(utf8)}) {
            comeIlDecodificatore<FlussoMorse>(u);
            comeIlDecodificatore<FlussoTesto>(u);
            comeIlDecodificatore<FlussoAggiusta>(u);
        }
    }
}

} // namespace
