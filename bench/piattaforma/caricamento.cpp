// How long a file's bytes take to become pane text, for files of 1, 4 and 16 million
// short lines ending in LF alone (each one becomes CR LF), in Windows-1252 and in UTF-8.
// Linear loading shows as a time per line that stays the same as the lines grow.
#include "Cronometro.h"
#include "piattaforma/FilePannello.h"

#include <cstdio>
#include <string>

using namespace puntilinea;

namespace {

std::string righe(std::size_t quante, const std::string &riga)
{
    std::string file;
    file.reserve(quante * riga.size());
    for (std::size_t i = 0; i < quante; ++i)
        file += riga;
    return file;
}

} // namespace

int main()
{
    std::printf("Caricamento di un file di righe brevi (LF): secondi, ns per riga\n");
    std::printf("%-14s %-14s %10s %12s\n", "righe", "codifica", "secondi", "ns/riga");
    const struct {
        const char *nome;
        std::string riga;
        puntilinea::Codifica attesa;
    } codifiche[] = {
        {"Windows-1252", "caff\xE8 nero\n", puntilinea::Codifica::Windows1252},
        {"UTF-8", "caff\xC3\xA8 nero\n", puntilinea::Codifica::Utf8},
    };
    for (const std::size_t milioni : {1, 4, 16}) {
        for (const auto &c : codifiche) {
            const std::size_t quante = milioni * 1000 * 1000;
            const std::string file = righe(quante, c.riga);
            qsizetype lunghezza = 0;
            bool giusta = true;
            const double secondi = migliorTempo(milioni > 4 ? 1 : 3, [&] {
                const filePannello::Letto letto = filePannello::leggi(file);
                lunghezza = letto.testo.size();
                giusta = letto.codifica == c.attesa;
            });
            if (!giusta || lunghezza < static_cast<qsizetype>(quante)) {
                std::fprintf(stderr, "%s: read wrong\n", c.nome);
                return 1;
            }
            std::printf("%-14s %-14s %10.3f %12.1f\n", (std::to_string(milioni) + " M").c_str(), c.nome, secondi,
                        secondi * 1e9 / static_cast<double>(quante));
        }
    }
    return 0;
}
