// Sizing the large byte buffers the engine fills.
#pragma once

#include <cstddef>
#include <memory>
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

// A block of bytes that is filled over and over, on huge pages where the system offers
// them: one page fault then maps the whole, where 4 KiB pages would take one each, and on
// a virtual machine each of those costs about as much as translating 30 KB. Best for a
// multiple of 2 MiB, as the whole block is mapped at once. Never zeroed.
struct LiberaBlocco {
    void operator()(char *blocco) const;
};
using Blocco = std::unique_ptr<char[], LiberaBlocco>;
Blocco bloccoGrande(std::size_t n);

// A buffer that serves piece after piece of a stream. It grows and never shrinks, and
// writes nothing into the room it gains: fresh memory is then touched, and mapped by the
// system a page fault per 4 KiB, only where a piece's bytes are actually written. A
// std::string would zero all of it first, and copy all it held at every growth, which
// for a converter run on a large file costs more than the translation of a piece.
class Spazio {
public:
    // Its start, with room for at least n bytes; of what it held, the first `tenuti`
    // bytes are kept.
    char *almeno(std::size_t n, std::size_t tenuti = 0);
    char *data() { return m_byte.get(); }
    const char *data() const { return m_byte.get(); }

private:
    std::unique_ptr<char[]> m_byte;
    std::size_t m_capacita = 0;
};

} // namespace puntilinea
