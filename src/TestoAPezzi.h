// The editor's text as a table of pieces over two buffers that never change in place:
// the text set whole, shared with whoever handed it over, and an append-only buffer of
// everything typed or pasted since. An edit splits and drops pieces and never moves the
// text, so typing at the start of a book costs what it costs at its end, and undo keeps
// the pieces an edit took away rather than a copy of their text.
#pragma once

#include <QString>
#include <QStringView>

#include <vector>

class TestoAPezzi {
public:
    struct Pezzo {
        bool aggiunto = false; // in the append-only buffer, else in the text set whole
        qsizetype inizio = 0;  // in its buffer
        qsizetype lunghezza = 0;
    };
    using Pezzi = std::vector<Pezzo>;

    // Starts over from `testo`, sharing it; both buffers' old contents are dropped.
    void imposta(const QString &testo);
    qsizetype lunghezza() const { return m_lunghezza; }
    char16_t at(qsizetype posizione) const;
    QString testo(qsizetype inizio, qsizetype fine) const;
    // The whole text; the very string set, without a copy, while nobody has edited it.
    QString tutto() const;
    bool uguale(qsizetype inizio, QStringView testo) const;

    // The pieces that make up [inizio, fine), to be put back later by inserisci().
    Pezzi pezzi(qsizetype inizio, qsizetype fine) const;
    static qsizetype lunghezza(const Pezzi &pezzi);
    // Stores `testo` in the append-only buffer and returns it as a piece to insert.
    Pezzo aggiungi(QStringView testo);
    void togli(qsizetype inizio, qsizetype fine);
    void inserisci(qsizetype posizione, const Pezzi &pezzi);
    qsizetype numeroPezzi() const { return static_cast<qsizetype>(m_pezzi.size()); }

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

    QString m_originale;
    QString m_aggiunte;
    Pezzi m_pezzi;
    std::vector<qsizetype> m_inizi; // where each piece starts in the text
    qsizetype m_lunghezza = 0;
};
