// Reading a pane file: line breaks of any kind become CR LF, a zero byte ends the text.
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

} // namespace puntilinea
