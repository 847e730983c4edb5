// puntilinea-cli: the engine as a Unix filter. It reads a text or Morse file (or standard
// input) a piece at a time, translates each piece as it arrives and writes the result to
// standard output, in UTF-8 or in the program's own Windows-1252; or it plays Morse into
// a WAV file, or hears the Morse in an audio file.
#include "engine/Codifica.h"
#include "engine/Flusso.h"
#include "engine/Wav.h"
#include "ricezione/FileAudio.h"
#include "ricezione/Ricevitore.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <charconv>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <getopt.h>
#include <initializer_list>
#include <libintl.h>
#include <locale.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <strings.h>
#include <thread>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>
#include <vector>

// The messages are written in Italian and looked up in the catalogue of the user's
// language: _ translates, N_ only marks a text that is translated where it is shown.
#define _(testo) ::gettext(testo)
#define N_(testo) testo

namespace {

using puntilinea::Codifica;
using puntilinea::Flusso;

// Every command, one entry each: the help lists them from here and the command line
// looks them up here. A command's translator reads the pane text in Windows-1252 bytes
// and writes in the encoding it is given; the two without one make sound and hear it.
enum class Lavoro { Traduce, Suona, Ascolta };

struct Comando {
    std::string_view nome;
    const char *aiuto; // its line in the help, marked for translation
    std::unique_ptr<Flusso> (*crea)(Codifica uscita);
    Lavoro lavoro = Lavoro::Traduce;
};

template <typename F>
std::unique_ptr<Flusso> crea(Codifica uscita)
{
    return std::make_unique<F>(uscita);
}

constexpr Comando comandi[] = {
    {"morse", N_("traduce in Morse il testo di FILE"), crea<puntilinea::FlussoMorse>},
    {"testo", N_("traduce in testo il Morse di FILE"), crea<puntilinea::FlussoTesto>},
    {"aggiusta", N_("riscrive il Morse di FILE nella forma standard"), crea<puntilinea::FlussoAggiusta>},
    {"wav", N_("suona il Morse di FILE in un file WAV (16 bit, mono, 44,1 kHz)"), nullptr, Lavoro::Suona},
    {"decodifica", N_("trascrive il Morse che si sente nel file audio FILE"), nullptr, Lavoro::Ascolta},
};

constexpr std::string_view comandoAscolto = "decodifica";

constexpr std::string_view nomeProgramma = "puntilinea-cli";
constexpr const char *dominio = "puntilinea-cli"; // the name of its message catalogue

// Bytes read at a time: large enough that the system calls cost nothing, small enough
// that every buffer behind them stays in the processor's cache.
constexpr std::size_t pezzo = std::size_t{128} << 10;

struct Argomenti {
    const Comando *comando = nullptr;
    std::string percorso = "-";
    Codifica codifica = Codifica::Utf8;
    bool dettagli = false;
    puntilinea::ImpostazioniSuono suono;
    bool conOpzioniSuono = false;
    bool testo = false; // decodifica: the text rather than the Morse
};

// The sound options' ranges, the window's.
struct Limiti {
    int minimo;
    int massimo;
};
constexpr Limiti limitiVelocita{puntilinea::wpmMinima, puntilinea::wpmMassima};
constexpr Limiti limitiTono{puntilinea::frequenzaMinima, puntilinea::frequenzaMassima};

// What main returns when the work was cut short: the status to exit with.
struct Uscita {
    int codice;
};

// A message with its values put where it marks %1, %2, ...: a translation may need them in
// another order than the Italian.
std::string formato(std::string_view modello, std::initializer_list<std::string_view> valori)
{
    std::string risultato;
    for (std::size_t i = 0; i < modello.size(); ++i) {
        if (modello[i] == '%' && i + 1 < modello.size() && modello[i + 1] >= '1'
            && static_cast<std::size_t>(modello[i + 1] - '1') < valori.size()) {
            risultato += valori.begin()[modello[i + 1] - '1'];
            ++i;
        } else {
            risultato += modello[i];
        }
    }
    return risultato;
}

// The system's own words for an error, the same in every language, as they have always
// been printed.
std::string erroreDiSistema(int codice)
{
    static const locale_t localeC = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    return ::strerror_l(codice, localeC);
}

// The word before the last of a list of alternatives.
std::string oppure()
{
    // TRANSLATORS: joins the last two commands of a list, "morse, testo, aggiusta o wav".
    return _(" o ");
}

std::string elencoComandi(std::string_view congiunzione)
{
    std::string elenco;
    for (std::size_t k = 0; k < std::size(comandi); ++k) {
        if (k > 0)
            elenco += k + 1 == std::size(comandi) ? congiunzione : std::string_view(", ");
        elenco += comandi[k].nome;
    }
    return elenco;
}

std::string testoAiuto()
{
    std::string aiuto = _("Uso: puntilinea-cli [OPZIONI] COMANDO [FILE]\n"
                          "\n"
                          "Traduce tra testo e codice Morse. Legge e scrive un pezzo alla volta: il\n"
                          "risultato esce mentre il testo arriva, anche da una pipe senza fine.\n"
                          "\n"
                          "Comandi:\n");
    std::size_t colonna = 0; // the descriptions line up two spaces after the longest name
    for (const Comando &c : comandi)
        colonna = std::max(colonna, c.nome.size() + 4);
    for (const Comando &c : comandi) {
        std::string riga = "  " + std::string(c.nome);
        riga.resize(colonna, ' ');
        aiuto += riga + _(c.aiuto) + "\n";
    }
    aiuto += _(
        "\n"
        "Senza FILE, o con FILE \"-\", legge lo standard input. Il risultato va sullo\n"
        "standard output, senza a capo finale. wav legge tutto il Morse prima di\n"
        "scrivere, perche' l'intestazione del file ne dichiara la durata: lo tiene\n"
        "in un file temporaneo (in $TMPDIR, o /tmp), non in memoria. decodifica\n"
        "legge ogni formato audio di libsndfile (WAV, FLAC, Ogg, Opus, MP3...; dallo\n"
        "standard input il WAV), trova da se' il tono e la velocita' e scrive il Morse\n"
        "man mano che lo sente.\n"
        "\n"
        "Opzioni:\n"
        "  -e, --encoding=CODIFICA  utf-8 (predefinita) o windows-1252, per quello che\n"
        "                           legge e per quello che scrive; windows-1252 e' il\n"
        "                           formato dei file del programma\n"
        "  -v                       scrive anche \"N caratteri tradotti in M.\" sullo\n"
        "                           standard error; con decodifica il tono, la velocita'\n"
        "                           e la durata ascoltata\n"
        "  -w WPM                   per wav: velocita' dei caratteri in parole al minuto,\n"
        "                           da 5 a 60 (predefinita 20)\n"
        "  -f WPM                   per wav: velocita' complessiva, da 5 a quella dei\n"
        "                           caratteri; piu' bassa allunga le pause (Farnsworth)\n"
        "  -t HZ                    per wav: frequenza del tono, da 300 a 1200 (600)\n"
        "  -t, --testo              per decodifica: scrive il testo invece del Morse\n"
        "  --help                   mostra questo aiuto\n"
        "  --version                mostra la versione\n"
        "\n"
        "Stato di uscita: 0 se tutto va bene, 1 per un errore nel leggere o nello\n"
        "scrivere, 2 per un errore nella riga di comando.\n");
    return aiuto;
}

// Writes all of `dati`; false with errno set when the system refuses.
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

void scriviErrore(const std::string &messaggio)
{
    scriviTutto(STDERR_FILENO, messaggio + "\n");
}

// A name as it may be shown on a terminal: a control character in it (an escape
// sequence, a line break, a C1 control in UTF-8) could move the cursor, change colours or
// fake a line of its own, so each is written as \xHH, and a backslash as \\.
std::string perTerminale(std::string_view nome)
{
    std::string sicuro;
    for (std::size_t i = 0; i < nome.size(); ++i) {
        const auto b = static_cast<unsigned char>(nome[i]);
        const bool c1 = b == 0xC2 && i + 1 < nome.size() && static_cast<unsigned char>(nome[i + 1]) >= 0x80
                        && static_cast<unsigned char>(nome[i + 1]) <= 0x9F;
        if (b < 0x20 || b == 0x7F || c1) {
            const unsigned char mostrato = c1 ? static_cast<unsigned char>(nome[++i]) : b;
            char esadecimale[5];
            std::snprintf(esadecimale, sizeof esadecimale, "\\x%02X", mostrato);
            sicuro += esadecimale;
        } else if (b == '\\') {
            sicuro += "\\\\";
        } else {
            sicuro += static_cast<char>(b);
        }
    }
    return sicuro;
}

// An error in the command line: what was wrong, then where to look.
Uscita erroreUso(const std::string &messaggio)
{
    scriviErrore(messaggio);
    scriviErrore(formato(_("Prova '%1 --help'."), {nomeProgramma}));
    return {2};
}

// The output goes where it should, or the program ends here. A reader that has gone
// away (a closed pipe, with SIGPIPE ignored) wants no more and is no error.
std::optional<Uscita> scriviUscita(std::string_view dati)
{
    if (scriviTutto(STDOUT_FILENO, dati))
        return std::nullopt;
    if (errno == EPIPE)
        return Uscita{0};
    scriviErrore(formato(_("Impossibile scrivere il risultato: %1."), {erroreDiSistema(errno)}));
    return Uscita{1};
}

// A whole number within `limiti`, written as nothing else.
std::optional<int> numero(std::string_view testo, Limiti limiti)
{
    int valore = 0;
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), valore);
    if (errore != std::errc() || fine != testo.data() + testo.size() || valore < limiti.minimo || valore > limiti.massimo)
        return std::nullopt;
    return valore;
}

