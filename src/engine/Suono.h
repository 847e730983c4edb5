// Morse as sound: the timing of every sign and gap, read from Morse text exactly as
// TraduciInTesto reads it, and the 16-bit samples of its tones, made in pieces.
//
// How the pieces meet: ImpostazioniSuono holds what the user chooses; TempiMorse turns
// it into durations and sample positions; LettoreMorse walks a Morse text and gives its
// events (tones and silences) one at a time, each with the bytes of the sign group it
// belongs to; GeneratoreSuono pulls the tones from its own reader and fills buffers of
// samples. Nothing holds the whole sound or a list of all its events, so memory stays
// small however long the text: a window's audio device pulls pieces as it plays, and the
// window follows the group being heard with a second LettoreMorse moved on to the sample
// the device has played (avanzaFino).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace puntilinea {

// The ranges a person chooses the speeds and the tone from, in the window and on the
// command line.
inline constexpr int wpmMinima = 5;
inline constexpr int wpmMassima = 60;
inline constexpr int frequenzaMinima = 300;
inline constexpr int frequenzaMassima = 1200;

struct ImpostazioniSuono {
    int wpm = 20;              // character speed W: the signs and the gaps within a letter
    int wpmComplessiva = 0;    // overall speed F; below W the gaps between letters and words stretch; 0 is W
    int frequenza = 600;       // tone in Hz
    double volume = 1.0;       // 0..1 of the full 16-bit range
    int campionamento = 44100; // samples per second
};

// Durations of one setting. Time is counted in ticks of 1/(95·F·W) s, in which a unit
// (1.2/W s) and the stretched gaps between letters (3·ta/19) and words (7·ta/19), with
// ta = (60·W − 37.2·F)/(F·W) s, are all whole numbers; a time turns into a sample
// position by rounding once, so durations laid end to end add up exactly.
//   TempiMorse t({.wpm = 20});   t.campioneA(50 * t.unita()) == 132300   // 3.0 s
class TempiMorse {
public:
    // Values out of range are brought within it: W at least 1, F within 1..W (0 is W), the
    // sample rate at least 1000, the tone between 1 Hz and half the sample rate, the
    // volume within 0..1.
    explicit TempiMorse(const ImpostazioniSuono &impostazioni);

    const ImpostazioniSuono &impostazioni() const { return m_impostazioni; }
    std::uint64_t unita() const { return m_unita; }               // a dot, and the gap between signs
    std::uint64_t spazioLettere() const { return m_spazioLettere; } // 3 units at F = W
    std::uint64_t spazioParole() const { return m_spazioParole; }   // 7 units at F = W

    // The sample at which time `tick` falls, rounded half up.
    std::uint64_t campioneA(std::uint64_t tick) const;

    // Samples each tone's start and end ramps last: 6 ms, or a fifth of a unit when that
    // is shorter (above 40 WPM), so that a ramp always fits in one unit.
    std::uint32_t campioniRampa() const { return m_rampa; }

private:
    ImpostazioniSuono m_impostazioni;
    std::uint64_t m_tickAlSecondo = 0;
    std::uint64_t m_unita = 0;
    std::uint64_t m_spazioLettere = 0;
    std::uint64_t m_spazioParole = 0;
    std::uint32_t m_rampa = 0;
};

// A tone or a silence, in samples from the start of the sound. The bytes of the source
// [inizioGruppo, fineGruppo) are the sign group it belongs to, from its first sign to its
// last: a group's tones and the gaps between them share it; a silence between groups
// has an empty range.
struct EventoSuono {
    std::uint64_t inizio = 0;
    std::uint64_t fine = 0;
    bool tono = false;
    std::size_t inizioGruppo = 0;
    std::size_t fineGruppo = 0;

    std::uint64_t campioni() const { return fine - inizio; }
    friend bool operator==(const EventoSuono &, const EventoSuono &) = default;
};

