// What screen readers and automation see of the editor: its text, cursor and selection,
// read and edited through Qt's accessible text and editable-text interfaces. Every
// answer but the whole text itself is worked out from the part of the text asked about,
// so a reader moving through a book stays as quick as one in a letter.
#include "editore/Editore.h"

#include <QAccessibleWidget>
#include <QTextBoundaryFinder>

namespace puntilinea {

namespace {

// Each answer is taken from the editor at the moment it is asked, since the object keeps no state
// of its own, and every edit a reader makes goes through sostituisci, so it is one undoable step,
// as if the person had made it.
class EditoreAccessibile : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit EditoreAccessibile(Editore *editore)
        : QAccessibleWidget(editore, QAccessible::EditableText)
    {
    }

    Editore *editore() const { return static_cast<Editore *>(widget()); }

    // The two text interfaces Qt asks for by type are both this object; any other kind is left to
    // the widget.
    void *interface_cast(QAccessible::InterfaceType tipo) override
    {
        if (tipo == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (tipo == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(tipo);
    }

    // The widget's own state, with the flags of a multi-line editable field added each time it is
    // asked.
    QAccessible::State state() const override
    {
        QAccessible::State stato = QAccessibleWidget::state();
        stato.editable = true;
        stato.multiLine = true;
        stato.selectableText = true;
        stato.focusable = true;
        return stato;
    }

    // Only the Value is the editor's content; the name, description and the rest come from the
    // widget.
    QString text(QAccessible::Text tipo) const override
    {
        if (tipo == QAccessible::Value)
            return editore()->testo();
        return QAccessibleWidget::text(tipo);
    }

    // Unlike impostaTesto, setting the value this way is one undoable step and leaves the cursor
    // after the new text.
    void setText(QAccessible::Text tipo, const QString &testo) override
    {
        if (tipo != QAccessible::Value)
            return QAccessibleWidget::setText(tipo, testo);
        editore()->sostituisci(0, editore()->lunghezza(), testo);
    }

    // --- Selection and cursor ------------------------------------------------------------
    void selection(int indice, int *inizio, int *fine) const override
    {
        *inizio = *fine = 0;
        // There is at most one selection, index 0; any other index, or no selection, reports the
        // empty range 0..0.
        if (indice == 0 && editore()->haSelezione()) {
            *inizio = static_cast<int>(editore()->inizioSelezione());
            *fine = static_cast<int>(editore()->fineSelezione());
        }
    }
    int selectionCount() const override { return editore()->haSelezione() ? 1 : 0; }
    void addSelection(int inizio, int fine) override { setSelection(0, inizio, fine); }
    // The selection goes by putting the anchor on the cursor, which stays where it was.
    void removeSelection(int indice) override
    {
        if (indice == 0)
            editore()->impostaCursore(editore()->cursore());
    }
    // seleziona takes the anchor first, so the cursor ends at `fine`.
    void setSelection(int indice, int inizio, int fine) override
    {
        if (indice == 0)
            editore()->seleziona(inizio, fine);
    }
    int cursorPosition() const override { return static_cast<int>(editore()->cursore()); }
    void setCursorPosition(int posizione) override { editore()->impostaCursore(posizione); }

    // --- Text ----------------------------------------------------------------------------
    QString text(int inizio, int fine) const override { return editore()->testo(inizio, fine); }
    int characterCount() const override { return static_cast<int>(editore()->lunghezza()); }

    QString textAtOffset(int posizione, QAccessible::TextBoundaryType tipo, int *inizio, int *fine) const override
    {
        const auto [a, b] = unita(posizione, tipo);
        *inizio = static_cast<int>(a);
        *fine = static_cast<int>(b);
        return editore()->testo(a, b);
    }

    // The unit before is the one holding the character just before this unit's start: for the word
    // "due" in "uno due" (starting at 4) that is the space at [3, 4). At the text's start, or with
    // NoBoundary, there is none and both ends are -1.
    QString textBeforeOffset(int posizione, QAccessible::TextBoundaryType tipo, int *inizio, int *fine) const override
    {
        const qsizetype capo = unita(posizione, tipo).first;
        if (capo <= 0 || tipo == QAccessible::NoBoundary) {
            *inizio = *fine = -1;
            return QString();
        }
        return textAtOffset(static_cast<int>(capo - 1), tipo, inizio, fine);
    }

    // The unit after starts where this one ends, and there is none when that is the end of the
    // text.
    QString textAfterOffset(int posizione, QAccessible::TextBoundaryType tipo, int *inizio, int *fine) const override
    {
        const qsizetype dopo = unita(posizione, tipo).second;
        if (dopo >= editore()->lunghezza() || tipo == QAccessible::NoBoundary) {
            *inizio = *fine = -1;
            return QString();
        }
        return textAtOffset(static_cast<int>(dopo), tipo, inizio, fine);
    }

    // --- Geometry --------------------------------------------------------------------------
    QRect characterRect(int posizione) const override
    {
        // The box comes in viewport coordinates; only its corner is mapped to the screen, and its
        // size is kept.
        const QRect r = editore()->rettangoloCarattere(posizione);
        return QRect(editore()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint &punto) const override
    {
        const QPoint locale = editore()->viewport()->mapFromGlobal(punto);
        // A point outside the viewport gives -1 rather than the nearest position.
        if (!editore()->viewport()->rect().contains(locale))
            return -1;
        return static_cast<int>(editore()->posizioneIn(locale));
    }
    // Only the start of the substring is brought into view.
    void scrollToSubstring(int inizio, int) override { editore()->mostraPosizione(inizio); }
    QString attributes(int, int *inizio, int *fine) const override
    {
        // One look throughout: no run has attributes of its own.
        *inizio = 0;
        *fine = characterCount();
        return QString();
    }

    // --- Editing ---------------------------------------------------------------------------
    void deleteText(int inizio, int fine) override { editore()->sostituisci(inizio, fine, QString()); }
    // Inserting is a replacement of an empty range, so it too leaves the cursor after the new
    // text.
    void insertText(int posizione, const QString &testo) override
    {
        editore()->sostituisci(posizione, posizione, testo);
    }
    void replaceText(int inizio, int fine, const QString &testo) override
    {
        editore()->sostituisci(inizio, fine, testo);
    }

private:
    // The unit of the given kind around `posizione`: a character, a word, a sentence, a
    // line as shown, a paragraph (up to its '\n'), or the whole text.
    std::pair<qsizetype, qsizetype> unita(qsizetype posizione, QAccessible::TextBoundaryType tipo) const
    {
        const Editore *e = editore();
        const qsizetype n = e->lunghezza();
        // A client's offset beyond either end is clamped, so it gets the unit at the nearer end.
        posizione = std::clamp<qsizetype>(posizione, 0, n);
        switch (tipo) {
        case QAccessible::CharBoundary:
            return {posizione, e->successivo(posizione)};
        case QAccessible::LineBoundary: {
            // A shown line runs up to the next one's start, so the '\n' or the space it wrapped at
            // belongs to it.
            const int riga = e->rigaDi(posizione);
            return {e->inizioRiga(riga), e->inizioRiga(riga + 1)};
        }
        case QAccessible::ParagraphBoundary:
            return paragrafo(posizione);
        case QAccessible::WordBoundary:
        case QAccessible::SentenceBoundary: {
            // Looked for within the paragraph, and no further than a window around.
            const qsizetype raggio = tipo == QAccessible::WordBoundary ? 256 : 4096;
            auto [da, a] = paragrafo(posizione);
            // The window keeps a search cheap in a long paragraph: at 10000 in a paragraph of
            // 50000 units starting at 0, words are looked for in [9744, 10256).
            da = std::max(da, posizione - raggio);
            a = std::min(a, posizione + raggio);
            const QString vicino = e->testo(da, a);
            QTextBoundaryFinder cerca(tipo == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                        : QTextBoundaryFinder::Sentence,
                                      vicino);
            cerca.setPosition(posizione - da);
            // A position already on a boundary starts the unit; otherwise the previous boundary
            // does. A -1 from the finder, meaning no boundary that way, becomes the window's edge
            // below.
            qsizetype inizio = cerca.isAtBoundary() ? posizione - da : cerca.toPreviousBoundary();
            cerca.setPosition(posizione - da);
            qsizetype fine = cerca.toNextBoundary();
            if (inizio < 0)
                inizio = 0;
            if (fine < 0)
                fine = vicino.size();
            // Offsets in the window are turned back into text positions by adding its start.
            return {da + inizio, da + fine};
        }
        case QAccessible::NoBoundary:
            break;
        }
        // NoBoundary, and any kind not handled above, is the whole text.
        return {0, n};
    }

    // Reads back and forth in blocks of 4096 units, so the cost follows the paragraph's length and
    // not the text's. In "ab\ncd", position 4 gives [3, 5) and position 1 gives [0, 3), with the
    // '\n' included in the paragraph it ends.
    std::pair<qsizetype, qsizetype> paragrafo(qsizetype posizione) const
    {
        const Editore *e = editore();
        const qsizetype n = e->lunghezza();
        constexpr qsizetype blocco = 4096;
        qsizetype inizio = posizione;
        while (inizio > 0) {
            const qsizetype da = std::max<qsizetype>(0, inizio - blocco);
            const qsizetype capo = e->testo(da, inizio).lastIndexOf(u'\n');
            if (capo >= 0) {
                inizio = da + capo + 1;
                break;
            }
            inizio = da;
        }
        qsizetype fine = posizione;
        while (fine < n) {
            const qsizetype a = std::min(n, fine + blocco);
            const qsizetype capo = e->testo(fine, a).indexOf(u'\n');
            if (capo >= 0) {
                fine += capo + 1;
                break;
            }
            fine = a;
        }
        return {inizio, fine};
    }
};

// Only an Editore, or a class derived from it, gets an interface; for any other object nullptr is
// returned. The class name Qt passes is ignored.
QAccessibleInterface *fabbrica(const QString &, QObject *oggetto)
{
    if (auto *editore = qobject_cast<Editore *>(oggetto))
        return new EditoreAccessibile(editore);
    return nullptr;
}

} // namespace

void installaAccessibilitaEditore()
{
    // The static's initializer runs on the first call only, so the factory is installed once
    // however often this is called.
    static const bool installata = [] {
        QAccessible::installFactory(fabbrica);
        return true;
    }();
    Q_UNUSED(installata);
}

} // namespace puntilinea
