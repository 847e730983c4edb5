// "Trascrivi audio..." and "Ascolta il microfono": the decoder's groups into the Morse
// pane, the progress of a file, and what was heard on the message line.
#include "finestra/Trascrizione.h"

#include "finestra/Controlli.h"
#include "finestra/Documenti.h"
#include "finestra/Errore.h"
#include "finestra/Pannello.h"
#include "piattaforma/Dialoghi.h"
#include "piattaforma/Ingresso.h"
#include "ricezione/FileAudio.h"
#include "ricezione/Ricevitore.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <vector>

namespace {

// Work done on the file per turn of the event loop, at most a few seconds of sound: the
// window answers between slices, and the progress bar moves by small steps.
constexpr qint64 millisecondiPerPasso = 20;
constexpr int secondiPerPasso = 2;
constexpr std::size_t campioniPerLettura = 4096;

// Seconds as the message line says them: "12,3 s", "2 min 4,0 s".
QString durata(double secondi)
{
    const auto minuti = static_cast<int>(secondi / 60);
    // The minutes are truncated and the remainder keeps one decimal with a comma: 124.0 gives 2
    // minutes and "4,0 s", so "2 min 4,0 s"; 59.96 gives 0 minutes and "60,0 s".
    const QString resto = puntilinea::Trascrizione::tr("%1 s").arg(QString::number(secondi - 60.0 * minuti, 'f', 1).replace(u'.', u','));
    return minuti > 0 ? puntilinea::Trascrizione::tr("%1 min %2").arg(minuti).arg(resto) : resto;
}

} // namespace

