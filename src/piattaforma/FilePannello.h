// A pane file's text in the encoding it came in: what opening reads and saving writes.
#pragma once

#include "engine/TestoPannello.h"
#include "piattaforma/SistemaFile.h"

#include <QByteArray>
#include <QString>

#include <string_view>

namespace puntilinea::filePannello {

// A file's bytes, read whole for a pane that holds `capacita` characters.
struct Apertura {
    enum class Esito {
        Letto,
        NonAperto,    // it could not be opened; `errore` tells why
        NonRegolare,  // a pipe, a socket, a folder: nothing is read from it
        TroppoGrande, // more than the pane can hold
        NonLetto,     // a read failed part-way; `errore` tells why
    };
    Esito esito = Esito::Letto;
    int errore = 0;
    QByteArray byte;
};
// Opened without blocking, so a pipe cannot hold the window up waiting for a writer. A
// regular file larger than the pane is refused from its size, before a byte is read
// (every byte is at least one character of the pane); a device, which tells no size, is
// read no further than one byte past what could fit.
Apertura apri(const QString &percorso, std::size_t capacita,
              puntilinea::SistemaFile &sistema = puntilinea::SistemaFile::reale());

// A file's bytes as they open into a pane, with the encoding they were found in.
struct Letto {
    QString testo;                    // lines joined by CR LF
    puntilinea::Codifica codifica = puntilinea::Codifica::Windows1252;
    bool troncato = false;            // a zero byte ended the text before the file did
};
// Every line break becomes CR LF and a zero byte ends the text, as TestoDaFile reads;
// what remains is read in the encoding CodificaDi finds for it.
Letto leggi(std::string_view contenuto);

// The bytes that save `testo` (lines joined by CR LF) in `codifica`: UTF-8 with or
// without its mark, or Windows-1252 while the code page holds every character. A text
// it cannot hold is written as UTF-8 rather than lose a character, and `codifica`
// becomes Codifica::Utf8.
QByteArray scrivi(const QString &testo, puntilinea::Codifica &codifica);

} // namespace puntilinea::filePannello
