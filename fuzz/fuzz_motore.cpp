// libFuzzer target: both directions of the engine on any bytes, checked against the
// rules written out plainly, one byte at a time, and against the shape of the results;
// the streaming translators too, on the input cut in pieces.
#include "Alfabeto.h"
#include "Flusso.h"
#include "Motore.h"
#include "TestoPannello.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

using namespace puntilinea;

namespace {

void verifica(bool riuscito, const char *cosa)
{
    if (!riuscito) {
        std::fprintf(stderr, "check failed: %s\n", cosa);
        std::abort();
    }
}

// The engine only ever sets 0, its translation start (80 or 85) or one more than it
// read; anything else is a fault. Above 100 reads back as 100, as the bar does.
class ProgressoControllato final : public Progresso {
public:
    int posizione() const override { return m_valore; }
    void impostaPosizione(int valore) override
    {
        verifica(valore == 0 || valore == 80 || valore == 85 || valore == m_valore + 1,
                 "progress set to a value the engine never sets");
        m_valore = valore > 100 ? 100 : valore;
    }

private:
    int m_valore = 0;
};

bool eLettera(char c)
{
    return TraduciInAscii(static_cast<unsigned char>(c)) != 0;
}

// Steps taken over `lunghezza` bytes: R rounded half to even, in floating point.
int passi(std::size_t lunghezza, double divisore)
{
    if (lunghezza <= 3000)
        return 0;
    const auto r = static_cast<std::size_t>(std::nearbyint(static_cast<double>(lunghezza) / divisore));
    return static_cast<int>(lunghezza / r);
}

int limitata(int valore)
{
    return valore > 100 ? 100 : valore;
}

std::string aggiustaTesto(std::string_view t)
{
    std::string a;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (!eLettera(c)) {
            if (!a.empty() && a.back() != '/' && i + 1 != t.size())
                a += '/';
        } else if (i == 0 || c != t[i - 1] || (c >= '0' && c <= '9')) {
            a += c;
        }
    }
    return a;
}

std::string traduciInMorse(std::string_view a)
{
    std::string m;
    for (std::size_t i = 0; i < a.size(); ++i) {
        m += CodiceMorse(TraduciInAscii(static_cast<unsigned char>(a[i])));
        if (i + 1 < a.size() && eLettera(a[i + 1]))
            m += "/ ";
    }
    return m;
}

std::string aggiustaMorse(std::string_view t)
{
    std::string a;
    for (std::size_t i = 0; i < t.size(); ++i) {
        // An empty result counts as ending in a dot or dash.
        const bool dopoBarra = !a.empty() && a.back() == '/';
        switch (t[i]) {
        case '.': case Punto: a += Punto; break;
        case '/': case '\\': a += '/'; break;
        case '-': case '_': a += '-'; break;
        case ' ':
            if (!dopoBarra || (i > 0 && t[i - 1] == ' '))
                a += '/';
            break;
        case '\n': a += dopoBarra ? "/" : "//"; break;
        default: break;
        }
    }
    return a;
}

std::string pannello(std::string_view a)
{
    std::string p;
    for (std::size_t i = 0; i < a.size(); ++i) {
        p += a[i];
        if (a[i] == '/' && (i + 1 == a.size() || a[i + 1] != '/'))
            p += ' ';
    }
    return p;
}

std::string traduciInTesto(std::string_view a)
{
    std::string testo, token;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == '/') {
            testo += token.empty() ? ' ' : TraduciLettera(token);
            token.clear();
        } else {
            token += a[i];
            if (i + 1 == a.size())
                testo += TraduciLettera(token);
        }
    }
    if (!testo.empty() && testo[0] >= 'a' && testo[0] <= 'z')
        testo[0] = static_cast<char>(testo[0] - 32);
    return testo;
}

