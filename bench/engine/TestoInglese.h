// Seeded English-like text for the benchmarks: words, numbers, punctuation and CR LF
// line breaks, the same bytes for the same seed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

std::string testoInglese(std::size_t lunghezza, std::uint32_t seme);
