// Dots lost in deep fades, put back where the sender's timing says a dot was and the tone,
// taken with its phase over a dot's length, is still there below the threshold.
#include "ricezione/Lettere.h"

namespace puntilinea {

// Over a dot the tone keeps its phase even in fast fading, while noise's turns a few
// times: their mean taken with the phase holds a faint dot's height and brings noise's
// below its floor, where the envelope's own means leave it at one.
double Lettere::traccia(std::uint64_t da, std::uint64_t a) const
{
    const std::uint64_t primo = m_ricevuti > m_fasori.size() ? m_ricevuti - m_fasori.size() : 0;
    if (a <= da || da < primo || a > m_ricevuti)
        return -1;
    return std::abs(fasoreMedio(da, a)) / std::max(m_livelli.rumore, 1e-12);
}

void Lettere::aggiungiMarca(std::uint64_t inizio, std::uint64_t fine, double altezza)
{
    Lettera &l = m_lettera;
    const std::size_t i = l.n++;
    l.marche[i] = static_cast<double>(fine - inizio);
    l.inizi[i] = inizio;
    l.fini[i] = fine;
    l.altezze[i] = altezza;
    l.fasoriInizio[i] = l.fasoriFine[i] = fasoreMedio(inizio, fine);
    l.orliInizio[i] = l.orliFine[i] = 1;
    for (std::size_t k = 0; k + 1 < l.n; ++k)
        l.spazi[k] = static_cast<double>(l.inizi[k + 1] - l.fini[k]);
    l.ripristinata = true;
}

// When a letter would close, a dot lost at its end, or inside it, sits a gap after its
// last mark. Only in a clear signal that fades fast, where marks are lost that way and
// the gap after the dot (more than a dot, ahead in the ring) is seen to be silent; once a
// letter; and only at a speed where the letter is still shown within a second.
bool Lettere::ripristinaCoda()
{
    Lettera &l = m_lettera;
    if (!sfuma() || l.ripristinata || l.n + 1 >= massimoElementi || 6 * unita() > 0.9 * m_fe)
        return false;
    const auto inizio = m_fineUltima + static_cast<std::uint64_t>(std::lround(m_spazio));
    const auto fine = inizio + static_cast<std::uint64_t>(std::lround(m_punto));
    const double altezza = traccia(inizio, fine);
    if (altezza < sogliaTraccia)
        return false;
    aggiungiMarca(inizio, fine, altezza);
    m_fineUltima = fine;
    return true;
}

// A gap before a letter a dot and a gap longer than a letter's, with the tone below the
// threshold where that dot would be: the letter's first dot, lost in a fade.
void Lettere::ripristinaTesta(double &spazio)
{
    const double u = unita();
    if (!sfuma() || m_lettera.n != 0 || spazio < m_spazioLettere + 1.4 * u || spazio > m_spazioLettere + 3 * u)
        return;
    const auto inizio = m_inizioMarca - static_cast<std::uint64_t>(std::lround(m_spazio + m_punto));
    const auto fine = inizio + static_cast<std::uint64_t>(std::lround(m_punto));
    const double altezza = traccia(inizio, fine);
    if (altezza < sogliaTracciaTesta)
        return;
    aggiungiMarca(inizio, fine, altezza);
    m_fineUltima = fine;
    spazio = static_cast<double>(inizio - m_fineLetteraPrecedente);
}

} // namespace puntilinea
