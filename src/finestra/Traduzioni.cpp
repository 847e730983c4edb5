// The translate commands: "Traduci in Morse" and "Traduci in Testo", from the menu and
// the toolbar.
#include "finestra/Main.h"

void TFormMain::traduci(const Direzione &direzione)
{
    if (ChiediSalvataggio(direzione.destinazione, direzione.finaleDomanda) == Risposta::Annulla)
        return;
    direzione.destinazione->impostaByte({});
    if (direzione.sorgente->vuoto())
        return;
    direzione.normalizza();
    if (m_motore.Aggiustato.empty())
        return;
    impostaMessaggio(direzione.inCorso);
    direzione.traduci();
    direzione.destinazione->impostaByte(m_motore.Tradotto);
    m_dialoghi.riepilogo(QStringLiteral("%1 caratteri tradotti in %2.")
                             .arg(direzione.lunghezza())
                             .arg(static_cast<qulonglong>(m_motore.Tradotto.size())));
    ProgressBar1->impostaPosizione(0);
    impostaMessaggio(direzione.completata);
}

void TFormMain::TraduciTesto()
{
    traduci({MemoTesto, MemoMorse, QStringLiteral(" prima di tradurre?"),
             QStringLiteral("Traduzione in Morse in corso..."), QStringLiteral("Traduzione in Morse completata"),
             [this] { m_motore.AggiustaTesto(MemoTesto->byte(), *ProgressBar1); },
             [this] { m_motore.TraduciInMorse(*ProgressBar1); },
             [this] { return m_motore.LunghezzaTesto; }});
}

void TFormMain::Traducimorse()
{
    traduci({MemoMorse, MemoTesto, QStringLiteral(" prima di tradurre dal Morse?"),
             QStringLiteral("Traduzione in Testo in corso..."), QStringLiteral("Traduzione in Testo completata"),
             [this] { MemoMorse->impostaByte(m_motore.AggiustaMorse(MemoMorse->byte(), *ProgressBar1)); },
             [this] { m_motore.TraduciInTesto(*ProgressBar1); },
             [this] { return m_motore.LunghezzaMorse; }});
}

void TFormMain::BitBtnTestoMorseClick()
{
    TraduciTesto();
}

void TFormMain::BitBtnMorseTestoClick()
{
    Traducimorse();
}
