// The document commands: saving, opening, closing and leaving, each pane bound to one
// file.
#include "finestra/Main.h"

#include "finestra/Errore.h"
#include "piattaforma/FilePannello.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>
#include <utility>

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
        throw ErroreComando(QStringLiteral("Cannot open file ") + percorso);
    case filePannello::Apertura::Esito::NonRegolare:
        throw ErroreComando(TFormMain::tr("Impossibile aprire %1: non è un file regolare.").arg(percorso));
    case filePannello::Apertura::Esito::TroppoGrande:
        Pannello::oltreLaCapacita();
        break;
    case filePannello::Apertura::Esito::NonLetto:
        throw ErroreComando(QStringLiteral("Stream read error"));
    }
    return std::move(aperta.byte);
}

} // namespace

QString TFormMain::NomeFile(const QString &percorso)
{
    return percorso.mid(percorso.lastIndexOf(u'/') + 1);
}

QString TFormMain::PercorsoBreve(const QString &percorso)
{
    if (percorso.size() < 50)
        return percorso;
    return QStringLiteral("...") + percorso.right(51);
}

void TFormMain::creaDocumenti()
{
    m_documenti = {{
        {MemoTesto, &FileTesto, &CodificaTesto, &SaveDialog1, QStringLiteral("Salva il Testo come"),
         QStringLiteral("File di Testo|*.txt"), QStringLiteral(".txt"), QStringLiteral("il testo")},
        {MemoMorse, &FileMorse, &CodificaMorse, &SaveDialog2, QStringLiteral("Salva il testo Morse come"),
         QStringLiteral("File morse|*.mrs"), QStringLiteral(".mrs"), QStringLiteral("il testo Morse")},
    }};
    for (const Documento &d : m_documenti)
        *d.dialogo = {d.titolo, d.filtro, d.estensione, {}, 1};
    OpenDialog1 = {{}, QStringLiteral("File di testo|*.txt|File Morse|*.mrs"), {}, {}, 2};
}

const TFormMain::Documento &TFormMain::documento(const Pannello *pannello) const
{
    return pannello == MemoTesto ? m_documenti[0] : m_documenti[1];
}

void TFormMain::mostraFile(const QString &percorso)
{
    impostaTitolo(percorso.isEmpty() ? titolo : NomeFile(percorso) + QStringLiteral(" @ ") + titolo);
}

void TFormMain::slegaTutto()
{
    FileTesto.clear();
    FileMorse.clear();
    CodificaTesto = puntilinea::Codifica::Windows1252;
    CodificaMorse = puntilinea::Codifica::Windows1252;
    mostraFile({});
}

// --- Saving -------------------------------------------------------------------------------

