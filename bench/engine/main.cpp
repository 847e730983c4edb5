// Throughput of the engine in MB/s of input (1 MB = 10^6 bytes), on 10 MB of seeded
// English-like text and on its Morse: in process on one core, each byte loop path side
// by side (plain, SSE2, AVX2, AVX-512), both directions, both encodings; then as whole
// puntilinea-cli runs beside cat of the larger of their input and output, in the same
// run, Morse to text also held to one core; then 1 GB streamed through a pipe, with the
// converter's peak resident memory.
#include "Cronometro.h"
#include "TestoInglese.h"
#include "engine/Codifica.h"
#include "engine/Flusso.h"
#include "engine/Motore.h"
#include "engine/Vettori.h"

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

// The input as the converter hands it to a translator: read 128 KiB at a time and, in
// UTF-8, read through the decoder.
constexpr std::size_t pezzo = std::size_t{128} << 10;

template <typename F>
std::size_t aPezzi(const std::string &ingresso, puntilinea::Codifica codifica)
{
    F flusso(codifica);
    puntilinea::DaUtf8 lettore;
    std::size_t scritti = 0;
    for (std::size_t i = 0; i < ingresso.size(); i += pezzo) {
        const std::string_view p = std::string_view(ingresso).substr(i, pezzo);
        scritti += (codifica == puntilinea::Codifica::Utf8 ? flusso.traduci(p, lettore) : flusso.traduci(p)).size();
    }
    return scritti + flusso.concludi().size();
}

// One row: the same work on each path this processor has, MB/s of input.
void riga(const char *cosa, std::size_t byte, int ripetizioni, const std::function<void()> &lavoro)
{
    using puntilinea::vettori::Via;
    std::printf("%-46s", cosa);
    double migliore = 0;
    for (const Via via : puntilinea::vettori::tutteLeVie) {
        if (!puntilinea::vettori::forza(via)) {
            std::printf(" %9s", "-");
            continue;
        }
        const double secondi = medianaTempoProcessore(ripetizioni, lavoro);
        migliore = std::max(migliore, static_cast<double>(byte) / secondi);
        std::printf(" %9.0f", static_cast<double>(byte) / mega / secondi);
    }
    puntilinea::vettori::forza(puntilinea::vettori::viaMigliore());
    std::printf("  %5.2f GiB/s\n", migliore / (1u << 30));
    std::fflush(stdout);
}

void misuraMotore(const std::string &testo, const std::string &morse)
{
    using puntilinea::Codifica;
    using puntilinea::FlussoMorse;
    using puntilinea::FlussoTesto;
    // Many runs: the machine is shared, and the median is what a run takes.
    const int ripetizioni = 15;
    std::string buffer;
    const std::string morseUtf8(puntilinea::AUtf8(morse, buffer));
    Motore motore;
    ProgressoSemplice progresso;
    std::printf("Engine in process, one core, %zu MB of text and its %zu MB of Morse (%zu MB in UTF-8),\n"
                "MB/s of input by this thread's processor time, median of %d\n"
                "                                                  plain      SSE2      AVX2   AVX-512  best\n",
                testo.size() / mega, morse.size() / mega, morseUtf8.size() / mega, ripetizioni);
    riga("text -> Morse  whole text (the window)", testo.size(), ripetizioni, [&] {
        motore.AggiustaTesto(testo, progresso);
        motore.TraduciInMorse(progresso);
    });
    riga("text -> Morse  streaming, windows-1252", testo.size(), ripetizioni,
         [&] { aPezzi<FlussoMorse>(testo, Codifica::Windows1252); });
    riga("text -> Morse  streaming, utf-8", testo.size(), ripetizioni,
         [&] { aPezzi<FlussoMorse>(testo, Codifica::Utf8); });
    riga("Morse -> text  whole text (the window)", morse.size(), ripetizioni, [&] {
        motore.AggiustaMorse(morse, progresso);
        motore.TraduciInTesto(progresso);
    });
    riga("Morse -> text  streaming, windows-1252", morse.size(), ripetizioni,
         [&] { aPezzi<FlussoTesto>(morse, Codifica::Windows1252); });
    riga("Morse -> text  streaming, utf-8", morseUtf8.size(), ripetizioni,
         [&] { aPezzi<FlussoTesto>(morseUtf8, Codifica::Utf8); });

    // The same content in both encodings, by time: UTF-8 over Windows-1252, the two run
    // in turn so that each pair meets the same load, and the median of the pairs' ratios.
    const auto rapporto = [&](const std::function<void()> &cp1252, const std::function<void()> &utf8) {
        std::vector<double> rapporti;
        for (int r = 0; r < ripetizioni; ++r) {
            const double prima = migliorTempoProcessore(1, cp1252);
            rapporti.push_back(migliorTempoProcessore(1, utf8) / prima);
        }
        std::sort(rapporti.begin(), rapporti.end());
        return rapporti[rapporti.size() / 2];
    };
    const double versoMorse = rapporto([&] { aPezzi<FlussoMorse>(testo, Codifica::Windows1252); },
                                       [&] { aPezzi<FlussoMorse>(testo, Codifica::Utf8); });
    const double versoTesto = rapporto([&] { aPezzi<FlussoTesto>(morse, Codifica::Windows1252); },
                                       [&] { aPezzi<FlussoTesto>(morseUtf8, Codifica::Utf8); });
    std::printf("UTF-8 time over Windows-1252 time, streaming, same content, median of pairs run in turn:\n"
                "text -> Morse %.2fx, Morse -> text %.2fx\n\n",
                versoMorse, versoTesto);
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
    double processore = 0; // seconds of processor time, user and system, the process used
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
    c.processore = static_cast<double>(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec)
                   + static_cast<double>(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) * 1e-6;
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
    c.riuscita = std::fscanf(risposta, "%d %lf %ld %lf", &riuscita, &c.secondi, &c.piccoKiB, &c.processore) == 4
                 && riuscita == 1;
    c.riuscita = ::pclose(risposta) == 0 && c.riuscita;
    return c;
}

