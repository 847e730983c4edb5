// puntilinea-cli: translates a text or Morse file (or standard input) with the engine
// and writes the result's raw bytes to standard output.
#include "Memoria.h"
#include "Motore.h"
#include "TestoPannello.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view uso =
    "Uso: puntilinea-cli [-v] COMANDO [FILE]\n"
    "\n"
    "Traduce tra testo e codice Morse. Il testo e' in Windows-1252.\n"
    "\n"
    "Comandi:\n"
    "  morse     traduce in Morse il testo di FILE\n"
    "  testo     traduce in testo il Morse di FILE\n"
    "  aggiusta  riscrive il Morse di FILE nella forma standard\n"
    "\n"
    "Senza FILE, o con FILE \"-\", legge lo standard input. Il risultato va sullo\n"
    "standard output byte per byte, senza a capo finale.\n"
    "\n"
    "Opzioni:\n"
    "  -v        scrive anche \"N caratteri tradotti in M.\" sullo standard error\n"
    "  --help    mostra questo aiuto\n";

enum class Comando { Morse, Testo, Aggiusta };

struct Argomenti {
    Comando comando = Comando::Morse;
    std::string_view percorso = "-";
    bool dettagli = false;
};

bool scriviTutto(int fd, std::string_view dati)
{
    while (!dati.empty()) {
        const ssize_t scritti = ::write(fd, dati.data(), dati.size());
        if (scritti < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        dati.remove_prefix(static_cast<std::size_t>(scritti));
    }
    return true;
}

void scriviErrore(std::string_view messaggio)
{
    scriviTutto(STDERR_FILENO, messaggio);
}

// Reads all of fd into one buffer; a regular file is sized once from its length.
std::optional<std::string> leggiTutto(int fd)
{
    std::string dati;
    struct stat info {};
    std::size_t capienza = 1 << 16;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        capienza = static_cast<std::size_t>(info.st_size) + 1; // +1 sees the end at once
    puntilinea::dimensiona(dati, capienza);
    std::size_t letti = 0;
    for (;;) {
        if (letti == dati.size())
            puntilinea::dimensiona(dati, dati.size() * 2);
        const ssize_t n = ::read(fd, dati.data() + letti, dati.size() - letti);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        letti += static_cast<std::size_t>(n);
    }
    dati.resize(letti);
    return dati;
}

std::optional<Argomenti> leggiArgomenti(int argc, char **argv)
{
    Argomenti a;
    bool conComando = false;
    bool conPercorso = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-v") {
            a.dettagli = true;
        } else if (arg.size() > 1 && arg.front() == '-') {
            return std::nullopt; // an option we do not know
        } else if (!conComando) {
            if (arg == "morse")
                a.comando = Comando::Morse;
            else if (arg == "testo")
                a.comando = Comando::Testo;
            else if (arg == "aggiusta")
                a.comando = Comando::Aggiusta;
            else
                return std::nullopt;
            conComando = true;
        } else if (!conPercorso) {
            a.percorso = arg;
            conPercorso = true;
        } else {
            return std::nullopt;
        }
    }
    if (!conComando)
        return std::nullopt;
    return a;
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--help")
            return scriviTutto(STDOUT_FILENO, uso) ? 0 : 1;

    const std::optional<Argomenti> argomenti = leggiArgomenti(argc, argv);
    if (!argomenti) {
        scriviErrore(uso);
        return 2;
    }

    std::optional<std::string> contenuto;
    if (argomenti->percorso == "-") {
        contenuto = leggiTutto(STDIN_FILENO);
    } else {
        const int fd = ::open(std::string(argomenti->percorso).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            contenuto = leggiTutto(fd);
            ::close(fd);
        }
    }
    if (!contenuto) {
        scriviErrore("Cannot open file " + std::string(argomenti->percorso) + ".\n");
        return 1;
    }

    // Line breaks become CR LF as when the file is opened in the window.
    std::string &sorgente = *contenuto;
    puntilinea::TestoDaFileSulPosto(sorgente);

    puntilinea::Motore motore;
    puntilinea::ProgressoSemplice progresso;
    std::string pannello;
    std::string_view risultato;
    std::int32_t lunghezza = 0;
    switch (argomenti->comando) {
    case Comando::Morse:
        motore.AggiustaTesto(sorgente, progresso);
        if (!motore.Aggiustato.empty())
            motore.TraduciInMorse(progresso);
        risultato = motore.Tradotto;
        lunghezza = motore.LunghezzaTesto;
        break;
    case Comando::Testo:
        motore.AggiustaMorse(sorgente, progresso);
        if (!motore.Aggiustato.empty())
            motore.TraduciInTesto(progresso);
        risultato = motore.Tradotto;
        lunghezza = motore.LunghezzaMorse;
        break;
    case Comando::Aggiusta:
        pannello = motore.AggiustaMorse(sorgente, progresso);
        risultato = pannello;
        lunghezza = motore.LunghezzaMorse;
        break;
    }

    if (!scriviTutto(STDOUT_FILENO, risultato)) {
        scriviErrore("Cannot write the output.\n");
        return 1;
    }
    if (argomenti->dettagli)
        scriviErrore(std::to_string(lunghezza) + " caratteri tradotti in "
                     + std::to_string(risultato.size()) + ".\n");
    return 0;
}
