// The translating commands: morse, testo, aggiusta.
#include "cli/Comune.h"

namespace puntilinea::cli {

int traduci(const Argomenti &a)
{
    const std::unique_ptr<Flusso> flusso = a.comando->crea(a.codifica);
    const int codice = leggiIngresso(
        a,
        [&](std::string_view pezzo, DaUtf8 *decodifica) {
            return scriviUscita(decodifica ? flusso->traduci(pezzo, *decodifica) : flusso->traduci(pezzo));
        },
        [&] { return scriviUscita(flusso->concludi()); });
    if (codice == 0 && a.dettagli)
        scriviErrore(formato(::ngettext("%1 caratteri tradotti in %2.", "%1 caratteri tradotti in %2.", flusso->letti()),
                             {std::to_string(flusso->letti()), std::to_string(flusso->scritti())}));
    return codice;
}

} // namespace puntilinea::cli
