// This run's recovery copies, and those a run that ended without cleaning up left behind.
//
// Each running program has a folder of its own under the state folder (istanza-PID-XXXX),
// held by a lock file with its process id for as long as it runs: another instance sees
// the lock and leaves the folder alone; once the process is gone the lock is stale, and
// the next start takes the folder over and offers its copies back.
#pragma once

#include "piattaforma/CopiaRecupero.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QThreadPool>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace puntilinea::recupero {

// A copy left by a run that is no longer running.
struct Copia {
    Tipo tipo = Tipo::File;
    QString percorso; // the file it belongs to; empty for a pane that was bound to none
    QByteArray byte;  // a file's old bytes, or a pane's text in UTF-8
    QDateTime quando;
    QString file; // where it is kept
};

// A pane's text as the writer reads it: a function that, called on the writer's thread,
// hands each run of the text to `tratto`, in order. Built from a snapshot of the pane, it
// costs the interface thread nothing in proportion to the text.
using Tratto = std::function<void(QStringView)>;
using Fonte = std::function<void(const Tratto &tratto)>;

class Istanza {
public:
    explicit Istanza(const QString &cartellaStato = recupero::cartellaStato());
    // A normal end: this run's copies go with its folder.
    ~Istanza();
    Istanza(const Istanza &) = delete;
    Istanza &operator=(const Istanza &) = delete;

    // Whether the folder and its lock could be made; without them nothing is kept.
    bool valida() const { return m_valida; }
    QString cartella() const { return m_cartella; }
    // Where a file written in place keeps its old bytes meanwhile.
    QString cartellaCopie() const { return m_cartella + QStringLiteral("/copie"); }

    // The copies of runs that are gone, newest first. Their folders are locked for this
    // run, so no other instance offers them as well.
    QList<Copia> orfane();
    // Removes the folders orfane() took over, and their copies with them. Those not
    // discarded stay for the next start, less the copies restored since.
    void scartaOrfane();

    // The pane's text as its copy, read and written on a worker thread: the interface
    // waits neither for the disk nor for the text to be encoded, and the last text given
    // is the one kept (a copy asked for while a later one waits is skipped). The files
    // `sostituite` (copies of a crashed run that this one restored) are removed once this
    // copy is whole, and kept if it cannot be written.
    void salva(Tipo tipo, const QString &percorso, Fonte testo, const QStringList &sostituite = {});
    void salva(Tipo tipo, const QString &percorso, const QString &testo);
    void togli(Tipo tipo);
    // Waits until every copy asked for is written or removed.
    void attendi();

private:
    QString m_cartella;
    bool m_valida = false;
    std::unique_ptr<QLockFile> m_blocco;
    struct Presa {
        QString cartella;
        std::unique_ptr<QLockFile> blocco;
    };
    std::vector<Presa> m_prese;
    // The last copy asked for, per pane: an older one still waiting is not written.
    std::array<std::atomic<quint64>, 2> m_ultima{};
    QThreadPool m_scrittore; // one thread: copies are written in the order asked
};

} // namespace puntilinea::recupero
