// The bound files as they are on disk: what tells that another program changed one, and
// the watch that says so when it happens.
#include "finestra/Documenti.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace puntilinea {

std::optional<Documenti::Impronta> Documenti::improntaDi(const QString &percorso)
{
    struct stat st {};
    if (::stat(QFile::encodeName(percorso).constData(), &st) != 0)
        return std::nullopt;
    return Impronta{static_cast<qint64>(st.st_size), static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

void Documenti::ricordaImpronta(const QString &percorso)
{
    if (const auto impronta = improntaDi(percorso))
        m_impronte[percorso] = *impronta;
    else
        m_impronte.erase(percorso);
}

bool Documenti::cambiatoSulDisco(const QString &percorso) const
{
    const auto nota = m_impronte.find(percorso);
    if (nota == m_impronte.end())
        return false;
    // A file that is gone is written anew: nothing of anyone's is lost.
    const auto ora = improntaDi(percorso);
    return ora && *ora != nota->second;
}

void Documenti::sorveglia()
{
    QStringList legati;
    for (const QString *file : {&FileTesto, &FileMorse})
        if (!file->isEmpty() && !legati.contains(*file))
            legati << *file;
    const QStringList sorvegliati = m_sorvegliante.files();
    for (const QString &file : sorvegliati)
        if (!legati.contains(file))
            m_sorvegliante.removePath(file);
    for (const QString &file : legati)
        if (!sorvegliati.contains(file) && QFileInfo::exists(file))
            m_sorvegliante.addPath(file);
}

void Documenti::fileCambiato(const QString &percorso)
{
    if (percorso != FileTesto && percorso != FileMorse)
        return;
    // A program that saves by renaming a new file over the old one ends the watch of the
    // old one: the name is watched again, whatever file it now names.
    if (!m_sorvegliante.files().contains(percorso) && QFileInfo::exists(percorso))
        m_sorvegliante.addPath(percorso);
    const auto ora = improntaDi(percorso);
    const auto nota = m_impronte.find(percorso);
    // This program's own saves, and a change already told of, are no news.
    if (ora && (nota == m_impronte.end() || *ora == nota->second))
        return;
    const Impronta segnalata = ora.value_or(Impronta{-1, -1});
    const auto detta = m_segnalate.find(percorso);
    if (detta != m_segnalate.end() && detta->second == segnalata)
        return;
    m_segnalate[percorso] = segnalata;
    impostaMessaggio(ora ? tr("Il file %1 è stato modificato da un altro programma.").arg(NomeFile(percorso))
                         : tr("Il file %1 è stato spostato o eliminato da un altro programma.").arg(NomeFile(percorso)));
}

} // namespace puntilinea