// The input cut in three at places its own first and last bytes pick, through a
// streaming translator.
std::string aPezzi(Flusso &&flusso, std::string_view ingresso)
{
    const std::size_t n = ingresso.size();
    std::size_t a = n > 0 ? static_cast<unsigned char>(ingresso.front()) * 7 % (n + 1) : 0;
    std::size_t b = n > 0 ? static_cast<unsigned char>(ingresso.back()) * 131 % (n + 1) : 0;
    if (a > b)
        std::swap(a, b);
    std::string uscita;
    uscita += flusso.traduci(ingresso.substr(0, a));
    uscita += flusso.traduci(ingresso.substr(a, b - a));
    uscita += flusso.traduci(ingresso.substr(b));
    uscita += flusso.concludi();
    return uscita;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dati, std::size_t lunghezza)
{
    const std::string_view ingresso(reinterpret_cast<const char *>(dati), lunghezza);
    // One engine for every input, as in the program: what earlier inputs left in its
    // buffers must never show through.
    static Motore motore;
    ProgressoControllato progresso;

    // Text to Morse.
    motore.AggiustaTesto(ingresso, progresso);
    const std::string &aggiustato = motore.Aggiustato;
    verifica(motore.LunghezzaTesto == static_cast<std::int32_t>(lunghezza), "LunghezzaTesto");
    verifica(aggiustato.empty() || aggiustato.front() != '/', "Aggiustato begins with /");
    verifica(aggiustato.find("//") == std::string::npos, "Aggiustato holds //");
    verifica(aggiustato.size() <= lunghezza, "Aggiustato longer than the text");
    verifica(aggiustato == aggiustaTesto(ingresso), "AggiustaTesto differs from the rules");
    verifica(progresso.posizione() == limitata(passi(lunghezza, 80)), "progress after AggiustaTesto");
    if (!aggiustato.empty()) {
        const int inizio = progresso.posizione() != 0 ? 80 : 0;
        motore.TraduciInMorse(progresso);
        const std::string &morse = motore.Tradotto;
        verifica(morse.front() != ' ' && morse.back() != ' ', "Tradotto begins or ends with a space");
        verifica((morse.back() == '/') == (aggiustato.back() == '/'), "Tradotto ends with / unlike Aggiustato");
        verifica(morse == traduciInMorse(aggiustato), "TraduciInMorse differs from the rules");
        verifica(progresso.posizione() == limitata(inizio + passi(aggiustato.size(), 80)),
                 "progress after TraduciInMorse");
    }

    // Morse to text, on the same bytes.
    const std::string pannelloRifatto = motore.AggiustaMorse(ingresso, progresso);
    verifica(motore.LunghezzaMorse == static_cast<std::int32_t>(lunghezza), "LunghezzaMorse");
    verifica(aggiustato.find_first_not_of("\xB7-/") == std::string::npos, "Aggiustato holds more than signs and /");
    verifica(aggiustato == aggiustaMorse(ingresso), "AggiustaMorse differs from the rules");
    verifica(pannelloRifatto == pannello(aggiustato), "rebuilt pane differs from the rules");
    verifica(progresso.posizione() == limitata(passi(lunghezza, 85)), "progress after AggiustaMorse");
    if (!aggiustato.empty()) {
        const int inizio = progresso.posizione() != 0 ? 85 : 0;
        motore.TraduciInTesto(progresso);
        verifica(motore.Tradotto == traduciInTesto(aggiustato), "TraduciInTesto differs from the rules");
        verifica(progresso.posizione() == limitata(inizio + passi(aggiustato.size(), 85)),
                 "progress after TraduciInTesto");
    }

    // The streaming translators read a file as the window opens it, which a zero byte
    // would end; they give the rules' results for the whole of it.
    if (ingresso.find('\0') == std::string_view::npos) {
        const std::string testo = TestoDaFile(ingresso);
        const std::string aggiustatoTesto = aggiustaTesto(testo);
        const std::string aggiustatoMorse = aggiustaMorse(testo);
        verifica(aPezzi(FlussoMorse(), ingresso) == (aggiustatoTesto.empty() ? "" : traduciInMorse(aggiustatoTesto)),
                 "FlussoMorse differs from the rules");
        verifica(aPezzi(FlussoTesto(), ingresso) == (aggiustatoMorse.empty() ? "" : traduciInTesto(aggiustatoMorse)),
                 "FlussoTesto differs from the rules");
        verifica(aPezzi(FlussoAggiusta(), ingresso) == pannello(aggiustatoMorse), "FlussoAggiusta differs from the rules");
    }

    // Decoding holds for any bytes, not just those AggiustaMorse leaves.
    motore.Aggiustato.assign(ingresso);
    if (!ingresso.empty()) {
        motore.TraduciInTesto(progresso);
        verifica(motore.Tradotto == traduciInTesto(ingresso), "TraduciInTesto on any bytes");
    }
    return 0;
}
