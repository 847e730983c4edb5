// The WAV header and the streaming writer.
#include "engine/Wav.h"

#include <vector>

namespace puntilinea {

namespace {

constexpr std::uint64_t byteCampione = 2;

void scriviLe(char *p, std::uint32_t valore, int byte)
{
    for (int k = 0; k < byte; ++k)
        p[k] = static_cast<char>((valore >> (8 * k)) & 0xFF);
}

} // namespace

std::uint64_t DimensioneWav(std::uint64_t campioni)
{
    return byteIntestazioneWav + byteCampione * campioni;
}

bool WavEntroIlLimite(std::uint64_t campioni)
{
    // The RIFF size counts the file less its first 8 bytes, in 32 bits. The guard on
    // `campioni` keeps the sum itself from overflowing.
    return campioni <= 0xFFFFFFFFu && DimensioneWav(campioni) - 8 <= 0xFFFFFFFFu;
}

std::optional<std::array<char, byteIntestazioneWav>> IntestazioneWav(std::uint64_t campioni, int campionamento)
{
    if (!WavEntroIlLimite(campioni) || campionamento <= 0)
        return std::nullopt;
    const auto dati = static_cast<std::uint32_t>(byteCampione * campioni);
    const auto frequenza = static_cast<std::uint32_t>(campionamento);
    std::array<char, byteIntestazioneWav> h{};
    char *p = h.data();
    auto testo = [&](std::string_view quattro) {
        quattro.copy(p, 4);
        p += 4;
    };
    auto numero = [&](std::uint32_t valore, int byte) {
        scriviLe(p, valore, byte);
        p += byte;
    };
    testo("RIFF");
    numero(36 + dati, 4);
    testo("WAVE");
    testo("fmt ");
    numero(16, 4);           // size of the format chunk
    numero(1, 2);            // PCM
    numero(1, 2);            // mono
    numero(frequenza, 4);
    numero(frequenza * byteCampione, 4); // bytes a second
    numero(byteCampione, 2); // bytes a frame
    numero(16, 2);           // bits a sample
    testo("data");
    numero(dati, 4);
    return h;
}

EsitoWav ScriviWav(GeneratoreSuono &generatore, const std::function<bool(std::string_view)> &scrivi)
{
    const auto intestazione = IntestazioneWav(generatore.campioniTotali(), generatore.tempi().impostazioni().campionamento);
    if (!intestazione)
        return EsitoWav::TroppoGrande;
    if (!scrivi({intestazione->data(), intestazione->size()}))
        return EsitoWav::ErroreScrittura;

    constexpr std::size_t pezzo = 32768;
    std::vector<std::int16_t> campioni(pezzo);
    std::vector<char> byte(pezzo * byteCampione);
    while (const std::size_t n = generatore.genera(campioni.data(), pezzo)) {
        for (std::size_t k = 0; k < n; ++k) // little-endian whatever the machine
            scriviLe(byte.data() + 2 * k, static_cast<std::uint16_t>(campioni[k]), 2);
        if (!scrivi({byte.data(), n * byteCampione}))
            return EsitoWav::ErroreScrittura;
    }
    return EsitoWav::Scritto;
}

} // namespace puntilinea
