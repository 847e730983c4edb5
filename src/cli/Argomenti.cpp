// The command line: the table of commands, the help, the options and their checks.
#include "cli/Comune.h"

#include <algorithm>
#include <charconv>
#include <getopt.h>
#include <strings.h>

namespace puntilinea::cli {
namespace {

// Each text command's maker: builds the Flusso subclass F for the chosen output encoding, so the
// table below can hold one plain function pointer per command.
template <typename F>
std::unique_ptr<Flusso> crea(Codifica uscita)
{
    return std::make_unique<F>(uscita);
}

// The commands in the order the help and the error messages list them. The three text commands
// carry a maker; wav and decodifica have none and name a Lavoro instead, which leggiArgomenti
// checks against the sound options and --testo.
constexpr Comando comandi[] = {
    {"morse", N_("traduce in Morse il testo di FILE"), crea<FlussoMorse>},
    {"testo", N_("traduce in testo il Morse di FILE"), crea<FlussoTesto>},
    {"aggiusta", N_("riscrive il Morse di FILE nella forma standard"), crea<FlussoAggiusta>},
    {"wav", N_("suona il Morse di FILE in un file WAV (16 bit, mono, 44,1 kHz)"), nullptr, Lavoro::Suona},
    {"decodifica", N_("trascrive il Morse che si sente nel file audio FILE"), nullptr, Lavoro::Ascolta},
};

// ascolta() compares it both with a command word and with the word after "--", so it must equal
// the table's name exactly.
constexpr std::string_view comandoAscolto = "decodifica";

// The sound options' ranges, the window's.
struct Limiti {
    int minimo;
    int massimo;
};
// -w and -f share one range; the rule that -f stays at or below -w is checked only after parsing,
// since the two can come in either order.
constexpr Limiti limitiVelocita{wpmMinima, wpmMassima};
constexpr Limiti limitiTono{frequenzaMinima, frequenzaMassima};

// The word before the last of a list of alternatives.
std::string oppure()
{
    // TRANSLATORS: joins the last two commands of a list, "morse, testo, aggiusta o wav".
    return _(" o ");
}

// The congiunzione goes only before the last name and ", " before the others, so with five
// commands and oppure() the list reads "morse, testo, aggiusta, wav o decodifica".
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
        // resize pads the row to colonna: "decodifica" is the longest name, so colonna is 14, and
        // the "wav" row is two spaces, the name, then nine spaces.
        std::string riga = "  " + std::string(c.nome);
        riga.resize(colonna, ' ');
        // The descriptions are stored untranslated with N_ and translated only here, at run time.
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

// An error in the command line: what was wrong, then where to look.
Uscita erroreUso(const std::string &messaggio)
{
    // Both lines go through scriviErrore, and the result is exit status 2, the one the help
    // promises for command-line errors.
    scriviErrore(messaggio);
    scriviErrore(formato(_("Prova '%1 --help'."), {nomeProgramma}));
    return {2};
}

// A whole number within `limiti`, written as nothing else.
std::optional<int> numero(std::string_view testo, Limiti limiti)
{
    // from_chars rejects an empty text, spaces and a leading '+'; "20x" stops early at 'x', so
    // fine falls short of the end; a number too big for int fails with result_out_of_range.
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

// The all-zero last entry ends the table for getopt_long; --encoding returns 'e', so it is handled
// by the same case as -e.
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
    // A word given long is named up to any '=', so "--help=yes" is reported as "--help"; codes
    // from 0x100 up are looked up by their long name, the rest are letters.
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
        // "--" ends the options, so only the word right after it can be the command.
        if (parola == "--")
            return i + 1 < argc && argv[i + 1] == comandoAscolto;
        // Only the separate forms skip the next word; joined ones such as "-e1252" or
        // "--encoding=x" are one word and fall to the dash rule below.
        if (parola == "-e" || parola == "-w" || parola == "-f" || parola == "-t" || parola == "--encoding") {
            ++i;
            continue;
        }
        // A lone "-" is standard input, not an option, so it is looked at as a possible command
        // and then passed over.
        if (parola.size() > 1 && parola[0] == '-')
            continue;
        // The first word that names a command decides; other words, such as a file name, are
        // passed over.
        for (const Comando &c : comandi)
            if (c.nome == parola)
                return parola == comandoAscolto;
    }
    return false;
}

} // namespace

