// The pane editor: any Unicode text, a capacity, CR LF outside, and dropped files.
#include "finestra/Pannello.h"

#include "piattaforma/Cp1252.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>

namespace puntilinea {

namespace {

// Units of `testo` as the capacity counts them: a line break two.
std::size_t unita(const QString &testo)
{
    return static_cast<std::size_t>(testo.size() + testo.count(u'\n'));
}

// `testo` with each CR LF, lone CR and lone LF as one '\n', in one pass.
QString soloLf(const QString &testo)
{
    if (!testo.contains(u'\r'))
        return testo;
    QString risultato;
    risultato.reserve(testo.size());
    const QStringView vista(testo);
    for (qsizetype i = 0; i < vista.size();) {
        const qsizetype cr = vista.indexOf(u'\r', i);
        if (cr < 0) {
            risultato += vista.sliced(i);
            break;
        }
        risultato += vista.sliced(i, cr - i);
        risultato += u'\n';
        i = cr + 1 < vista.size() && vista[cr + 1] == u'\n' ? cr + 2 : cr + 1;
    }
    return risultato;
}

// `testo`, its lines separated by '\n', with CR LF between them, in one pass.
QString conCrLf(const QString &testo)
{
    const qsizetype capi = testo.count(u'\n');
    if (capi == 0)
        return testo;
    QString risultato;
    risultato.reserve(testo.size() + capi);
    const QStringView vista(testo);
    for (qsizetype i = 0;;) {
        const qsizetype lf = vista.indexOf(u'\n', i);
        if (lf < 0) {
            risultato += vista.sliced(i);
            break;
        }
        risultato += vista.sliced(i, lf - i);
        risultato += QLatin1String("\r\n");
        i = lf + 1;
    }
    return risultato;
}

} // namespace

Pannello::Pannello(QWidget *parent)
    : Editore(parent)
{
}

QString Pannello::testo() const
{
    return conCrLf(Editore::testo());
}

recupero::Fonte Pannello::istantanea() const
{
    return [testo = modello().istantanea()](const recupero::Tratto &tratto) {
        testo.scorri(0, testo.lunghezza(), [&](const char16_t *dati, qsizetype n, qsizetype) {
            tratto(QStringView(dati, n));
            return true;
        });
    };
}

std::string Pannello::byte() const
{
    return cp1252::aByte(Editore::testo());
}

std::size_t Pannello::dimensione() const
{
    return unita(Editore::testo());
}

bool Pannello::impostaTesto(const QString &testo)
{
    return impostaLinee(soloLf(testo));
}

bool Pannello::impostaByte(std::string_view byte)
{
    // Every byte is at least one unit: a text too long is refused before it is converted.
    if (byte.size() > m_capacita && byte != this->byte())
        return false;
    return impostaLinee(cp1252::daByte(byte)); // its lines end in '\n' already
}

bool Pannello::impostaLinee(const QString &linee)
{
    if (unita(linee) > m_capacita && linee != Editore::testo())
        return false;
    Editore::impostaTesto(linee);
    return true;
}

// Typing, pasting, dropping and input methods all arrive here. A full pane takes no more;
// deleting and moving still work.
bool Pannello::adattaInserimento(QString &testo)
{
    const std::size_t aggiunti = unita(testo);
    // Two units a character is the most a text can count, so most texts need no counting,
    // not even of the selection they replace.
    if (static_cast<std::size_t>(lunghezza()) * 2 + aggiunti <= m_capacita)
        return true;
    const std::size_t sostituiti = haSelezione() ? unita(testoSelezionato()) : 0;
    if (dimensione() + aggiunti <= m_capacita + sostituiti)
        return true;
    QApplication::beep();
    return false;
}

QString Pannello::fileIn(const QMimeData *dati)
{
    if (!dati || !dati->hasUrls())
        return {};
    for (const QUrl &indirizzo : dati->urls()) {
        // file://otherhost/x names a file of another machine, not /x of this one.
        const bool locale = indirizzo.host().isEmpty() || indirizzo.host() == u"localhost";
        if (indirizzo.isLocalFile() && locale)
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

} // namespace puntilinea
