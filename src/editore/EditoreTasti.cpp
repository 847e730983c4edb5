// The editor's keys: moving by clusters, words, lines and pages, what each key does,
// and which keys win over the window's shortcuts.
#include "editore/Editore.h"

#include <QKeyEvent>
#include <QScrollBar>

namespace puntilinea {

namespace {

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
    qsizetype da = std::max<qsizetype>(0, posizione - raggio);
    qsizetype a = std::min(lunghezza(), posizione + raggio);
    // Never half a character beyond U+FFFF at either edge, which would read as a
    // character of its own.
    if (da > 0 && successivo(da - 1) > da)
        --da;
    if (a < lunghezza() && successivo(a - 1) > a)
        ++a;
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
    // The first character with a strong direction decides, as in the desktop's fields,
    // where half of a character beyond U+FFFF left alone counts as one written left to
    // right (as the Unicode tables class it), not as nothing.
    const QString paragrafo = paragrafoIntorno(posizione).second;
    for (qsizetype i = 0; i < paragrafo.size(); ++i) {
        char32_t c = paragrafo[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < paragrafo.size() && paragrafo[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(paragrafo[i], paragrafo[i + 1]);
            ++i;
        }
        switch (QChar::direction(c)) {
        case QChar::DirL:
            return false;
        case QChar::DirR:
        case QChar::DirAL:
            return true;
        default:
            break;
        }
    }
    return false;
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
    // Every line on the way counts, as laid out.
    int riga = 0;
    int arrivo = 0;
    do {
        riga = rigaDi(posizione);
        arrivo = std::clamp(riga + quante, 0, righe() - 1);
    } while (disponiRighe(std::min(riga, arrivo), std::max(riga, arrivo)));
    if (arrivo == riga) {
        if (!estendi)
            return -1;
        // Reaching the start or the end there is a move like Ctrl+Home or Ctrl+End: the
        // x aimed at afterwards is the one of where the cursor lands.
        m_xVoluta = -1;
        return quante < 0 ? 0 : lunghezza();
    }
    if (m_xVoluta < 0)
        m_xVoluta = xPerRighe(posizione);
    const qreal y = margine() + (arrivo - primaRigaVisibile() + 0.5) * m_altezzaRiga;
    return posizioneIn(QPointF(margine() + m_xVoluta, y));
}

int Editore::righeDiPagina(int verso) const
{
    // The page turned to is counted in its laid-out lines.
    QScrollBar *barra = verticalScrollBar();
    while (disponiRighe(barra->value() - righeVisibili(), barra->value() + 2 * righeVisibili())) {
    }
    const int prima = barra->value();
    const int dopo = std::clamp(prima + verso * righeVisibili(), barra->minimum(), barra->maximum());
    // With nowhere to turn, no more lines are left than are in view.
    const int passo = dopo != prima ? std::abs(dopo - prima) : righe();
    return std::min(passo, righeVisibili() + 1);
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
    // Keys move through the cursor's lines as drawn: its paragraph laid out, if it was not.
    disponiIntorno(m_cursore);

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
        // Even with nothing after it to delete, Delete measures anew the x that Up and
        // Down aim at, as in the desktop's fields; Backspace with nothing before it does not.
        m_xVoluta = -1;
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
                        passo = righeDiPagina(verso);
                        QScrollBar *barra = verticalScrollBar();
                        barra->setValue(barra->value() + verso * righeVisibili());
                    }
                    if (movimento.verso == Riga) {
                        arrivo = suRighe(m_cursore, verso, estendi);
                    } else {
                        // Line by line, as the desktop's fields turn a page: a step that
                        // lands where a wrapped line ends stands at the next line's start,
                        // and the next step from there goes over the same line again.
                        arrivo = -1;
                        for (int i = 0; i < passo; ++i) {
                            const qsizetype dopo = suRighe(arrivo < 0 ? m_cursore : arrivo, verso, false);
                            if (dopo < 0)
                                break;
                            arrivo = dopo;
                        }
                    }
                    // A page key with no line left that way stays, Shift or not.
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

} // namespace puntilinea