namespace puntilinea {

// Why a file could not be heard, in the window's words.
QString Trascrizione::messaggio(const ProblemaAudio &p, const QString &percorso)
{
    const QString nome = QDir::toNativeSeparators(percorso);
    switch (p.tipo) {
    // No problem yields an empty string, which `passo` takes to mean that no error box is needed.
    case ProblemaAudio::Tipo::Nessuno:
        break;
    case ProblemaAudio::Tipo::Apertura:
        return ErroreComando::fileNonAperto(nome).testo();
    case ProblemaAudio::Tipo::NonAudio:
        return tr("Il file %1 non è un file audio che il programma sappia leggere (formato sconosciuto, vuoto o rovinato).")
            .arg(nome);
    case ProblemaAudio::Tipo::Campionamento:
        return tr("Il suono del file %1 ha %2 campioni al secondo: il programma ne ascolta da %3 a %4.")
            .arg(nome)
            .arg(p.campionamento)
            .arg(campionamentoMinimoRicezione)
            .arg(campionamentoMassimoRicezione);
    case ProblemaAudio::Tipo::Lettura:
        return tr("Impossibile leggere il suono del file %1: %2.").arg(nome, QString::fromStdString(p.dettaglio));
    }
    return {};
}

Trascrizione::Trascrizione(Dialoghi &dialoghi, IngressoAudio &ingresso, const Finestra &finestra)
    : m_dialoghi(dialoghi)
    , m_ingresso(ingresso)
    , m_finestra(finestra)
{
    // This writes into the window's own file dialog description, through the reference the window
    // passed in.
    finestra.apriAudio = {tr("Trascrivi audio"),
                          tr("File audio|*.wav;*.flac;*.ogg;*.oga;*.opus;*.mp3;*.aif;*.aiff;*.au|Tutti i file|*"),
                          {}, {}, 1};
    // An interval of zero fires on each turn of the event loop, so `passo` runs again as soon as
    // the window has handled its pending events.
    m_orologio.setInterval(0);
    connect(&m_orologio, &QTimer::timeout, this, &Trascrizione::passo);
}

Trascrizione::~Trascrizione()
{
    // The input outlives the window, and must call into it no more.
    if (m_microfono)
        m_ingresso.ferma();
    // The callback is cleared even when the microphone was not in use, so no sample can reach a
    // destroyed object.
    m_ingresso.campioni = nullptr;
}

QString Trascrizione::microfonoAssente() const
{
    return m_ingresso.assente();
}

bool Trascrizione::prepara()
{
    // Any running transcription is dropped silently before the question, so a new one never
    // overlaps an old one.
    ferma();
    return m_finestra.liberaMorse();
}

void Trascrizione::inizia(int campionamento)
{
    // A fresh decoder at the source's sample rate; creating it is what makes `inCorso` true.
    m_ricevitore = std::make_unique<Ricevitore>(campionamento);
    m_tonoDetto = false;
    m_finestra.morse.impostaTesto({});
    m_finestra.progresso.setMaximum(100);
    m_finestra.progresso.impostaPosizione(0);
}

void Trascrizione::trascriviFile()
{
    if (!prepara())
        return;
    const std::optional<QString> scelto = m_dialoghi.apri(&m_finestra.finestra, m_finestra.apriAudio);
    if (!scelto)
        return;
    ProblemaAudio problema;
    // The path is converted with the local file name encoding for the `std::string` interface of
    // the audio reader.
    std::unique_ptr<FileAudio> file = FileAudio::apri(QFile::encodeName(*scelto).toStdString(), problema);
    if (!file) {
        ErroreComando e(messaggio(problema, *scelto));
        // Only a failure to open carries the path and an error code into the exception; the other
        // kinds raise the message alone.
        if (problema.tipo == ProblemaAudio::Tipo::Apertura)
            throw std::move(e).perche(QDir::toNativeSeparators(*scelto), problema.codice);
        throw e;
    }
    // The state is set only once the file has opened, so a failed choice leaves nothing half
    // started.
    m_percorso = *scelto;
    m_file = std::move(file);
    m_nome = Documenti::PercorsoBreve(*scelto);
    inizia(m_file->campionamento());
    m_finestra.stato.impostaMessaggio(tr("Trascrizione di %1 in corso...").arg(m_nome));
    m_orologio.start();
    emit statoCambiato();
}

void Trascrizione::passo()
{
    if (!m_file || !m_ricevitore)
        return;
    QElapsedTimer tempo;
    tempo.start();
    std::vector<float> campioni(campioniPerLettura);
    bool finito = false;
    // The cap is counted from where this slice starts: at 48000 samples per second, a slice stops
    // after 96000 more samples.
    const std::uint64_t limite = m_ricevitore->stato().campioni + std::uint64_t{secondiPerPasso} * m_file->campionamento();
    // The conditions are checked before each read, so a slice can pass the cap by less than one
    // read of 4096 samples.
    while (!finito && tempo.elapsed() < millisecondiPerPasso && m_ricevitore->stato().campioni < limite) {
        const std::size_t n = m_file->leggi(campioni.data(), campioni.size());
        m_ricevitore->aggiungi(std::span<const float>(campioni.data(), n));
        // A read that returns no samples ends the file; whether it ended by a fault is asked of
        // the file afterwards.
        finito = n == 0;
    }
    scrivi();
    const std::int64_t totale = m_file->fotogrammi();
    if (totale > 0)
        m_finestra.progresso.impostaPosizione(
            static_cast<int>(std::min<std::uint64_t>(100, 100 * m_ricevitore->stato().campioni / static_cast<std::uint64_t>(totale))));
    if (finito) {
        // The file's problem is read before `concludi` resets the file.
        const QString errore = messaggio(m_file->problema(), m_percorso);
        concludi(tr("Trascrizione di %1 eseguita").arg(m_nome));
        // Outside any command: the box is shown here.
        if (!errore.isEmpty())
            m_dialoghi.errore(errore);
    } else {
        m_finestra.stato.impostaMessaggio(tr("Trascrizione di %1 in corso...").arg(m_nome));
    }
}

void Trascrizione::ascoltaMicrofono()
{
    if (!m_ingresso.assente().isEmpty() || !prepara())
        return;
    m_ingresso.campioni = [this](std::span<const float> campioni) {
        // Samples that arrive before `inizia` creates the decoder, or after it is reset, are
        // dropped here.
        if (!m_ricevitore)
            return;
        m_ricevitore->aggiungi(campioni);
        scrivi();
        const StatoRicezione s = m_ricevitore->stato();
        if (s.tonoTrovato)
            m_finestra.stato.impostaMessaggio(tr("Ascolto del microfono: tono %1 Hz, %2 parole al minuto.")
                                                  .arg(std::lround(s.frequenza))
                                                  .arg(std::lround(s.wpm)));
    };
    if (!m_ingresso.avvia()) {
        // On a failed start the callback is removed again before the command reports the failure.
        m_ingresso.campioni = nullptr;
        throw ErroreComando(tr("Impossibile ascoltare il microfono."));
    }
    m_microfono = true;
    // The decoder is created only after the input has started, using the input's own sample rate.
    inizia(m_ingresso.campionamento());
    m_finestra.stato.impostaMessaggio(tr("Ascolto del microfono in corso..."));
    emit statoCambiato();
}

void Trascrizione::scrivi()
{
    QString nuovo;
    for (const GruppoRicevuto &g : m_ricevitore->prendi())
        nuovo += QString::fromLatin1(g.testo.data(), static_cast<qsizetype>(g.testo.size()));
    if (nuovo.isEmpty())
        return;
    Pannello &pannello = m_finestra.morse;
    const qsizetype fine = pannello.lunghezza();
    // Replacing the empty range at the end appends the new groups after what the pane already
    // holds.
    pannello.sostituisci(fine, fine, nuovo);
}

QString Trascrizione::sentito() const
{
    const StatoRicezione s = m_ricevitore->stato();
    // Seconds heard are the samples fed to the decoder divided by its sample rate.
    const QString suono = durata(static_cast<double>(s.campioni) / m_ricevitore->campionamento());
    if (s.gruppi == 0)
        return tr("nessun Morse in %1 di suono.").arg(suono);
    return tr("%1 di suono, tono %2 Hz, %3 parole al minuto.").arg(suono).arg(std::lround(s.frequenza)).arg(std::lround(s.wpm));
}

// The end, by itself or asked for: what the decoder still holds is decided and written,
// and the message line says what was heard.
void Trascrizione::concludi(const QString &come)
{
    m_orologio.stop();
    if (m_microfono) {
        m_ingresso.ferma();
        m_ingresso.campioni = nullptr;
        m_microfono = false;
    }
    // The decoder settles what it still holds and that is written before the summary is built;
    // `sentito` needs the decoder, so the reset comes after it.
    m_ricevitore->concludi();
    scrivi();
    const QString messaggio = tr("%1: %2").arg(come, sentito());
    m_ricevitore.reset();
    m_file.reset();
    m_finestra.progresso.impostaPosizione(0);
    m_finestra.stato.impostaMessaggio(messaggio);
    emit statoCambiato();
}

void Trascrizione::interrompi()
{
    if (!inCorso())
        return;
    concludi(m_microfono ? tr("Ascolto del microfono fermato")
                         : tr("Trascrizione di %1 fermata").arg(m_nome));
}

void Trascrizione::ferma()
{
    if (!inCorso())
        return;
    // Unlike `concludi`, the decoder's pending groups are discarded and the message line is left
    // as it was.
    m_orologio.stop();
    if (m_microfono) {
        m_ingresso.ferma();
        m_ingresso.campioni = nullptr;
        m_microfono = false;
    }
    m_ricevitore.reset();
    m_file.reset();
    m_finestra.progresso.impostaPosizione(0);
    emit statoCambiato();
}

} // namespace puntilinea
