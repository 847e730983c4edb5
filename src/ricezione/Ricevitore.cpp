// The decoder's stages, from the samples to the groups; see Ricevitore.h for the path.
#include "ricezione/Ricevitore.h"

#include "ricezione/CercaTono.h"
#include "ricezione/Lettere.h"
#include "ricezione/Percorso.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <stdexcept>

namespace puntilinea {

namespace {

// The envelope's rate, about 1 kHz: a millisecond is fine enough for 60 WPM dots
// (20 ms), and the work after mixing costs nothing beside the mixing itself.
constexpr double frequenzaInviluppo = 1000.0;

// The first seconds: how long is searched for the tone, and how much at most is heard
// twice while the sender is learnt (at 11 WPM, four words of one letter each, whose
// gaps alone cannot tell a word's from Farnsworth's gap between letters).
constexpr double secondiRicerca = 3.0;
constexpr double secondiApprendimento = 12.0;
// Enough gaps between letters to tell them from gaps between words; in a clear signal,
// where the dot's length already tells them apart, two are enough if they show it
// (long ones could be Farnsworth's gaps between letters, or a run of one-letter words),
// and marks enough to have seen dots and dashes both (a slow first letter may be all
// dashes).
constexpr int spaziPerImparare = 4;
constexpr int spaziPerImparareChiaro = 2;
constexpr std::size_t marchePerImparare = 6;
constexpr int spaziDubbi = 8; // while they do not show it, up to this many
// Marks this many times as loud as the noise are a clear signal (+10 dB S500 at 40 WPM
// is, 0 dB is not).
constexpr double rapportoChiaro = 5.0;
// How long a noisy signal is heard before its sender is learnt.
constexpr double secondiRumore = 3.0;
// Another station: a tone this far from the one followed (which itself follows a drift
// within 100 Hz), heard after this long without a mark.
constexpr double hzAltraStazione = 50.0;
constexpr double secondiSilenzioCambio = 2.0;

} // namespace

class Ricevitore::Dentro {
public:
    explicit Dentro(int campionamento)
        : m_campionamento(campionamento),
          m_decimazione(std::max(1, static_cast<int>(std::lround(campionamento / frequenzaInviluppo)))),
          m_fe(static_cast<double>(campionamento) / m_decimazione),
          m_cerca(campionamento, secondiRicerca)
    {
        const std::size_t capienza =
            static_cast<std::size_t>(std::ceil(secondiApprendimento * campionamento)) + 4 * m_cerca.lunghezzaFinestra();
        m_memoria.assign(capienza, 0.0f);
    }

    void aggiungi(float x)
    {
        ++m_letti;
        switch (m_fase) {
        case Fase::Cerca:
            memorizza(x);
            if (m_cerca.aggiungi(x) && m_cerca.trovato())
                inizia(m_cerca.inizioFinestra());
            break;
        case Fase::Impara:
            memorizza(x);
            m_cerca.aggiungi(x);
            if (m_letti - m_inizio >= m_prossimaProva)
                prova(false);
            break;
        case Fase::Ascolta:
            memorizza(x);
            ascolta(x);
            if (m_cerca.aggiungi(x) && m_cerca.trovato() && altraStazione())
                cambiaStazione();
            break;
        case Fase::Finito:
            break;
        }
    }

    void concludi()
    {
        if (m_fase == Fase::Finito)
            return;
        if (m_fase == Fase::Cerca && m_cerca.concludi() && m_cerca.trovato()) {
            inizia(m_cerca.inizioFinestra());
        }
        if (m_fase == Fase::Impara)
            prova(true);
        if (m_fase == Fase::Ascolta)
            m_lettere.concludi(m_campioniInviluppo);
        m_fase = Fase::Finito;
    }

    std::vector<GruppoRicevuto> prendi()
    {
        std::vector<GruppoRicevuto> gruppi;
        gruppi.swap(m_inAttesa);
        std::vector<GruppoRicevuto> nuovi = m_lettere.prendi();
        if (m_separa && !nuovi.empty()) {
            nuovi.front().testo.insert(0, "// ");
            m_separa = false;
        }
        for (GruppoRicevuto &g : nuovi) {
            g.inizio = inCampioni(g.inizio);
            g.fine = inCampioni(g.fine);
            gruppi.push_back(std::move(g));
        }
        m_gruppi += gruppi.size();
        return gruppi;
    }

