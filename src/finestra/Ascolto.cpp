// The "Suono" menu and the loudspeaker button: playing the Morse with the group being
// heard marked in the Morse pane, stopping, the WAV export and the sound settings.
#include "finestra/Main.h"

#include "piattaforma/Cp1252.h"
#include "piattaforma/DialogoSuono.h"
#include "finestra/Errore.h"
#include "piattaforma/SorgenteSuono.h"
#include "engine/Wav.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

const QString ascolta = QStringLiteral("Ascolta Morse");
const QString niente = QStringLiteral("Non c'è Morse da ascoltare.");
constexpr int passoSeguito = 25; // ms between two looks at what has been heard

} // namespace

// The sound playing: its source, and a second reader of the same Morse that follows
// what the device has played.
struct TFormMain::Ascolto {
    Ascolto(std::string_view morse, const puntilinea::ImpostazioniSuono &impostazioni, int inizioPannello)
        : sorgente(morse, impostazioni)
        , lettore(sorgente.morse(), sorgente.tempi())
        , inizio(inizioPannello)
    {
        const std::string &byte = sorgente.morse();
        for (std::size_t i = byte.find('\n'); i != std::string::npos; i = byte.find('\n', i + 1))
            capi.push_back(i);
    }

    // The pane position of a byte of the Morse: a line break is two bytes, CR LF, and
    // one character in the pane.
    int posizione(std::size_t byte) const
    {
        const auto prima = std::lower_bound(capi.begin(), capi.end(), byte) - capi.begin();
        return inizio + static_cast<int>(byte) - static_cast<int>(prima);
    }

    SorgenteSuono sorgente;
    puntilinea::LettoreMorse lettore;
    int inizio;                    // the pane position of the first byte; -1: not the pane's
    std::vector<std::size_t> capi; // the bytes that end a line
};

void TFormMain::EliminaAscolto::operator()(Ascolto *ascolto) const
{
    delete ascolto;
}

void TFormMain::creaSuono()
{
    m_impostazioniSuono = LeggiImpostazioniSuono();
    SaveDialog3 = {QStringLiteral("Esporta il Morse come WAV"), QStringLiteral("File WAV|*.wav"), QStringLiteral(".wav"),
                   {}, 1};
    m_orologioAscolto = new QTimer(this);
    m_orologioAscolto->setInterval(passoSeguito);
    connect(m_orologioAscolto, &QTimer::timeout, this, &TFormMain::seguiAscolto);
    m_audio.allaFine = [this] { fineAscolto(); };
    // An output that appears or goes while the program runs shows when the menu opens.
    connect(Suono1, &QMenu::aboutToShow, this, &TFormMain::aggiornaSuono);
    aggiornaSuono();
}

TFormMain::~TFormMain()
{
    // The output outlives the window.
    m_audio.allaFine = nullptr;
    fermaAscolto();
}

void TFormMain::aggiornaSuono()
{
    const QString assente = m_audio.assente();
    AscoltaMorse1->setEnabled(assente.isEmpty());
    AscoltaMorse1->setToolTip(assente.isEmpty() ? ascolta : ascolta + QStringLiteral(": ") + assente);
    Ferma1->setEnabled(inAscolto());
    BitBtnSuono->setEnabled(assente.isEmpty());
    const QString suggerimento = inAscolto() ? QStringLiteral("Ferma") : AscoltaMorse1->toolTip();
    BitBtnSuono->setToolTip(suggerimento);
    BitBtnSuono->setAccessibleName(suggerimento);
}

std::string TFormMain::morseDelTesto() const
{
    // An engine of its own: the window's keeps the last translation's state.
    puntilinea::Motore motore;
    puntilinea::ProgressoSemplice progresso;
    motore.AggiustaTesto(MemoTesto->byte(), progresso);
    if (motore.Aggiustato.empty())
        return {};
    motore.TraduciInMorse(progresso);
    return std::move(motore.Tradotto);
}

void TFormMain::AscoltaMorse1Click()
{
    if (!m_audio.assente().isEmpty())
        return;
    fermaAscolto();
    std::string morse;
    int inizio = -1;
    if (!MemoMorse->vuoto()) {
        qsizetype da = MemoMorse->inizioSelezione();
        qsizetype a = MemoMorse->fineSelezione();
        if (da == a) {
            da = da < MemoMorse->lunghezza() ? da : 0;
            a = MemoMorse->lunghezza();
        }
        morse = cp1252::aByte(MemoMorse->Editore::testo(da, a));
        inizio = static_cast<int>(da);
    } else {
        morse = morseDelTesto();
    }
    std::unique_ptr<Ascolto, EliminaAscolto> ascolto(new Ascolto(morse, m_impostazioniSuono, inizio));
    if (ascolto->sorgente.campioniTotali() == 0) {
        impostaMessaggio(niente);
        return;
    }
    m_ascolto = std::move(ascolto);
    m_audio.suona(&m_ascolto->sorgente, m_ascolto->sorgente.tempi().impostazioni().campionamento);
    m_orologioAscolto->start();
    impostaMessaggio(QStringLiteral("Ascolto del Morse in corso..."));
    aggiornaSuono();
    seguiAscolto();
}

