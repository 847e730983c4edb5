// Large buffers on transparent huge pages (Linux); elsewhere a plain resize.
#include "engine/Memoria.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace puntilinea {

namespace {

constexpr std::size_t paginaGrande = std::size_t{2} << 20;

// Gives the system `consiglio` for the whole pages of `pagina` bytes that lie within the n
// bytes at `inizio`. A mere hint, which changes no content: a refusal is of no concern.
void consiglia([[maybe_unused]] const char *inizio, [[maybe_unused]] std::size_t n,
               [[maybe_unused]] std::size_t pagina, [[maybe_unused]] int consiglio)
{
#if defined(__linux__)
    const auto da = (reinterpret_cast<std::uintptr_t>(inizio) + pagina - 1) & ~(pagina - 1);
    const auto a = (reinterpret_cast<std::uintptr_t>(inizio) + n) & ~(pagina - 1);
    if (a > da)
        ::madvise(reinterpret_cast<void *>(da), a - da, consiglio);
#endif
}

// Maps the first n bytes of a fresh buffer at once, where it is large enough to matter: a
// page fault per 4 KiB, on a virtual machine, costs as much as translating 30 KB, and a
// buffer that serves a stream is filled from its start at every piece. A system without
// the advice maps the pages as they are touched.
void mappa([[maybe_unused]] const char *inizio, [[maybe_unused]] std::size_t n)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    constexpr std::size_t pagina = 4096;
    if (n >= 16 * pagina)
        consiglia(inizio, n, pagina, MADV_POPULATE_WRITE);
#endif
}

} // namespace

void dimensiona(std::string &buffer, std::size_t n)
{
#if defined(__linux__)
    // Below a few huge pages the advice gains little and would only split mappings.
    constexpr std::size_t soglia = 4 * paginaGrande;
    if (n > buffer.capacity() && n >= soglia) {
        buffer.reserve(n);
        consiglia(buffer.data(), buffer.capacity(), paginaGrande, MADV_HUGEPAGE);
    }
#endif
    buffer.resize(n);
}

void LiberaBlocco::operator()(char *blocco) const
{
    std::free(blocco);
}

Blocco bloccoGrande(std::size_t n)
{
    const std::size_t arrotondato = (n + paginaGrande - 1) / paginaGrande * paginaGrande;
    auto *blocco = static_cast<char *>(std::aligned_alloc(paginaGrande, arrotondato));
    if (!blocco)
        throw std::bad_alloc();
#if defined(__linux__)
    consiglia(blocco, arrotondato, paginaGrande, MADV_HUGEPAGE);
#endif
    return Blocco(blocco);
}

char *almeno(std::string &buffer, std::size_t n)
{
    if (buffer.size() < n)
        dimensiona(buffer, n);
    return buffer.data();
}

char *Spazio::almeno(std::size_t n, std::size_t tenuti)
{
    if (n > m_capacita) {
        // Room to spare, and then doubling: pieces of a stream ask for a little more or
        // less each time, and a buffer grown and mapped anew for each would cost more
        // than the pieces.
        const std::size_t capacita = std::max(n + n / 2, 2 * m_capacita);
        auto nuovo = std::make_unique_for_overwrite<char[]>(capacita);
        if (const std::size_t copiati = std::min(tenuti, m_capacita); copiati > 0)
            std::memcpy(nuovo.get(), m_byte.get(), copiati);
        m_byte = std::move(nuovo);
        m_capacita = capacita;
        mappa(m_byte.get(), n);
    }
    return m_byte.get();
}

} // namespace puntilinea
