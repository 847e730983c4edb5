// The editor's text, its edits and undo history, the wrap index and the drawing.
#include "editore/Editore.h"

#include <QAccessible>
#include <QApplication>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyleHints>

#include <algorithm>
#include <cmath>

namespace puntilinea {

void installaAccessibilitaEditore(); // EditoreAccessibile.cpp

Editore::Editore(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_metriche(QFont())
{
    installaAccessibilitaEditore();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    verticalScrollBar()->setSingleStep(1);
    m_modello.primaDelCambio = [this](qsizetype posizione, qsizetype tolti) {
        m_toltoPerAccessibilita = QAccessible::isActive() && tolti > 0 ? m_testo.testo(posizione, posizione + tolti) : QString();
    };
    m_modello.dopoIlCambio = [this](qsizetype posizione, qsizetype tolti, qsizetype messi) {
        dopoIlCambio(posizione, tolti, messi);
    };
    aggiornaMetriche();
}

Editore::~Editore() = default;

// --- Text ------------------------------------------------------------------------------

QString Editore::testo() const
{
    return m_testo.tutto();
}

QString Editore::testo(qsizetype inizio, qsizetype fine) const
{
    return m_testo.testo(inizio, fine);
}

QString Editore::testoSelezionato() const
{
    return m_testo.testo(inizioSelezione(), fineSelezione());
}

void Editore::impostaTesto(const QString &grezzo)
{
    const QString testo = TestoAPezzi::normalizzato(grezzo);
    if (testo.size() == m_testo.lunghezza() && m_testo.uguale(0, testo))
        return;
    const QString vecchio = QAccessible::isActive() ? m_testo.tutto() : QString();
    const qsizetype lunghezzaVecchia = m_testo.lunghezza();
    m_modello.imposta(testo);
    m_cursore = m_ancora = 0;
    m_xVoluta = -1;
    m_evidenzaInizio = m_evidenzaFine = 0;
    invalidaIndice();
    m_primaPosizione = 0;
    verticalScrollBar()->setValue(0);
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent aggiornato(this, 0, vecchio, testo);
        QAccessible::updateAccessibility(&aggiornato);
    }
    emit modificato(0, lunghezzaVecchia, testo.size());
    emit cambiato();
    emit cursoreCambiato();
}

// --- Edits and undo --------------------------------------------------------------------

void Editore::dopoIlCambio(qsizetype posizione, qsizetype togliere, qsizetype messi)
{
    if (m_modello.indiceValido())
        aggiornaBarra();
    // Positions after the change move with the text; inside what was removed, to its start.
    const auto sposta = [&](qsizetype &p) {
        if (p >= posizione + togliere)
            p += messi - togliere;
        else if (p > posizione)
            p = posizione;
    };
    sposta(m_evidenzaInizio);
    sposta(m_evidenzaFine);

    if (QAccessible::isActive()) {
        if (!m_toltoPerAccessibilita.isEmpty()) {
            QAccessibleTextRemoveEvent rimosso(this, static_cast<int>(posizione), m_toltoPerAccessibilita);
            QAccessible::updateAccessibility(&rimosso);
        }
        if (messi > 0) {
            QAccessibleTextInsertEvent inserito(this, static_cast<int>(posizione), m_testo.testo(posizione, posizione + messi));
            QAccessible::updateAccessibility(&inserito);
        }
    }
    m_toltoPerAccessibilita.clear();
    viewport()->update();
    emit modificato(posizione, togliere, messi);
}

void Editore::cambiaTesto(qsizetype inizio, qsizetype fine, const QString &grezzo)
{
    const QString testo = TestoAPezzi::normalizzato(grezzo);
    inizio = std::clamp<qsizetype>(inizio, 0, lunghezza());
    fine = std::clamp<qsizetype>(fine, inizio, lunghezza());
    if (fine - inizio == testo.size() && m_testo.uguale(inizio, testo))
        return;
    seguiLarghezza();
    const int scorrimento = verticalScrollBar()->value();
    m_modello.cambiaSenzaStoria(inizio, fine, testo);
    const auto sposta = [&](qsizetype &p) {
        if (p >= fine)
            p += testo.size() - (fine - inizio);
        else if (p > inizio)
            p = inizio;
    };
    sposta(m_cursore);
    sposta(m_ancora);
    verticalScrollBar()->setValue(scorrimento);
    notificaCursore();
    segnalaCambiato();
}

bool Editore::modifica(qsizetype inizio, qsizetype fine, const QString &grezzo, ModelloTesto::Tipo tipo,
                       bool conIlPrecedente)
{
    const QString nuovo = TestoAPezzi::normalizzato(grezzo);
    inizio = std::clamp<qsizetype>(inizio, 0, lunghezza());
    seguiLarghezza();
    // The very same text typed over itself is a step to undo, but no change to tell of.
    const bool uguale = fine - inizio == nuovo.size() && fine <= lunghezza() && m_testo.uguale(inizio, nuovo);
    if (!m_modello.modifica(inizio, fine, nuovo, tipo, m_cursore, m_ancora, conIlPrecedente))
        return false;
    m_cursore = m_ancora = inizio + nuovo.size();
    m_xVoluta = -1;
    mostraPosizione(m_cursore);
    riavviaLampeggio();
    notificaCursore();
    if (!uguale)
        segnalaCambiato();
    return true;
}

void Editore::sostituisci(qsizetype inizio, qsizetype fine, const QString &testo)
{
    modifica(inizio, fine, testo, ModelloTesto::Tipo::Semplice);
}

void Editore::scriviDallaPersona(QString testo, ModelloTesto::Tipo tipo)
{
    testo = TestoAPezzi::normalizzato(testo);
    if (testo.isEmpty() && !haSelezione())
        return;
    if (!adattaInserimento(testo))
        return;
    modifica(inizioSelezione(), fineSelezione(), testo, tipo);
}

void Editore::segnalaCambiato()
{
    if (m_rimandaCambiato)
        m_cambiatoRimandato = true;
    else
        emit cambiato();
}

bool Editore::adattaInserimento(QString &)
{
    return true;
}

void Editore::annulla()
{
    seguiLarghezza();
    if (const auto dopo = m_modello.annulla()) {
        m_cursore = dopo->cursore;
        m_ancora = dopo->ancora;
        dopoLaStoria();
    }
}

void Editore::ripeti()
{
    seguiLarghezza();
    if (const auto dopo = m_modello.ripeti()) {
        m_cursore = dopo->cursore;
        m_ancora = dopo->ancora;
        dopoLaStoria();
    }
}

void Editore::dopoLaStoria()
{
    m_xVoluta = -1;
    mostraPosizione(m_cursore);
    notificaCursore();
    emit cambiato();
}

// --- Cursor and selection ----------------------------------------------------------------

void Editore::impostaCursore(qsizetype posizione, bool estendi)
{
    muovi(posizione, estendi);
}

void Editore::seleziona(qsizetype ancora, qsizetype cursore)
{
    m_ancora = std::clamp<qsizetype>(ancora, 0, lunghezza());
    muovi(cursore, true);
}

void Editore::muovi(qsizetype posizione, bool estendi, bool tieniX)
{
    posizione = std::clamp<qsizetype>(posizione, 0, lunghezza());
    const bool cambia = posizione != m_cursore || (!estendi && m_ancora != posizione);
    m_cursore = posizione;
    if (!estendi)
        m_ancora = posizione;
    if (!tieniX)
        m_xVoluta = -1;
    mostraPosizione(m_cursore);
    riavviaLampeggio();
    viewport()->update();
    if (cambia)
        notificaCursore();
}

void Editore::notificaCursore()
{
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent spostato(this, static_cast<int>(m_cursore));
        QAccessible::updateAccessibility(&spostato);
        if (haSelezione()) {
            QAccessibleTextSelectionEvent selezione(this, static_cast<int>(inizioSelezione()),
                                                    static_cast<int>(fineSelezione()));
            QAccessible::updateAccessibility(&selezione);
        }
    }
    QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImCursorPosition | Qt::ImAnchorPosition
                                           | Qt::ImSurroundingText);
    emit cursoreCambiato();
}

