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
    direzione.normalizza();
    if (m_motore.Aggiustato.empty())
        return;
    m_finestra.stato.impostaMessaggio(direzione.inCorso);
    direzione.traduci();
    if (!direzione.destinazione.impostaByte(m_motore.Tradotto))
        throw ErroreComando::oltreLaCapacita();
    m_dialoghi.riepilogo(QStringLiteral("%1 caratteri tradotti in %2.")
                             .arg(direzione.lunghezza())
                             .arg(static_cast<qulonglong>(m_motore.Tradotto.size())));
    m_finestra.progresso.impostaPosizione(0);
    m_finestra.stato.impostaMessaggio(direzione.completata);
}

void Traduzioni::TraduciTesto()
{
    Pannello &testo = m_finestra.testo;
    BarraProgresso &progresso = m_finestra.progresso;
    traduci({testo, m_finestra.morse, QStringLiteral(" prima di tradurre?"),
             QStringLiteral("Traduzione in Morse in corso..."), QStringLiteral("Traduzione in Morse completata"),
             [&] { m_motore.AggiustaTesto(testo.byte(), progresso); },
             [&] { m_motore.TraduciInMorse(progresso); },
             [this] { return m_motore.LunghezzaTesto; }});
}

void Traduzioni::Traducimorse()
{
    Pannello &morse = m_finestra.morse;
    BarraProgresso &progresso = m_finestra.progresso;
    traduci({morse, m_finestra.testo, QStringLiteral(" prima di tradurre dal Morse?"),
             QStringLiteral("Traduzione in Testo in corso..."), QStringLiteral("Traduzione in Testo completata"),
             [&] {
                 if (!morse.impostaByte(m_motore.AggiustaMorse(morse.byte(), progresso)))
                     throw ErroreComando::oltreLaCapacita();
             },
             [&] { m_motore.TraduciInTesto(progresso); },
             [this] { return m_motore.LunghezzaMorse; }});
}

} // namespace puntilinea
