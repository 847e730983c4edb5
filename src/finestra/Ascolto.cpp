// The "Suono" menu and the loudspeaker button: playing the Morse with the group being
// heard marked in the Morse pane, stopping, the WAV export and the sound settings.
#include "finestra/Ascolto.h"

#include "engine/Motore.h"
#include "engine/Wav.h"
#include "finestra/Controlli.h"
#include "finestra/Documenti.h"
#include "finestra/Errore.h"
#include "finestra/Pannello.h"
#include "piattaforma/Audio.h"
#include "piattaforma/Cp1252.h"
#include "piattaforma/Dialoghi.h"
#include "piattaforma/DialogoSuono.h"
#include "piattaforma/SorgenteSuono.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <vector>

namespace {

const QString niente = QStringLiteral("Non c'è Morse da ascoltare.");
constexpr int passoSeguito = 25; // ms between two looks at what has been heard

} // namespace

namespace puntilinea {

// The sound playing: its source, and a second reader of the same Morse that follows
// what the device has played.
struct Ascolto::InCorso {
    InCorso(std::string_view morse, const ImpostazioniSuono &impostazioni, int inizioPannello)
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
    LettoreMorse lettore;
    int inizio;                    // the pane position of the first byte; -1: not the pane's
    std::vector<std::size_t> capi; // the bytes that end a line
};

Ascolto::Ascolto(Dialoghi &dialoghi, UscitaAudio &audio, const Finestra &finestra)
    : m_dialoghi(dialoghi)
    , m_audio(audio)
    , m_finestra(finestra)
    , m_impostazioni(LeggiImpostazioniSuono())
{
    finestra.esportaWav = {QStringLiteral("Esporta il Morse come WAV"), QStringLiteral("File WAV|*.wav"),
                           QStringLiteral(".wav"), {}, 1};
    m_orologio.setInterval(passoSeguito);
    connect(&m_orologio, &QTimer::timeout, this, &Ascolto::segui);
    m_audio.allaFine = [this] { fine(); };
}

Ascolto::~Ascolto()
{
    // The output outlives the window, and must read no more of a source about to go.
    m_audio.allaFine = nullptr;
    if (m_inCorso)
        m_audio.ferma();
}

QString Ascolto::assente() const
{
    return m_audio.assente();
}

void Ascolto::impostaMessaggio(const QString &testo)
{
    m_finestra.stato.impostaMessaggio(testo);
}

std::string Ascolto::morseDelTesto() const
{
    // An engine of its own: the window's keeps the last translation's state.
    Motore motore;
    ProgressoSemplice progresso;
    motore.AggiustaTesto(m_finestra.testo.byte(), progresso);
    if (motore.Aggiustato.empty())
        return {};
    motore.TraduciInMorse(progresso);
    return std::move(motore.Tradotto);
}

void Ascolto::ascolta()
{
    if (!m_audio.assente().isEmpty())
        return;
    ferma();
    const Pannello &pannello = m_finestra.morse;
    std::string morse;
    int inizio = -1;
    if (!pannello.vuoto()) {
        qsizetype da = pannello.inizioSelezione();
        qsizetype a = pannello.fineSelezione();
        if (da == a) {
            da = da < pannello.lunghezza() ? da : 0;
            a = pannello.lunghezza();
        }
        morse = cp1252::aByte(pannello.Editore::testo(da, a));
        inizio = static_cast<int>(da);
    } else {
        morse = morseDelTesto();
    }
    auto ascolto = std::make_unique<InCorso>(morse, m_impostazioni, inizio);
    if (ascolto->sorgente.campioniTotali() == 0) {
        impostaMessaggio(niente);
        return;
    }
    m_inCorso = std::move(ascolto);
    m_audio.suona(&m_inCorso->sorgente, m_inCorso->sorgente.tempi().impostazioni().campionamento);
    m_orologio.start();
    impostaMessaggio(QStringLiteral("Ascolto del Morse in corso..."));
    emit statoCambiato();
    segui();
}

void Ascolto::segui()
{
    if (!m_inCorso)
        return;
    const std::uint64_t uditi = m_audio.campioniUditi();
    const std::uint64_t totale = m_inCorso->sorgente.campioniTotali();
    // A device may report its end only once its buffer has surely drained; the last
    // sample heard is the end already.
    if (uditi >= totale) {
        fine();
        return;
    }
    m_finestra.progresso.impostaPosizione(static_cast<int>(uditi * 100 / totale));
    if (m_inCorso->inizio < 0)
        return;
    // Between two groups the last one stays marked, so the mark steps from group to
    // group without flickering.
    const EventoSuono *evento = m_inCorso->lettore.avanzaFino(uditi);
    if (evento && evento->fineGruppo > evento->inizioGruppo) {
        const int inizio = m_inCorso->posizione(evento->inizioGruppo);
        m_finestra.morse.evidenzia(inizio, m_inCorso->posizione(evento->fineGruppo));
        // Into view, leaving the cursor and the selection where they are.
        m_finestra.morse.mostraPosizione(inizio);
    }
}

void Ascolto::fine()
{
    ferma();
    impostaMessaggio(QStringLiteral("Ascolto del Morse terminato"));
}

void Ascolto::ferma()
{
    if (!m_inCorso)
        return;
    m_audio.ferma();
    m_orologio.stop();
    m_inCorso.reset();
    m_finestra.morse.togliEvidenza();
    m_finestra.progresso.impostaPosizione(0);
    emit statoCambiato();
}

void Ascolto::interrompi()
{
    if (!inAscolto())
        return;
    ferma();
    impostaMessaggio(QStringLiteral("Ascolto del Morse interrotto"));
}

void Ascolto::alterna()
{
    if (inAscolto())
        interrompi();
    else
        ascolta();
}

void Ascolto::esportaWav()
{
    // The whole Morse pane, or the text pane's Morse when it is empty.
    const std::string morse = m_finestra.morse.vuoto() ? morseDelTesto() : m_finestra.morse.byte();
    GeneratoreSuono generatore(morse, m_impostazioni);
    const std::uint64_t totale = generatore.campioniTotali();
    if (totale == 0) {
        impostaMessaggio(niente);
        return;
    }
    // Refused before the dialog: nothing is asked, nothing written.
    if (!WavEntroIlLimite(totale))
        throw ErroreComando(QStringLiteral("Il suono sarebbe troppo lungo per un file WAV, che non può superare "
                                           "i 4 GB: alza la velocità o esporta un Morse più breve"));
    const std::optional<QString> scelto = m_dialoghi.salva(&m_finestra.finestra, m_finestra.esportaWav);
    if (!scelto)
        return;
    const QString &percorso = *scelto;
    if (QFileInfo(percorso).isFile()
        && m_dialoghi.domanda(&m_finestra.finestra, QStringLiteral("Il file WAV esiste già, sostituirlo?")) != Risposta::Si)
        return;

    const QString breve = Documenti::PercorsoBreve(percorso);
    impostaMessaggio(QStringLiteral("Esportazione di ") + breve + QStringLiteral(" in corso."));
    // The old file is replaced only by a whole new one. Where nothing new may be created
    // beside it, the export is refused rather than written in place: a sound is too
    // large to keep the old bytes aside the way a pane's save does.
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly))
        throw ErroreComando::fileNonCreato(percorso);
    const EsitoWav esito = ScriviWav(generatore, [&](std::string_view pezzo) {
        const auto dimensione = static_cast<qint64>(pezzo.size());
        if (file.write(pezzo.data(), dimensione) != dimensione)
            return false;
        m_finestra.progresso.impostaPosizione(static_cast<int>(generatore.posizione() * 100 / totale));
        return true;
    });
    m_finestra.progresso.impostaPosizione(0);
    if (esito != EsitoWav::Scritto || !file.commit())
        throw ErroreComando::scritturaInterrotta();
    impostaMessaggio(QStringLiteral("Esportazione di ") + breve + QStringLiteral(" eseguita."));
}

void Ascolto::cambiaImpostazioni()
{
    const std::optional<ImpostazioniSuono> scelte = m_dialoghi.impostazioniSuono(&m_finestra.finestra, m_impostazioni);
    if (!scelte)
        return;
    ScriviImpostazioniSuono(*scelte);
    // Read back as kept, so the sound made is the one the next run makes.
    m_impostazioni = LeggiImpostazioniSuono();
}

} // namespace puntilinea
