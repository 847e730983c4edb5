// The editor's mouse: clicks, double and triple clicks, selecting by dragging (and the
// scrolling on that holding it outside the view brings), the middle button, and drag
// and drop in and out.
#include "editore/Editore.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

namespace puntilinea {

// --- Mouse and drag and drop -----------------------------------------------------------

void Editore::mousePressEvent(QMouseEvent *evento)
{
    // A click ends what an input method is composing: it is committed where it was being
    // written, before the cursor moves.
    if (!m_preedit.isEmpty()) {
        QGuiApplication::inputMethod()->commit();
        if (!m_preedit.isEmpty()) {
            const QString composto = std::exchange(m_preedit, QString());
            QInputMethodEvent fine;
            fine.setCommitString(composto);
            inputMethodEvent(&fine);
        }
    }
    const qsizetype posizione = posizioneIn(evento->position());
    const bool conShift = evento->modifiers() & Qt::ShiftModifier;
    // The place of the double click is kept in the text's own coordinates, so that one
    // made before the view scrolled is not taken for one here.
    const bool triplo = m_triplo.isActive()
        && (puntoNelTesto(evento->position()) - m_puntoDoppio).manhattanLength() < QApplication::startDragDistance();
    if (evento->button() == Qt::LeftButton && triplo) {
        // A third click takes the whole paragraph the cursor is in, with its line break,
        // as the desktop's fields do.
        m_triplo.stop();
        const auto [da, paragrafo] = paragrafoIntorno(m_cursore);
        seleziona(da, std::min(lunghezza(), da + paragrafo.size() + 1));
        mettiInSelezioneX11();
    } else if (evento->button() == Qt::LeftButton) {
        if (!conShift && haSelezione() && posizione >= inizioSelezione() && posizione < fineSelezione()) {
            m_forseTrascina = true;
            m_puntoPremuto = evento->position().toPoint();
        } else {
            m_selezionaConMouse = true;
            muovi(posizione, conShift);
        }
    } else if (evento->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        const QString scelto = QGuiApplication::clipboard()->text(QClipboard::Selection);
        muovi(posizione, false);
        if (!scelto.isEmpty())
            scriviDallaPersona(scelto, ModelloTesto::Tipo::Accoglie);
    }
    evento->accept();
}

void Editore::mouseMoveEvent(QMouseEvent *evento)
{
    if (m_forseTrascina) {
        if ((evento->position().toPoint() - m_puntoPremuto).manhattanLength() >= QApplication::startDragDistance()) {
            m_forseTrascina = false;
            iniziaTrascinamento();
        }
        return;
    }
    if (!m_selezionaConMouse || !(evento->buttons() & Qt::LeftButton))
        return;
    // Held past the top or the bottom, the view scrolls on by itself, a line a tick, and
    // the selection with it, until the pointer comes back or the button is let go.
    m_puntoMouse = evento->position();
    const qreal y = m_puntoMouse.y();
    if (y < 0 || y > viewport()->height()) {
        if (!m_autoscorri.isActive())
            m_autoscorri.start(intervalloAutoscorri, this);
    } else {
        m_autoscorri.stop();
    }
    muovi(posizioneIn(m_puntoMouse), true);
}

void Editore::autoscorri()
{
    if (!m_selezionaConMouse) {
        m_autoscorri.stop();
        return;
    }
    verticalScrollBar()->triggerAction(m_puntoMouse.y() < 0 ? QAbstractSlider::SliderSingleStepSub
                                                           : QAbstractSlider::SliderSingleStepAdd);
    muovi(posizioneIn(m_puntoMouse), true);
}

void Editore::mouseReleaseEvent(QMouseEvent *evento)
{
    if (m_forseTrascina) {
        m_forseTrascina = false;
        muovi(posizioneIn(evento->position()), false);
    }
    m_autoscorri.stop();
    if (m_selezionaConMouse) {
        m_selezionaConMouse = false;
        mettiInSelezioneX11();
    }
    evento->accept();
}

void Editore::mouseDoubleClickEvent(QMouseEvent *evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    // The word is the one Qt's own cursor would select from the same place between two
    // characters; an empty line selects nothing.
    const qsizetype posizione = posizioneIn(evento->position());
    const auto [da, paragrafo] = paragrafoIntorno(posizione);
    if (!paragrafo.isEmpty()) {
        QTextDocument documento(paragrafo);
        QTextCursor cursore(&documento);
        cursore.setPosition(static_cast<int>(posizione - da));
        cursore.select(QTextCursor::WordUnderCursor);
        seleziona(da + cursore.anchor(), da + cursore.position());
    } else {
        muovi(posizione, false);
    }
    mettiInSelezioneX11();
    m_selezionaConMouse = false;
    m_triplo.start(QApplication::doubleClickInterval(), this);
    m_puntoDoppio = puntoNelTesto(evento->position());
    evento->accept();
}

void Editore::iniziaTrascinamento()
{
    auto *dati = new QMimeData;
    dati->setText(testoSelezionato());
    auto *trascina = new QDrag(this);
    trascina->setMimeData(dati);
    const qsizetype inizio = inizioSelezione();
    const qsizetype fine = fineSelezione();
    m_spostatoQui = false;
    const Qt::DropAction fatto = trascina->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    // Moved into another program or field: what left goes from here. A move within this
    // editor was done whole by the drop.
    if (fatto == Qt::MoveAction && !m_spostatoQui)
        modifica(inizio, fine, QString(), ModelloTesto::Tipo::Semplice);
}

void Editore::dragEnterEvent(QDragEnterEvent *evento)
{
    if (!evento->mimeData() || !evento->mimeData()->hasText())
        return evento->ignore();
    evento->acceptProposedAction();
    m_posizioneRilascio = posizioneIn(evento->position());
    viewport()->update();
}

void Editore::dragMoveEvent(QDragMoveEvent *evento)
{
    if (!evento->mimeData() || !evento->mimeData()->hasText())
        return evento->ignore();
    m_posizioneRilascio = posizioneIn(evento->position());
    mostraPosizione(m_posizioneRilascio);
    evento->acceptProposedAction();
    viewport()->update();
}

void Editore::dragLeaveEvent(QDragLeaveEvent *)
{
    m_posizioneRilascio = -1;
    viewport()->update();
}

void Editore::dropEvent(QDropEvent *evento)
{
    m_posizioneRilascio = -1;
    viewport()->update();
    if (!evento->mimeData() || !evento->mimeData()->hasText())
        return evento->ignore();
    QString testo = TestoAPezzi::normalizzato(evento->mimeData()->text());
    qsizetype posizione = posizioneIn(evento->position());
    const bool qui = evento->source() == this;
    const qsizetype inizio = inizioSelezione();
    const qsizetype fine = fineSelezione();
    if (qui && posizione >= inizio && posizione <= fine)
        return evento->ignore(); // onto itself: nothing to do
    if (!adattaInserimento(testo))
        return evento->ignore();
    m_rimandaCambiato = true;
    m_cambiatoRimandato = false;
    bool primo = true;
    if (qui && evento->dropAction() == Qt::MoveAction) {
        modifica(inizio, fine, QString(), ModelloTesto::Tipo::Semplice);
        if (posizione > fine)
            posizione -= fine - inizio;
        m_spostatoQui = true;
        primo = false;
    }
    modifica(posizione, posizione, testo, ModelloTesto::Tipo::Semplice, !primo);
    m_rimandaCambiato = false;
    seleziona(posizione, posizione + testo.size());
    if (m_cambiatoRimandato)
        emit cambiato();
    evento->acceptProposedAction();
}

} // namespace puntilinea