void TFormMain::seguiAscolto()
{
    if (!m_ascolto)
        return;
    const std::uint64_t uditi = m_audio.campioniUditi();
    const std::uint64_t totale = m_ascolto->sorgente.campioniTotali();
    // A device may report its end only once its buffer has surely drained; the last
    // sample heard is the end already.
    if (uditi >= totale) {
        fineAscolto();
        return;
    }
    ProgressBar1->impostaPosizione(static_cast<int>(uditi * 100 / totale));
    if (m_ascolto->inizio < 0)
        return;
    // Between two groups the last one stays marked, so the mark steps from group to
    // group without flickering.
    const puntilinea::EventoSuono *evento = m_ascolto->lettore.avanzaFino(uditi);
    if (evento && evento->fineGruppo > evento->inizioGruppo) {
        const int inizio = m_ascolto->posizione(evento->inizioGruppo);
        MemoMorse->evidenzia(inizio, m_ascolto->posizione(evento->fineGruppo));
        // Into view, leaving the cursor and the selection where they are.
        MemoMorse->mostraPosizione(inizio);
    }
}

void TFormMain::fineAscolto()
{
    fermaAscolto();
    impostaMessaggio(QStringLiteral("Ascolto del Morse terminato"));
}

void TFormMain::fermaAscolto()
{
    if (!m_ascolto)
        return;
    m_audio.ferma();
    m_orologioAscolto->stop();
    m_ascolto.reset();
    MemoMorse->togliEvidenza();
    ProgressBar1->impostaPosizione(0);
    aggiornaSuono();
}

void TFormMain::Ferma1Click()
{
    if (!inAscolto())
        return;
    fermaAscolto();
    impostaMessaggio(QStringLiteral("Ascolto del Morse interrotto"));
}

void TFormMain::BitBtnSuonoClick()
{
    if (inAscolto())
        Ferma1Click();
    else
        AscoltaMorse1Click();
}

void TFormMain::EsportaWav1Click()
{
    // The whole Morse pane, or the text pane's Morse when it is empty.
    const std::string morse = MemoMorse->vuoto() ? morseDelTesto() : MemoMorse->byte();
    puntilinea::GeneratoreSuono generatore(morse, m_impostazioniSuono);
    const std::uint64_t totale = generatore.campioniTotali();
    if (totale == 0) {
        impostaMessaggio(niente);
        return;
    }
    // Refused before the dialog: nothing is asked, nothing written.
    if (!puntilinea::WavEntroIlLimite(totale))
        throw ErroreComando(QStringLiteral("Il suono sarebbe troppo lungo per un file WAV, che non può superare "
                                           "i 4 GB: alza la velocità o esporta un Morse più breve"));
    const std::optional<QString> scelto = m_dialoghi.salva(this, SaveDialog3);
    if (!scelto)
        return;
    const QString &percorso = *scelto;
    if (QFileInfo(percorso).isFile()
        && m_dialoghi.domanda(this, QStringLiteral("Il file WAV esiste già, sostituirlo?")) != Risposta::Si)
        return;

    const QString breve = PercorsoBreve(percorso);
    impostaMessaggio(QStringLiteral("Esportazione di ") + breve + QStringLiteral(" in corso."));
    // The old file is replaced only by a whole new one. Where nothing new may be created
    // beside it, the export is refused rather than written in place: a sound is too
    // large to keep the old bytes aside the way a pane's save does.
    scrittura::FileNuovo file(percorso, *sistemaFile);
    const scrittura::Risultato aperto = file.apri();
    if (aperto.esito == scrittura::Esito::NonRegolare) {
        impostaMessaggio(tr("Esportazione di %1 non riuscita.").arg(breve));
        throw ErroreComando(tr("Impossibile esportare in %1: non è un file regolare, e non viene sostituito.").arg(percorso));
    }
    if (aperto.esito != scrittura::Esito::Scritto) {
        impostaMessaggio(tr("Esportazione di %1 non riuscita.").arg(breve));
        throw ErroreComando(QStringLiteral("Impossibile creare il file ") + percorso);
    }
    const puntilinea::EsitoWav esito = puntilinea::ScriviWav(generatore, [&](std::string_view pezzo) {
        if (!file.scrivi(QByteArrayView(pezzo.data(), static_cast<qsizetype>(pezzo.size()))))
            return false;
        ProgressBar1->impostaPosizione(static_cast<int>(generatore.posizione() * 100 / totale));
        return true;
    });
    ProgressBar1->impostaPosizione(0);
    if (esito != puntilinea::EsitoWav::Scritto || file.concludi().esito != scrittura::Esito::Scritto) {
        impostaMessaggio(tr("Esportazione di %1 non riuscita.").arg(breve));
        throw ErroreComando(QStringLiteral("Errore di scrittura del file ") + percorso);
    }
    impostaMessaggio(QStringLiteral("Esportazione di ") + breve + QStringLiteral(" eseguita."));
}

void TFormMain::ImpostazioniSuono1Click()
{
    const std::optional<puntilinea::ImpostazioniSuono> scelte = m_dialoghi.impostazioniSuono(this, m_impostazioniSuono);
    if (!scelte)
        return;
    ScriviImpostazioniSuono(*scelte);
    // Read back as kept, so the sound made is the one the next run makes.
    m_impostazioniSuono = LeggiImpostazioniSuono();
}
