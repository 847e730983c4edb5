// The Morse sound as a readable device: an audio output pulls it in pieces, each made
// when asked for, so no sound longer than one piece is ever held in memory.
#pragma once

#include "engine/Suono.h"

#include <QIODevice>

#include <string>
#include <string_view>

namespace puntilinea {

class SorgenteSuono final : public QIODevice {
    Q_OBJECT

public:
    // Keeps its own copy of `morse`: the generator reads it while the device plays,
    // whatever happens to the pane it came from. Opens itself read-only.
    SorgenteSuono(std::string_view morse, const puntilinea::ImpostazioniSuono &impostazioni,
                  QObject *parent = nullptr);

    // The bytes the sound is made from, for a reader that follows the sound.
    const std::string &morse() const { return m_morse; }
    const puntilinea::TempiMorse &tempi() const { return m_generatore.tempi(); }
    std::uint64_t campioniTotali() const { return m_generatore.campioniTotali(); }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxlen) override;
    qint64 writeData(const char *data, qint64 len) override;

private:
    std::string m_morse; // before the generator, which points into it
    puntilinea::GeneratoreSuono m_generatore;
};

} // namespace puntilinea