void Editore::selezionaTutto()
{
    m_ancora = 0;
    muovi(lunghezza(), true);
    mettiInSelezioneX11();
}

// --- Showing ----------------------------------------------------------------------------

void Editore::evidenzia(qsizetype inizio, qsizetype fine)
{
    inizio = std::clamp<qsizetype>(inizio, 0, lunghezza());
    fine = std::clamp<qsizetype>(fine, inizio, lunghezza());
    if (inizio == m_evidenzaInizio && fine == m_evidenzaFine)
        return;
    m_evidenzaInizio = inizio;
    m_evidenzaFine = fine;
    viewport()->update();
}

void Editore::mostraPosizione(qsizetype posizione)
{
    const int riga = rigaDi(posizione);
    const int prima = primaRigaVisibile();
    const int visibili = righeVisibili();
    if (riga < prima)
        verticalScrollBar()->setValue(riga);
    else if (riga >= prima + visibili)
        verticalScrollBar()->setValue(riga - visibili + 1);
}

// --- Metrics and wrapping ---------------------------------------------------------------

void Editore::aggiornaMetriche()
{
    // Kerning would move a character by what its neighbour is: without it, a character's
    // place is the sum of the advances before it, which is what wrapping counts with.
    m_fontDisegno = font();
    m_fontDisegno.setKerning(false);
    m_metriche = QFontMetricsF(m_fontDisegno);
    m_altezzaRiga = std::max<qreal>(1, m_metriche.height());
    // Advances in 1/64 px, the unit the font engine measures in, so that sums are exact.
    invalidaIndice();
    const QFontMetricsF metriche = m_metriche;
    m_modello.impostaMisure({[metriche](char16_t c) {
                                 return static_cast<qint32>(std::lround(metriche.horizontalAdvance(QChar(c)) * 64));
                             },
                             [metriche](char16_t alta, char16_t bassa) {
                                 const QChar coppia[] = {QChar(alta), QChar(bassa)};
                                 return static_cast<qint32>(std::lround(metriche.horizontalAdvance(QString(coppia, 2)) * 64));
                             }});
}

