// The editor's text as a table of pieces over buffers whose written part never changes:
// the text set whole and every large paste, each shared with whoever handed it over, and
// append-only buffers of what was typed since. An edit splits and drops pieces and never
// moves the text, so typing at the start of a book costs what it costs at its end; undo
// keeps the pieces an edit took away rather than a copy of their text, and a snapshot of
// any part (for the clipboard) is a list of pieces, its text written out only if asked.
#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>
#include <vector>

namespace puntilinea {

class TestoAPezzi {
public:
    struct Pezzo {
        qsizetype buffer = 0; // 0 is the text set whole
        qsizetype inizio = 0; // in its buffer
        qsizetype lunghezza = 0;
    };
    using Pezzi = std::vector<Pezzo>;

    // Starts over from `testo`, sharing it; every buffer's old contents are dropped.
    void imposta(const QString &testo);
    qsizetype lunghezza() const { return m_lunghezza; }
    char16_t at(qsizetype posizione) const;
    QString testo(qsizetype inizio, qsizetype fine) const;
    // The whole text; the very string set, without a copy, while nobody has edited it.
    QString tutto() const;
    bool uguale(qsizetype inizio, QStringView testo) const;

    // Part of the text as it is now, kept by sharing the buffers, written out on demand.
    class Istantanea {
    public:
        QString testo() const;

    private:
        friend class TestoAPezzi;
        std::vector<QString> m_buffer;
        Pezzi m_pezzi;
    };
    Istantanea istantanea(qsizetype inizio, qsizetype fine) const;

    // The pieces that make up [inizio, fine), to be put back later by inserisci().
    Pezzi pezzi(qsizetype inizio, qsizetype fine) const;
    static qsizetype lunghezza(const Pezzi &pezzi);
    // Stores `testo` and returns it as a piece to insert; a large one is shared, not copied.
    Pezzo aggiungi(const QString &testo);
    void togli(qsizetype inizio, qsizetype fine);
    void inserisci(qsizetype posizione, const Pezzi &pezzi);

    // The contiguous run from `posizione` to the end of the piece holding it.
    QStringView tratto(qsizetype posizione) const
    {
        const std::size_t i = indice(posizione);
        if (i == m_pezzi.size())
            return {};
        const qsizetype dentro = posizione - m_inizi[i];
        return QStringView(dati(m_pezzi[i]) + dentro, m_pezzi[i].lunghezza - dentro);
    }

    // Calls tratto(const char16_t *dati, qsizetype n, qsizetype posizione) for each
    // contiguous run of [inizio, fine), in order, while it returns true.
    template <typename F>
    void scorri(qsizetype inizio, qsizetype fine, F &&tratto) const
    {
        if (inizio >= fine)
            return;
        for (std::size_t i = indice(inizio); i < m_pezzi.size() && m_inizi[i] < fine; ++i) {
            const Pezzo &pezzo = m_pezzi[i];
            const qsizetype da = std::max(inizio, m_inizi[i]);
            const qsizetype a = std::min(fine, m_inizi[i] + pezzo.lunghezza);
            if (!tratto(dati(pezzo) + (da - m_inizi[i]), a - da, da))
                return;
        }
    }

private:
    const char16_t *dati(const Pezzo &pezzo) const;
    // The piece holding `posizione`; the number of pieces at the end of the text.
    std::size_t indice(qsizetype posizione) const;
    // Makes `posizione` a piece boundary and returns the piece that starts there.
    std::size_t dividi(qsizetype posizione);
    void ricalcola(std::size_t da);

    std::vector<QString> m_buffer;
    qsizetype m_corrente = -1; // the buffer typing goes to
    Pezzi m_pezzi;
    std::vector<qsizetype> m_inizi; // where each piece starts in the text
    qsizetype m_lunghezza = 0;
};

} // namespace puntilinea
