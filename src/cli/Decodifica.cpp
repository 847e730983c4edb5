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

} // namespace

// The Morse heard in an audio file, written a group at a time as the decoder decides it,
// in the output's encoding; or its text, through the same rules as `testo`.
int trascrivi(const Argomenti &a)
{
    std::string errore;
    const std::unique_ptr<FileAudio> file = FileAudio::apri(a.percorso, errore);
    if (!file) {
        scriviErrore(errore);
        return 1;
    }
    Ricevitore ricevitore(file->campionamento());
    std::unique_ptr<Flusso> testo;
    if (a.testo)
        testo = std::make_unique<FlussoTesto>(a.codifica);
    std::string gruppi, utf8;
    const auto scriviGruppi = [&]() -> std::optional<Uscita> {
        gruppi.clear();
        for (const GruppoRicevuto &g : ricevitore.prendi())
            gruppi += g.testo;
        if (gruppi.empty())
            return std::nullopt;
        if (testo)
            return scriviUscita(testo->traduci(gruppi));
        return scriviUscita(a.codifica == Codifica::Windows1252 ? std::string_view(gruppi) : AUtf8(gruppi, utf8));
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

    const StatoRicezione stato = ricevitore.stato();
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

} // namespace puntilinea::cli
