// Stand-in for the sound card: plays only when a test tells it how far, reading the
// source as a device would, and keeps every byte it read.
#pragma once

#include "piattaforma/Audio.h"

#include <QByteArray>
#include <QIODevice>

namespace puntilinea {

class AudioCopione final : public UscitaAudio {
public:
    // Non-empty: a machine without sound, this being why.
    QString mancante;
    // Everything read from the sources, and how many sounds were started.
    QByteArray suonato;
    int avvii = 0;
    int campionamento = 0;

    QString assente() const override { return mancante; }

    void suona(QIODevice *sorgente, int campionamentoSorgente) override
    {
        Q_ASSERT(mancante.isEmpty());
        m_sorgente = sorgente;
        campionamento = campionamentoSorgente;
        m_uditi = 0;
        ++avvii;
    }

    void ferma() override { m_sorgente = nullptr; }

    std::uint64_t campioniUditi() const override { return m_uditi; }

    bool inCorso() const { return m_sorgente != nullptr; }

    // Plays on up to sample `campione`, reading what that takes; at the end of the
    // source the sound ends as on a device, with allaFine.
    void suonaFino(std::uint64_t campione)
    {
        Q_ASSERT(m_sorgente);
        while (m_uditi < campione) {
            const QByteArray pezzo = m_sorgente->read(static_cast<qint64>(qMin<std::uint64_t>(campione - m_uditi, 4096) * 2));
            if (pezzo.isEmpty())
                break;
            suonato += pezzo;
            m_uditi += static_cast<std::uint64_t>(pezzo.size()) / 2;
        }
        if (m_sorgente->atEnd()) {
            m_sorgente = nullptr;
            if (allaFine)
                allaFine();
        }
    }

private:
    QIODevice *m_sorgente = nullptr;
    std::uint64_t m_uditi = 0;
};

} // namespace puntilinea
