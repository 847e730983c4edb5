// The one loop of Cicli.h too long to inline: rebuilding the Morse pane from Aggiustato.
#include "engine/Cicli.h"

#include "engine/Memoria.h"

#include <algorithm>
#include <bit>

namespace puntilinea::cicli {

// The run ends are found 64 bytes at a time as a bit mask, and the pieces between them
// copied in whole words.
void pannelloDa(std::string_view aggiustato, std::string &pannello)
{
    const auto *a = reinterpret_cast<const unsigned char *>(aggiustato.data());
    const std::size_t m = aggiustato.size();
    // A run ends at a "/" whose next byte is none, the last byte's run included.
    const auto fineDelleRun = [&](std::size_t blocco) {
        const std::uint64_t barre = mascheraBarre(a, blocco, std::min(blocco + 64, m));
        const bool barraDopo = blocco + 64 < m && a[blocco + 64] == '/';
        return barre & ~((barre >> 1) | (std::uint64_t{barraDopo} << 63));
    };
    // The spaces first, counted a block at a time, so that the text is sized once.
    std::size_t fini = 0;
    for (std::size_t blocco = 0; blocco < m; blocco += 64)
        fini += static_cast<std::size_t>(std::popcount(fineDelleRun(blocco)));

    constexpr std::size_t parola = sizeof(std::uint64_t);
    constexpr std::size_t corta = 2 * parola;
    const std::size_t base = pannello.size();
    dimensiona(pannello, base + m + fini + corta); // room for the last whole words copied
    char *p = pannello.data() + base;
    std::size_t inizio = 0; // the first byte of Aggiustato not copied yet
    for (std::size_t blocco = 0; blocco < m; blocco += 64) {
        for (std::uint64_t fineRun = fineDelleRun(blocco); fineRun != 0; fineRun &= fineRun - 1) {
            const std::size_t fine = blocco + static_cast<std::size_t>(std::countr_zero(fineRun)) + 1;
            const std::size_t lunghezza = fine - inizio;
            // Most pieces are a letter's token and its "/": two words of a fixed size,
            // which stay two moves, where a loop of them becomes a call to memcpy.
            if (lunghezza <= corta && fine + corta <= m + 1) {
                std::memcpy(p, a + inizio, corta);
            } else if (fine + parola <= m + 1) { // whole words read only within Aggiustato
                for (std::size_t k = 0; k < lunghezza; k += parola)
                    std::memcpy(p + k, a + inizio + k, parola);
            } else {
                std::memcpy(p, a + inizio, lunghezza);
            }
            p += lunghezza;
            *p++ = ' ';
            inizio = fine;
        }
    }
    std::memcpy(p, a + inizio, m - inizio);
    pannello.resize(base + m + fini);
}

} // namespace puntilinea::cicli
