// The editor's text, its edits and undo history, the wrap index and the drawing.
#include "editore/Editore.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace puntilinea {

void installaAccessibilitaEditore(); // EditoreAccessibile.cpp

// Runs installaAccessibilitaEditore before anything else. It then hooks the editor into the
// model's two change callbacks and computes the metrics last.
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
    // This runs before the model alters the text, so the removed span can still be read. The text
    // is copied only when accessibility is active and something is removed, so ordinary edits pay
    // nothing.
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
    // The length is compared first, so uguale only runs on equal sizes. Setting the very same text
    // returns here and emits no signals.
    if (testo.size() == m_testo.lunghezza() && m_testo.uguale(0, testo))
        return;
    // The old text is read before the model is replaced, and only if accessibility needs it for
    // the update event.
    const QString vecchio = QAccessible::isActive() ? m_testo.tutto() : QString();
    const qsizetype lunghezzaVecchia = m_testo.lunghezza();
    m_modello.imposta(testo);
    // Replacing the whole text resets cursor, anchor, wanted column, highlight, index and scroll
    // to the start. Old positions would mean nothing in the new text.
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
    // The change is reported as one replacement of everything. For example, a 5-character text
    // replaced by 3 characters emits modificato(0, 5, 3).
    emit modificato(0, lunghezzaVecchia, testo.size());
    emit cambiato();
    emit cursoreCambiato();
}

// --- Edits and undo --------------------------------------------------------------------

void Editore::dopoIlCambio(qsizetype posizione, qsizetype togliere, qsizetype messi)
{
    spostaDisposizioni(posizione, togliere, messi);
    // The scroll bar is updated only while the model's index is valid.
    if (m_modello.indiceValido())
        aggiornaBarra();
    // Positions after the change move with the text; inside what was removed, to its start.
    const auto sposta = [&](qsizetype &p) {
        // For example, with posizione 10, togliere 4 and messi 2: p 20 becomes 18, p 12 falls to
        // 10, and p 10 stays 10.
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
    // Cleared after each change, so the removed text is not kept past the event it was captured
    // for.
    m_toltoPerAccessibilita.clear();
    viewport()->update();
    emit modificato(posizione, togliere, messi);
}

// Replaces a span without recording history. Unlike modifica, it leaves cursor and anchor where
// they were, shifted past the change, instead of moving them to the end of the new text.
void Editore::cambiaTesto(qsizetype inizio, qsizetype fine, const QString &grezzo)
{
    const QString testo = TestoAPezzi::normalizzato(grezzo);
    inizio = std::clamp<qsizetype>(inizio, 0, lunghezza());
    fine = std::clamp<qsizetype>(fine, inizio, lunghezza());
    if (fine - inizio == testo.size() && m_testo.uguale(inizio, testo))
        return;
    seguiLarghezza();
    // The scroll value is saved before the change and restored after it, so the view does not move
    // under the user.
    const int scorrimento = verticalScrollBar()->value();
    m_modello.cambiaSenzaStoria(inizio, fine, testo);
    const auto sposta = [&](qsizetype &p) {
        // Here the boundary is fine. A cursor exactly at the end of the replaced span moves with
        // the text after it, and one strictly inside falls to inizio.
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
    // The model may refuse the edit. When it does, nothing here changes and false is returned.
    if (!m_modello.modifica(inizio, fine, nuovo, tipo, m_cursore, m_ancora, conIlPrecedente))
        return false;
    // The selection collapses to the end of what was inserted. For example, inserting "abc" at 3
    // leaves cursor and anchor at 6.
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
    // Empty text with no selection is a no-op. Empty text with a selection deletes the selection.
    if (testo.isEmpty() && !haSelezione())
        return;
    // adattaInserimento may rewrite the text or refuse it. The base version accepts it unchanged.
    if (!adattaInserimento(testo))
        return;
    modifica(inizioSelezione(), fineSelezione(), testo, tipo);
}

void Editore::segnalaCambiato()
{
    // While m_rimandaCambiato is set, cambiato is only noted in m_cambiatoRimandato rather than
    // emitted.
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
    // The model gives back the cursor and anchor to restore. When there is nothing to undo,
    // nothing happens.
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
    // This emits cambiato directly rather than through segnalaCambiato, so undo and redo are never
    // deferred.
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
    // This is computed before the fields are overwritten. For example, with cursor 5 and anchor 2,
    // muovi(5, false) still counts as a change, because it collapses the selection.
    const bool cambia = posizione != m_cursore || (!estendi && m_ancora != posizione);
    m_cursore = posizione;
    if (!estendi)
        m_ancora = posizione;
    // The wanted column is kept only when tieniX is true. Any other move forgets it.
    if (!tieniX)
        m_xVoluta = -1;
    mostraPosizione(m_cursore);
    riavviaLampeggio();
    // The viewport is always repainted, but listeners hear of the move only when cursor or anchor
    // actually changed.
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
    // The input method is told of the new cursor whether or not accessibility is active.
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
    // An unchanged highlight causes no repaint. Edits keep the highlight in step through
    // dopoIlCambio.
    if (inizio == m_evidenzaInizio && fine == m_evidenzaFine)
        return;
    m_evidenzaInizio = inizio;
    m_evidenzaFine = fine;
    viewport()->update();
}

void Editore::mostraPosizione(qsizetype posizione)
{
    disponiIntorno(posizione);
    const int visibili = righeVisibili();
    // The lines the view is to show are laid out before it turns to them, so that the
    // place lands where it would with every line laid out: at the top going up, at the
    // bottom going down.
    do {
        int riga = rigaDi(posizione);
        const int prima = primaRigaVisibile();
        if (riga < prima) {
            // Laying out lines can change which row the position falls on, so the row is read
            // again for as long as disponiRighe reports work done.
            while (disponiRighe(riga, riga + visibili - 1))
                riga = rigaDi(posizione);
            verticalScrollBar()->setValue(riga);
        } else if (riga >= prima + visibili) {
            while (disponiRighe(riga - visibili + 1, riga))
                riga = rigaDi(posizione);
            // For example, with 20 visible rows and the position on row 50, the scroll value
            // becomes 31, showing rows 31 to 50.
            verticalScrollBar()->setValue(riga - visibili + 1);
        }
    } while (disponiVisibili());
}

} // namespace puntilinea
