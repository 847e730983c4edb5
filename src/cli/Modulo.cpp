// Opening the decoding module, the one part of the converter that hears sound.
#include "cli/Comune.h"

#include <dlfcn.h>
#include <unistd.h>

namespace puntilinea::cli {

std::string cartellaDelProgramma(std::string_view relativa, std::string_view installata)
{
    char programma[4096];
    const ssize_t n = ::readlink("/proc/self/exe", programma, sizeof programma);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof programma)
        return std::string(installata);
    const std::string_view percorso(programma, static_cast<std::size_t>(n));
    return std::string(percorso.substr(0, percorso.rfind('/') + 1)).append(relativa);
}

int trascriviDalModulo(const Argomenti &a)
{
    const std::string percorso =
        cartellaDelProgramma(PUNTILINEA_MODULI_RELATIVA, PUNTILINEA_MODULI) + "/" + nomeModulo;
    // Never closed: the program ends when the command does.
    void *modulo = ::dlopen(percorso.c_str(), RTLD_NOW | RTLD_LOCAL);
    void *entrata = modulo ? ::dlsym(modulo, entrataModulo) : nullptr;
    if (!entrata) {
        const char *perche = ::dlerror();
        // The system's words name the file and what is wrong with it.
        scriviErrore(formato(_("Impossibile caricare la parte del programma che ascolta il suono: %1."),
                             {perTerminale(perche ? perche : percorso)}));
        return 1;
    }
    return reinterpret_cast<Trascrivi>(entrata)(&a);
}

} // namespace puntilinea::cli
