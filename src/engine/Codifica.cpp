// The Windows-1252 table of 0x80..0x9F, and the two conversions with ASCII words copied
// eight bytes at a time.
#include "engine/Codifica.h"

#include "engine/Memoria.h"
#include "engine/Vettori.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace puntilinea {

namespace {

// 0x80..0x9F; the unassigned places map to the C1 control of the same value.
constexpr std::array<char16_t, 32> alti80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr std::uint64_t altiBit = 0x8080808080808080u;

// Text is mostly ASCII, which reads the same in both encodings: eight such bytes at
// [i, n) are copied at once, and i and o moved past them.
bool copiaOttoAscii(const unsigned char *in, std::size_t &i, std::size_t n, char *&o)
{
    if (i + 8 > n)
        return false;
    std::uint64_t parola;
    std::memcpy(&parola, in + i, sizeof parola);
    if ((parola & altiBit) != 0)
        return false;
    std::memcpy(o, in + i, 8);
    o += 8;
    i += 8;
    return true;
}

// The byte a character is stored as, or "?" when the code page cannot hold it.
unsigned char byteDi(char32_t u)
{
    const unsigned char b = ByteWindows1252(u);
    return b != 0 || u == 0 ? b : static_cast<unsigned char>('?');
}

} // namespace

int SequenzaUtf8(const unsigned char *p, std::size_t n, char32_t &u)
{
    const unsigned char c = p[0];
    int lunghezza = 0;
    char32_t valore = 0;
    unsigned char minimo = 0x80; // the range of the byte after the first
    unsigned char massimo = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        lunghezza = 2;
        valore = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
        lunghezza = 3;
        valore = c & 0x0Fu;
        minimo = c == 0xE0 ? 0xA0 : 0x80;
        massimo = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
        lunghezza = 4;
        valore = c & 0x07u;
        minimo = c == 0xF0 ? 0x90 : 0x80;
        massimo = c == 0xF4 ? 0x8F : 0xBF;
    } else {
        return -1;
    }
    for (int k = 1; k < lunghezza; ++k) {
        if (static_cast<std::size_t>(k) >= n)
            return 0;
        const unsigned char d = p[k];
        if (d < minimo || d > massimo)
            return -1;
        minimo = 0x80;
        massimo = 0xBF;
        valore = (valore << 6) | (d & 0x3Fu);
    }
    u = valore;
    return lunghezza;
}

namespace {

// Per byte, its UTF-8 and, in the last place, the length of it.
constexpr std::array<std::array<char, 4>, 256> utf8PerByte = [] {
    std::array<std::array<char, 4>, 256> t{};
    for (std::size_t b = 0; b < t.size(); ++b) {
        const char32_t u = b >= 0x80 && b < 0xA0 ? alti80[b - 0x80] : static_cast<char32_t>(b);
        auto &s = t[b];
        if (u < 0x80) {
            s = {static_cast<char>(u), 0, 0, 1};
        } else if (u < 0x800) {
            s = {static_cast<char>(0xC0 | (u >> 6)), static_cast<char>(0x80 | (u & 0x3F)), 0, 2};
        } else {
            s = {static_cast<char>(0xE0 | (u >> 12)), static_cast<char>(0x80 | ((u >> 6) & 0x3F)),
                 static_cast<char>(0x80 | (u & 0x3F)), 3};
        }
    }
    return t;
}();

} // namespace

unsigned char ByteWindows1252(char32_t carattere)
{
    if (carattere < 0x80 || (carattere >= 0xA0 && carattere <= 0xFF))
        return static_cast<unsigned char>(carattere);
    const auto *trovato = std::find(alti80.begin(), alti80.end(), carattere);
    return trovato == alti80.end() ? 0 : static_cast<unsigned char>(0x80 + (trovato - alti80.begin()));
}

char16_t CarattereWindows1252(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? alti80[byte - 0x80] : char16_t{byte};
}

