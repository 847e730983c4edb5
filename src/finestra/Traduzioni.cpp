// The translate commands: "Traduci in Morse" and "Traduci in Testo".
#include "finestra/Traduzioni.h"

#include "finestra/Controlli.h"
#include "finestra/Documenti.h"
#include "finestra/Errore.h"
#include "finestra/Pannello.h"
#include "piattaforma/Dialoghi.h"

namespace puntilinea {

Traduzioni::Traduzioni(Dialoghi &dialoghi, Documenti &documenti, const Finestra &finestra)
    : m_dialoghi(dialoghi)
    , m_documenti(documenti)
    , m_finestra(finestra)
{
}

void Traduzioni::traduci(const Direzione &direzione)
{
    if (m_documenti.ChiediSalvataggio(&direzione.destinazione, direzione.finaleDomanda) == Risposta::Annulla)
        return;
    direzione.destinazione.impostaByte({});
    if (direzione.sorgente.vuoto())
        return;
    const bool daMorse = direzione.verso == Verso::InTesto;
    const bool tradotto = traduzioneIntera(
        m_motore, direzione.verso, direzione.sorgente.byte(), m_finestra.progresso,
        [&](std::string &&pannello) {
            // The Morse pane shows the layout its translation is read from.
            if (daMorse && !direzione.sorgente.impostaByte(pannello))
                throw ErroreComando::oltreLaCapacita();
            if (!m_motore.Aggiustato.empty())
                m_finestra.stato.impostaMessaggio(direzione.inCorso);
        });
    if (!tradotto)
        return;
    if (!direzione.destinazione.impostaByte(m_motore.Tradotto)) {
        // The message line must not go on saying the translation is under way.
        m_finestra.progresso.impostaPosizione(0);
        m_finestra.stato.impostaMessaggio(direzione.nonRiuscita);
        throw ErroreComando::oltreLaCapacita();
    }
    // The count only picks the translation's singular or plural; the numbers are written whole.
    const auto letti = daMorse ? m_motore.LunghezzaMorse : m_motore.LunghezzaTesto;
    const int forma = letti == 1 ? 1 : 2;
    m_dialoghi.riepilogo(tr("%1 caratteri tradotti in %2.", nullptr, forma)
                             .arg(QString::number(letti), QString::number(static_cast<qulonglong>(m_motore.Tradotto.size()))));
    m_finestra.progresso.impostaPosizione(0);
    m_finestra.stato.impostaMessaggio(direzione.completata);
}

void Traduzioni::TraduciTesto()
{
    traduci({Verso::InMorse, m_finestra.testo, m_finestra.morse, tr(" prima di tradurre?"), tr("Traduzione in Morse in corso..."),
             tr("Traduzione in Morse completata"), tr("Traduzione in Morse non riuscita")});
}

void Traduzioni::Traducimorse()
{
    traduci({Verso::InTesto, m_finestra.morse, m_finestra.testo, tr(" prima di tradurre dal Morse?"),
             tr("Traduzione in Testo in corso..."), tr("Traduzione in Testo completata"),
             tr("Traduzione in Testo non riuscita")});
}

} // namespace puntilinea
