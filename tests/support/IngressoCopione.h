// Stand-in for the microphone: hears only what a test feeds it, at the rate the test sets.
#pragma once

#include "piattaforma/Ingresso.h"

#include <span>

namespace puntilinea {

class IngressoCopione final : public IngressoAudio {
public:
    // Non-empty: a machine without an input, this being why.
    QString mancante;
    int frequenza = 8000;
    bool rifiuta = false; // the device refuses to start
    int avvii = 0;

    QString assente() const override { return mancante; }
    bool avvia() override
    {
        if (rifiuta)
            return false;
        ++avvii;
        m_inAscolto = true;
        return true;
    }
    void ferma() override { m_inAscolto = false; }
    int campionamento() const override { return frequenza; }

    bool inAscolto() const { return m_inAscolto; }
    // Samples arriving from the device, as a driver hands them over.
    void invia(std::span<const float> pezzo)
    {
        if (m_inAscolto && campioni)
            campioni(pezzo);
    }

private:
    bool m_inAscolto = false;
};

} // namespace puntilinea
