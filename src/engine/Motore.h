// The translation engine: normalization and translation in both directions, over
// Windows-1252 byte strings, with the state the main window shares with it.
#pragma once

#include "engine/Progresso.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace puntilinea {

class Motore {
public:
    // State shared with the translate commands; Azzera() clears it for the reset.
    std::string Aggiustato;          // the normalized source of the last normalization
    std::string Tradotto;            // the result of the last translation
    std::int32_t LunghezzaTesto = 0; // text pane length at its last normalization
    std::int32_t LunghezzaMorse = 0; // Morse pane length at its last normalization

    // Text to Morse. The source may hold any bytes, but must not be a view of Aggiustato.
    void AggiustaTesto(std::string_view testo, Progresso &progresso);
    void TraduciInMorse(Progresso &progresso);

    // Morse to text. AggiustaMorse gives back the Morse pane's rebuilt text.
    std::string AggiustaMorse(std::string_view morse, Progresso &progresso);
    void TraduciInTesto(Progresso &progresso);

    void Azzera();
};

} // namespace puntilinea
