// A file system that fails where the tests say: the n-th call of one kind answers -1
// with a chosen errno, as a failing disk, a missing privilege or a size limit would.
// It can also write in small pieces (short writes, which the real system may give too),
// slowly, so that a process killed mid-save is killed mid-write; and it can pretend the
// files belong to someone else, as a save by another user would find them.
#pragma once

#include "piattaforma/SistemaFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <string>

namespace puntilinea {

class SistemaGuasto : public SistemaFile {
public:
    std::string chiamata;  // the kind of call that fails, e.g. "sincronizza"; empty: none
    int quale = 0;         // which of them, from 0
    int errore = EIO;
    std::size_t massimoPerScrittura = 0; // 0: no cap
    useconds_t pausa = 0;                // before each write
    uid_t altroProprietario = 0;         // not 0: stat reports this owner

    bool caduto = false;             // the failure happened
    bool cadutoSuCartella = false;   // ...and it was on a folder's descriptor
    std::multiset<std::string> fatte; // every call made, by kind

    int apri(const char *percorso, int flag, mode_t modo) override
    {
        if (cade("apri", -1, (flag & O_DIRECTORY) != 0))
            return -1;
        const int fd = SistemaFile::apri(percorso, flag, modo);
        if (fd >= 0 && (flag & O_DIRECTORY))
            m_cartelle.insert(fd);
        return fd;
    }
    int stato(const char *percorso, struct stat *st) override
    {
        if (cade("stato"))
            return -1;
        const int r = SistemaFile::stato(percorso, st);
        if (r == 0 && altroProprietario != 0)
            st->st_uid = altroProprietario;
        return r;
    }
    int statoAperto(int fd, struct stat *st) override { return cade("statoAperto", fd) ? -1 : SistemaFile::statoAperto(fd, st); }
    ssize_t leggi(int fd, void *dati, std::size_t n) override { return cade("leggi", fd) ? -1 : SistemaFile::leggi(fd, dati, n); }
    ssize_t leggiDa(int fd, void *dati, std::size_t n, off_t dove) override
    {
        return cade("leggiDa", fd) ? -1 : SistemaFile::leggiDa(fd, dati, n, dove);
    }
    ssize_t scrivi(int fd, const void *dati, std::size_t n) override
    {
        if (cade("scrivi", fd))
            return -1;
        rallenta();
        return SistemaFile::scrivi(fd, dati, limita(n));
    }
    ssize_t scriviIn(int fd, const void *dati, std::size_t n, off_t dove) override
    {
        if (cade("scriviIn", fd))
            return -1;
        rallenta();
        return SistemaFile::scriviIn(fd, dati, limita(n), dove);
    }
    int tronca(int fd, off_t lunghezza) override { return cade("tronca", fd) ? -1 : SistemaFile::tronca(fd, lunghezza); }
    int sincronizza(int fd) override { return cade("sincronizza", fd) ? -1 : SistemaFile::sincronizza(fd); }
    int chiudi(int fd) override
    {
        // A close that fails still frees the descriptor, as on Linux.
        const bool cadde = cade("chiudi", fd);
        SistemaFile::chiudi(fd);
        m_cartelle.erase(fd);
        return cadde ? -1 : 0;
    }
    int rinomina(const char *da, const char *a) override { return cade("rinomina") ? -1 : SistemaFile::rinomina(da, a); }
    int cancella(const char *percorso) override { return cade("cancella") ? -1 : SistemaFile::cancella(percorso); }
    int cambiaProprietario(int fd, uid_t utente, gid_t gruppo) override
    {
        return cade("cambiaProprietario", fd) ? -1 : SistemaFile::cambiaProprietario(fd, utente, gruppo);
    }
    int cambiaModo(int fd, mode_t modo) override { return cade("cambiaModo", fd) ? -1 : SistemaFile::cambiaModo(fd, modo); }
    ssize_t elencaAttributi(const char *percorso, char *nomi, std::size_t n) override
    {
        return cade("elencaAttributi") ? -1 : SistemaFile::elencaAttributi(percorso, nomi, n);
    }
    ssize_t leggiAttributo(const char *percorso, const char *nome, void *valore, std::size_t n) override
    {
        return cade("leggiAttributo") ? -1 : SistemaFile::leggiAttributo(percorso, nome, valore, n);
    }
    int scriviAttributo(int fd, const char *nome, const void *valore, std::size_t n) override
    {
        return cade("scriviAttributo", fd) ? -1 : SistemaFile::scriviAttributo(fd, nome, valore, n);
    }

private:
    bool cade(const std::string &tipo, int fd = -1, bool cartella = false)
    {
        const auto volte = static_cast<int>(fatte.count(tipo));
        fatte.insert(tipo);
        if (tipo != chiamata || volte != quale)
            return false;
        caduto = true;
        cadutoSuCartella = cartella || (fd >= 0 && m_cartelle.count(fd) > 0);
        errno = errore;
        return true;
    }
    std::size_t limita(std::size_t n) const { return massimoPerScrittura ? std::min(n, massimoPerScrittura) : n; }
    void rallenta() const
    {
        if (pausa)
            ::usleep(pausa);
    }

    std::set<int> m_cartelle;
};

} // namespace puntilinea
