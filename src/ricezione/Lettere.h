// From the envelope to the groups: marks and spaces against an adaptive noise floor and
// signal level, their lengths sorted by centres that follow the sender, and letters
// decided with the table in view.
#pragma once

#include "ricezione/Ricevitore.h"
#include "ricezione/Stime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace puntilinea {

using Complesso = std::complex<double>;

// The alphabet's patterns, as dots ('.') and dashes ('-').
bool SegnoNoto(std::string_view segni);

class Lettere {
public:
    // `fe` envelope samples a second; a first guess at the dot's length, and at the levels.
    Lettere(double fe, double punto, Livelli livelli);

    // Hears an envelope to learn the sender, keeping nothing of what it says.
    void impara(const std::vector<double> &inviluppo, const std::vector<Complesso> &fasori);
    // Starts hearing afresh with what has been learnt.
    void riparti();

    // Envelope sample number `n`, and the same with its phase.
    void aggiungi(double e, Complesso fasore, std::uint64_t n);
    // The end: a mark still sounding ends at `n`, and the last letter is decided.
    void concludi(std::uint64_t n);

    // How many envelope samples the envelope lags behind the sound now; a group's span
    // is put back by it when the group is decided.
    void impostaRitardo(std::uint64_t ritardo) { m_ritardo = ritardo; }

    // Groups decided since the last call, their spans in envelope samples.
    std::vector<GruppoRicevuto> prendi();

    int spaziTraLettere() const { return m_spaziTraLettere; }
    // Whether the gaps between letters heard so far show which are between words.
    bool spaziChiari() const;
    // Whether the marks heard in letters are of two lengths, clearly dots and dashes, the
    // dot's as the one learnt.
    bool marcheChiare() const;
    // Whether every gap between letters heard so far is as short as a letter's at the
    // dot's speed: none can be a word's, nor Farnsworth's.
    bool spaziBrevi() const;
    // Marks heard in letters, up to the few dozen last ones kept.
    std::size_t marche() const { return m_nMarche; }
    // Envelope samples, at sample `n`, since the last letter written ended; none while
    // one is being heard.
    std::uint64_t silenzio(std::uint64_t n) const
    {
        return m_acceso || m_haMarca || m_lettera.n > 0 || n < m_fineScritta ? 0 : n - m_fineScritta;
    }
    double punto() const { return m_punto; }
    // How many times the marks' level is the noise's.
    double rapporto() const { return m_segnaleLento / std::max(m_livelli.rumore, 1e-12); }
    // Whether the marks' heights swing from one to the next, as in fast fading, far more
    // than noise makes a clear steady signal's swing, or slow fading's. In a noisy signal
    // the noise makes them swing as much.
    bool sfuma() const { return m_sfuma && rapporto() > 8; }
    double wpm() const { return 1.2 * m_fe / unita(); }

private:
    static constexpr std::size_t massimoElementi = 16;
    static constexpr std::size_t memoriaSpazi = 32;
    static constexpr std::size_t memoriaMarche = 48;
    // The least mean height of a letter's marks, in noise floors, for it to be written.
    static constexpr double sogliaUdibile = 3.0;
    // The same for a letter after this long a silence, in a station this many times as
    // loud as the noise.
    static constexpr double sogliaSolitaria = 5.0;
    static constexpr double secondiSolitaria = 1.0;
    static constexpr double rapportoSolitaria = 10.0;
    // The same for a lone short mark after a silence, in a station fainter than the bar.
    static constexpr double sogliaSommersa = 3.5;
    // A mark in a letter the table lacks is noise when its height is under this share
    // of the median of the letter's other marks, and under this many times sogliaUdibile;
    // a short lone dot, under this share of the station's marks and the same.
    static constexpr double fiocoRelativo = 0.3;
    static constexpr double fiocoAssoluto = 2.0;
    // The median swing of the logarithm of a mark's height from the mark before, over
    // the last few dozen, above which the signal fades fast: a steady one's, even at
    // 0 dB, is about 0.12, under 0.1 Hz fading 0.1, under 1 Hz fading 0.35 or more.
    static constexpr std::size_t memoriaSalti = 24;
    static constexpr double saltoSfumato = 0.2;
    // A dot's worth of the tone taken with its phase, over which a lost dot is put back,
    // in noise floors: noise alone, so averaged, is mostly under one and seldom reaches
    // 1.7 (lower bars put back as many dots that were never sent as dots lost). Before a
    // letter whose gap is a dot and a gap too long, the timing already says a dot is
    // missing there, and the trace need only stand above noise's usual height.
    static constexpr double sogliaTraccia = 1.8;
    static constexpr double sogliaTracciaTesta = 1.3;

    struct Lettera {
        std::size_t n = 0;
        std::array<double, massimoElementi> marche{};
        std::array<double, massimoElementi> spazi{}; // spazi[i]: between marks i and i+1
        std::array<std::uint64_t, massimoElementi> inizi{}, fini{};
        std::array<double, massimoElementi> altezze{}; // each mark's mean, in noise floors
        std::array<Complesso, massimoElementi> fasoriInizio{}, fasoriFine{}; // the tone near each mark's edges, as means
        std::array<double, massimoElementi> orliInizio{}, orliFine{}; // their size over the mark's mean
        bool dopoParola = false;
        bool ripristinata = false; // a mark lost in a fade has been put back

