// Large buffers on transparent huge pages (Linux); elsewhere a plain resize.
#include "engine/Memoria.h"

#include <cstdint>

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

char *almeno(std::string &buffer, std::size_t n)
{
    if (buffer.size() < n)
        dimensiona(buffer, n);
    return buffer.data();
}

} // namespace puntilinea
