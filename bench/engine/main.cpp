// Throughput of the engine in MB/s of input (1 MB = 10^6 bytes): text to Morse and Morse
// to text on 1 MB and 64 MB of seeded English-like text and of its Morse, in process;
// then as whole puntilinea-cli runs, with their peak resident memory: on the 64 MB files
// in both encodings, and on 1 GB streamed through a pipe.
#include "Cronometro.h"
#include "TestoInglese.h"
#include "engine/Codifica.h"
#include "engine/Motore.h"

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
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using puntilinea::Motore;
using puntilinea::ProgressoSemplice;

namespace {

constexpr std::size_t mega = 1'000'000;
constexpr std::uint32_t seme = 1949;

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

struct Corsa {
    bool riuscita = false;
    double secondi = 0;
    long piccoKiB = 0; // peak resident memory of the converter
};

// One run of the converter with its output thrown away, timed from start to exit. Its
// input is the file `percorso`, `copie` times over through a pipe, or the file itself
// when `copie` is 0. This runs in a small process of its own (see main): a child's peak
// memory as the system reports it starts from its parent's at the moment it is started.
Corsa corsa(const char *cli, char **argomenti, const char *percorso, int copie)
{
    Corsa c;
    const int file = ::open(percorso, O_RDONLY | O_CLOEXEC);
    int pipe[2] = {-1, -1};
    if (file < 0 || (copie > 0 && ::pipe2(pipe, O_CLOEXEC) != 0))
        return c;
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_addopen(&azioni, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&azioni, copie > 0 ? pipe[0] : file, 0);

    const auto inizio = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int errore = posix_spawn(&pid, cli, &azioni, nullptr, argomenti, environ);
    posix_spawn_file_actions_destroy(&azioni);
    bool scritto = true;
    if (copie > 0) {
        ::close(pipe[0]);
        std::vector<char> buffer(std::size_t{1} << 20);
        for (int k = 0; k < copie && scritto && errore == 0; ++k) {
            ::lseek(file, 0, SEEK_SET);
            for (ssize_t n; scritto && (n = ::read(file, buffer.data(), buffer.size())) > 0;)
                for (ssize_t fatto = 0; scritto && fatto < n;) {
                    const ssize_t w = ::write(pipe[1], buffer.data() + fatto, static_cast<std::size_t>(n - fatto));
                    scritto = w > 0;
                    fatto += w > 0 ? w : 0;
                }
        }
        ::close(pipe[1]);
    }
    ::close(file);
    int stato = 0;
    rusage uso{};
    c.riuscita = errore == 0 && ::wait4(pid, &stato, 0, &uso) == pid && WIFEXITED(stato)
                 && WEXITSTATUS(stato) == 0 && scritto;
    const std::chrono::duration<double> durata = std::chrono::steady_clock::now() - inizio;
    c.secondi = durata.count();
    c.piccoKiB = uso.ru_maxrss;
    return c;
}

// The same run through this program started again as a small process: `corsa` there.
Corsa corsaDaSola(const std::string &sestesso, const std::string &cli, const std::vector<std::string> &argomenti,
                  const std::string &percorso, int copie)
{
    std::string linea = "'" + sestesso + "' --corsa '" + percorso + "' " + std::to_string(copie) + " '" + cli + "'";
    for (const std::string &a : argomenti)
        linea += " '" + a + "'";
    Corsa c;
    FILE *risposta = ::popen(linea.c_str(), "r");
    if (!risposta)
        return c;
    int riuscita = 0;
    c.riuscita = std::fscanf(risposta, "%d %lf %ld", &riuscita, &c.secondi, &c.piccoKiB) == 3 && riuscita == 1;
    c.riuscita = ::pclose(risposta) == 0 && c.riuscita;
    return c;
}

void stampaCli(const char *cosa, std::size_t byte, const Corsa &migliore, long piccoKiB, int ripetizioni)
{
    std::printf("%-44s %5zu MB: %7.0f MB/s, peak %5.1f MB resident  (best of %d)\n", cosa, byte / mega,
                static_cast<double>(byte) / mega / migliore.secondi, static_cast<double>(piccoKiB) / 1024,
                ripetizioni);
    std::fflush(stdout);
}

bool misuraCli(const std::string &sestesso, const std::string &cli, const std::string &testo, const std::string &morse)
{
    namespace fs = std::filesystem;
    std::string modello = (fs::temp_directory_path() / "puntilinea-bench-XXXXXX").string();
    if (!mkdtemp(modello.data()))
        return false;
    const fs::path cartella = modello;
    std::string buffer;
    const std::string morseUtf8(puntilinea::AUtf8(morse, buffer));
    const std::string fileTesto = (cartella / "testo.txt").string();
    const std::string fileMorse = (cartella / "morse.mrs").string();
    const std::string fileMorseUtf8 = (cartella / "morse-utf8.txt").string();
    bool riuscito = scriviFile(fileTesto, testo) && scriviFile(fileMorse, morse) && scriviFile(fileMorseUtf8, morseUtf8);

    // The text is ASCII, the same bytes in both encodings; the Morse's dots are not.
    // Windows-1252 is what the converter read and wrote before it was a filter.
    const struct Prova {
        const char *nome;
        std::vector<std::string> argomenti;
        const std::string &file;
        int copie; // through a pipe, or 0 for the file as it is
        std::size_t byte;
        int ripetizioni;
    } prove[] = {
        {"text -> Morse  (cli, windows-1252)", {"-e", "windows-1252", "morse"}, fileTesto, 0, testo.size(), 5},
        {"Morse -> text  (cli, windows-1252)", {"-e", "windows-1252", "testo"}, fileMorse, 0, morse.size(), 5},
        {"text -> Morse  (cli, utf-8)", {"morse"}, fileTesto, 0, testo.size(), 5},
        {"Morse -> text  (cli, utf-8)", {"testo"}, fileMorseUtf8, 0, morseUtf8.size(), 5},
        {"text -> Morse  (cli, utf-8, from a pipe)", {"morse"}, fileTesto, 16, 16 * testo.size(), 1},
        {"Morse -> text  (cli, utf-8, from a pipe)", {"testo"}, fileMorseUtf8, 16, 16 * morseUtf8.size(), 1},
    };
    for (const Prova &p : prove) {
        Corsa migliore;
        migliore.secondi = 1e300;
        long picco = 0;
        for (int r = 0; r < p.ripetizioni && riuscito; ++r) {
            const Corsa c = corsaDaSola(sestesso, cli, p.argomenti, p.file, p.copie);
            riuscito = c.riuscita;
            picco = std::max(picco, c.piccoKiB);
            if (c.secondi < migliore.secondi)
                migliore = c;
        }
        if (!riuscito)
            break;
        stampaCli(p.nome, p.byte, migliore, picco, p.ripetizioni);
    }
    fs::remove_all(cartella);
    return riuscito;
}

} // namespace

