// A save that either replaces the whole file or leaves it as it was.
#include "piattaforma/ScritturaFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>

namespace puntilinea::scrittura {

Esito sostituisci(const QString &percorso, QByteArrayView byte)
{
    QSaveFile file(percorso);
    // Qt's own fallback would write in place with nothing to put back.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return QFileInfo(percorso).isFile() ? sulPosto(percorso, byte) : Esito::NonCreato;
    if (file.write(byte.data(), byte.size()) != byte.size() || !file.flush())
        return Esito::Interrotto; // the partial copy is discarded with `file`
    if (!file.commit())
        return file.error() == QFileDevice::WriteError ? Esito::Interrotto : Esito::NonCreato;
    return Esito::Scritto;
}

Esito sulPosto(const QString &percorso, QByteArrayView byte)
{
    // Unbuffered: a failed write fails here, not at some later flush.
    QFile file(percorso);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return Esito::NonCreato;
    const qint64 vecchiaDimensione = file.size();
    const qint64 nuovaDimensione = byte.size();
    const qint64 daCoprire = qMin(vecchiaDimensione, nuovaDimensione);
    const QByteArray coperti = file.read(daCoprire);
    if (coperti.size() != daCoprire)
        return Esito::NonCreato;

    const bool scritto = file.seek(0) && file.write(byte.data(), nuovaDimensione) == nuovaDimensione
                         && (nuovaDimensione >= vecchiaDimensione || file.resize(nuovaDimensione))
                         && ::fsync(file.handle()) == 0;
    if (scritto)
        return Esito::Scritto;

    // The old bytes go back where they were, and whatever the write added past them goes.
    file.unsetError();
    if (file.seek(0))
        file.write(coperti);
    file.resize(vecchiaDimensione);
    ::fsync(file.handle());
    return Esito::Interrotto;
}

} // namespace puntilinea::scrittura