// The median of what several runs took, wall time and processor time each on its own,
// with the highest peak memory of them.
Corsa mediana(std::vector<Corsa> corse)
{
    Corsa m;
    m.riuscita = !corse.empty();
    for (const Corsa &c : corse) {
        m.riuscita = m.riuscita && c.riuscita;
        m.piccoKiB = std::max(m.piccoKiB, c.piccoKiB);
    }
    if (!m.riuscita)
        return m;
    const std::size_t mezzo = corse.size() / 2;
    std::nth_element(corse.begin(), corse.begin() + mezzo, corse.end(),
                     [](const Corsa &a, const Corsa &b) { return a.secondi < b.secondi; });
    m.secondi = corse[mezzo].secondi;
    std::nth_element(corse.begin(), corse.begin() + mezzo, corse.end(),
                     [](const Corsa &a, const Corsa &b) { return a.processore < b.processore; });
    m.processore = corse[mezzo].processore;
    return m;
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
    const std::string cat = "/bin/cat";

    // The text is ASCII, the same bytes in both encodings; the Morse's dots are not. cat
    // reads whichever is larger, the input or the output: the Morse, either way.
    const int ripetizioni = 9;
    const struct Prova {
        const char *nome;
        std::vector<std::string> argomenti;
        const std::string &file;
        std::size_t byte;
        const std::string &perCat;
        bool unCore = false; // held to one core, where the converter runs one thread
    } prove[] = {
        {"text -> Morse  (cli, windows-1252)", {"-e", "windows-1252", "morse"}, fileTesto, testo.size(), fileMorse},
        {"text -> Morse  (cli, utf-8)", {"morse"}, fileTesto, testo.size(), fileMorseUtf8},
        {"Morse -> text  (cli, windows-1252)", {"-e", "windows-1252", "testo"}, fileMorse, morse.size(), fileMorse},
        {"Morse -> text  (cli, utf-8)", {"testo"}, fileMorseUtf8, morseUtf8.size(), fileMorseUtf8},
        // The same on one core: what the second thread gains, in the same run.
        {"Morse -> text  (cli, windows-1252, one core)", {"-e", "windows-1252", "testo"}, fileMorse, morse.size(),
         fileMorse, true},
        {"Morse -> text  (cli, utf-8, one core)", {"testo"}, fileMorseUtf8, morseUtf8.size(), fileMorseUtf8, true},
    };
    // On a shared machine the wall time also holds the waits for a processor; the processor
    // time the process itself used is printed beside it.
    std::printf("Whole process, output to /dev/null, median of %d, beside cat of the larger of input and output;\n"
                "wall time, and in brackets the processor time (user + system) the process used\n"
                "                                            input MB         cli ms   cat MB         cat ms       cli/cat\n",
                ripetizioni);
    for (const Prova &p : prove) {
        if (!riuscito)
            break;
        // The converter and cat take turns, so that both meet the same load.
        std::vector<Corsa> corse, corseCat;
        for (int r = 0; r < ripetizioni; ++r) {
            if (p.unCore) {
                std::vector<std::string> argomenti{"-c", "0", cli};
                argomenti.insert(argomenti.end(), p.argomenti.begin(), p.argomenti.end());
                corse.push_back(corsaDaSola(sestesso, "/usr/bin/taskset", argomenti, p.file, 0));
            } else {
                corse.push_back(corsaDaSola(sestesso, cli, p.argomenti, p.file, 0));
            }
            corseCat.push_back(corsaDaSola(sestesso, cat, {}, p.perCat, 0));
        }
        const Corsa c = mediana(corse);
        const Corsa g = mediana(corseCat);
        riuscito = c.riuscita && g.riuscita;
        if (riuscito)
            std::printf("%-44s %6zu  %6.1f (%5.1f)   %6zu  %6.1f (%5.1f)  %5.2fx (%5.2fx)\n", p.nome, p.byte / mega,
                        c.secondi * 1e3, c.processore * 1e3, static_cast<std::size_t>(fs::file_size(p.perCat)) / mega,
                        g.secondi * 1e3, g.processore * 1e3, c.secondi / g.secondi,
                        c.processore / std::max(g.processore, 1e-3));
        std::fflush(stdout);
    }

    // Start-up: an empty input, where all a run costs is starting and ending, beside cat
    // of the same; many runs, as each is short.
    if (riuscito) {
        const int molte = 101;
        const std::string vuoto = (cartella / "vuoto.txt").string();
        riuscito = scriviFile(vuoto, "");
        std::vector<Corsa> corse, corseCat;
        for (int r = 0; r < molte && riuscito; ++r) {
            corse.push_back(corsaDaSola(sestesso, cli, {"morse"}, vuoto, 0));
            corseCat.push_back(corsaDaSola(sestesso, cat, {}, vuoto, 0));
        }
        const Corsa c = mediana(corse);
        const Corsa g = mediana(corseCat);
        riuscito = riuscito && c.riuscita && g.riuscita;
        if (riuscito)
            std::printf("%-44s %6d  %6.2f (%5.2f)   %6d  %6.2f (%5.2f)   (median of %d)\n", "start-up  (cli morse, empty input)",
                        0, c.secondi * 1e3, c.processore * 1e3, 0, g.secondi * 1e3, g.processore * 1e3, molte);
        std::fflush(stdout);
    }

    // Streaming: 16 copies through a pipe, with the converter's peak memory.
    std::printf("\nStreamed through a pipe, MB/s of input and the converter's peak resident memory\n");
    const struct Flusso {
        const char *nome;
        std::vector<std::string> argomenti;
        const std::string &file;
        std::size_t byte;
    } flussi[] = {
        {"text -> Morse  (cli, utf-8, from a pipe)", {"morse"}, fileTesto, 16 * testo.size()},
        {"Morse -> text  (cli, utf-8, from a pipe)", {"testo"}, fileMorseUtf8, 16 * morseUtf8.size()},
    };
    for (const Flusso &f : flussi) {
        if (!riuscito)
            break;
        const Corsa c = corsaDaSola(sestesso, cli, f.argomenti, f.file, 16);
        riuscito = c.riuscita;
        if (riuscito)
            std::printf("%-44s %5zu MB: %7.0f MB/s, peak %5.1f MB resident\n", f.nome, f.byte / mega,
                        static_cast<double>(f.byte) / mega / c.secondi, static_cast<double>(c.piccoKiB) / 1024);
        std::fflush(stdout);
    }
    fs::remove_all(cartella);
    return riuscito;
}

} // namespace

int main(int argc, char **argv)
{
    // --corsa FILE COPIES CLI ARGS...: one timed run, "1 seconds peak-KiB processor-seconds"
    // on stdout.
    if (argc >= 5 && std::string_view(argv[1]) == "--corsa") {
        const Corsa c = corsa(argv[4], argv + 4, argv[2], std::atoi(argv[3]));
        std::printf("%d %.6f %ld %.6f\n", c.riuscita ? 1 : 0, c.secondi, c.piccoKiB, c.processore);
        return c.riuscita ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH-TO-puntilinea-cli\n", argv[0]);
        return 2;
    }
    // 10 MB of text and the Morse the engine writes for it.
    const std::string testo = testoInglese(10 * mega, seme);
    Motore motore;
    ProgressoSemplice progresso;
    motore.AggiustaTesto(testo, progresso);
    motore.TraduciInMorse(progresso);
    const std::string morse = std::move(motore.Tradotto);
    misuraMotore(testo, morse);

    const std::string sestesso = std::filesystem::canonical("/proc/self/exe").string();
    if (!misuraCli(sestesso, std::filesystem::absolute(argv[1]).string(), testo, morse)) {
        std::fprintf(stderr, "puntilinea-cli failed\n");
        return 1;
    }
    return 0;
}