// The long-only options get codes past every byte, so none is mistaken for a short one.
constexpr int opzioneAiuto = 0x100;
constexpr int opzioneVersione = 0x101;
constexpr int opzioneTesto = 0x102;

constexpr option opzioniLunghe[] = {
    {"encoding", required_argument, nullptr, 'e'},
    {"testo", no_argument, nullptr, opzioneTesto},
    {"help", no_argument, nullptr, opzioneAiuto},
    {"version", no_argument, nullptr, opzioneVersione},
    {nullptr, 0, nullptr, 0},
};

// How the option getopt_long has just refused was written: its long name when it was
// given long, else the short letter.
std::string nomeOpzione(char **argv, int codice)
{
    const std::string_view data = argv[optind - 1];
    if (data.starts_with("--"))
        return std::string(data.substr(0, data.find('=')));
    if (codice >= opzioneAiuto)
        for (const option &o : opzioniLunghe)
            if (o.name && o.val == codice)
                return "--" + std::string(o.name);
    return std::string("-") + static_cast<char>(codice);
}

// Whether the command is decodifica, for which -t takes no value: its first word that
// names a command, passing over the values of the options that take one.
bool ascolta(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view parola = argv[i];
        if (parola == "--")
            return i + 1 < argc && argv[i + 1] == comandoAscolto;
        if (parola == "-e" || parola == "-w" || parola == "-f" || parola == "-t" || parola == "--encoding") {
            ++i;
            continue;
        }
        if (parola.size() > 1 && parola[0] == '-')
            continue;
        for (const Comando &c : comandi)
            if (c.nome == parola)
                return parola == comandoAscolto;
    }
    return false;
}

