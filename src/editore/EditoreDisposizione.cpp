// The editor's layout: the wrap index kept by the model, the metrics it is measured with,
// and where each position is on the screen and back, through a text layout for the lines
// that need one.
#include "editore/Editore.h"

#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <cmath>

namespace puntilinea {

// The x of a place on a laid-out line. Qt's text line measures a few places at another
// one, and says so by moving the position it was given though that position is a whole
// cluster's edge: between two emoji joined by ZWJ, in a left-to-right run of a
// right-to-left paragraph with Arabic after it, it answers with the x of a place further
// on than the next one, even on another line. Such a place stands where the cluster
// before it ends. (Moved only as far as the next place, at the end of a right-to-left run,
// its answer is the one the desktop's fields go by.)
qreal Editore::xSullaLinea(const QTextLayout &layout, const QTextLine &linea, int posizione)
{
    int misurata = posizione;
    const qreal x = linea.cursorToX(&misurata);
    if (misurata <= layout.nextCursorPosition(posizione) || !layout.isValidCursorPosition(posizione)
        || posizione <= linea.textStart()
        || posizione > linea.textStart() + linea.textLength())
        return x;
    const int prima = layout.previousCursorPosition(posizione);
    if (prima < linea.textStart())
        return x;
    return linea.cursorToX(prima, QTextLine::Trailing);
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
    m_xVoluta = -1;
    // Advances in 1/64 px, the unit the font engine measures in, so that sums are exact.
    invalidaIndice();
    const QFontMetricsF metriche = m_metriche;
    m_modello.impostaMisure({[metriche](char16_t c) {
                                 return static_cast<qint32>(std::lround(metriche.horizontalAdvance(QChar(c)) * 64));
                             },
                             [metriche](char16_t alta, char16_t bassa) {
                                 const QChar coppia[] = {QChar(alta), QChar(bassa)};
                                 return static_cast<qint32>(std::lround(metriche.horizontalAdvance(QString(coppia, 2)) * 64));
                             },
                             [this](const QString &paragrafo, qint64 larghezza) {
                                 return righeDisposte(paragrafo, larghezza);
                             }});
}

qreal Editore::larghezzaUtile() const
{
    // As wide as a line may be drawn: the viewport less a margin each side and the cursor.
    // Narrower than the margins, a line holds one cluster, as in the desktop's fields; only
    // a viewport of no width at all leaves lines unwrapped.
    const qreal utile = viewport()->width() - 2 * margine() - 1;
    return viewport()->width() > 0 ? std::floor(std::max<qreal>(utile, 0) * 64) / 64 : qreal(INT_MAX);
}

void Editore::invalidaIndice() const
{
    if (m_modello.indiceValido()) {
        const std::vector<qsizetype> &inizi = m_modello.indice();
        const int prima = std::clamp(verticalScrollBar()->value(), 0, static_cast<int>(inizi.size()) - 1);
        m_primaPosizione = inizi[static_cast<std::size_t>(prima)];
    }
    m_modello.invalidaIndice();
    dimenticaDisposizioni();
    viewport()->update();
}

void Editore::seguiLarghezza() const
{
    // However the viewport came to change width (a splitter, a pane shown alone), lines
    // wrapped for the old one are stale.
    const qint64 utile = static_cast<qint64>(std::floor(larghezzaUtile() * 64));
    if (utile != m_modello.larghezza()) {
        // The x Up and Down aimed at belongs to lines that are no more.
        m_xVoluta = -1;
        invalidaIndice();
        m_modello.impostaLarghezza(utile, static_cast<qint64>(passoTab * 64));
    }
}

const std::vector<qsizetype> &Editore::indice() const
{
    seguiLarghezza();
    if (!m_modello.indiceValido()) {
        m_modello.indice();
        // The view goes back to the line holding the place it showed first, as laid out.
        m_modello.disponi(m_primaPosizione);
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

void Editore::impostaDisposizionePigra(bool pigra)
{
    if (pigra == m_modello.pigro())
        return;
    invalidaIndice();
    m_modello.impostaPigro(pigra);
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
    if (const auto d = disposizione(riga))
        return xSullaLinea(*d->layout, d->layout->lineAt(d->linea), static_cast<int>(posizione - d->base));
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
    qreal x = margine() + xIn(riga, posizione);
    const qreal y = margine() + (riga - primaRigaVisibile()) * m_altezzaRiga;
    qreal w = 1;
    if (posizione < fineRiga(riga)) {
        // Right to left, the next place is further left.
        const qreal dopo = margine() + xIn(riga, successivo(posizione));
        w = std::abs(dopo - x);
        x = std::min(x, dopo);
    }
    return QRectF(x, y, w, m_altezzaRiga).toAlignedRect();
}

qsizetype Editore::posizioneIn(QPointF punto) const
{
    // Whatever is in view is hit as it is drawn, laid out.
    disponiVisibili();
    const int rigaVista = primaRigaVisibile() + static_cast<int>(std::floor((punto.y() - margine()) / m_altezzaRiga));
    while (disponiRighe(rigaVista, rigaVista)) {
    }
    const int riga = std::clamp(primaRigaVisibile() + static_cast<int>(std::floor((punto.y() - margine()) / m_altezzaRiga)),
                                0, righe() - 1);
    const qreal obiettivo = punto.x() - margine();
    if (const auto d = disposizione(riga))
        return d->base + d->layout->lineAt(d->linea).xToCursor(obiettivo);
    // Where a click falls on a plain line is asked of Qt's own text line, laid out as this
    // one, so that the right half of a hanging space, the end of a word cut at the edge and
    // a line's last character answer as in the desktop's fields.
    const std::unique_ptr<QTextLayout> layout = comeRigaQt(riga);
    return inizioRiga(riga) + layout->lineAt(0).xToCursor(obiettivo);
}

qreal Editore::xPerRighe(qsizetype posizione) const
{
    const int riga = rigaDi(posizione);
    if (disposizione(riga))
        return xIn(riga, posizione);
    const std::unique_ptr<QTextLayout> layout = comeRigaQt(riga);
    return xSullaLinea(*layout, layout->lineAt(0), static_cast<int>(posizione - inizioRiga(riga)));
}

std::unique_ptr<QTextLayout> Editore::comeRigaQt(int riga) const
{
    // The screen line with the next one after it, so that Qt knows the line as one that
    // goes on, cut where the index cuts it and as wide as the editor, so that it hangs its
    // spaces at the edge as Qt does.
    const qsizetype inizio = inizioRiga(riga);
    const qsizetype fine = fineRiga(riga);
    const bool avvolta = riga + 1 < righe() && fine == inizioRiga(riga + 1);
    const qreal larghezza = std::min<qreal>(larghezzaUtile(), 1e6);
    auto layout = std::make_unique<QTextLayout>(m_testo.testo(inizio, avvolta ? fineRiga(riga + 1) : fine), m_fontDisegno);
    QTextOption opzioni;
    opzioni.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    opzioni.setTabStopDistance(passoTab);
    layout->setTextOption(opzioni);
    layout->beginLayout();
    layout->createLine().setNumColumns(static_cast<int>(fine - inizio), larghezza);
    for (QTextLine linea = layout->createLine(); linea.isValid(); linea = layout->createLine())
        linea.setLineWidth(larghezza);
    layout->endLayout();
    return layout;
}

// --- Lines a text layout draws ----------------------------------------------------------

// The layout draws and measures a line where the advances cannot: right-to-left text in
// its visual order, marks on their letters, scripts whose letters join, emoji made of
// several characters. Lines of plain left-to-right text (Morse, most prose) never come
// here, and only the lines in view are laid out.

std::unique_ptr<QTextLayout> Editore::disponi(const QString &testo, bool aCapo, qreal larghezza) const
{
    auto layout = std::make_unique<QTextLayout>(testo, m_fontDisegno);
    QTextOption opzioni;
    opzioni.setWrapMode(aCapo ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    opzioni.setTabStopDistance(passoTab);
    layout->setTextOption(opzioni);
    layout->setCacheEnabled(true);
    // Every line on the editor's own row, its baseline where the plain lines have theirs,
    // however tall the fallback font a script or an emoji is drawn with.
    const qreal ascesa = m_metriche.ascent();
    layout->beginLayout();
    int i = 0;
    for (QTextLine linea = layout->createLine(); linea.isValid(); linea = layout->createLine(), ++i) {
        linea.setLineWidth(std::min<qreal>(larghezza, 1e6));
        linea.setPosition(QPointF(0, i * m_altezzaRiga + ascesa - linea.ascent()));
    }
    layout->endLayout();
    return layout;
}

std::vector<qsizetype> Editore::righeDisposte(const QString &paragrafo, qint64 larghezza) const
{
    std::unique_ptr<QTextLayout> layout = disponi(paragrafo, true, larghezza / 64.0);
    std::vector<qsizetype> inizi;
    for (int i = 1; i < layout->lineCount(); ++i)
        inizi.push_back(layout->lineAt(i).textStart());
    // Laid out since it is about to be shown: the same layout draws it.
    m_ultimaDisposta = std::move(layout);
    return inizi;
}

bool Editore::disponiIntorno(qsizetype posizione) const
{
    indice();
    const int prima = verticalScrollBar()->value();
    const qsizetype primaPosizione = inizioRiga(prima);
    m_ultimaDisposta.reset();
    if (!m_modello.disponi(posizione))
        return false;
    const ModelloTesto::Paragrafo par = m_modello.paragrafo(posizione);
    if (m_ultimaDisposta) {
        std::erase_if(m_disposte, [&](const Disposta &d) { return d.inizio == par.inizio && d.aCapo; });
        constexpr std::size_t tenute = 64;
        if (m_disposte.size() >= tenute)
            m_disposte.erase(m_disposte.begin());
        m_disposte.push_back({par.inizio, par.fine, true, std::move(m_ultimaDisposta)});
    }
    // Lines a paragraph before the view gained or lost move nothing in view.
    aggiornaBarra();
    if (par.inizio <= primaPosizione)
        verticalScrollBar()->setValue(rigaDi(primaPosizione));
    return true;
}

bool Editore::disponiRighe(int da, int a) const
{
    bool fatto = false;
    // A paragraph put right changes the lines from its own on: those before stay, and
    // the scan goes on from the line after its start.
    for (int riga = std::max(0, da); riga <= a && riga < righe(); ++riga) {
        const ModelloTesto::Paragrafo &par = paragrafoDellaRiga(inizioRiga(riga));
        if (par.disposto && !m_modello.disposto(par.inizio)) {
            const qsizetype inizio = par.inizio;
            fatto = disponiIntorno(inizio) || fatto;
            riga = rigaDi(inizio);
        }
    }
    return fatto;
}

bool Editore::disponiVisibili() const
{
    bool fatto = false;
    // Laying out the lines in view may bring others into it.
    while (disponiRighe(primaRigaVisibile(), primaRigaVisibile() + righeVisibili()))
        fatto = true;
    return fatto;
}

void Editore::dimenticaDisposizioni() const
{
    m_disposte.clear();
    m_paragrafi.clear();
}

void Editore::spostaDisposizioni(qsizetype posizione, qsizetype tolti, qsizetype messi) const
{
    // Only the layouts of what the change touched go; those after it move with the text.
    m_paragrafi.clear();
    std::erase_if(m_disposte, [&](const Disposta &d) { return d.fine >= posizione && d.inizio <= posizione + tolti; });
    for (Disposta &d : m_disposte)
        if (d.inizio > posizione + tolti) {
            d.inizio += messi - tolti;
            d.fine += messi - tolti;
        }
}

const ModelloTesto::Paragrafo &Editore::paragrafoDellaRiga(qsizetype inizio) const
{
    auto trovato = m_paragrafi.find(inizio);
    if (trovato == m_paragrafi.end()) {
        // Remembered for the lines looked at, so that drawing and hit-testing them again
        // scans nothing. What is known of a place's paragraph depends on the text alone.
        if (m_paragrafi.size() > 4096)
            m_paragrafi.clear();
        trovato = m_paragrafi.emplace(inizio, m_modello.paragrafo(inizio)).first;
    }
    return trovato->second;
}

std::optional<Editore::Disposizione> Editore::disposizione(int riga) const
{
    const qsizetype inizio = inizioRiga(riga);
    ModelloTesto::Paragrafo par = paragrafoDellaRiga(inizio);
    if (!par.disposto || !m_modello.disposto(par.inizio)) {
        // In a paragraph too long to lay out, or wrapped from the advances until it is
        // shown, a line of its own that needs it.
        bool complessa = false;
        m_testo.scorri(inizio, fineRiga(riga), [&](const char16_t *dati, qsizetype n, qsizetype) {
            for (qsizetype i = 0; i < n && !complessa; ++i)
                complessa = (dati[i] >= 0x0300 || dati[i] == 0x00AD) && ModelloTesto::complesso(dati[i]);
            return !complessa;
        });
        if (!complessa)
            return std::nullopt;
        par = ModelloTesto::Paragrafo{inizio, fineRiga(riga), false};
    }
    auto disposta = std::find_if(m_disposte.begin(), m_disposte.end(),
                                 [&](const Disposta &d) {
                                     return d.inizio == par.inizio && d.fine == par.fine && d.aCapo == par.disposto;
                                 });
    if (disposta == m_disposte.end()) {
        constexpr std::size_t tenute = 64; // more than a page of lines, whatever they hold
        if (m_disposte.size() >= tenute)
            m_disposte.erase(m_disposte.begin());
        m_disposte.push_back({par.inizio, par.fine, par.disposto, disponi(m_testo.testo(par.inizio, par.fine), par.disposto, larghezzaUtile())});
        disposta = m_disposte.end() - 1;
    }
    const QTextLayout *layout = disposta->layout.get();
    // The line that starts here, found by its start.
    int da = 0;
    int a = layout->lineCount() - 1;
    const qsizetype cercato = inizio - par.inizio;
    while (da < a) {
        const int meta = (da + a + 1) / 2;
        if (layout->lineAt(meta).textStart() <= cercato)
            da = meta;
        else
            a = meta - 1;
    }
    return Disposizione{layout, da, par.inizio};
}

} // namespace puntilinea
