// Reading a pane file: line breaks of any kind become CR LF, a zero byte ends the text.
#include "engine/TestoPannello.h"

#include <algorithm>

namespace puntilinea {

std::string TestoDaFile(std::string_view contenuto)
{
    if (const auto zero = contenuto.find('\0'); zero != std::string_view::npos)
        contenuto = contenuto.substr(0, zero);

    // Only a lone CR or a lone LF grows the text, by one byte each.
    const std::size_t interruzioni = static_cast<std::size_t>(
        std::count(contenuto.begin(), contenuto.end(), '\r')
        + std::count(contenuto.begin(), contenuto.end(), '\n'));
    std::string testo(contenuto.size() + interruzioni, '\0');

    const char *in = contenuto.data();
    const char *const fine = in + contenuto.size();
    char *out = testo.data();
    while (in != fine) {
        const char c = *in++;
        if (c == '\r' || c == '\n') {
            if (c == '\r' && in != fine && *in == '\n')
                ++in;
            *out++ = '\r';
            *out++ = '\n';
        } else {
            *out++ = c;
        }
    }
    testo.resize(static_cast<std::size_t>(out - testo.data()));
    return testo;
}

} // namespace puntilinea
