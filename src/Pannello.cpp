// The pane editor: any Unicode text, a capacity, CR LF outside, and dropped files.
#include "Pannello.h"

#include "Cp1252.h"
#include "Errore.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>

namespace {

// Units of `testo` as the capacity counts them: a line break two.
std::size_t unita(const QString &testo)
{
    return static_cast<std::size_t>(testo.size() + testo.count(u'\n'));
}

} // namespace

Pannello::Pannello(QWidget *parent)
    : Editore(parent)
{
    // Tab moves on to the next control, as in every other field of the window.
    impostaTabCambiaFuoco(true);
}

QString Pannello::testo() const
{
    QString testo = Editore::testo();
    testo.replace(u'\n', QLatin1String("\r\n"));
    return testo;
}

std::string Pannello::byte() const
{
    return cp1252::aByte(Editore::testo());
}

std::size_t Pannello::dimensione() const
{
    return unita(Editore::testo());
}

void Pannello::impostaTesto(const QString &testo)
{
    QString nuovo = testo;
    nuovo.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    nuovo.replace(u'\r', u'\n');
    if (unita(nuovo) > m_capacita && nuovo != Editore::testo())
        throw ErroreComando(QStringLiteral("Text exceeds memo capacity"));
    Editore::impostaTesto(nuovo);
}

void Pannello::impostaByte(std::string_view byte)
{
    // Every byte is at least one unit: a text too long is refused before it is converted.
    if (byte.size() > m_capacita && byte != this->byte())
        throw ErroreComando(QStringLiteral("Text exceeds memo capacity"));
    impostaTesto(cp1252::daByte(byte));
}

// Typing, pasting, dropping and input methods all arrive here. A full pane takes no more;
// deleting and moving still work.
bool Pannello::adattaInserimento(QString &testo)
{
    const std::size_t sostituiti = haSelezione() ? unita(testoSelezionato()) : 0;
    const std::size_t aggiunti = unita(testo);
    // Two units a character is the most a text can count, so most texts need no counting.
    const auto limite = static_cast<std::size_t>(lunghezza()) * 2;
    if (limite + aggiunti <= m_capacita + sostituiti || dimensione() + aggiunti <= m_capacita + sostituiti)
        return true;
    QApplication::beep();
    return false;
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
        Editore::dragEnterEvent(event);
    else
        event->acceptProposedAction();
}

void Pannello::dragMoveEvent(QDragMoveEvent *event)
{
    if (fileIn(event->mimeData()).isEmpty())
        Editore::dragMoveEvent(event);
    else
        event->acceptProposedAction();
}

void Pannello::dropEvent(QDropEvent *event)
{
    const QString file = fileIn(event->mimeData());
    if (file.isEmpty()) {
        Editore::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    emit fileTrascinato(file);
}
