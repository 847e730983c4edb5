// The editor's clipboard, context menu, input methods and focus.
#include "editore/Editore.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>

namespace puntilinea {

namespace {

// Input methods are shown at most this many UTF-16 units on each side of the cursor, and intorno
// cuts that down further to the cursor's paragraph.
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
    // The whole text is built from the snapshot only on the first request and then kept, so later
    // pastes reuse it. Asked for as QByteArray it is given in UTF-8; any other type gets the
    // QString, and any format but plain text gets an empty QVariant.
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

// A selection of 65535 units goes onto the clipboard as text at once; one of 65536 or more goes as
// a snapshot written out on paste. The clipboard takes ownership of the QMimeData passed to
// setMimeData.
void mettiNegliAppunti(const TestoAPezzi &testo, qsizetype inizio, qsizetype fine, QClipboard::Mode modo)
{
    if (fine - inizio < copiaDifferita)
        QGuiApplication::clipboard()->setText(testo.testo(inizio, fine), modo);
    else
        QGuiApplication::clipboard()->setMimeData(new DatiDifferiti(testo.istantanea(inizio, fine)), modo);
}

} // namespace

// --- Clipboard and menu ----------------------------------------------------------------

void Editore::copia() const
{
    if (haSelezione())
        mettiNegliAppunti(m_testo, inizioSelezione(), fineSelezione(), QClipboard::Clipboard);
}

void Editore::taglia()
{
    // Copied before deleting, since elimina takes away the selection it reads; with no selection
    // both do nothing.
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
    // Null data or data with no text is ignored. Pasted text goes through scriviDallaPersona as an
    // Accoglie edit, the same kind a middle-button paste makes.
    if (dati && dati->hasText())
        scriviDallaPersona(dati->text(), ModelloTesto::Tipo::Accoglie);
}

void Editore::mettiInSelezioneX11() const
{
    QClipboard *appunti = QGuiApplication::clipboard();
    // Only platforms with a selection clipboard, such as X11, take this, and only when something
    // is selected.
    if (appunti->supportsSelection() && haSelezione())
        mettiNegliAppunti(m_testo, inizioSelezione(), fineSelezione(), QClipboard::Selection);
}

QMenu *Editore::creaMenuContestuale(QWidget *genitore)
{
    auto *menu = new QMenu(genitore);
    // Each entry's label is its name, then a tab and the platform's shortcut text. UnknownKey
    // gives an empty shortcut, so Elimina shows its name alone.
    const auto voce = [&](const QString &nome, QKeySequence::StandardKey tasto, bool attiva, auto comando) {
        const QString scorciatoia = QKeySequence(tasto).toString(QKeySequence::NativeText);
        QAction *azione = menu->addAction(scorciatoia.isEmpty() ? nome : nome + u'\t' + scorciatoia);
        azione->setEnabled(attiva);
        connect(azione, &QAction::triggered, this, comando);
    };
    // The clipboard is read once, as the menu is built, so Incolla stays enabled or disabled as it
    // was then.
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
    // popup returns at once, so the menu deletes itself when closed rather than being freed here.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(evento->globalPos());
}

// --- Input methods and focus -------------------------------------------------------------

std::pair<qsizetype, qsizetype> Editore::intorno() const
{
    const qsizetype da = std::max<qsizetype>(0, m_cursore - raggioIntorno);
    const qsizetype a = std::min(lunghezza(), m_cursore + raggioIntorno);
    // The window is cut to the cursor's paragraph. With the cursor at 1500 in an 1800-unit text,
    // the window is 500..1800 and qui is 1000. The start is just after the last line break before
    // the cursor, or da if there is none. The end is the first line break at or after the cursor,
    // or a if there is none.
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
    // Replacement is measured from the cursor and clamped to the text. With the cursor at 10, a
    // start of -2 and a length of 2 replace 8..10; with neither set, the selection is replaced.
    if (evento->replacementLength() > 0 || evento->replacementStart() != 0) {
        inizio = std::clamp<qsizetype>(m_cursore + evento->replacementStart(), 0, lunghezza());
        fine = std::clamp<qsizetype>(inizio + evento->replacementLength(), inizio, lunghezza());
    }
    if (!definitivo.isEmpty() || fine > inizio) {
        // A pure deletion always goes through; text that adattaInserimento refuses is dropped
        // whole.
        if (definitivo.isEmpty() || adattaInserimento(definitivo))
            modifica(inizio, fine, definitivo, ModelloTesto::Tipo::Composizione);
    }
    // The preedit is only kept for drawing and is never put into the text.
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
        // Width 1 makes the rectangle a caret. Translating by the viewport's position turns
        // viewport coordinates into the widget's own.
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
    // The positions below are counted from da, the start of the text handed over. The anchor is
    // clamped into that window, so a selection reaching outside it ends at its edge.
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
    // Focus gained starts the caret blinking from visible again.
    riavviaLampeggio();
    viewport()->update();
}

void Editore::focusOutEvent(QFocusEvent *evento)
{
    QAbstractScrollArea::focusOutEvent(evento);
    // Without focus the caret stops blinking and the view is redrawn.
    m_lampeggio.stop();
    viewport()->update();
}

} // namespace puntilinea
