// The sound card as the window sees it: one small interface, so the window's sound
// commands stay testable on a machine without one. UscitaAudioQt plays through Qt
// Multimedia; tests use a stand-in that plays when told to.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class QIODevice;

namespace puntilinea {

class UscitaAudio {
public:
    virtual ~UscitaAudio() = default;

    // Why no sound can be played here, for the disabled command's tooltip; empty when it
    // can.
    virtual QString assente() const = 0;

    // Starts pulling 16-bit mono samples at `campionamento` Hz from `sorgente`, which
    // stays the caller's and must live until ferma() or allaFine. Returns at once: the
    // device pulls as it plays. A sound already playing is stopped first.
    virtual void suona(QIODevice *sorgente, int campionamento) = 0;

    // Stops at once; allaFine is not called. Nothing more is read from the source.
    virtual void ferma() = 0;

    // How many samples of the current sound have been heard so far.
    virtual std::uint64_t campioniUditi() const = 0;

    // Called once when a sound has played to its end by itself; the source is no longer
    // read.
    std::function<void()> allaFine;
};

} // namespace puntilinea
