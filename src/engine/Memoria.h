// Sizing the large byte buffers the engine fills.
#pragma once

#include <cstddef>
#include <string>

namespace puntilinea {

// Makes `buffer` n bytes long, keeping what it holds up to n. A buffer that has to grow
// for a large text is placed on huge pages where the system offers them: the first
// touch of fresh memory otherwise costs one page fault per 4 KiB, which on large texts
// takes longer than the translation itself.
void dimensiona(std::string &buffer, std::size_t n);

// Gives a buffer's start, at least n bytes long. Buffers that serve piece after piece
// only grow, and are never emptied between pieces, so that a piece costs no zeroing of
// memory it overwrites.
char *almeno(std::string &buffer, std::size_t n);

} // namespace puntilinea