// The command line, or the status to exit with at once (help, version, a mistake).
std::variant<Argomenti, Uscita> leggiArgomenti(int argc, char **argv)
{
    Argomenti a;
    opterr = 0; // its messages are our own
    const bool perAscolto = ascolta(argc, argv);
    const char *corte = perAscolto ? ":e:vw:f:t" : ":e:vw:f:t:";
    for (;;) {
        const int opzione = getopt_long(argc, argv, corte, opzioniLunghe, nullptr);
        if (opzione == -1)
            break;
        if (opzione == 't' && perAscolto) {
            a.testo = true;
            continue;
        }
        switch (opzione) {
        case 'e':
            if (::strcasecmp(optarg, "utf-8") == 0)
                a.codifica = Codifica::Utf8;
            else if (::strcasecmp(optarg, "windows-1252") == 0)
                a.codifica = Codifica::Windows1252;
            else
                return erroreUso(formato(_("Codifica sconosciuta '%1': usa utf-8 o windows-1252."), {perTerminale(optarg)}));
            break;
        case 'v':
            a.dettagli = true;
            break;
        case 'w':
        case 'f':
        case 't': {
            const Limiti limiti = opzione == 't' ? limitiTono : limitiVelocita;
            const std::optional<int> valore = numero(optarg, limiti);
            if (!valore)
                return erroreUso(formato(_("L'opzione '-%1' vuole un numero intero da %2 a %3."),
                                         {std::string(1, static_cast<char>(opzione)), std::to_string(limiti.minimo),
                                          std::to_string(limiti.massimo)}));
            (opzione == 'w' ? a.suono.wpm : opzione == 'f' ? a.suono.wpmComplessiva : a.suono.frequenza) = *valore;
            a.conOpzioniSuono = true;
            break;
        }
        case opzioneTesto:
            a.testo = true;
            break;
        case opzioneAiuto: {
            const std::optional<Uscita> errore = scriviUscita(testoAiuto());
            return errore ? *errore : Uscita{0};
        }
        case opzioneVersione: {
            const std::optional<Uscita> errore =
                scriviUscita(std::string(nomeProgramma) + " " PUNTILINEA_VERSIONE "\n");
            return errore ? *errore : Uscita{0};
        }
        case ':':
            return erroreUso(formato(_("L'opzione '%1' vuole un valore."), {perTerminale(nomeOpzione(argv, optopt))}));
        default:
            if (optopt >= opzioneAiuto) // a long option without values given one
                return erroreUso(formato(_("L'opzione '%1' non vuole valori."), {perTerminale(nomeOpzione(argv, optopt))}));
            return erroreUso(formato(_("Opzione sconosciuta '%1'."), {perTerminale(nomeOpzione(argv, optopt))}));
        }
    }

    if (optind == argc)
        return erroreUso(formato(_("Manca il comando: %1."), {elencoComandi(oppure())}));
    const std::string_view nome = argv[optind];
    for (const Comando &c : comandi)
        if (c.nome == nome)
            a.comando = &c;
    if (!a.comando)
        return erroreUso(formato(_("Comando sconosciuto '%1': usa %2."), {perTerminale(nome), elencoComandi(oppure())}));
    if (optind + 1 < argc)
        a.percorso = argv[optind + 1];
    if (optind + 2 < argc)
        return erroreUso(formato(_("Un FILE alla volta: '%1' è di troppo."), {perTerminale(argv[optind + 2])}));
    if (a.conOpzioniSuono && a.comando->lavoro != Lavoro::Suona)
        return erroreUso(a.comando->lavoro == Lavoro::Ascolta ? _("Le opzioni -w e -f sono solo per il comando wav.")
                                                              : _("Le opzioni -w, -f e -t sono solo per il comando wav."));
    if (a.testo && a.comando->lavoro != Lavoro::Ascolta)
        return erroreUso(_("L'opzione --testo è solo per il comando decodifica."));
    if (a.suono.wpmComplessiva > a.suono.wpm)
        return erroreUso(formato(_("La velocità complessiva (-f) non può superare quella dei caratteri (-w, %1)."),
                                 {std::to_string(a.suono.wpm)}));
    return a;
}

