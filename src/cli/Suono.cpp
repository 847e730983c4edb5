// wav: the Morse played into a WAV file on standard output.
#include "cli/Comune.h"

#include "engine/Wav.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace puntilinea::cli {
namespace {

// A file of our own that no one else can open and that goes when the program ends, in
// $TMPDIR or /tmp; -1 with errno set when none can be made.
int fileTemporaneo()
{
    const char *cartella = std::getenv("TMPDIR");
    const std::string dove = cartella && *cartella ? cartella : "/tmp";
    const int fd = ::open(dove.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR))
        return fd;
    std::string nome = dove + "/puntilinea-cli-XXXXXX";
    const int altro = ::mkostemp(nome.data(), O_CLOEXEC);
    if (altro >= 0)
        ::unlink(nome.c_str());
    return altro;
}

} // namespace

// The header needs the sound's length, which only the whole Morse decides. The Morse goes
// to a temporary file as it arrives, its line breaks read as the window reads a file (so
// a lone CR is a word break there and here alike); the file is then mapped, its length
// counted in a first pass and its samples made in a second. The pages already read are
// given back as the sound is written, so memory stays the same for any length of input.
int suona(const Argomenti &a)
{
    const int temporaneo = fileTemporaneo();
    if (temporaneo < 0) {
        scriviErrore(formato(_("Impossibile creare un file temporaneo: %1."), {erroreDiSistema(errno)}));
        return 1;
    }
    struct Chiudi {
        int fd;
        ~Chiudi() { ::close(fd); }
    } chiudi{temporaneo};

    bool dopoCr = false; // the piece before ended in CR: an LF first in this one is its pair
    std::string righe;
    const int codice = leggiIngresso(
        a,
        [&](std::string_view letto, DaUtf8 *decodifica) -> std::optional<Uscita> {
            const std::string_view pezzo = decodifica ? decodifica->converti(letto) : letto;
            righe.clear();
            for (std::size_t da = 0; da < pezzo.size();) {
                const std::size_t a = std::min(pezzo.find_first_of("\r\n", da), pezzo.size());
                righe.append(pezzo.substr(da, a - da));
                if (a == pezzo.size())
                    break;
                if (pezzo[a] == '\r' || a > da || !dopoCr) // a CR, or an LF that pairs no CR
                    righe += "\r\n";
                dopoCr = pezzo[a] == '\r';
                da = a + 1;
            }
            if (!pezzo.empty() && pezzo.back() != '\r')
                dopoCr = false;
            if (scriviTutto(temporaneo, righe))
                return std::nullopt;
            scriviErrore(formato(_("Impossibile scrivere il file temporaneo: %1."), {erroreDiSistema(errno)}));
            return Uscita{1};
        },
        [] { return std::optional<Uscita>(); });
    if (codice != 0)
        return codice;

    struct stat st {};
    if (::fstat(temporaneo, &st) != 0) {
        scriviErrore(formato(_("Impossibile leggere il file temporaneo: %1."), {erroreDiSistema(errno)}));
        return 1;
    }
    const auto dimensione = static_cast<std::size_t>(st.st_size);
    void *mappa = nullptr;
    if (dimensione > 0) {
        mappa = ::mmap(nullptr, dimensione, PROT_READ, MAP_PRIVATE, temporaneo, 0);
        if (mappa == MAP_FAILED) {
            scriviErrore(formato(_("Impossibile leggere il file temporaneo: %1."), {erroreDiSistema(errno)}));
            return 1;
        }
        ::madvise(mappa, dimensione, MADV_SEQUENTIAL);
    }
    struct Smappa {
        void *mappa;
        std::size_t dimensione;
        ~Smappa()
        {
            if (mappa)
                ::munmap(mappa, dimensione);
        }
    } smappa{mappa, dimensione};
    // The pages of a file mapped for reading come back from the file when read again, so
    // dropping them all is always safe, and only the few being read are read twice. The
    // passes read the whole text inside the engine, so a second thread drops them while
    // they run, a few times a second.
    std::atomic<bool> finito{false};
    std::thread custode;
    if (mappa)
        custode = std::thread([&] {
            while (!finito.load()) {
                ::madvise(mappa, dimensione, MADV_DONTNEED);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    struct Ferma {
        std::atomic<bool> &finito;
        std::thread &custode;
        ~Ferma()
        {
            finito = true;
            if (custode.joinable())
                custode.join();
        }
    } ferma{finito, custode};

    const std::string_view morse(static_cast<const char *>(mappa), dimensione);
    GeneratoreSuono generatore(morse, a.suono);
    std::optional<Uscita> errore;
    const EsitoWav esito = ScriviWav(generatore, [&](std::string_view dati) {
        errore = scriviUscita(dati);
        return !errore;
    });
    if (esito == EsitoWav::TroppoGrande) {
        scriviErrore(_("Il suono supererebbe i 4 GiB che un file WAV può contenere; prova una velocità più alta (-w, -f)."));
        return 1;
    }
    if (errore)
        return errore->codice;
    if (a.dettagli)
        scriviErrore(formato(::ngettext("%1 caratteri suonati in %2 campioni.", "%1 caratteri suonati in %2 campioni.",
                                        morse.size()),
                             {std::to_string(morse.size()), std::to_string(generatore.campioniTotali())}));
    return 0;
}

} // namespace puntilinea::cli
