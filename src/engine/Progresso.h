// The progress position the engine steps while it works: the window's progress bar in
// the program, a plain counter in tests.
#pragma once

namespace puntilinea {

class Progresso {
public:
    virtual ~Progresso() = default;
    virtual int posizione() const = 0;
    // Implementations keep the value within 0..100: above 100 reads back as 100.
    virtual void impostaPosizione(int valore) = 0;
};

// A progress position with no display behind it.
class ProgressoSemplice final : public Progresso {
public:
    int posizione() const override { return m_valore; }
    void impostaPosizione(int valore) override
    {
        m_valore = valore < 0 ? 0 : (valore > 100 ? 100 : valore);
    }

private:
    int m_valore = 0;
};

} // namespace puntilinea
