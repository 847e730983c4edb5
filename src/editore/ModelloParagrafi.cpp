// The editor's model: which paragraphs a text layout must break, and where a grapheme
// cluster may be broken in those wrapped from the advances.
#include "editore/ModelloTesto.h"

#include <QChar>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace puntilinea {

// --- Paragraphs a text layout breaks -----------------------------------------------------

bool ModelloTesto::complesso(char16_t c)
{
    if (c < 0x0300)
        return c == 0x00AD; // the soft hyphen: a place to break that shows a hyphen
    // Greek, Cyrillic, Armenian, the Latin and Greek supplements, punctuation, currency,
    // letter-like signs, arrows and mathematics draw one glyph a character, left to right;
    // their marks and format characters do not.
    static const std::vector<bool> tavola = [] {
        std::vector<bool> t(0x10000, true);
        for (char32_t u = 0x0300; u < 0x10000; ++u) {
            if (!((u >= 0x0370 && u < 0x0590) || (u >= 0x1E00 && u < 0x2300)))
                continue;
            switch (QChar::category(u)) {
            case QChar::Mark_NonSpacing:
            case QChar::Mark_SpacingCombining:
            case QChar::Mark_Enclosing:
            case QChar::Other_Format:
                break;
            default:
                t[u] = false;
            }
        }
        return t;
    }();
    return tavola[c];
}

void ModelloTesto::impostaLimiteDisposizione(qsizetype limite)
{
    m_limiteDisposizione = std::max<qsizetype>(1, limite);
    m_indiceValido = false;
}

ModelloTesto::Paragrafo ModelloTesto::paragrafo(qsizetype posizione) const
{
    const qsizetype limite = m_limiteDisposizione;
    const auto segnaComplesso = [](char16_t c, bool &complessi) {
        if ((c >= 0x0300 || c == 0x00AD) && complesso(c))
            complessi = true;
    };
    Paragrafo par;
    bool complessi = false;
    bool lungo = false;
    // Back to the line break before it, but no further than the limit.
    par.inizio = posizione;
    if (posizione > 0 && m_testo.at(posizione - 1) != u'\n') {
        const qsizetype da = std::max<qsizetype>(0, posizione - limite - 1);
        qsizetype capo = -1;
        m_testo.scorri(da, posizione, [&](const char16_t *dati, qsizetype n, qsizetype base) {
            for (qsizetype i = 0; i < n; ++i) {
                if (dati[i] == u'\n') {
                    capo = base + i;
                    complessi = false;
                } else {
                    segnaComplesso(dati[i], complessi);
                }
            }
            return true;
        });
        if (capo >= 0 || da == 0)
            par.inizio = capo + 1;
        else
            lungo = true;
    }
    // On to the line break after it, as far as the limit allows.
    const qsizetype fino = std::min(lunghezza(), par.inizio + limite + 1);
    par.fine = -1;
    if (!lungo)
        m_testo.scorri(posizione, fino, [&](const char16_t *dati, qsizetype n, qsizetype base) {
            for (qsizetype i = 0; i < n; ++i) {
                if (dati[i] == u'\n') {
                    par.fine = base + i;
                    return false;
                }
                segnaComplesso(dati[i], complessi);
            }
            return true;
        });
    if (par.fine < 0) {
        lungo = lungo || fino < lunghezza();
        par.fine = fino;
    }
    par.disposto = !lungo && par.fine - par.inizio <= limite && complessi && m_misure.righe;
    return par;
}

qsizetype ModelloTesto::inizioParagrafoVicino(qsizetype posizione) const
{
    const qsizetype da = std::max<qsizetype>(0, posizione - m_limiteDisposizione - 1);
    qsizetype capo = -1;
    m_testo.scorri(da, posizione, [&](const char16_t *dati, qsizetype n, qsizetype base) {
        for (qsizetype i = 0; i < n; ++i)
            if (dati[i] == u'\n')
                capo = base + i;
        return true;
    });
    if (capo >= 0)
        return capo + 1;
    return da == 0 ? 0 : -1;
}

qsizetype ModelloTesto::confinePrima(qsizetype dopo, qsizetype posizione) const
{
    // A cluster is looked at in a window around the place: one longer than it is cut,
    // which is no worse than what such text gets anywhere.
    // It starts after a line break, if one comes before the place: no cluster runs over
    // one, and what lies before it (an Indic letter) is not to sway the finder.
    qsizetype da = std::max<qsizetype>(0, posizione - 64);
    const qsizetype a = std::min(lunghezza(), posizione + 64);
    QString finestra = m_testo.testo(da, a);
    if (const qsizetype capo = posizione > da ? finestra.lastIndexOf(u'\n', posizione - da - 1) : -1; capo >= 0) {
        finestra.remove(0, capo + 1);
        da += capo + 1;
    }
    QTextBoundaryFinder confini(QTextBoundaryFinder::Grapheme, finestra);
    // Qt's finder may call the middle of a surrogate pair a boundary when an Indic letter
    // follows: such a place is never taken.
    const auto traMeta = [&](qsizetype p) {
        return p > 0 && p < finestra.size() && finestra[p].isLowSurrogate() && finestra[p - 1].isHighSurrogate();
    };
    qsizetype p = posizione - da;
    confini.setPosition(static_cast<int>(p));
    while (da + p > dopo && (!confini.isAtBoundary() || traMeta(p))) {
        p = confini.toPreviousBoundary();
        if (p < 0)
            return -1;
    }
    return da + p > dopo ? da + p : -1;
}

qint64 ModelloTesto::larghezzaTra(qsizetype da, qsizetype a) const
{
    qint64 x = 0;
    char16_t prima = 0;
    for (qsizetype i = da; i < a; ++i) {
        const char16_t c = m_testo.at(i);
        x += QChar::isLowSurrogate(c) && QChar::isHighSurrogate(prima) ? avanzoCoppia(prima, c) : avanzo64(c);
        prima = c;
    }
    return x;
}

} // namespace puntilinea
