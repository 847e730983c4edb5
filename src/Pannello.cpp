// The pane editor: keeps its text representable in Windows-1252 and reports real changes.
#include "Pannello.h"

#include "Cp1252.h"
#include "Errore.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextDocument>

Pannello::Pannello(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Tab moves on to the next control, as in every other field of the window.
    setTabChangesFocus(true);

    connect(document(), &QTextDocument::contentsChange, this, &Pannello::rendiRappresentabile);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_impostando)
            emit cambiato();
    });
}

std::string Pannello::testo() const
{
    // toRawText keeps U+00A0 (toPlainText turns it into a space) and marks line
    // breaks with U+2029, which the conversion writes as CR LF.
    return cp1252::aByte(document()->toRawText());
}

bool Pannello::vuoto() const
{
    return document()->isEmpty();
}

std::size_t Pannello::dimensione() const
{
    // Every line break is one character in the document and two bytes, CR LF, outside.
    const QTextDocument *documento = document();
    return static_cast<std::size_t>(documento->characterCount() - 1 + documento->blockCount() - 1);
}

bool Pannello::entra(std::size_t aggiunti) const
{
    if (dimensione() + aggiunti <= capacita)
        return true;
    QApplication::beep();
    return false;
}

void Pannello::impostaTesto(std::string_view byte)
{
    const QString nuovo = cp1252::daByte(byte);
    QString attuale = document()->toRawText();
    attuale.replace(QChar::ParagraphSeparator, u'\n');
    if (attuale == nuovo)
        return;
    if (byte.size() > capacita)
        throw ErroreComando(QStringLiteral("Text exceeds memo capacity"));
    m_impostando = true;
    setPlainText(nuovo);
    m_impostando = false;
    emit cambiato();
}

void Pannello::evidenzia(int inizio, int fine)
{
    if (std::pair(inizio, fine) == m_evidenziato)
        return;
    m_evidenziato = {inizio, fine};
    QList<QTextEdit::ExtraSelection> segni;
    if (inizio < fine) {
        QTextEdit::ExtraSelection segno;
        segno.cursor = QTextCursor(document());
        segno.cursor.setPosition(inizio);
        segno.cursor.setPosition(fine, QTextCursor::KeepAnchor);
        // Not the selection's colours: a selection may be showing at the same time.
        segno.format.setBackground(QColor(255, 224, 96));
        segno.format.setForeground(QColor(0, 0, 128));
        segni << segno;
        // Into view without moving the cursor. The scroll bar counts lines, those of a
        // paragraph not laid out yet as one each, the way the pane itself counts them.
        const QTextBlock blocco = document()->findBlock(inizio);
        int riga = blocco.firstLineNumber();
        if (const QTextLayout *impaginato = blocco.layout(); impaginato && impaginato->lineCount() > 0) {
            const QTextLine linea = impaginato->lineForTextPosition(inizio - blocco.position());
            if (linea.isValid())
                riga += linea.lineNumber();
        }
        const int visibili = qMax(1, viewport()->height() / fontMetrics().lineSpacing());
        QScrollBar *barra = verticalScrollBar();
        if (riga < barra->value() || riga >= barra->value() + visibili)
            barra->setValue(riga - visibili / 2);
    }
    setExtraSelections(segni);
}

void Pannello::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    const QString testo = source->text();
    if (!entra(static_cast<std::size_t>(testo.size() + testo.count(u'\n'))))
        return;
    insertPlainText(cp1252::rappresentabile(testo));
}

QString Pannello::fileIn(const QMimeData *dati)
{
    if (!dati || !dati->hasUrls())
        return {};
    for (const QUrl &indirizzo : dati->urls()) {
        if (indirizzo.isLocalFile())
            return indirizzo.toLocalFile();
    }
    return {};
}

void Pannello::dragEnterEvent(QDragEnterEvent *event)
{
    if (fileIn(event->mimeData()).isEmpty())
        QPlainTextEdit::dragEnterEvent(event);
    else
        event->acceptProposedAction();
}

void Pannello::dragMoveEvent(QDragMoveEvent *event)
{
    if (fileIn(event->mimeData()).isEmpty())
        QPlainTextEdit::dragMoveEvent(event);
    else
        event->acceptProposedAction();
}

void Pannello::dropEvent(QDropEvent *event)
{
    const QString file = fileIn(event->mimeData());
    if (file.isEmpty()) {
        QPlainTextEdit::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    emit fileTrascinato(file);
}

void Pannello::keyPressEvent(QKeyEvent *event)
{
    // Shift+Enter would insert a soft line separator the pane format has no byte for;
    // it makes an ordinary line break instead.
    const bool aCapo = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool scrive = aCapo || (!event->text().isEmpty() && event->text().front().isPrint());
    // A full pane takes no more typing; deleting and moving still work.
    if (scrive && !entra(aCapo ? 2 : static_cast<std::size_t>(event->text().size())))
        return;
    if (aCapo && (event->modifiers() & Qt::ShiftModifier)) {
        textCursor().insertText(QStringLiteral("\n"));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// Typing, input methods and drops all end up here: whatever arrived is made
// representable in place, so the pane never shows a character a save would change.
void Pannello::rendiRappresentabile(int posizione, int /*rimossi*/, int aggiunti)
{
    if (m_impostando || aggiunti <= 0)
        return;
    QTextCursor cursore(document());
    cursore.setPosition(posizione);
    cursore.setPosition(qMin(posizione + aggiunti, document()->characterCount() - 1), QTextCursor::KeepAnchor);
    const QString arrivato = cursore.selectedText();
    const QString pulito = cp1252::rappresentabile(arrivato);
    if (pulito == arrivato)
        return;
    // Re-entry: the replacement below fires contentsChange again, with clean text.
    cursore.insertText(pulito);
}
