// Marks and spaces from the envelope, and the centres that sort them; the letters they
// make are decided in Segni.cpp.
#include "ricezione/Lettere.h"

#include <algorithm>

namespace puntilinea {

namespace {

constexpr double alfa = 0.15; // how far one sign moves a centre
constexpr double pausa = 4.0; // a gap this many times the usual one is a pause

} // namespace

Lettere::Lettere(double fe, double punto, Livelli livelli)
    : m_fe(fe), m_punto(punto), m_linea(3 * punto), m_spazio(punto), m_spazioLettere(3 * punto), m_livelli(livelli),
      m_segnaleLento(livelli.segnale)
{
}

void Lettere::impara(const std::vector<double> &inviluppo, const std::vector<Complesso> &fasori)
{
    m_scrive = false;
    std::uint64_t n = 0;
    for (; n < inviluppo.size(); ++n)
        aggiungi(inviluppo[n], fasori[n], n);
    concludi(n);
    m_scrive = true;
}

void Lettere::riparti()
{
    m_acceso = false;
    m_haMarca = false;
    m_lettera = Lettera{};
    m_haLetteraPrecedente = false;
    m_primoGruppo = true;
    m_fineAcceso = 0;
    m_fineScritta = 0;
    m_ricevuti = 0;
    m_uscita.clear();
    m_prossimo = 0;
}

std::vector<GruppoRicevuto> Lettere::prendi()
{
    std::vector<GruppoRicevuto> fuori;
    fuori.swap(m_uscita);
    return fuori;
}

double Lettere::sogliaLettera() const
{
    const double u = unita();
    return std::clamp(0.5 * (m_spazio + m_spazioLettere), 1.6 * u, 3.0 * u);
}

// Between the gaps between letters and those between words, from the last few: two
// clusters when they are far apart and the long one is the rarer, or, while only a few
// are known, however many of each when they are very far apart (the first gaps may be
// a run of short words); otherwise all one kind,
// between letters, and a word gap is one clearly longer.
double Lettere::sogliaParola() const
{
    bool chiari;
    return sogliaParola(chiari);
}

double Lettere::sogliaParola(bool &chiari) const
{
    const double u = unita();
    chiari = false;
    if (m_nSpazi < 2)
        return 5 * u;
    std::vector<double> logaritmi(m_spaziLettere.begin(), m_spaziLettere.begin() + static_cast<std::ptrdiff_t>(m_nSpazi));
    for (double &v : logaritmi)
        v = std::log(v);
    // Pauses, far longer than the usual gap, are a third kind and would pass for the
    // words' gaps: they are left out (the usual gap is a letter's, or a word's when the
    // words are short, or Farnsworth's long letter gap).
    const double tetto = quantile(logaritmi, 0.5) + std::log(pausa);
    std::erase_if(logaritmi, [tetto](double v) { return v > tetto; });
    if (logaritmi.size() < 2)
        return 5 * u;
    const DueGruppi g = dividi(logaritmi);
    const double distanza = g.alto - g.basso;
    const bool due = distanza > std::log(1.7) && distanza > 2.0 * g.spread
                     && (2 * g.nBasso >= logaritmi.size() || (m_nSpazi < memoriaSpazi / 2 && distanza > 4.0 * g.spread));
    if (due) {
        chiari = true;
        return std::exp(0.5 * (g.basso + g.alto));
    }
    // The long kind may be the commoner when the words are short; it is still the word's
    // when the short kind is as long as a letter's gap at the dot's speed and the long one
    // as a word's. That says where words end, not that the sender's gaps are learnt.
    if (distanza > std::log(1.7) && distanza > 8.0 * g.spread && std::exp(g.basso) < 4.5 * u
        && std::exp(g.alto) > 5.5 * u)
        return std::exp(0.5 * (g.basso + g.alto));
    // All of one kind, as long as a letter's gap at the dot's speed: between letters.
    // Longer, they may be a word's as well as Farnsworth's long gaps between letters.
    const double mediana = std::exp(quantile(logaritmi, 0.5));
    chiari = mediana < 4.5 * u;
    return std::max(1.8 * mediana, 4.5 * u);
}

bool Lettere::spaziChiari() const
{
    bool chiari;
    sogliaParola(chiari);
    return chiari;
}

// Each sample is decided a little over a dot late, when the envelope ahead shows whether
// the next mark is already rising.
void Lettere::aggiungi(double e, Complesso fasore, std::uint64_t n)
{
    m_ritardati[n % m_ritardati.size()] = e;
    m_fasori[n % m_fasori.size()] = fasore;
    m_ricevuti = n + 1;
    while (m_prossimo + anticipo() <= n)
        decidi(m_prossimo++, anticipo());
}

void Lettere::decidi(std::uint64_t n, std::uint64_t finestra)
{
    const double e = m_ritardati[n % m_ritardati.size()];
    Livelli &l = m_livelli;

    // Halfway between the noise and the signal in a noisy signal; in a clear one lower,
    // down to a fifth of the way and as low as three times the noise, so that a mark deep
    // in a fade is still heard (its length does not suffer: its edges are then measured
    // on its own height); never far below the marks of the last seconds. In a signal
    // that fades fast, a fade's marks are a tenth of the others' or less, and the floor
    // comes down to the least the noise allows; a steady signal keeps the higher one,
    // since noise crosses it nine times less often.
    const bool sfumato = sfuma();
    const double fondo = sfumato ? 2.3 : 3.0;
    const double d = std::max(l.segnale - l.rumore, 0.0);
    const double alta = std::max({std::min(l.rumore + 0.55 * d, std::max(l.rumore + 0.2 * d, fondo * l.rumore)),
                                  2.3 * l.rumore, 0.1 * m_segnaleLento});
    const double bassa = std::max({std::min(l.rumore + 0.4 * d, std::max(l.rumore + 0.15 * d, 0.77 * fondo * l.rumore)),
                                   1.9 * l.rumore, 0.07 * m_segnaleLento});
    if (!m_acceso && e > alta) {
        m_acceso = true;
        m_inizioGrezzo = n;
    } else if (m_acceso && e < bassa) {
        m_acceso = false;
        m_fineAcceso = n;
        marcaGrezza(m_inizioGrezzo, n);
    }

    // The signal level rises at once to a louder mark, settles on the marks' level and
    // sinks slowly towards the floor between them, so that a fade is followed; in a
    // signal that fades fast, within a fade's time (a tenth of a second or two). The
    // floor learns from silence only: past the filter's tail of the last mark and short
    // of the rise of the next, which the envelope ahead already shows.
    if (m_acceso) {
        l.segnale += (e - l.segnale) / ((e > 2 * l.segnale ? 0.01 : 0.04) * m_fe);
        m_segnaleLento += (e - m_segnaleLento) / (2.0 * m_fe);
    } else {
        l.segnale += (l.rumore - l.segnale) / ((sfumato ? 0.15 : 0.5) * m_fe);
        const auto coda = static_cast<std::uint64_t>(std::lround(0.7 * m_punto));
        if (n - m_fineAcceso > coda && coda <= finestra && e < alta && m_ritardati[(n + coda) % m_ritardati.size()] < alta)
            l.rumore += (e - l.rumore) / (0.5 * m_fe);
    }
    l.segnale = std::max({l.segnale, 2.5 * l.rumore, 0.25 * m_segnaleLento});
    if (!m_acceso)
        silenzio(n);
}

// A mark's edges where it crosses half its own height above the floor, not where it
// crossed the threshold: in a fade the threshold sits low on a mark's slopes, or high,
// and would make its length and the gaps either side wrong by as much as the slopes are
// long. Its height is taken near each edge, within a dot of it, since a dash can fade
// along its length. The edges move only along the mark's own slopes, never past a dip
// into a neighbour.
void Lettere::bordi(std::uint64_t &inizio, std::uint64_t &fine, std::uint64_t ultimo) const
{
    const auto r = [this](std::uint64_t k) { return m_ritardati[k % m_ritardati.size()]; };
    const std::uint64_t primo = ultimo >= m_ritardati.size() ? ultimo - m_ritardati.size() + 1 : 0;
    inizio = std::max(inizio, primo);
    if (fine <= inizio)
        return;
    const auto tratto = static_cast<std::uint64_t>(std::max(2.0, m_punto));
    const auto livello = [&](std::uint64_t da, std::uint64_t a) {
        double picco = 0;
        for (std::uint64_t k = da; k < a; ++k)
            picco = std::max(picco, r(k));
        return m_livelli.rumore + 0.5 * (picco - m_livelli.rumore);
    };
    const double livelloInizio = livello(inizio, std::min(fine, inizio + tratto));
    const double livelloFine = livello(fine > inizio + tratto ? fine - tratto : inizio, fine);
    std::uint64_t a = inizio, b = fine;
    if (r(a) < livelloInizio) {
        while (a + 1 < b && r(a) < livelloInizio)
            ++a;
    } else {
        while (a > primo && r(a - 1) >= livelloInizio && r(a - 1) <= r(a))
            --a;
    }
    if (r(b - 1) < livelloFine) {
        while (b > a + 1 && r(b - 1) < livelloFine)
            --b;
    } else {
        while (b < ultimo && r(b) >= livelloFine && r(b) <= r(b - 1))
            ++b;
    }
    inizio = a;
    fine = b;
}

// A mark too short to be a sign is noise; one after too short a space is the same sign,
// broken by noise.
void Lettere::marcaGrezza(std::uint64_t inizio, std::uint64_t fine)
{
    // In a noisy signal a mark's own height is as much the noise's, and the threshold
    // halfway already.
    if (rapporto() > 8)
        bordi(inizio, fine, m_ricevuti);
    if (static_cast<double>(fine - inizio) < marcaMinima())
        return;
    double somma = 0;
    for (std::uint64_t k = inizio; k < fine; ++k)
        somma += m_ritardati[k % m_ritardati.size()];
    if (m_haMarca) {
        m_fineMarca = fine;
        m_sommaMarca += somma;
        m_campioniMarca += fine - inizio;
        return;
    }
    m_haMarca = true;
    m_inizioMarca = inizio;
    m_fineMarca = fine;
    m_sommaMarca = somma;
    m_campioniMarca = fine - inizio;
}

void Lettere::silenzio(std::uint64_t n)
{
    if (m_haMarca && static_cast<double>(n - m_fineMarca) >= spazioMinimo())
        chiudiMarca();
    if (!m_haMarca && m_lettera.n > 0 && static_cast<double>(n - m_fineUltima) > sogliaLettera() && !ripristinaCoda())
        chiudiLettera();
}

void Lettere::chiudiMarca()
{
    m_haMarca = false;
    Lettera &l = m_lettera;
    if (l.n == 0) {
        if (m_haLetteraPrecedente) {
            double spazio = static_cast<double>(m_inizioMarca - m_fineLetteraPrecedente);
            ripristinaTesta(spazio);
            l.dopoParola = spazio > sogliaParola();
            if (!l.dopoParola)
                m_spazioLettere += alfa * (std::clamp(spazio, 0.6 * m_spazioLettere, 1.6 * m_spazioLettere) - m_spazioLettere);
            m_spaziLettere[m_posSpazi] = spazio;
            m_posSpazi = (m_posSpazi + 1) % memoriaSpazi;
            m_nSpazi = std::min(m_nSpazi + 1, memoriaSpazi);
            ++m_spaziTraLettere;
        }
    }
    if (l.n > 0)
        l.spazi[l.n - 1] = static_cast<double>(m_inizioMarca - m_fineUltima);
    l.marche[l.n] = static_cast<double>(m_fineMarca - m_inizioMarca);
    l.inizi[l.n] = m_inizioMarca;
    l.fini[l.n] = m_fineMarca;
    const auto tratto = static_cast<std::uint64_t>(std::max(2.0, 0.4 * m_punto));
    const std::uint64_t primo = m_ricevuti > m_fasori.size() ? m_ricevuti - m_fasori.size() : 0;
    const std::uint64_t da = std::max(m_inizioMarca, primo);
    const std::uint64_t bordo = da < m_fineMarca ? std::max<std::uint64_t>(1, std::min(tratto, (m_fineMarca - da + 1) / 2)) : 0;
    l.fasoriInizio[l.n] = fasoreMedio(da, da + bordo);
    l.fasoriFine[l.n] = fasoreMedio(m_fineMarca > da + bordo ? m_fineMarca - bordo : da, m_fineMarca);
    if (l.n > 0) {
        const Complesso a = l.fasoriFine[l.n - 1], b = l.fasoriInizio[l.n];
        const double norma = std::abs(a) * std::abs(b);
        if (norma > 0) {
            m_nCoerenza = std::min(m_nCoerenza + 1, 50);
            m_coerenza += (std::real(a * std::conj(b)) / norma - m_coerenza) / m_nCoerenza;
        }
    }
    const double media = m_sommaMarca / static_cast<double>(std::max<std::uint64_t>(m_campioniMarca, 1));
    l.altezze[l.n] = media / std::max(m_livelli.rumore, 1e-12);
    const double logaritmo = std::log(std::max(l.altezze[l.n], 1e-3));
    if (m_haAltezza) {
        m_salti[m_posSalti] = std::abs(logaritmo - m_ultimaAltezza);
        m_posSalti = (m_posSalti + 1) % m_salti.size();
        m_nSalti = std::min(m_nSalti + 1, m_salti.size());
        std::array<double, memoriaSalti> salti = m_salti;
        const auto meta = salti.begin() + static_cast<std::ptrdiff_t>(m_nSalti / 2);
        std::nth_element(salti.begin(), meta, salti.begin() + static_cast<std::ptrdiff_t>(m_nSalti));
        m_sfuma = m_nSalti >= memoriaSalti / 2 && *meta > saltoSfumato;
    }
    m_haAltezza = true;
    m_ultimaAltezza = logaritmo;
    l.orliInizio[l.n] = std::abs(l.fasoriInizio[l.n]) / std::max(media, 1e-12);
    l.orliFine[l.n] = std::abs(l.fasoriFine[l.n]) / std::max(media, 1e-12);
    ++l.n;
    m_fineUltima = m_fineMarca;
    if (l.n == massimoElementi)
        chiudiLettera();
}

Complesso Lettere::fasoreMedio(std::uint64_t da, std::uint64_t a) const
{
    Complesso somma = 0;
    for (std::uint64_t k = da; k < a; ++k)
        somma += m_fasori[k % m_fasori.size()];
    return a > da ? somma / static_cast<double>(a - da) : somma;
}

// The centres learn from the signs as decided, so a wrong start would teach itself: every
// mark a dash, say, once the sender was taken for three times as slow. So the last marks
// are also sorted afresh into two clusters, and when these are clearly apart and the
// dot/dash threshold falls outside the gap between them, the centres are put on them.
void Lettere::riordina()
{
    if (m_nMarche < memoriaMarche / 2)
        return;
    const DueGruppi g = dividi(std::vector<double>(m_marcheRecenti.begin(), m_marcheRecenti.begin() + static_cast<std::ptrdiff_t>(m_nMarche)));
    const double distanza = g.alto - g.basso;
    const bool chiari = distanza > std::log(2.0) && distanza < std::log(5.0) && distanza > 3 * g.spread
                        && 5 * g.nBasso >= m_nMarche && 5 * (m_nMarche - g.nBasso) >= m_nMarche;
    const double soglia = std::log(sogliaLinea());
    if (!chiari || (soglia > g.basso && soglia < g.alto))
        return;
    const double spazio = m_spazio / m_punto;
    m_punto = std::exp(g.basso);
    m_linea = std::exp(g.alto);
    m_spazio = spazio * m_punto;
}

bool Lettere::marcheChiare() const
{
    if (m_nMarche < 3)
        return false;
    const DueGruppi g = dividi(std::vector<double>(m_marcheRecenti.begin(), m_marcheRecenti.begin() + static_cast<std::ptrdiff_t>(m_nMarche)));
    const double distanza = g.alto - g.basso;
    return distanza > std::log(2.0) && distanza < std::log(5.0) && distanza > 4 * g.spread && g.nBasso < m_nMarche
           && std::abs(g.basso - std::log(m_punto)) < std::log(1.3);
}

bool Lettere::spaziBrevi() const
{
    const auto fine = m_spaziLettere.begin() + static_cast<std::ptrdiff_t>(m_nSpazi);
    return m_nSpazi > 0 && std::all_of(m_spaziLettere.begin(), fine, [this](double s) { return s < 4.5 * unita(); });
}

// The centres move towards the signs and gaps of a letter as decided; a dash stays
// between two and five dots, as any sender's does.
void Lettere::aggiorna(const std::string &segni, std::size_t da)
{
    const Lettera &l = m_lettera;
    for (std::size_t i = 0; i < segni.size(); ++i) {
        double &centro = segni[i] == '-' ? m_linea : m_punto;
        centro += alfa * (std::clamp(l.marche[da + i], 0.6 * centro, 1.6 * centro) - centro);
        if (i + 1 < segni.size())
            m_spazio += alfa * (std::clamp(l.spazi[da + i], 0.6 * m_spazio, 1.6 * m_spazio) - m_spazio);
    }
    for (std::size_t i = 0; i < segni.size(); ++i) {
        m_marcheRecenti[m_posMarche] = std::log(std::max(l.marche[da + i], 1.0));
        m_posMarche = (m_posMarche + 1) % memoriaMarche;
        m_nMarche = std::min(m_nMarche + 1, memoriaMarche);
    }
    riordina();
    const double rapporto = m_linea / m_punto;
    if (rapporto < 2 || rapporto > 5) {
        const double r = std::sqrt(std::clamp(rapporto, 2.0, 5.0));
        const double medio = std::sqrt(m_punto * m_linea);
        m_punto = medio / r;
        m_linea = medio * r;
    }
    m_punto = std::clamp(m_punto, 1.2 / 80 * m_fe, 1.2 / 3 * m_fe);
    m_linea = std::max(m_linea, 2 * m_punto);
    m_spazio = std::clamp(m_spazio, 0.3 * m_punto, 3 * m_punto);
}

void Lettere::concludi(std::uint64_t n)
{
    while (m_prossimo < n)
        decidi(m_prossimo++, anticipo());
    if (m_acceso) {
        m_acceso = false;
        m_fineAcceso = n;
        marcaGrezza(m_inizioGrezzo, n);
    }
    if (m_haMarca)
        chiudiMarca();
    if (m_lettera.n > 0)
        chiudiLettera();
}

} // namespace puntilinea
