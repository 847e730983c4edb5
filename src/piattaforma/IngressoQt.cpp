// Listening through Qt Multimedia: the device's own rate, one channel if it gives one,
// float or 16-bit samples, whichever it takes.
#include "piattaforma/IngressoQt.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QCoreApplication>
#include <QMediaDevices>

#include <algorithm>
#include <cstring>

namespace puntilinea {

IngressoAudioQt::IngressoAudioQt() = default;

IngressoAudioQt::~IngressoAudioQt()
{
    // Stopping first destroys the connection context, so no queued readyRead can reach leggi() on
    // a half-destroyed object.
    ferma();
}

QString IngressoAudioQt::assente() const
{
    if (QMediaDevices::defaultAudioInput().isNull())
        return QCoreApplication::translate("puntilinea::IngressoAudioQt", "nessun microfono o ingresso audio disponibile");
    return {};
}

bool IngressoAudioQt::avvia()
{
    // A second start replaces the running source instead of adding another.
    ferma();
    const QAudioDevice dispositivo = QMediaDevices::defaultAudioInput();
    if (dispositivo.isNull())
        return false;
    QAudioFormat formato = dispositivo.preferredFormat();
    // The decoder hears 8 to 192 kHz; a device outside that is asked for 48 kHz.
    if (formato.sampleRate() < 8000 || formato.sampleRate() > 192000)
        formato.setSampleRate(48000);
    // Formats are tried in order: mono float, then mono Int16, then Int16 with the device's
    // preferred channel count; a device that takes none of them is refused.
    formato.setChannelCount(1);
    formato.setSampleFormat(QAudioFormat::Float);
    if (!dispositivo.isFormatSupported(formato))
        formato.setSampleFormat(QAudioFormat::Int16);
    if (!dispositivo.isFormatSupported(formato))
        formato.setChannelCount(dispositivo.preferredFormat().channelCount());
    if (!dispositivo.isFormatSupported(formato))
        return false;
    // Kept for leggi(), which decodes each byte block by this format's channel count and sample
    // type.
    m_formato = formato;
    m_sorgente = std::make_unique<QAudioSource>(dispositivo, formato);
    m_dispositivo = m_sorgente->start();
    if (!m_dispositivo) {
        m_sorgente.reset();
        return false;
    }
    // The connection lives on this context; resetting it in ferma() cuts the link to the device.
    m_contesto = std::make_unique<QObject>();
    QObject::connect(m_dispositivo, &QIODevice::readyRead, m_contesto.get(), [this] { leggi(); });
    return true;
}

void IngressoAudioQt::ferma()
{
    m_contesto.reset();
    if (m_sorgente)
        m_sorgente->stop();
    m_sorgente.reset();
    m_dispositivo = nullptr;
}

void IngressoAudioQt::leggi()
{
    if (!m_dispositivo)
        return;
    const QByteArray dati = m_dispositivo->readAll();
    // At least one channel, so the frame size below is never zero.
    const int canali = std::max(1, m_formato.channelCount());
    const int byteCampione = m_formato.bytesPerSample();
    // For example, 16 bytes of stereo float (2 × 4 bytes per frame) give 2 frames.
    const auto fotogrammi = static_cast<std::size_t>(dati.size() / (canali * byteCampione));
    m_mono.assign(fotogrammi, 0.0f);
    const char *p = dati.constData();
    for (std::size_t f = 0; f < fotogrammi; ++f) {
        float somma = 0;
        for (int c = 0; c < canali; ++c, p += byteCampione) {
            if (m_formato.sampleFormat() == QAudioFormat::Float) {
                float v;
                // memcpy, because the byte buffer need not be aligned for a float.
                std::memcpy(&v, p, sizeof v);
                somma += v;
            } else {
                std::int16_t v;
                std::memcpy(&v, p, sizeof v);
                // Dividing by 32768 maps −32768 to −1.0 and 32767 to just under 1.
                somma += static_cast<float>(v) / 32768.0f;
            }
        }
        // The channels of each frame are averaged into one mono sample.
        m_mono[f] = somma / static_cast<float>(canali);
    }
    // m_mono is reused from block to block, and an empty block calls nothing.
    if (campioni && fotogrammi > 0)
        campioni(m_mono);
}

} // namespace puntilinea