    StatoRicezione stato() const
    {
        StatoRicezione s;
        s.tonoTrovato = m_fase == Fase::Ascolta || (m_fase == Fase::Finito && m_percorso);
        s.frequenza = m_percorso ? m_percorso->frequenza() : 0.0;
        s.wpm = s.tonoTrovato ? m_lettere.wpm() : 0.0;
        s.campioni = m_letti;
        s.gruppi = m_gruppi;
        return s;
    }

    int campionamento() const { return m_campionamento; }

private:
    enum class Fase { Cerca, Impara, Ascolta, Finito };

    void memorizza(float x)
    {
        m_memoria[m_scrittura] = x;
        m_scrittura = (m_scrittura + 1) % m_memoria.size();
    }

    // Sample `assoluto` of the sound, still held.
    float memorizzato(std::uint64_t assoluto) const
    {
        const std::uint64_t indietro = m_letti - assoluto; // 1 for the last one
        return m_memoria[(m_scrittura + m_memoria.size() - static_cast<std::size_t>(indietro)) % m_memoria.size()];
    }

    // The tone is found: what was searched is held from `inizio` on, to be heard again.
    void inizia(std::uint64_t inizio)
    {
        m_frequenzaTrovata = m_cerca.frequenza();
        // The tone may have begun between the last two judgements, before the frames
        // that found it.
        const auto prima = static_cast<std::uint64_t>(0.5 * m_campionamento) + m_cerca.lunghezzaFinestra();
        inizio = inizio > prima ? inizio - prima : 0;
        m_inizio = std::max(inizio, m_letti > m_memoria.size() ? m_letti - m_memoria.size() : 0);
        m_fase = Fase::Impara;
        m_prossimaProva = 0;
        prova(false);
    }

    // The envelope of the sound held since m_inizio, through a new path with means sized
    // for a dot of `punto` envelope samples; with its phase in `fasori`, if given.
    std::vector<double> inviluppoMemorizzato(double punto, double rapporto, std::unique_ptr<Percorso> &percorso,
                                             std::vector<Complesso> *fasori = nullptr)
    {
        percorso = std::make_unique<Percorso>(m_campionamento, m_frequenzaTrovata, m_decimazione);
        percorso->impostaPunto(punto, rapporto);
        std::vector<double> e;
        e.reserve(static_cast<std::size_t>((m_letti - m_inizio) / static_cast<std::uint64_t>(m_decimazione)) + 1);
        for (std::uint64_t k = m_inizio; k < m_letti; ++k) {
            double v;
            if (percorso->passo(memorizzato(k), v)) {
                e.push_back(v);
                if (fasori)
                    fasori->push_back(percorso->fasore());
            }
        }
        return e;
    }

    // Learns the sender from what is held; when that is enough (or nothing more will
    // come, or there is no room for more), hears it again for real and goes on live.
    void prova(bool fine)
    {
        const std::uint64_t tenuti = m_letti - m_inizio;
        const bool pieno = tenuti + static_cast<std::uint64_t>(m_campionamento) >= m_memoria.size();

        // The speed: a guess, and the means sized for it, until the two agree.
        std::unique_ptr<Percorso> percorso;
        double punto = 0.04 * m_fe;
        double rapporto = 8;
        for (int volta = 0; volta < 4; ++volta) {
            const std::vector<double> prova = inviluppoMemorizzato(punto, rapporto, percorso);
            const Livelli livelli = Livelli::da(prova);
            rapporto = livelli.segnale / std::max(livelli.rumore, 1e-12);
            const double stima = StimaPunto(prova, livelli, m_fe, punto);
            const bool daccordo = stima < 1.3 * punto && punto < 1.3 * stima;
            punto = stima;
            if (daccordo)
                break;
        }

        // The envelope as it will be heard, and the sender learnt from it.
        std::vector<Complesso> fasori;
        const std::vector<double> inviluppo = inviluppoMemorizzato(punto, rapporto, percorso, &fasori);
        Lettere lettere(m_fe, punto, Livelli::da(inviluppo));
        lettere.impara(inviluppo, fasori);
        // A clear signal teaches its sender in a few letters; through noise, that few may
        // be noise's, so a few seconds are heard first.
        // Clear marks that already fall into dots and dashes of the dot's length, and gaps
        // between letters as short as a letter's at that speed, leave nothing to guess:
        // the first letters are written at once, and the first gap between words is told
        // from them.
        const bool chiaro = lettere.rapporto() >= rapportoChiaro;
        const bool subito = chiaro && lettere.marcheChiare() && lettere.spaziBrevi();
        const bool poco = chiaro ? !subito && (lettere.spaziTraLettere() < spaziPerImparareChiaro || lettere.marche() < marchePerImparare
                                               || (lettere.spaziTraLettere() < spaziDubbi && !lettere.spaziChiari()))
                                 : lettere.spaziTraLettere() < spaziPerImparare
                                       || static_cast<double>(tenuti) < secondiRumore * m_campionamento;
        if (!fine && !pieno && poco) {
            m_prossimaProva = tenuti + static_cast<std::uint64_t>(m_campionamento / 4);
            return;
        }

        m_lettere = std::move(lettere);
        m_lettere.riparti();
        m_percorso = std::move(percorso);
        m_decimatiPrima = m_inizio; // envelope sample 0 is the block that starts here
        m_campioniInviluppo = 0;
        m_lettere.impostaRitardo(m_percorso->ritardo());
        for (std::size_t k = 0; k < inviluppo.size(); ++k)
            m_lettere.aggiungi(inviluppo[k], fasori[k], m_campioniInviluppo++);
        m_fase = Fase::Ascolta;
    }

