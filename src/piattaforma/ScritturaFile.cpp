// A save that either replaces the whole file or leaves it as it was, and that keeps the
// file the same file: its owner, group, mode, attributes, and every name it has.
#include "piattaforma/ScritturaFile.h"

#include "piattaforma/CopiaRecupero.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace puntilinea::scrittura {

using puntilinea::SistemaFile;

namespace {

// Bytes handed to one system call: a failure or a signal mid-file loses at most this.
constexpr std::size_t pezzo = std::size_t{1} << 20;

// 0, or the errno of the call that failed. `dove` < 0 writes at the file's position.
int scriviTutto(SistemaFile &s, int fd, const char *dati, std::size_t n, off_t dove = -1)
{
    while (n > 0) {
        const std::size_t parte = std::min(n, pezzo);
        const ssize_t scritti = dove < 0 ? s.scrivi(fd, dati, parte) : s.scriviIn(fd, dati, parte, dove);
        if (scritti < 0 && errno == EINTR)
            continue;
        if (scritti < 0)
            return errno;
        if (scritti == 0)
            return ENOSPC; // a write that takes nothing would loop for ever
        dati += scritti;
        n -= static_cast<std::size_t>(scritti);
        if (dove >= 0)
            dove += scritti;
    }
    return 0;
}

// Copies `n` bytes of `da` from `daDove` into `a` at `aDove` (-1: at its position).
int copiaByte(SistemaFile &s, int da, off_t daDove, int a, off_t aDove, off_t n)
{
    std::vector<char> buffer(static_cast<std::size_t>(std::min<off_t>(n, static_cast<off_t>(pezzo))));
    while (n > 0) {
        const ssize_t letti = s.leggiDa(da, buffer.data(), static_cast<std::size_t>(std::min<off_t>(n, static_cast<off_t>(buffer.size()))), daDove);
        if (letti < 0 && errno == EINTR)
            continue;
        if (letti < 0)
            return errno;
        if (letti == 0)
            return EIO; // the file shrank under us: the copy would not be whole
        if (const int e = scriviTutto(s, a, buffer.data(), static_cast<std::size_t>(letti), aDove))
            return e;
        daDove += letti;
        if (aDove >= 0)
            aDove += letti;
        n -= letti;
    }
    return 0;
}

// A folder's new or renamed entries last once the folder itself is on disk. Folders that
// cannot be synced (some network and virtual file systems) answer EINVAL: nothing to do.
int sincronizzaCartella(SistemaFile &s, const QByteArray &cartella)
{
    const int fd = s.apri(cartella.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    int e = s.sincronizza(fd) == 0 || errno == EINVAL ? 0 : errno;
    if (s.chiudi(fd) != 0 && e == 0)
        e = errno;
    return e;
}

QByteArray cartellaDi(const QByteArray &nome)
{
    const qsizetype barra = nome.lastIndexOf('/');
    return barra < 0 ? QByteArray(".") : barra == 0 ? QByteArray("/") : nome.left(barra);
}

QByteArray suffissoCasuale()
{
    return QByteArray::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFFFull, 36);
}

// A new file named `prefisso` + something unused; -1 with errno set when none can be.
int creaNuovo(SistemaFile &s, const QByteArray &prefisso, int flag, mode_t modo, QByteArray &nome)
{
    for (int tentativo = 0; tentativo < 100; ++tentativo) {
        nome = prefisso + suffissoCasuale();
        const int fd = s.apri(nome.constData(), flag | O_CREAT | O_EXCL | O_CLOEXEC, modo);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Gives the new file `fd` what makes the old file `nome` what it is. False when any of it
// cannot be given: the save then keeps the old file and writes into it.
bool copiaIdentita(SistemaFile &s, int fd, const QByteArray &nome, const struct stat &vecchio)
{
    struct stat nuovo {};
    if (s.statoAperto(fd, &nuovo) != 0)
        return false;
    if ((nuovo.st_uid != vecchio.st_uid || nuovo.st_gid != vecchio.st_gid)
        && s.cambiaProprietario(fd, vecchio.st_uid, vecchio.st_gid) != 0)
        return false;

    // Access ACLs are the attribute system.posix_acl_access: copying every attribute
    // carries them too.
    ssize_t lunghezza = s.elencaAttributi(nome.constData(), nullptr, 0);
    if (lunghezza < 0 && errno != ENOTSUP)
        return false;
    if (lunghezza > 0) {
        std::vector<char> nomi(static_cast<std::size_t>(lunghezza));
        lunghezza = s.elencaAttributi(nome.constData(), nomi.data(), nomi.size());
        if (lunghezza < 0)
            return false;
        for (std::size_t i = 0; i < static_cast<std::size_t>(lunghezza);) {
            const char *attributo = nomi.data() + i;
            i += std::strlen(attributo) + 1;
            const ssize_t n = s.leggiAttributo(nome.constData(), attributo, nullptr, 0);
            if (n < 0)
                return false;
            std::vector<char> valore(static_cast<std::size_t>(n));
            const ssize_t letti = s.leggiAttributo(nome.constData(), attributo, valore.data(), valore.size());
            if (letti < 0 || s.scriviAttributo(fd, attributo, valore.data(), static_cast<std::size_t>(letti)) != 0)
                return false;
        }
    }
    // After the owner, which clears the set-id bits, and after the ACL, which sets the
    // group bits from its mask.
    return s.cambiaModo(fd, vecchio.st_mode & 07777) == 0;
}

// Where a link leads, or the name itself when it leads nowhere yet.
QByteArray destinazione(const QByteArray &nome)
{
    const std::unique_ptr<char, decltype(&std::free)> vero(::realpath(nome.constData(), nullptr), &std::free);
    return vero ? QByteArray(vero.get()) : nome;
}

} // namespace

Scrittore::Scrittore(QString cartellaCopie, SistemaFile &sistema)
    : m_cartellaCopie(std::move(cartellaCopie)), m_sistema(sistema)
{
}

Risultato Scrittore::sostituisci(const QString &percorso, QByteArrayView byte)
{
    const QByteArray nome = QFile::encodeName(percorso);
    struct stat vecchio {};
    if (m_sistema.stato(nome.constData(), &vecchio) != 0) {
        if (errno != ENOENT)
            return {Esito::NonCreato, errno};
        return scriviAccanto(nome, nullptr, byte);
    }
    if (!S_ISREG(vecchio.st_mode))
        return Esito::NonRegolare;
    const QByteArray vero = destinazione(nome);
    // A new file would leave the other names with the old text.
    if (vecchio.st_nlink > 1)
        return sulPostoNome(vero, byte);
    return scriviAccanto(vero, &vecchio, byte);
}

Risultato Scrittore::scriviAccanto(const QByteArray &nome, const struct stat *vecchio, QByteArrayView byte)
{
    FileNuovo file(QFile::decodeName(nome), m_sistema);
    const FileNuovo::Apertura aperto = file.apriAccanto(nome, vecchio);
    if (aperto == FileNuovo::Apertura::Aperto) {
        file.scrivi(byte);
        const Risultato r = file.concludi();
        // A sticky folder lets only a file's owner replace it, yet its writer may write it.
        if (!(vecchio && file.m_rinominaFallita && (r.errore == EPERM || r.errore == EACCES)))
            return r;
    } else if (aperto == FileNuovo::Apertura::NonCreato && !vecchio) {
        return {Esito::NonCreato, file.errore()};
    }
    file.abbandona();
    return sulPostoNome(nome, byte);
}

FileNuovo::FileNuovo(const QString &percorso, SistemaFile &sistema) : m_percorso(percorso), m_sistema(sistema) {}

FileNuovo::~FileNuovo()
{
    abbandona();
}

Risultato FileNuovo::apri()
{
    const QByteArray nome = QFile::encodeName(m_percorso);
    struct stat vecchio {};
    const bool esiste = m_sistema.stato(nome.constData(), &vecchio) == 0;
    if (!esiste && errno != ENOENT)
        return {Esito::NonCreato, errno};
    if (esiste && !S_ISREG(vecchio.st_mode))
        return Esito::NonRegolare;
    // What cannot be kept of the old file's identity is lost here, as a sound is too
    // large to be kept aside for a write in place.
    const Apertura aperto = apriAccanto(esiste ? destinazione(nome) : nome, esiste ? &vecchio : nullptr);
    if (aperto == Apertura::NonCreato)
        return {Esito::NonCreato, m_errore};
    return Esito::Scritto;
}

FileNuovo::Apertura FileNuovo::apriAccanto(const QByteArray &nome, const struct stat *vecchio)
{
    m_nome = nome;
    m_cartella = cartellaDi(nome);
    // A new file gets what the umask leaves; a replacement starts private and then gets
    // the old file's mode.
    m_fd = creaNuovo(m_sistema, m_cartella + "/." + nome.mid(nome.lastIndexOf('/') + 1) + '.', O_WRONLY,
                     vecchio ? 0600 : 0666, m_provvisorio);
    if (m_fd < 0) {
        m_errore = errno;
        return Apertura::NonCreato;
    }
    m_nuovo = !vecchio;
    if (vecchio && !copiaIdentita(m_sistema, m_fd, nome, *vecchio))
        return Apertura::Diverso;
    return Apertura::Aperto;
}

bool FileNuovo::scrivi(QByteArrayView byte)
{
    if (m_fd < 0 || m_errore != 0)
        return false;
    m_errore = scriviTutto(m_sistema, m_fd, byte.data(), static_cast<std::size_t>(byte.size()));
    return m_errore == 0;
}

Risultato FileNuovo::concludi()
{
    if (m_fd < 0)
        return {Esito::NonCreato, m_errore};
    if (m_errore == 0 && m_sistema.sincronizza(m_fd) != 0)
        m_errore = errno;
    const int chiuso = m_sistema.chiudi(m_fd);
    m_fd = -1;
    if (m_errore == 0 && chiuso != 0)
        m_errore = errno;
    if (m_errore != 0) {
        abbandona();
        return {Esito::Interrotto, m_errore};
    }
    if (m_sistema.rinomina(m_provvisorio.constData(), m_nome.constData()) != 0) {
        const int e = errno;
        abbandona();
        m_rinominaFallita = true;
        return {m_nuovo ? Esito::NonCreato : Esito::Interrotto, e};
    }
    m_provvisorio.clear();
    // The new text is in place; only whether the rename survives a power cut is open.
    if (const int e = sincronizzaCartella(m_sistema, m_cartella))
        return {Esito::Interrotto, e};
    return Esito::Scritto;
}

void FileNuovo::abbandona()
{
    if (m_fd >= 0)
        m_sistema.chiudi(m_fd);
    m_fd = -1;
    if (!m_provvisorio.isEmpty())
        m_sistema.cancella(m_provvisorio.constData());
    m_provvisorio.clear();
}

Risultato Scrittore::sulPosto(const QString &percorso, QByteArrayView byte)
{
    return sulPostoNome(destinazione(QFile::encodeName(percorso)), byte);
}

Risultato Scrittore::sulPostoNome(const QByteArray &nome, QByteArrayView byte)
{
    // Without blocking: a pipe's open would wait for a writer for ever.
    const int fd = m_sistema.apri(nome.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0)
        return {Esito::NonCreato, errno};
    struct stat vecchio {};
    if (m_sistema.statoAperto(fd, &vecchio) != 0) {
        const int e = errno;
        m_sistema.chiudi(fd);
        return {Esito::NonCreato, e};
    }
    if (!S_ISREG(vecchio.st_mode)) {
        m_sistema.chiudi(fd);
        return Esito::NonRegolare;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    // The old bytes, made to last where the user may write, before one of them changes.
    QByteArray copia;
    const QByteArray cartellaCopie = QFile::encodeName(m_cartellaCopie);
    QDir().mkpath(m_cartellaCopie);
    // Made under a hidden name and renamed once whole, so that a copy found after a crash
    // is never one cut short.
    QByteArray parziale;
    const int cfd = creaNuovo(m_sistema, cartellaCopie + "/.file-", O_RDWR, 0600, parziale);
    if (cfd < 0) {
        const int e = errno;
        m_sistema.chiudi(fd);
        return {Esito::NonCreato, e};
    }
    const QByteArray testa = recupero::intestazione(recupero::Tipo::File, QFile::decodeName(nome));
    int e = scriviTutto(m_sistema, cfd, testa.constData(), static_cast<std::size_t>(testa.size()));
    if (e == 0)
        e = copiaByte(m_sistema, fd, 0, cfd, -1, vecchio.st_size);
    if (e == 0 && m_sistema.sincronizza(cfd) != 0)
        e = errno;
    copia = cartellaCopie + "/" + parziale.mid(parziale.lastIndexOf("/.") + 2);
    if (e == 0 && m_sistema.rinomina(parziale.constData(), copia.constData()) != 0)
        e = errno;
    if (e == 0)
        e = sincronizzaCartella(m_sistema, cartellaCopie);
    if (e != 0) {
        m_sistema.chiudi(cfd);
        m_sistema.cancella(parziale.constData());
        m_sistema.cancella(copia.constData());
        m_sistema.chiudi(fd);
        return {Esito::NonCreato, e};
    }

    e = scriviTutto(m_sistema, fd, byte.data(), static_cast<std::size_t>(byte.size()), 0);
    if (e == 0 && m_sistema.tronca(fd, static_cast<off_t>(byte.size())) != 0)
        e = errno;
    if (e == 0 && m_sistema.sincronizza(fd) != 0)
        e = errno;
    if (e == 0) {
        // Closed before the copy goes: a close that fails may mean bytes that never
        // arrived, and then the copy is what is left of the old text.
        if (m_sistema.chiudi(fd) != 0) {
            const int chiusura = errno;
            m_sistema.chiudi(cfd);
            return {Esito::Interrotto, chiusura};
        }
        m_sistema.chiudi(cfd);
        m_sistema.cancella(copia.constData());
        return Esito::Scritto;
    }

    // The old bytes go back, and the file to its old size. Putting back needs no more
    // room than the file held; should it fail all the same, the copy stays.
    bool rimesso = copiaByte(m_sistema, cfd, testa.size(), fd, 0, vecchio.st_size) == 0;
    rimesso = m_sistema.tronca(fd, vecchio.st_size) == 0 && rimesso;
    rimesso = m_sistema.sincronizza(fd) == 0 && rimesso;
    rimesso = m_sistema.chiudi(fd) == 0 && rimesso;
    m_sistema.chiudi(cfd);
    if (rimesso)
        m_sistema.cancella(copia.constData());
    return {Esito::Interrotto, e};
}

Risultato sostituisci(const QString &percorso, QByteArrayView byte)
{
    return Scrittore(recupero::cartellaStato() + QStringLiteral("/copie")).sostituisci(percorso, byte);
}

Risultato sulPosto(const QString &percorso, QByteArrayView byte)
{
    return Scrittore(recupero::cartellaStato() + QStringLiteral("/copie")).sulPosto(percorso, byte);
}

} // namespace puntilinea::scrittura
