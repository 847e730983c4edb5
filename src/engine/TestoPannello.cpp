// Reading a pane file: line breaks of any kind become CR LF, a zero byte ends the text;
// which encoding its bytes are in.
#include "TestoPannello.h"

#include "Memoria.h"

namespace puntilinea {

std::string TestoDaFile(std::string_view contenuto)
{
    std::string testo(contenuto.substr(0, contenuto.find('\0')));
    TestoDaFileSulPosto(testo);
    return testo;
}

void TestoDaFileSulPosto(std::string &contenuto)
{
    if (const auto zero = contenuto.find('\0'); zero != std::string::npos)
        contenuto.resize(zero);

    // Only a lone CR or a lone LF grows the text, by one byte each. They are counted
    // pairwise, a byte and the one after it, with no branch, so the loop vectorizes.
    const std::size_t n = contenuto.size();
    if (n == 0)
        return;
    const char *s = contenuto.data();
    std::size_t soli = (s[0] == '\n') + (s[n - 1] == '\r');
    for (std::size_t i = 0; i + 1 < n; ++i)
        soli += ((s[i] == '\r') & (s[i + 1] != '\n')) + ((s[i] != '\r') & (s[i + 1] == '\n'));
    if (soli == 0)
        return;

    // Widened from the back, so that no byte is overwritten before it is read.
    dimensiona(contenuto, n + soli);
    char *t = contenuto.data();
    std::size_t scrivi = n + soli;
    for (std::size_t leggi = n; leggi-- > 0;) {
        const char c = t[leggi];
        if (c == '\n' || c == '\r') {
            if (c == '\n' && leggi > 0 && t[leggi - 1] == '\r')
                --leggi; // the CR of a CR LF pair
            t[--scrivi] = '\n';
            t[--scrivi] = '\r';
        } else {
            t[--scrivi] = c;
        }
    }
}

namespace {

// The length of the well-formed UTF-8 sequence that starts at s[i], or 0 when none does:
// no overlong form, no surrogate, nothing above U+10FFFF.
std::size_t sequenzaUtf8(const unsigned char *s, std::size_t i, std::size_t n)
{
    const unsigned char b = s[i];
    std::size_t lunghezza = 0;
    unsigned char minimo = 0x80; // of the second byte
    unsigned char massimo = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        lunghezza = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        lunghezza = 3;
        minimo = b == 0xE0 ? 0xA0 : 0x80;
        massimo = b == 0xED ? 0x9F : 0xBF;
    } else if (b >= 0xF0 && b <= 0xF4) {
        lunghezza = 4;
        minimo = b == 0xF0 ? 0x90 : 0x80;
        massimo = b == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (n - i < lunghezza || s[i + 1] < minimo || s[i + 1] > massimo)
        return 0;
    for (std::size_t j = 2; j < lunghezza; ++j)
        if (s[i + j] < 0x80 || s[i + j] > 0xBF)
            return 0;
    return lunghezza;
}

} // namespace

Codifica CodificaDi(std::string_view contenuto)
{
    if (contenuto.starts_with(bomUtf8))
        return Codifica::Utf8ConBom;
    const auto *s = reinterpret_cast<const unsigned char *>(contenuto.data());
    const std::size_t n = contenuto.size();
    bool multiByte = false;
    for (std::size_t i = 0; i < n;) {
        if (s[i] < 0x80) {
            ++i;
            continue;
        }
        const std::size_t lunghezza = sequenzaUtf8(s, i, n);
        if (lunghezza == 0)
            return Codifica::Windows1252;
        multiByte = true;
        i += lunghezza;
    }
    return multiByte ? Codifica::Utf8 : Codifica::Windows1252;
}

} // namespace puntilinea
