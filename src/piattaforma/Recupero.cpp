// Recovery folders: this run's, held by a lock, and those of runs that are gone.
#include "piattaforma/Recupero.h"

#include "piattaforma/ScritturaFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>

namespace puntilinea::recupero {

namespace {

QString nomeCopia(Tipo tipo)
{
    return tipo == Tipo::Testo ? QStringLiteral("testo") : QStringLiteral("morse");
}

// A lock that only a process still running holds: its age never makes it stale, so a
// program left open for days keeps its copies.
std::unique_ptr<QLockFile> blocco(const QString &cartella)
{
    auto b = std::make_unique<QLockFile>(cartella + QStringLiteral(".lock"));
    b->setStaleLockTime(0);
    return b;
}

void leggiCopia(const QString &file, QList<Copia> &copie)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray tutto = f.readAll();
    const std::optional<Intestazione> testa = leggiIntestazione(tutto);
    if (!testa)
        return;
    copie.push_back({testa->tipo, testa->percorso, tutto.mid(testa->inizioDati), QFileInfo(file).lastModified()});
}

} // namespace

Istanza::Istanza(const QString &cartellaStato)
{
    m_scrittore.setMaxThreadCount(1);
    if (!QDir().mkpath(cartellaStato))
        return;
    QFile::setPermissions(cartellaStato, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_cartella = cartellaStato + QStringLiteral("/istanza-%1-%2")
                                     .arg(QCoreApplication::applicationPid())
                                     .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    m_blocco = blocco(m_cartella);
    m_valida = m_blocco->tryLock(0) && QDir().mkpath(cartellaCopie());
}

Istanza::~Istanza()
{
    m_scrittore.waitForDone();
    if (m_valida)
        QDir(m_cartella).removeRecursively();
}

QList<Copia> Istanza::orfane()
{
    QList<Copia> copie;
    if (!m_valida)
        return copie;
    const QDir stato = QFileInfo(m_cartella).dir();
    for (const QFileInfo &cartella : stato.entryInfoList({QStringLiteral("istanza-*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString percorso = cartella.absoluteFilePath();
        if (percorso == m_cartella || std::any_of(m_prese.begin(), m_prese.end(), [&](const Presa &p) { return p.cartella == percorso; }))
            continue;
        std::unique_ptr<QLockFile> suo = blocco(percorso);
        if (!suo->tryLock(0))
            continue; // its run is still running
        for (const QString &tipo : {nomeCopia(Tipo::Testo), nomeCopia(Tipo::Morse)})
            leggiCopia(percorso + u'/' + tipo, copie);
        const QDir vecchi(percorso + QStringLiteral("/copie"));
        for (const QString &nome : vecchi.entryList(QDir::Files)) // hidden ones were never whole
            leggiCopia(vecchi.filePath(nome), copie);
        m_prese.push_back({percorso, std::move(suo)});
    }
    std::stable_sort(copie.begin(), copie.end(), [](const Copia &a, const Copia &b) { return a.quando > b.quando; });
    return copie;
}

void Istanza::scartaOrfane()
{
    for (Presa &presa : m_prese) {
        QDir(presa.cartella).removeRecursively();
        presa.blocco->unlock(); // removes the lock file too
    }
    m_prese.clear();
}

void Istanza::salva(Tipo tipo, const QString &percorso, const QString &testo)
{
    if (!m_valida)
        return;
    const QString file = m_cartella + u'/' + nomeCopia(tipo);
    m_scrittore.start([file, tipo, percorso, testo] {
        scrittura::FileNuovo copia(file);
        if (copia.apri() != scrittura::Esito::Scritto)
            return;
        copia.scrivi(intestazione(tipo, percorso));
        copia.scrivi(testo.toUtf8());
        copia.concludi();
    });
}

void Istanza::togli(Tipo tipo)
{
    if (!m_valida)
        return;
    const QString file = m_cartella + u'/' + nomeCopia(tipo);
    m_scrittore.start([file] { QFile::remove(file); });
}

void Istanza::attendi()
{
    m_scrittore.waitForDone();
}

} // namespace puntilinea::recupero
