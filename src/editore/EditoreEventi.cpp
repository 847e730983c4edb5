// The editor's input: keys, mouse, drag and drop, input methods, clipboard and menu.
#include "editore/Editore.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

namespace puntilinea {

namespace {

constexpr qsizetype raggioIntorno = 1000;

// Whether a key types its text, by the rule the desktop's own text fields follow: a
// formatting character (ZWNJ, ZWJ, the direction marks, the soft hyphen) always, since
// some layouts type them with Ctrl+Shift; otherwise nothing with Ctrl or Ctrl+Shift, and
// any printable character, private-use one or character beyond U+FFFF. Alt without Ctrl
// (AltGr is no Alt here) picks a menu's mnemonic instead.
bool digitabile(const QKeyEvent *evento)
{
    const QString testo = evento->text();
    if (testo.isEmpty())
        return false;
    const Qt::KeyboardModifiers modi = evento->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if ((modi & Qt::AltModifier) && !(modi & Qt::ControlModifier))
        return false;
    const QChar c = testo.front();
    if (c.category() == QChar::Other_Format)
        return true;
    if (modi == Qt::ControlModifier || modi == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse
        || (c.isHighSurrogate() && testo.size() > 1 && testo.at(1).isLowSurrogate());
}

// A copy of a large selection: the clipboard holds its pieces, and the text is written
// out only when something pastes it, so copying a whole book takes no time.
class DatiDifferiti : public QMimeData {
public:
    explicit DatiDifferiti(TestoAPezzi::Istantanea istantanea)
        : m_istantanea(std::move(istantanea))
    {
    }
    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    bool hasFormat(const QString &formato) const override { return formato == QStringLiteral("text/plain"); }

protected:
    QVariant retrieveData(const QString &formato, QMetaType tipo) const override
    {
        if (!hasFormat(formato))
            return QVariant();
        if (!m_scritto) {
            m_testo = m_istantanea.testo();
            m_scritto = true;
        }
        if (tipo.id() == QMetaType::QByteArray)
            return m_testo.toUtf8();
        return m_testo;
    }

private:
    TestoAPezzi::Istantanea m_istantanea;
    mutable QString m_testo;
    mutable bool m_scritto = false;
};

// Below this, a copy is written out at once, as any text field does.
constexpr qsizetype copiaDifferita = 64 * 1024;

void mettiNegliAppunti(const TestoAPezzi &testo, qsizetype inizio, qsizetype fine, QClipboard::Mode modo)
{
    if (fine - inizio < copiaDifferita)
        QGuiApplication::clipboard()->setText(testo.testo(inizio, fine), modo);
    else
        QGuiApplication::clipboard()->setMimeData(new DatiDifferiti(testo.istantanea(inizio, fine)), modo);
}

} // namespace

// --- Movement ----------------------------------------------------------------------------

qsizetype Editore::successivo(qsizetype posizione) const
{
    if (posizione >= lunghezza())
        return lunghezza();
    if (posizione + 1 < lunghezza() && QChar::isHighSurrogate(m_testo.at(posizione))
        && QChar::isLowSurrogate(m_testo.at(posizione + 1)))
        return posizione + 2;
    return posizione + 1;
}

qsizetype Editore::precedente(qsizetype posizione) const
{
    if (posizione <= 0)
        return 0;
    if (posizione >= 2 && QChar::isLowSurrogate(m_testo.at(posizione - 1))
        && QChar::isHighSurrogate(m_testo.at(posizione - 2)))
        return posizione - 2;
    return posizione - 1;
}

// Clusters and words are found by Qt's own text engine, on the paragraph around the
// position (no more than a window of it: a line of Morse may be a book long), so that
// moving, deleting and selecting stop where the desktop's fields stop. A line break is
// one step of its own, as there.
std::pair<qsizetype, QString> Editore::paragrafoIntorno(qsizetype posizione) const
{
    constexpr qsizetype raggio = 1024;
    const qsizetype da = std::max<qsizetype>(0, posizione - raggio);
    const qsizetype a = std::min(lunghezza(), posizione + raggio);
    QString vicino = m_testo.testo(da, a);
    const qsizetype qui = posizione - da;
    const qsizetype capo = qui > 0 ? vicino.lastIndexOf(u'\n', qui - 1) + 1 : 0;
    qsizetype fine = vicino.indexOf(u'\n', qui);
    if (fine < 0)
        fine = vicino.size();
    return {da + capo, vicino.mid(capo, fine - capo)};
}

qsizetype Editore::passo(qsizetype posizione, bool avanti, QTextLayout::CursorMode modo) const
{
    if (avanti && (posizione >= lunghezza() || m_testo.at(posizione) == u'\n'))
        return std::min(posizione + 1, lunghezza());
    if (!avanti && (posizione <= 0 || m_testo.at(posizione - 1) == u'\n'))
        return std::max<qsizetype>(posizione - 1, 0);
    const auto [da, paragrafo] = paragrafoIntorno(posizione);
    QTextLayout disposizione(paragrafo);
    const int qui = static_cast<int>(posizione - da);
    return da + (avanti ? disposizione.nextCursorPosition(qui, modo) : disposizione.previousCursorPosition(qui, modo));
}

bool Editore::destraASinistra(qsizetype posizione) const
{
    return paragrafoIntorno(posizione).second.isRightToLeft();
}

qsizetype Editore::grafemaDopo(qsizetype posizione) const
{
    return passo(posizione, true, QTextLayout::SkipCharacters);
}

qsizetype Editore::grafemaPrima(qsizetype posizione) const
{
    return passo(posizione, false, QTextLayout::SkipCharacters);
}

qsizetype Editore::parolaDopo(qsizetype posizione) const
{
    return passo(posizione, true, QTextLayout::SkipWords);
}

qsizetype Editore::parolaPrima(qsizetype posizione) const
{
    return passo(posizione, false, QTextLayout::SkipWords);
}

qsizetype Editore::inizioGrafema(qsizetype posizione) const
{
    if (posizione <= 0 || posizione >= lunghezza() || m_testo.at(posizione - 1) == u'\n')
        return posizione;
    const auto [da, paragrafo] = paragrafoIntorno(posizione);
    QTextLayout disposizione(paragrafo);
    const int qui = static_cast<int>(posizione - da);
    return disposizione.isValidCursorPosition(qui) ? posizione : da + disposizione.previousCursorPosition(qui);
}

qsizetype Editore::suRighe(qsizetype posizione, int quante, bool estendi)
{
    // Up on the first line and Down on the last go nowhere, selection and all, as in the
    // desktop's fields (-1 says so); with Shift they reach the start or the end.
    const int riga = rigaDi(posizione);
    const int arrivo = std::clamp(riga + quante, 0, righe() - 1);
    if (arrivo == riga)
        return estendi ? (quante < 0 ? 0 : lunghezza()) : -1;
    if (m_xVoluta < 0)
        m_xVoluta = xPerRighe(posizione);
    const qreal y = margine() + (arrivo - primaRigaVisibile() + 0.5) * m_altezzaRiga;
    return posizioneIn(QPointF(margine() + m_xVoluta, y));
}

void Editore::cancellaVerso(qsizetype posizione, ModelloTesto::Tipo tipo)
{
    if (haSelezione())
        elimina();
    else
        modifica(std::min(posizione, m_cursore), std::max(posizione, m_cursore), QString(), tipo);
}

// --- Keys --------------------------------------------------------------------------------

bool Editore::tasto(QKeyEvent *evento)
{
    using T = QKeySequence;
    const auto e = [evento](T::StandardKey tasto) { return evento->matches(tasto); };
    const Qt::KeyboardModifiers modi = evento->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);