        // Mark `da` put in place of mark `a`, all but the gap after it.
        void spostaMarca(std::size_t da, std::size_t a)
        {
            marche[a] = marche[da];
            inizi[a] = inizi[da];
            fini[a] = fini[da];
            altezze[a] = altezze[da];
            fasoriInizio[a] = fasoriInizio[da];
            fasoriFine[a] = fasoriFine[da];
            orliInizio[a] = orliInizio[da];
            orliFine[a] = orliFine[da];
        }
    };

    void decidi(std::uint64_t n, std::uint64_t finestra);
    void marcaGrezza(std::uint64_t inizio, std::uint64_t fine);
    // The samples before `ultimo` are in the ring.
    void bordi(std::uint64_t &inizio, std::uint64_t &fine, std::uint64_t ultimo) const;
    void silenzio(std::uint64_t n);
    void chiudiMarca();
    // A dot lost in a fade, put back from the envelope below the threshold: after the
    // letter's last mark when it would close, or before its first mark after a gap a dot
    // and a gap longer than a letter's.
    bool ripristinaCoda();
    void ripristinaTesta(double &spazio);
    // The tone's mean over [da, a) with its phase, in noise floors; -1 where the ring no
    // longer, or not yet, holds it.
    double traccia(std::uint64_t da, std::uint64_t a) const;
    // A mark put back after the letter's others (before a letter, the letter has none yet).
    void aggiungiMarca(std::uint64_t inizio, std::uint64_t fine, double altezza);
    void chiudiLettera();
    void unisciSpezzate();
    Complesso fasoreMedio(std::uint64_t da, std::uint64_t a) const;
    bool udibile(const Lettera &l) const;
    void togliRumore();
    bool rumore(std::size_t i) const; // whether mark i of the letter is noise
    void scrivi(const std::string &segni, std::size_t da, std::size_t a, bool primo);
    void aggiorna(const std::string &segni, std::size_t da);
    void riordina();

    double unita() const { return 0.5 * (m_punto + m_spazio); }
    std::uint64_t anticipo() const { return static_cast<std::uint64_t>(std::clamp(std::lround(1.2 * m_punto), 2L, 900L)); }
    double sogliaLinea() const { return std::sqrt(m_punto * m_linea); }
    double sogliaLettera() const;
    double sogliaParola() const;
    double sogliaParola(bool &chiari) const; // chiari: the gaps show which kind each is
    // A mark shorter than half a dot is noise; a space shorter than a third of a gap is a
    // dip in a mark.
    double marcaMinima() const { return std::max(2.0, 0.5 * m_punto); }
    double spazioMinimo() const { return std::max(2.0, 0.3 * std::min(m_punto, m_spazio)); }

    double m_fe;
    // What is learnt.
    double m_punto, m_linea, m_spazio, m_spazioLettere;
    Livelli m_livelli;
    double m_segnaleLento; // the marks' level over the last seconds
    double m_coerenza = 0; // the mean cosine of the phase's turn across the gaps in letters
    int m_nCoerenza = 0;  // how many it is the mean of, up to a few dozen
    std::array<double, memoriaSalti> m_salti{}; // the last swings of the marks' heights, as above
    std::size_t m_nSalti = 0;
    std::size_t m_posSalti = 0;
    double m_ultimaAltezza = 0; // the logarithm of the last mark's height
    bool m_haAltezza = false;
    bool m_sfuma = false;
    std::array<double, memoriaSpazi> m_spaziLettere{}; // the last gaps between letters or words
    std::size_t m_nSpazi = 0;
    std::size_t m_posSpazi = 0;
    int m_spaziTraLettere = 0;
    std::array<double, memoriaMarche> m_marcheRecenti{}; // logarithms of the last marks' lengths
    std::size_t m_nMarche = 0;
    std::size_t m_posMarche = 0;

    // What is being heard.
    std::array<double, 2048> m_ritardati{}; // the envelope not yet decided, as a ring
    std::array<Complesso, 2048> m_fasori{}; // the same with its phase
    std::uint64_t m_prossimo = 0; // the next sample to decide
    std::uint64_t m_ricevuti = 0; // samples in, the ring holding the last of them
    bool m_acceso = false;
    std::uint64_t m_inizioGrezzo = 0;
    std::uint64_t m_fineAcceso = 0; // where the last mark heard ended
    bool m_haMarca = false;
    std::uint64_t m_inizioMarca = 0, m_fineMarca = 0;
    double m_sommaMarca = 0; // the envelope summed over the mark being heard
    std::uint64_t m_campioniMarca = 0;
    Lettera m_lettera;
    std::uint64_t m_fineUltima = 0; // the end of the last mark of the letter being heard
    bool m_haLetteraPrecedente = false;
    std::uint64_t m_fineLetteraPrecedente = 0;
    bool m_primoGruppo = true;
    std::uint64_t m_fineScritta = 0; // where the last letter written ended
    bool m_scrive = true;
    std::uint64_t m_ritardo = 0;
    std::vector<GruppoRicevuto> m_uscita;
};

} // namespace puntilinea