// Returns the parsed Argomenti, or the Uscita the program ends with: 0 after help or version, 2
// for a command-line error, or what scriviUscita reports when writing fails.
std::variant<Argomenti, Uscita> leggiArgomenti(int argc, char **argv)
{
    Argomenti a;
    opterr = 0; // its messages are our own
    // The command must be known before getopt_long runs, because it decides whether "t" takes a
    // value: without a colon -t is a flag. The leading ':' makes a missing value come back as ':'
    // rather than '?'.
    const bool perAscolto = ascolta(argc, argv);
    const char *corte = perAscolto ? ":e:vw:f:t" : ":e:vw:f:t:";
    for (;;) {
        const int opzione = getopt_long(argc, argv, corte, opzioniLunghe, nullptr);
        if (opzione == -1)
            break;
        // For decodifica, -t never reaches the numeric case below.
        if (opzione == 't' && perAscolto) {
            a.testo = true;
            continue;
        }
        switch (opzione) {
        case 'e':
            // The case is ignored, so "UTF-8" is accepted, but "utf8" is not.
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
            // Here -t is the tone in Hz; -w and -f are speeds.
            const Limiti limiti = opzione == 't' ? limitiTono : limitiVelocita;
            const std::optional<int> valore = numero(optarg, limiti);
            if (!valore)
                return erroreUso(formato(_("L'opzione '-%1' vuole un numero intero da %2 a %3."),
                                         {std::string(1, static_cast<char>(opzione)), std::to_string(limiti.minimo),
                                          std::to_string(limiti.massimo)}));
            (opzione == 'w' ? a.suono.wpm : opzione == 'f' ? a.suono.wpmComplessiva : a.suono.frequenza) = *valore;
            // The flag is checked only once the command is known, after the loop.
            a.conOpzioniSuono = true;
            break;
        }
        case opzioneTesto:
            a.testo = true;
            break;
        case opzioneAiuto: {
            // Help and version answer at once, with no command needed and the remaining words left
            // unchecked.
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
            // Only --testo, --help and --version have codes this high, so only they reach this
            // message.
            if (optopt >= opzioneAiuto) // a long option without values given one
                return erroreUso(formato(_("L'opzione '%1' non vuole valori."), {perTerminale(nomeOpzione(argv, optopt))}));
            return erroreUso(formato(_("Opzione sconosciuta '%1'."), {perTerminale(nomeOpzione(argv, optopt))}));
        }
    }

    // The words left from optind on are the command and the optional FILE.
    if (optind == argc)
        return erroreUso(formato(_("Manca il comando: %1."), {elencoComandi(oppure())}));
    const std::string_view nome = argv[optind];
    // There is no break, but the names are distinct, so at most one entry matches.
    for (const Comando &c : comandi)
        if (c.nome == nome)
            a.comando = &c;
    if (!a.comando)
        return erroreUso(formato(_("Comando sconosciuto '%1': usa %2."), {perTerminale(nome), elencoComandi(oppure())}));
    if (optind + 1 < argc)
        a.percorso = argv[optind + 1];
    if (optind + 2 < argc)
        return erroreUso(formato(_("Un FILE alla volta: '%1' è di troppo."), {perTerminale(argv[optind + 2])}));
    // For decodifica, -t is a flag and never sets conOpzioniSuono, so its message names only -w
    // and -f.
    if (a.conOpzioniSuono && a.comando->lavoro != Lavoro::Suona)
        return erroreUso(a.comando->lavoro == Lavoro::Ascolta ? _("Le opzioni -w e -f sono solo per il comando wav.")
                                                              : _("Le opzioni -w, -f e -t sono solo per il comando wav."));
    if (a.testo && a.comando->lavoro != Lavoro::Ascolta)
        return erroreUso(_("L'opzione --testo è solo per il comando decodifica."));
    // Given "-w 15 -f 20", the check refuses the command line and names 15 as the character speed.
    if (a.suono.wpmComplessiva > a.suono.wpm)
        return erroreUso(formato(_("La velocità complessiva (-f) non può superare quella dei caratteri (-w, %1)."),
                                 {std::to_string(a.suono.wpm)}));
    return a;
}

} // namespace puntilinea::cli