qreal Editore::larghezzaUtile() const
{
    // As wide as a line may be drawn: the viewport less a margin each side and the cursor.
    const qreal utile = viewport()->width() - 2 * margine() - 1;
    return utile > 0 ? std::floor(utile * 64) / 64 : qreal(INT_MAX);
}

void Editore::invalidaIndice() const
{
    if (m_modello.indiceValido()) {
        const std::vector<qsizetype> &inizi = m_modello.indice();
        const int prima = std::clamp(verticalScrollBar()->value(), 0, static_cast<int>(inizi.size()) - 1);
        m_primaPosizione = inizi[static_cast<std::size_t>(prima)];
    }
    m_modello.invalidaIndice();
    viewport()->update();
}

void Editore::seguiLarghezza() const
{
    // However the viewport came to change width (a splitter, a pane shown alone), lines
    // wrapped for the old one are stale.
    const qint64 utile = static_cast<qint64>(std::floor(larghezzaUtile() * 64));
    if (utile != m_modello.larghezza()) {
        invalidaIndice();
        m_modello.impostaLarghezza(utile, static_cast<qint64>(passoTab * 64));
    }
}

const std::vector<qsizetype> &Editore::indice() const
{
    seguiLarghezza();
    if (!m_modello.indiceValido()) {
        const std::vector<qsizetype> &inizi = m_modello.indice();
        aggiornaBarra();
        const auto riga = std::upper_bound(inizi.begin(), inizi.end(), m_primaPosizione) - inizi.begin() - 1;
        verticalScrollBar()->setValue(static_cast<int>(riga));
    }
    return m_modello.indice();
}

std::vector<qsizetype> Editore::avvolgiDaCapo() const
{
    seguiLarghezza();
    return m_modello.avvolgiDaCapo();
}

void Editore::aggiornaBarra() const
{
    QScrollBar *barra = verticalScrollBar();
    const int visibili = righeVisibili();
    barra->setPageStep(visibili);
    barra->setRange(0, std::max(0, static_cast<int>(m_modello.indice().size()) - visibili));
}

int Editore::righe() const
{
    return static_cast<int>(indice().size());
}

qsizetype Editore::inizioRiga(int riga) const
{
    const std::vector<qsizetype> &inizi = indice();
    if (riga < 0)
        return 0;
    if (riga >= static_cast<int>(inizi.size()))
        return lunghezza();
    return inizi[static_cast<std::size_t>(riga)];
}

int Editore::rigaDi(qsizetype posizione) const
{
    const std::vector<qsizetype> &inizi = indice();
    return static_cast<int>(std::upper_bound(inizi.begin(), inizi.end(), posizione) - inizi.begin() - 1);
}

qsizetype Editore::fineRiga(int riga) const
{
    if (riga + 1 >= righe())
        return lunghezza();
    const qsizetype dopo = inizioRiga(riga + 1);
    return m_testo.at(dopo - 1) == u'\n' ? dopo - 1 : dopo;
}

int Editore::primaRigaVisibile() const
{
    indice();
    return verticalScrollBar()->value();
}

int Editore::righeVisibili() const
{
    return std::max(1, static_cast<int>((viewport()->height() - margine()) / m_altezzaRiga));
}

