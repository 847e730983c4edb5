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

char *Spazio::almeno(std::size_t n, std::size_t tenuti)
{
    if (n > m_capacita) {
        // Doubling: a stream whose pieces ask a little more each time grows a few times only.
        const std::size_t capacita = std::max(n, 2 * m_capacita);
        auto nuovo = std::make_unique_for_overwrite<char[]>(capacita);
        if (const std::size_t copiati = std::min(tenuti, m_capacita); copiati > 0)
            std::memcpy(nuovo.get(), m_byte.get(), copiati);
        m_byte = std::move(nuovo);
        m_capacita = capacita;
    }
    return m_byte.get();
}

} // namespace puntilinea
