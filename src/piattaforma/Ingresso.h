// The microphone as the window sees it: one small interface, so hearing Morse live stays
// testable on a machine without one. IngressoAudioQt listens through Qt Multimedia;
// tests feed recorded samples.
#pragma once

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <span>

namespace puntilinea {

class IngressoAudio {
public:
    virtual ~IngressoAudio() = default;

    // Why nothing can be heard here, for the disabled command's tooltip; empty when it can.
    virtual QString assente() const = 0;

    // Starts listening to the default input. Its samples, mono and of full scale ±1, reach
    // `campioni` in pieces as they arrive, on the thread that called, at campionamento()
    // samples a second. False, nothing started, when the device refuses.
    virtual bool avvia() = 0;
    // Stops at once; `campioni` is called no more.
    virtual void ferma() = 0;
    virtual int campionamento() const = 0;

    std::function<void(std::span<const float>)> campioni;
};

// A window built without an input hears nothing, and says so.
class IngressoAssente final : public IngressoAudio {
public:
    QString assente() const override { return QCoreApplication::translate("puntilinea::IngressoAudio", "nessun ingresso audio"); }
    bool avvia() override { return false; }
    void ferma() override {}
    int campionamento() const override { return 0; }
};

} // namespace puntilinea
