// Throughput of the engine in MB/s of input (1 MB = 10^6 bytes): text to Morse and Morse
// to text on 1 MB and 64 MB of seeded English-like text and of its Morse, in process
// and as whole puntilinea-cli runs on the 64 MB files.
#include "TestoInglese.h"
#include "Motore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

using puntilinea::Motore;
using puntilinea::ProgressoSemplice;

namespace {

constexpr std::size_t mega = 1'000'000;
constexpr std::uint32_t seme = 1949;

// Best wall time of several runs: the least disturbed by whatever else the machine does.
double migliorTempo(int ripetizioni, const std::function<void()> &lavoro)
{
    double migliore = 1e300;
    for (int r = 0; r < ripetizioni; ++r) {
        const auto inizio = std::chrono::steady_clock::now();
        lavoro();
        const std::chrono::duration<double> durata = std::chrono::steady_clock::now() - inizio;
        migliore = std::min(migliore, durata.count());
    }
    return migliore;
}

void stampa(const char *cosa, std::size_t byte, double secondi, int ripetizioni)
{
    std::printf("%-34s %3zu MB: %7.0f MB/s  (best of %d)\n", cosa, byte / mega,
                static_cast<double>(byte) / mega / secondi, ripetizioni);
    std::fflush(stdout);
}

// The Morse the engine writes for English-like text, cut to the wanted length.
std::string morseInglese(std::size_t lunghezza)
{
    Motore motore;
    ProgressoSemplice progresso;
    std::size_t testo = lunghezza / 3;
    for (;;) {
        motore.AggiustaTesto(testoInglese(testo, seme + 1), progresso);
        motore.TraduciInMorse(progresso);
        if (motore.Tradotto.size() >= lunghezza)
            break;
        testo *= 2;
    }
    motore.Tradotto.resize(lunghezza);
    return std::move(motore.Tradotto);
}

void misuraMotore(const std::string &testo, const std::string &morse)
{
    // Many runs: the machine is shared, and the best run is the one least disturbed.
    const int ripetizioni = testo.size() > 8 * mega ? 8 : 100;
    Motore motore;
    ProgressoSemplice progresso;
    stampa("text -> Morse  (engine)", testo.size(), migliorTempo(ripetizioni, [&] {
               motore.AggiustaTesto(testo, progresso);
               motore.TraduciInMorse(progresso);
           }), ripetizioni);
    stampa("Morse -> text  (engine)", morse.size(), migliorTempo(ripetizioni, [&] {
               motore.AggiustaMorse(morse, progresso);
               motore.TraduciInTesto(progresso);
           }), ripetizioni);
}

bool scriviFile(const std::filesystem::path &percorso, const std::string &dati)
{
    std::ofstream file(percorso, std::ios::binary);
    file.write(dati.data(), static_cast<std::streamsize>(dati.size()));
    return static_cast<bool>(file);
}

// One run of the converter with its output thrown away; false if it did not succeed.
bool eseguiCli(const std::string &cli, const char *comando, const std::string &percorso)
{
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_addopen(&azioni, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char *> argomenti = {const_cast<char *>(cli.c_str()), const_cast<char *>(comando),
                                     const_cast<char *>(percorso.c_str()), nullptr};
    pid_t pid = 0;
    const int errore = posix_spawn(&pid, cli.c_str(), &azioni, nullptr, argomenti.data(), environ);
    posix_spawn_file_actions_destroy(&azioni);
    int stato = 0;
    return errore == 0 && waitpid(pid, &stato, 0) == pid && WIFEXITED(stato)
           && WEXITSTATUS(stato) == 0;
}

bool misuraCli(const std::string &cli, const std::string &testo, const std::string &morse)
{
    namespace fs = std::filesystem;
    std::string modello = (fs::temp_directory_path() / "puntilinea-bench-XXXXXX").string();
    if (!mkdtemp(modello.data()))
        return false;
    const fs::path cartella = modello;
    const std::string fileTesto = (cartella / "testo.txt").string();
    const std::string fileMorse = (cartella / "morse.mrs").string();
    bool riuscito = scriviFile(fileTesto, testo) && scriviFile(fileMorse, morse);

    constexpr int ripetizioni = 5;
    const struct { const char *nome; const char *comando; const std::string &file; std::size_t byte; } prove[] = {
        {"text -> Morse  (puntilinea-cli)", "morse", fileTesto, testo.size()},
        {"Morse -> text  (puntilinea-cli)", "testo", fileMorse, morse.size()},
    };
    for (const auto &p : prove) {
        if (!riuscito)
            break;
        const double secondi = migliorTempo(ripetizioni, [&] {
            riuscito = riuscito && eseguiCli(cli, p.comando, p.file);
        });
        if (riuscito)
            stampa(p.nome, p.byte, secondi, ripetizioni);
    }
    fs::remove_all(cartella);
    return riuscito;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH-TO-puntilinea-cli\n", argv[0]);
        return 2;
    }
    std::printf("Engine throughput, MB/s of input (1 MB = 10^6 bytes)\n");
    for (const std::size_t byte : {1 * mega, 64 * mega})
        misuraMotore(testoInglese(byte, seme), morseInglese(byte));

    const std::string testo = testoInglese(64 * mega, seme);
    const std::string morse = morseInglese(64 * mega);
    if (!misuraCli(argv[1], testo, morse)) {
        std::fprintf(stderr, "puntilinea-cli failed\n");
        return 1;
    }
    return 0;
}
