// Live translation: each edit of the source pane through the engine's live translation,
// and the change it gives made to the other pane.
#include "finestra/TraduzioneAutomatica.h"

#include "finestra/Controlli.h"
#include "finestra/Documenti.h"
#include "finestra/Pannello.h"
#include "piattaforma/Cp1252.h"
#include "piattaforma/Dialoghi.h"

#include <QSettings>

namespace puntilinea {

namespace {

// Key under which ricorda() stores the on/off state and impostata() reads it at the next start; an
// absent key reads as false, so a first run starts with it off.
const QString chiave = QStringLiteral("traduzioneAutomatica");

} // namespace

TraduzioneAutomatica::TraduzioneAutomatica(Documenti &documenti, const Finestra &finestra)
    : m_documenti(documenti)
    , m_finestra(finestra)
{
    // Both panes are wired the same way, so either can become the source; the lambdas pass on
    // which pane fired.
    for (Pannello *pannello : {&m_finestra.testo, &m_finestra.morse}) {
        connect(pannello, &Editore::modificato, this,
                [this, pannello](qsizetype posizione, qsizetype tolti, qsizetype messi) {
                    modificato(*pannello, posizione, tolti, messi);
                });
        // Only the source's cursor moves the mark in the other pane.
        connect(pannello, &Editore::cursoreCambiato, this, [this, pannello] {
            if (pannello == m_sorgente)
                segna();
        });
    }
}

bool TraduzioneAutomatica::impostata()
{
    return QSettings().value(chiave, false).toBool();
}

void TraduzioneAutomatica::ricorda(bool accesa)
{
    QSettings().setValue(chiave, accesa);
}

bool TraduzioneAutomatica::accendi(bool chiedi)
{
    if (accesa())
        return true;
    // The Morse pane is the source only when it has the focus; otherwise the text pane is.
    const bool daMorse = m_finestra.morse.hasFocus();
    Pannello &sorgente = daMorse ? m_finestra.morse : m_finestra.testo;
    Pannello &altro = daMorse ? m_finestra.testo : m_finestra.morse;
    // Annulla leaves it off with neither pane touched.
    if (chiedi
        && m_documenti.ChiediSalvataggio(&altro, daMorse ? QStringLiteral(" prima di tradurre dal Morse?")
                                                         : QStringLiteral(" prima di tradurre?"))
               == Risposta::Annulla)
        return false;
    // Set before traduciTutto(), because destinazione() and viva() are both chosen from
    // m_sorgente.
    m_sorgente = &sorgente;
    // A refusal comes from oltreLaCapacita(), which has already cleared the source and written
    // m_avviso; the message is shown here and cleared, so dopoCambiamento() does not show it a
    // second time.
    if (!traduciTutto()) {
        m_sorgente = nullptr;
        m_finestra.stato.impostaMessaggio(m_avviso);
        m_avviso.clear();
        return false;
    }
    ricorda(true);
    return true;
}

void TraduzioneAutomatica::spegni()
{
    if (!accesa())
        return;
    // Must run before m_sorgente is cleared, since destinazione() depends on it.
    destinazione().togliEvidenza();
    m_sorgente = nullptr;
    ricorda(false);
}

Pannello &TraduzioneAutomatica::destinazione() const
{
    return m_sorgente == &m_finestra.testo ? m_finestra.morse : m_finestra.testo;
}

TraduzioneViva &TraduzioneAutomatica::viva()
{
    // A text source needs the translator into Morse, a Morse source the one into text.
    return m_sorgente == &m_finestra.testo ? m_inMorse : m_inTesto;
}

TestoPannello16 TraduzioneAutomatica::testoDi(const Pannello &pannello)
{
    // The view reads the pane through a reference, run by run from a position, so it is good only
    // while that pane lives and is not changed.
    return {static_cast<std::size_t>(pannello.lunghezza()), [&pannello](std::size_t posizione) {
                const QStringView tratto = pannello.tratto(static_cast<qsizetype>(posizione));
                return std::u16string_view(reinterpret_cast<const char16_t *>(tratto.utf16()),
                                           static_cast<std::size_t>(tratto.size()));
            }};
}

bool TraduzioneAutomatica::traduciTutto()
{
    const std::string tradotto = viva().traduci(testoDi(*m_sorgente));
    Pannello &altro = destinazione();
    // The translation has no line breaks: each byte is one unit of the pane.
    if (tradotto.size() > altro.capacita()) {
        oltreLaCapacita();
        return false;
    }
    // Writing the other pane fires its modificato; without this flag that pane would become the
    // source and be translated back.
    m_scrivendo = true;
    altro.cambiaTesto(0, altro.lunghezza(), cp1252::daByte(tradotto));
    m_scrivendo = false;
    segna();
    return true;
}

void TraduzioneAutomatica::modificato(Pannello &pannello, qsizetype posizione, qsizetype tolti, qsizetype messi)
{
    // Edits made from here, or while off, give no translation.
    if (!accesa() || m_scrivendo)
        return;
    // An edit of the other pane makes it the source: the first pane gets its whole
    // translation, which already holds this edit.
    if (&pannello != m_sorgente) {
        m_sorgente = &pannello;
        if (!traduciTutto())
            m_sorgente = nullptr;
        return;
    }
    Pannello &altro = destinazione();
    const Modifica modifica{static_cast<std::size_t>(posizione), static_cast<std::size_t>(tolti),
                            static_cast<std::size_t>(messi)};
    // The engine gets the source, the edit in UTF-16 units, a reader of the other pane's bytes
    // between da and a, and that pane's length, and answers with the one stretch to replace.
    const Sostituzione s = viva().aggiorna(
        testoDi(pannello), modifica,
        [&altro](std::size_t da, std::size_t a) -> std::string {
            return cp1252::aByte(altro.Editore::testo(static_cast<qsizetype>(da), static_cast<qsizetype>(a)));
        },
        static_cast<std::size_t>(altro.lunghezza()));
    // E.g. a destination of 100 units with 3 taken and 5 inserted becomes 102, compared with the
    // capacity.
    if (static_cast<std::size_t>(altro.lunghezza()) - s.tolti + s.inseriti.size() > altro.capacita()) {
        oltreLaCapacita();
        return;
    }
    const auto inizio = static_cast<qsizetype>(s.posizione);
    m_scrivendo = true;
    altro.cambiaTesto(inizio, inizio + static_cast<qsizetype>(s.tolti), cp1252::daByte(s.inseriti));
    m_scrivendo = false;
}

void TraduzioneAutomatica::oltreLaCapacita()
{
    // The other pane keeps what it had; the source keeps the edit. Nothing is lost.
    if (m_sorgente)
        destinazione().togliEvidenza();
    // The message waits in m_avviso until the window has finished the change; spenta lets the menu
    // clear its check mark.
    m_sorgente = nullptr;
    ricorda(false);
    m_avviso = tr("Traduzione automatica disattivata: la traduzione non entrerebbe nel riquadro.");
    emit spenta();
}

void TraduzioneAutomatica::dopoCambiamento(Pannello &pannello)
{
    // Shown once, then cleared.
    if (!m_avviso.isEmpty()) {
        m_finestra.stato.impostaMessaggio(m_avviso);
        m_avviso.clear();
    }
    if (accesa() && &pannello == m_sorgente)
        segna();
}

void TraduzioneAutomatica::segna()
{
    // The character before the cursor is the one just typed, or the one the cursor
    // has just passed.
    const Pannello &sorgente = *m_sorgente;
    const qsizetype cursore = sorgente.cursore();
    // E.g. a cursor at 5 marks what character 4 stands for; a cursor at 0 uses position 0.
    const std::size_t posizione = cursore > 0 ? static_cast<std::size_t>(cursore - 1) : 0;
    const TraduzioneViva::Tratto t = viva().corrispondente(testoDi(sorgente), posizione);
    destinazione().evidenzia(static_cast<qsizetype>(t.inizio), static_cast<qsizetype>(t.fine));
}

} // namespace puntilinea
