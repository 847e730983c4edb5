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

void dimensiona(std::string &buffer, std::size_t n)
{
#if defined(__linux__)
    constexpr std::size_t paginaGrande = std::size_t{2} << 20;
    // Below a few huge pages the advice gains little and would only split mappings.
    constexpr std::size_t soglia = 4 * paginaGrande;
    if (n > buffer.capacity() && n >= soglia) {
        buffer.reserve(n);
        // Only whole huge pages inside the new block are advised; the advice changes no
        // content and is a mere hint, so a refusal is of no concern.
        const auto inizio = reinterpret_cast<std::uintptr_t>(buffer.data());
        const std::uintptr_t primo = (inizio + paginaGrande - 1) & ~(paginaGrande - 1);
        const std::uintptr_t ultimo = (inizio + buffer.capacity()) & ~(paginaGrande - 1);
        if (ultimo > primo)
            ::madvise(reinterpret_cast<void *>(primo), ultimo - primo, MADV_HUGEPAGE);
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
    constexpr std::size_t paginaGrande = std::size_t{2} << 20;
    const std::size_t arrotondato = (n + paginaGrande - 1) / paginaGrande * paginaGrande;
    auto *blocco = static_cast<char *>(std::aligned_alloc(paginaGrande, arrotondato));
    if (!blocco)
        throw std::bad_alloc();
#if defined(__linux__)
    ::madvise(blocco, arrotondato, MADV_HUGEPAGE); // a hint only
#endif
    return Blocco(blocco);
}

char *almeno(std::string &buffer, std::size_t n)
{
    if (buffer.size() < n)
        dimensiona(buffer, n);
    return buffer.data();
}

namespace {

// Maps the first n bytes of a fresh buffer at once, where it is large enough to matter: a
// page fault per 4 KiB, on a virtual machine, costs as much as translating 30 KB, and a
// buffer that serves a stream is filled from its start at every piece. Only a hint: a
// system without it maps the pages as they are touched.
void mappa([[maybe_unused]] char *inizio, [[maybe_unused]] std::size_t n)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    constexpr std::size_t pagina = 4096;
    if (n < 16 * pagina)
        return;
    const auto da = (reinterpret_cast<std::uintptr_t>(inizio) + pagina - 1) & ~(pagina - 1);
    const auto a = (reinterpret_cast<std::uintptr_t>(inizio) + n) & ~(pagina - 1);
    if (a > da)
        ::madvise(reinterpret_cast<void *>(da), a - da, MADV_POPULATE_WRITE);
#endif
}

} // namespace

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
