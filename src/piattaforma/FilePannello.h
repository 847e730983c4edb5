// A pane file's text in the encoding it came in: what opening reads and saving writes.
#pragma once

#include "engine/TestoPannello.h"

#include <QByteArray>
#include <QString>

#include <string_view>

namespace puntilinea::filePannello {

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
