// The editor's drawing: the lines in view, the selection, the highlight, what an input
// method composes and the caret; and what a new size, font or palette changes.
#include "editore/Editore.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextCharFormat>

#include <algorithm>
#include <cmath>

namespace puntilinea {

// --- Drawing ----------------------------------------------------------------------------

void Editore::paintEvent(QPaintEvent *evento)
{
    disponiVisibili();
    const std::vector<qsizetype> &inizi = indice();
    QPainter pittore(viewport());
    pittore.setFont(m_fontDisegno);
    const QPalette &tavolozza = palette();
    const QColor colore = tavolozza.color(QPalette::Text);
    const QColor coloreSelezionato = tavolozza.color(QPalette::HighlightedText);
    const QBrush sfondoSelezione = tavolozza.brush(QPalette::Highlight);
    const qsizetype selA = inizioSelezione();
    const qsizetype selB = fineSelezione();
    const qreal ascesa = m_metriche.ascent();
    const int prima = primaRigaVisibile();
    const int ultima = std::min(static_cast<int>(inizi.size()) - 1,
                                prima + static_cast<int>(evento->rect().bottom() / m_altezzaRiga) + 1);

    qreal xCursore = -1;
    qreal yCursore = 0;
    for (int riga = prima; riga <= ultima; ++riga) {
        const qreal y = margine() + (riga - prima) * m_altezzaRiga;
        const qsizetype inizio = inizi[static_cast<std::size_t>(riga)];
        const qsizetype fine = fineRiga(riga);
        const bool conComposizione = !m_preedit.isEmpty() && rigaDi(m_cursore) == riga;
        const std::optional<Disposizione> disposta = disposizione(riga);
        if (disposta && !conComposizione) {
            disegnaDisposta(pittore, *disposta, y);
        } else if (disposta) {
            // What an input method composes is laid out with the line for as long as it lasts.
            QString testo = m_testo.testo(inizio, fine);
            const int qui = static_cast<int>(m_cursore - inizio);
            testo.insert(qui, m_preedit);
            const std::unique_ptr<QTextLayout> layout = disponi(testo, false, larghezzaUtile());
            QTextLayout::FormatRange sottolineato;
            sottolineato.start = qui;
            sottolineato.length = static_cast<int>(m_preedit.size());
            sottolineato.format.setFontUnderline(true);
            pittore.setPen(colore);
            layout->draw(&pittore, QPointF(margine(), y), {sottolineato});
            xCursore = margine() + xSullaLinea(*layout, layout->lineAt(0), qui + static_cast<int>(m_preedit.size()));
            yCursore = y;
            continue;
        }
        // A plain line is drawn in runs that look alike; a laid-out one is drawn already,
        // and leaves no runs.
        QString testo = disposta ? QString() : m_testo.testo(inizio, fine);
        qsizetype conPreedit = -1; // where the input method's text under composition goes
        if (!disposta && conComposizione) {
            conPreedit = m_cursore - inizio;
            testo.insert(conPreedit, m_preedit);
        }
        // The line in runs that look alike: cut at tabs, the selection and the highlight.
        std::vector<qsizetype> tagli{0, testo.size()};
        const auto taglia = [&](qsizetype p) {
            p -= inizio;
            if (conPreedit >= 0 && p >= conPreedit)
                p += m_preedit.size();
            if (p > 0 && p < testo.size())
                tagli.push_back(p);
        };
        // Only real edges cut: a line cut at a bare cursor would be shaped in two pieces,
        // and a right-to-left one drawn in the wrong order.
        if (selA != selB)
            for (qsizetype p : {selA, selB})
                if (p >= inizio && p <= fine)
                    taglia(p);
        if (m_evidenzaInizio != m_evidenzaFine)
            for (qsizetype p : {m_evidenzaInizio, m_evidenzaFine})
                if (p >= inizio && p <= fine)
                    taglia(p);
        if (conPreedit >= 0) {
            tagli.push_back(conPreedit);
            tagli.push_back(conPreedit + m_preedit.size());
        }
        for (qsizetype i = 0; i < testo.size(); ++i)
            if (testo[i] == u'\t') {
                tagli.push_back(i);
                tagli.push_back(i + 1);
            }
        std::sort(tagli.begin(), tagli.end());
        tagli.erase(std::unique(tagli.begin(), tagli.end()), tagli.end());

        qreal x = margine();
        for (std::size_t t = 0; t + 1 < tagli.size(); ++t) {
            const qsizetype a = tagli[t];
            const qsizetype b = tagli[t + 1];
            const QStringView pezzo = QStringView(testo).mid(a, b - a);
            qreal w = 0;
            for (qsizetype i = 0; i < pezzo.size(); ++i)
                w += larghezza(i > 0 ? pezzo[i - 1].unicode() : 0, pezzo[i].unicode(), x + w - margine());
            const bool inPreedit = conPreedit >= 0 && a >= conPreedit && a < conPreedit + m_preedit.size();
            qsizetype p = inizio + a;
            if (conPreedit >= 0 && a >= conPreedit)
                p = inPreedit ? -1 : p - m_preedit.size();
            const bool selezionato = p >= selA && p < selB;
            const bool evidenziato = p >= m_evidenzaInizio && p < m_evidenzaFine;
            const QRectF casella(x, y, w, m_altezzaRiga);
            if (selezionato)
                pittore.fillRect(casella, sfondoSelezione);
            else if (evidenziato)
                pittore.fillRect(casella, m_coloreEvidenza);
            if (pezzo[0] != u'\t') {
                pittore.setPen(selezionato ? coloreSelezionato : colore);
                pittore.drawText(QPointF(x, y + ascesa), pezzo.toString());
                if (inPreedit)
                    pittore.drawLine(QPointF(x, y + ascesa + 1), QPointF(x + w, y + ascesa + 1));
            }
            x += w;
        }
        if (m_cursore >= inizio && m_cursore <= fine && rigaDi(m_cursore) == riga) {
            xCursore = margine() + xIn(riga, m_cursore);
            if (conPreedit >= 0)
                xCursore += m_metriche.horizontalAdvance(m_preedit);
            yCursore = y;
        }
        if (m_posizioneRilascio >= inizio && m_posizioneRilascio <= fine && rigaDi(m_posizioneRilascio) == riga) {
            const qreal xr = margine() + xIn(riga, m_posizioneRilascio);
            pittore.fillRect(QRectF(xr, y, 1, m_altezzaRiga), colore);
        }
    }
    // The caret shows with a selection too, at its moving end; after spaces that hang
    // past the edge it stays at the edge, where it can be seen.
    if (xCursore >= 0 && hasFocus() && m_cursoreAcceso) {
        xCursore = std::min<qreal>(xCursore, viewport()->width() - 1);
        pittore.fillRect(QRectF(xCursore, yCursore, 1, m_altezzaRiga), colore);
    }
}

void Editore::resizeEvent(QResizeEvent *evento)
{
    QAbstractScrollArea::resizeEvent(evento);
    // The width decides the wrapping; the height only how many lines show. The viewport
    // has its new size already, so the index is compared with the width it was made for.
    seguiLarghezza();
    if (m_modello.indiceValido())
        aggiornaBarra();
}

void Editore::scrollContentsBy(int, int)
{
    viewport()->update();
    QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void Editore::changeEvent(QEvent *evento)
{
    QAbstractScrollArea::changeEvent(evento);
    if (evento->type() == QEvent::FontChange)
        aggiornaMetriche();
    else if (evento->type() == QEvent::PaletteChange || evento->type() == QEvent::ActivationChange)
        viewport()->update();
}

void Editore::riavviaLampeggio()
{
    m_cursoreAcceso = true;
    const int periodo = QGuiApplication::styleHints()->cursorFlashTime() / 2;
    if (hasFocus() && periodo > 0)
        m_lampeggio.start(periodo, this);
    else
        m_lampeggio.stop();
}

void Editore::timerEvent(QTimerEvent *evento)
{
    if (evento->timerId() == m_triplo.timerId()) {
        m_triplo.stop();
        return;
    }
    if (evento->timerId() == m_autoscorri.timerId())
        return autoscorri();
    if (evento->timerId() != m_lampeggio.timerId())
        return QAbstractScrollArea::timerEvent(evento);
    m_cursoreAcceso = !m_cursoreAcceso;
    QRect casella = rettangoloCarattere(m_cursore).adjusted(-1, 0, 1, 0);
    casella.moveLeft(std::min(casella.left(), viewport()->width() - 2));
    viewport()->update(casella);
}


void Editore::disegnaDisposta(QPainter &pittore, const Disposizione &d, qreal y) const
{
    const QPalette &tavolozza = palette();
    QList<QTextLayout::FormatRange> formati;
    const qsizetype lunga = d.layout->text().size();
    const auto aggiungi = [&](qsizetype a, qsizetype b, const QTextCharFormat &formato) {
        a = std::clamp<qsizetype>(a - d.base, 0, lunga);
        b = std::clamp<qsizetype>(b - d.base, 0, lunga);
        if (a < b)
            formati.append({static_cast<int>(a), static_cast<int>(b - a), formato});
    };
    QTextCharFormat evidenza;
    evidenza.setBackground(m_coloreEvidenza);
    aggiungi(m_evidenzaInizio, m_evidenzaFine, evidenza);
    QTextCharFormat selezione;
    selezione.setBackground(tavolozza.brush(QPalette::Highlight));
    selezione.setForeground(tavolozza.brush(QPalette::HighlightedText));
    aggiungi(inizioSelezione(), fineSelezione(), selezione);
    // The layout places its lines one row apart from its own top; what falls in this row
    // is drawn here and nowhere else, so that a tall fallback font's line, reaching into
    // its neighbours' rows, is neither drawn twice nor over them.
    const QRectF riga(0, y, viewport()->width(), m_altezzaRiga);
    pittore.save();
    pittore.setClipRect(riga, Qt::IntersectClip);
    pittore.setPen(tavolozza.color(QPalette::Text));
    const QPointF origine(margine(), y - d.linea * m_altezzaRiga);
    d.layout->draw(&pittore, origine, formati, riga);
    pittore.restore();
}

} // namespace puntilinea
