// The document commands: saving, opening, closing and leaving, each pane bound to one
// file, and the recent files.
#include "finestra/Documenti.h"

#include "finestra/Controlli.h"
#include "finestra/Errore.h"
#include "finestra/Pannello.h"
#include "piattaforma/FilePannello.h"

#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace puntilinea {

namespace {

const QString titolo = QStringLiteral("Puntilinea");

// A file to open, whole, into a pane of capacity `capacitaPannello`: anything else ends
// the command with its error.
QByteArray leggiFile(const QString &percorso, std::size_t capacitaPannello)
{
    filePannello::Apertura aperta = filePannello::apri(percorso, capacitaPannello);
    switch (aperta.esito) {
    case filePannello::Apertura::Esito::Letto:
        break;
    case filePannello::Apertura::Esito::NonAperto:
        throw ErroreComando::fileNonAperto(percorso).perche(percorso, aperta.errore);
    case filePannello::Apertura::Esito::NonRegolare:
        throw ErroreComando(Documenti::tr("Impossibile aprire %1: non è un file regolare.").arg(percorso));
    case filePannello::Apertura::Esito::TroppoGrande:
        throw ErroreComando::oltreLaCapacita();
    case filePannello::Apertura::Esito::NonLetto:
        throw ErroreComando::letturaInterrotta().perche(percorso, aperta.errore);
    }
    return std::move(aperta.byte);
}

} // namespace

QString Documenti::NomeFile(const QString &percorso)
{
    return percorso.mid(percorso.lastIndexOf(u'/') + 1);
}

QString Documenti::PercorsoBreve(const QString &percorso)
{
    if (percorso.size() < 50)
        return percorso;
    return QStringLiteral("...") + percorso.right(51);
}

Documenti::Documenti(Dialoghi &dialoghi, const Finestra &finestra)
    : m_dialoghi(dialoghi)
    , m_finestra(finestra)
    , m_documenti{{
          {&finestra.testo, &FileTesto, &CodificaTesto, &finestra.salvaTesto, tr("Salva il Testo come"),
           tr("File di Testo|*.txt"), QStringLiteral(".txt"), tr("il testo")},
          {&finestra.morse, &FileMorse, &CodificaMorse, &finestra.salvaMorse, tr("Salva il testo Morse come"),
           tr("File morse|*.mrs"), QStringLiteral(".mrs"), tr("il testo Morse")},
      }}
{
    for (const Documento &d : m_documenti)
        *d.dialogo = {d.titolo, d.filtro, d.estensione, {}, 1};
    finestra.apri = {{}, tr("File di testo|*.txt|File Morse|*.mrs"), {}, {}, 2};

    m_istanza = std::make_unique<recupero::Istanza>();
    // A file written in place keeps its old bytes in this run's folder, where the next
    // start finds them should this run not end.
    sostituisciFile = [this](const QString &percorso, QByteArrayView byte) {
        return scrittura::Scrittore(m_istanza->cartellaCopie()).sostituisci(percorso, byte);
    };
    m_attesaCopie.setSingleShot(true);
    m_attesaCopie.setInterval(3000);
    m_attesaCopie.callOnTimeout([this] { copiaPannelli(); });
    for (std::size_t i = 0; i < m_documenti.size(); ++i)
        QObject::connect(m_documenti[i].pannello, &Pannello::cambiato, &m_attesaCopie, [this, i] {
            m_daCopiare[i] = true;
            m_attesaCopie.start(); // a few seconds after the last change, not at each
        });
    QObject::connect(&m_sorvegliante, &QFileSystemWatcher::fileChanged, &m_sorvegliante,
                     [this](const QString &percorso) { fileCambiato(percorso); });
}

const Documenti::Documento &Documenti::documento(const Pannello *pannello) const
{
    return pannello == &m_finestra.testo ? m_documenti[0] : m_documenti[1];
}

void Documenti::mostraFile(const QString &percorso)
{
    QString testo = percorso.isEmpty() ? titolo : NomeFile(percorso) + QStringLiteral(" @ ") + titolo;
    // Qt reads "[*]" in a title as its modified-mark placeholder; doubled, it shows as
    // itself, so a file named with it is shown as named.
    m_finestra.finestra.setWindowTitle(testo.replace(QLatin1String("[*]"), QLatin1String("[*][*]")));
}

void Documenti::impostaMessaggio(const QString &testo)
{
    m_finestra.stato.impostaMessaggio(testo);
}

void Documenti::slegaTutto()
{
    FileTesto.clear();
    FileMorse.clear();
    CodificaTesto = puntilinea::Codifica::Windows1252;
    CodificaMorse = puntilinea::Codifica::Windows1252;
    mostraFile({});
    sorveglia();
}

void Documenti::slegaMorse()
{
    FileMorse.clear();
    CodificaMorse = puntilinea::Codifica::Windows1252;
    mostraFile(FileTesto);
    sorveglia();
}

