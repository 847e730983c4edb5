// The real audio output: Qt Multimedia's QAudioSink on the system's default output,
// pulling the samples from the caller's device as it plays.
#pragma once

#include "piattaforma/Audio.h"

#include <QObject>

#include <memory>

class QAudioSink;
class QTimer;

namespace puntilinea {

class UscitaAudioQt final : public UscitaAudio {
public:
    UscitaAudioQt();
    ~UscitaAudioQt() override;

    QString assente() const override;
    void suona(QIODevice *sorgente, int campionamento) override;
    void ferma() override;
    std::uint64_t campioniUditi() const override;

private:
    void statoCambiato();
    void finito();

    std::unique_ptr<QAudioSink> m_uscita;
    QIODevice *m_sorgente = nullptr;
    int m_campionamento = 0;
    // The context of the queued calls and the timer: whatever is still pending when a
    // sound stops dies with the sound, never reaching the next one.
    std::unique_ptr<QObject> m_contesto;
    QTimer *m_svuotamento = nullptr;
};

} // namespace puntilinea
