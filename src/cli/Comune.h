// What the converter's commands share: the command line as read, the messages, and
// the writing of output and errors.
#pragma once

#include "engine/Codifica.h"
#include "engine/Flusso.h"
#include "engine/Suono.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <libintl.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The messages are written in Italian and looked up in the catalogue of the user's
// language: _ translates, N_ only marks a text that is translated where it is shown.
#define _(testo) ::gettext(testo)
#define N_(testo) testo

namespace puntilinea::cli {

// Every command has one entry in a table (see Argomenti.cpp): the help lists them from
// there and the command line looks them up there. A command's translator reads the pane
// text in Windows-1252 bytes and writes in the encoding it is given; the two without one
// make sound and hear it.
enum class Lavoro { Traduce, Suona, Ascolta };

struct Comando {
    std::string_view nome;
    const char *aiuto; // its line in the help, marked for translation
    std::unique_ptr<Flusso> (*crea)(Codifica uscita);
    Lavoro lavoro = Lavoro::Traduce;
};

inline constexpr std::string_view nomeProgramma = "puntilinea-cli";

// Bytes read at a time: large enough that the system calls cost nothing, small enough
// that every buffer behind them stays in the processor's cache.
inline constexpr std::size_t pezzo = std::size_t{128} << 10;

struct Argomenti {
    const Comando *comando = nullptr;
    std::string percorso = "-";
    Codifica codifica = Codifica::Utf8;
    bool dettagli = false;
    ImpostazioniSuono suono;
    bool conOpzioniSuono = false;
    bool testo = false; // decodifica: the text rather than the Morse
};

// What a step returns when the work was cut short: the status to exit with.
struct Uscita {
    int codice;
};

// The command line, or the status to exit with at once (help, version, a mistake).
std::variant<Argomenti, Uscita> leggiArgomenti(int argc, char **argv);

// The three kinds of work; each returns the status to exit with.
int traduci(const Argomenti &a);
int suona(const Argomenti &a);
int trascrivi(const Argomenti &a);

// trascrivi() lives in the decoding module, which gives it under this name as a Trascrivi;
// trascriviDalModulo() opens the module and runs it, or says why it cannot.
inline constexpr const char *entrataModulo = "puntilinea_trascrivi";
inline constexpr const char *nomeModulo = "decodifica.so";
using Trascrivi = int (*)(const Argomenti *a);
int trascriviDalModulo(const Argomenti &a);

// A folder installed at `relativa` from the program's own folder, found from where the
// program is now, so that an unpacked, moved or built tree finds its own; `installata`
// if the program cannot tell where it is.
std::string cartellaDelProgramma(std::string_view relativa, std::string_view installata);

// A message with its values put where it marks %1, %2, ...: a translation may need them in
// another order than the Italian.
std::string formato(std::string_view modello, std::initializer_list<std::string_view> valori);

// The system's own words for an error, the same in every language, as they have always
// been printed.
std::string erroreDiSistema(int codice);

// Writes all of `dati`; false with errno set when the system refuses.
bool scriviTutto(int fd, std::string_view dati);

void scriviErrore(const std::string &messaggio);

// A name as it may be shown on a terminal: a control character in it (an escape
// sequence, a line break, a C1 control in UTF-8) could move the cursor, change colours or
// fake a line of its own, so each is written as \xHH, and a backslash as \\.
std::string perTerminale(std::string_view nome);

// The output goes where it should, or the program ends here. A reader that has gone
// away (a closed pipe, with SIGPIPE ignored) wants no more and is no error.
std::optional<Uscita> scriviUscita(std::string_view dati);

// Reads the input a piece at a time and hands each piece to `consuma` as read, with the
// decoder it is to be read through when the input is UTF-8 (null in Windows-1252, whose
// bytes are the pane's already); then `concludi`. Input errors end it with their
// message, after what came before the faulty byte has been handed on; a `consuma` that
// hands its pieces on to another thread gives `svuota`, which waits until they are
// written before the message goes out (or gives the status to end with, if writing
// them failed). The status to exit with.
// `daFile`, when given, is offered the input first, once opened (standard input too): it
// may do all the work itself and give the status to exit with, or give nothing, and the
// pieces are then read as above.
using Consuma = std::function<std::optional<Uscita>(std::string_view pezzo, DaUtf8 *decodifica)>;
using Passo = std::function<std::optional<Uscita>()>;
using DaFile = std::function<std::optional<int>(int fd)>;
int leggiIngresso(const Argomenti &a, const Consuma &consuma, const Passo &concludi, const Passo &svuota = {},
                  const DaFile &daFile = {});

// The messages leggiIngresso ends with: the input is not UTF-8 at byte `posizione` (from
// 0), has a zero byte there, or could not be read (errno `codice`).
void erroreUtf8(std::uint64_t posizione);
void erroreZero(std::uint64_t posizione);
void erroreLettura(const Argomenti &a, int codice);

} // namespace puntilinea::cli
