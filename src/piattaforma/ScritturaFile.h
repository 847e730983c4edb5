// Replacing a file's content whole or not at all.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace puntilinea::scrittura {

enum class Esito {
    Scritto,
    NonCreato,  // nothing could be created or opened for writing; the old file untouched
    Interrotto, // the write stopped part-way; the old file is as it was
};

// Writes `byte` beside the file and moves it over the old one once it is whole. In a
// folder where nothing new may be created, a file that may be written is written in
// place, by sulPosto().
Esito sostituisci(const QString &percorso, QByteArrayView byte);

// Writes `byte` into the existing file itself. The bytes it is about to cover are kept
// first, and put back, with the old size, when the write fails: the file then holds
// exactly what it held, as long as putting back needs no more room than was there.
Esito sulPosto(const QString &percorso, QByteArrayView byte);

} // namespace puntilinea::scrittura
