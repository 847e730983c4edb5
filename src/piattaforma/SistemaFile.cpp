// The real system calls.
#include "piattaforma/SistemaFile.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>

namespace puntilinea {

// Each method hands its arguments straight to the matching POSIX or C call and returns that call's
// result unchanged, so a failure comes back as −1 with errno set.
int SistemaFile::apri(const char *percorso, int flag, mode_t modo)
{
    return ::open(percorso, flag, modo);
}

int SistemaFile::stato(const char *percorso, struct stat *st)
{
    return ::stat(percorso, st);
}

int SistemaFile::statoAperto(int fd, struct stat *st)
{
    return ::fstat(fd, st);
}

ssize_t SistemaFile::leggi(int fd, void *dati, std::size_t n)
{
    return ::read(fd, dati, n);
}

ssize_t SistemaFile::leggiDa(int fd, void *dati, std::size_t n, off_t dove)
{
    // pread reads at offset `dove` without moving the descriptor's file position.
    return ::pread(fd, dati, n, dove);
}

ssize_t SistemaFile::scrivi(int fd, const void *dati, std::size_t n)
{
    return ::write(fd, dati, n);
}

ssize_t SistemaFile::scriviIn(int fd, const void *dati, std::size_t n, off_t dove)
{
    // pwrite writes at `dove` and leaves the file position where it was.
    return ::pwrite(fd, dati, n, dove);
}

int SistemaFile::tronca(int fd, off_t lunghezza)
{
    return ::ftruncate(fd, lunghezza);
}

int SistemaFile::sincronizza(int fd)
{
    return ::fsync(fd);
}

int SistemaFile::chiudi(int fd)
{
    return ::close(fd);
}

int SistemaFile::rinomina(const char *da, const char *a)
{
    // std::rename replaces an existing target.
    return std::rename(da, a);
}

int SistemaFile::cancella(const char *percorso)
{
    return ::unlink(percorso);
}

int SistemaFile::cambiaProprietario(int fd, uid_t utente, gid_t gruppo)
{
    return ::fchown(fd, utente, gruppo);
}

int SistemaFile::cambiaModo(int fd, mode_t modo)
{
    return ::fchmod(fd, modo);
}

// With `n` of 0, listxattr returns the size needed for the list of names instead of filling
// `nomi`.
ssize_t SistemaFile::elencaAttributi(const char *percorso, char *nomi, std::size_t n)
{
    return ::listxattr(percorso, nomi, n);
}

ssize_t SistemaFile::leggiAttributo(const char *percorso, const char *nome, void *valore, std::size_t n)
{
    return ::getxattr(percorso, nome, valore, n);
}

int SistemaFile::scriviAttributo(int fd, const char *nome, const void *valore, std::size_t n)
{
    // Flags 0: the attribute is created, or replaced if it already exists.
    return ::fsetxattr(fd, nome, valore, n, 0);
}

uid_t SistemaFile::utente()
{
    // The effective user id, the one the kernel checks permissions against.
    return ::geteuid();
}

SistemaFile &SistemaFile::reale()
{
    // A function-local static: a single shared instance, built on first call, with initialisation
    // that is thread-safe under C++11.
    static SistemaFile sistema;
    return sistema;
}

} // namespace puntilinea