std::string_view DaUtf8::converti(std::string_view pezzo)
{
    if (!m_valido)
        return {};
    const auto *in = reinterpret_cast<const unsigned char *>(pezzo.data());
    const std::size_t n = pezzo.size();
    // ASCII reads the same in both: a piece of nothing else is not copied at all.
    if (m_sospesi == 0 && vettori::ascii(in, n) == n) {
        m_letti += n;
        return pezzo;
    }
    char *inizio = m_uscita.almeno(n + 8);
    char *o = inizio;
    std::size_t i = 0;
    char32_t u = 0;

    // A character begun in the last piece, completed with the first bytes of this one.
    if (m_sospesi > 0) {
        unsigned char insieme[4];
        std::memcpy(insieme, m_sospeso, m_sospesi);
        const std::size_t presi = std::min(n, sizeof insieme - m_sospesi);
        std::memcpy(insieme + m_sospesi, in, presi);
        const int lunghezza = SequenzaUtf8(insieme, m_sospesi + presi, u);
        if (lunghezza < 0) {
            m_valido = false;
            m_errore = m_letti - m_sospesi;
            return {};
        }
        if (lunghezza == 0) { // still cut: the piece is shorter than what is missing
            std::memcpy(m_sospeso + m_sospesi, in, n);
            m_sospesi += n;
            m_letti += n;
            return {};
        }
        *o++ = static_cast<char>(byteDi(u));
        i = static_cast<std::size_t>(lunghezza) - m_sospesi;
        m_sospesi = 0;
    }

    // The vectors take what they can; after a block they leave, a block's worth of bytes
    // is read one character at a time before they try again, so text they never take
    // costs them little.
    std::size_t riprova = 0;
    while (i < n) {
        if (i >= riprova) {
            vettori::daUtf8Breve(in, i, n, o);
            riprova = i + 64;
            continue;
        }
        if (copiaOttoAscii(in, i, n, o))
            continue;
        if (in[i] < 0x80) {
            *o++ = static_cast<char>(in[i++]);
            continue;
        }
        // U+00A0..U+00FF, the middle dot among them, are their own byte.
        if (i + 1 < n && (in[i] == 0xC3 || (in[i] == 0xC2 && in[i + 1] >= 0xA0)) && (in[i + 1] & 0xC0) == 0x80) {
            *o++ = static_cast<char>(((in[i] & 0x03u) << 6) | (in[i + 1] & 0x3Fu));
            i += 2;
            continue;
        }
        const int lunghezza = SequenzaUtf8(in + i, n - i, u);
        if (lunghezza < 0) {
            m_valido = false;
            m_errore = m_letti + i;
            break;
        }
        if (lunghezza == 0) {
            m_sospesi = n - i;
            std::memcpy(m_sospeso, in + i, m_sospesi);
            i = n;
            break;
        }
        *o++ = static_cast<char>(byteDi(u));
        i += static_cast<std::size_t>(lunghezza);
    }
    m_letti += n;
    return {inizio, static_cast<std::size_t>(o - inizio)};
}

void DaUtf8::concludi()
{
    if (m_valido && m_sospesi > 0) {
        m_valido = false;
        m_errore = m_letti - m_sospesi;
    }
}

namespace {

// The UTF-8 of the n bytes at `in`, into `o`, which has room for 3 n + 8; gives its end.
char *scriviUtf8(const unsigned char *in, std::size_t n, char *o)
{
    std::size_t i = 0;
    while (i < n) {
        if (copiaOttoAscii(in, i, n, o))
            continue;
        // Four bytes stored, as many kept as the character takes.
        const auto &s = utf8PerByte[in[i++]];
        std::memcpy(o, s.data(), 4);
        o += s[3];
    }
    return o;
}

} // namespace

std::string_view AUtf8(std::string_view byte, std::string &buffer)
{
    char *inizio = almeno(buffer, 3 * byte.size() + 8);
    const char *fine = scriviUtf8(reinterpret_cast<const unsigned char *>(byte.data()), byte.size(), inizio);
    return {inizio, static_cast<std::size_t>(fine - inizio)};
}

std::string_view AUtf8(std::string_view byte, Spazio &buffer)
{
    char *inizio = buffer.almeno(3 * byte.size() + 8);
    const char *fine = scriviUtf8(reinterpret_cast<const unsigned char *>(byte.data()), byte.size(), inizio);
    return {inizio, static_cast<std::size_t>(fine - inizio)};
}

} // namespace puntilinea
