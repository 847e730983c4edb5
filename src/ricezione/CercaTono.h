// Where the tone is: spectra of the last seconds, a frame every half window, and the
// frequency whose power comes and goes most, as keying makes it. A steady tone (hum, a
// carrier) is as loud in its quietest frames as in its loudest and scores nothing; white
// noise scores alike in every band, so a keyed tone must stand well above the usual.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace puntilinea {

class CercaTono {
public:
    // Searches the last `secondi` seconds, judging every half second from the first
    // second on.
    CercaTono(int campionamento, double secondi);
    ~CercaTono();
    CercaTono(const CercaTono &) = delete;
    CercaTono &operator=(const CercaTono &) = delete;

    std::size_t lunghezzaFinestra() const { return m_n; }

    // One sample; true when it has just judged, and trovato() may have changed.
    bool aggiungi(float x);
    // At the end of the sound: judges on what there is, if that is more than a few frames.
    bool concludi();

    bool trovato() const { return m_trovato; }
    double frequenza() const { return m_frequenza; }
    // The first sample of the frames the tone was found in.
    std::uint64_t inizioFinestra() const { return m_inizioFinestra; }

private:
    void trasforma();
    void giudica();

    int m_campionamento;
    std::size_t m_n;      // samples per frame, a power of two: bands of about 20 Hz
    std::size_t m_passo;  // samples between frames
    std::size_t m_primaBanda, m_bande;
    std::size_t m_righe;  // frames searched
    std::size_t m_ogniGiudizio;
    std::size_t m_primoGiudizio; // frames before the first judgement
    std::vector<float> m_ultimi; // the last m_n samples, as a ring
    std::size_t m_pos = 0;
    std::uint64_t m_letti = 0;
    std::vector<float> m_finestra;
    std::vector<double> m_potenze; // m_righe frames of m_bande powers, as a ring
    std::vector<std::uint64_t> m_inizi;
    std::size_t m_fotogrammi = 0;
    float *m_ingresso = nullptr;
    void *m_uscita = nullptr;
    void *m_piano = nullptr;
    bool m_trovato = false;
    double m_frequenza = 0;
    std::uint64_t m_inizioFinestra = 0;
};

} // namespace puntilinea
