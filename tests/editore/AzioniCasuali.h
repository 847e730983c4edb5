// The random run's actions: text, widths and places aimed at the edges.
#pragma once

#include "CoppiaOracolo.h"

#include <QRandomGenerator>

namespace puntilinea::oracolo {


// Pieces of text, heavy on what edges are made of: words longer than a narrow pane,
// hyphens inside words, Morse, runs of spaces, and clusters of every kind (a letter and
// its mark, a flag, a family joined by ZWJ, Devanagari, a character beyond U+FFFF) and
// right-to-left words, which lay their paragraph out as a whole.
inline const QStringList pezziCasuali = {
    QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("z"), QStringLiteral(" "), QStringLiteral("  "),
    QStringLiteral("."), QStringLiteral("é"), QStringLiteral("ciao"), QStringLiteral("precipitevolissimevolmente"),
    QStringLiteral("ben-fatto"), QStringLiteral(".-.. -.-."), QStringLiteral("e\u0301"),
    QStringLiteral("\U0001F1EE\U0001F1F9"), QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"),
    QStringLiteral("\u0915\u094D\u0937\u093F"), QStringLiteral("\U0001F600"), QStringLiteral("سلام"),
    QStringLiteral("שלום"),
};
inline const QStringList capiCasuali = {QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\r"),
                                 QStringLiteral("\u2028"), QStringLiteral("\u2029")};

// A width from a letter or two to many words.
inline int larghezzaCasuale(QRandomGenerator &caso)
{
    return 20 + caso.bounded(380);
}

inline QString testoCasuale(QRandomGenerator &caso, int pezzi)
{
    QString testo;
    for (int i = 0; i < pezzi; ++i) {
        if (caso.bounded(6) == 0)
            testo += capiCasuali[caso.bounded(static_cast<int>(capiCasuali.size()))];
        else
            testo += pezziCasuali[caso.bounded(static_cast<int>(pezziCasuali.size()))];
    }
    return testo;
}

// A position aimed at the edges: 0, the end, a line's start or end, inside a cluster
// (between its code points, as a program may put the cursor), or anywhere. Never between
// the halves of a character beyond U+FFFF, where no field lets a person put it.
inline qsizetype posizioneCasuale(QRandomGenerator &caso, const Editore &e)
{
    const qsizetype n = e.lunghezza();
    const QString testo = e.testo();
    const auto interoCarattere = [&](qsizetype p) {
        return p > 0 && p < n && testo[p].isLowSurrogate() && testo[p - 1].isHighSurrogate() ? p - 1 : p;
    };
    switch (caso.bounded(6)) {
    case 0:
        return 0;
    case 1:
        return n;
    case 2: {
        const int riga = caso.bounded(e.righe());
        return e.inizioRiga(riga);
    }
    case 3: {
        const int riga = caso.bounded(e.righe());
        return interoCarattere(std::max<qsizetype>(e.inizioRiga(riga), e.inizioRiga(riga + 1) - 1));
    }
    case 4: {
        // After the first code point of the cluster there, if it has more than one.
        QTextBoundaryFinder grappoli(QTextBoundaryFinder::Grapheme, testo);
        grappoli.setPosition(static_cast<int>(interoCarattere(caso.bounded(static_cast<int>(n) + 1))));
        const qsizetype inizio = grappoli.isAtBoundary() ? grappoli.position() : grappoli.toPreviousBoundary();
        const qsizetype fine = grappoli.toNextBoundary();
        const qsizetype dentro = inizio + (inizio + 1 < n && testo[inizio].isHighSurrogate() ? 2 : 1);
        return fine > dentro ? dentro : inizio;
    }
    default:
        return interoCarattere(caso.bounded(static_cast<int>(n) + 1));
    }
}

inline Azione azioneCasuale(QRandomGenerator &caso, const Editore &e)
{
    static const std::pair<int, Qt::KeyboardModifiers> tasti[] = {
        {Qt::Key_Left, {}},
        {Qt::Key_Right, {}},
        {Qt::Key_Left, Qt::ShiftModifier},
        {Qt::Key_Right, Qt::ShiftModifier},
        {Qt::Key_Home, {}},
        {Qt::Key_End, {}},
        {Qt::Key_Home, Qt::ShiftModifier},
        {Qt::Key_End, Qt::ShiftModifier},
        {Qt::Key_Home, Qt::ControlModifier},
        {Qt::Key_End, Qt::ControlModifier},
        {Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_Left, Qt::ControlModifier},
        {Qt::Key_Right, Qt::ControlModifier},
        {Qt::Key_Return, {}},
        {Qt::Key_Backspace, {}},
        {Qt::Key_Backspace, {}},
        {Qt::Key_Delete, {}},
        {Qt::Key_Delete, {}},
        {Qt::Key_A, Qt::ControlModifier},
        {Qt::Key_C, Qt::ControlModifier},
        {Qt::Key_X, Qt::ControlModifier},
        {Qt::Key_V, Qt::ControlModifier},
        {Qt::Key_Z, Qt::ControlModifier},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_Up, {}},
        {Qt::Key_Down, {}},
        {Qt::Key_Up, Qt::ShiftModifier},
        {Qt::Key_Down, Qt::ShiftModifier},
        {Qt::Key_PageUp, {}},
        {Qt::Key_PageDown, {}},
        {Qt::Key_PageUp, Qt::ShiftModifier},
        {Qt::Key_PageDown, Qt::ShiftModifier},
    };
    const int scelta = caso.bounded(100);
    if (scelta < 45) {
        const auto &[t, modi] = tasti[caso.bounded(static_cast<int>(std::size(tasti)))];
        return tasto(t, modi);
    }
    if (scelta < 65)
        return scrivi(pezziCasuali[caso.bounded(static_cast<int>(pezziCasuali.size()))]);
    if (scelta < 73)
        return incolla(testoCasuale(caso, 1 + caso.bounded(6)));
    if (scelta < 77)
        return metodo(pezziCasuali[caso.bounded(static_cast<int>(pezziCasuali.size()))]);
    if (scelta < 88)
        return posa(posizioneCasuale(caso, e));
    if (scelta < 97)
        return clic(posizioneCasuale(caso, e), caso.bounded(2) == 0, caso.bounded(10) == 0 ? 2 + caso.bounded(2) : 1);
    return metodo(pezziCasuali[caso.bounded(static_cast<int>(pezziCasuali.size()))]);
}

} // namespace puntilinea::oracolo
