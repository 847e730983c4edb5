// Reading a pane file: line breaks of any kind become CR LF, a zero byte ends the text;
// which encoding its bytes are in.
#include "engine/TestoPannello.h"

#include "engine/Memoria.h"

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
        char32_t carattere = 0;
        const int lunghezza = SequenzaUtf8(s + i, n - i, carattere);
        if (lunghezza <= 0) // not UTF-8, or cut short by the end of the file
            return Codifica::Windows1252;
        multiByte = true;
        i += static_cast<std::size_t>(lunghezza);
    }
    return multiByte ? Codifica::Utf8 : Codifica::Windows1252;
}

} // namespace puntilinea
