// Playback through QAudioSink in pull mode: the sink reads the source from its own
// callbacks in the event loop, so the window never waits for the sound.
#include "piattaforma/AudioQt.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QTimer>

namespace puntilinea {

UscitaAudioQt::UscitaAudioQt() = default;

UscitaAudioQt::~UscitaAudioQt()
{
    ferma();
}

QString UscitaAudioQt::assente() const
{
    if (QMediaDevices::defaultAudioOutput().isNull())
        return QStringLiteral("nessuna uscita audio disponibile");
    return {};
}

void UscitaAudioQt::suona(QIODevice *sorgente, int campionamento)
{
    ferma();
    QAudioFormat formato;
    formato.setSampleRate(campionamento);
    formato.setChannelCount(1);
    formato.setSampleFormat(QAudioFormat::Int16);
    m_sorgente = sorgente;
    m_campionamento = campionamento;
    m_contesto = std::make_unique<QObject>();
    m_uscita = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), formato);
    QObject::connect(m_uscita.get(), &QAudioSink::stateChanged, m_contesto.get(), [this] { statoCambiato(); });
    m_uscita->start(sorgente);
}

void UscitaAudioQt::statoCambiato()
{
    if (!m_uscita || (m_svuotamento && m_svuotamento->isActive()))
        return;
    const bool allaFineDeiDati = m_uscita->state() == QAudio::IdleState && m_sorgente->atEnd();
    const bool interrotto = m_uscita->state() == QAudio::StoppedState && m_uscita->error() != QAudio::NoError;
    // A call of a sound that has since been stopped finds another context, or none.
    QObject *contesto = m_contesto.get();
    const auto finitoSeAncoraQuesto = [this, contesto] {
        if (contesto == m_contesto.get())
            finito();
    };
    if (interrotto) {
        // Never from inside the sink's own signal: finito() destroys the sink.
        QMetaObject::invokeMethod(contesto, finitoSeAncoraQuesto, Qt::QueuedConnection);
    } else if (allaFineDeiDati) {
        // The sink goes idle once it has taken the last sample, while what it holds is
        // still to be heard: the end waits for its buffer to drain.
        const qint64 byteAlSecondo = 2 * static_cast<qint64>(m_campionamento);
        const int attesa = static_cast<int>(m_uscita->bufferSize() * 1000 / qMax<qint64>(byteAlSecondo, 1)) + 100;
        m_svuotamento = new QTimer(contesto);
        m_svuotamento->setSingleShot(true);
        QObject::connect(m_svuotamento, &QTimer::timeout, contesto, finitoSeAncoraQuesto);
        m_svuotamento->start(attesa);
    }
}

void UscitaAudioQt::finito()
{
    ferma();
    if (allaFine)
        allaFine();
}

void UscitaAudioQt::ferma()
{
    if (m_uscita) {
        m_uscita->disconnect();
        m_uscita->stop();
        m_uscita.reset();
    }
    if (m_svuotamento)
        m_svuotamento->stop();
    m_svuotamento = nullptr;
    // Deleted later: ferma() may be running inside one of the context's own calls.
    if (m_contesto)
        m_contesto.release()->deleteLater();
    m_sorgente = nullptr;
}

std::uint64_t UscitaAudioQt::campioniUditi() const
{
    if (!m_uscita)
        return 0;
    return static_cast<std::uint64_t>(m_uscita->processedUSecs()) * static_cast<std::uint64_t>(m_campionamento)
           / 1000000u;
}

} // namespace puntilinea
