// The real microphone: Qt Multimedia's QAudioSource on the system's default input.
#pragma once

#include "piattaforma/Ingresso.h"

#include <QAudioFormat>

#include <memory>
#include <vector>

class QAudioSource;
class QIODevice;
class QObject;

namespace puntilinea {

class IngressoAudioQt final : public IngressoAudio {
public:
    IngressoAudioQt();
    ~IngressoAudioQt() override;

    QString assente() const override;
    bool avvia() override;
    void ferma() override;
    int campionamento() const override { return m_formato.sampleRate(); }

private:
    void leggi();

    std::unique_ptr<QAudioSource> m_sorgente;
    QIODevice *m_dispositivo = nullptr;
    QAudioFormat m_formato;
    // The context of the connection: whatever is still queued when listening stops dies
    // with it.
    std::unique_ptr<QObject> m_contesto;
    std::vector<float> m_mono;
};

} // namespace puntilinea