// --- Saving -------------------------------------------------------------------------------

std::uint8_t Documenti::salvaCome(const Documento &documento)
{
    if (documento.pannello->vuoto())
        return NienteDaScrivere;
    if (!documento.file->isEmpty())
        return DaScrivere;
    documento.dialogo->titolo = documento.titolo;
    for (;;) {
        const std::optional<QString> scelto = m_dialoghi.salva(&m_finestra.finestra, *documento.dialogo);
        if (!scelto)
            return NienteDaScrivere;
        QString &file = *documento.file;
        file = *scelto;
        m_impronte.erase(file); // a file chosen now is replaced as it is, once asked
        if (!QFileInfo(file).isFile())
            return DaScrivere;
        switch (m_dialoghi.domanda(&m_finestra.finestra, tr("File già esistente, sostituire?"))) {
        case Risposta::Si:
            return DaScrivere;
        case Risposta::No:
            file.clear();
            continue;
        default:
            file.clear();
            return NienteDaScrivere;
        }
    }
}

std::uint8_t Documenti::SalvaTesto()
{
    return salvaCome(m_documenti[0]);
}

std::uint8_t Documenti::Salvamorse()
{
    return salvaCome(m_documenti[1]);
}

bool Documenti::scriviPannello(const Documento &documento)
{
    const QString &percorso = *documento.file;
    puntilinea::Codifica codifica = *documento.codifica;
    const QByteArray byte = filePannello::scrivi(documento.pannello->testo(), codifica);
    if (cambiatoSulDisco(percorso)
        && m_dialoghi.domanda(&m_finestra.finestra,
                              tr("Il file %1 è stato modificato da un altro programma dopo l'ultima apertura o "
                                 "salvataggio. Sovrascriverlo con il testo del pannello?")
                                  .arg(NomeFile(percorso)))
               != Risposta::Si) {
        // Both kept: the file as the other program left it, the text in its pane.
        impostaMessaggio(tr("Salvataggio di %1 annullato: il file è cambiato sul disco.").arg(PercorsoBreve(percorso)));
        throw ErroreComando::annullato();
    }
    const scrittura::Risultato scritto = sostituisciFile(percorso, byte);
    switch (scritto.esito) {
    case scrittura::Esito::Scritto: {
        m_recenti.aggiungi(percorso);
        ricordaImpronta(percorso);
        sorveglia();
        // Saved: its recovery copy has done its work.
        const bool morse = documento.pannello == &m_finestra.morse;
        m_daCopiare[morse ? 1 : 0] = false;
        m_istanza->togli(morse ? recupero::Tipo::Morse : recupero::Tipo::Testo);
        break;
    }
    case scrittura::Esito::NonCreato:
        throw ErroreComando::fileNonCreato(percorso).perche(percorso, scritto.errore);
    case scrittura::Esito::Interrotto:
        throw ErroreComando::scritturaInterrotta().perche(percorso, scritto.errore);
    case scrittura::Esito::NonRegolare:
        throw ErroreComando(Documenti::tr("Impossibile salvare in %1: non è un file regolare, e non viene sostituito.").arg(percorso));
    }
    const bool cambiata = codifica != *documento.codifica;
    *documento.codifica = codifica;
    return cambiata;
}

// The caption and the message line tell of a save only once the file is written.
void Documenti::salvaPannello(const Documento &documento)
{
    const bool daDialogo = documento.file->isEmpty();
    if (salvaCome(documento) != DaScrivere)
        return;
    const bool inUtf8 = scriviPannello(documento);
    const QString &file = *documento.file;
    if (daDialogo)
        mostraFile(file);
    if (daDialogo || inUtf8)
        impostaMessaggio((inUtf8 ? tr("Salvataggio di %1 eseguito (UTF-8).") : tr("Salvataggio di %1 eseguito."))
                             .arg(PercorsoBreve(file)));
}

Risposta Documenti::ChiediSalvataggio(Pannello *pannello, const QString &finale)
{
    if (pannello->vuoto())
        return Risposta::Nessuna;
    const Documento &doc = documento(pannello);
    // The question is made of pieces ("Salvare" + "il testo" + " prima di aprire?"), each
    // translated whole where it is written.
    const QString soggetto = doc.file->isEmpty() ? doc.soggetto : tr("le modifiche a %1").arg(NomeFile(*doc.file));
    const Risposta risposta = m_dialoghi.domanda(&m_finestra.finestra, tr("Salvare %1%2").arg(soggetto, finale));
    // Yes stays Yes whatever the save does: a cancelled dialog is no Cancel here.
    if (risposta == Risposta::Si)
        salvaPannello(doc);
    return risposta;
}

void Documenti::salva()
{
    for (const Documento &d : m_documenti)
        salvaPannello(d);
}

void Documenti::salvaTestoCome()
{
    FileTesto.clear();
    salvaPannello(m_documenti[0]);
}