// The events of a Morse text, one at a time. The text is read as "Traduci in Testo..."
// reads it: a dot is "." or "·", a dash "-" or "_"; every sign group (what is read as
// one character) sounds as written, known or not; "/", "\" and a space between groups
// are a letter break, and every space the reading gives is a word break. Other bytes are
// skipped. Between two groups there is one letter gap, or one word gap per word break;
// word breaks before the first group and after the last are kept as silence, a letter
// break at the end is not.
//   ".- -..." : tone 1, gap 1, tone 3 (A), letter gap, tone 3, gap 1, tone 1, ... (B)
// The text must outlive the reader.
class LettoreMorse {
public:
    LettoreMorse(std::string_view morse, const TempiMorse &tempi);

    // The next event; false after the last.
    bool prossimo(EventoSuono &evento);

    // The event that holds sample `campione`, reading on as far as needed; never goes
    // back, so it suits a player whose position only grows. nullptr past the end. A
    // reader is walked either with this or with prossimo, not both.
    const EventoSuono *avanzaFino(std::uint64_t campione);

private:
    void accoda(std::uint64_t tick, bool tono, std::size_t inizioGruppo, std::size_t fineGruppo);
    std::size_t fineDelGruppo(std::size_t primoSegno) const;

    std::string_view m_morse;
    TempiMorse m_tempi;
    std::size_t m_byte = 0;   // the next byte of the text to read
    unsigned m_stato = 0;     // the reading state after the bytes read so far
    bool m_nelGruppo = false; // a group is open: its signs are the last thing read
    bool m_unGruppo = false;  // a group has already sounded
    bool m_finito = false;
    std::uint64_t m_paroleInAttesa = 0; // word breaks read since the last group
    std::size_t m_inizioGruppo = 0;
    std::size_t m_fineGruppo = 0;
    std::uint64_t m_tick = 0;           // the time read up to
    std::array<EventoSuono, 2> m_coda{}; // a silence and the tone after it
    unsigned m_inCoda = 0;
    unsigned m_daCoda = 0;
    EventoSuono m_corrente;
    bool m_haCorrente = false;
};

// All events at once, and the sound's length without its last ramp, for small texts
// and tests.
std::vector<EventoSuono> EventiMorse(std::string_view morse, const ImpostazioniSuono &impostazioni);
std::uint64_t DurataMorse(std::string_view morse, const ImpostazioniSuono &impostazioni);

// The samples of a Morse text: 16-bit mono sine tones whose starts and ends are raised-
// cosine ramps, silence between them. Each ramp is centred half a ramp after the edge
// of its event, so a tone measured between its half-amplitude points is exactly as long
// as its event, and a sound that starts with a tone starts at zero, without a click. A
// sound that ends with a tone gets one ramp's length more, for that tone to fade out.
//   GeneratoreSuono g(morse, {});  while (std::size_t n = g.genera(buffer, 4096)) ...
// The text must outlive the generator.
class GeneratoreSuono {
public:
    GeneratoreSuono(std::string_view morse, const ImpostazioniSuono &impostazioni);

    const TempiMorse &tempi() const { return m_tempi; }
    // Known before anything is generated (one quick pass over the text): a file's
    // header can be written first.
    std::uint64_t campioniTotali() const { return m_totale; }
    std::uint64_t posizione() const { return m_posizione; }
    bool finito() const { return m_posizione == m_totale; }

    // Writes the next samples, up to n, and returns how many: fewer than n only at the end.
    std::size_t genera(std::int16_t *out, std::size_t n);

private:
    bool prossimoTono();
    void scriviTono(std::int16_t *out, std::uint64_t da, std::uint64_t a);

    TempiMorse m_tempi;
    LettoreMorse m_lettore;
    std::uint64_t m_totale = 0;
    std::uint64_t m_posizione = 0;
    EventoSuono m_tono;    // the tone sounding or next to sound
    bool m_haTono = false;
    std::vector<double> m_rampa; // the rising ramp, sample by sample
    double m_ampiezza = 0;
    double m_cosPasso = 1, m_senPasso = 0; // one sample's turn of the tone
    double m_cos = 1, m_sen = 0;           // the tone's phase at m_posizione
};

} // namespace puntilinea
