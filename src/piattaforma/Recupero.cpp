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
    copie.push_back({testa->tipo, testa->percorso, tutto.mid(testa->inizioDati), QFileInfo(file).lastModified(), file});
}

// Whether a crashed run's folder still holds a copy worth offering.
bool haCopie(const QString &cartella)
{
    return QFile::exists(cartella + u'/' + nomeCopia(Tipo::Testo)) || QFile::exists(cartella + u'/' + nomeCopia(Tipo::Morse))
        || !QDir(cartella + QStringLiteral("/copie")).entryList(QDir::Files).isEmpty();
}

// The text in UTF-8, a block at a time: a pane of hundreds of megabytes is never held a
// second time, encoded, in memory. The bytes are those the whole text would give at once:
// a character beyond U+FFFF cut between two runs or blocks is joined again (its first
// half held back until the next one comes), and a lone half is a '?' as ever.
bool scriviInUtf8(scrittura::FileNuovo &copia, const Fonte &testo)
{
    constexpr qsizetype blocco = qsizetype{1} << 16;
    char16_t primaMeta = 0;
    bool scritto = true;
    testo([&](QStringView tratto) {
        while (scritto && !tratto.isEmpty()) {
            QStringView parte = tratto.first(std::min(tratto.size(), blocco));
            tratto = tratto.sliced(parte.size());
            QByteArray byte;
            if (primaMeta != 0) {
                const char16_t coppia[2] = {primaMeta, parte.front().unicode()};
                const bool unita = QChar::isLowSurrogate(coppia[1]);
                byte = QStringView(coppia, unita ? 2 : 1).toUtf8();
                parte = parte.sliced(unita ? 1 : 0);
                primaMeta = 0;
            }
            if (!parte.isEmpty() && QChar::isHighSurrogate(parte.back().unicode())) {
                primaMeta = parte.back().unicode();
                parte.chop(1);
            }
            byte += parte.toUtf8();
            scritto = copia.scrivi(byte);
        }
    });
    return scritto && (primaMeta == 0 || copia.scrivi(QStringView(&primaMeta, 1).toUtf8()));
}

std::size_t posto(Tipo tipo)
{
    return tipo == Tipo::Morse ? 1 : 0;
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
    // A crashed run's folder whose copies were all restored has nothing left to offer.
    for (Presa &presa : m_prese)
        if (!haCopie(presa.cartella))
            QDir(presa.cartella).removeRecursively();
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

void Istanza::salva(Tipo tipo, const QString &percorso, Fonte testo, const QStringList &sostituite)
{
    if (!m_valida)
        return;
    const QString file = m_cartella + u'/' + nomeCopia(tipo);
    std::atomic<quint64> &ultima = m_ultima[posto(tipo)];
    const quint64 questa = ++ultima;
    m_scrittore.start([file, tipo, percorso, testo = std::move(testo), sostituite, questa, &ultima] {
        // A later copy of the same pane is on its way: this one would only be replaced.
        if (sostituite.isEmpty() && ultima.load() != questa)
            return;
        scrittura::FileNuovo copia(file);
        if (copia.apri() != scrittura::Esito::Scritto)
            return;
        if (!copia.scrivi(intestazione(tipo, percorso)) || !scriviInUtf8(copia, testo)
            || copia.concludi() != scrittura::Esito::Scritto)
            return;
        for (const QString &vecchia : sostituite)
            QFile::remove(vecchia);
    });
}

void Istanza::salva(Tipo tipo, const QString &percorso, const QString &testo)
{
    salva(tipo, percorso, [testo](const Tratto &tratto) { tratto(testo); });
}

void Istanza::togli(Tipo tipo)
{
    if (!m_valida)
        return;
    const QString file = m_cartella + u'/' + nomeCopia(tipo);
    ++m_ultima[posto(tipo)]; // a copy still waiting would only be removed
    m_scrittore.start([file] { QFile::remove(file); });
}

void Istanza::attendi()
{
    m_scrittore.waitForDone();
}

} // namespace puntilinea::recupero
