// Replacing a file's content whole or not at all, keeping what makes it that file.
#pragma once

#include "piattaforma/SistemaFile.h"

#include <QByteArrayView>
#include <QString>

namespace puntilinea::scrittura {

enum class Esito {
    Scritto,
    NonCreato,   // nothing could be created or opened for writing; the old file untouched
    Interrotto,  // the write, or making it last, failed part-way; the old file is as it was
    NonRegolare, // the path names a device, a pipe, a folder: nothing was written
};

// How a save ended, with the system's reason (an errno value) when it failed.
struct Risultato {
    Esito esito = Esito::Scritto;
    int errore = 0;

    Risultato(Esito e, int err = 0) : esito(e), errore(err) {} // NOLINT: an Esito is a Risultato
    operator Esito() const { return esito; }                    // NOLINT: so a switch reads it
};

// Writes files for one program instance. `cartellaCopie` is where the old bytes of a file
// written in place are kept until the write is over (and found again after a crash).
class Scrittore {
public:
    explicit Scrittore(QString cartellaCopie, puntilinea::SistemaFile &sistema = puntilinea::SistemaFile::reale());

    // Writes `byte` beside the file, gives the new file the old one's owner, group, mode
    // and extended attributes (ACLs among them), makes it last, and renames it over the
    // old one. A link is followed and its target written. Where a new file could not be
    // the same file (another owner, more than one name, attributes that do not copy) or
    // cannot be created or renamed beside it, the file is written in place by sulPosto().
    Risultato sostituisci(const QString &percorso, QByteArrayView byte);

    // Writes `byte` into the existing file itself: a copy of its old bytes is made to last
    // in `cartellaCopie` first, then the file is written, cut to size and made to last,
    // and only then the copy goes. On a failure the old bytes are put back from the copy;
    // should even that fail, the copy stays for the next start to offer back. When no copy
    // can be made, nothing is written.
    Risultato sulPosto(const QString &percorso, QByteArrayView byte);

private:
    // `vecchio`: what the file being replaced is; nullptr for a new file.
    Risultato scriviAccanto(const QByteArray &nome, const struct stat *vecchio, QByteArrayView byte);
    Risultato sulPostoNome(const QByteArray &nome, QByteArrayView byte);

    QString m_cartellaCopie;
    puntilinea::SistemaFile &m_sistema;
};

// A file written beside `percorso` and renamed over it once whole, for what is written in
// pieces (a sound): the old file's owner, group, mode and attributes are given to it as
// far as they can be; every write, the fsync, the close and the rename are checked. Left
// unconcluded, the new file goes and the old one stays.
//   FileNuovo f(percorso);  if (f.apri() == Esito::Scritto) { f.scrivi(a); f.scrivi(b); f.concludi(); }
class FileNuovo {
public:
    explicit FileNuovo(const QString &percorso, puntilinea::SistemaFile &sistema = puntilinea::SistemaFile::reale());
    ~FileNuovo();
    FileNuovo(const FileNuovo &) = delete;
    FileNuovo &operator=(const FileNuovo &) = delete;

    // Scritto when the new file is ready for writing.
    Risultato apri();
    // False once any write has failed; the failure is told by concludi().
    bool scrivi(QByteArrayView byte);
    Risultato concludi();
    void abbandona();

private:
    friend class Scrittore;
    enum class Apertura { Aperto, NonCreato, Diverso };
    // `vecchio` is the file being replaced, nullptr when there is none.
    Apertura apriAccanto(const QByteArray &nome, const struct stat *vecchio);
    int errore() const { return m_errore; }

    QString m_percorso;
    puntilinea::SistemaFile &m_sistema;
    QByteArray m_nome;        // the file replaced, links followed
    QByteArray m_cartella;
    QByteArray m_provvisorio; // the new file's name until it is renamed
    int m_fd = -1;
    int m_errore = 0;
    bool m_nuovo = false;
    bool m_rinominaFallita = false;
};

// The same on the real system, with copies in the recovery folder's "copie".
Risultato sostituisci(const QString &percorso, QByteArrayView byte);
Risultato sulPosto(const QString &percorso, QByteArrayView byte);

} // namespace puntilinea::scrittura