qreal Editore::larghezza(char16_t prima, char16_t c, qreal x) const
{
    if (c == u'\t')
        return passoTab - std::fmod(x, passoTab);
    // A character beyond U+FFFF is measured whole, on its second half; the first is 0 wide.
    if (QChar::isLowSurrogate(c) && QChar::isHighSurrogate(prima)) {
        const char16_t coppia[] = {prima, c};
        return m_metriche.horizontalAdvance(QString(reinterpret_cast<const QChar *>(coppia), 2));
    }
    return avanzo(c);
}

qsizetype Editore::fineVisibile(int riga) const
{
    // A line wrapped at a space ends before it: past that would be the start of the next
    // line. One wrapped inside a word (or after a hyphen) ends where the next begins, as
    // the desktop's fields have it, or its last letter could never be reached.
    const qsizetype inizio = inizioRiga(riga);
    const qsizetype fine = fineRiga(riga);
    if (riga + 1 < righe() && fine == inizioRiga(riga + 1) && fine > inizio && QChar::isSpace(m_testo.at(fine - 1)))
        return precedente(fine);
    return fine;
}

qreal Editore::xIn(int riga, qsizetype posizione) const
{
    return xDa(inizioRiga(riga), posizione);
}

qreal Editore::xDa(qsizetype inizio, qsizetype posizione) const
{
    qreal x = 0;
    char16_t prima = 0;
    m_testo.scorri(inizio, posizione, [&](const char16_t *dati, qsizetype n, qsizetype) {
        for (qsizetype i = 0; i < n; ++i) {
            x += larghezza(prima, dati[i], x);
            prima = dati[i];
        }
        return true;
    });
    return x;
}

QRect Editore::rettangoloCarattere(qsizetype posizione) const
{
    posizione = std::clamp<qsizetype>(posizione, 0, lunghezza());
    const int riga = rigaDi(posizione);
    const qreal x = margine() + xIn(riga, posizione);
    const qreal y = margine() + (riga - primaRigaVisibile()) * m_altezzaRiga;
    qreal w = 1;
    if (posizione < fineRiga(riga))
        w = xIn(riga, successivo(posizione)) - (x - margine());
    return QRectF(x, y, w, m_altezzaRiga).toAlignedRect();
}

qsizetype Editore::posizioneIn(QPointF punto) const
{
    const int riga = std::clamp(primaRigaVisibile() + static_cast<int>(std::floor((punto.y() - margine()) / m_altezzaRiga)),
                                0, righe() - 1);
    const qreal obiettivo = punto.x() - margine();
    // Past the end of a wrapped line is before its last character, whatever that is, as
    // Qt's own hit-testing has it (the end itself is where the next line starts); on the
    // last character's right half is after it all the same.
    const qsizetype fine = fineRiga(riga);
    const bool avvolta = riga + 1 < righe() && fine == inizioRiga(riga + 1) && fine > inizioRiga(riga);
    qreal x = 0;
    qsizetype trovata = -1;
    char16_t prima = 0;
    m_testo.scorri(inizioRiga(riga), fine, [&](const char16_t *dati, qsizetype n, qsizetype base) {
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = dati[i];
            const qreal w = larghezza(prima, c, x);
            const bool secondaMeta = QChar::isLowSurrogate(c) && QChar::isHighSurrogate(prima);
            prima = c;
            if (QChar::isHighSurrogate(c))
                continue; // the character is weighed on its second half
            if (obiettivo < x + w / 2) {
                trovata = secondaMeta ? base + i - 1 : base + i;
                return false;
            }
            x += w;
        }
        return true;
    });
    if (trovata < 0)
        trovata = avvolta && obiettivo >= x ? grafemaPrima(fine) : fine;
    // Never inside a cluster: an accent stays with its letter, a flag whole.
    return inizioGrafema(trovata);
}

// --- Drawing ----------------------------------------------------------------------------

void Editore::paintEvent(QPaintEvent *evento)
{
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
        QString testo = m_testo.testo(inizio, fine);
        qsizetype conPreedit = -1; // where the input method's text under composition goes
        if (!m_preedit.isEmpty() && rigaDi(m_cursore) == riga) {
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
    if (evento->timerId() != m_lampeggio.timerId())
        return QAbstractScrollArea::timerEvent(evento);
    m_cursoreAcceso = !m_cursoreAcceso;
    QRect casella = rettangoloCarattere(m_cursore).adjusted(-1, 0, 1, 0);
    casella.moveLeft(std::min(casella.left(), viewport()->width() - 2));
    viewport()->update(casella);
}

} // namespace puntilinea
