// The piece table behind the editor.
#include "editore/TestoAPezzi.h"

#include <algorithm>

namespace puntilinea {

// Starts over with the whole text as the only buffer and at most one piece over it (none when
// empty); m_corrente is -1, so the next small text opens a new buffer instead of appending to this
// one.
void TestoAPezzi::imposta(const QString &testo)
{
    m_buffer.assign(1, testo);
    m_corrente = -1;
    m_pezzi.clear();
    if (!testo.isEmpty())
        m_pezzi.push_back({0, 0, testo.size()});
    ricalcola(0);
}

const char16_t *TestoAPezzi::dati(const Pezzo &pezzo) const
{
    return QStringView(m_buffer[static_cast<std::size_t>(pezzo.buffer)]).utf16() + pezzo.inizio;
}

// Binary search on the piece starts: upper_bound finds the first start past posizione, and the
// piece before it holds posizione, e.g. starts {0, 5, 9} and posizione 7 give piece 1; any
// posizione at or past the end gives m_pezzi.size().
std::size_t TestoAPezzi::indice(qsizetype posizione) const
{
    if (posizione >= m_lunghezza)
        return m_pezzi.size();
    return static_cast<std::size_t>(std::upper_bound(m_inizi.begin(), m_inizi.end(), posizione) - m_inizi.begin()) - 1;
}

// Needs 0 <= posizione < lunghezza(), so that indice names a real piece.
char16_t TestoAPezzi::at(qsizetype posizione) const
{
    const std::size_t i = indice(posizione);
    return dati(m_pezzi[i])[posizione - m_inizi[i]];
}

QString TestoAPezzi::testo(qsizetype inizio, qsizetype fine) const
{
    inizio = std::clamp<qsizetype>(inizio, 0, m_lunghezza);
    fine = std::clamp<qsizetype>(fine, inizio, m_lunghezza);
    // The whole text goes through tutto(), which can hand back a buffer as it is.
    if (inizio == 0 && fine == m_lunghezza)
        return tutto();
    QString risultato;
    risultato.reserve(fine - inizio);
    scorri(inizio, fine, [&](const char16_t *p, qsizetype n, qsizetype) {
        risultato.append(QStringView(p, n));
        return true;
    });
    return risultato;
}

QString TestoAPezzi::tutto() const
{
    // A single piece covering exactly one whole buffer is returned as that QString, sharing its
    // data.
    if (m_pezzi.size() == 1 && m_pezzi[0].inizio == 0
        && m_pezzi[0].lunghezza == m_buffer[static_cast<std::size_t>(m_pezzi[0].buffer)].size())
        return m_buffer[static_cast<std::size_t>(m_pezzi[0].buffer)];
    if (m_pezzi.empty())
        return QString();
    // Otherwise every piece is copied in order into a string sized to m_lunghezza.
    QString risultato(m_lunghezza, Qt::Uninitialized);
    char16_t *scrivi = reinterpret_cast<char16_t *>(risultato.data());
    for (const Pezzo &pezzo : m_pezzi)
        scrivi = std::copy_n(dati(pezzo), pezzo.lunghezza, scrivi);
    return risultato;
}

bool TestoAPezzi::uguale(qsizetype inizio, QStringView testo) const
{
    // A range running past either end never matches; scorri stops at the first chunk that differs,
    // because the callback then returns false.
    if (inizio < 0 || inizio + testo.size() > m_lunghezza)
        return false;
    bool uguali = true;
    scorri(inizio, inizio + testo.size(), [&](const char16_t *p, qsizetype n, qsizetype posizione) {
        uguali = QStringView(p, n) == testo.mid(posizione - inizio, n);
        return uguali;
    });
    return uguali;
}

TestoAPezzi::Pezzi TestoAPezzi::pezzi(qsizetype inizio, qsizetype fine) const
{
    Pezzi risultato;
    // Starts at the piece holding inizio and trims the first and last pieces to [inizio, fine);
    // e.g. a piece at 5, length 4, buffer offset 10, with inizio 7 and fine 8, becomes offset 12,
    // length 1.
    for (std::size_t i = indice(inizio); i < m_pezzi.size() && m_inizi[i] < fine; ++i) {
        Pezzo pezzo = m_pezzi[i];
        const qsizetype da = std::max(inizio, m_inizi[i]);
        const qsizetype a = std::min(fine, m_inizi[i] + pezzo.lunghezza);
        pezzo.inizio += da - m_inizi[i];
        pezzo.lunghezza = a - da;
        risultato.push_back(pezzo);
    }
    return risultato;
}

qsizetype TestoAPezzi::lunghezza(const Pezzi &pezzi)
{
    qsizetype totale = 0;
    for (const Pezzo &pezzo : pezzi)
        totale += pezzo.lunghezza;
    return totale;
}

TestoAPezzi::Pezzo TestoAPezzi::aggiungi(const QString &testo)
{
    // Texts of 4096 or more get a buffer of their own; shorter ones are appended to the current
    // buffer.
    constexpr qsizetype grande = 4096;
    if (testo.size() >= grande) {
        m_buffer.push_back(testo);
        return {static_cast<qsizetype>(m_buffer.size()) - 1, 0, testo.size()};
    }
    // Typing goes on in the same buffer unless a snapshot shares it (writing would then
    // copy it) or it has grown large.
    if (m_corrente < 0 || !m_buffer[static_cast<std::size_t>(m_corrente)].isDetached()
        || m_buffer[static_cast<std::size_t>(m_corrente)].size() > 1024 * grande) {
        m_buffer.emplace_back();
        m_buffer.back().reserve(grande);
        m_corrente = static_cast<qsizetype>(m_buffer.size()) - 1;
    }
    QString &corrente = m_buffer[static_cast<std::size_t>(m_corrente)];
    // The piece records where testo will begin in the buffer, which is the buffer's size before
    // the append.
    const Pezzo pezzo{m_corrente, corrente.size(), testo.size()};
    corrente.append(testo);
    return pezzo;
}

TestoAPezzi::Istantanea TestoAPezzi::istantanea(qsizetype inizio, qsizetype fine) const
{
    Istantanea istantanea;
    // The copy takes the buffer list, whose QStrings share their data, and only the pieces of
    // [inizio, fine).
    istantanea.m_buffer = m_buffer;
    istantanea.m_pezzi = pezzi(inizio, fine);
    return istantanea;
}

QString TestoAPezzi::Istantanea::testo() const
{
    // A temporary table over the shared buffers joins the snapshot's pieces into one string.
    TestoAPezzi testo;
    testo.m_buffer = m_buffer;
    testo.inserisci(0, m_pezzi);
    return testo.tutto();
}

// Splits the piece holding posizione so that a piece starts there, and returns that piece's index,
// or m_pezzi.size() at the end; e.g. a piece at 10 of length 6 split at 13 becomes 10..13 and
// 13..16, and i + 1 is returned.
std::size_t TestoAPezzi::dividi(qsizetype posizione)
{
    const std::size_t i = indice(posizione);
    if (i == m_pezzi.size() || m_inizi[i] == posizione)
        return i;
    const qsizetype taglio = posizione - m_inizi[i];
    Pezzo coda = m_pezzi[i];
    coda.inizio += taglio;
    coda.lunghezza -= taglio;
    m_pezzi[i].lunghezza = taglio;
    m_pezzi.insert(m_pezzi.begin() + static_cast<std::ptrdiff_t>(i) + 1, coda);
    // The new start goes straight into m_inizi, so indice() stays right for a second split before
    // ricalcola runs.
    m_inizi.insert(m_inizi.begin() + static_cast<std::ptrdiff_t>(i) + 1, posizione);
    return i + 1;
}

void TestoAPezzi::togli(qsizetype inizio, qsizetype fine)
{
    if (inizio >= fine)
        return;
    const std::size_t da = dividi(inizio);
    const std::size_t a = dividi(fine);
    m_pezzi.erase(m_pezzi.begin() + static_cast<std::ptrdiff_t>(da), m_pezzi.begin() + static_cast<std::ptrdiff_t>(a));
    // Pieces before da keep their starts, so only those from da on are recomputed.
    ricalcola(da);
}

void TestoAPezzi::inserisci(qsizetype posizione, const Pezzi &pezzi)
{
    std::size_t i = dividi(posizione);
    // primo is the first piece whose start or length may change and is where ricalcola begins.
    std::size_t primo = i;
    for (const Pezzo &pezzo : pezzi) {
        if (pezzo.lunghezza == 0)
            continue;
        // Typing appends to the buffer right after the previous keystroke: one piece grows
        // instead of the table gaining one per character.
        if (i > 0) {
            Pezzo &prima = m_pezzi[i - 1];
            if (prima.buffer == pezzo.buffer && prima.inizio + prima.lunghezza == pezzo.inizio) {
                prima.lunghezza += pezzo.lunghezza;
                // Lengthening the piece before also moves its end, so recomputing has to start
                // from it.
                primo = std::min(primo, i - 1);
                continue;
            }
        }
        m_pezzi.insert(m_pezzi.begin() + static_cast<std::ptrdiff_t>(i), pezzo);
        ++i;
    }
    // Undoing a deletion puts back the very piece it cut: the two halves join again.
    if (i > 0 && i < m_pezzi.size()) {
        Pezzo &prima = m_pezzi[i - 1];
        const Pezzo &dopo = m_pezzi[i];
        if (prima.buffer == dopo.buffer && prima.inizio + prima.lunghezza == dopo.inizio) {
            prima.lunghezza += dopo.lunghezza;
            m_pezzi.erase(m_pezzi.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    ricalcola(primo);
}

void TestoAPezzi::ricalcola(std::size_t da)
{
    // Continues from the end of piece da - 1, whose start must already be right; m_lunghezza ends
    // as the sum of all the lengths.
    m_inizi.resize(m_pezzi.size());
    qsizetype posizione = da == 0 ? 0 : m_inizi[da - 1] + m_pezzi[da - 1].lunghezza;
    for (std::size_t i = da; i < m_pezzi.size(); ++i) {
        m_inizi[i] = posizione;
        posizione += m_pezzi[i].lunghezza;
    }
    m_lunghezza = posizione;
}

} // namespace puntilinea