int main(int argc, char **argv)
{
    // --corsa FILE COPIES CLI ARGS...: one timed run, "1 seconds peak-KiB" on stdout.
    if (argc >= 5 && std::string_view(argv[1]) == "--corsa") {
        const Corsa c = corsa(argv[4], argv + 4, argv[2], std::atoi(argv[3]));
        std::printf("%d %.6f %ld\n", c.riuscita ? 1 : 0, c.secondi, c.piccoKiB);
        return c.riuscita ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH-TO-puntilinea-cli\n", argv[0]);
        return 2;
    }
    std::printf("Engine throughput, MB/s of input (1 MB = 10^6 bytes)\n");
    for (const std::size_t byte : {1 * mega, 64 * mega})
        misuraMotore(testoInglese(byte, seme), morseInglese(byte));

    std::printf("Whole puntilinea-cli runs, MB/s of input and peak resident memory\n");
    const std::string testo = testoInglese(64 * mega, seme);
    const std::string morse = morseInglese(64 * mega);
    const std::string sestesso = std::filesystem::canonical("/proc/self/exe").string();
    if (!misuraCli(sestesso, std::filesystem::absolute(argv[1]).string(), testo, morse)) {
        std::fprintf(stderr, "puntilinea-cli failed\n");
        return 1;
    }
    return 0;
}
