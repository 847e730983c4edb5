// The codes printed in the Morse chart picture: digits and letters with "." as the dot.
// Kept free of Qt so a test can hold it against the engine's encode table.
#pragma once

#include <array>

namespace puntilinea::disegna {

struct VoceTabella {
    char carattere;
    const char *codice; // '.' dot, '-' dash
};

// Chart order: 1 to 9 then 0, so the two rows of the digit table read 1-5 and 6-0.
inline constexpr std::array<VoceTabella, 10> Numeri = {{
    {'1', ".----"}, {'2', "..---"}, {'3', "...--"}, {'4', "....-"}, {'5', "....."},
    {'6', "-...."}, {'7', "--..."}, {'8', "---.."}, {'9', "----."}, {'0', "-----"},
}};

inline constexpr std::array<VoceTabella, 26> Lettere = {{
    {'A', ".-"},   {'B', "-..."}, {'C', "-.-."}, {'D', "-.."},  {'E', "."},
    {'F', "..-."}, {'G', "--."},  {'H', "...."}, {'I', ".."},   {'J', ".---"},
    {'K', "-.-"},  {'L', ".-.."}, {'M', "--"},   {'N', "-."},   {'O', "---"},
    {'P', ".--."}, {'Q', "--.-"}, {'R', ".-."},  {'S', "..."},  {'T', "-"},
    {'U', "..-"},  {'V', "...-"}, {'W', ".--"},  {'X', "-..-"}, {'Y', "-.--"},
    {'Z', "--.."},
}};

} // namespace puntilinea::disegna