std::uint8_t TFormMain::salvaCome(const Documento &documento)
{
    if (documento.pannello->vuoto())
        return NienteDaScrivere;
    if (!documento.file->isEmpty())
        return DaScrivere;
    documento.dialogo->titolo = documento.titolo;
    for (;;) {
        const std::optional<QString> scelto = m_dialoghi.salva(this, *documento.dialogo);
        if (!scelto)
            return NienteDaScrivere;
        QString &file = *documento.file;
        file = *scelto;
        if (!QFileInfo(file).isFile())
            return DaScrivere;
        switch (m_dialoghi.domanda(this, QStringLiteral("File già esistente, sostituire?"))) {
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

std::uint8_t TFormMain::SalvaTesto()
{
    return salvaCome(documento(MemoTesto));
}

std::uint8_t TFormMain::Salvamorse()
{
    return salvaCome(documento(MemoMorse));
}

bool TFormMain::scriviPannello(const Documento &documento)
{
    const QString &percorso = *documento.file;
    puntilinea::Codifica codifica = *documento.codifica;
    const QByteArray byte = filePannello::scrivi(documento.pannello->testo(), codifica);
    switch (sostituisciFile(percorso, byte)) {
    case scrittura::Esito::Scritto:
        ricorda(percorso);
        break;
    case scrittura::Esito::NonCreato:
        throw ErroreComando(QStringLiteral("Cannot create file ") + percorso);
    case scrittura::Esito::Interrotto:
        throw ErroreComando(QStringLiteral("Stream write error"));
    case scrittura::Esito::NonRegolare:
        throw ErroreComando(tr("Impossibile salvare in %1: non è un file regolare, e non viene sostituito.").arg(percorso));
    }
    const bool cambiata = codifica != *documento.codifica;
    *documento.codifica = codifica;
    return cambiata;
}

// The caption and the message line tell of a save only once the file is written.
void TFormMain::salvaPannello(const Documento &documento)
{
    const bool daDialogo = documento.file->isEmpty();
    if (salvaCome(documento) != DaScrivere)
        return;
    const bool inUtf8 = scriviPannello(documento);
    const QString &file = *documento.file;
    if (daDialogo)
        mostraFile(file);
    if (daDialogo || inUtf8)
        impostaMessaggio(QStringLiteral("Salvataggio di ") + PercorsoBreve(file)
                         + (inUtf8 ? QStringLiteral(" eseguito (UTF-8).") : QStringLiteral(" eseguito.")));
}

Risposta TFormMain::ChiediSalvataggio(Pannello *pannello, const QString &finale)
{
    if (pannello->vuoto())
        return Risposta::Nessuna;
    const Documento &doc = documento(pannello);
    const QString soggetto = doc.file->isEmpty() ? doc.soggetto : QStringLiteral("le modifiche a ") + NomeFile(*doc.file);
    const Risposta risposta = m_dialoghi.domanda(this, QStringLiteral("Salvare ") + soggetto + finale);
    // Yes stays Yes whatever the save does: a cancelled dialog is no Cancel here.
    if (risposta == Risposta::Si)
        salvaPannello(doc);
    return risposta;
}

void TFormMain::Salva1Click()
{
    for (const Documento &d : m_documenti)
        salvaPannello(d);
}

void TFormMain::BitBtnSalvaClick()
{
    Salva1Click();
}

void TFormMain::SalvaTesto1Click()
{
    FileTesto.clear();
    salvaPannello(documento(MemoTesto));
}

void TFormMain::SalvaMorse1Click()
{
    FileMorse.clear();
    salvaPannello(documento(MemoMorse));
}

void TFormMain::SalvaTutto1Click()
{
    FileTesto.clear();
    FileMorse.clear();
    Salva1Click();
}

// --- Opening, closing and leaving ---------------------------------------------------------

// The save question for the text pane, then, unless it was cancelled, for the Morse
// pane; the answer to the last question asked.
Risposta TFormMain::dueDomande(const QString &finale)
{
    Risposta risposta = ChiediSalvataggio(MemoTesto, finale);
    if (risposta != Risposta::Annulla) {
        const Risposta morse = ChiediSalvataggio(MemoMorse, finale);
        if (morse != Risposta::Nessuna)
            risposta = morse;
    }
    return risposta;
}

bool TFormMain::preparaApertura()
{
    if (dueDomande(QStringLiteral(" prima di aprire?")) == Risposta::Annulla)
        return false;
    slegaTutto();
    Inizializza();
    return true;
}

void TFormMain::Apri()
{
    // The window is reset before the dialog, so a cancelled open leaves it empty and
    // unbound, and again once a file is chosen: the dialog runs its own event loop, and
    // the file must land in a freshly reset window whatever reached it meanwhile.
    if (!preparaApertura())
        return;
    const std::optional<QString> scelto = m_dialoghi.apri(this, OpenDialog1);
    if (!scelto)
        return;
    Inizializza();
    carica(*scelto);
}

void TFormMain::ApriFile(const QString &percorso)
{
    eseguiComando([&] {
        if (preparaApertura())
            carica(QFileInfo(percorso).absoluteFilePath());
    });
}

void TFormMain::carica(const QString &percorso)
{
    const QString finale = percorso.right(3).toLower();
    Pannello *destinazione = finale == u"txt" ? MemoTesto : finale == u"mrs" ? MemoMorse : nullptr;
    if (!destinazione)
        throw ErroreComando(QStringLiteral("Impossibile aprire ") + NomeFile(percorso)
                            + QStringLiteral(": si possono aprire solo file .txt e .mrs."));
    const QString breve = PercorsoBreve(percorso);
    impostaMessaggio(QStringLiteral("Caricamento di ") + breve + QStringLiteral(" in corso."));
    const QByteArray contenuto = leggiFile(percorso, destinazione->capacita());
    const filePannello::Letto letto = filePannello::leggi({contenuto.constData(), static_cast<std::size_t>(contenuto.size())});
    destinazione->impostaTesto(letto.testo);
    const Documento &doc = documento(destinazione);
    *doc.codifica = letto.codifica;
    // Bound only once the pane shows the whole file: a pane bound to a file it never
    // showed, or showed in part, would let "Salva" overwrite that file unseen.
    if (!letto.troncato) {
        *doc.file = percorso;
        ricorda(percorso);
    }
    mostraFile(percorso);
    impostaMessaggio(QStringLiteral("Caricamento di ") + breve + QStringLiteral(" eseguito."));
    if (letto.troncato) {
        // Characters as the translation summary counts them: a line break two.
        const QString &testo = letto.testo;
        const auto caratteri = testo.size() - std::count_if(testo.begin(), testo.end(), [](QChar c) { return c.isLowSurrogate(); });
        const QString quanti = caratteri == 1 ? QStringLiteral("1 carattere") : QStringLiteral("%1 caratteri").arg(caratteri);
        m_dialoghi.avviso(QStringLiteral("Il file ") + NomeFile(percorso)
                          + QStringLiteral(" contiene un byte zero: è stato caricato solo il testo che lo precede, ")
                          + quanti
                          + QStringLiteral(". Al salvataggio verrà chiesto un nuovo nome, per non sovrascrivere il file."));
    }
}

void TFormMain::Chiudi()
{
    if (dueDomande(QStringLiteral(" prima di chiudere?")) == Risposta::Annulla)
        return;
    slegaTutto();
    Inizializza();
}

Risposta TFormMain::Esci()
{
    return dueDomande(QStringLiteral(" prima di uscire?"));
}

void TFormMain::Apri1Click()
{
    Apri();
}

void TFormMain::BitBtnApriClick()
{
    Apri();
}

void TFormMain::Chiudi1Click()
{
    Chiudi();
}

void TFormMain::BitBtnChiudiClick()
{
    Chiudi();
}

void TFormMain::Esci1Click()
{
    close();
}

void TFormMain::FormCloseQuery(bool &CanClose)
{
    CanClose = Esci() != Risposta::Annulla;
}

// The close query as every way of closing runs it. A save that fails while its questions
// are answered ends the query before it answers, so the window stays open.
bool TFormMain::chiusuraConcessa()
{
    bool CanClose = false;
    eseguiComando([&] { FormCloseQuery(CanClose); });
    return CanClose;
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    // An ending session may already have run the close query; its answers hold for the
    // one close that ends it, and only while the panes are as they were answered about.
    const bool giaConcessa = std::exchange(m_uscitaConcessa, false);
    if (giaConcessa || chiusuraConcessa()) {
        fermaAscolto();
        event->accept();
    } else {
        event->ignore();
    }
}

bool TFormMain::FineSessione()
{
    m_uscitaConcessa = chiusuraConcessa();
    return m_uscitaConcessa;
}

// --- Recent files -------------------------------------------------------------------------

void TFormMain::ricorda(const QString &percorso)
{
    m_recenti.aggiungi(percorso);
}

void TFormMain::aggiornaRecenti()
{
    FileRecenti1->clear();
    const QStringList elenco = m_recenti.elenco();
    if (elenco.isEmpty()) {
        FileRecenti1->addAction(QStringLiteral("Nessun file recente"))->setEnabled(false);
        return;
    }
    for (qsizetype i = 0; i < elenco.size(); ++i) {
        const QString percorso = elenco[i];
        // "&&" shows a '&' of the path as itself rather than as a mnemonic.
        QAction *voce = FileRecenti1->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(
            QString(PercorsoBreve(percorso)).replace(u'&', QLatin1String("&&"))));
        voce->setToolTip(percorso);
        connect(voce, &QAction::triggered, this, [this, percorso] {
            if (QFileInfo::exists(percorso)) {
                ApriFile(percorso);
                return;
            }
            m_recenti.togli(percorso);
            impostaMessaggio(QStringLiteral("Il file ") + PercorsoBreve(percorso)
                             + QStringLiteral(" non esiste più: tolto dai file recenti."));
        });
    }
}
