// The editor's model: the wrap index, kept through edits, and the paragraphs a text
// layout has broken.
#include "editore/ModelloTesto.h"

#include <QChar>

#include <algorithm>

namespace puntilinea {

namespace {

// The line starts [primo, fine) of the index become `nuovi`, moving as few as it can.
void sostituisciInizi(std::vector<qsizetype> &inizi, std::vector<qsizetype>::iterator primo,
                      std::vector<qsizetype>::iterator fine, const std::vector<qsizetype> &nuovi)
{
    const std::ptrdiff_t vecchi = fine - primo;
    const auto quanti = static_cast<std::ptrdiff_t>(nuovi.size());
    if (quanti <= vecchi) {
        std::copy(nuovi.begin(), nuovi.end(), primo);
        inizi.erase(primo + quanti, fine);
    } else {
        std::copy(nuovi.begin(), nuovi.begin() + vecchi, primo);
        inizi.insert(fine, nuovi.begin() + vecchi, nuovi.end());
    }
}

// Whitespace that lets a line end after it, and that may hang past the right edge.
bool spazio(char16_t c)
{
    return c == u' ' || c == u'\t' || c == 0x1680 || (c >= 0x2000 && c <= 0x200A && c != 0x2007) || c == 0x205F
        || c == 0x3000;
}

bool lettera(char16_t c)
{
    return QChar::isLetter(c);
}

} // namespace

// --- Wrapping ----------------------------------------------------------------------------

void ModelloTesto::impostaMisure(Misure misure)
{
    if (!misure.carattere)
        misure.carattere = [](char16_t) { return qint32(8 * 64); };
    if (!misure.coppia)
        misure.coppia = [](char16_t, char16_t) { return qint32(8 * 64); };
    m_misure = std::move(misure);
    m_avanzi.assign(0x10000, -1);
    m_avanziCoppie.clear();
    m_indiceValido = false;
    m_disposti.clear();
}

void ModelloTesto::impostaLarghezza(qint64 utile, qint64 tabulazione)
{
    if (utile == m_utile && tabulazione == m_tabulazione)
        return;
    m_utile = utile;
    m_tabulazione = std::max<qint64>(1, tabulazione);
    m_indiceValido = false;
    // Laid out for another width: they are laid out again as they are shown.
    m_disposti.clear();
}

void ModelloTesto::impostaPigro(bool pigro)
{
    if (pigro == m_pigro)
        return;
    m_pigro = pigro;
    m_disposti.clear();
    m_indiceValido = false;
}

bool ModelloTesto::disposto(qsizetype inizio) const
{
    return !m_pigro || std::binary_search(m_disposti.begin(), m_disposti.end(), inizio);
}

void ModelloTesto::spostaDisposti(qsizetype posizione, qsizetype tolti, qsizetype messi)
{
    // A paragraph start up to the change stays one (what lies before it is untouched), as
    // does one after it, moved; one inside it may be gone. The paragraph changed keeps its
    // layout, which wrapping it again makes anew; those the change makes are estimated
    // until they are shown.
    const auto primo = std::upper_bound(m_disposti.begin(), m_disposti.end(), posizione);
    const auto dopo = std::upper_bound(primo, m_disposti.end(), posizione + tolti);
    for (auto i = dopo; i != m_disposti.end(); ++i)
        *i += messi - tolti;
    m_disposti.erase(primo, dopo);
}

bool ModelloTesto::disponi(qsizetype posizione)
{
    if (!m_pigro || !m_misure.righe)
        return false;
    const Paragrafo par = paragrafo(std::clamp<qsizetype>(posizione, 0, lunghezza()));
    if (!par.disposto || disposto(par.inizio))
        return false;
    m_disposti.insert(std::upper_bound(m_disposti.begin(), m_disposti.end(), par.inizio), par.inizio);
    if (!m_indiceValido)
        return true;
    // The paragraph's lines in the index, from its first to the next paragraph's, are
    // put right; every other line stays as it was, since wrapping starts afresh at each
    // paragraph.
    const auto inizio = std::lower_bound(m_inizi.begin(), m_inizi.end(), par.inizio);
    const auto fine = std::upper_bound(inizio, m_inizi.end(), par.fine);
    std::vector<qsizetype> nuovi;
    for (qsizetype r : m_misure.righe(m_testo.testo(par.inizio, par.fine), m_utile))
        if (r > 0)
            nuovi.push_back(par.inizio + r);
    sostituisciInizi(m_inizi, inizio + 1, fine, nuovi);
    return true;
}

qint32 ModelloTesto::avanzo64(char16_t carattere) const
{
    qint32 &avanzo = m_avanzi[carattere];
    if (avanzo < 0)
        avanzo = carattere == u'\n' || QChar::isSurrogate(carattere) ? 0 : std::max<qint32>(0, m_misure.carattere(carattere));
    return avanzo;
}

qint32 ModelloTesto::avanzoCoppia(char16_t alta, char16_t bassa) const
{
    const char32_t codice = QChar::surrogateToUcs4(alta, bassa);
    const auto trovato = m_avanziCoppie.find(codice);
    if (trovato != m_avanziCoppie.end())
        return trovato->second;
    const qint32 avanzo = m_misure.coppia(alta, bassa);
    m_avanziCoppie.emplace(codice, avanzo);
    return avanzo;
}

// Greedy wrapping from `da`, the start of a screen line: calls nuovaRiga(p) with the
// start of every following screen line, in order, while it returns true. A line breaks
// after its last run of spaces (which may hang past the edge) or after a hyphen inside a
// word; a word wider than the whole line breaks where it reaches the edge.
bool ModelloTesto::soloSpazi(qsizetype da, qsizetype a) const
{
    for (qsizetype i = da; i < a; ++i)
        if (!spazio(m_testo.at(i)))
            return false;
    return true;
}

template <typename F>
void ModelloTesto::avvolgi(qsizetype da, F &&nuovaRiga) const
{
    // Widths in 1/64 px, as integers: sums stay exact, and the state stays in registers.
    const qint64 utile = m_utile;
    const qint64 tabulazione = m_tabulazione;
    const qint32 *avanzi = m_avanzi.data();
    const qsizetype lunghezza = m_testo.lunghezza();
    qint64 x = 0;          // the line so far
    qint64 xDaRottura = 0; // since the last place the line may break
    qsizetype inizio = da;
    qsizetype rottura = -1;
    char16_t prima = 0;
    qsizetype posizione = da;
    qsizetype guarda = da; // where a paragraph is looked at: the start, and after each '\n'
    while (posizione < lunghezza) {
        if (posizione == guarda) {
            guarda = -1;
            const Paragrafo par = paragrafo(posizione);
            if (par.disposto && disposto(par.inizio)) {
                // Broken where the layout that draws it breaks it.
                for (qsizetype r : m_misure.righe(m_testo.testo(par.inizio, par.fine), utile))
                    if (par.inizio + r > posizione && !nuovaRiga(par.inizio + r))
                        return;
                if (par.fine >= lunghezza)
                    return;
                posizione = par.fine + 1;
                if (!nuovaRiga(posizione))
                    return;
                inizio = guarda = posizione;
                x = xDaRottura = 0;
                rottura = -1;
                prima = 0;
                continue;
            }
        }
        const QStringView tratto = m_testo.tratto(posizione);
        const char16_t *dati = tratto.utf16() - posizione; // indexed by position in the text
        const qsizetype fineTratto = posizione + tratto.size();
        while (posizione < fineTratto) {
            // Printable ASCII and the space, nearly all of any text and all of Morse, in a
            // loop with no call and no branch that depends on which character it is; it
            // leaves everything else, and every line end, to the general step below.
            for (; posizione < fineTratto; ++posizione) {
                const char16_t c = dati[posizione];
                const qint32 w = c >= u' ' && c < 0x7F ? avanzi[c] : -1;
                const bool bianco = c == u' ';
                const bool trattino = (((c | 0x20) >= u'a') & ((c | 0x20) <= u'z') & (prima == u'-'));
                if ((w < 0) | trattino | ((x + w > utile) & !bianco))
                    break;
                // After a space the line may break; as masks, since spaces come at random.
                const qint64 tieni = -static_cast<qint64>(!bianco);
                x += w;
                xDaRottura = (xDaRottura + w) & tieni;
                rottura = (rottura & tieni) | ((posizione + 1) & ~tieni);
                prima = c;
            }
            if (posizione == fineTratto)
                break;

            const char16_t c = dati[posizione];
            if (c == u'\n') {
                if (!nuovaRiga(posizione + 1))
                    return;
                inizio = guarda = ++posizione;
                x = xDaRottura = 0;
                rottura = -1;
                prima = 0;
                break;
            }
            const bool bianco = spazio(c);
            qint64 w;
            if (c == u'\t') {
                w = tabulazione - x % tabulazione;
            } else if (QChar::isLowSurrogate(c) && QChar::isHighSurrogate(prima)) {
                w = avanzoCoppia(prima, c);
            } else {
                w = avanzo64(c);
            }
            // After a hyphen before a letter, as in "well-known" or a Morse sign run into a
            // word; Qt's breaker allows it after a hyphen that opens a word too.
            if (!bianco && prima == u'-' && lettera(c)) {
                rottura = posizione;
                xDaRottura = 0;
            }
            // Spaces never overflow: they hang past the edge; nor does a grapheme cluster
            // alone on its line (a character beyond U+FFFF, a letter and its marks, a flag),
            // which has nowhere else to go.
            while (!bianco && x + w > utile && posizione > inizio) {
                qsizetype a;
                // Spaces that open a line are no place to break it, as Qt's breaker has
                // it too; looked at only here, where a line overflows.
                if (rottura > inizio && !soloSpazi(inizio, rottura)) {
                    a = rottura;
                    x = xDaRottura;
                } else {
                    // A line holds something besides the spaces that open it, as in Qt's
                    // breaker, however narrow, unless those spaces alone overflow it; and
                    // it is never cut inside a grapheme cluster.
                    if (x <= utile && soloSpazi(inizio, posizione))
                        break;
                    a = complesso(c) || complesso(prima) ? confinePrima(inizio, posizione) : posizione;
                    if (a <= inizio)
                        break;
                    x = a < posizione ? larghezzaTra(a, posizione) : 0;
                }
                inizio = a;
                rottura = -1;
                xDaRottura = x;
                if (!nuovaRiga(a))
                    return;
            }
            x += w;
            xDaRottura = bianco ? 0 : xDaRottura + w;
            rottura = bianco ? posizione + 1 : rottura;
            prima = c;
            ++posizione;
        }
    }
}

const std::vector<qsizetype> &ModelloTesto::indice() const
{
    if (!m_indiceValido) {
        m_inizi.clear();
        m_inizi.push_back(0);
        avvolgi(0, [this](qsizetype inizio) {
            m_inizi.push_back(inizio);
            return true;
        });
        m_indiceValido = true;
    }
    return m_inizi;
}

std::vector<qsizetype> ModelloTesto::avvolgiDaCapo() const
{
    std::vector<qsizetype> inizi{0};
    avvolgi(0, [&](qsizetype inizio) {
        inizi.push_back(inizio);
        return true;
    });
    return inizi;
}

// After [posizione, posizione + tolti) became `messi` characters: the lines are wrapped
// again from a little before the change until a line starts where one started before
// (moved by the change), since from there on everything wraps as it did.
void ModelloTesto::riavvolgiDopo(qsizetype posizione, qsizetype tolti, qsizetype messi)
{
    if (!m_indiceValido)
        return;
    const qsizetype spostamento = messi - tolti;
    // Shortening the first word of a line may pull it up onto the line before, and that
    // may in turn change the one before it.
    const auto riga = std::upper_bound(m_inizi.begin(), m_inizi.end(), posizione) - m_inizi.begin() - 1;
    std::size_t da = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, riga - 2));
    // A paragraph no longer than a layout takes may be broken by one now, or may have
    // been before the change: its lines before the change may differ either way, so it is
    // wrapped again whole.
    qsizetype capo = inizioParagrafoVicino(posizione);
    if (capo >= 0) {
        // Only one short enough now, or before the change: a book on one line is never.
        const qsizetype massimo = m_limiteDisposizione + std::max<qsizetype>(0, messi - tolti);
        qsizetype fine = capo;
        m_testo.scorri(capo, std::min(lunghezza(), capo + massimo + 1), [&](const char16_t *dati, qsizetype n, qsizetype) {
            const qsizetype trovato = std::find(dati, dati + n, u'\n') - dati;
            fine += trovato;
            return trovato == n;
        });
        if (fine - capo > massimo)
            capo = -1;
    }
    if (capo >= 0)
        da = std::min(da, static_cast<std::size_t>(std::upper_bound(m_inizi.begin(), m_inizi.end(), capo)
                                                    - m_inizi.begin() - 1));
    // Only starts after the change, and after the line wrapping resumes from, can be met
    // again: an insert at the very start moves even the first line's old start. A line's
    // wrapping looks one character back (whether a hyphen opens a word), so that one
    // must be past the change too.
    std::size_t k = std::max(da + 1, static_cast<std::size_t>(std::lower_bound(m_inizi.begin(), m_inizi.end(),
                                                                               posizione + tolti + 1)
                                                              - m_inizi.begin()));
    std::vector<qsizetype> nuovi;
    bool ritrovato = false;
    avvolgi(m_inizi[da], [&](qsizetype inizio) {
        while (k < m_inizi.size() && m_inizi[k] + spostamento < inizio)
            ++k;
        // Clusters after a run of complex characters (a flag's halves, an emoji sequence)
        // are told apart from the run's start: only after a simple character is the rest
        // sure to wrap as before.
        // In a paragraph wrapped again whole, only the next paragraph's start is sure.
        const char16_t prima = m_testo.at(inizio - 1);
        if (k < m_inizi.size() && m_inizi[k] + spostamento == inizio && !complesso(prima)
            && (capo < 0 || prima == u'\n')) {
            ritrovato = true;
            return false;
        }
        nuovi.push_back(inizio);
        return true;
    });
    if (!ritrovato)
        k = m_inizi.size();
    for (std::size_t i = k; i < m_inizi.size(); ++i)
        m_inizi[i] += spostamento;
    sostituisciInizi(m_inizi, m_inizi.begin() + static_cast<std::ptrdiff_t>(da) + 1,
                     m_inizi.begin() + static_cast<std::ptrdiff_t>(k), nuovi);
}

} // namespace puntilinea