    // The search goes on while the tone is heard: another keyed tone, well away from it,
    // after the one followed has been silent for a while, is a new station (or the same
    // one retuned), and is heard from the start of the frames it was found in.
    bool altraStazione() const
    {
        return std::abs(m_cerca.frequenza() - m_percorso->frequenza()) > hzAltraStazione
               && static_cast<double>(m_lettere.silenzio(m_campioniInviluppo)) > secondiSilenzioCambio * m_fe;
    }

    void cambiaStazione()
    {
        m_lettere.concludi(m_campioniInviluppo);
        for (GruppoRicevuto &g : m_lettere.prendi()) {
            g.inizio = inCampioni(g.inizio);
            g.fine = inCampioni(g.fine);
            m_inAttesa.push_back(std::move(g));
        }
        m_separa = m_separa || m_gruppi + m_inAttesa.size() > 0;
        inizia(m_cerca.inizioFinestra());
    }

    void ascolta(float x)
    {
        double v;
        if (!m_percorso->passo(x, v))
            return;
        m_lettere.aggiungi(v, m_percorso->fasore(), m_campioniInviluppo++);
        m_percorso->impostaPunto(m_lettere.punto(), m_lettere.rapporto());
        m_lettere.impostaRitardo(m_percorso->ritardo());
    }

    // An envelope sample's position in the sound.
    std::uint64_t inCampioni(std::uint64_t n) const
    {
        return m_decimatiPrima + n * static_cast<std::uint64_t>(m_decimazione);
    }

    int m_campionamento;
    int m_decimazione;
    double m_fe;
    CercaTono m_cerca;
    std::vector<float> m_memoria;
    std::size_t m_scrittura = 0;
    std::uint64_t m_letti = 0;
    Fase m_fase = Fase::Cerca;
    double m_frequenzaTrovata = 0;
    std::uint64_t m_inizio = 0;
    std::uint64_t m_prossimaProva = 0;
    std::uint64_t m_decimatiPrima = 0;
    std::uint64_t m_campioniInviluppo = 0;
    std::uint64_t m_gruppi = 0;
    std::unique_ptr<Percorso> m_percorso;
    Lettere m_lettere{frequenzaInviluppo, 60, Livelli{}};
    std::vector<GruppoRicevuto> m_inAttesa; // decided before a change of station
    bool m_separa = false; // the next station's first group starts a new word
};

Ricevitore::Ricevitore(int campionamento)
{
    if (campionamento < campionamentoMinimoRicezione || campionamento > campionamentoMassimoRicezione)
        throw std::invalid_argument("sample rate out of range");
    m_dentro = std::make_unique<Dentro>(campionamento);
}

Ricevitore::~Ricevitore() = default;

void Ricevitore::aggiungi(std::span<const float> campioni)
{
    for (float x : campioni)
        m_dentro->aggiungi(x);
}

void Ricevitore::aggiungi(std::span<const std::int16_t> campioni)
{
    for (std::int16_t x : campioni)
        m_dentro->aggiungi(static_cast<float>(x) * (1.0f / 32768.0f));
}

void Ricevitore::concludi() { m_dentro->concludi(); }
std::vector<GruppoRicevuto> Ricevitore::prendi() { return m_dentro->prendi(); }
StatoRicezione Ricevitore::stato() const { return m_dentro->stato(); }
int Ricevitore::campionamento() const { return m_dentro->campionamento(); }

} // namespace puntilinea