// Reads the input a piece at a time and hands each piece to `consuma` as pane bytes in
// Windows-1252, whatever the input's encoding; then `concludi`. Input errors end it with
// their message, after what came before the faulty byte has been handed on. The status
// to exit with.
int leggiIngresso(const Argomenti &a, const std::function<std::optional<Uscita>(std::string_view)> &consuma,
                  const std::function<std::optional<Uscita>()> &concludi)
{
    const bool daStandardInput = a.percorso == "-";
    int fd = STDIN_FILENO;
    if (!daStandardInput) {
        fd = ::open(a.percorso.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            scriviErrore(formato(_("Impossibile aprire il file %1: %2."), {perTerminale(a.percorso), erroreDiSistema(errno)}));
            return 1;
        }
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL); // a hint only
    }

    const bool utf8 = a.codifica == Codifica::Utf8;
    puntilinea::DaUtf8 decodifica;
    std::string letto(pezzo, '\0');
    std::uint64_t posizione = 0; // bytes of the input before the current piece

    const auto erroreUtf8 = [&] {
        scriviErrore(formato(_("L'ingresso non è UTF-8 valido al byte %1; prova --encoding windows-1252."),
                             {std::to_string(decodifica.posizioneErrore())}));
        return 1;
    };

    for (;;) {
        const ssize_t n = ::read(fd, letto.data(), letto.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            scriviErrore(daStandardInput
                             ? formato(_("Impossibile leggere lo standard input: %1."), {erroreDiSistema(errno)})
                             : formato(_("Impossibile leggere il file %1: %2."), {perTerminale(a.percorso), erroreDiSistema(errno)}));
            return 1;
        }
        if (n == 0)
            break;

        // A text file holds no zero byte: one is an error, what comes before it is
        // still translated, and nothing after it.
        std::string_view grezzo(letto.data(), static_cast<std::size_t>(n));
        const auto *zero = static_cast<const char *>(std::memchr(grezzo.data(), '\0', grezzo.size()));
        if (zero)
            grezzo = grezzo.substr(0, static_cast<std::size_t>(zero - grezzo.data()));

        std::string_view righe = grezzo;
        if (utf8) {
            righe = decodifica.converti(grezzo);
            if (zero)
                decodifica.concludi(); // the zero byte may cut a character short
        }
        if (const std::optional<Uscita> errore = consuma(righe))
            return errore->codice;
        if (!decodifica.valido())
            return erroreUtf8();
        if (zero) {
            scriviErrore(formato(_("L'ingresso ha un byte zero al byte %1; non è un file di testo."),
                                 {std::to_string(posizione + grezzo.size())}));
            return 1;
        }
        posizione += static_cast<std::size_t>(n);
    }
    if (utf8) {
        decodifica.concludi();
        if (!decodifica.valido())
            return erroreUtf8();
    }
    if (const std::optional<Uscita> errore = concludi())
        return errore->codice;
    return 0;
}

