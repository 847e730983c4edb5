// puntilinea-cli: the engine as a Unix filter. It reads a text or Morse file (or standard
// input) a piece at a time, translates each piece as it arrives and writes the result to
// standard output, in UTF-8 or in the program's own Windows-1252; or it plays Morse into
// a WAV file, or hears the Morse in an audio file. Each command has a file of its own.
#include "cli/Comune.h"

#include <clocale>
#include <csignal>
#include <string>

namespace {

constexpr const char *dominio = "puntilinea-cli"; // the name of its message catalogue

// The language of the messages is the user's; the catalogues lie where they are installed
// relative to the program (bin/ and share/locale/), as they also do in the build tree, so
// an unpacked or moved tree finds its own.
void apriCatalogo()
{
    std::setlocale(LC_MESSAGES, "");
    const std::string cartella = puntilinea::cli::cartellaDelProgramma(PUNTILINEA_LOCALE_RELATIVA, PUNTILINEA_LOCALE);
    ::bindtextdomain(dominio, cartella.c_str());
    ::bind_textdomain_codeset(dominio, "UTF-8");
    ::textdomain(dominio);
}

} // namespace

int main(int argc, char **argv)
{
    using namespace puntilinea::cli;
    apriCatalogo();
    // Past a file-size limit (ulimit -f) a write fails with EFBIG, which is reported like
    // any other, rather than the signal ending the program unannounced.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::variant<Argomenti, Uscita> argomenti = leggiArgomenti(argc, argv);
    if (const Uscita *uscita = std::get_if<Uscita>(&argomenti))
        return uscita->codice;
    const Argomenti &a = std::get<Argomenti>(argomenti);
    switch (a.comando->lavoro) {
    case Lavoro::Suona:
        return suona(a);
    case Lavoro::Ascolta:
        return trascriviDalModulo(a);
    case Lavoro::Traduce:
        break;
    }
    return traduci(a);
}
