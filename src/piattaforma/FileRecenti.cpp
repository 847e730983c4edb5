// The recent files list, read from the settings each time so that every window of
// the program sees the same list.
#include "piattaforma/FileRecenti.h"

#include <QSettings>

namespace puntilinea {

namespace {

const QString chiave = QStringLiteral("fileRecenti");

} // namespace

QStringList FileRecenti::elenco() const
{
    QStringList elenco = QSettings().value(chiave).toStringList();
    elenco.removeAll(QString());
    elenco.removeDuplicates();
    return elenco.mid(0, massimo);
}

void FileRecenti::aggiungi(const QString &percorso)
{
    QStringList nuovo = elenco();
    nuovo.removeAll(percorso);
    nuovo.prepend(percorso);
    salva(nuovo.mid(0, massimo));
}

void FileRecenti::togli(const QString &percorso)
{
    QStringList nuovo = elenco();
    nuovo.removeAll(percorso);
    salva(nuovo);
}

void FileRecenti::salva(const QStringList &elenco)
{
    QSettings().setValue(chiave, elenco);
}

} // namespace puntilinea
