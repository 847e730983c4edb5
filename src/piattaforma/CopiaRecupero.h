// Recovery copies: what a crash must not take away, kept in the user's state folder
// ($XDG_STATE_HOME/puntilinea, else ~/.local/state/puntilinea). Two kinds share one
// layout: a file's old bytes, kept while the file is written over in place, and the
// text of a pane with unsaved changes.
//
// A copy is a short header, then its bytes:
//   "PUNTILINEA-COPIA\n" kind "\n" length-of-path "\n" path "\n" bytes
// kind is "file" (the path's old bytes, as they were on disk), "testo" or "morse" (a
// pane's text in UTF-8, its lines ending in LF as the pane holds them, or in CR LF as
// earlier versions wrote them; the path is the file it was bound to, or empty).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace puntilinea::recupero {

enum class Tipo { File, Testo, Morse };

struct Intestazione {
    Tipo tipo = Tipo::File;
    QString percorso;
    qsizetype inizioDati = 0; // where the bytes start in the copy
};

QByteArray intestazione(Tipo tipo, const QString &percorso);
// The header at the start of `copia`, or nothing when it is not one of ours whole.
std::optional<Intestazione> leggiIntestazione(QByteArrayView copia);

// $XDG_STATE_HOME/puntilinea or ~/.local/state/puntilinea; not created here.
QString cartellaStato();

} // namespace puntilinea::recupero
