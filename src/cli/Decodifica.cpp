// decodifica: the Morse heard in an audio file.
#include "cli/Comune.h"

#include "engine/Codifica.h"
#include "ricezione/FileAudio.h"
#include "ricezione/Ricevitore.h"

#include <cstdio>
#include <span>
#include <vector>

namespace puntilinea::cli {
namespace {

// Seconds as a person reads them, with the decimal comma: "12,5 s", "3 min 4,0 s".
std::string durata(double secondi)
{
    // The 48 bytes leave room for a long minute count and the translated words, and snprintf cuts
    // anything longer.
    char testo[48];
    // Minutes are the truncated quotient. For 184.0 seconds, minuti is 3 and the remaining 4.0 is
    // printed, giving "3 min 4,0 s". Under a minute, only seconds are shown.
    const auto minuti = static_cast<long>(secondi / 60);
    if (minuti > 0)
        std::snprintf(testo, sizeof testo, _("%ld min %.1f s"), minuti, secondi - 60.0 * static_cast<double>(minuti));
    else
        std::snprintf(testo, sizeof testo, "%.1f s", secondi);
    std::string t = testo;
    // The dot printed by %.1f becomes a comma, so 12.5 reads 12,5.
    for (char &c : t)
        if (c == '.')
            c = ',';
    return t;
}

// Why the file could not be heard, in the converter's words, its name made safe for the
// terminal.
std::string messaggio(const ProblemaAudio &p, const std::string &percorso)
{
    const bool standardInput = percorso == "-";
    const std::string nome = perTerminale(percorso);
    // Nessuno falls out of the switch to the empty string, and every other kind returns its own
    // message.
    switch (p.tipo) {
    case ProblemaAudio::Tipo::Nessuno:
        break;
    case ProblemaAudio::Tipo::Apertura:
        return formato(_("Impossibile aprire il file %1: %2."), {nome, erroreDiSistema(p.codice)});
    case ProblemaAudio::Tipo::NonAudio:
        // Standard input gets its own wording, since "-" is not a name to show.
        return standardInput ? std::string(_("Lo standard input non è un file audio che il programma sappia leggere (formato "
                                             "sconosciuto, vuoto o rovinato)."))
                             : formato(_("Il file %1 non è un file audio che il programma sappia leggere (formato "
                                         "sconosciuto, vuoto o rovinato)."),
                                       {nome});
    case ProblemaAudio::Tipo::Campionamento: {
        // The file's rate and the range the program listens to are shown as whole numbers side by
        // side.
        const std::string campionamento = std::to_string(p.campionamento);
        const std::string minimo = std::to_string(campionamentoMinimoRicezione);
        const std::string massimo = std::to_string(campionamentoMassimoRicezione);
        return standardInput
                   ? formato(_("Il suono dello standard input ha %1 campioni al secondo: il programma ne ascolta da %2 a %3."),
                             {campionamento, minimo, massimo})
                   : formato(_("Il suono del file %1 ha %2 campioni al secondo: il programma ne ascolta da %3 a %4."),
                             {nome, campionamento, minimo, massimo});
    }
    case ProblemaAudio::Tipo::Lettura:
        // A read fault carries its own text in dettaglio rather than an errno.
        return standardInput ? formato(_("Impossibile leggere il suono dello standard input: %1."), {p.dettaglio})
                             : formato(_("Impossibile leggere il suono del file %1: %2."), {nome, p.dettaglio});
    }
    return {};
}

} // namespace

// The Morse heard in an audio file, written a group at a time as the decoder decides it,
// in the output's encoding; or its text, through the same rules as `testo`.
int trascrivi(const Argomenti &a)
{
    ProblemaAudio problema;
    // apri fills problema when it returns null. The command then stops with that message before
    // any output.
    const std::unique_ptr<FileAudio> file = FileAudio::apri(a.percorso, problema);
    if (!file) {
        scriviErrore(messaggio(problema, a.percorso));
        return 1;
    }
    Ricevitore ricevitore(file->campionamento());
    std::unique_ptr<Flusso> testo;
    // With a.testo set, the heard Morse goes through FlussoTesto in the output encoding instead of
    // being written as Morse.
    if (a.testo)
        testo = std::make_unique<FlussoTesto>(a.codifica);
    std::string gruppi, utf8;
    // Writes the groups the receiver has finished so far, joined into one string, reusing gruppi
    // and utf8 between calls. Nothing is written while no group is ready.
    const auto scriviGruppi = [&]() -> std::optional<Uscita> {
        gruppi.clear();
        for (const GruppoRicevuto &g : ricevitore.prendi())
            gruppi += g.testo;
        if (gruppi.empty())
            return std::nullopt;
        if (testo)
            return scriviUscita(testo->traduci(gruppi));
        // Windows-1252 output is the receiver's bytes unchanged; otherwise AUtf8 converts them,
        // with utf8 as its buffer.
        return scriviUscita(a.codifica == Codifica::Windows1252 ? std::string_view(gruppi) : AUtf8(gruppi, utf8));
    };

    // One buffer of 8192 samples is reused for every read, and a read that returns 0 ends the
    // loop.
    std::vector<float> campioni(8192);
    while (const std::size_t n = file->leggi(campioni.data(), campioni.size())) {
        ricevitore.aggiungi(std::span<const float>(campioni.data(), n));
        // Output follows each block, so groups appear while the file is still being heard, and a
        // failed write stops the reading.
        if (const std::optional<Uscita> e = scriviGruppi())
            return e->codice;
    }
    // concludi lets the receiver finish the groups it still holds, and the scriviGruppi that
    // follows writes them.
    ricevitore.concludi();
    if (const std::optional<Uscita> e = scriviGruppi())
        return e->codice;
    if (testo)
        if (const std::optional<Uscita> e = scriviUscita(testo->concludi()))
            return e->codice;
    // A read fault is told only after everything heard before it has been written, and it still
    // ends with status 1.
    if (file->problema()) {
        scriviErrore(messaggio(file->problema(), a.percorso));
        return 1;
    }

    const StatoRicezione stato = ricevitore.stato();
    if (a.dettagli) {
        // Time heard is samples divided by the rate: 441000 samples at 44100 per second give "10,0
        // s".
        const std::string sentiti = durata(static_cast<double>(stato.campioni) / file->campionamento());
        if (stato.gruppi == 0) {
            scriviErrore(formato(_("Nessun Morse in %1 di suono."), {sentiti}));
        } else {
            char frequenza[32], wpm[32];
            // Tone and speed are rounded to whole numbers for the summary, which goes to standard
            // error like the other messages.
            std::snprintf(frequenza, sizeof frequenza, "%.0f", stato.frequenza);
            std::snprintf(wpm, sizeof wpm, "%.0f", stato.wpm);
            // ngettext picks the singular or plural pattern from the group count, and both
            // patterns carry the same four values.
            scriviErrore(formato(::ngettext("Tono %1 Hz, %2 parole al minuto, %3 gruppo in %4 di suono.",
                                            "Tono %1 Hz, %2 parole al minuto, %3 gruppi in %4 di suono.",
                                            static_cast<unsigned long>(stato.gruppi)),
                                 {frequenza, wpm, std::to_string(stato.gruppi), sentiti}));
        }
    }
    return 0;
}

} // namespace puntilinea::cli

// The module's one entry point, opened by name (see trascriviDalModulo).
extern "C" __attribute__((visibility("default"))) int puntilinea_trascrivi(const puntilinea::cli::Argomenti *a)
{
    // a is dereferenced at once, so the caller must pass a pointer to a live Argomenti, as
    // trascriviDalModulo does with its own.
    return puntilinea::cli::trascrivi(*a);
}
