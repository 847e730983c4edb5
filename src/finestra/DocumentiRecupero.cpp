// Recovery copies of the panes: written a few seconds after the last change, off the
// interface thread, and at start those a crashed run left, offered back.
#include "finestra/Documenti.h"

#include "finestra/Pannello.h"
#include "piattaforma/FilePannello.h"

#include <QFile>

#include <algorithm>
#include <utility>

namespace puntilinea {

void Documenti::copiaPannello(std::size_t i, const QStringList &sostituite)
{
    const Documento &d = m_documenti[i];
    const recupero::Tipo tipo = i == 0 ? recupero::Tipo::Testo : recupero::Tipo::Morse;
    if (d.pannello->vuoto())
        m_istanza->togli(tipo);
    else
        // The pane's text is read by the writer from a snapshot: the interface thread pays
        // for its pieces, not for its length.
        m_istanza->salva(tipo, *d.file, d.pannello->istantanea(), sostituite);
}

void Documenti::copiaPannelli()
{
    for (std::size_t i = 0; i < m_documenti.size(); ++i)
        if (std::exchange(m_daCopiare[i], false))
            copiaPannello(i);
}

// The newest copy of each pane goes into it; a file's old bytes go to the pane of its
// kind. Copies beyond those two are never lost: they stay where the crashed run left them,
// and the next start offers them again.
void Documenti::offriRecupero()
{
    const QList<recupero::Copia> copie = m_istanza->orfane(); // newest first
    if (copie.isEmpty())
        return;
    const auto pannelloDi = [](const recupero::Copia &copia) -> std::size_t {
        if (copia.tipo == recupero::Tipo::File)
            return copia.percorso.endsWith(QLatin1String("mrs")) ? 1 : 0;
        return copia.tipo == recupero::Tipo::Morse ? 1 : 0;
    };
    std::array<const recupero::Copia *, 2> scelte{};
    for (const recupero::Copia &copia : copie)
        if (!scelte[pannelloDi(copia)])
            scelte[pannelloDi(copia)] = &copia;
    const qsizetype stanno = std::count_if(scelte.begin(), scelte.end(), [](auto *c) { return c != nullptr; });

    QString domanda;
    if (copie.size() == 1)
        domanda = tr("Una sessione precedente si è chiusa senza salvare: c'è una copia di recupero di un testo non salvato. "
                     "Ripristinarla nel suo pannello (senza file associato)? No la elimina, Annulla la conserva per il "
                     "prossimo avvio.");
    else if (copie.size() == stanno)
        domanda = tr("Una sessione precedente si è chiusa senza salvare: ci sono %1 copie di recupero di testi non salvati. "
                     "Ripristinarle nei pannelli (senza file associato)? No le elimina, Annulla le conserva per il "
                     "prossimo avvio.")
                      .arg(copie.size());
    else
        domanda = tr("Una o più sessioni precedenti si sono chiuse senza salvare: ci sono %1 copie di recupero di testi non salvati, "
                     "più di quante ne stiano nei due pannelli. Ripristinare le più recenti nei pannelli (senza file "
                     "associato) e conservare le altre per il prossimo avvio? No le elimina tutte, Annulla le conserva "
                     "tutte per il prossimo avvio.")
                      .arg(copie.size());
    const Risposta risposta = m_dialoghi.domanda(&m_finestra.finestra, domanda);
    if (risposta == Risposta::No)
        m_istanza->scartaOrfane();
    if (risposta != Risposta::Si)
        return;

    qsizetype ripristinate = 0;
    for (std::size_t i = 0; i < scelte.size(); ++i) {
        const recupero::Copia *copia = scelte[i];
        if (!copia)
            continue;
        const QString testo = copia->tipo == recupero::Tipo::File
                                  ? filePannello::leggi({copia->byte.constData(), static_cast<std::size_t>(copia->byte.size())}).testo
                                  : QString::fromUtf8(copia->byte);
        if (!m_documenti[i].pannello->impostaTesto(testo))
            continue; // past the pane's capacity: kept for another start
        ++ripristinate;
        // The crashed run's copy goes only once this run's own copy of the pane is whole.
        m_daCopiare[i] = false;
        if (m_documenti[i].pannello->vuoto())
            QFile::remove(copia->file); // nothing in it to keep
        else
            copiaPannello(i, {copia->file});
    }
    const qsizetype rimaste = copie.size() - ripristinate;
    // Short enough for the message line to show whole.
    if (ripristinate == 0)
        impostaMessaggio(tr("Copie di recupero troppo grandi per i pannelli: restano per il prossimo avvio."));
    else if (rimaste == 0)
        impostaMessaggio(tr("Testo ripristinato dalle copie di recupero: salvarlo per conservarlo."));
    else if (rimaste == 1)
        impostaMessaggio(tr("Ripristinate le copie più recenti; un'altra resta per il prossimo avvio."));
    else
        impostaMessaggio(tr("Ripristinate le copie più recenti; altre %1 restano per il prossimo avvio.").arg(rimaste));
}

} // namespace puntilinea
