// The engine's rules written out plainly, one byte at a time, and the run that checks
// the engine's fast byte loops against them and against the shape of the results. Slow
// and obvious on purpose: the fuzzer and the engine's tests share it.
#pragma once

#include "engine/Alfabeto.h"
#include "engine/Codifica.h"
#include "engine/Motore.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace puntilinea::regole {

inline bool eLettera(char c)
{
    return TraduciInAscii(static_cast<unsigned char>(c)) != 0;
}

// Steps taken over `lunghezza` bytes: R rounded half to even, in floating point.
inline int passi(std::size_t lunghezza, double divisore)
{
    if (lunghezza <= 3000)
        return 0;
    const auto r = static_cast<std::size_t>(std::nearbyint(static_cast<double>(lunghezza) / divisore));
    return static_cast<int>(lunghezza / r);
}

inline int limitata(int valore)
{
    return valore > 100 ? 100 : valore;
}

inline std::string aggiustaTesto(std::string_view t)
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

inline std::string traduciInMorse(std::string_view a)
{
    std::string m;
    for (std::size_t i = 0; i < a.size(); ++i) {
        m += CodiceMorse(TraduciInAscii(static_cast<unsigned char>(a[i])));
        if (i + 1 < a.size() && eLettera(a[i + 1]))
            m += "/ ";
    }
    return m;
}

inline std::string aggiustaMorse(std::string_view t)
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

inline std::string pannello(std::string_view a)
{
    std::string p;
    for (std::size_t i = 0; i < a.size(); ++i) {
        p += a[i];
        if (a[i] == '/' && (i + 1 == a.size() || a[i + 1] != '/'))
            p += ' ';
    }
    return p;
}

inline std::string traduciInTesto(std::string_view a)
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

// UTF-8 to Windows-1252 one character at a time, "?" for a character the code page
// lacks; gives false, with what came before, at the first bytes that are not UTF-8 or
// that the end cuts short, counted from 0 in `errore`.
inline bool daUtf8(std::string_view u, std::string &b, std::size_t &errore)
{
    b.clear();
    const auto *p = reinterpret_cast<const unsigned char *>(u.data());
    for (std::size_t i = 0; i < u.size();) {
        char32_t c = 0;
        const int n = p[i] < 0x80 ? 1 : SequenzaUtf8(p + i, u.size() - i, c);
        if (n <= 0) {
            errore = i;
            return false;
        }
        const unsigned char byte = n == 1 ? p[i] : ByteWindows1252(c);
        b += static_cast<char>(byte != 0 || n == 1 ? byte : '?');
        i += static_cast<std::size_t>(n);
    }
    return true;
}

inline std::string aUtf8(std::string_view b)
{
    std::string u;
    for (const char c : b) {
        const char32_t x = CarattereWindows1252(static_cast<unsigned char>(c));
        if (x < 0x80) {
            u += static_cast<char>(x);
        } else if (x < 0x800) {
            u += static_cast<char>(0xC0 | (x >> 6));
            u += static_cast<char>(0x80 | (x & 0x3F));
        } else {
            u += static_cast<char>(0xE0 | (x >> 12));
            u += static_cast<char>(0x80 | ((x >> 6) & 0x3F));
            u += static_cast<char>(0x80 | (x & 0x3F));
        }
    }
    return u;
}

// The engine only ever sets 0, its translation start (80 or 85) or one more than it
// read; anything else is a fault, remembered for the check after the call. Above 100
// reads back as 100, as the bar does.
class ProgressoControllato final : public Progresso {
public:
    int posizione() const override { return m_valore; }
    void impostaPosizione(int valore) override
    {
        if (valore != 0 && valore != 80 && valore != 85 && valore != m_valore + 1)
            m_fuoriRegola = true;
        m_valore = valore > 100 ? 100 : valore;
    }
    bool fuoriRegola() const { return m_fuoriRegola; }

private:
    int m_valore = 0;
    bool m_fuoriRegola = false;
};

// Runs both directions of `motore` over the same bytes, as the two translate commands
// would, and then decoding over those bytes as they stand. Gives the first check that
// fails, or nullptr when all hold. The engine is taken from the caller so that one
// engine can serve many inputs, as in the program: what earlier inputs left in its
// buffers must never show through.
inline const char *confronta(Motore &motore, std::string_view ingresso)
{
    const std::size_t lunghezza = ingresso.size();
    ProgressoControllato progresso;
    const std::string &aggiustato = motore.Aggiustato;

    // Text to Morse.
    motore.AggiustaTesto(ingresso, progresso);
    if (motore.LunghezzaTesto != static_cast<std::int32_t>(lunghezza))
        return "LunghezzaTesto";
    if (!aggiustato.empty() && aggiustato.front() == '/')
        return "Aggiustato begins with /";
    if (aggiustato.find("//") != std::string::npos)
        return "Aggiustato holds //";
    if (aggiustato.size() > lunghezza)
        return "Aggiustato longer than the text";
    if (aggiustato != aggiustaTesto(ingresso))
        return "AggiustaTesto differs from the rules";
    if (progresso.posizione() != limitata(passi(lunghezza, 80)))
        return "progress after AggiustaTesto";
    if (!aggiustato.empty()) {
        const int inizio = progresso.posizione() != 0 ? 80 : 0;
        motore.TraduciInMorse(progresso);
        const std::string &morse = motore.Tradotto;
        if (morse.front() == ' ' || morse.back() == ' ')
            return "Tradotto begins or ends with a space";
        if ((morse.back() == '/') != (aggiustato.back() == '/'))
            return "Tradotto ends with / unlike Aggiustato";
        if (morse != traduciInMorse(aggiustato))
            return "TraduciInMorse differs from the rules";
        if (progresso.posizione() != limitata(inizio + passi(aggiustato.size(), 80)))
            return "progress after TraduciInMorse";
    }

    // Morse to text, on the same bytes.
    const std::string pannelloRifatto = motore.AggiustaMorse(ingresso, progresso);
    if (motore.LunghezzaMorse != static_cast<std::int32_t>(lunghezza))
        return "LunghezzaMorse";
    if (aggiustato.find_first_not_of("\xB7-/") != std::string::npos)
        return "Aggiustato holds more than signs and /";
    if (aggiustato != aggiustaMorse(ingresso))
        return "AggiustaMorse differs from the rules";
    if (pannelloRifatto != pannello(aggiustato))
        return "rebuilt pane differs from the rules";
    if (progresso.posizione() != limitata(passi(lunghezza, 85)))
        return "progress after AggiustaMorse";
    if (!aggiustato.empty()) {
        const int inizio = progresso.posizione() != 0 ? 85 : 0;
        motore.TraduciInTesto(progresso);
        if (motore.Tradotto != traduciInTesto(aggiustato))
            return "TraduciInTesto differs from the rules";
        if (progresso.posizione() != limitata(inizio + passi(aggiustato.size(), 85)))
            return "progress after TraduciInTesto";
    }

    // Decoding holds for any bytes, not just those AggiustaMorse leaves.
    motore.Aggiustato.assign(ingresso);
    if (!ingresso.empty()) {
        motore.TraduciInTesto(progresso);
        if (motore.Tradotto != traduciInTesto(ingresso))
            return "TraduciInTesto on any bytes";
    }
    if (progresso.fuoriRegola())
        return "progress set to a value the engine never sets";
    return nullptr;
}

} // namespace puntilinea::regole
