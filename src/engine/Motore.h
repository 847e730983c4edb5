// The translation engine: normalization and translation in both directions, over
// Windows-1252 byte strings, with the state the main window shares with it.
#pragma once

#include "engine/Progresso.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace puntilinea {

// The two ways a text goes: from the text pane into Morse, from the Morse pane into text.
enum class Verso { InMorse, InTesto };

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

// A translate command's whole work on the source pane's bytes: the normalization for
// `verso`, then, unless it leaves Aggiustato empty, the translation into Tradotto. Gives
// whether anything was translated; when not, Tradotto is left as it was and the other
// pane gets nothing. `dopoAggiusta` hears, between the two steps, what the normalization
// gives back: the Morse pane's rebuilt text from Morse, an empty string from text.
bool traduzioneIntera(Motore &motore, Verso verso, std::string_view sorgente, Progresso &progresso,
                      const std::function<void(std::string &&pannello)> &dopoAggiusta = {});

// The translation alone, what a translate command puts into the other pane:
//   traduzioneIntera(Verso::InMorse, "SOS") == "\xB7\xB7\xB7/ ---/ \xB7\xB7\xB7"
std::string traduzioneIntera(Verso verso, std::string_view sorgente);

} // namespace puntilinea
