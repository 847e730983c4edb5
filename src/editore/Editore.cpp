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

namespace {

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

void Editore::impostaTesto(const QString &testo)
{
    if (testo.size() == m_testo.lunghezza() && m_testo.uguale(0, testo))
        return;
    const QString vecchio = QAccessible::isActive() ? m_testo.tutto() : QString();
    m_testo.imposta(testo);
    m_annullabili.clear();
    m_ripetibili.clear();
    m_unibile = false;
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
    emit cambiato();
}

// --- Edits and undo --------------------------------------------------------------------

void Editore::applica(qsizetype posizione, qsizetype togliere, const TestoAPezzi::Pezzi &mettere)
{
    const bool accessibile = QAccessible::isActive();
    const QString tolto = accessibile && togliere > 0 ? m_testo.testo(posizione, posizione + togliere) : QString();
    const qsizetype messi = TestoAPezzi::lunghezza(mettere);
    m_testo.togli(posizione, posizione + togliere);
    m_testo.inserisci(posizione, mettere);
    riavvolgiDopo(posizione, togliere, messi);

    // Positions after the change move with the text; inside what was removed, to its start.
    const auto sposta = [&](qsizetype &p) {
        if (p >= posizione + togliere)
            p += messi - togliere;
        else if (p > posizione)
            p = posizione;
    };
    sposta(m_evidenzaInizio);
    sposta(m_evidenzaFine);

    if (accessibile) {
        if (!tolto.isEmpty()) {
            QAccessibleTextRemoveEvent rimosso(this, static_cast<int>(posizione), tolto);
            QAccessible::updateAccessibility(&rimosso);
        }
        if (messi > 0) {
            QAccessibleTextInsertEvent inserito(this, static_cast<int>(posizione), m_testo.testo(posizione, posizione + messi));
            QAccessible::updateAccessibility(&inserito);
        }
    }
    viewport()->update();
}

bool Editore::modifica(qsizetype inizio, qsizetype fine, const QString &nuovo, bool unibile, bool conIlPrecedente)
{
    inizio = std::clamp<qsizetype>(inizio, 0, lunghezza());
    fine = std::clamp<qsizetype>(fine, inizio, lunghezza());
    if (fine - inizio == nuovo.size() && m_testo.uguale(inizio, nuovo))
        return false;

    Passo passo;
    passo.posizione = inizio;
    passo.tolti = m_testo.pezzi(inizio, fine);
    if (!nuovo.isEmpty())
        passo.messi.push_back(m_testo.aggiungi(nuovo));
    passo.cursorePrima = m_cursore;
    passo.ancoraPrima = m_ancora;
    passo.unibile = unibile && fine == inizio;
    passo.conIlPrecedente = conIlPrecedente;

    // Typing on from where the last keystroke left off extends that step.
    Passo *ultimo = m_annullabili.empty() ? nullptr : &m_annullabili.back();
    const bool unisci = passo.unibile && m_unibile && ultimo && ultimo->unibile
        && ultimo->posizione + TestoAPezzi::lunghezza(ultimo->messi) == inizio;

    applica(inizio, fine - inizio, passo.messi);
    if (unisci)
        ultimo->messi.insert(ultimo->messi.end(), passo.messi.begin(), passo.messi.end());
    else
        m_annullabili.push_back(std::move(passo));
    m_ripetibili.clear();

    m_cursore = m_ancora = inizio + nuovo.size();
    m_unibile = unibile;
    m_xVoluta = -1;
    mostraPosizione(m_cursore);
    riavviaLampeggio();
    notificaCursore();
    segnalaCambiato();
    return true;
}

void Editore::sostituisci(qsizetype inizio, qsizetype fine, const QString &testo)
{
    modifica(inizio, fine, testo, false);
}

void Editore::scriviDallaPersona(QString testo, bool battitura)
{
    if (!adattaInserimento(testo))
        return;
    modifica(inizioSelezione(), fineSelezione(), testo, battitura && !haSelezione());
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
    if (m_annullabili.empty())
        return;
    bool ancora = true;
    while (ancora && !m_annullabili.empty()) {
        Passo passo = std::move(m_annullabili.back());
        m_annullabili.pop_back();
        applica(passo.posizione, TestoAPezzi::lunghezza(passo.messi), passo.tolti);
        m_cursore = passo.cursorePrima;
        m_ancora = passo.ancoraPrima;
        ancora = passo.conIlPrecedente;
        m_ripetibili.push_back(std::move(passo));
    }
    dopoLaStoria();
}

void Editore::ripeti()
{
    if (m_ripetibili.empty())
        return;
    do {
        Passo passo = std::move(m_ripetibili.back());
        m_ripetibili.pop_back();
        applica(passo.posizione, TestoAPezzi::lunghezza(passo.tolti), passo.messi);
        m_cursore = m_ancora = passo.posizione + TestoAPezzi::lunghezza(passo.messi);
        m_annullabili.push_back(std::move(passo));
    } while (!m_ripetibili.empty() && m_ripetibili.back().conIlPrecedente);
    dopoLaStoria();
}

void Editore::dopoLaStoria()
{
    m_unibile = false;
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
    m_unibile = false;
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
    m_avanzi.assign(0x10000, -1);
    invalidaIndice();
}

qint32 Editore::avanzo64(char16_t carattere) const
{
    qint32 &avanzo = m_avanzi[carattere];
    if (avanzo < 0)
        avanzo = carattere == u'\n' || QChar::isSurrogate(carattere)
            ? 0
            : static_cast<qint32>(std::lround(m_metriche.horizontalAdvance(QChar(carattere)) * 64));
    return avanzo;
}

qreal Editore::larghezzaUtile() const
{
    // As wide as a line may be drawn: the viewport less a margin each side and the cursor.
    const qreal utile = viewport()->width() - 2 * margine() - 1;
    return utile > 0 ? std::floor(utile * 64) / 64 : qreal(INT_MAX);
}

void Editore::invalidaIndice()
{
    if (m_indiceValido && !m_inizi.empty()) {
        const int prima = std::clamp(verticalScrollBar()->value(), 0, static_cast<int>(m_inizi.size()) - 1);
        m_primaPosizione = m_inizi[static_cast<std::size_t>(prima)];
    }
    m_indiceValido = false;
    viewport()->update();
}

// Greedy wrapping from `da`, the start of a screen line: calls nuovaRiga(p) with the
// start of every following screen line, in order, while it returns true. A line breaks
// after its last run of spaces (which may hang past the edge) or after a hyphen inside a
// word; a word wider than the whole line breaks where it reaches the edge.
template <typename F>
void Editore::avvolgi(qsizetype da, F &&nuovaRiga) const
{
    // Widths in 1/64 px, as integers: sums stay exact, and the state stays in registers.
    const qreal utileReale = larghezzaUtile();
    const qint64 utile = static_cast<qint64>(std::floor(utileReale * 64));
    const qint64 tabulazione = static_cast<qint64>(passoTab * 64);
    const qint32 *avanzi = m_avanzi.data();
    const qsizetype lunghezza = m_testo.lunghezza();
    qint64 x = 0;          // the line so far
    qint64 xDaRottura = 0; // since the last place the line may break
    qsizetype inizio = da;
    qsizetype rottura = -1;
    char16_t prima = 0;
    qsizetype posizione = da;
    while (posizione < lunghezza) {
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
                inizio = ++posizione;
                x = xDaRottura = 0;
                rottura = -1;
                prima = 0;
                continue;
            }
            const bool bianco = spazio(c);
            qint64 w;
            if (c == u'\t') {
                w = tabulazione - x % tabulazione;
            } else if (QChar::isLowSurrogate(c) && QChar::isHighSurrogate(prima)) {
                const char16_t coppia[] = {prima, c};
                w = std::lround(m_metriche.horizontalAdvance(QString(reinterpret_cast<const QChar *>(coppia), 2)) * 64);
            } else {
                w = avanzo64(c);
            }
            // After a hyphen inside a word, as in "well-known".
            if (!bianco && prima == u'-' && lettera(c) && posizione >= 2 && lettera(m_testo.at(posizione - 2))) {
                rottura = posizione;
                xDaRottura = 0;
            }
            // Spaces never overflow: they hang past the edge.
            while (!bianco && x + w > utile && posizione > inizio) {
                qsizetype a;
                if (rottura > inizio) {
                    a = rottura;
                    x = xDaRottura;
                } else {
                    // Never between the halves of a surrogate pair.
                    a = QChar::isLowSurrogate(c) && posizione - 1 > inizio ? posizione - 1 : posizione;
                    x = a < posizione ? avanzo64(prima) : 0;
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

const std::vector<qsizetype> &Editore::indice() const
{
    if (!m_indiceValido) {
        m_inizi.clear();
        const qreal medio = std::max<qreal>(1, m_metriche.averageCharWidth());
        m_inizi.reserve(static_cast<std::size_t>(m_testo.lunghezza() / std::max<qreal>(1, larghezzaUtile() / medio)) + 16);
        m_inizi.push_back(0);
        avvolgi(0, [this](qsizetype inizio) {
            m_inizi.push_back(inizio);
            return true;
        });
        m_indiceValido = true;
        aggiornaBarra();
        const auto riga = std::upper_bound(m_inizi.begin(), m_inizi.end(), m_primaPosizione) - m_inizi.begin() - 1;
        verticalScrollBar()->setValue(static_cast<int>(riga));
    }
    return m_inizi;
}

std::vector<qsizetype> Editore::avvolgiDaCapo() const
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
void Editore::riavvolgiDopo(qsizetype posizione, qsizetype tolti, qsizetype messi)
{
    if (!m_indiceValido)
        return;
    const qsizetype spostamento = messi - tolti;
    // Shortening the first word of a line may pull it up onto the line before, and that
    // may in turn change the one before it.
    const auto riga = std::upper_bound(m_inizi.begin(), m_inizi.end(), posizione) - m_inizi.begin() - 1;
    const std::size_t da = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, riga - 2));
    std::size_t k = static_cast<std::size_t>(std::lower_bound(m_inizi.begin(), m_inizi.end(), posizione + tolti)
                                             - m_inizi.begin());
    std::vector<qsizetype> nuovi;
    bool ritrovato = false;
    avvolgi(m_inizi[da], [&](qsizetype inizio) {
        while (k < m_inizi.size() && m_inizi[k] + spostamento < inizio)
            ++k;
        if (k < m_inizi.size() && m_inizi[k] + spostamento == inizio) {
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
    const auto primo = m_inizi.begin() + static_cast<std::ptrdiff_t>(da) + 1;
    const auto fine = m_inizi.begin() + static_cast<std::ptrdiff_t>(k);
    const std::ptrdiff_t vecchi = fine - primo;
    const std::ptrdiff_t quanti = static_cast<std::ptrdiff_t>(nuovi.size());
    if (quanti <= vecchi) {
        std::copy(nuovi.begin(), nuovi.end(), primo);
        m_inizi.erase(primo + quanti, fine);
    } else {
        std::copy(nuovi.begin(), nuovi.begin() + vecchi, primo);
        m_inizi.insert(fine, nuovi.begin() + vecchi, nuovi.end());
    }
    aggiornaBarra();
}

void Editore::aggiornaBarra() const
{
    QScrollBar *barra = verticalScrollBar();
    const int visibili = righeVisibili();
    barra->setPageStep(visibili);
    barra->setRange(0, std::max(0, static_cast<int>(m_inizi.size()) - visibili));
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
    // A wrapped line ends before its last character, the space it broke at: past that
    // would be the start of the next line.
    const qsizetype inizio = inizioRiga(riga);
    const qsizetype fine = fineRiga(riga);
    if (riga + 1 < righe() && fine == inizioRiga(riga + 1) && fine > inizio)
        return precedente(fine);
    return fine;
}

qreal Editore::xIn(int riga, qsizetype posizione) const
{
    qreal x = 0;
    char16_t prima = 0;
    m_testo.scorri(inizioRiga(riga), posizione, [&](const char16_t *dati, qsizetype n, qsizetype) {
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
    const qsizetype fine = fineVisibile(riga);
    qreal x = 0;
    qsizetype trovata = fine;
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
    return trovata;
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
        for (qsizetype p : {selA, selB, m_evidenzaInizio, m_evidenzaFine})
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
    if (xCursore >= 0 && hasFocus() && m_cursoreAcceso && !haSelezione())
        pittore.fillRect(QRectF(xCursore, yCursore, 1, m_altezzaRiga), colore);
}

void Editore::resizeEvent(QResizeEvent *evento)
{
    const qreal prima = larghezzaUtile();
    QAbstractScrollArea::resizeEvent(evento);
    // The width decides the wrapping; the height only how many lines show.
    if (larghezzaUtile() != prima || !m_indiceValido)
        invalidaIndice();
    else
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
    if (evento->timerId() != m_lampeggio.timerId())
        return QAbstractScrollArea::timerEvent(evento);
    m_cursoreAcceso = !m_cursoreAcceso;
    if (!haSelezione())
        viewport()->update(rettangoloCarattere(m_cursore).adjusted(-1, 0, 1, 0));
}

} // namespace puntilinea
