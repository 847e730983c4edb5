// Morse heard from sound: mono samples in, in pieces of any size, Morse out a group at a
// time in the layout AggiustaMorse writes ("·-/ -···// -·-·"), each group with the span
// of samples it sounded in.
//
// How it hears: the last seconds are searched for the strongest keyed tone between 300
// and 1200 Hz (a steady tone, like hum, is not keyed and is passed over), from the first
// second on; the sound is then mixed down to that tone and low-passed to an envelope,
// with a bandwidth that follows the speed; the envelope is compared with its own noise
// floor and signal level, both adapting, into marks and spaces, each mark's edges taken
// at half its own height; their lengths are sorted into dots and dashes, gaps within a
// letter, between letters and between words, by centres that follow the sender; a
// letter the table does not know is mended into the nearest one or two it does, a dash
// that a fade's null cut in two is joined again where the tone's phase shows the null,
// and a letter no louder than noise is left out. The first seconds are heard twice: once to learn
// the sender (a clear signal from its first few letters, a noisy one over three
// seconds), once for real. The search goes on: another keyed tone after a silence is a
// new station, heard from where it began.
//
// Every step counts samples, never pieces, so the output is the same however the input
// is cut; and memory stays the same however long it is.
//   Ricevitore r(8000);  r.aggiungi(campioni);  r.concludi();
//   for (const GruppoRicevuto &g : r.prendi()) morse += g.testo;
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace puntilinea {

// The sample rates heard: a tone of 1200 Hz needs well above 2400, and the filters are
// sized for up to 192 kHz.
inline constexpr int campionamentoMinimoRicezione = 8000;
inline constexpr int campionamentoMassimoRicezione = 192000;

struct GruppoRicevuto {
    std::string testo;        // the separator before the group ("/ ", "// " or none) and its signs
    std::uint64_t inizio = 0; // the samples from its first tone's start to its last tone's end
    std::uint64_t fine = 0;
};

// What has been found so far.
struct StatoRicezione {
    bool tonoTrovato = false;
    double frequenza = 0;  // Hz, as followed now
    double wpm = 0;        // the speed of the letters now
    std::uint64_t campioni = 0; // heard so far
    std::uint64_t gruppi = 0;   // written so far
};

class Ricevitore {
public:
    // Throws std::invalid_argument outside campionamentoMinimoRicezione..Massimo.
    explicit Ricevitore(int campionamento);
    ~Ricevitore();
    Ricevitore(const Ricevitore &) = delete;
    Ricevitore &operator=(const Ricevitore &) = delete;

    // Samples of full scale ±1, or 16-bit.
    void aggiungi(std::span<const float> campioni);
    void aggiungi(std::span<const std::int16_t> campioni);
    // The end of the sound: what it still holds is decided.
    void concludi();

    // The groups decided since the last call, in order.
    std::vector<GruppoRicevuto> prendi();
    StatoRicezione stato() const;
    int campionamento() const;

    class Dentro;

private:
    std::unique_ptr<Dentro> m_dentro;
};

} // namespace puntilinea