    if (e(T::Undo)) {
        annulla();
    } else if (e(T::Redo) || (evento->key() == Qt::Key_Y && modi == Qt::ControlModifier)
               || (evento->key() == Qt::Key_Z && modi == (Qt::ControlModifier | Qt::ShiftModifier))) {
        ripeti();
    } else if (e(T::Copy)) {
        copia();
    } else if (e(T::Cut)) {
        taglia();
    } else if (e(T::Paste)) {
        incolla();
    } else if (e(T::SelectAll)) {
        selezionaTutto();
    } else if (e(T::InsertParagraphSeparator) || e(T::InsertLineSeparator)) {
        // Shift+Enter too makes a plain line break: the text has no other kind.
        scriviDallaPersona(QStringLiteral("\n"), ModelloTesto::Tipo::Semplice);
    } else if (evento->key() == Qt::Key_Backspace && !(modi & ~Qt::ShiftModifier)) {
        cancellaVerso(precedente(m_cursore), ModelloTesto::Tipo::Cancellazione);
    } else if (e(T::Delete)) {
        cancellaVerso(grafemaDopo(m_cursore), ModelloTesto::Tipo::Cancellazione);
    } else if (e(T::DeleteStartOfWord)) {
        cancellaVerso(parolaPrima(m_cursore), ModelloTesto::Tipo::Semplice);
    } else if (e(T::DeleteEndOfWord)) {
        cancellaVerso(parolaDopo(m_cursore), ModelloTesto::Tipo::Semplice);
    } else {
        struct Movimento {
            T::StandardKey muovi;
            T::StandardKey seleziona;
            int verso;
        };
        enum { Carattere, Parola, Riga, Pagina, CapoRiga, FineRiga, CapoTesto, FineTesto };
        static constexpr Movimento movimenti[][2] = {
            {{T::MoveToNextChar, T::SelectNextChar, Carattere}, {T::MoveToPreviousChar, T::SelectPreviousChar, Carattere}},
            {{T::MoveToNextWord, T::SelectNextWord, Parola}, {T::MoveToPreviousWord, T::SelectPreviousWord, Parola}},
            {{T::MoveToNextLine, T::SelectNextLine, Riga}, {T::MoveToPreviousLine, T::SelectPreviousLine, Riga}},
            {{T::MoveToNextPage, T::SelectNextPage, Pagina}, {T::MoveToPreviousPage, T::SelectPreviousPage, Pagina}},
            {{T::MoveToEndOfLine, T::SelectEndOfLine, FineRiga}, {T::MoveToStartOfLine, T::SelectStartOfLine, CapoRiga}},
            {{T::MoveToEndOfDocument, T::SelectEndOfDocument, FineTesto},
             {T::MoveToStartOfDocument, T::SelectStartOfDocument, CapoTesto}},
        };
        for (const auto &coppia : movimenti)
            for (int avanti = 0; avanti < 2; ++avanti) {
                const Movimento &movimento = coppia[avanti];
                const bool estendi = e(movimento.seleziona);
                if (!estendi && !e(movimento.muovi))
                    continue;
                int verso = avanti == 0 ? 1 : -1;
                // Right and Left go with the paragraph's own direction: in a right-to-left
                // one, Right goes back through the text, as in the desktop's fields.
                if ((movimento.verso == Carattere || movimento.verso == Parola) && destraASinistra(m_cursore))
                    verso = -verso;
                qsizetype arrivo = m_cursore;
                bool tieniX = false;
                switch (movimento.verso) {
                case Carattere:
                    // An arrow without Shift leaves a selection at its edge.
                    if (haSelezione() && !estendi)
                        arrivo = verso > 0 ? fineSelezione() : inizioSelezione();
                    else
                        arrivo = verso > 0 ? grafemaDopo(m_cursore) : grafemaPrima(m_cursore);
                    break;
                case Parola:
                    arrivo = verso > 0 ? parolaDopo(m_cursore) : parolaPrima(m_cursore);
                    break;
                case Riga:
                case Pagina: {
                    int passo = 1;
                    if (movimento.verso == Pagina) {
                        // The view turns a page as far as it can, and the cursor keeps its
                        // place on the screen; with nowhere to turn, it goes to the first
                        // or the last line.
                        QScrollBar *barra = verticalScrollBar();
                        const int prima = barra->value();
                        barra->setValue(prima + verso * righeVisibili());
                        passo = std::abs(barra->value() - prima);
                        if (passo == 0)
                            passo = righe();
                    }
                    // A page key with no line left that way stays, Shift or not.
                    arrivo = suRighe(m_cursore, verso * passo, estendi && movimento.verso == Riga);
                    if (arrivo < 0)
                        return true;
                    tieniX = true;
                    break;
                }
                case CapoRiga:
                    arrivo = inizioRiga(rigaDi(m_cursore));
                    break;
                case FineRiga:
                    arrivo = fineVisibile(rigaDi(m_cursore));
                    break;
                case CapoTesto:
                    arrivo = 0;
                    break;
                case FineTesto:
                    arrivo = lunghezza();
                    break;
                }
                muovi(arrivo, estendi, tieniX);
                if (estendi)
                    mettiInSelezioneX11();
                return true;
            }
        if (!digitabile(evento))
            return false;
        scriviDallaPersona(evento->text(), ModelloTesto::Tipo::Battitura);
    }
    return true;
}

void Editore::keyPressEvent(QKeyEvent *evento)
{
    if (tasto(evento))
        evento->accept();
    else
        evento->ignore();
}

bool Editore::event(QEvent *evento)
{
    if (evento->type() == QEvent::ShortcutOverride) {
        // Keys that edit or move here win over the window's shortcuts, as in any text field.
        auto *tasto = static_cast<QKeyEvent *>(evento);
        using T = QKeySequence;
        for (T::StandardKey nostro : {T::Copy, T::Cut, T::Paste, T::Undo, T::Redo, T::SelectAll, T::Delete,
                                      T::DeleteStartOfWord, T::DeleteEndOfWord, T::MoveToNextWord,
                                      T::MoveToPreviousWord, T::MoveToStartOfDocument, T::MoveToEndOfDocument,
                                      T::SelectStartOfDocument, T::SelectEndOfDocument, T::SelectNextWord,
                                      T::SelectPreviousWord})
            if (tasto->matches(nostro)) {
                tasto->accept();
                return true;
            }
        const Qt::KeyboardModifiers modi = tasto->modifiers();
        if (digitabile(tasto) || tasto->key() == Qt::Key_Backspace || (tasto->key() == Qt::Key_Y && modi == Qt::ControlModifier)) {
            tasto->accept();
            return true;
        }
    } else if (evento->type() == QEvent::KeyPress && !m_tabCambiaFuoco) {
        auto *tasto = static_cast<QKeyEvent *>(evento);
        if (tasto->key() == Qt::Key_Tab && !(tasto->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            scriviDallaPersona(QStringLiteral("\t"), ModelloTesto::Tipo::Battitura);
            tasto->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(evento);
}

// --- Clipboard and menu ----------------------------------------------------------------

void Editore::copia() const
{
    if (haSelezione())
        mettiNegliAppunti(m_testo, inizioSelezione(), fineSelezione(), QClipboard::Clipboard);
}

void Editore::taglia()
{
    copia();
    elimina();
}

void Editore::incolla()
{
    inserisciDati(QGuiApplication::clipboard()->mimeData());
}

void Editore::elimina()
{
    if (haSelezione())
        modifica(inizioSelezione(), fineSelezione(), QString(), ModelloTesto::Tipo::Semplice);
}

void Editore::inserisciDati(const QMimeData *dati)
{
    if (dati && dati->hasText())
        scriviDallaPersona(dati->text(), ModelloTesto::Tipo::Accoglie);
}

void Editore::mettiInSelezioneX11() const
{
    QClipboard *appunti = QGuiApplication::clipboard();
    if (appunti->supportsSelection() && haSelezione())
        mettiNegliAppunti(m_testo, inizioSelezione(), fineSelezione(), QClipboard::Selection);
}

QMenu *Editore::creaMenuContestuale(QWidget *genitore)
{
    auto *menu = new QMenu(genitore);
    const auto voce = [&](const QString &nome, QKeySequence::StandardKey tasto, bool attiva, auto comando) {
        const QString scorciatoia = QKeySequence(tasto).toString(QKeySequence::NativeText);
        QAction *azione = menu->addAction(scorciatoia.isEmpty() ? nome : nome + u'\t' + scorciatoia);
        azione->setEnabled(attiva);
        connect(azione, &QAction::triggered, this, comando);
    };
    const QMimeData *appunti = QGuiApplication::clipboard()->mimeData();
    voce(tr("&Annulla"), QKeySequence::Undo, puoAnnullare(), [this] { annulla(); });
    voce(tr("&Ripeti"), QKeySequence::Redo, puoRipetere(), [this] { ripeti(); });
    menu->addSeparator();
    voce(tr("&Taglia"), QKeySequence::Cut, haSelezione(), [this] { taglia(); });
    voce(tr("&Copia"), QKeySequence::Copy, haSelezione(), [this] { copia(); });
    voce(tr("&Incolla"), QKeySequence::Paste, appunti && appunti->hasText(), [this] { incolla(); });
    voce(tr("&Elimina"), QKeySequence::UnknownKey, haSelezione(), [this] { elimina(); });
    menu->addSeparator();
    voce(tr("&Seleziona tutto"), QKeySequence::SelectAll, lunghezza() > 0, [this] { selezionaTutto(); });
    return menu;
}

void Editore::contextMenuEvent(QContextMenuEvent *evento)
{
    QMenu *menu = creaMenuContestuale(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(evento->globalPos());
}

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

// --- Input methods and focus -------------------------------------------------------------

std::pair<qsizetype, qsizetype> Editore::intorno() const
{
    const qsizetype da = std::max<qsizetype>(0, m_cursore - raggioIntorno);
    const qsizetype a = std::min(lunghezza(), m_cursore + raggioIntorno);
    const QString vicino = m_testo.testo(da, a);
    const qsizetype qui = m_cursore - da;
    const qsizetype capo = qui > 0 ? vicino.lastIndexOf(u'\n', qui - 1) : -1;
    const qsizetype fine = vicino.indexOf(u'\n', qui);
    return {da + capo + 1, fine < 0 ? a : da + fine};
}

void Editore::inputMethodEvent(QInputMethodEvent *evento)
{
    QString definitivo = TestoAPezzi::normalizzato(evento->commitString());
    qsizetype inizio = inizioSelezione();
    qsizetype fine = fineSelezione();
    if (evento->replacementLength() > 0 || evento->replacementStart() != 0) {
        inizio = std::clamp<qsizetype>(m_cursore + evento->replacementStart(), 0, lunghezza());
        fine = std::clamp<qsizetype>(inizio + evento->replacementLength(), inizio, lunghezza());
    }
    if (!definitivo.isEmpty() || fine > inizio) {
        if (definitivo.isEmpty() || adattaInserimento(definitivo))
            modifica(inizio, fine, definitivo, ModelloTesto::Tipo::Accoglie);
    }
    m_preedit = evento->preeditString();
    viewport()->update();
    evento->accept();
}

QVariant Editore::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const QPoint scosta = viewport()->pos();
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle: {
        QRect r = rettangoloCarattere(m_cursore);
        r.setWidth(1);
        return r.translated(scosta);
    }
    case Qt::ImAnchorRectangle: {
        QRect r = rettangoloCarattere(m_ancora);
        r.setWidth(1);
        return r.translated(scosta);
    }
    case Qt::ImFont:
        return font();
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhMultiLine);
    case Qt::ImReadOnly:
        return false;
    case Qt::ImMaximumTextLength:
        return QVariant();
    case Qt::ImCurrentSelection:
        return testoSelezionato();
    default:
        break;
    }
    const auto [da, a] = intorno();
    switch (query) {
    case Qt::ImCursorPosition:
        return static_cast<int>(m_cursore - da);
    case Qt::ImAnchorPosition:
        return static_cast<int>(std::clamp(m_ancora, da, a) - da);
    case Qt::ImSurroundingText:
        return m_testo.testo(da, a);
    case Qt::ImTextBeforeCursor:
        return m_testo.testo(da, m_cursore);
    case Qt::ImTextAfterCursor:
        return m_testo.testo(m_cursore, a);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void Editore::focusInEvent(QFocusEvent *evento)
{
    QAbstractScrollArea::focusInEvent(evento);
    riavviaLampeggio();
    viewport()->update();
}

void Editore::focusOutEvent(QFocusEvent *evento)
{
    QAbstractScrollArea::focusOutEvent(evento);
    m_lampeggio.stop();
    viewport()->update();
}

} // namespace puntilinea
