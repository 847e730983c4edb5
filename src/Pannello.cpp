// The pane editor: any Unicode text, a capacity, and only real changes reported.
#include "Pannello.h"

#include "Cp1252.h"
#include "Errore.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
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

    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_impostando)
            emit cambiato();
    });
}

QString Pannello::testo() const
{
    // toRawText keeps U+00A0 (toPlainText turns it into a space) and marks line breaks
    // with U+2029.
    QString testo = document()->toRawText();
    testo.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    return testo;
}

std::string Pannello::byte() const
{
    return cp1252::aByte(document()->toRawText());
}

bool Pannello::vuoto() const
{
    return document()->isEmpty();
}

std::size_t Pannello::dimensione() const
{
    // Every line break is one character in the document and two outside.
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

void Pannello::impostaTesto(const QString &testo)
{
    QString nuovo = testo;
    nuovo.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    nuovo.replace(u'\r', u'\n');
    QString attuale = document()->toRawText();
    attuale.replace(QChar::ParagraphSeparator, u'\n');
    if (attuale == nuovo)
        return;
    if (static_cast<std::size_t>(nuovo.size() + nuovo.count(u'\n')) > capacita)
        throw ErroreComando(QStringLiteral("Text exceeds memo capacity"));
    m_impostando = true;
    setPlainText(nuovo);
    m_impostando = false;
    emit cambiato();
}

void Pannello::impostaByte(std::string_view byte)
{
    impostaTesto(cp1252::daByte(byte));
}

void Pannello::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    const QString testo = source->text();
    if (!entra(static_cast<std::size_t>(testo.size() + testo.count(u'\n'))))
        return;
    insertPlainText(testo);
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
    // Shift+Enter would insert a soft line separator, which a saved file would keep as a
    // character that other programs do not take for a line break; it makes an ordinary
    // line break instead.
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
