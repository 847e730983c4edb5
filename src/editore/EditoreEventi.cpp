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

namespace puntilinea {

namespace {

// What a double click selects and Ctrl+arrows skip: a run of letters and digits, a run
// of other signs (a Morse letter is one), or a run of spaces.
enum class Classe { Spazio, Parola, Segno };

Classe classe(char16_t c)
{
    if (c == u'\n' || QChar::isSpace(c))
        return Classe::Spazio;
    if (QChar::isLetterOrNumber(c) || c == u'_' || QChar::isMark(c))
        return Classe::Parola;
    return Classe::Segno;
}

constexpr qsizetype raggioIntorno = 1000;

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

qsizetype Editore::parolaDopo(qsizetype posizione) const
{
    const qsizetype fine = lunghezza();
    if (posizione < fine && classe(m_testo.at(posizione)) != Classe::Spazio) {
        const Classe questa = classe(m_testo.at(posizione));
        while (posizione < fine && classe(m_testo.at(posizione)) == questa)
            ++posizione;
    }
    while (posizione < fine && classe(m_testo.at(posizione)) == Classe::Spazio)
        ++posizione;
    return posizione;
}

qsizetype Editore::parolaPrima(qsizetype posizione) const
{
    while (posizione > 0 && classe(m_testo.at(posizione - 1)) == Classe::Spazio)
        --posizione;
    if (posizione > 0) {
        const Classe questa = classe(m_testo.at(posizione - 1));
        while (posizione > 0 && classe(m_testo.at(posizione - 1)) == questa)
            --posizione;
    }
    return posizione;
}

qsizetype Editore::suRighe(qsizetype posizione, int quante)
{
    const int riga = rigaDi(posizione);
    const int arrivo = std::clamp(riga + quante, 0, righe() - 1);
    if (m_xVoluta < 0)
        m_xVoluta = xIn(riga, posizione);
    if (arrivo == riga)
        return quante < 0 ? 0 : lunghezza();
    const qreal y = margine() + (arrivo - primaRigaVisibile() + 0.5) * m_altezzaRiga;
    return posizioneIn(QPointF(margine() + m_xVoluta, y));
}

void Editore::cancellaVerso(qsizetype posizione)
{
    if (haSelezione())
        elimina();
    else
        modifica(std::min(posizione, m_cursore), std::max(posizione, m_cursore), QString(), false);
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
        scriviDallaPersona(QStringLiteral("\n"), true);
    } else if (evento->key() == Qt::Key_Backspace && !(modi & ~Qt::ShiftModifier)) {
        cancellaVerso(precedente(m_cursore));
    } else if (e(T::Delete)) {
        cancellaVerso(successivo(m_cursore));
    } else if (e(T::DeleteStartOfWord)) {
        cancellaVerso(parolaPrima(m_cursore));
    } else if (e(T::DeleteEndOfWord)) {
        cancellaVerso(parolaDopo(m_cursore));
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
                const int verso = avanti == 0 ? 1 : -1;
                qsizetype arrivo = m_cursore;
                bool tieniX = false;
                switch (movimento.verso) {
                case Carattere:
                    // An arrow without Shift leaves a selection at its edge.
                    if (haSelezione() && !estendi)
                        arrivo = verso > 0 ? fineSelezione() : inizioSelezione();
                    else
                        arrivo = verso > 0 ? successivo(m_cursore) : precedente(m_cursore);
                    break;
                case Parola:
                    arrivo = verso > 0 ? parolaDopo(m_cursore) : parolaPrima(m_cursore);
                    break;
                case Riga:
                case Pagina: {
                    const int passo = movimento.verso == Riga ? 1 : righeVisibili();
                    arrivo = suRighe(m_cursore, verso * passo);
                    tieniX = true;
                    if (movimento.verso == Pagina)
                        verticalScrollBar()->setValue(verticalScrollBar()->value() + verso * passo);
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
        const QString testo = evento->text();
        if (testo.isEmpty() || !testo.front().isPrint() || (modi & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        scriviDallaPersona(testo, true);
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
        // A character typed with Alt is a menu's mnemonic, not text (AltGr, which types
        // characters, is no Alt here).
        if ((!tasto->text().isEmpty() && tasto->text().front().isPrint() && !(modi & (Qt::ControlModifier | Qt::AltModifier)))
            || tasto->key() == Qt::Key_Backspace || (tasto->key() == Qt::Key_Y && modi == Qt::ControlModifier)) {
            tasto->accept();
            return true;
        }
    } else if (evento->type() == QEvent::KeyPress && !m_tabCambiaFuoco) {
        auto *tasto = static_cast<QKeyEvent *>(evento);
        if (tasto->key() == Qt::Key_Tab && !(tasto->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            scriviDallaPersona(QStringLiteral("\t"), true);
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
        modifica(inizioSelezione(), fineSelezione(), QString(), false);
}

void Editore::inserisciDati(const QMimeData *dati)
{
    if (dati && dati->hasText())
        scriviDallaPersona(dati->text(), false);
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
    voce(QStringLiteral("&Annulla"), QKeySequence::Undo, puoAnnullare(), [this] { annulla(); });
    voce(QStringLiteral("&Ripeti"), QKeySequence::Redo, puoRipetere(), [this] { ripeti(); });
    menu->addSeparator();
    voce(QStringLiteral("&Taglia"), QKeySequence::Cut, haSelezione(), [this] { taglia(); });
    voce(QStringLiteral("&Copia"), QKeySequence::Copy, haSelezione(), [this] { copia(); });
    voce(QStringLiteral("&Incolla"), QKeySequence::Paste, appunti && appunti->hasText(), [this] { incolla(); });
    voce(QStringLiteral("&Elimina"), QKeySequence::UnknownKey, haSelezione(), [this] { elimina(); });
    menu->addSeparator();
    voce(QStringLiteral("&Seleziona tutto"), QKeySequence::SelectAll, lunghezza() > 0, [this] { selezionaTutto(); });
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
    const qsizetype posizione = posizioneIn(evento->position());
    const bool conShift = evento->modifiers() & Qt::ShiftModifier;
    if (evento->button() == Qt::LeftButton) {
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
            scriviDallaPersona(scelto, false);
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
    // Dragging past the top or the bottom scrolls on, a line at a time.
    const qreal y = evento->position().y();
    if (y < 0)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (y > viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    muovi(posizioneIn(evento->position()), true);
}

void Editore::mouseReleaseEvent(QMouseEvent *evento)
{
    if (m_forseTrascina) {
        m_forseTrascina = false;
        muovi(posizioneIn(evento->position()), false);
    }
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
    const qsizetype posizione = posizioneIn(evento->position());
    qsizetype inizio = posizione;
    qsizetype fine = posizione;
    if (posizione < lunghezza()) {
        const Classe questa = classe(m_testo.at(posizione));
        while (inizio > 0 && classe(m_testo.at(inizio - 1)) == questa)
            --inizio;
        while (fine < lunghezza() && classe(m_testo.at(fine)) == questa)
            ++fine;
    }
    seleziona(inizio, fine);
    mettiInSelezioneX11();
    m_selezionaConMouse = false;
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
        modifica(inizio, fine, QString(), false);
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
    QString testo = evento->mimeData()->text();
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
        modifica(inizio, fine, QString(), false);
        if (posizione > fine)
            posizione -= fine - inizio;
        m_spostatoQui = true;
        primo = false;
    }
    modifica(posizione, posizione, testo, false, !primo);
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
    QString definitivo = evento->commitString();
    qsizetype inizio = inizioSelezione();
    qsizetype fine = fineSelezione();
    if (evento->replacementLength() > 0 || evento->replacementStart() != 0) {
        inizio = std::clamp<qsizetype>(m_cursore + evento->replacementStart(), 0, lunghezza());
        fine = std::clamp<qsizetype>(inizio + evento->replacementLength(), inizio, lunghezza());
    }
    if (!definitivo.isEmpty() || fine > inizio) {
        if (definitivo.isEmpty() || adattaInserimento(definitivo))
            modifica(inizio, fine, definitivo, definitivo.size() <= 2 && inizio == fine);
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
