// The Morse alphabet: letter codes, the encode table and the decode table.
// All text is Windows-1252 bytes; the dot of letters is the middle dot 0xB7.
#pragma once

#include <cstdint>
#include <string_view>

namespace puntilinea {

inline constexpr char Punto = '\xB7'; // the middle dot "·"

// Letter code 0..106 of a byte; 0 means "no letter" (also for "/").
//   TraduciInAscii('A') == 11, TraduciInAscii('\xE0') == 85 (à), TraduciInAscii(' ') == 0
std::uint8_t TraduciInAscii(unsigned char c) noexcept;

// The Morse the encoder writes for a letter code (0..106); code 0 is written "/".
//   CodiceMorse(11) == "\xB7-" (A), CodiceMorse(3) == "..---" (2)
std::string_view CodiceMorse(std::uint8_t codice) noexcept;

// The character a whole Morse token reads as (digits, small letters), or ' ' when the
// token is empty or not in the table. Only middle dots are dots here.
//   TraduciLettera("\xB7-") == 'a', TraduciLettera("..---") == ' '
char TraduciLettera(std::string_view token) noexcept;

} // namespace puntilinea