int traduci(const Argomenti &a)
{
    const std::unique_ptr<Flusso> flusso = a.comando->crea(a.codifica);
    const int codice = leggiIngresso(
        a, [&](std::string_view righe) { return scriviUscita(flusso->traduci(righe)); },
        [&] { return scriviUscita(flusso->concludi()); });
    if (codice == 0 && a.dettagli)
        scriviErrore(formato(::ngettext("%1 caratteri tradotti in %2.", "%1 caratteri tradotti in %2.", flusso->letti()),
                             {std::to_string(flusso->letti()), std::to_string(flusso->scritti())}));
    return codice;
}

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
        [&](std::string_view pezzo) -> std::optional<Uscita> {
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
    puntilinea::GeneratoreSuono generatore(morse, a.suono);
    std::optional<Uscita> errore;
    const puntilinea::EsitoWav esito = puntilinea::ScriviWav(generatore, [&](std::string_view dati) {
        errore = scriviUscita(dati);
        return !errore;
    });
    if (esito == puntilinea::EsitoWav::TroppoGrande) {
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

// The language of the messages is the user's; the catalogues lie where they are installed
// relative to the program (bin/ and share/locale/), as they also do in the build tree, so
// an unpacked or moved tree finds its own.
void apriCatalogo()
{
    std::setlocale(LC_MESSAGES, "");
    std::string cartella = PUNTILINEA_LOCALE;
    char programma[4096];
    const ssize_t n = ::readlink("/proc/self/exe", programma, sizeof programma);
    if (n > 0 && static_cast<std::size_t>(n) < sizeof programma) {
        const std::string_view percorso(programma, static_cast<std::size_t>(n));
        cartella = std::string(percorso.substr(0, percorso.rfind('/') + 1)) + PUNTILINEA_LOCALE_RELATIVA;
    }
    ::bindtextdomain(dominio, cartella.c_str());
    ::bind_textdomain_codeset(dominio, "UTF-8");
    ::textdomain(dominio);
}

// Seconds as a person reads them, with the decimal comma: "12,5 s", "3 min 4,0 s".
std::string durata(double secondi)
{
    char testo[48];
    const auto minuti = static_cast<long>(secondi / 60);
    if (minuti > 0)
        std::snprintf(testo, sizeof testo, _("%ld min %.1f s"), minuti, secondi - 60.0 * static_cast<double>(minuti));
    else
        std::snprintf(testo, sizeof testo, "%.1f s", secondi);
    std::string t = testo;
    for (char &c : t)
        if (c == '.')
            c = ',';
    return t;
}

// The Morse heard in an audio file, written a group at a time as the decoder decides it,
// in the output's encoding; or its text, through the same rules as `testo`.
int trascrivi(const Argomenti &a)
{
    std::string errore;
    const std::unique_ptr<puntilinea::FileAudio> file = puntilinea::FileAudio::apri(a.percorso, errore);
    if (!file) {
        scriviErrore(errore);
        return 1;
    }
    puntilinea::Ricevitore ricevitore(file->campionamento());
    std::unique_ptr<Flusso> testo;
    if (a.testo)
        testo = std::make_unique<puntilinea::FlussoTesto>(a.codifica);
    std::string gruppi, utf8;
    const auto scriviGruppi = [&]() -> std::optional<Uscita> {
        gruppi.clear();
        for (const puntilinea::GruppoRicevuto &g : ricevitore.prendi())
            gruppi += g.testo;
        if (gruppi.empty())
            return std::nullopt;
        if (testo)
            return scriviUscita(testo->traduci(gruppi));
        return scriviUscita(a.codifica == Codifica::Windows1252 ? std::string_view(gruppi) : puntilinea::AUtf8(gruppi, utf8));
    };

    std::vector<float> campioni(8192);
    while (const std::size_t n = file->leggi(campioni.data(), campioni.size())) {
        ricevitore.aggiungi(std::span<const float>(campioni.data(), n));
        if (const std::optional<Uscita> e = scriviGruppi())
            return e->codice;
    }
    ricevitore.concludi();
    if (const std::optional<Uscita> e = scriviGruppi())
        return e->codice;
    if (testo)
        if (const std::optional<Uscita> e = scriviUscita(testo->concludi()))
            return e->codice;
    if (!file->errore().empty()) {
        scriviErrore(file->errore());
        return 1;
    }

    const puntilinea::StatoRicezione stato = ricevitore.stato();
    if (a.dettagli) {
        const std::string sentiti = durata(static_cast<double>(stato.campioni) / file->campionamento());
        if (stato.gruppi == 0) {
            scriviErrore(formato(_("Nessun Morse in %1 di suono."), {sentiti}));
        } else {
            char frequenza[32], wpm[32];
            std::snprintf(frequenza, sizeof frequenza, "%.0f", stato.frequenza);
            std::snprintf(wpm, sizeof wpm, "%.0f", stato.wpm);
            scriviErrore(formato(::ngettext("Tono %1 Hz, %2 parole al minuto, %3 gruppo in %4 di suono.",
                                            "Tono %1 Hz, %2 parole al minuto, %3 gruppi in %4 di suono.",
                                            static_cast<unsigned long>(stato.gruppi)),
                                 {frequenza, wpm, std::to_string(stato.gruppi), sentiti}));
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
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
        return trascrivi(a);
    case Lavoro::Traduce:
        break;
    }
    return traduci(a);
}
