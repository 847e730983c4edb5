// WAV files of a Morse sound: 16-bit mono PCM, the 44-byte header written first from the
// sound's length, which GeneratoreSuono knows before making any sample.
//
// Writing to a pipe: the header needs the total length, and a pipe cannot be rewound to
// fix it afterwards. The whole Morse input is read first (it is small beside its sound:
// one byte of Morse becomes thousands of samples), the length computed from it, the
// header written, and the samples streamed after it in pieces. So the file is exact and
// seekable output is never needed.
#pragma once

#include "engine/Suono.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace puntilinea {

inline constexpr std::size_t byteIntestazioneWav = 44;

// The size of the whole file for a sound of `campioni` samples: header and 2 bytes a sample.
//   DimensioneWav(44100) == 88244
std::uint64_t DimensioneWav(std::uint64_t campioni);

// Whether the file's sizes still fit the 32-bit fields of its header: the format ends
// at 4 GiB. Callers check before writing anything.
//   WavEntroIlLimite(2147483629) == true, WavEntroIlLimite(2147483630) == false
bool WavEntroIlLimite(std::uint64_t campioni);

// The header of a 16-bit mono PCM file; nothing when the sound passes the limit.
std::optional<std::array<char, byteIntestazioneWav>> IntestazioneWav(std::uint64_t campioni, int campionamento);

enum class EsitoWav {
    Scritto,
    TroppoGrande,   // refused before anything was written
    ErroreScrittura // `scrivi` answered false; the file is incomplete
};

// Writes the generator's whole sound as a WAV file: the header, then the samples in
// pieces of about 64 KiB, each handed to `scrivi`, which answers whether it was written.
// Memory stays the same for any length. The generator should be fresh.
//   std::string file;
//   ScriviWav(g, [&](std::string_view b) { file += b; return true; });
EsitoWav ScriviWav(GeneratoreSuono &generatore, const std::function<bool(std::string_view)> &scrivi);

} // namespace puntilinea