void Documenti::salvaMorseCome()
{
    FileMorse.clear();
    salvaPannello(m_documenti[1]);
}

void Documenti::salvaTuttoCome()
{
    FileTesto.clear();
    FileMorse.clear();
    salva();
}

// --- Opening, closing and leaving ---------------------------------------------------------

// The save question for the text pane, then, unless it was cancelled, for the Morse
// pane; the answer to the last question asked.
Risposta Documenti::dueDomande(const QString &finale)
{
    Risposta risposta = ChiediSalvataggio(&m_finestra.testo, finale);
    if (risposta != Risposta::Annulla) {
        const Risposta morse = ChiediSalvataggio(&m_finestra.morse, finale);
        if (morse != Risposta::Nessuna)
            risposta = morse;
    }
    return risposta;
}

bool Documenti::preparaApertura()
{
    if (dueDomande(tr(" prima di aprire?")) == Risposta::Annulla)
        return false;
    slegaTutto();
    m_finestra.inizializza();
    return true;
}

void Documenti::Apri()
{
    // The window is reset before the dialog, so a cancelled open leaves it empty and
    // unbound, and again once a file is chosen: the dialog runs its own event loop, and
    // the file must land in a freshly reset window whatever reached it meanwhile.
    if (!preparaApertura())
        return;
    const std::optional<QString> scelto = m_dialoghi.apri(&m_finestra.finestra, m_finestra.apri);
    if (!scelto)
        return;
    m_finestra.inizializza();
    carica(*scelto);
}

void Documenti::apriFile(const QString &percorso)
{
    if (preparaApertura())
        carica(QFileInfo(percorso).absoluteFilePath());
}

void Documenti::carica(const QString &percorso)
{
    const QString finale = percorso.right(3).toLower();
    Pannello *destinazione = finale == u"txt" ? &m_finestra.testo : finale == u"mrs" ? &m_finestra.morse : nullptr;
    if (!destinazione)
        throw ErroreComando(tr("Impossibile aprire %1: si possono aprire solo file .txt e .mrs.").arg(NomeFile(percorso)));
    const QString breve = PercorsoBreve(percorso);
    impostaMessaggio(tr("Caricamento di %1 in corso.").arg(breve));
    // A failed load says so on the message line, rather than go on saying it is under way.
    const auto nonRiuscito = [&] { impostaMessaggio(tr("Caricamento di %1 non riuscito.").arg(breve)); };
    const auto impronta = improntaDi(percorso);
    QByteArray contenuto;
    try {
        contenuto = leggiFile(percorso, destinazione->capacita());
    } catch (const ErroreComando &) {
        nonRiuscito();
        throw;
    }
    const filePannello::Letto letto = filePannello::leggi({contenuto.constData(), static_cast<std::size_t>(contenuto.size())});
    if (!destinazione->impostaTesto(letto.testo)) {
        nonRiuscito();
        throw ErroreComando::oltreLaCapacita();
    }
    const Documento &doc = documento(destinazione);
    *doc.codifica = letto.codifica;
    // Bound only once the pane shows the whole file: a pane bound to a file it never
    // showed, or showed in part, would let "Salva" overwrite that file unseen.
    if (!letto.troncato) {
        *doc.file = percorso;
        m_recenti.aggiungi(percorso);
        // As it was before the read: a change made while it was read counts as a change.
        if (impronta)
            m_impronte[percorso] = *impronta;
        sorveglia();
    }
    mostraFile(percorso);
    impostaMessaggio(tr("Caricamento di %1 eseguito.").arg(breve));
    if (letto.troncato) {
        // Characters as the translation summary counts them: a line break two.
        const QString &testo = letto.testo;
        const auto caratteri = testo.size() - std::count_if(testo.begin(), testo.end(), [](QChar c) { return c.isLowSurrogate(); });
        const QString quanti = caratteri == 1 ? tr("1 carattere") : tr("%1 caratteri").arg(caratteri);
        m_dialoghi.avviso(tr("Il file %1 contiene un byte zero: è stato caricato solo il testo che lo precede, %2. "
                             "Al salvataggio verrà chiesto un nuovo nome, per non sovrascrivere il file.")
                              .arg(NomeFile(percorso), quanti));
    }
}

void Documenti::Chiudi()
{
    if (dueDomande(tr(" prima di chiudere?")) == Risposta::Annulla)
        return;
    slegaTutto();
    m_finestra.inizializza();
}

Risposta Documenti::Esci()
{
    return dueDomande(tr(" prima di uscire?"));
}

// --- Recent files -------------------------------------------------------------------------

void Documenti::apriRecente(const QString &percorso)
{
    if (QFileInfo::exists(percorso)) {
        apriFile(percorso);
        return;
    }
    m_recenti.togli(percorso);
    impostaMessaggio(tr("Il file %1 non esiste più: tolto dai file recenti.").arg(PercorsoBreve(percorso)));
}

} // namespace puntilinea
